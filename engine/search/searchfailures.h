#pragma once

// The search planner's verdicts as failure records, beside the texts of
// searchreasons.h: the kind, the instance and port a verdict names, the
// window at the port, and for a proof every instance it involves.

#include "core/failurerecord.h"
#include "search/alldifferentbounds.h"
#include "search/overloadfinder.h"
#include "search/repairsearch.h"
#include "search/searchmodel.h"

#include <cstdint>
#include <vector>

namespace vivivu {

// Instances impossible even alone (indices into `instances`); `emptyHop` is
// the hop whose range emptied along the first one's gaps, when none was empty
// from the start.
FailureRecord impossibleAloneFailure(const std::vector<TTStreamInstance> &instances,
                                     const SearchModel &model,
                                     const std::vector<uint32_t> &impossible,
                                     uint32_t emptyHop);

// More instances at the port than the slots of `overload` hold; the window is
// those slots.
FailureRecord overloadFailure(const std::vector<TTStreamInstance> &instances,
                              const SearchModel &model,
                              uint32_t port,
                              const SlotOverload &overload);

// More hops at the port than the repeating cycle has room for (`overload`
// count 0), or than an arc of its positions has.
FailureRecord cycleOverloadFailure(const std::vector<TTStreamInstance> &instances,
                                   const SearchModel &model,
                                   uint32_t port,
                                   const IntervalOverload &overload);

// The instance of `hop` has no slot left at its port: it first, then the others
// at the port.
FailureRecord squeezedFailure(const std::vector<TTStreamInstance> &instances,
                              const SearchModel &model,
                              uint32_t hop);

// No plan within the limit: the most contested port, when the search ejected
// any instance.
FailureRecord limitFailure(const SearchModel &model, const SearchOutcome &outcome);

} // namespace vivivu
