#pragma once

// vivivu-plan --json: the outcome of a planning run as one JSON object on
// stdout, in place of the summary line, the warnings and the messages, for
// scripts that read what failed where. Written by the engine's JSON writer.

#include "plan/planningrun.h"
#include "plan/ttplanner.h"

struct ScheduleTarget;

struct JsonRun
{
    bool planningOnly = false; // the figures are those of the intermediate file
    bool explain = false;      // add what lies behind a -3, and the search's verdict
    vivivu::PlannerOptions planner;
    const ScheduleTarget *schedule = nullptr; // written after a success when requested
};

// Writes the object for the run and returns the exit status, the same as
// without --json: 0, 1 .. 4 for the results -1 .. -4, or the schedule
// export's status.
int printJsonOutcome(const vivivu::PlanningRunResult &result,
                     const vivivu::PlanningReport &report,
                     const JsonRun &run);

// The object of a phase that ran out of memory; returns 1.
int printJsonOutOfMemory(vivivu::Phase phase);
