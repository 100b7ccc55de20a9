// vivivu-gcl: writes an existing plan as gate control lists, the form
// time-aware switches and Linux hosts are configured with.

#include "core/replacingfile.h"
#include "gclexport.h"
#include "standardoutput.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

// Kept apart from 0, 1, 2 and 4, the statuses exportGcl is documented to return.
constexpr int UsageError = 64;
constexpr const char *Program = "vivivu-gcl";

// The text comes in two parts because the lines of the shared export options go between them.
const char *const UsageHead = R"(Usage: vivivu-gcl [-C DIR] [--format F] [options] OUT
       vivivu-gcl [-C DIR] --format F [options] --per-node DIR2

Writes the plan DIR/OutputXML/vsk_output.xml (DIR defaults to the current
directory) as a gate control list per transmitting port: the time-triggered
classes open exactly in the port's slots, the other classes the rest of the
cycle but for a guard band before each time-triggered window. Node names and
link rates come from DIR/ResourceXML/vsk_input.xml. OUT is a file, for taprio
a folder; it and DIR2 are taken relative to the current directory, not to DIR.

Options:
  -C DIR            work in DIR instead of the current directory
)";

const char *const UsageTail = R"(  -h, --help        show this text

On success one line goes to stdout and the exit status is 0. The exit status
is 1 when the lists are refused (frames the classes cannot keep in order, a
device limit, a guard band without a link rate, one interface name for two
ports) or a file cannot be read, 2 when the plan or the input file is missing,
4 when a file cannot be written, and 64 for a wrong option or DIR; the reason
goes to stderr.
)";

// The std::string around the first part is needed: two plain char pointers cannot be added with +.
void printUsage(std::ostream &out)
{
    // One write, so that a failing stdout keeps the system's reason.
    out << std::string(UsageHead) + GclOptionsUsage + UsageTail;
}

} // namespace

int main(int argc, char **argv)
{
    vivivu::failWritesBeyondFileSizeLimit();
    std::string directory;
    GclTarget target;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            printUsage(std::cout);
            return finishStandardOutput(Program, 0);
        }
        // The shared parser sees each argument first and may advance `i` past a value; only what
        // it calls NotOurs is tried as -C or OUT.
        const GclArgument taken = parseGclArgument(Program, argc, argv, i, target);
        if (taken == GclArgument::Invalid)
            return UsageError;
        if (taken == GclArgument::Taken)
            continue;
        // A trailing -C without a folder does not match, and since it starts with '-' it ends as
        // an unknown argument.
        if (arg == "-C" && i + 1 < argc) {
            // Only remembered here. The move waits until all arguments are read, so that OUT and
            // DIR2 resolve against the starting directory even when they follow -C.
            directory = argv[++i];
        } else if (target.out.empty() && !arg.empty() && arg[0] != '-') {
            // A second OUT does not get here, because target.out is no longer empty, and is
            // reported as unknown.
            if (!setGclOut(Program, arg, target))
                return UsageError;
        } else {
            std::cerr << Program << ": unknown argument '" << arg << "'\n\n";
            printUsage(std::cerr);
            return UsageError;
        }
    }
    // Either OUT or --per-node is enough.
    if (!target.requested()) {
        std::cerr << Program << ": no OUT given\n\n";
        printUsage(std::cerr);
        return UsageError;
    }
    if (!finishGclTarget(Program, target))
        return UsageError;
    // From here on relative paths mean DIR, which is how exportGcl finds the plan and the input
    // file. The target's own paths are absolute by now and do not move.
    if (!directory.empty()) {
        std::error_code error;
        std::filesystem::current_path(directory, error);
        if (error) {
            std::cerr << Program << ": cannot work in '" << directory << "': " << error.message()
                      << '\n';
            return UsageError;
        }
    }
    // exportGcl prints its line to std::cout by default, so its status passes through
    // finishStandardOutput as the last step.
    return finishStandardOutput(Program, exportGcl(Program, target));
}
