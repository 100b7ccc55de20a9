#pragma once

// Runs the two engine phases over the working files for the main window. It
// announces each phase in the status bar, turns every result code into its
// message box and ignores a start while a run is in progress. Apart from that
// guard it keeps no state: the phases hand over only through the files.

#include <QString>

#include <functional>

class QStatusBar;

struct PhaseResult
{
    int code = 0;
    // Why the phase failed, shown as the box's details; empty after success.
    QString reason;
};

using EnginePhase = std::function<PhaseResult()>;

struct PlanningPhases
{
    EnginePhase preprocess;
    EnginePhase plan;
};

class PlanningDriver
{
public:
    // What run() returns when a run is already in progress; no phase uses it.
    static constexpr int AlreadyRunning = 1;

    explicit PlanningDriver(PlanningPhases phases);

    // Removes the old intermediate and plan files, then preprocesses and, if that
    // succeeded, plans. Returns 0 or the failing phase's code once the user has
    // dismissed the outcome's box.
    int run(QStatusBar &statusBar);

private:
    PlanningPhases phases;
    bool running = false;
};

// Remove the intermediate file and the plan file of the working directory, if
// there are any; failures are silent.
void delHsXml();
void delOutputXml();
