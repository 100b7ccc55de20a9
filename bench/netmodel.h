#pragma once

// The generator's own plain records of one network, from which the input file
// texts are made. Nodes are indexed from 0 (hosts first, then switches); a
// node's nodeID in the file is its index + 1.

#include "io/inputxml.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vivivu::netgen {

struct NetNode
{
    std::string name;
    bool isSwitch = false;
    int ports = 0;               // links attached so far; the next link gets port ports + 1
    int homeSwitch = -1;         // a host's switch (node index)
    std::vector<int> neighbours; // switch graph only: adjacent switches in link order
};

struct NetLink
{
    int src = 0; // node indices
    int dst = 0;
    int srcPort = 0;
    int dstPort = 0;
};

struct NetListener
{
    int host = 0;
    WindowBoundTexts rxwin; // µs
};

struct NetFlow
{
    uint16_t flowID = 0;
    uint16_t vlid = 0;
    uint32_t period = 0; // µs
    uint16_t size = 0;
    int talker = 0;
    WindowBoundTexts txwin; // µs
    std::vector<NetListener> listeners;
    std::vector<std::vector<int>> paths; // node indices, talker to listener, one per listener
};

struct Network
{
    std::vector<NetNode> nodes;
    int hostCount = 0;
    std::vector<NetLink> links;
    std::vector<NetFlow> flows; // in flowID order
    int buffernum = 0;
};

} // namespace vivivu::netgen
