#include "plan/ttplanner.h"

#include "core/resultcodes.h"
#include "core/tracesink.h"
#include "io/hsxml.h"
#include "io/outputxml.h"
#include "plan/conflictdegreeloop.h"
#include "plan/flowstatusrevise.h"
#include "plan/plancheck.h"
#include "search/searchplanner.h"

namespace vivivu {

int TTPlanner::run()
{
    if (const int read = startPlanning(*this))
        return read;
    const std::vector<TTStreamInstance> asRead = TTStreamInstanceList;
    const int planned = options.kind == PlannerKind::Search ? planBySearch(*this)
                                                            : ConflictDegreeLoop(*this).run();
    if (planned)
        return planned;
    return finishPlan(*this, asRead);
}

int startPlanning(TTPlanner &planner)
{
    const PlannerOptions kept = planner.options;
    planner = TTPlanner();
    planner.options = kept;
    trace("TTPlanning start----------");
    const int read = readHsXml(planner);
    if (read == ParseError)
        trace("parse vsk_hs.xml failed");
    else if (read == FileNotFound)
        trace("cannot find vsk_hs.xml");
    return read;
}

int finishPlan(TTPlanner &planner, const std::vector<TTStreamInstance> &asRead)
{
    finalizeSlots(planner.TTStreamInstanceList);
    const std::string violation = checkPlan(planner.TTStreamInstanceList, asRead, planner.maxSlot);
    if (!violation.empty()) {
        trace("plan check failed:", violation);
        planner.reason = "plan check failed: " + violation;
        return Unschedulable;
    }
    if (const int r = planner.options.writePlan ? writeOutputXml(planner) : Success)
        return r;
    trace("TTPlanning end----------");
    return Success;
}

} // namespace vivivu
