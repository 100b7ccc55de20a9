// vivivu-diff: compares two plan files port by port, for a user who wants to
// know what a re-planning would reconfigure.

#include "core/resultcodes.h"
#include "diff/plandiff.h"
#include "io/outputxml.h"
#include "plandiffoutput.h"
#include "standardoutput.h"

#include <iostream>
#include <string>

namespace {

// Equal plans exit with 0, so a script can tell "differs" from the two failures by the status
// alone.
constexpr int Differ = 1;
constexpr int Unreadable = 2;
constexpr int UsageError = 64;
constexpr const char *Program = "vivivu-diff";

const char *const Usage = R"(Usage: vivivu-diff A.xml B.xml [--json]

Compares two plan files (vsk_output.xml of two runs): per transmitting port
(node and outport) the instances (flow and seq) that B adds, that it removes
and that it moves to another slot, the number of ports touched, and each flow
whose worst latency changed.

Options:
  --json            print the comparison as one JSON object
  -h, --help        show this text

The exit status is 0 when the plans are equal, 1 when they differ, 2 when a
file cannot be read (the reason on stderr) and 64 for a wrong option or a
missing file name.
)";

// Prints the reason for a failure itself, so the caller only has to choose the exit status. `plan`
// is meant to be used only after true.
bool readPlan(const std::string &path, vivivu::PlanFile &plan)
{
    std::string reason;
    if (vivivu::readPlanFile(path, plan, reason) == vivivu::Success)
        return true;
    std::cerr << Program << ": cannot read " << path << ": " << reason << '\n';
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Comes before the first write to std::cout. The paths that print the help or the comparison
    // end in finishStandardOutput, which is handed the intended exit status.
    holdStandardOutput();
    bool json = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            std::cout << Usage;
            return finishStandardOutput(Program, 0);
        }
        if (arg == "--json") {
            // A third file name, an empty argument and anything else starting with '-' fall
            // through to the error below.
            json = true;
        } else if (files.size() < 2 && !arg.empty() && arg[0] != '-') {
            files.push_back(arg);
        } else {
            std::cerr << Program << ": unknown argument '" << arg << "'\n\n" << Usage;
            return UsageError;
        }
    }
    if (files.size() != 2) {
        std::cerr << Program << ": two plan files are needed\n\n" << Usage;
        return UsageError;
    }
    vivivu::PlanFile before;
    vivivu::PlanFile after;
    // The || stops at the first failure: if neither file can be read, only A is reported.
    if (!readPlan(files[0], before) || !readPlan(files[1], after))
        return Unreadable;
    // The order carries the meaning: A is the plan before and B the one after, so an instance
    // found only in B counts as added.
    const vivivu::PlanDiff diff = vivivu::diffPlans(before, after);
    std::cout << (json ? planDiffJson(diff) : planDiffText(diff));
    return finishStandardOutput(Program, diff.equal() ? 0 : Differ);
}
