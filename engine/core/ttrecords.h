#pragma once

// The engine's records: topology, data paths, flows, stream instances and the
// per-port planning lists. Plain values: copying a record copies its nested
// lists, and the order of every list is significant (it decides tie-breaks).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vivivu {

// Slot numbers of one window, both bounds inclusive. Held end first (the order
// the planning lists were laid out in); make one with fromStartEnd, and every
// text form writes it as [start,end].
struct SlotWindow
{
    int32_t end = 0;
    int32_t start = 0;

    static constexpr SlotWindow fromStartEnd(int32_t start, int32_t end)
    {
        SlotWindow w;
        w.start = start;
        w.end = end;
        return w;
    }

    bool operator==(const SlotWindow &o) const { return end == o.end && start == o.start; }
};

// The slot length in microseconds of a network whose input file gives none;
// every other part of the engine takes the length from its file.
constexpr uint32_t SlotLength = 200;
// The slot lengths a network may be planned with, in microseconds.
constexpr uint32_t MinSlotLength = 1;
constexpr uint32_t MaxSlotLength = 1000000;
// Bytes a frame carries beyond its payload on the wire: preamble and start
// delimiter, header, VLAN tag, checksum and the gap between frames.
constexpr unsigned EthernetOverheadBytes = 42;

// The node identifier of a name that matches no host and no switch.
constexpr uint16_t UnknownNodeId = 65535;

struct HostInfo
{
    std::string hostname;
    uint16_t nodeID = 0;
    std::array<uint8_t, 6> MAC{};
    uint16_t MTU = 0;
    uint16_t buffernum = 0;
};

struct SwitchInfo
{
    std::string switchname;
    uint16_t nodeID = 0;
    std::array<uint8_t, 6> MAC{};
    uint16_t portnum = 0;
    uint16_t MTU = 0;
    uint16_t buffernum = 0;
};

// One direction of a link; every link of the input yields two of them.
struct LinkInfo
{
    uint16_t srcnode = 0;
    uint16_t dstnode = 0;
    uint16_t srcport = 0;
    uint16_t dstport = 0;
    uint16_t bandwidth = 0;
};

// One switch on a data path.
struct BridgeHop
{
    uint16_t nodeID = 0;
    uint16_t inport = 0;
    uint16_t outport = 0;
    SlotWindow win;
    int32_t rxSlot = 0;
    int32_t txSlot = 0;
    uint16_t buffernum = 0;
};

// One talker-to-listener route with everything scheduled on it.
struct DataPath
{
    uint16_t talkerID = 0;
    uint16_t outport = 0;
    SlotWindow txWin;
    int32_t txSlot = 0;
    uint16_t buffernum = 0;
    std::vector<BridgeHop> bridges;
    uint16_t listenerID = 0;
    uint16_t inport = 0;
    SlotWindow rxWin;
    int32_t rxSlot = 0;
    uint16_t listenerBufferNum = 0;
};

struct VirtualLink
{
    uint16_t vlid = 0;
    std::vector<DataPath> paths;
};

struct TTFlow
{
    uint16_t flowID = 0;
    uint16_t vlid = 0;
    uint32_t period = 0; // microseconds
    uint16_t size = 0;
    std::vector<DataPath> paths;
};

// One occurrence of a flow within the cluster cycle, identified by (flowID, seq).
struct TTStreamInstance
{
    uint16_t flowID = 0;
    uint16_t vlid = 0;
    uint32_t period = 0; // slots
    uint16_t size = 0;
    std::vector<DataPath> paths;
    uint16_t seq = 0;
};

struct DadaPort
{
    uint16_t outport = 0;
    std::vector<TTStreamInstance> instances;
    uint32_t conflictDegree = 0;
};

struct DadaNode
{
    uint16_t nodeID = 0;
    std::vector<DadaPort> ports;
};

struct SlotCell
{
    int32_t index = 0;
    bool used = false;
};

} // namespace vivivu
