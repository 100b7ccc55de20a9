/*
 * Places instances one by one from a queue and throws out whoever is in the way, until the queue
 * is empty or a limit is met. Each placement prices slots by the weight of their holders, ejects
 * the holders it meets and only then holds its own slots. Ejected instances grow heavier and queue
 * again, so slots fought over get dearer and later placements turn elsewhere. An instance is
 * either queued or holds its slots, except while it is being placed.
 */
#include "search/repairsearch.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace vivivu {

RepairSearch::RepairSearch(const SearchModel &model)
    : m(model)
    , holders(model)
{
    ejectionsAt.assign(m.ports.size(), 0);
    const size_t instances = m.instanceCount();
    weight.assign(instances, 1);
    tightness.assign(instances, UINT32_MAX);
    // The narrowest hop decides: widths of 40, 6 and 12 give a tightness of 6.
    for (uint32_t hop = 0; hop < m.hopCount(); ++hop) {
        uint32_t &t = tightness[m.hopInstance[hop]];
        t = std::min(t, m.width(hop));
    }
}

// Ejecting an instance from slots it kept costs as much as a million
// ejections of others.
constexpr uint64_t KeptWeight = uint64_t(1) << 20;

void RepairSearch::startFrom(std::vector<uint8_t> &kept, const std::vector<int32_t> &slots)
{
    for (uint32_t i = 0; i < m.instanceCount(); ++i) {
        // Instances are taken in order of number, so of two that meet, the lower keeps its slots.
        // The first hop that meets a held slot clears the mark and ends the loop.
        for (uint32_t hop = m.hopBegin[i]; kept[i] && hop < m.hopBegin[i + 1]; ++hop)
            kept[i] = holders.meeting(m.hopPort[hop], slots[hop]).count == 0;
        if (kept[i]) {
            holders.hold(i, slots);
            weight[i] = KeptWeight;
        }
    }
}

// The reversed comparison puts the smallest pair on top; equal tightness goes to the lower
// instance number. Pushing and popping must use the same comparison.
void RepairSearch::enqueue(uint32_t instance)
{
    queue.emplace_back(tightness[instance], instance);
    std::push_heap(queue.begin(), queue.end(), std::greater<>());
}

SearchOutcome RepairSearch::run(const SearchLimits &limits,
                                std::vector<int32_t> &slots,
                                std::vector<uint8_t> *kept)
{
    SearchOutcome outcome;
    keeping = kept;
    if (kept)
        startFrom(*kept, slots);
    else
        slots.assign(m.hopCount(), 0);
    for (uint32_t i = 0; i < m.instanceCount(); ++i) {
        if (!kept || !(*kept)[i])
            enqueue(i);
    }
    while (!queue.empty()) {
        if (limits.progress && outcome.steps % ProgressStride == 0)
            limits.progress(outcome.steps);
        if (outcome.steps >= limits.steps)
            break;
        if (limits.deadline && limits.deadline->passed()) {
            outcome.outOfTime = true;
            break;
        }
        std::pop_heap(queue.begin(), queue.end(), std::greater<>());
        const uint32_t instance = queue.back().second;
        queue.pop_back();
        ++outcome.steps;
        // The instance goes back into the queue so that it is listed as unplaced and the outcome
        // does not count as planned. The deadline is asked again because the placement returns
        // false both for lack of time and for lack of slots.
        if (!place(instance, slots, outcome, limits.deadline)) {
            enqueue(instance);
            if (limits.deadline && limits.deadline->passed()) {
                // Interrupted while it weighed the slots: not a placement.
                --outcome.steps;
                outcome.outOfTime = true;
            } else {
                outcome.unplaceable = instance;
            }
            break;
        }
    }
    outcome.planned = queue.empty();
    for (const auto &[key, instance] : queue)
        outcome.unplaced.push_back(instance);
    // The queue is in heap order, so the numbers are sorted for the caller.
    std::sort(outcome.unplaced.begin(), outcome.unplaced.end());
    for (uint32_t p = 0; p < ejectionsAt.size(); ++p) {
        if (ejectionsAt[p] > outcome.mostContestedEjections) {
            outcome.mostContestedEjections = ejectionsAt[p];
            outcome.mostContestedPort = p;
        }
    }
    return outcome;
}

bool RepairSearch::place(uint32_t instance,
                         std::vector<int32_t> &slots,
                         SearchOutcome &outcome,
                         const SearchDeadline *deadline)
{
    const std::vector<uint32_t> &begin = placement.layout(m, instance);
    cost.resize(begin.back());
    const uint32_t first = m.hopBegin[instance];
    const uint32_t end = m.hopBegin[instance + 1];
    // A placement weighs up to hundreds of thousands of slots when a port
    // holds many hops, each a look-up among the port's held slots.
    uint32_t weighed = 0;
    for (uint32_t hop = first; hop < end; ++hop) {
        const SlotRange r = m.range[hop];
        uint64_t *c = cost.data() + begin[hop - first];
        for (int64_t s = r.lo; s <= r.hi; ++s) {
            if (deadline && ++weighed % DeadlineStride == 0 && deadline->passed())
                return false;
            const PortHolders::Meeting meeting = holders.meeting(m.hopPort[hop], int32_t(s));
            uint64_t price = 0;
            // A slot that meets two held ones costs both: weights 3 and 1 make 4. A free slot
            // costs nothing.
            for (uint32_t k = 0; k < meeting.count; ++k)
                price += weight[meeting.instance[k]];
            c[s - r.lo] = price;
        }
    }
    if (!placement.place(m, instance, cost, random, slots, deadline))
        return false;
    // The holders are asked afresh at each hop, since an ejection frees all the slots of that
    // instance: one met at three hops is ejected once and counted at the port where it was met
    // first. The new slots are held after the loop, or the instance would meet itself.
    for (uint32_t hop = first; hop < end; ++hop) {
        const PortHolders::Meeting meeting = holders.meeting(m.hopPort[hop], slots[hop]);
        for (uint32_t k = 0; k < meeting.count; ++k) {
            ++ejectionsAt[m.hopPort[hop]];
            eject(meeting.instance[k], slots, outcome);
        }
    }
    holders.hold(instance, slots);
    return true;
}

void RepairSearch::eject(uint32_t instance,
                         const std::vector<int32_t> &slots,
                         SearchOutcome &outcome)
{
    holders.release(instance, slots);
    // The weight drops from the kept level to 2, what an ordinary instance has after its first
    // ejection; otherwise it would stay nearly immovable wherever it landed next.
    if (keeping && (*keeping)[instance]) {
        // Out of the slots it kept, it is an instance like the others.
        (*keeping)[instance] = 0;
        weight[instance] = 2;
    } else {
        ++weight[instance];
    }
    ++outcome.ejections;
    enqueue(instance);
}

} // namespace vivivu
