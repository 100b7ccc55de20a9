// vivivu-bench: plans generated networks of a few hundred to forty thousand
// stream instances and prints, per network, the time and peak memory of both
// engine phases beside the file-work floor, as a Markdown table.

#include "benchcases.h"
#include "childprocess.h"
#include "measurements.h"
#include "resulttable.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

using namespace vivivu::bench;

namespace {

const char *const Usage = R"(usage: vivivu-bench [options]
Generates networks, plans each in a fresh temporary working directory and
prints a Markdown table of the figures.

  --large          the sweep up to 40,000 instances instead of the quick set
  --case NAME      only the named network (repeatable; see --list)
  --list           list the networks of the chosen set and exit
  --repeat N       measure all networks N times over, keep the fastest of each
                   measurement (default 1)
  --timeout S      end a measurement after S seconds (default 120)
  --floor-detail   also print the parts of the file-work floor
  --keep           keep the working directories and print where they are
  --planner NAME   the planner of the planning phase: conflict (the
                   conflict-resolution planner, default) or search (its
                   iterations column counts placements)
)";

// Reads the first "model name" line of Linux's /proc/cpuinfo and skips the colon and the space
// after it. If the file cannot be opened, the loop does not run and the fallback text is returned.
std::string cpuModel()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("model name", 0) == 0) {
            const size_t colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(colon + 2);
        }
    }
    return "unknown CPU";
}

// An empty list means no --case was given, so it selects all networks. Names must match exactly.
bool wanted(const std::vector<std::string> &names, const std::string &name)
{
    if (names.empty())
        return true;
    for (const std::string &n : names) {
        if (n == name)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    bool large = false;
    bool list = false;
    bool floorDetail = false;
    std::vector<std::string> names;
    MeasureOptions options;
    unsigned rounds = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last fails its own branch and falls through to
        // the final else, where it is reported as unknown.
        const bool hasValue = i + 1 < argc;
        if (arg == "--large") {
            large = true;
        } else if (arg == "--list") {
            list = true;
        } else if (arg == "--floor-detail") {
            floorDetail = true;
        } else if (arg == "--keep") {
            options.keepFolders = true;
        } else if (arg == "--case" && hasValue) {
            names.push_back(argv[++i]);
        } else if (arg == "--repeat" && hasValue) {
            // atoi gives 0 for text that is not a number, and the lower bound turns that, zero and
            // negative counts into 1, so at least one round runs and the results are filled.
            rounds = unsigned(std::max(1, std::atoi(argv[++i])));
        } else if (arg == "--planner" && hasValue
                   && (argv[i + 1] == std::string("conflict")
                       || argv[i + 1] == std::string("literal")
                       || argv[i + 1] == std::string("search"))) {
            // The names were already checked in the condition, so whatever is not "search" here,
            // "literal" included, selects the conflict-resolution planner.
            options.planner = argv[++i] == std::string("search")
                                  ? vivivu::PlannerKind::Search
                                  : vivivu::PlannerKind::ConflictResolution;
        } else if (arg == "--timeout" && hasValue) {
            options.timeoutSeconds = unsigned(std::max(1, std::atoi(argv[++i])));
        } else {
            // A request for help prints the usage alone and exits with 0; anything else
            // unrecognised names the argument first and exits with 2. Both go to standard error,
            // leaving standard output to the table.
            std::cerr << (arg == "--help" || arg == "-h" ? "" : "unknown option " + arg + "\n")
                      << Usage;
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }

    std::vector<BenchCase> cases;
    // The name is compared before the case is moved from. The order of the set is kept, whatever
    // the order of the --case options.
    for (BenchCase &c : large ? largeCases() : quickCases()) {
        if (wanted(names, c.name))
            cases.push_back(std::move(c));
    }
    // Listing comes before the check for an empty selection, so --list with an unknown --case
    // prints nothing and still succeeds.
    if (list) {
        for (const BenchCase &c : cases)
            std::cout << c.name << '\n';
        return 0;
    }
    if (cases.empty()) {
        std::cerr << "no such network; see --list\n";
        return 2;
    }

    // The resident size is taken before the first measurement, while this process holds little
    // more than the list of cases. It gives the reader a baseline for the peak memory figures.
    std::cout << "Machine: " << cpuModel() << ", " << std::thread::hardware_concurrency()
              << " hardware threads (each measurement runs on one). A measuring child starts at "
              << currentRssKb() / 1024 << " MB resident.";
    if (options.planner == vivivu::PlannerKind::Search)
        std::cout << " Planner: search (iterations: its placements).";
    std::cout << "\n\n";
    // Rounds over all networks rather than repeats of one measurement, so that
    // a burst of load on the machine spoils one run of a network, not all.
    std::vector<NamedResult> results;
    for (unsigned round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < cases.size(); ++i) {
            // Counts across rounds: with 3 networks and 2 rounds, the first network of the second
            // round shows as [4/6]. Progress goes to standard error so that redirected output
            // holds only the report.
            std::cerr << '[' << round * cases.size() + i + 1 << '/' << rounds * cases.size() << "] "
                      << cases[i].name << std::endl;
            CaseResult result = measureCase(cases[i].spec, options);
            // The folder has to be printed before the result is moved into the list below.
            if (options.keepFolders)
                std::cerr << "    kept " << result.folder << std::endl;
            // The first round adds one entry per case in case order, which is what lets later
            // rounds address results[i] by the index of cases[i].
            if (round == 0)
                results.push_back({cases[i].name, std::move(result)});
            else
                keepFastest(results[i].result, result);
        }
    }
    printResultTable(std::cout, results);
    if (floorDetail) {
        std::cout << '\n';
        printFloorTable(std::cout, results);
    }
    return 0;
}
