#pragma once

// The message boxes that end a planning run of the desktop program: one per
// result code of the phase that ran last, with the reason and warnings behind
// "Show Details..." (the input's field warnings as the engine words them, the
// frames that wait too long in a switch in Chinese, the switch by its name).
// After the conflict-resolution planner's failure the box also tells what the
// search planner's trial found: its plan, offered by a second button, or its
// proof that there is none.

#include "plan/planningrun.h"

#include <QString>

// The box of a phase that ran out of memory.
void showOutOfMemory(vivivu::Phase phase);

// Shows the box of the run's outcome, `sentence` (the failure as seen on the
// drawing) first in its details. With a trial, a plan it found is offered; when
// the user takes it, the plan is written and the run ends as that write does,
// with its own box. An input the editor wrote that preprocessing refuses is
// "规划输入无效", not a file in a wrong format. Returns the code the run ends
// with.
int showOutcome(const vivivu::PlanningRunResult &result,
                const QString &sentence,
                const vivivu::SearchTrial *trial,
                bool inputFromEditor);
