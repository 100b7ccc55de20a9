/*
 * Collects the export options one argument at a time into a GclTarget, checks them together once
 * the command line is finished, and then turns the plan and input file of the current directory
 * into gate control lists on disk. The calls go in that order: parseGclArgument and setGclOut for
 * the arguments, finishGclTarget once, then exportGcl, which relies on the format being settled.
 * Output paths are made absolute while parsing, so a program may change its directory before
 * exporting. Failures are reported on stderr where they are found, and callers only pass on a
 * status.
 */
#include "gclexport.h"

#include "core/workingfiles.h"
#include "gcl/gatecontrollist.h"
#include "io/inputxml.h"
#include "io/outputxml.h"

#include <algorithm>
#include <filesystem>

namespace {

// Depends on the current directory at the time of the call, so it is used in exportGcl, after a
// program has moved to its working directory.
std::string workingFile(const char *folder, const char *fileName)
{
    return vivivu::workingPath(folder) + '/' + fileName;
}

// Must run while the current directory is still the one the user started in. `path` is left alone
// on failure.
bool absolutePath(const char *program, const std::string &given, std::string &path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(given, error);
    // The empty name is tested separately, so that it is refused even if absolute() reports no
    // error for it; the message then supplies its own reason.
    if (error || given.empty()) {
        std::cerr << program << ": cannot resolve '" << given
                  << "': " << (error ? error.message() : std::string("an empty name")) << '\n';
        return false;
    }
    path = absolute.string();
    return true;
}

// Stores one value in `options`, or returns false with `reason` filled in. An option name without
// a branch here falls through to true and changes nothing, so a new entry in the list of
// parseGclArgument needs a branch here or there.
bool parseValue(const std::string &option,
                const std::string &value,
                vivivu::GclOptions &options,
                std::string &reason)
{
    int64_t number = 0;
    if (option == "--tt-class")
        return vivivu::parseTtClasses(value, options, reason);
    if (option == "--guard-band")
        return vivivu::parseGuardBand(value, options, reason);
    if (option == "--base-time")
        return vivivu::parseBaseTime(value, options, reason);
    if (option == "--classes") {
        if (!vivivu::parseCount(value, 1, 8, number, reason))
            return false;
        options.classes = int(number);
    } else if (option == "--max-entries") {
        if (!vivivu::parseCount(value, 1, vivivu::LargestGateInterval, number, reason))
            return false;
        options.maxEntries = number;
    } else if (option == "--min-interval") {
        // The lower bound is 0 here, the option's default, where the other counts start at 1.
        // Whether options go together is left to finishGclTarget, because they may come in any
        // order.
        if (!vivivu::parseCount(value, 0, vivivu::LargestGateInterval, number, reason))
            return false;
        options.minIntervalNs = number;
    } else if (option == "--max-interval") {
        if (!vivivu::parseCount(value, 1, vivivu::LargestGateInterval, number, reason))
            return false;
        options.maxIntervalNs = number;
    } else if (option == "--tick") {
        if (!vivivu::parseCount(value, 1, vivivu::LargestGateInterval, number, reason))
            return false;
        options.tickNs = number;
    }
    return true;
}

} // namespace

// Ends in a newline and holds only option lines, so a program can place it between its own head
// and tail, as vivivu-gcl does.
const char *const GclOptionsUsage
    = R"(  --format F        yang-json (one RFC 7951 instance of ietf-interfaces with the
                    IEEE 802.1Qbv gate parameter tables), yang-xml (the same as
                    a NETCONF <config>), taprio (a folder of tc -batch files,
                    NODE.tc) or csv; by default from OUT's extension
  --tt-class LIST   the time-triggered traffic classes (default 7); with
                    several (7,6) a port's frames are spread over them where
                    one queue would send them out of order
  --classes N       traffic classes per port, 1 to 8 (default 8)
  --guard-band G    auto (default: one longest frame, 1542 bytes, at the link's
                    rate), or nanoseconds all gates close before each
                    time-triggered window; 0 turns it off
  --base-time T     seconds[.fraction] of the lists' common start (default 0)
  --max-entries N   the device's most entries per list (default 1024)
  --min-interval NS the device's shortest interval (default 0)
  --max-interval NS the device's longest interval (default 4294967295)
  --tick NS         the device's interval granularity (default 1)
  --interfaces FILE lines node,port,interface naming the device ports (default:
                    NODE-pPORT, shortened to 15 bytes)
  --per-node DIR    also one file per node in DIR (NODE.json, NODE.xml, ...)
)";

// For NotOurs neither `i` nor `target` has been touched, so the caller can go on to try the
// argument as one of its own.
GclArgument parseGclArgument(const char *program, int argc, char **argv, int &i, GclTarget &target)
{
    // Each of these takes a value, which lets the test for a missing one stand in a single place
    // below.
    static const char *const valued[] = {"--format",
                                         "--tt-class",
                                         "--classes",
                                         "--guard-band",
                                         "--base-time",
                                         "--max-entries",
                                         "--min-interval",
                                         "--max-interval",
                                         "--tick",
                                         "--interfaces",
                                         "--per-node"};
    const std::string option = argv[i];
    if (std::find(std::begin(valued), std::end(valued), option) == std::end(valued))
        return GclArgument::NotOurs;
    if (i + 1 >= argc) {
        std::cerr << program << ": " << option << " needs a value\n";
        return GclArgument::Invalid;
    }
    // Leaves `i` on the value, and the caller's loop steps past it: with "--tick" at argv[1] the
    // value is argv[2], `i` becomes 2 and the loop goes on at 3.
    const std::string value = argv[++i];
    target.optionGiven = true;
    std::string reason;
    bool valid = true;
    if (option == "--format") {
        target.format = vivivu::gclFormatNamed(value);
        valid = target.format.has_value();
        // Set whether or not the name was known; it is read only when `valid` is false.
        reason = "not yang-json, yang-xml, taprio or csv";
    } else if (option == "--interfaces") {
        valid = vivivu::readInterfaceMap(value, target.interfaces, reason) == 0;
    } else if (option == "--per-node") {
        // Returns directly because absolutePath has already printed its message; going on to the
        // check below would print a second one.
        return absolutePath(program, value, target.perNode) ? GclArgument::Taken
                                                            : GclArgument::Invalid;
    } else {
        valid = parseValue(option, value, target.options, reason);
    }
    if (!valid) {
        std::cerr << program << ": invalid value '" << value << "' for " << option << ": " << reason
                  << '\n';
        return GclArgument::Invalid;
    }
    return GclArgument::Taken;
}

// Keeps OUT twice: as typed for the closing line of exportGcl, and absolute for the writing.
bool setGclOut(const char *program, const std::string &out, GclTarget &target)
{
    target.given = out;
    return absolutePath(program, out, target.out);
}

bool finishGclTarget(const char *program, GclTarget &target)
{
    // An explicit --format wins over the extension. With only --per-node there is no OUT to go by,
    // so --format is then required.
    if (!target.format && !target.out.empty())
        target.format = vivivu::gclFormatOfFile(target.out);
    if (!target.format) {
        std::cerr << program
                  << ": no --format given, and OUT does not end in .json, .xml, .tc or .csv\n";
        return false;
    }
    std::string reason;
    if (!vivivu::checkGclOptions(target.options, reason)) {
        std::cerr << program << ": " << reason << '\n';
        return false;
    }
    return true;
}

// Needs a target that finishGclTarget has accepted. The readers and the writer report failure as a
// negative number, negated here to make the exit status: -2, for example, becomes 2.
int exportGcl(const char *program, const GclTarget &target, std::ostream &out)
{
    std::string reason;
    vivivu::PlanFile plan;
    const std::string planPath = workingFile(vivivu::OutputFolder, vivivu::OutputFileName);
    // The plan is read first, so if both files are missing the message is about the plan.
    if (const int r = vivivu::readPlanFile(planPath, plan, reason)) {
        std::cerr << program << ": cannot read the plan (" << r << "): " << reason << '\n';
        return -r;
    }
    vivivu::InputFileTexts input;
    const std::string inputPath = workingFile(vivivu::InputFolder, vivivu::InputFileName);
    if (const int r = vivivu::readInputFile(inputPath, input, reason)) {
        std::cerr << program << ": cannot read the input (" << r << "): " << reason << '\n';
        return -r;
    }
    vivivu::GateControlLists lists;
    // Any nonzero result counts as a refusal with status 1, whatever its value, and nothing has
    // been written at this point.
    if (vivivu::buildGateControlLists(
            plan, vivivu::gclNetworkOf(input), target.interfaces, target.options, lists, reason)) {
        std::cerr << program << ": refused: " << reason << '\n';
        return 1;
    }
    // Notes go to stderr so that `out` gets just its one line, and they appear before the writing,
    // so they are seen even if that fails.
    for (const std::string &note : lists.notes)
        std::cerr << program << ": note: " << note << '\n';
    std::vector<std::string> written;
    // Dereferencing the format is valid only because finishGclTarget fails when there is none; on
    // an empty optional it would be undefined behaviour.
    const int r
        = vivivu::writeGclFiles(lists, *target.format, target.out, target.perNode, written, reason);
    if (r != 0) {
        std::cerr << program << ": " << (r == -4 ? "cannot write" : "refused") << ": " << reason
                  << '\n';
        return -r;
    }
    size_t entries = 0;
    for (const vivivu::PortGateList &port : lists.ports)
        entries += port.entries.size();
    out << "gate control lists of " << lists.ports.size() << " ports (" << entries
        << " entries) written to " << written.size() << (written.size() == 1 ? " file" : " files");
    // Empty when only --per-node was given; the line then ends after the number of files.
    if (!target.given.empty())
        out << ", " << target.given;
    out << '\n';
    return 0;
}
