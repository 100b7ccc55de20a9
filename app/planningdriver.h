#pragma once

// Runs the engine's planning run over the working files for the main window.
// It announces each phase in the status bar, turns the outcome's result code
// into its message box and ignores a start while a run is in progress. Apart
// from that guard it keeps no state: the phases hand over only through the
// files. Tests hand it phases of their own.

#include "plan/planningrun.h"

class QStatusBar;

class PlanningDriver
{
public:
    // What run() returns when a run is already in progress; no phase uses it.
    static constexpr int AlreadyRunning = 1;

    explicit PlanningDriver(vivivu::PlanningPhases phases);

    // Removes the old intermediate and plan files, then preprocesses and, if that
    // succeeded, plans. Returns 0 or the failing phase's code once the user has
    // dismissed the outcome's box.
    int run(QStatusBar &statusBar);

private:
    vivivu::PlanningPhases phases;
    bool running = false;
};
