#pragma once

// The result dock's export of the plan it shows as gate control lists, in the
// form and with the settings the user picks in a small dialog. Built from the
// plan model's kept records, names and link rates, never from the working
// files; the files are those vivivu-gcl writes for the same plan and
// settings.

#include "gclexportdialog.h"

#include <QString>

#include <string>

class QWidget;
struct PlanModel;

namespace GclExport {

// The lists of the model's plan. Returns 0, or -1 with `reason` set when the
// model holds no plan or the lists are refused.
int listsOf(const PlanModel &model,
            const GclSettings &settings,
            vivivu::GateControlLists &lists,
            std::string &reason);

// Asks for the settings (again, after a box with the reason, when the lists
// are refused), then for a file (a folder for taprio) through the prompts
// seam, and writes the lists there. Returns the file or folder written; empty
// when the user cancelled or nothing was written, a box then saying why. What
// the user should know of lists written (shortened names, frames spread over
// classes) is shown in a box too.
QString exportGcl(const PlanModel &model, QWidget *parent);

} // namespace GclExport
