#pragma once

// What vivivu-plan's summary line says of the search planner's objective and
// of an earlier plan it kept: how the plan's latency compares with the least
// its windows allow, and how many instances kept their slots.

#include "plan/planningrun.h"

#include <cstdint>
#include <string>

// "11,450": thousands grouped by commas.
std::string groupedNumber(uint64_t value);

// " (optimal)" or " (best found in 0.42 s)" after the worst latency when the
// search improved its plan; empty otherwise.
std::string optimalityNote(const vivivu::LatencyFigures &latency);

// "total 11,450 slots, bound 11,450".
std::string latencyTotals(const vivivu::LatencyFigures &latency);

// "latency: max 1,400 us (optimal), total 11,450 slots, bound 11,450". Empty
// when the search planner did not plan.
std::string latencySummary(const vivivu::LatencyFigures &latency, uint32_t slotLen);

// "kept 998 of 1,004 instances, moved 0, new 6", with the reason when nothing
// could be kept (against the cycle and slot length planned now); empty when
// no plan was to be kept.
std::string keepSummary(const vivivu::KeepFigures &keep, uint32_t schedCycle, uint32_t slotLen);
