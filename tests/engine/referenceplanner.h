#pragma once

// The planning loop in its plainest form, kept as the reference the engine's
// planner is compared with: every iteration rebuilds the node list from deep
// copies of all instances, computes the degree of every port, resolves the
// worst one on the copies and writes the revised copies back into the master
// list. Slow, but plainly correct.

namespace vivivu {
class TTPlanner;
}

// Reads OutputXML/vsk_hs.xml, plans with the plain loop and writes the plan
// file, with the same result codes and traces as TTPlanner::run.
int runReferencePlanner(vivivu::TTPlanner &planner);
