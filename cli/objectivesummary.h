#pragma once

// What vivivu-plan's summary line says of the search planner's objective and
// of an earlier plan it kept: how the plan's latency compares with the least
// its windows allow, and how many instances kept their slots.

#include "plan/planningrun.h"

#include <cstdint>
#include <string>

// " (optimal)" or " (best found in 0.42 s)" after the worst latency when the
// search improved its plan; empty otherwise.
std::string optimalityNote(const vivivu::SearchLatency &latency);

// ", total 11450 slots, bound 11450" when the search planner planned; empty
// otherwise.
std::string latencyTotals(const vivivu::SearchLatency &latency);

// "latency: max 1400 us (optimal), mean 733.3 us, total 11450 slots, bound
// 11450": the paths' figures, with the search planner's note and totals
// where it planned.
std::string latencySummary(const vivivu::PlanningReport &report);

// "kept 998 of 1004 instances, moved 0, new 6", with the reason when nothing
// could be kept (against the cycle and slot length planned now); empty when
// no plan was to be kept.
std::string keepSummary(const vivivu::KeepFigures &keep, uint32_t schedCycle, uint32_t slotLen);
