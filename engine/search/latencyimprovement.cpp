/*
 * Lowers the latency of a plan by re-placing one instance at a time and undoing what does not pay.
 * The run first books every instance's slots in the holders and its latency in the tallies, then
 * works in rounds: free slots first, others' slots second. Both ways release the instance, price
 * the slots of its hops and let the placement choose among them; a failed try is rolled back from
 * saved copies. Slots, holders and tallies must describe the same plan between moves.
 */
#include "search/latencyimprovement.h"

#include <algorithm>
#include <tuple>

namespace vivivu {

namespace {

// The most instances one placement of a move pushes aside: each must find
// room elsewhere, so more rarely succeed and cost a placement each. Those
// pushed aside may push others in turn, down to this depth.
constexpr size_t MostPushedAside = 4;
// The moved instance is held at depth 2, those it pushes aside are placed at depth 1 and may still
// share, and those pushed by them get depth 0, free slots only.
constexpr int PushDepth = 2;

// One figure must fall and the other must not rise: from worst 10 and total 30, worst 9 with total
// 31 is refused, worst 9 with total 30 is taken.
bool betterForInstance(const LatencyTotals &now, const LatencyTotals &before)
{
    return (now.total < before.total && now.worst <= before.worst)
           || (now.total <= before.total && now.worst < before.worst);
}

} // namespace

LatencyImprovement::LatencyImprovement(const SearchModel &model,
                                       const ModelLatency &latency,
                                       const std::vector<uint64_t> &pathBounds,
                                       const std::vector<uint8_t> &frozen)
    : m(model)
    , latency(latency)
    , frozen(frozen)
    , holders(model)
{
    // Path bounds of 3 and 5 give an instance the bound 8; the plan's least worst is the largest
    // bound of a path, its least total the sum of them all.
    bound.assign(m.instanceCount(), 0);
    for (uint32_t i = 0; i < m.instanceCount(); ++i) {
        for (uint32_t p = latency.pathBegin(i); p < latency.pathBegin(i + 1); ++p) {
            bound[i] += pathBounds[p];
            least.worst = std::max(least.worst, pathBounds[p]);
        }
        least.total += bound[i];
    }
}

LatencyTotals LatencyImprovement::current() const
{
    return {worstOf.empty() ? 0 : worstOf.rbegin()->first, total};
}

// The old totals leave the tallies before the new ones replace them. A count that drops to zero is
// erased, since the largest key left is read as the plan's worst path.
void LatencyImprovement::account(uint32_t instance, LatencyTotals totals)
{
    LatencyTotals &mine = own[instance];
    const auto it = worstOf.find(mine.worst);
    if (it != worstOf.end() && --it->second == 0)
        worstOf.erase(it);
    total -= mine.total;
    mine = totals;
    ++worstOf[mine.worst];
    total += mine.total;
}

LatencyImprovement::Saved LatencyImprovement::save(uint32_t instance,
                                                   const std::vector<int32_t> &slots) const
{
    return {instance,
            {slots.begin() + m.hopBegin[instance], slots.begin() + m.hopBegin[instance + 1]},
            own[instance]};
}

void LatencyImprovement::restore(const std::vector<Saved> &saved, std::vector<int32_t> &slots)
{
    for (const Saved &s : saved) {
        std::copy(s.slots.begin(), s.slots.end(), slots.begin() + m.hopBegin[s.instance]);
        account(s.instance, s.totals);
    }
    for (const Saved &s : saved)
        holders.hold(s.instance, slots);
}

// Prices are 0 at the cheaper end of a range: in 5..10, slot 7 costs 2 at weight +1 and 6 at
// weight -2. When sharing with 3 hops the scale is 4, so one slot of latency outweighs the 3 that
// shared slots can add at most.
bool LatencyImprovement::placeLeastLatency(uint32_t instance,
                                           std::vector<int32_t> &slots,
                                           bool sharing)
{
    ++placements;
    const std::vector<uint32_t> &begin = placement.layout(m, instance);
    cost.resize(begin.back());
    latency.hopWeights(instance, weights);
    const uint32_t first = m.hopBegin[instance];
    // Sharing, a slot of latency weighs more than all the hops that may share:
    // the least latency first, then the fewest hops in others' slots.
    const uint64_t scale = sharing ? m.hopBegin[instance + 1] - first + 1 : 1;
    uint32_t weighed = 0;
    for (uint32_t hop = first; hop < m.hopBegin[instance + 1]; ++hop) {
        const SlotRange r = m.range[hop];
        const int64_t w = weights[hop - first];
        uint64_t *c = cost.data() + begin[hop - first];
        for (int64_t s = r.lo; s <= r.hi; ++s) {
            if (deadline && ++weighed % DeadlineStride == 0 && deadline->passed())
                return false;
            // The hop's part of the latency sum, less a constant per hop.
            uint64_t price = scale * uint64_t(w >= 0 ? w * (s - r.lo) : -w * (r.hi - s));
            // A taken slot is closed when two held slots meet it, when its holder is frozen or
            // already placed by this move, or when nothing may be shared.
            const PortHolders::Meeting meeting = holders.meeting(m.hopPort[hop], int32_t(s));
            if (meeting.count > 0) {
                const uint32_t holder = meeting.instance[0];
                const bool takeable
                    = sharing && meeting.count == 1 && !frozen[holder] && !moving[holder];
                price = takeable ? price + 1 : HopPlacement::Unreachable;
            }
            c[s - r.lo] = price;
        }
    }
    return placement.place(m, instance, cost, random, slots, deadline);
}

bool LatencyImprovement::moveIntoFreeSlots(uint32_t instance, std::vector<int32_t> &slots)
{
    const std::vector<Saved> before{save(instance, slots)};
    // Released first, or the instance would find its own present slots taken and could not keep
    // some of them.
    holders.release(instance, slots);
    if (placeLeastLatency(instance, slots, false)) {
        const LatencyTotals now = latency.ofInstance(instance, slots);
        if (betterForInstance(now, own[instance])) {
            holders.hold(instance, slots);
            account(instance, now);
            return true;
        }
    }
    restore(before, slots);
    return false;
}

bool LatencyImprovement::placeMoving(uint32_t instance,
                                     int depth,
                                     std::vector<int32_t> &slots,
                                     std::vector<Saved> &saved,
                                     std::vector<uint32_t> &placed)
{
    if (!placeLeastLatency(instance, slots, false)
        && (depth == 0 || !placeLeastLatency(instance, slots, true)))
        return false;
    return holdPushingAside(instance, depth, slots, saved, placed);
}

bool LatencyImprovement::holdPushingAside(uint32_t instance,
                                          int depth,
                                          std::vector<int32_t> &slots,
                                          std::vector<Saved> &saved,
                                          std::vector<uint32_t> &placed)
{
    std::vector<uint32_t> aside;
    for (uint32_t hop = m.hopBegin[instance]; hop < m.hopBegin[instance + 1]; ++hop) {
        const PortHolders::Meeting meeting = holders.meeting(m.hopPort[hop], slots[hop]);
        for (uint32_t k = 0; k < meeting.count; ++k)
            aside.push_back(meeting.instance[k]);
    }
    // An instance met at several hops must be saved and released once, and counts once against the
    // limit.
    std::sort(aside.begin(), aside.end());
    aside.erase(std::unique(aside.begin(), aside.end()), aside.end());
    if (aside.size() > MostPushedAside)
        return false;
    // Those pushed aside let go before the instance takes hold: release erases by position, so
    // done later it could erase the instance's new entry.
    for (const uint32_t other : aside) {
        saved.push_back(save(other, slots));
        holders.release(other, slots);
    }
    holders.hold(instance, slots);
    account(instance, latency.ofInstance(instance, slots));
    placed.push_back(instance);
    // From here on its slots are closed to sharing, so no instance is placed twice in one move and
    // each has at most one saved copy.
    moving[instance] = 1;
    for (const uint32_t other : aside) {
        if (!placeMoving(other, depth - 1, slots, saved, placed))
            return false;
    }
    return true;
}

bool LatencyImprovement::moveOthersAside(uint32_t instance, std::vector<int32_t> &slots)
{
    const LatencyTotals planBefore = current();
    std::vector<Saved> saved{save(instance, slots)};
    std::vector<uint32_t> placed;
    holders.release(instance, slots);
    // The instance itself must gain before others are disturbed, and then the plan as a whole:
    // worst 10 and total 50 may become worst 9 and total 55, since the worst path is compared
    // first.
    const bool better = placeLeastLatency(instance, slots, true)
                        && betterForInstance(latency.ofInstance(instance, slots), saved[0].totals)
                        && holdPushingAside(instance, PushDepth, slots, saved, placed)
                        && current() < planBefore;
    for (const uint32_t i : placed)
        moving[i] = 0;
    if (better)
        return true;
    // The placed instances must let go while the slots still give their new positions; only then
    // can the old ones be copied back and held.
    for (const uint32_t i : placed)
        holders.release(i, slots);
    restore(saved, slots);
    return false;
}

ImprovementOutcome LatencyImprovement::run(const ImprovementLimits &limits,
                                           std::vector<int32_t> &slots)
{
    deadline = limits.deadline;
    placements = 0;
    moving.assign(m.instanceCount(), 0);
    own.assign(m.instanceCount(), LatencyTotals());
    worstOf.clear();
    total = 0;
    for (uint32_t i = 0; i < m.instanceCount(); ++i) {
        own[i] = latency.ofInstance(i, slots);
        ++worstOf[own[i].worst];
        total += own[i].total;
        holders.hold(i, slots);
    }
    ImprovementOutcome outcome;
    outcome.before = current();
    std::vector<std::tuple<uint64_t, uint64_t, uint32_t>> round; // -worst, -excess, instance
    while (true) {
        if (current() == least) {
            outcome.reachedBound = true;
            break;
        }
        round.clear();
        // The complement reverses the order, so an ascending sort puts the largest worst path
        // first, then the largest excess over the bound, then the lowest instance number.
        for (uint32_t i = 0; i < m.instanceCount(); ++i) {
            if (!frozen[i] && own[i].total > bound[i])
                round.emplace_back(~own[i].worst, ~(own[i].total - bound[i]), i);
        }
        std::sort(round.begin(), round.end());
        bool better = false;
        bool stopped = false;
        for (const auto &entry : round) {
            const uint32_t i = std::get<2>(entry);
            if (placements >= limits.steps || (deadline && deadline->passed())) {
                outcome.outOfTime = deadline && deadline->passed();
                stopped = true;
                break;
            }
            // The list dates from the start of the round; an instance pushed aside since then may
            // have landed at its bound.
            if (own[i].total <= bound[i])
                continue;
            better |= moveIntoFreeSlots(i, slots) || moveOthersAside(i, slots);
        }
        if (stopped)
            break;
        if (!better) {
            outcome.converged = true;
            break;
        }
    }
    outcome.after = current();
    outcome.steps = placements;
    return outcome;
}

} // namespace vivivu
