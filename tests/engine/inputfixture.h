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
    std::string hosts, switches, links, virtualLinks, flows;
};

// Reads a file of the current working directory; empty when it is missing.
std::string readWorkingFile(const std::string &relative);
