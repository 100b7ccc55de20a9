#include "search/repairsearch.h"

#include <algorithm>
#include <chrono>
#include <functional>

namespace vivivu {

RepairSearch::RepairSearch(const SearchModel &model)
    : m(model)
{
    indexHolders();
    ejectionsAt.assign(m.ports.size(), 0);
    const size_t instances = m.instanceCount();
    weight.assign(instances, 1);
    tightness.assign(instances, UINT32_MAX);
    for (uint32_t hop = 0; hop < m.hopCount(); ++hop) {
        uint32_t &t = tightness[m.hopInstance[hop]];
        t = std::min(t, m.width(hop));
    }
}

// Per port, the hops' ranges in order of their first slot, merged where they
// overlap or touch: the slots of one merged run are consecutive entries. So the
// table grows with the windows, not with the cycle.
void RepairSearch::indexHolders()
{
    holderOffset.assign(m.hopCount(), 0);
    std::vector<uint32_t> hops;
    size_t size = 0;
    for (size_t p = 0; p < m.ports.size(); ++p) {
        hops.assign(m.portHops.begin() + m.portBegin[p], m.portHops.begin() + m.portBegin[p + 1]);
        std::sort(hops.begin(), hops.end(), [this](uint32_t a, uint32_t b) {
            return m.range[a].lo < m.range[b].lo;
        });
        int64_t runLo = 0, runHi = -1; // the merged run being built
        size_t runBegin = size;
        for (const uint32_t hop : hops) {
            const SlotRange r = m.range[hop];
            if (r.lo > runHi + 1) {
                size += size_t(runHi - runLo + 1);
                runBegin = size;
                runLo = r.lo;
                runHi = r.lo - 1;
            }
            holderOffset[hop] = runBegin + size_t(r.lo - runLo);
            runHi = std::max<int64_t>(runHi, r.hi);
        }
        size += size_t(runHi - runLo + 1);
    }
    holder.assign(size, -1);
}

void RepairSearch::enqueue(uint32_t instance)
{
    queue.emplace_back(tightness[instance], instance);
    std::push_heap(queue.begin(), queue.end(), std::greater<>());
}

SearchOutcome RepairSearch::run(const SearchLimits &limits, std::vector<int32_t> &slots)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    SearchOutcome outcome;
    slots.assign(m.hopCount(), 0);
    for (uint32_t i = 0; i < m.instanceCount(); ++i)
        enqueue(i);
    while (!queue.empty()) {
        if (outcome.steps >= limits.steps)
            break;
        if (outcome.steps % 256 == 0
            && std::chrono::duration<double>(Clock::now() - start).count() > limits.seconds) {
            outcome.outOfTime = true;
            break;
        }
        std::pop_heap(queue.begin(), queue.end(), std::greater<>());
        const uint32_t instance = queue.back().second;
        queue.pop_back();
        ++outcome.steps;
        if (!place(instance, slots, outcome)) {
            enqueue(instance);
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

bool RepairSearch::place(uint32_t instance, std::vector<int32_t> &slots, SearchOutcome &outcome)
{
    const std::vector<uint32_t> &begin = placement.layout(m, instance);
    cost.resize(begin.back());
    const uint32_t first = m.hopBegin[instance];
    const uint32_t end = m.hopBegin[instance + 1];
    for (uint32_t hop = first; hop < end; ++hop) {
        const SlotRange r = m.range[hop];
        uint64_t *c = cost.data() + begin[hop - first];
        for (int32_t s = r.lo; s <= r.hi; ++s) {
            const int32_t holding = holderAt(hop, s);
            c[s - r.lo] = holding < 0 ? 0 : weight[size_t(holding)];
        }
    }
    if (!placement.place(m, instance, cost, random, slots))
        return false;
    for (uint32_t hop = first; hop < end; ++hop) {
        const int32_t holding = holderAt(hop, slots[hop]);
        if (holding >= 0) {
            ++ejectionsAt[m.hopPort[hop]];
            eject(uint32_t(holding), slots, outcome);
        }
    }
    for (uint32_t hop = first; hop < end; ++hop)
        holderAt(hop, slots[hop]) = int32_t(instance);
    return true;
}

void RepairSearch::eject(uint32_t instance,
                         const std::vector<int32_t> &slots,
                         SearchOutcome &outcome)
{
    for (uint32_t hop = m.hopBegin[instance]; hop < m.hopBegin[instance + 1]; ++hop)
        holderAt(hop, slots[hop]) = -1;
    ++weight[instance];
    ++outcome.ejections;
    enqueue(instance);
}

} // namespace vivivu
