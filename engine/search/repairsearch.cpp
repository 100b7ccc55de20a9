/*
 * Takes instances from a heap one at a time, prices the slots of their hops by who holds them, has
 * the cheapest placement picked, and ejects the holders in its way back into the heap. Between
 * steps an instance is either queued or holding slots, so an empty heap means a finished plan. The
 * held positions and the slots array must agree, because an ejection finds what to release through
 * the slots.
 */
#include "search/repairsearch.h"

#include <algorithm>
#include <functional>
#include <iterator>

namespace vivivu {

RepairSearch::RepairSearch(const SearchModel &model)
    : m(model)
    , holders(model.ports.size())
{
    ejectionsAt.assign(m.ports.size(), 0);
    const size_t instances = m.instanceCount();
    // Starting at one makes a held slot dearer than a free one, which costs 0.
    weight.assign(instances, 1);
    // Becomes the width of the narrowest hop; an instance without hops keeps the maximum and
    // queues last.
    tightness.assign(instances, UINT32_MAX);
    for (uint32_t hop = 0; hop < m.hopCount(); ++hop) {
        uint32_t &t = tightness[m.hopInstance[hop]];
        t = std::min(t, m.width(hop));
    }
}

RepairSearch::Meeting RepairSearch::holdersMeeting(uint32_t port, int32_t slot) const
{
    Meeting meeting;
    const std::map<uint64_t, uint32_t> &held = holders[port];
    if (held.empty())
        return meeting;
    const uint64_t p = m.cycle.position(slot);
    if (!m.cycle.repeats()) {
        if (const auto it = held.find(p); it != held.end())
            meeting.instance[meeting.count++] = it->second;
        return meeting;
    }
    // Held positions are at least a slot length apart, so only the nearest one
    // on each side of p can meet it.
    const auto next = held.lower_bound(p);
    // The neighbours wrap round the cycle: with 10, 50 and 90 held, p = 95 has 10 after it and 90
    // before it. A single held position is both neighbours, and the test below counts it once.
    const auto after = next == held.end() ? held.begin() : next;
    const auto before = std::prev(next == held.begin() ? held.end() : next);
    if (m.cycle.positionsMeet(p, after->first))
        meeting.instance[meeting.count++] = after->second;
    if (before != after && m.cycle.positionsMeet(p, before->first))
        meeting.instance[meeting.count++] = before->second;
    return meeting;
}

void RepairSearch::enqueue(uint32_t instance)
{
    queue.emplace_back(tightness[instance], instance);
    std::push_heap(queue.begin(), queue.end(), std::greater<>());
}

SearchOutcome RepairSearch::run(const SearchLimits &limits, std::vector<int32_t> &slots)
{
    SearchOutcome outcome;
    slots.assign(m.hopCount(), 0);
    for (uint32_t i = 0; i < m.instanceCount(); ++i)
        enqueue(i);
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
        if (!place(instance, slots, outcome, limits.deadline)) {
            // Queued again so that it is listed among the unplaced and planned stays false.
            enqueue(instance);
            // place() returns false both for a passed deadline and for a lack of slots, so the
            // clock decides which one is reported.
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
    // layout() must come before the placement, which reads the offsets it sets. The loop below
    // rewrites the whole cost table, since the last placement may have folded costs into it.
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
            const Meeting meeting = holdersMeeting(m.hopPort[hop], int32_t(s));
            // Holders of weights 1 and 3 that both meet the slot give a price of 4: it is dear,
            // not forbidden.
            uint64_t price = 0;
            for (uint32_t k = 0; k < meeting.count; ++k)
                price += weight[meeting.instance[k]];
            c[s - r.lo] = price;
        }
    }
    if (!placement.place(m, instance, cost, random, slots, deadline))
        return false;
    for (uint32_t hop = first; hop < end; ++hop) {
        // Looked up afresh for each hop: a holder ejected for an earlier hop has left its other
        // ports too and is not found again.
        const Meeting meeting = holdersMeeting(m.hopPort[hop], slots[hop]);
        for (uint32_t k = 0; k < meeting.count; ++k) {
            ++ejectionsAt[m.hopPort[hop]];
            eject(meeting.instance[k], slots, outcome);
        }
    }
    // Must follow the ejections: they erase by position and would wipe out a new entry at the same
    // position.
    for (uint32_t hop = first; hop < end; ++hop)
        holders[m.hopPort[hop]][m.cycle.position(slots[hop])] = instance;
    return true;
}

void RepairSearch::eject(uint32_t instance,
                         const std::vector<int32_t> &slots,
                         SearchOutcome &outcome)
{
    // The slots still show the ejected instance's last placement, since only its own next one
    // overwrites them. Its hops at uncontested ports are released as well.
    for (uint32_t hop = m.hopBegin[instance]; hop < m.hopBegin[instance + 1]; ++hop)
        holders[m.hopPort[hop]].erase(m.cycle.position(slots[hop]));
    ++weight[instance];
    ++outcome.ejections;
    enqueue(instance);
}

} // namespace vivivu
