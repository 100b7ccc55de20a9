#pragma once

// Improves a plan of the search planner in latency: first its worst path,
// then the sum over all its paths. A local search over whole instances, in
// rounds: each round takes the instances above the least latency their
// windows allow, worst first, and moves each to its cheapest placement in the
// slots the others leave free; where that gains nothing, it lets the instance
// take slots of others when they find room elsewhere and the plan gains as a
// whole. A move is kept only when the plan gets better, so the plan never
// gets worse. It ends when a round moves nothing, at its step budget or at
// its deadline. Ties are broken by the search's own fixed generator, so the
// plan depends on the input alone as long as the deadline does not end it.
// Frozen instances (those that keep the slots of an earlier plan) never move.

#include "search/hopplacement.h"
#include "search/modellatency.h"
#include "search/portholders.h"
#include "search/searchdeadline.h"
#include "search/searchmodel.h"
#include "search/tiebreakrandom.h"

#include <cstdint>
#include <map>
#include <vector>

namespace vivivu {

struct ImprovementLimits
{
    uint64_t steps = 0; // placements weighed, at most
    const SearchDeadline *deadline = nullptr;
};

struct ImprovementOutcome
{
    LatencyTotals before;
    LatencyTotals after;
    uint64_t steps = 0;
    // How it ended: a round found nothing better, or the plan reached the
    // bound, or the deadline came first (else the step budget ended it).
    bool converged = false;
    bool reachedBound = false;
    bool outOfTime = false;
};

class LatencyImprovement
{
public:
    // The model's ranges are those the plan's slots lie in; `pathBounds` are
    // the least latencies of the paths (ModelLatency::pathBounds).
    LatencyImprovement(const SearchModel &model,
                       const ModelLatency &latency,
                       const std::vector<uint64_t> &pathBounds,
                       const std::vector<uint8_t> &frozen);

    // `slots` holds a plan and ends with one at least as good.
    ImprovementOutcome run(const ImprovementLimits &limits, std::vector<int32_t> &slots);

private:
    struct Saved
    {
        uint32_t instance;
        std::vector<int32_t> slots;
        LatencyTotals totals;
    };

    LatencyTotals current() const;
    void account(uint32_t instance, LatencyTotals totals);
    Saved save(uint32_t instance, const std::vector<int32_t> &slots) const;
    // Puts back the slots and latencies of instances that hold no slots now.
    void restore(const std::vector<Saved> &saved, std::vector<int32_t> &slots);
    // The placement of least latency of an instance that holds no slots, in
    // free slots, and with `sharing` also in slots of one instance that is not
    // frozen nor moving, as few of them as the least latency allows. False
    // when there is none or the deadline passed while it weighed the slots.
    bool placeLeastLatency(uint32_t instance, std::vector<int32_t> &slots, bool sharing);
    bool moveIntoFreeSlots(uint32_t instance, std::vector<int32_t> &slots);
    // Moves the instance to its least latency where others, pushed aside, find
    // room elsewhere, when the plan gains as a whole.
    bool moveOthersAside(uint32_t instance, std::vector<int32_t> &slots);
    // The steps of such a move: an instance that holds no slots is placed in
    // free slots, or (with depth left) also in others', and holds them; those
    // it meets are released and placed the same way with one level less. The
    // instances released go to `saved`, those placed to `placed`. False when
    // one of them finds no place.
    bool placeMoving(uint32_t instance,
                     int depth,
                     std::vector<int32_t> &slots,
                     std::vector<Saved> &saved,
                     std::vector<uint32_t> &placed);
    bool holdPushingAside(uint32_t instance,
                          int depth,
                          std::vector<int32_t> &slots,
                          std::vector<Saved> &saved,
                          std::vector<uint32_t> &placed);

    const SearchModel &m;
    const ModelLatency &latency;
    const std::vector<uint8_t> &frozen;
    std::vector<uint64_t> bound; // per instance: the sum of its paths' bounds
    LatencyTotals least;         // of the plan
    const SearchDeadline *deadline = nullptr;
    uint64_t placements = 0;

    PortHolders holders;
    std::vector<LatencyTotals> own;       // per instance
    std::map<uint64_t, uint32_t> worstOf; // instances by their worst path
    uint64_t total = 0;
    std::vector<uint8_t> moving; // per instance: placed anew by the move being tried

    HopPlacement placement;
    std::vector<uint64_t> cost;
    std::vector<int64_t> weights;
    TieBreakRandom random;
};

} // namespace vivivu
