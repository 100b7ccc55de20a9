#pragma once

// What vivivu-diff prints of two plans' differences: lines for a reader, or
// one JSON object for a script.

#include "diff/plandiff.h"

#include <string>

// Per changed port a line "node N port P" and under it a line per instance
// added, removed or moved; then the changed cycle or slot length, the flows
// whose worst latency changed, and a last line with the counts ("ports
// touched: 2, instances added: 1, removed: 0, moved: 3"; added and removed
// count port entries, moved counts instances), or "the plans are equal".
std::string planDiffText(const vivivu::PlanDiff &diff);

// {"equal", "cycle_us": [before, after], "slot_us": [before, after],
//  "ports": [{"node", "port", "added": [{"flow", "seq", "slot"}], "removed":
//  [...], "moved": [{"flow", "seq", "from", "to"}]}], "ports_touched",
//  "instances_moved", "latency": [{"flow", "before_us", "after_us"}]}, the
// latency null on the side without it.
std::string planDiffJson(const vivivu::PlanDiff &diff);
