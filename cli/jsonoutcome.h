#pragma once

// vivivu-plan --json: the outcome of a planning run as one JSON object, which
// the program prints on stdout in place of the summary line, the warnings and
// the messages, for scripts that read what failed where. Written by the
// engine's JSON writer.

#include "plan/planningrun.h"
#include "plan/ttplanner.h"

#include <string>

struct ScheduleTarget;

struct JsonRun
{
    bool planningOnly = false; // the figures are those of the intermediate file
    bool explain = false;      // add what lies behind a -3, and the search's verdict
    vivivu::PlannerOptions planner;
    const ScheduleTarget *schedule = nullptr; // written after a success when requested
};

struct JsonOutcome
{
    std::string text; // the object, ended by a line break
    int status = 0;   // the exit status, the same as without --json
};

// Builds the object for the run, after the schedule export when one is
// requested (its failure goes to stderr). The status is 0, 1 .. 4 for the
// results -1 .. -4, or the schedule export's status.
JsonOutcome jsonOutcome(const vivivu::PlanningRunResult &result,
                        const vivivu::PlanningReport &report,
                        const JsonRun &run);

// The object of a phase that ran out of memory; its status is 1.
JsonOutcome jsonOutOfMemory(vivivu::Phase phase);
