// vivivu-plan: plans a network from the command line, exactly as the desktop
// program's planning run does, for scripts and CI.

#include "core/resultcodes.h"
#include "core/resultmessages.h"
#include "core/tracesink.h"
#include "core/workingfiles.h"
#include "plan/ttplanner.h"
#include "preprocess/ttpreprocessor.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int UsageError = 64;

const char *const Usage = R"(Usage: vivivu-plan [-C DIR] [--planner literal|search] [--time-limit S]
                   [--explain] [--verbose]

Plans the network of DIR/ResourceXML/vsk_input.xml (DIR defaults to the current
directory), as the desktop program's planning run does: removes
OutputXML/vsk_hs.xml and OutputXML/vsk_output.xml, runs preprocessing (which
writes OutputXML/vsk_hs.xml) and then planning (which writes the plan
OutputXML/vsk_output.xml).

Options:
  -C DIR            work in DIR instead of the current directory
  --planner NAME    literal (the default): conflict resolution port by port in
                    order of conflict degree; search: propagation and repair
                    search over whole instances, which finds a plan where the
                    literal planner gives up, or proves that there is none
  --time-limit S    let the search planner give up after S seconds (default 10)
  --explain         on -3, print what lies behind the reason; for the literal
                    planner, also whether the search planner finds a plan
  --verbose         write the engine's trace to stderr
  -h, --help        show this text

On success one summary line goes to stdout and the exit status is 0. On failure
the phase, its message and the engine's reason go to stderr, and the exit status
is 1, 2, 3 or 4 for the engine's result -1 (unreadable or inconsistent file),
-2 (file not found), -3 (unreasonable time window, or no conflict-free plan) or
-4 (a file could not be written). A wrong option or DIR exits with 64.
)";

struct Options
{
    std::string directory;
    bool verbose = false;
    bool explain = false;
    vivivu::PlannerOptions planner;
};

// The planner named on the command line; false for an unknown name.
bool parsePlanner(const std::string &name, vivivu::PlannerKind &kind)
{
    if (name != "literal" && name != "search")
        return false;
    kind = name == "search" ? vivivu::PlannerKind::Search : vivivu::PlannerKind::ConflictResolution;
    return true;
}

bool parseSeconds(const std::string &text, double &seconds)
{
    char *end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && seconds > 0;
}

bool parseOptions(int argc, char **argv, Options &options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        bool valid = true;
        if (arg == "-h" || arg == "--help") {
            std::cout << Usage;
            std::exit(0);
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--explain") {
            options.explain = true;
        } else if (arg == "-C" && hasValue) {
            options.directory = argv[++i];
        } else if (arg == "--planner" && hasValue) {
            valid = parsePlanner(argv[++i], options.planner.kind);
        } else if (arg == "--time-limit" && hasValue) {
            valid = parseSeconds(argv[++i], options.planner.timeLimitSeconds);
        } else {
            std::cerr << "vivivu-plan: unknown argument '" << arg << "'\n\n" << Usage;
            return false;
        }
        if (!valid) {
            std::cerr << "vivivu-plan: invalid value '" << argv[i] << "' for " << arg << "\n\n"
                      << Usage;
            return false;
        }
    }
    return true;
}

int reportFailure(vivivu::Phase phase, int code, const std::string &reason)
{
    const vivivu::ResultMessage message = vivivu::resultMessage(phase, code);
    std::cerr << (phase == vivivu::Phase::Preprocessing ? "preprocessing" : "planning")
              << " failed (" << code << "): " << message.text << " (" << message.gloss << ")\n";
    if (!reason.empty())
        std::cerr << "  reason: " << reason << '\n';
    return -code;
}

void printExplanation(const std::vector<std::string> &lines)
{
    for (const std::string &line : lines)
        std::cerr << "    " << line << '\n';
}

// After the literal planner gave up: plans the same intermediate file with the
// search planner, without writing a plan file, and says what it found.
void explainWithSearch(const vivivu::PlannerOptions &literal)
{
    vivivu::TTPlanner search;
    search.options = literal;
    search.options.kind = vivivu::PlannerKind::Search;
    search.options.writePlan = false;
    const int code = search.run();
    if (code == 0) {
        std::cerr << "  the search planner finds a plan (run with --planner search to write it)\n";
    } else {
        std::cerr << "  the search planner finds none (" << code << "): " << search.reason << '\n';
        printExplanation(search.explanation);
    }
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!parseOptions(argc, argv, options))
        return UsageError;
    if (!options.directory.empty()) {
        std::error_code error;
        std::filesystem::current_path(options.directory, error);
        if (error) {
            std::cerr << "vivivu-plan: cannot work in '" << options.directory
                      << "': " << error.message() << '\n';
            return UsageError;
        }
    }
    if (options.verbose)
        vivivu::setTraceSink([](const std::string &line) { std::cerr << line << '\n'; });

    vivivu::removeOutputFile(vivivu::HsFileName);
    vivivu::removeOutputFile(vivivu::OutputFileName);

    vivivu::TTPreprocessor pre;
    if (const int code = pre.run())
        return reportFailure(vivivu::Phase::Preprocessing, code, pre.reason);
    const size_t flows = pre.flows.size();
    const size_t instances = pre.TTStreamInstanceList.size();
    const uint64_t cycle = pre.clusterCycle;
    pre = vivivu::TTPreprocessor();

    vivivu::TTPlanner planner;
    planner.options = options.planner;
    const bool search = options.planner.kind == vivivu::PlannerKind::Search;
    if (const int code = planner.run()) {
        const int status = reportFailure(vivivu::Phase::Planning, code, planner.reason);
        if (options.explain && code == vivivu::Unschedulable) {
            printExplanation(planner.explanation);
            if (!search)
                explainWithSearch(options.planner);
        }
        return status;
    }

    std::cout << "planned " << flows << " flows, " << instances << " instances, cluster cycle "
              << cycle << " us, " << cycle / vivivu::SlotLength << " slots, " << planner.portCount
              << " ports, " << planner.iterations << (search ? " placements\n" : " iterations\n");
    return 0;
}
