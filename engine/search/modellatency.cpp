#include "search/modellatency.h"

#include <algorithm>

namespace vivivu {

ModelLatency::ModelLatency(const SearchModel &model, const std::vector<TTStreamInstance> &instances)
    : m(model)
{
    size_t next = 0; // into the model's occurrences: per path the talker, then the bridges
    hopsBegin.push_back(0);
    for (const TTStreamInstance &instance : instances) {
        begin.push_back(uint32_t(ends.size()));
        for (const DataPath &path : instance.paths) {
            const size_t hops = 1 + path.bridges.size();
            ends.push_back({m.occurrence[next], m.occurrence[next + hops - 1]});
            next += hops;
            hopsBegin.push_back(uint32_t(next));
        }
    }
    begin.push_back(uint32_t(ends.size()));
}

LatencyTotals ModelLatency::ofInstance(uint32_t instance, const std::vector<int32_t> &slots) const
{
    LatencyTotals totals;
    for (uint32_t p = begin[instance]; p < begin[instance + 1]; ++p) {
        const uint64_t slotsOfPath
            = uint64_t(int64_t(slots[ends[p].last]) - slots[ends[p].first] + 1);
        totals.worst = std::max(totals.worst, slotsOfPath);
        totals.total += slotsOfPath;
    }
    return totals;
}

LatencyTotals ModelLatency::ofPlan(const std::vector<int32_t> &slots) const
{
    LatencyTotals totals;
    for (uint32_t i = 0; i + 1 < begin.size(); ++i) {
        const LatencyTotals own = ofInstance(i, slots);
        totals.worst = std::max(totals.worst, own.worst);
        totals.total += own.total;
    }
    return totals;
}

std::vector<uint64_t> ModelLatency::pathBounds(const SearchModel &ranges) const
{
    std::vector<uint64_t> bounds;
    bounds.reserve(ends.size());
    for (size_t p = 0; p < ends.size(); ++p) {
        // Without the upper bounds of the later hops and of the waits, the
        // earliest slot of hop j is max(tx + j, lo of any hop k <= j plus
        // j - k); so the path's last hop is max(n, lo_k - k) + n - tx slots
        // after the talker's slot tx, least for the latest tx.
        const uint32_t from = hopsBegin[p], to = hopsBegin[p + 1];
        const int64_t n = int64_t(to - from) - 1;
        const int64_t tx = ranges.range[ranges.occurrence[from]].hi;
        int64_t earliest = tx + n;
        for (uint32_t k = from + 1; k < to; ++k)
            earliest = std::max(
                earliest, int64_t(ranges.range[ranges.occurrence[k]].lo) + n - int64_t(k - from));
        bounds.push_back(uint64_t(earliest - tx + 1));
    }
    return bounds;
}

void ModelLatency::hopWeights(uint32_t instance, std::vector<int64_t> &weights) const
{
    const uint32_t first = m.hopBegin[instance];
    weights.assign(m.hopBegin[instance + 1] - first, 0);
    for (uint32_t p = begin[instance]; p < begin[instance + 1]; ++p) {
        ++weights[ends[p].last - first];
        --weights[ends[p].first - first];
    }
}

} // namespace vivivu
