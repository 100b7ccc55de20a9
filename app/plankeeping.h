#pragma once

// Keeps the plan shown across a planning run that is to keep it. The plan
// model holds the plan's records, while the run removes the earlier plan file
// first; so before the run the records are written to a file of the working
// folder, whose path the search planner is given. After a successful run the
// cells of the instances that moved are marked in the model, and the status
// bar is told how many moved. The main window owns one and runs one run at a
// time through it.

#include "io/outputxml.h"

#include <QString>

#include <optional>
#include <string>

class QWidget;
struct PlanModel;

class PlanKeeping
{
public:
    // The file the kept plan is written to, in OutputXML.
    static constexpr const char *KeptPlanFileName = "vsk_kept.xml";

    // Before a run: when `keep` and the model holds a plan, writes it and
    // returns the file's path. Empty otherwise: without a working folder
    // (the run then refuses), and when the file cannot be written (a box
    // under `parent` then says why, and the run plans without keeping).
    std::string prepare(const PlanModel &model, bool keep, QWidget *parent);
    // After the run: removes the file; unless the run made a plan, forgets
    // the kept one.
    void runEnded(bool planned);
    // Once the new plan is read: marks the cells of the instances that moved
    // since the kept plan and returns the status text that counts them; empty
    // when the run kept nothing. Forgets the kept plan.
    QString markMoves(PlanModel &model);

private:
    std::optional<vivivu::PlanFile> kept;
};
