#pragma once

// The planning loop in its plainest form, kept as the reference the engine's
// planner is compared with: every iteration rebuilds the node list from deep
// copies of all instances, computes the degree of every port, resolves the
// worst one on the copies with the whole slot table and a scan of every later
// hop, and writes the revised copies back into the master list. Slow, but
// plainly correct.

#include "plan/conflictresolve.h"

namespace vivivu {
class TTPlanner;
}

// Conflict resolution in its plainest form: the whole slot table 0 .. maxSlot
// and, for every instance, a scan of every later hop of its kind at the port.
// The same results and traces as vivivu::conflictResolve.
int plainConflictResolve(vivivu::PortToResolve &port, int32_t maxSlot);

// Reads OutputXML/vsk_hs.xml, plans with the plain loop and writes the plan
// file, with the same result codes and traces as TTPlanner::run.
int runReferencePlanner(vivivu::TTPlanner &planner);
