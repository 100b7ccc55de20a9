/*
 * Keeps an ordered map from position to instance for each port, so a slot is checked against its
 * nearest held neighbours instead of all of them. Holding and releasing must be given the same
 * slots.
 */
#include "search/portholders.h"

#include <iterator>

namespace vivivu {

PortHolders::PortHolders(const SearchModel &model)
    : m(model)
    , held(model.ports.size())
{}

PortHolders::Meeting PortHolders::meeting(uint32_t port, int32_t slot) const
{
    Meeting meeting;
    const std::map<uint64_t, uint32_t> &atPort = held[port];
    if (atPort.empty())
        return meeting;
    const uint64_t p = m.cycle.position(slot);
    if (!m.cycle.repeats()) {
        if (const auto it = atPort.find(p); it != atPort.end())
            meeting.instance[meeting.count++] = it->second;
        return meeting;
    }
    // Held positions are at least a slot length apart, so only the nearest one
    // on each side of p can meet it.
    const auto next = atPort.lower_bound(p);
    // The search wraps round the cycle: with 2 and 9 held, position 10 has 9 before it and 2 after
    // it. With one position held both are the same entry, which is counted once.
    const auto after = next == atPort.end() ? atPort.begin() : next;
    const auto before = std::prev(next == atPort.begin() ? atPort.end() : next);
    if (m.cycle.positionsMeet(p, after->first))
        meeting.instance[meeting.count++] = after->second;
    if (before != after && m.cycle.positionsMeet(p, before->first))
        meeting.instance[meeting.count++] = before->second;
    return meeting;
}

void PortHolders::hold(uint32_t instance, const std::vector<int32_t> &slots)
{
    for (uint32_t hop = m.hopBegin[instance]; hop < m.hopBegin[instance + 1]; ++hop)
        held[m.hopPort[hop]][m.cycle.position(slots[hop])] = instance;
}

// Erases by position without looking at the holder, so it must run before the instance's slots
// change or another instance takes them.
void PortHolders::release(uint32_t instance, const std::vector<int32_t> &slots)
{
    for (uint32_t hop = m.hopBegin[instance]; hop < m.hopBegin[instance + 1]; ++hop)
        held[m.hopPort[hop]].erase(m.cycle.position(slots[hop]));
}

} // namespace vivivu
