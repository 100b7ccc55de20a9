#pragma once

// Which instance holds which slots at each port of a search model, by the
// slots' positions in the repeating cycle, so that a slot that meets a held
// one in some later cycle is seen as taken. Owned by the search that places
// the instances (the repair search, the latency improvement); no two held
// positions of a port meet.

#include "search/searchmodel.h"

#include <cstdint>
#include <map>
#include <vector>

namespace vivivu {

class PortHolders
{
public:
    // The instances whose held slots at the port meet a slot: none, one, or
    // (when the slot length does not divide the cycle) two.
    struct Meeting
    {
        uint32_t count = 0;
        uint32_t instance[2] = {0, 0};
    };

    explicit PortHolders(const SearchModel &model);

    Meeting meeting(uint32_t port, int32_t slot) const;
    // Holds (releases) the slots of every hop of the instance.
    void hold(uint32_t instance, const std::vector<int32_t> &slots);
    void release(uint32_t instance, const std::vector<int32_t> &slots);

private:
    const SearchModel &m;
    std::vector<std::map<uint64_t, uint32_t>> held; // per port: position -> instance
};

} // namespace vivivu
