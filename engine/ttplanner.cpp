/*
 * Runs the planning phase in a fixed order: read the intermediate file, resolve conflicts, then
 * finish the plan, where the first step to fail ends the run with its code.
 */
#include "ttplanner.h"

#include "conflictdegreeloop.h"
#include "flowstatusrevise.h"
#include "hsxml.h"
#include "outputxml.h"
#include "plancheck.h"
#include "resultcodes.h"
#include "tracesink.h"

namespace vivivu {

int TTPlanner::run()
{
    *this = TTPlanner();
    trace("TTPlanning start----------");
    const int read = readHsXml(*this);
    if (read == ParseError) {
        trace("parse vsk_hs.xml failed");
        return read;
    }
    if (read == FileNotFound) {
        trace("cannot find vsk_hs.xml");
        return read;
    }
    // Copied before the conflict loop works on the planner, so that the plan is later checked
    // against the windows as they were read.
    const std::vector<TTStreamInstance> asRead = TTStreamInstanceList;
    if (const int r = ConflictDegreeLoop(*this).run())
        return r;
    return finishPlan(*this, asRead);
}

int finishPlan(TTPlanner &planner, const std::vector<TTStreamInstance> &asRead)
{
    finalizeSlots(planner.TTStreamInstanceList);
    // The check needs the final slots, and a plan that fails it is never written.
    const std::string violation = checkPlan(planner.TTStreamInstanceList, asRead, planner.maxSlot);
    if (!violation.empty()) {
        trace("plan check failed:", violation);
        planner.reason = "plan check failed: " + violation;
        return Unschedulable;
    }
    if (const int r = writeOutputXml(planner))
        return r;
    trace("TTPlanning end----------");
    return Success;
}

} // namespace vivivu
