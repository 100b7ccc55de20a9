#pragma once

// The plan file vsk_output.xml: the cycle, the slot length and per instance the
// talker's slot, every distinct switch hop with its receive and transmit slots,
// and every distinct listener with its receive slot. Its numbers are unsigned
// 32-bit decimals: the cycle and the slot length as they are, every other
// number the unsigned 32-bit pattern of the signed value it stands for (a slot
// -1 is written 4294967295), which the reader turns back into the same value;
// the reader also takes the signed value's own text.

#include "core/ttrecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vivivu {

struct PlanTalker
{
    int32_t nodeID = 0;
    int32_t outport = 0;
    int32_t txslotID = 0;

    bool operator==(const PlanTalker &o) const
    {
        return nodeID == o.nodeID && outport == o.outport && txslotID == o.txslotID;
    }
};

struct PlanBridge
{
    int32_t nodeID = 0;
    int32_t inport = 0;
    int32_t rxslotID = 0;
    int32_t outport = 0;
    int32_t txslotID = 0;

    bool operator==(const PlanBridge &o) const
    {
        return nodeID == o.nodeID && inport == o.inport && rxslotID == o.rxslotID
               && outport == o.outport && txslotID == o.txslotID;
    }
};

struct PlanListener
{
    int32_t nodeID = 0;
    int32_t inport = 0;
    int32_t rxslotID = 0;

    bool operator==(const PlanListener &o) const
    {
        return nodeID == o.nodeID && inport == o.inport && rxslotID == o.rxslotID;
    }
};

struct PlanInstance
{
    int32_t flowID = 0;
    int32_t seq = 0;
    PlanTalker talker;
    std::vector<PlanBridge> bridges;
    std::vector<PlanListener> listeners;

    bool operator==(const PlanInstance &o) const
    {
        return flowID == o.flowID && seq == o.seq && talker == o.talker && bridges == o.bridges
               && listeners == o.listeners;
    }
};

struct PlanFile
{
    uint32_t schedCycle = 0; // microseconds
    uint32_t slotLen = 0;    // microseconds
    std::vector<PlanInstance> instances;
};

// The plan of planned instances: the first path's talker, the bridges and
// listeners of all paths in path order, a hop shared by several paths once,
// with its first slots.
PlanFile
planFileOf(const std::vector<TTStreamInstance> &instances, uint32_t schedCycle, uint32_t slotLen);

// Reads the file at `path`. Returns 0, -1 (it cannot be read, is not UTF-8 or
// not well-formed, an element missing: the cycle, the slot length, the flows, an instance's flowID,
// path_slot or talker, a field of a hop; or a number text that is not a
// decimal number or does not fit its field) or -2 (no such file), with
// `reason` set on failure. An instance without seq reads as seq 0.
int readPlanFile(const std::string &path, PlanFile &plan, std::string &reason);

// Writes through a temporary file that replaces `path` only when it is
// complete. Returns 0, or -4 with `reason` set when the file cannot be
// written; nothing then stays of the new file.
int writePlanFile(const std::string &path, const PlanFile &plan, std::string &reason);

} // namespace vivivu
