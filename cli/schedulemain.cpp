// vivivu-schedule: writes the per-port schedules of an existing plan, without
// planning, for a switch or an end system to be configured from.

#include "core/replacingfile.h"
#include "scheduleexport.h"
#include "standardoutput.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

// Differs from the 1, 2 and 4 of a failed export, so a caller can tell a wrong command line from a
// plan that could not be exported.
constexpr int UsageError = 64;
constexpr const char *Program = "vivivu-schedule";

const char *const Usage = R"(Usage: vivivu-schedule [-C DIR] FILE

Writes the plan DIR/OutputXML/vsk_output.xml (DIR defaults to the current
directory) as per-port schedules to FILE: for every node and port the slots in
which it sends and receives which frame, with their times in the cycle. Node
names and kinds and the flows' vlids come from DIR/ResourceXML/vsk_input.xml
(without it they stay empty). FILE is taken relative to the current directory,
not to DIR; its extension chooses the format, .json or .csv. The latency of
each path goes with them: in the JSON file under "flows", beside a CSV file
as NAME-latency.csv.

Options:
  -C DIR            work in DIR instead of the current directory
  -h, --help        show this text

On success one line goes to stdout and the exit status is 0. On failure the
reason goes to stderr, and the exit status is 2 (no plan file), 1 (an
unreadable plan, or a slot length of zero or less or a negative cycle) or 4 (FILE
cannot be written, or stdout cannot be written after a success). A wrong
option, FILE or DIR exits with 64.
)";

} // namespace

// The order of the steps matters: the arguments are read, FILE is made absolute, the directory is
// changed, and only then is the plan read from it.
int main(int argc, char **argv)
{
    vivivu::failWritesBeyondFileSizeLimit();
    holdStandardOutput();
    std::string directory;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help ends the run as soon as it is met, even after a valid FILE, and nothing is
        // exported. An unknown argument before it has already ended the run with 64.
        if (arg == "-h" || arg == "--help") {
            std::cout << Usage;
            return finishStandardOutput(Program, 0);
        }
        // Takes the next argument whatever it looks like, and a later -C replaces an earlier one.
        // A -C at the very end has no value and is reported as unknown below.
        if (arg == "-C" && i + 1 < argc) {
            // Only one FILE is accepted: a second name, an empty argument or one starting with a
            // dash falls through to the error. A file named "-x.csv" can be given as "./-x.csv".
            directory = argv[++i];
        } else if (file.empty() && !arg.empty() && arg[0] != '-') {
            file = arg;
        } else {
            std::cerr << Program << ": unknown argument '" << arg << "'\n\n" << Usage;
            return UsageError;
        }
    }
    if (file.empty()) {
        std::cerr << Program << ": no FILE given\n\n" << Usage;
        return UsageError;
    }
    ScheduleTarget target;
    // Must come before the change of directory: with "-C plans out.csv" started in /work, the plan
    // is read in /work/plans but written to /work/out.csv.
    if (!parseScheduleTarget(Program, file, target))
        return UsageError;
    if (!directory.empty()) {
        std::error_code error;
        std::filesystem::current_path(directory, error);
        if (error) {
            std::cerr << Program << ": cannot work in '" << directory << "': " << error.message()
                      << '\n';
            return UsageError;
        }
    }
    // A successful export still ends with 4 if its line could not be written to stdout; a failed
    // one keeps its own status.
    return finishStandardOutput(Program, exportSchedules(Program, target));
}
