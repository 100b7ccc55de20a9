#pragma once

// Builds small input files for engine tests: hosts, switches, links, virtual
// links and flows written in the input format, so each test states only the
// network it needs. Names are given plain and written in quotes.

#include <string>
#include <vector>

struct ListenerSpec
{
    std::string name;
    std::string rxwin; // "[lo,hi]" in microseconds
};

class InputFixture
{
public:
    // The root's first child slotLen with this text; none unless called.
    InputFixture &slotLen(const std::string &text);
    InputFixture &host(const std::string &name, int nodeId, int buffernum = 0);
    InputFixture &switchNode(const std::string &name, int nodeId, int buffernum = 4);
    InputFixture &link(const std::string &src, int srcPort, const std::string &dst, int dstPort);
    // Data paths as comma-joined node names, talker first.
    InputFixture &virtualLink(int vlid, const std::vector<std::string> &datapaths);
    InputFixture &flow(int flowId,
                       int period,
                       int vlid,
                       const std::string &talker,
                       const std::string &txwin,
                       const std::vector<ListenerSpec> &listeners,
                       const std::string &type = "\"TT\"");

    std::string text() const;
    // Writes ResourceXML/vsk_input.xml under the current working directory.
    void write() const;
    static void writeText(const std::string &xml);

private:
    std::string slotLength, hosts, switches, links, virtualLinks, flows;
};

// Two hosts send to a third through switch s1, which buffers one frame (the
// last switch four, B = 4): flow 3 takes slot 2 at s1 and flow 1 slot 1, so
// flow 2's frame, sent in slot 1, waits there until slot 3.
InputFixture longWaitNetwork();
