#pragma once

// The result dock's export of the plan it shows as per-port schedules (JSON or
// CSV, by the chosen file's extension). The schedules are built from the plan
// model's kept records and names, never from the working files, which a later
// failed run may have removed; the file is the one the command-line programs
// write for the same plan.

#include "schedule/portschedule.h"

#include <QString>

#include <string>

class QWidget;
struct PlanModel;

namespace ScheduleExport {

// The schedules of the model's plan. Returns 0, or -1 with `reason` set when
// the model holds no plan or its header is unusable.
int schedulesOf(const PlanModel &model, vivivu::PortSchedules &schedules, std::string &reason);

// Asks for a file name through the prompts seam (JSON or CSV, by its
// extension; a name with neither gets the one of the chosen filter) and writes
// the schedules there, through a temporary file that replaces it only when
// complete (a chosen link leads to the file replaced). Returns the file
// written; empty when the user cancelled or nothing was written, a box then
// saying why.
QString exportSchedules(const PlanModel &model, QWidget *parent);

} // namespace ScheduleExport
