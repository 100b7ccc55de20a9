#pragma once

// The schedule export that vivivu-plan --schedule and vivivu-schedule share:
// the file named on the command line with the format its extension asks for,
// and the writing of the working directory's plan as per-port schedules.

#include "schedule/schedulefiles.h"

#include <iostream>
#include <string>

struct ScheduleTarget
{
    std::string given; // as on the command line
    std::string path;  // absolute, against the directory the program started in
    vivivu::ScheduleFormat format = vivivu::ScheduleFormat::Json;

    bool requested() const { return !path.empty(); }
};

// Takes the file name for the schedules; false, with a message on stderr
// naming `program`, when it ends neither in .json nor in .csv. Call it before
// the program changes its directory.
bool parseScheduleTarget(const char *program, const std::string &file, ScheduleTarget &target);

// Writes the schedules of OutputXML/vsk_output.xml and the names of
// ResourceXML/vsk_input.xml of the current directory to the target (and a CSV
// target's latency file beside it), then prints one line to `out`; a failure goes to stderr.
// Returns the exit status: 0, or 2, 1 or 4 for the result -2 (no plan file), -1 (an unreadable plan
// or a bad header) or -4 (the file cannot be written).
int exportSchedules(const char *program,
                    const ScheduleTarget &target,
                    std::ostream &out = std::cout);
