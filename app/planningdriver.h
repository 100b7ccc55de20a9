#pragma once

// Runs the engine's planning run over the working files for the main window.
// The engine works on a worker thread with its own engine objects, so the
// window keeps painting; the driver shows each phase's status text in the
// order the run reaches it, and after 200 ms a window-modal progress dialog
// whose Cancel stops a search. Once the run has ended it turns the outcome's
// result code into its message box. It ignores a start while a run is in
// progress and keeps no other state: the phases hand over only through the
// files. Tests hand it phases of their own.
//
// After the conflict-resolution planner's failure the search planner tries
// the same intermediate file; its plan is offered in the failure box, or its
// proof that there is none is added to the details. A run of the drawn
// network also shows a failure on the drawing first.

#include "plan/planningrun.h"

#include <QString>

#include <functional>
#include <string>

class QStatusBar;

class PlanningDriver
{
public:
    // What run() returns when a run is already in progress, and when the user
    // cancelled it; no phase uses either.
    static constexpr int AlreadyRunning = 1;
    static constexpr int Cancelled = 3;

    // The phases of a run planned with the given options (the engine's by
    // default).
    using PhaseFactory = std::function<vivivu::PlanningPhases(const vivivu::PlannerOptions &)>;

    struct Request
    {
        // Plan with the search planner instead of conflict resolution.
        bool search = false;
        // A plan file whose instances the search planner is to keep where it
        // can; empty: none.
        std::string keepPlanFile;
        // Set for a run of the network drawn in the editor: shows a failure
        // there and returns the sentence that describes it (empty when the
        // record names nothing on the drawing).
        std::function<QString(const vivivu::FailureRecord &)> showFailure;
    };

    explicit PlanningDriver(PhaseFactory phases);

    // Removes the old intermediate and plan files, then preprocesses and, if that
    // succeeded, plans. Returns 0 or the failing phase's code once the user has
    // dismissed the outcome's box, or Cancelled.
    int run(QStatusBar &statusBar, const Request &request);

    // True from the start of a run until its outcome has been shown; the window
    // processes events in between, so other commands must check it.
    bool isRunning() const { return running; }

private:
    PhaseFactory phases;
    bool running = false;
};
