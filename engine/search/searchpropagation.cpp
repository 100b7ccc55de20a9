#include "search/searchpropagation.h"

#include <algorithm>

namespace vivivu {

namespace {

// Both ends of a gap: the later hop within the earlier one's range moved by
// the gap, and back. 64-bit sums: B and the bounds may be large.
bool tighten(std::vector<SlotRange> &range, const HopGap &gap)
{
    SlotRange &from = range[gap.from];
    SlotRange &to = range[gap.to];
    const SlotRange before[2] = {from, to};
    to.lo = int32_t(std::max<int64_t>(to.lo, int64_t(from.lo) + gap.minGap));
    to.hi = int32_t(std::min<int64_t>(to.hi, int64_t(from.hi) + gap.maxGap));
    from.lo = int32_t(std::max<int64_t>(from.lo, int64_t(to.lo) - gap.maxGap));
    from.hi = int32_t(std::min<int64_t>(from.hi, int64_t(to.hi) - gap.minGap));
    return from.lo != before[0].lo || from.hi != before[0].hi || to.lo != before[1].lo
           || to.hi != before[1].hi;
}

} // namespace

Propagation::Propagation(SearchModel &model)
    : m(model)
    , portQueued(model.ports.size(), 0)
    , instanceQueued(model.instanceCount(), 0)
{}

bool Propagation::narrowInstance(uint32_t instance,
                                 uint32_t &emptyHop,
                                 const SearchDeadline *deadline)
{
    const uint32_t firstGap = m.gapBegin[instance];
    const uint32_t endGap = m.gapBegin[instance + 1];
    // Backward then forward: on a forest the first round is exact and the
    // second only confirms it; other gap structures take more rounds. The
    // gaps are difference constraints and the ranges' bounds their shortest
    // paths, so without a contradiction every bound settles within as many
    // rounds as the instance has hops. Bounds still moving after that go
    // round a cycle of gaps that no slots satisfy, one slot per round, for
    // as long as the windows are wide: the instance has no placement.
    const uint32_t hops = m.hopBegin[instance + 1] - m.hopBegin[instance];
    uint64_t sinceLook = 0;
    for (uint32_t round = 0;; ++round) {
        sinceLook += endGap - firstGap + hops;
        if (deadline && sinceLook >= DeadlineStride) {
            sinceLook = 0;
            if (deadline->passed())
                return true;
        }
        bool changed = false;
        for (uint32_t g = endGap; g-- > firstGap;)
            changed |= tighten(m.range, m.gaps[g]);
        for (uint32_t g = firstGap; g < endGap; ++g)
            changed |= tighten(m.range, m.gaps[g]);
        for (uint32_t hop = m.hopBegin[instance]; hop < m.hopBegin[instance + 1]; ++hop) {
            if (m.range[hop].lo > m.range[hop].hi) {
                emptyHop = hop;
                return false;
            }
        }
        if (!changed)
            return true;
        if (round > hops + 1) {
            emptyHop = m.gaps[firstGap].to;
            return false;
        }
    }
}

PropagationFailure::Kind Propagation::narrowPort(uint32_t port, const SearchDeadline *deadline)
{
    ++portNarrowings;
    const uint32_t begin = m.portBegin[port];
    const uint32_t end = m.portBegin[port + 1];
    scratch.clear();
    for (uint32_t k = begin; k < end; ++k)
        scratch.push_back(m.range[m.portHops[k]]);
    if (!allDifferent.narrow(scratch, deadline))
        return allDifferent.interrupted() ? PropagationFailure::OutOfTime
                                          : PropagationFailure::PortOverload;
    for (uint32_t k = begin; k < end; ++k) {
        const uint32_t hop = m.portHops[k];
        if (scratch[k - begin].lo != m.range[hop].lo || scratch[k - begin].hi != m.range[hop].hi) {
            m.range[hop] = scratch[k - begin];
            markInstance(m.hopInstance[hop]);
        }
    }
    return PropagationFailure::None;
}

void Propagation::markPort(uint32_t port)
{
    if (!portQueued[port]) {
        portQueued[port] = 1;
        dirtyPorts.push_back(port);
    }
}

void Propagation::markInstance(uint32_t instance)
{
    if (!instanceQueued[instance]) {
        instanceQueued[instance] = 1;
        dirtyInstances.push_back(instance);
    }
}

PropagationFailure Propagation::run(const SearchDeadline *deadline)
{
    PropagationFailure failure;
    for (uint32_t p = 0; p < m.ports.size(); ++p)
        markPort(p);
    std::vector<uint32_t> ports, instances;
    std::vector<SlotRange> before;
    while (!dirtyPorts.empty() || !dirtyInstances.empty()) {
        ports.swap(dirtyPorts);
        dirtyPorts.clear();
        for (const uint32_t p : ports) {
            portQueued[p] = 0;
            if (deadline && deadline->passed()) {
                failure.kind = PropagationFailure::OutOfTime;
                return failure;
            }
            failure.kind = narrowPort(p, deadline);
            if (failure.kind == PropagationFailure::OutOfTime)
                return failure;
            if (failure.kind == PropagationFailure::PortOverload) {
                scratch.clear();
                for (uint32_t k = m.portBegin[p]; k < m.portBegin[p + 1]; ++k)
                    scratch.push_back(m.range[m.portHops[k]]);
                failure.port = p;
                failure.overload = findOverload(scratch, deadline);
                if (deadline && deadline->passed())
                    failure.kind = PropagationFailure::OutOfTime;
                return failure;
            }
        }
        instances.swap(dirtyInstances);
        dirtyInstances.clear();
        for (const uint32_t i : instances) {
            instanceQueued[i] = 0;
            if (deadline && deadline->passed()) {
                failure.kind = PropagationFailure::OutOfTime;
                return failure;
            }
            const uint32_t first = m.hopBegin[i];
            before.assign(m.range.begin() + first, m.range.begin() + m.hopBegin[i + 1]);
            if (!narrowInstance(i, failure.hop, deadline)) {
                failure.kind = PropagationFailure::EmptyHop;
                return failure;
            }
            for (uint32_t hop = first; hop < m.hopBegin[i + 1]; ++hop) {
                if (m.range[hop].lo != before[hop - first].lo
                    || m.range[hop].hi != before[hop - first].hi)
                    markPort(m.hopPort[hop]);
            }
        }
    }
    return failure;
}

} // namespace vivivu
