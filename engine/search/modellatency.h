#pragma once

// The latency of the paths of a search model: for every path of every
// instance its first hop (the talker's) and its last (the last bridge's, in
// whose slot the listener receives), so that a path's latency is
// slot(last) - slot(first) + 1 slots, from the start of the talker's slot to
// the end of the listener's. Also the least latency each path's windows
// allow, and what a placement of one instance costs in latency hop by hop
// (the sum over its paths is linear in the slots of its hops).

#include "core/ttrecords.h"
#include "search/searchmodel.h"

#include <cstdint>
#include <vector>

namespace vivivu {

struct PathEnd
{
    uint32_t first = 0; // hop
    uint32_t last = 0;  // hop
};

// A plan's latency in slots: the worst path and the sum over all paths.
struct LatencyTotals
{
    uint64_t worst = 0;
    uint64_t total = 0;

    bool operator<(const LatencyTotals &o) const
    {
        return worst != o.worst ? worst < o.worst : total < o.total;
    }
    bool operator==(const LatencyTotals &o) const { return worst == o.worst && total == o.total; }
};

class ModelLatency
{
public:
    // `instances` as the model was built from them.
    ModelLatency(const SearchModel &model, const std::vector<TTStreamInstance> &instances);

    uint64_t pathCount() const { return ends.size(); }
    // Paths of instance i: pathBegin(i) .. pathBegin(i + 1) - 1.
    uint32_t pathBegin(uint32_t instance) const { return begin[instance]; }
    const PathEnd &path(uint32_t p) const { return ends[p]; }

    // Of instance i in the given slots of its hops.
    LatencyTotals ofInstance(uint32_t instance, const std::vector<int32_t> &slots) const;
    LatencyTotals ofPlan(const std::vector<int32_t> &slots) const;

    // The least latency of every path when its frame never waits longer than
    // the windows of the model make it: the talker sends in the last slot its
    // range allows and every later hop as early as its range and the hop
    // before it allow. No plan of the model has a path below it.
    std::vector<uint64_t> pathBounds(const SearchModel &ranges) const;

    // The coefficient of each hop of the instance in its latency sum: +1 for
    // each path it ends, -1 for each it starts; laid out from its first hop.
    void hopWeights(uint32_t instance, std::vector<int64_t> &weights) const;

private:
    const SearchModel &m;
    std::vector<uint32_t> begin;
    std::vector<PathEnd> ends;
    // The model's occurrences of path p, its hops in order:
    // hopsBegin[p] .. hopsBegin[p + 1] - 1.
    std::vector<uint32_t> hopsBegin;
};

} // namespace vivivu
