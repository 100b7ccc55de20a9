// vivivu-plan: plans a network from the command line, exactly as the desktop
// program's planning run does, for scripts and CI.

#include "core/numbertext.h"
#include "core/replacingfile.h"
#include "core/resultcodes.h"
#include "core/resultmessages.h"
#include "core/tracesink.h"
#include "core/ttrecords.h"
#include "gclexport.h"
#include "io/outputxml.h"
#include "jsonoutcome.h"
#include "objectivesummary.h"
#include "plan/planningrun.h"
#include "plan/ttplanner.h"
#include "scheduleexport.h"
#include "standardoutput.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// Lies outside the 1 to 4 of the engine's results, so a script can tell a wrong command line from
// a failed run.
constexpr int UsageError = 64;
constexpr const char *Program = "vivivu-plan";

// Goes to stdout for --help and to stderr after a wrong argument. The defaults, ranges and exit
// statuses it names are set in code elsewhere, so a change there needs one here as well.
const char *const Usage
    = R"(Usage: vivivu-plan [-C DIR] [--phase all|planning] [--planner conflict|search]
                   [--time-limit S] [--slot-length US] [--objective latency|feasible]
                   [--improve-time S] [--keep FILE] [--explain] [--verbose]
                   [--schedule FILE] [--json]
                   [--gcl OUT [gate control list options]]

Plans the network of DIR/ResourceXML/vsk_input.xml (DIR defaults to the current
directory), as the desktop program's planning run does: removes
OutputXML/vsk_hs.xml and OutputXML/vsk_output.xml, runs preprocessing (which
writes OutputXML/vsk_hs.xml) and then planning (which writes the plan
OutputXML/vsk_output.xml).

Options:
  -C DIR            work in DIR instead of the current directory
  --phase PHASE     all (the default): both phases as above; planning: plan the
                    existing OutputXML/vsk_hs.xml (prepared elsewhere, or kept
                    from an earlier run) without preprocessing, removing only
                    OutputXML/vsk_output.xml
  --planner NAME    conflict (the default): the conflict-resolution planner,
                    port by port in order of conflict degree; search: the
                    search planner, propagation and repair search over whole
                    instances, which finds a plan where the conflict-resolution
                    planner gives up, or proves that there is none
  --time-limit S    let the search planner give up after S seconds (default 10),
                    its propagation and proofs included; more than a day (or
                    inf) sets no limit
  --slot-length US  plan in slots of US microseconds (1 to 1000000) instead of
                    the input file's slotLen (200 when it has none); not with
                    --phase planning
  --objective NAME  what the search planner looks for: latency (the default):
                    its first plan, then improved to the least worst path
                    latency and then the least total; feasible: its first plan
  --improve-time S  let the search planner improve its first plan for at most
                    S seconds (default 2, 0: not at all), within the time limit
  --keep FILE       let the search planner keep the earlier plan FILE (a plan
                    file, relative to the current directory, not to DIR): every
                    instance whose paths are unchanged keeps its slots where
                    they still fit, the others are placed around them
  --explain         on -3, print what lies behind the reason; for the
                    conflict-resolution planner, also whether the search
                    planner finds a plan; on success, the ten paths of the
                    longest latency and every frame that waits longer in a
                    switch than its buffernum (not only the first 10)
  --verbose         write the engine's trace to stderr
  --schedule FILE   after a successful run, also write the plan as per-port
                    schedules to FILE (.json or .csv; relative to the current
                    directory, not to DIR) and say so on a second line; exits
                    with 4 when FILE cannot be written
  --gcl OUT         after a successful run, also write the plan as gate control
                    lists to OUT (as vivivu-gcl does, with its options below;
                    relative to the current directory) and say so on a second
                    line; exits with 1 when they are refused, 4 when OUT cannot
                    be written
  --json            print the outcome as one JSON object on stdout instead of
                    the summary line, the warnings and the messages (see the
                    README); the exit status stays the same
  -h, --help        show this text

Gate control list options, only with --gcl, as vivivu-gcl --help explains:
  --format, --tt-class, --classes, --guard-band, --base-time, --max-entries,
  --min-interval, --max-interval, --tick, --interfaces, --per-node

On success one summary line goes to stdout, with the latency of the paths (the
most and the mean over every listener of every instance, from the start of the
talker's send slot to the end of the listener's receive slot; for the search
planner also beside the least its windows allow, and what it kept of an
earlier plan) and the longest wait of a frame in a switch, and the exit status
is 0; a frame that waits longer in a switch than the switch's buffernum gives a
warning line on stderr. On failure
the phase, its message and the engine's reason go to stderr, and the exit status
is 1, 2, 3 or 4 for the engine's result -1 (unreadable or inconsistent file),
-2 (file not found), -3 (unreasonable time window, or no conflict-free plan) or
-4 (a file could not be written); a network too large for the memory ends
with 1. When stdout cannot be written (a full disk, a closed stdout) a run that
would exit with 0 exits with 4. A wrong option or DIR, a --keep FILE that
cannot be read, and --objective, --improve-time or --keep without --planner
search exit with 64.
)";

// What parseOptions collects and plan carries out. It can be half filled when parseOptions returns
// false; main then ends without using it.
struct Options
{
    // Kept apart from the directory's name, so that -C with an empty name is refused instead of
    // passing for no -C at all.
    bool inDirectory = false;
    // Also decides which of the report's figures the summary shows.
    bool planningOnly = false;
    std::string directory;
    bool verbose = false;
    bool explain = false;
    bool json = false;
    vivivu::PlannerOptions planner;
    // The options that only the search planner takes, as given.
    std::vector<std::string> searchOnly;
    // Empty unless --slot-length is given; the input file's own length then applies.
    std::optional<uint32_t> slotLength;
    ScheduleTarget schedule;
    GclTarget gcl;
};

// The planner named on the command line; false for an unknown name. "literal"
// is the conflict-resolution planner's name of earlier releases.
bool parsePlanner(const std::string &name, vivivu::PlannerKind &kind)
{
    if (name == "search")
        kind = vivivu::PlannerKind::Search;
    else if (name == "conflict" || name == "literal")
        kind = vivivu::PlannerKind::ConflictResolution;
    else
        return false;
    return true;
}

// Accepts a text only when strtod reads all of it: "10" and "2.5" pass, "10s" does not. "inf"
// passes as greater than zero, and "nan" fails both comparisons. The output is written even when
// the result is false, so the caller must not use it then.
bool parseSeconds(const std::string &text, double &seconds, bool zeroAllowed = false)
{
    char *end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    // An empty text leaves end on its terminator and so looks fully read; without the first test
    // it would pass as 0 where zero is allowed.
    return !text.empty() && *end == '\0' && (seconds > 0 || (zeroAllowed && seconds == 0));
}

// The options of the search planner need it; the plan to keep must be
// readable, and is then named by its absolute path, since -C changes the
// directory it is relative to.
bool checkSearchOptions(Options &options)
{
    // Judged after all arguments are read, so --planner search may stand before or after the
    // options that need it. The message names the first of them.
    if (!options.searchOnly.empty() && options.planner.kind != vivivu::PlannerKind::Search) {
        std::cerr << Program << ": " << options.searchOnly.front()
                  << " needs the search planner (--planner search); the conflict-resolution "
                     "planner plans by its own rules\n";
        return false;
    }
    // A reference, so that the absolute path assigned below lands in the options themselves.
    std::string &keep = options.planner.keepPlanFile;
    if (keep.empty())
        return true;
    vivivu::PlanFile plan;
    std::string reason;
    // What is read here is dropped again. The read only shows that the file can be used, while its
    // name still resolves against the starting directory and before the run touches any output.
    if (vivivu::readPlanFile(keep, plan, reason) != 0) {
        std::cerr << Program << ": cannot keep the plan '" << keep << "': " << reason << '\n';
        return false;
    }
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(keep, error);
    if (!error)
        keep = absolute.string();
    return true;
}

// The bounds given to readDecimal also keep the value within uint32_t, so the cast loses nothing.
// With the range of the usage text, 200 is stored, while 0 and 1000001 are refused and leave
// slotLength as it was.
bool parseSlotLength(const std::string &text, std::optional<uint32_t> &slotLength)
{
    const vivivu::DecimalReading reading
        = vivivu::readDecimal(text, vivivu::MinSlotLength, vivivu::MaxSlotLength);
    if (reading.kind != vivivu::DecimalReading::Fits)
        return false;
    slotLength = uint32_t(reading.value);
    return true;
}

// Reads the arguments from left to right and then checks the combinations, which cannot be judged
// before all of them are known. On false main ends with UsageError; --help does not return but
// ends the program from here.
bool parseOptions(int argc, char **argv, Options &options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but stands last fails this test in its branch and ends up
        // as an unknown argument.
        const bool hasValue = i + 1 < argc;
        bool valid = true;
        // Asked before the chain below, which does not know the gate control list options and
        // would refuse them. --gcl itself has its own branch there.
        const GclArgument gcl = parseGclArgument(Program, argc, argv, i, options.gcl);
        if (gcl == GclArgument::Invalid)
            return false;
        if (gcl == GclArgument::Taken)
            continue;
        if (arg == "-h" || arg == "--help") {
            std::cout << Usage;
            // The 0 passes through finishStandardOutput, as the status at the end of main does, so
            // that help which could not be written does not count as a success.
            std::exit(finishStandardOutput(Program, 0));
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (arg == "--explain") {
            options.explain = true;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "-C" && hasValue) {
            options.inDirectory = true;
            // Takes the next argument as the value and moves i onto it, so the loop does not read
            // it as an option. The message for an invalid value relies on this: argv[i] is then
            // the value and arg still the option.
            options.directory = argv[++i];
        } else if (arg == "--phase" && hasValue) {
            const std::string phase = argv[++i];
            valid = phase == "all" || phase == "planning";
            // Set for each --phase, so a later "all" takes back an earlier "planning". An unknown
            // name gives false here and is refused through valid.
            options.planningOnly = phase == "planning";
        } else if (arg == "--planner" && hasValue) {
            valid = parsePlanner(argv[++i], options.planner.kind);
        } else if (arg == "--schedule" && hasValue) {
            // Returns at once instead of clearing valid, so the general message and the usage text
            // do not follow. The branch for --gcl does the same.
            if (!parseScheduleTarget(Program, argv[++i], options.schedule))
                return false;
        } else if (arg == "--gcl" && hasValue) {
            if (!setGclOut(Program, argv[++i], options.gcl))
                return false;
        } else if (arg == "--time-limit" && hasValue) {
            valid = parseSeconds(argv[++i], options.planner.timeLimitSeconds);
        } else if (arg == "--objective" && hasValue) {
            const std::string objective = argv[++i];
            valid = objective == "latency" || objective == "feasible";
            // An unknown name sets Latency here, but the run never gets that far, because valid is
            // false already.
            options.planner.objective = objective == "feasible" ? vivivu::PlanObjective::Feasible
                                                                : vivivu::PlanObjective::Latency;
            // Only noted here, since the --planner search it needs may still follow;
            // checkSearchOptions decides at the end.
            options.searchOnly.push_back(arg);
        } else if (arg == "--improve-time" && hasValue) {
            // Zero is a proper value here and turns the improving off, whereas --time-limit
            // refuses it.
            valid = parseSeconds(argv[++i], options.planner.improveSeconds, true);
            options.searchOnly.push_back(arg);
        } else if (arg == "--keep" && hasValue) {
            options.planner.keepPlanFile = argv[++i];
            // checkSearchOptions takes an empty name for no --keep at all, so an empty value has
            // to be refused here.
            valid = !options.planner.keepPlanFile.empty();
            options.searchOnly.push_back(arg);
        } else if (arg == "--slot-length" && hasValue) {
            valid = parseSlotLength(argv[++i], options.slotLength);
        } else {
            std::cerr << Program << ": unknown argument '" << arg << "'\n\n" << Usage;
            return false;
        }
        if (!valid) {
            std::cerr << Program << ": invalid value '" << argv[i] << "' for " << arg << "\n\n"
                      << Usage;
            return false;
        }
    }
    // The intermediate file's windows are slots of its own length already.
    if (options.planningOnly && options.slotLength) {
        std::cerr << Program << ": --slot-length needs preprocessing, not --phase planning\n\n"
                  << Usage;
        return false;
    }
    // Done after the loop, because the gate control list options may stand before or after --gcl.
    // Given without --gcl they are an error, so that they are not silently ignored.
    if (options.gcl.requested()) {
        if (!finishGclTarget(Program, options.gcl))
            return false;
    } else if (options.gcl.optionGiven) {
        std::cerr << Program << ": gate control list options need --gcl OUT\n";
        return false;
    }
    // Comes last because it opens the plan file to keep, which is needless for a command line that
    // is refused anyway.
    return checkSearchOptions(options);
}

// Prints the failure to stderr and returns the exit status, which is the negated code: -3 gives 3.
// The line with the reason is left out when the engine gave none.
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

// After the conflict-resolution planner gave up: plans the same intermediate
// file with the search planner, without writing a plan file, and says what it
// found.
void explainWithSearch(const vivivu::PlannerOptions &conflictResolution)
{
    // The counterpart of searchTrial in jsonoutcome.cpp for the text output. Both set up the trial
    // in the same way; a change to only one of them makes --json and the text disagree about the
    // same network.
    vivivu::TTPlanner search;
    search.options = conflictResolution;
    search.options.kind = vivivu::PlannerKind::Search;
    // Otherwise the trial could leave a plan file behind although the run ends as a failure.
    search.options.writePlan = false;
    const int code = search.run();
    if (code == 0) {
        std::cerr << "  the search planner finds a plan (run with --planner search to write it)\n";
    } else {
        std::cerr << "  the search planner finds none (" << code << "): " << search.reason << '\n';
        printExplanation(search.explanation);
    }
}

// Runs the phases, reports the outcome as JSON or as text and returns the exit status. The phase
// is kept up to date during the run because std::bad_alloc can leave this function at any point;
// main then reads from it which phase ran out of memory. Exports follow only a success, the
// schedules before the gate control lists.
int plan(const Options &options, vivivu::Phase &phase)
{
    // Handed to the phases by address and read after the run, so it has to live in this function
    // and not in the call.
    vivivu::PlanningReport report;
    const vivivu::PlanningRunResult result = vivivu::runPlanning(
        vivivu::enginePhases(options.planner, &report, options.slotLength),
        [&phase](vivivu::RunStep step) {
            // main starts with Preprocessing, so the step to planning is the one change to record.
            if (step == vivivu::RunStep::PlanningStarts)
                phase = vivivu::Phase::Planning;
        },
        options.planningOnly ? vivivu::RunFrom::IntermediateFile : vivivu::RunFrom::InputFile);
    if (options.json) {
        // The schedule export is done inside this call and its status is part of the outcome; only
        // the gate control lists are left for afterwards.
        const JsonOutcome outcome = jsonOutcome(
            result,
            report,
            {options.planningOnly, options.explain, options.planner, &options.schedule});
        // Printed before the gate control lists are written, so the object does not tell how that
        // went; the exit status does.
        std::cout << outcome.text;
        // The JSON object is all of stdout: the export's line goes to stderr.
        if (outcome.status == 0 && options.gcl.requested())
            return exportGcl(Program, options.gcl, std::cerr);
        return outcome.status;
    }
    const int code = result.outcome.code;
    const bool search = options.planner.kind == vivivu::PlannerKind::Search;
    if (code != 0) {
        const int status = reportFailure(result.phase, code, result.outcome.reason);
        // The details follow the reason they belong to. They come from the planner that ran, and
        // the search planner is tried only when it was not that one, since it would otherwise
        // repeat its own run.
        if (options.explain && result.phase == vivivu::Phase::Planning
            && code == vivivu::Unschedulable) {
            printExplanation(report.explanation);
            if (!search)
                explainWithSearch(options.planner);
        }
        // Fixed before the trial: a plan found by the search planner does not turn this failure
        // into a success.
        return status;
    }

    // From the input file the figures are preprocessing's; from an
    // intermediate file, what it held.
    const size_t flows = options.planningOnly ? report.plannedFlows : report.flows;
    const size_t instances = options.planningOnly ? report.plannedInstances : report.instances;
    const uint64_t cycle = options.planningOnly ? report.schedCycle : report.clusterCycle;
    // Pieces are added to one line up to the line break below. A cycle of 2000 us with slots of
    // 200 us reads "cluster cycle 2000 us, 10 slots of 200 us"; the division needs a slotLen other
    // than zero.
    std::cout << "planned " << flows << " flows, " << instances << " instances, cluster cycle "
              << cycle << " us, " << cycle / report.slotLen << " slots of " << report.slotLen
              << " us, " << report.portCount << " ports, " << report.iterations
              << (search ? " placements" : " iterations") << "; " << latencySummary(report);
    // The report may hold no longest wait; the piece is then left out, and there is nothing to
    // dereference.
    if (report.waits.longest)
        std::cout << "; " << vivivu::longestWaitText(*report.waits.longest);
    // Empty unless an earlier plan was to be kept, so the separator is written only with a text
    // behind it.
    const std::string kept = keepSummary(report.keep, report.schedCycle, report.slotLen);
    if (!kept.empty())
        std::cout << "; " << kept;
    std::cout << '\n';
    if (options.explain) {
        // No limit is set here: the number of paths listed is the number the report holds.
        for (const vivivu::PathLatency &path : report.latency.worst)
            std::cout << "  " << vivivu::pathLatencyText(path) << '\n';
    }
    // The run's own warnings cover only the first 10 frames, as the usage text says; with
    // --explain the whole list is made from the report.
    const std::vector<std::string> warnings
        = options.explain ? vivivu::everyWarning(report) : result.outcome.warnings;
    // Warnings go to stderr and leave the exit status alone; the plan still counts as a success.
    for (const std::string &line : warnings)
        std::cerr << line << '\n';
    if (options.schedule.requested()) {
        // The first export that fails decides the status, and the gate control lists are then not
        // attempted.
        if (const int status = exportSchedules(Program, options.schedule))
            return status;
    }
    return options.gcl.requested() ? exportGcl(Program, options.gcl) : 0;
}

} // namespace

// The order matters: the options are read before -C takes effect, because the file of --keep is
// relative to the starting directory. The status of a run leaves through finishStandardOutput,
// which can replace a 0 when stdout could not be written.
int main(int argc, char **argv)
{
    // Both calls prepare the process before anything is written, and the help text printed by
    // parseOptions counts as output too.
    vivivu::failWritesBeyondFileSizeLimit();
    holdStandardOutput();
    Options options;
    if (!parseOptions(argc, argv, options))
        return UsageError;
    if (options.inDirectory) {
        // From here on relative names mean the new directory. The usage text promises that the
        // files of --keep, --schedule and --gcl are relative to the starting one, so they have to
        // be settled during parsing.
        std::error_code error;
        // An empty name gets the error of a directory that does not exist, and with it the same
        // message and status.
        if (options.directory.empty())
            error = std::make_error_code(std::errc::no_such_file_or_directory);
        else
            std::filesystem::current_path(options.directory, error);
        if (error) {
            std::cerr << Program << ": cannot work in '" << options.directory
                      << "': " << error.message() << '\n';
            return UsageError;
        }
    }
    // The trace goes to stderr, so it does not mix with the summary line or the JSON object on
    // stdout.
    if (options.verbose)
        vivivu::setTraceSink([](const std::string &line) { std::cerr << line << '\n'; });

    // A network too large for this machine's memory ends as a failure of the
    // phase that ran out, like a network too large to plan at all.
    vivivu::Phase phase = vivivu::Phase::Preprocessing;
    // Gets its value from plan or from either branch of the handler. Exceptions other than
    // std::bad_alloc are not caught here.
    int status;
    try {
        status = plan(options, phase);
    } catch (const std::bad_alloc &) {
        if (options.json) {
            // plan prints its object only once it is complete, so memory that runs out while
            // planning or while building the object leaves no part of it on stdout before this
            // one.
            const JsonOutcome outcome = jsonOutOfMemory(phase);
            std::cout << outcome.text;
            status = outcome.status;
        } else {
            const vivivu::ResultMessage message = vivivu::outOfMemoryMessage(phase);
            std::cerr << (phase == vivivu::Phase::Preprocessing ? "preprocessing" : "planning")
                      << " failed (-1): " << message.text << " (" << message.gloss << ")\n";
            // The status reportFailure would return for the -1 printed above.
            status = 1;
        }
    }
    return finishStandardOutput(Program, status);
}
