/*
 * Measures how many slots each frame of a finished plan stays in each switch and words the results
 * for the user. One pass over the instances yields both the longest wait and the waits beyond a
 * switch's buffer count; the other functions only shorten that list and phrase it. The pass reads
 * transmit and receive slots as they stand, so they must be final before it.
 */
#include "plan/framewaits.h"

#include "core/reasonwording.h"

#include <algorithm>
#include <cstddef>
#include <unordered_set>

namespace vivivu {

FrameWaits frameWaits(const std::vector<TTStreamInstance> &planned)
{
    FrameWaits waits;
    std::unordered_set<uint64_t> seen;
    for (const TTStreamInstance &instance : planned) {
        // Emptied per instance, so the same hop in another instance counts as a frame of its own.
        seen.clear();
        for (const DataPath &path : instance.paths) {
            for (const BridgeHop &bridge : path.bridges) {
                // Node, inport and outport share one integer without overlapping: node 1, inport
                // 2, outport 3 give 0x100020003.
                const uint64_t key = uint64_t(bridge.nodeID) << 32 | uint32_t(bridge.inport) << 16
                                     | bridge.outport;
                if (!seen.insert(key).second)
                    continue;
                const FrameWait wait{instance.flowID,
                                     instance.seq,
                                     bridge.nodeID,
                                     bridge.outport,
                                     int64_t(bridge.txSlot) - bridge.rxSlot,
                                     bridge.buffernum,
                                     {}};
                // The strict comparison keeps the earlier frame when two waits are equal.
                if (!waits.longest || wait.slotCount > waits.longest->slotCount)
                    waits.longest = wait;
                // A wait equal to buffernum still fits: with buffernum 3, only 4 slots or more are
                // listed.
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

WaitWarnings firstWaitWarnings(const FrameWaits &waits, size_t lines)
{
    // With 12 waits, 10 lines show 10 and leave 2 others; 0 lines show all 12 and leave none.
    const size_t shown
        = lines == 0 ? waits.beyondBuffer.size() : std::min(lines, waits.beyondBuffer.size());
    WaitWarnings warnings;
    warnings.frames.assign(waits.beyondBuffer.begin(),
                           waits.beyondBuffer.begin() + std::ptrdiff_t(shown));
    warnings.others = waits.beyondBuffer.size() - shown;
    return warnings;
}

std::vector<std::string> waitWarningLines(const WaitWarnings &warnings)
{
    std::vector<std::string> lines;
    for (const FrameWait &wait : warnings.frames)
        lines.push_back("warning: " + beyondBufferText(wait));
    if (warnings.others > 0)
        lines.push_back("warning: ... and " + std::to_string(warnings.others)
                        + " more frames wait longer than their switch's buffernum");
    return lines;
}

} // namespace vivivu
