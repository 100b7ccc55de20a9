#pragma once

// The order of the frames in a port's time-triggered queues. A queue sends its
// frames in the order they arrived, so two frames of one queue that leave in
// another order than they came would each go out in the other's slot. The
// frames of a port are spread over the time-triggered classes given so that
// every class keeps its order, across cycles too.

#include <cstdint>
#include <string>
#include <vector>

namespace vivivu {

struct QueuedFrame
{
    int32_t flow = 0;
    int32_t seq = 0;
    // The planned slots: received at the bridge's inport, sent at the port. A
    // talker hands each frame over in time for its slot, so its frames arrive
    // in the slots they leave in.
    int32_t rxSlot = 0;
    int32_t txSlot = 0;
};

struct QueueAssignment
{
    std::vector<int> classOf; // per frame, one of the classes given
    // When the classes are not enough: two frames that no class can hold
    // together with the others, by index.
    size_t first = 0;
    size_t second = 0;
};

// Assigns the frames to the classes, trying them in the order given. Times are
// slot · slotUs, folded into cycles of cycleUs. False when the classes are not
// enough, with the pair that is out of order in `assignment`.
bool assignQueues(const std::vector<QueuedFrame> &frames,
                  const std::vector<int> &classes,
                  int64_t slotUs,
                  int64_t cycleUs,
                  QueueAssignment &assignment);

} // namespace vivivu
