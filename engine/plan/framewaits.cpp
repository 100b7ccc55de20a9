/*
 * Measures how many slots each frame waits in each bridge, from its receive slot to its transmit
 * slot, and words the results as text. frameWaits reads slots already stored in the instances, so
 * they must be final before it runs. It gathers the longest wait and those exceeding the bridge's
 * buffernum, which waitWarnings turns into a list of limited length.
 */
#include "plan/framewaits.h"

#include "core/reasonwording.h"

#include <algorithm>
#include <unordered_set>

namespace vivivu {

FrameWaits frameWaits(const std::vector<TTStreamInstance> &planned)
{
    FrameWaits waits;
    std::unordered_set<uint64_t> seen;
    for (const TTStreamInstance &instance : planned) {
        // Paths of one instance can share a hop, which counts once; other instances start afresh.
        seen.clear();
        for (const DataPath &path : instance.paths) {
            for (const BridgeHop &bridge : path.bridges) {
                // Node, inport and outport occupy separate bits: node 2, inport 1, outport 3 give
                // 0x200010003.
                const uint64_t key = uint64_t(bridge.nodeID) << 32 | uint32_t(bridge.inport) << 16
                                     | bridge.outport;
                if (!seen.insert(key).second)
                    continue;
                const FrameWait wait{instance.flowID,
                                     instance.seq,
                                     bridge.nodeID,
                                     bridge.outport,
                                     int64_t(bridge.txSlot) - bridge.rxSlot,
                                     bridge.buffernum};
                // The strict comparison keeps the first of equally long waits.
                if (!waits.longest || wait.slotCount > waits.longest->slotCount)
                    waits.longest = wait;
                // A wait equal to buffernum still fits: 4 slots with buffernum 4 is not listed.
                if (wait.slotCount > wait.buffernum)
                    waits.beyondBuffer.push_back(wait);
            }
        }
    }
    return waits;
}

namespace {

std::string slotsText(int64_t slots)
{
    return std::to_string(slots) + (slots == 1 ? " slot" : " slots");
}

std::string frameName(const FrameWait &wait)
{
    return "flow " + std::to_string(wait.flowID) + " seq " + std::to_string(wait.seq);
}

} // namespace

std::string longestWaitText(const FrameWait &wait)
{
    return "longest wait in a switch: " + slotsText(wait.slotCount) + " (" + frameName(wait)
           + " at " + portName(wait.node, wait.outport) + ")";
}

std::string beyondBufferText(const FrameWait &wait)
{
    return frameName(wait) + " waits " + slotsText(wait.slotCount) + " in switch "
           + portName(wait.node, wait.outport) + ", whose buffernum is "
           + std::to_string(wait.buffernum);
}

std::vector<std::string> waitWarnings(const FrameWaits &waits, size_t lines)
{
    std::vector<std::string> warnings;
    // Zero lines means no limit. With 5 waits and a limit of 3, the result has four entries: three
    // waits and a closing line for the other 2.
    const size_t shown
        = lines == 0 ? waits.beyondBuffer.size() : std::min(lines, waits.beyondBuffer.size());
    for (size_t k = 0; k < shown; ++k)
        warnings.push_back("warning: " + beyondBufferText(waits.beyondBuffer[k]));
    if (shown < waits.beyondBuffer.size())
        warnings.push_back("warning: ... and " + std::to_string(waits.beyondBuffer.size() - shown)
                           + " more frames wait longer than their switch's buffernum");
    return warnings;
}

} // namespace vivivu
