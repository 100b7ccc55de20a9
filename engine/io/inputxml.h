#pragma once

// The input file (vsk_input.xml) as plain texts: every field as the file holds
// it, with the one pair of double quotes around a quoted field taken off, data
// paths as lists of node names and windows as their two bound texts. Only
// time-triggered flows are planned, so only they are read; for them reader and
// writer are inverses of each other. What the texts mean (node identifiers,
// slot windows, the checks of the flows) is decided by preprocessing.

#include <optional>
#include <string>
#include <vector>

namespace vivivu {

struct HostTexts
{
    std::string hostname; // quoted in the file
    std::string nodeID;
    std::string MAC; // quoted in the file
    std::string MTU;
    std::string buffernum;
};

struct SwitchTexts
{
    std::string switchname; // quoted in the file
    std::string nodeID;
    std::string MAC; // quoted in the file
    std::string portnum;
    std::string MTU;
    std::string buffernum;
};

struct LinkTexts
{
    std::string srcnode; // quoted in the file
    std::string dstnode; // quoted in the file
    std::string srcport;
    std::string dstport;
    std::string bandwidth;
};

struct VirtualLinkTexts
{
    std::string vlid;
    // Node names from talker to listener; in the file joined by "," and quoted.
    std::vector<std::vector<std::string>> datapaths;
};

// A window "[low,high]" in microseconds.
struct WindowBoundTexts
{
    std::string low;
    std::string high;
};

struct ListenerTexts
{
    std::string name; // quoted in the file
    WindowBoundTexts rxwin;
};

struct FlowTexts
{
    std::string type; // quoted in the file
    // False when the file gave the type without its quotes: only the quoted
    // text "TT" makes a flow time-triggered.
    bool typeQuoted = true;
    std::string flowID;
    std::string period;
    std::string size;
    std::string vlid;
    std::string talkerName; // quoted in the file
    WindowBoundTexts txwin;
    std::vector<ListenerTexts> listeners;

    bool isTimeTriggered() const { return typeQuoted && type == "TT"; }
};

struct InputFileTexts
{
    // The slot length in microseconds, as the root's optional first child
    // slotLen gives it; absent, the network is planned in slots of 200 us.
    std::optional<std::string> slotLen;
    std::vector<HostTexts> hosts;
    std::vector<SwitchTexts> switches;
    std::vector<LinkTexts> links;
    std::vector<VirtualLinkTexts> virtualLinks;
    std::vector<FlowTexts> flows;
};

// Reads the file at `path`, its flows one at a time (io/xmlpieces.h). Returns 0,
// -1 (it cannot be read, is not UTF-8 or not well-formed, or an element is
// missing that the file must have: a section, a node's name or identifier, a
// link's ends, a virtual link's vlid or data path, a flow's type, a
// time-triggered flow's fields, a window without its brackets or comma) or -2
// (no such file), with `reason` set on failure. `input.flows` holds the
// time-triggered flows only; a flow of another type is read no further than its
// type. On failure `input` is left empty.
int readInputFile(const std::string &path, InputFileTexts &input, std::string &reason);

// Writes the texts as an indented UTF-8 file without XML declaration, through a
// temporary file that replaces `path` only when it is complete. Returns 0, or
// -4 with `reason` set.
int writeInputFile(const std::string &path, const InputFileTexts &input, std::string &reason);

} // namespace vivivu
