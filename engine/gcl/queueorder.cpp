#include "gcl/queueorder.h"

#include <algorithm>
#include <tuple>

namespace vivivu {

namespace {

struct TimedFrame
{
    int64_t arrival = 0; // within [0, cycle)
    int64_t departure = 0;
    size_t index = 0;
};

// One class's frames so far, taken in order of arrival: they keep their order
// when each leaves after the one before and the last before the first one's
// next cycle.
struct ClassQueue
{
    bool empty = true;
    int64_t firstDeparture = 0;
    int64_t lastArrival = 0;
    int64_t lastDeparture = 0;
    size_t firstIndex = 0;
    size_t lastIndex = 0;

    bool takes(int64_t arrival, int64_t departure, int64_t cycle) const
    {
        return empty
               || (arrival > lastArrival && departure > lastDeparture
                   && departure < firstDeparture + cycle);
    }

    // The frame that stands in the way of one that it does not take.
    size_t blocker(int64_t arrival, int64_t departure) const
    {
        return arrival == lastArrival || departure <= lastDeparture ? lastIndex : firstIndex;
    }

    void add(int64_t arrival, int64_t departure, size_t index)
    {
        if (empty) {
            firstDeparture = departure;
            firstIndex = index;
            empty = false;
        }
        lastArrival = arrival;
        lastDeparture = departure;
        lastIndex = index;
    }
};

int64_t floorDiv(int64_t a, int64_t b)
{
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

// First fit in order of arrival from the frame at `start` round the cycle.
// False with the pair at fault when a frame fits no class.
bool fitFrom(const std::vector<TimedFrame> &timed,
             size_t start,
             const std::vector<int> &classes,
             int64_t cycle,
             QueueAssignment &assignment)
{
    std::vector<ClassQueue> queues(classes.size());
    for (size_t k = 0; k < timed.size(); ++k) {
        const size_t at = (start + k) % timed.size();
        const int64_t shift = at < start ? cycle : 0;
        const TimedFrame &frame = timed[at];
        const int64_t arrival = frame.arrival + shift;
        const int64_t departure = frame.departure + shift;
        size_t c = 0;
        while (c < queues.size() && !queues[c].takes(arrival, departure, cycle))
            ++c;
        if (c == queues.size()) {
            assignment.first = queues.front().blocker(arrival, departure);
            assignment.second = frame.index;
            return false;
        }
        queues[c].add(arrival, departure, frame.index);
        assignment.classOf[frame.index] = classes[c];
    }
    return true;
}

} // namespace

bool assignQueues(const std::vector<QueuedFrame> &frames,
                  const std::vector<int> &classes,
                  int64_t slotUs,
                  int64_t cycleUs,
                  QueueAssignment &assignment)
{
    assignment = QueueAssignment();
    assignment.classOf.assign(frames.size(), classes.front());
    std::vector<TimedFrame> timed;
    timed.reserve(frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        const int64_t arrival = int64_t(frames[i].rxSlot) * slotUs;
        const int64_t departure = int64_t(frames[i].txSlot) * slotUs;
        const int64_t cycles = floorDiv(arrival, cycleUs);
        timed.push_back({arrival - cycles * cycleUs, departure - cycles * cycleUs, i});
    }
    std::sort(timed.begin(), timed.end(), [](const TimedFrame &a, const TimedFrame &b) {
        return std::tie(a.arrival, a.departure, a.index)
               < std::tie(b.arrival, b.departure, b.index);
    });
    // First fit is exact for frames whose order does not wrap round the
    // cycle; where it does, another first frame may still find a way.
    // The tries are bounded, so that a refusal of a port with many frames
    // stays quick.
    constexpr size_t MostStarts = 256;
    QueueAssignment failed;
    size_t tried = 0;
    for (size_t start = 0; start < timed.size() && tried < MostStarts; ++start) {
        if (start > 0 && timed[start].arrival == timed[start - 1].arrival)
            continue;
        ++tried;
        if (fitFrom(timed, start, classes, cycleUs, assignment))
            return true;
        if (start == 0)
            failed = assignment;
    }
    assignment = failed;
    return timed.empty();
}

} // namespace vivivu
