#pragma once

// The second engine phase: reads OutputXML/vsk_hs.xml, groups the instances by
// node and outport, resolves the conflicts port by port in order of their
// conflict degree, checks the plan and writes OutputXML/vsk_output.xml. Made
// fresh for every planning run.

#include "ttrecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vivivu {

class TTPlanner
{
public:
    // Resets the object, then runs the whole phase. Returns 0, -1 (unreadable
    // intermediate file), -2 (no intermediate file), -3 (no conflict-free plan)
    // or -4 (the plan file could not be written); `reason` then says why.
    int run();

    uint16_t bufferBound = 0;
    std::vector<DadaNode> nodeList;
    std::vector<TTStreamInstance> TTStreamInstanceList;
    int32_t maxSlot = 0;
    uint32_t schedCycle = 0; // microseconds
    uint32_t slotLen = 0;    // microseconds

    // Why the phase failed; empty after success.
    std::string reason;
    // Transmitting ports and conflict-resolution iterations of the last run.
    uint64_t portCount = 0;
    uint64_t iterations = 0;
};

// The last steps of a planning run, once every conflict is resolved: final
// slots, the plan check against the windows as read, and the plan file.
// Returns 0, -3 when the plan breaks a rule, or -4.
int finishPlan(TTPlanner &planner, const std::vector<TTStreamInstance> &asRead);

} // namespace vivivu
