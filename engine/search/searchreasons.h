#pragma once

// The texts of the search planner's verdicts: why there is no plan, in terms a
// user can act on (which instance, which node and port, which windows), and
// the details behind it for a user who asks for them.

#include "core/ttrecords.h"
#include "search/alldifferentbounds.h"
#include "search/overloadfinder.h"
#include "search/repairsearch.h"
#include "search/searchmodel.h"

#include <string>
#include <vector>

namespace vivivu {

// Why the instance has no placement even with every port to itself: a window
// that is empty or outside the slot table, windows of one hop that do not meet,
// a path through one port twice, or windows that a frame cannot follow at
// 1 .. B slots per hop (`emptyHop` is the hop whose range emptied along them).
std::string
aloneReason(const TTStreamInstance &instance, const SearchModel &model, uint32_t emptyHop);

// The proof from instances that are impossible alone (indices into `instances`).
std::string impossibleAloneReason(const std::vector<TTStreamInstance> &instances,
                                  const std::vector<uint32_t> &impossible,
                                  const std::vector<std::string> &reasons);

std::string overloadReason(const SearchModel &model, uint32_t port, const SlotOverload &overload);
// The instances behind an overload, with their windows as read and the slots
// left to them.
std::vector<std::string> overloadDetails(const std::vector<TTStreamInstance> &instances,
                                         const SearchModel &model,
                                         uint32_t port,
                                         const SlotOverload &overload);

// A port with more hops than one cycle has slots for.
std::string cycleRoomReason(const SearchModel &model, uint32_t port);
// A port whose hops need more positions of the cycle than an arc of positions
// has: `overload` is that arc, unrolled (positions of the next cycle go on
// past the slots of one cycle).
std::string
cyclePositionsReason(const SearchModel &model, uint32_t port, const IntervalOverload &overload);
// Whether all positions of a range narrower than the cycle of C slots lie
// inside the unrolled arc.
bool insideArc(const SlotRange &r, const IntervalOverload &arc, int64_t C);
// The hops at the port with their windows and the slots left to them (with an
// arc, those whose positions lie inside it).
std::vector<std::string> cycleOverloadDetails(const std::vector<TTStreamInstance> &instances,
                                              const SearchModel &model,
                                              uint32_t port,
                                              const IntervalOverload &overload);

// An instance whose slots the other instances at its ports took all of.
std::string
squeezedReason(const TTStreamInstance &instance, const SearchModel &model, uint32_t hop);
// Its windows, and the slots left to the other instances at the port.
std::vector<std::string> squeezedDetails(const std::vector<TTStreamInstance> &instances,
                                         const SearchModel &model,
                                         uint32_t hop);

// The time limit ran out before the repair search placed anything; `during`
// says what the search was doing ("narrowed the windows by the ports").
std::string outOfTimeReason(double seconds, const char *during);

std::string limitReason(const std::vector<TTStreamInstance> &instances,
                        const SearchModel &model,
                        const SearchOutcome &outcome,
                        const SearchLimits &limits);
std::vector<std::string> limitDetails(const std::vector<TTStreamInstance> &instances,
                                      const SearchModel &model,
                                      const SearchOutcome &outcome);

} // namespace vivivu
