#pragma once

// How long the frames of a plan wait in the switches. The windows bound a
// wait only as far as preprocessing and planning narrowed them (with the last
// switch's and the last talker's buffer count), and the conflict-resolution
// planner may place a frame later inside its window; so a frame can wait
// longer than its switch can buffer. The plan stays as it is; the user is told.

#include "core/ttrecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vivivu {

// A frame's wait in one switch: the slots from the one it arrives in to the
// one it leaves in.
struct FrameWait
{
    uint16_t flowID = 0;
    uint16_t seq = 0;
    uint16_t node = 0;
    uint16_t outport = 0;
    int64_t slotCount = 0;
    uint16_t buffernum = 0; // the switch's, as the intermediate file gives it
    // The switch's name as the input file gives it; empty when the run read no
    // input file (a run from an intermediate file).
    std::string nodeName;
};

struct FrameWaits
{
    std::optional<FrameWait> longest;    // the first of the longest waits
    std::vector<FrameWait> beyondBuffer; // longer than the switch's buffernum, in plan order
};

// Every switch hop of every instance once (a hop shared by paths once), in
// the order of the plan file.
FrameWaits frameWaits(const std::vector<TTStreamInstance> &planned);

// "longest wait in a switch: 3 slots (flow 2 seq 0 at node 10 port 2)"
std::string longestWaitText(const FrameWait &wait);
// "flow 2 seq 0 waits 3 slots in switch node 10 port 2, whose buffernum is 1"
std::string beyondBufferText(const FrameWait &wait);

// What a list of warnings tells of the frames that wait longer than their
// switch's buffernum: the first ones, in plan order, and how many others do.
struct WaitWarnings
{
    std::vector<FrameWait> frames;
    size_t others = 0;
};

// At most the first `lines` frames that wait too long (0: all of them).
WaitWarnings firstWaitWarnings(const FrameWaits &waits, size_t lines);

// Their warning lines: "warning: " and each frame, then a count of the others.
std::vector<std::string> waitWarningLines(const WaitWarnings &warnings);

} // namespace vivivu
