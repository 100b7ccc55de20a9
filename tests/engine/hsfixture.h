#pragma once

// Builds intermediate files for planning tests, so a test states exactly the
// instances and windows it needs without going through preprocessing.

#include <string>
#include <vector>

struct HsBridge
{
    int node;
    int inport;
    int outport;
    std::string win; // "[start,end]" in slots
};

struct HsPath
{
    int talker;
    int outport;
    std::string txwin;
    std::vector<HsBridge> bridges;
    int listener;
    int inport;
    std::string rxwin;
    int buffernum = 4; // the talker's; the last path's becomes planning's B
};

class HsFixture
{
public:
    HsFixture &instance(int flowID, int seq, const std::vector<HsPath> &paths);
    // The cycle and slot length written (4000 and 200 unless set), as texts.
    HsFixture &cycle(const std::string &schedCycle, const std::string &slotLen = "200");
    std::string text() const;
    // Writes OutputXML/vsk_hs.xml under the current working directory.
    void write() const;

private:
    struct Instance
    {
        int flowID;
        std::string xml;
    };
    std::vector<Instance> instances;
    std::string schedCycle = "4000";
    std::string slotLen = "200";
};
