// vivivu-import: turns a network of another tool (a TAS_Benchmark instance,
// tsnkit's two CSV files, a TSNsched input) into the input file the planner
// reads, with a report of how each field was mapped.

#include "core/jsonwriter.h"
#include "core/replacingfile.h"
#include "core/workingfiles.h"
#include "import/importer.h"
#include "import/slotlengthchoice.h"
#include "importproject.h"
#include "io/inputxml.h"
#include "standardoutput.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

// The statuses keep the causes apart: 64 for the command line or DIR, 1 for a network that was
// refused, 4 for a file that could not be written.
constexpr int UsageError = 64;
constexpr int RefusedInput = 1;
constexpr int WriteFailure = 4;
constexpr const char *Program = "vivivu-import";

const char *const Usage
    = R"(Usage: vivivu-import [-C DIR] [--format tas|tsnkit|tsnsched] [--slot-length US|auto]
                     [--buffernum N] [--project FILE.rypro] [--json] FILE [FILE2]

Imports the network of FILE (tsnkit: its topology and streams files, in either
order) into DIR/ResourceXML/vsk_input.xml (DIR defaults to the current
directory), ready for vivivu-plan. FILE is taken relative to the current
directory, not to DIR.

Options:
  -C DIR              write into DIR instead of the current directory
  --format NAME       tas (TAS_Benchmark JSON), tsnkit (CSV) or tsnsched (JSON
                      input); without it the format is found from the content
  --slot-length US    plan in slots of US microseconds (1 to 1000000); auto (the
                      default): the smallest whole number of microseconds that
                      divides every period and holds the largest frame at the
                      slowest link's speed
  --buffernum N       the buffernum of every node (default 4)
  --project FILE      also write the network as a project for the desktop
                      program, its drawing laid out automatically (FILE ends
                      in .rypro, relative to the current directory)
  --json              print the report as one JSON object on stdout
  -h, --help          show this text

On success the summary and the report (what was mapped, defaulted or dropped,
the unit conversions, the slot length and why, renamed nodes, streams that
could not be expressed) go to stdout and the exit status is 0. A refused input
exits with 1 and its reason (the file, the line or JSON path, the field) on
stderr, and nothing is written; a file that cannot be written exits with 4; a
wrong option or DIR exits with 64.
)";

// Returns the status so that a caller can report and leave in one statement. It writes plain text
// to stderr even when --json was given.
int usageError(const std::string &message)
{
    std::cerr << Program << ": " << message << "\n\n" << Usage;
    return UsageError;
}

// A whole number from `least` to `most`, nothing else.
bool readWholeNumber(const std::string &text, int64_t least, int64_t most, int64_t &value)
{
    // The limit of ten characters keeps std::stoll from throwing: the largest text let through,
    // 9999999999, fits in 64 bits. Signs, spaces and decimal points are refused because only
    // digits may appear.
    if (text.empty() || text.size() > 10
        || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    // `value` is overwritten even when the number turns out to be out of range, so a caller must
    // not use it after false. "70000" for --buffernum, for example, is stored and then refused,
    // which ends the program.
    value = std::stoll(text);
    return value >= least && value <= most;
}

// `inDirectory` records that -C was given at all, which an empty `directory` could not tell from
// -C with an empty name.
struct Options
{
    std::string directory;
    std::string project;
    bool inDirectory = false;
    bool json = false;
    vivivu::ImportRequest request;
};

// Returns -1 when the options are fine, else the exit status.
int readOptions(int argc, char **argv, Options &options)
{
    // 0 cannot stand for "carry on" here because --help ends the program with it, hence the -1 at
    // the end. Where an option is repeated, the later value replaces the earlier.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "-h" || arg == "--help") {
            std::cout << Usage;
            return finishStandardOutput(Program, 0);
        }
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "-C" && hasValue) {
            options.directory = argv[++i];
            options.inDirectory = true;
        } else if (arg == "--format" && hasValue) {
            // The condition has already advanced `i`, so argv[i] in the message is the value and
            // not the option.
            if (!vivivu::parseImportFormat(argv[++i], options.request.format))
                return usageError(std::string("unknown format '") + argv[i] + "'");
        } else if (arg == "--slot-length" && hasValue) {
            const std::string text = argv[++i];
            int64_t us = 0;
            // Resets rather than doing nothing, so that "auto" also undoes a number given earlier.
            // An unset slot length is what asks for the automatic choice.
            if (text == "auto")
                options.request.settings.slotLengthUs.reset();
            else if (readWholeNumber(text, vivivu::MinSlotLength, vivivu::MaxSlotLength, us))
                options.request.settings.slotLengthUs = us;
            else
                return usageError("--slot-length takes auto or a whole number of microseconds "
                                  "from 1 to 1000000, not '"
                                  + text + "'");
        } else if (arg == "--buffernum" && hasValue) {
            // Parsed straight into the request; a refused value does no harm there because the
            // program ends at once.
            if (!readWholeNumber(argv[++i], 0, 65535, options.request.settings.buffernum))
                return usageError(std::string("--buffernum takes a whole number from 0 to 65535, "
                                              "not '")
                                  + argv[i] + "'");
        } else if (arg == "--project" && hasValue) {
            options.project = argv[++i];
            const std::string extension = ".rypro";
            // The length test refuses a bare ".rypro" and keeps the subtraction below from
            // wrapping around on shorter names. For "a.rypro", 7 characters, the comparison starts
            // at 7 - 6 = 1 and matches. It is case-sensitive, so "a.RYPRO" is refused.
            if (options.project.size() <= extension.size()
                || options.project.compare(
                       options.project.size() - extension.size(), extension.size(), extension)
                       != 0)
                return usageError("--project takes a file name ending in .rypro, not '"
                                  + options.project + "'");
            // Asked while reading the options, so that a build without project support says so
            // before any file is imported.
            if (!canWriteProjects())
                return usageError("this build of vivivu-import writes no projects");
        } else if (!arg.empty() && arg[0] != '-' && options.request.files.size() < 2) {
            // Two names at most, as tsnkit needs; a third one falls through to the unknown
            // argument. Their order is kept as given.
            options.request.files.push_back(arg);
        } else {
            return usageError("unknown argument '" + arg + "'");
        }
    }
    // These checks wait for the end of the loop because the options and FILE may come in any
    // order.
    if (options.request.files.empty())
        return usageError("no FILE given");
    if (options.inDirectory && options.directory.empty())
        return usageError("-C needs a folder");
    return -1;
}

// The common end of each run that got as far as importing. With --json one object is printed for
// failures too; without it stdout gets the report on success only. The result is the exit status
// for main to return.
int printOutcome(const Options &options,
                 const vivivu::ImportOutcome &outcome,
                 int status,
                 const std::string &reason)
{
    if (options.json) {
        vivivu::JsonWriter json(std::cout);
        json.beginObject();
        json.key("status");
        json.number(status);
        json.key("reason");
        json.text(reason);
        // A refused input has no report to show. After a write failure the import itself did
        // succeed, so its report is included beside the reason.
        if (status != RefusedInput)
            vivivu::writeImportReportMembers(json, outcome.report);
        json.endObject();
        json.finish();
    } else if (status == 0) {
        for (const std::string &line : vivivu::importReportLines(outcome.report))
            std::cout << line << '\n';
    }
    // Printed with --json as well, so the reason for a failure is on stderr in both modes.
    if (status != 0)
        std::cerr << Program << ": " << reason << '\n';
    return finishStandardOutput(Program, status);
}

} // namespace

int main(int argc, char **argv)
{
    vivivu::failWritesBeyondFileSizeLimit();
    Options options;
    // Any status from 0 up ends the program, including the 0 of --help; only -1 goes on.
    if (const int status = readOptions(argc, argv, options); status >= 0)
        return status;
    // Tested before the import and before the project is written, so a mistyped folder leaves no
    // file behind. The move itself comes later.
    if (options.inDirectory && !vivivu::isDirectory(options.directory))
        return usageError("cannot work in '" + options.directory + "': no such folder");
    // The files are read before moving to DIR: they are named relative to where
    // the program was started.
    const vivivu::ImportOutcome outcome = vivivu::importNetwork(options.request);
    // Nothing has been written up to here, which keeps the promise of the usage text for refused
    // inputs.
    if (outcome.result != 0)
        return printOutcome(options, outcome, RefusedInput, outcome.reason);
    std::string reason;
    // Written before the move to DIR because the project's name is relative to the starting
    // directory. If it fails, the input file is not written either.
    if (!options.project.empty() && !writeImportedProject(options.project, outcome.input, reason))
        return printOutcome(options, outcome, WriteFailure, reason);
    if (options.inDirectory) {
        std::error_code error;
        // The earlier test showed only that the folder exists; entering it can still fail, for
        // instance for lack of permission. The error_code form reports that without throwing.
        std::filesystem::current_path(options.directory, error);
        if (error)
            return usageError("cannot work in '" + options.directory + "': " + error.message());
    }
    // Asked for only after the move, so that the folder is the one in DIR.
    const std::string folder = vivivu::workingPath(vivivu::InputFolder);
    // The folder's name is put in front of the reason, so the message says which folder was meant.
    if (!vivivu::ensureDirectory(folder, reason))
        return printOutcome(options, outcome, WriteFailure, folder + ": " + reason);
    const std::string path = folder + "/" + vivivu::InputFileName;
    // The report is printed after this has succeeded, so a success on stdout means that the input
    // file was written.
    if (vivivu::writeInputFile(path, outcome.input, reason) != 0)
        return printOutcome(options, outcome, WriteFailure, reason);
    // With --json the empty reason still appears, as "reason" with an empty text beside status 0,
    // so the object has both members in either case.
    return printOutcome(options, outcome, 0, {});
}
