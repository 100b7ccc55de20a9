// vivivu-objective-bench: how good the search planner's plans are and what
// keeping an earlier plan costs. For each generated network it plans with the
// feasible objective and with the latency objective, and prints the times and
// the plans' worst and total path latency beside the least the windows allow;
// then it adds one flow to the network (and removes one) and plans again,
// keeping the latency plan, and prints how many instances moved and how long
// it took. Markdown tables on stdout, progress on stderr.

#include "benchcases.h"
#include "io/inputxml.h"
#include "plan/ttplanner.h"
#include "preprocess/ttpreprocessor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

using namespace vivivu;
using namespace vivivu::bench;
namespace fs = std::filesystem;

namespace {

const char *const Usage
    = R"(usage: vivivu-objective-bench [--large] [--case NAME]... [--folder DIR]...
  --large       the sweep up to 40,000 instances instead of the quick set
  --case NAME   only the named network (repeatable; names as vivivu-bench --list)
  --folder DIR  instead of generated networks, the network of DIR/ResourceXML
                (repeatable; DIR is not changed); no flow added or removed
)";

struct Planned
{
    int code = 0;
    double ms = 0;
    SearchLatency searchLatency;
    KeepFigures keep;
};

Planned planSearch(PlanObjective objective, const std::string &keep = {})
{
    TTPlanner planner;
    planner.options.kind = PlannerKind::Search;
    planner.options.objective = objective;
    planner.options.keepPlanFile = keep;
    const auto start = std::chrono::steady_clock::now();
    Planned planned;
    planned.code = planner.run();
    planned.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                     .count();
    planned.searchLatency = planner.searchLatency;
    planned.keep = planner.keep;
    return planned;
}

size_t preprocess()
{
    TTPreprocessor pre;
    return pre.run() == 0 ? pre.TTStreamInstanceList.size() : 0;
}

// Generates and preprocesses the network in the current directory.
bool prepare(const netgen::NetworkSpec &spec, size_t &instances)
{
    if (!netgen::writeNetwork(spec, "."))
        return false;
    TTPreprocessor pre;
    const bool done = pre.run() == 0;
    instances = pre.TTStreamInstanceList.size();
    return done;
}

double ratio(uint64_t value, uint64_t bound)
{
    return bound ? double(value) / double(bound) : 1;
}

// The moved instances and the time of a plan that keeps `earlier` after one
// flow was added to the network (a copy of its middle flow under a new
// flowID, on the same virtual link) or its last flow removed.
std::string replan(const netgen::NetworkSpec &spec, bool add, const std::string &earlier)
{
    InputFileTexts input = netgen::generateNetwork(spec).input;
    if (input.flows.empty())
        return "| – | – |";
    if (add) {
        FlowTexts flow = input.flows[input.flows.size() / 2];
        int highest = 0;
        for (const FlowTexts &f : input.flows)
            highest = std::max(highest, std::atoi(f.flowID.c_str()));
        flow.flowID = std::to_string(highest + 1);
        input.flows.push_back(flow);
    } else {
        input.flows.pop_back();
    }
    std::string reason;
    if (writeInputFile("ResourceXML/vsk_input.xml", input, reason) != 0 || !preprocess())
        return "| – | – |";
    const Planned kept = planSearch(PlanObjective::Latency, earlier);
    if (kept.code != 0)
        return "| plan " + std::to_string(kept.code) + " | – |";
    char text[96];
    std::snprintf(text,
                  sizeof text,
                  "| %llu of %llu, %llu new | %.0f |",
                  (unsigned long long)kept.keep.moved,
                  (unsigned long long)(kept.keep.kept + kept.keep.moved),
                  (unsigned long long)kept.keep.fresh,
                  kept.ms);
    return text;
}

// The columns of the two plans of one network, up to the keeping ones.
std::string
row(const std::string &name, size_t instances, const Planned &first, const Planned &best)
{
    const SearchLatency &f = first.searchLatency, &b = best.searchLatency;
    char text[512];
    std::snprintf(text,
                  sizeof text,
                  "| %s | %zu | %llu | %.0f | %.0f | %llu / %llu | %.3f | %llu / %llu | %.4f | %s ",
                  name.c_str(),
                  instances,
                  (unsigned long long)b.paths,
                  first.ms,
                  best.ms,
                  (unsigned long long)f.worstSlots,
                  (unsigned long long)f.worstBound,
                  ratio(f.totalSlots, f.totalBound),
                  (unsigned long long)b.worstSlots,
                  (unsigned long long)b.worstBound,
                  ratio(b.totalSlots, b.totalBound),
                  b.optimal() ? "yes" : "no");
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    bool large = false;
    std::vector<std::string> names;
    std::vector<fs::path> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--large") {
            large = true;
        } else if (arg == "--case" && i + 1 < argc) {
            names.push_back(argv[++i]);
        } else if (arg == "--folder" && i + 1 < argc) {
            folders.push_back(fs::absolute(argv[++i]).lexically_normal());
            if (!folders.back().has_filename())
                folders.back() = folders.back().parent_path();
        } else {
            std::cerr << Usage;
            return 64;
        }
    }
    const fs::path home = fs::current_path();
    std::cout << "| network | instances | paths | feasible ms | latency ms | worst / bound, "
                 "feasible | total / bound, feasible | worst / bound | total / bound | optimal "
                 "| add a flow: moved, ms | remove a flow: moved, ms |\n"
                 "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    for (const fs::path &folder : folders) {
        const fs::path dir = fs::temp_directory_path() / "vivivu-objective-folder";
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(folder / "ResourceXML", dir / "ResourceXML", fs::copy_options::recursive);
        fs::current_path(dir);
        const size_t instances = preprocess();
        const Planned first = planSearch(PlanObjective::Feasible);
        const Planned best = planSearch(PlanObjective::Latency);
        if (instances && first.code == 0 && best.code == 0)
            std::cout << row(folder.filename().string(), instances, first, best) << "| | |\n";
        fs::current_path(home);
        fs::remove_all(dir);
    }
    if (!folders.empty())
        return 0;
    for (const BenchCase &c : large ? largeCases() : quickCases()) {
        if (!names.empty() && std::find(names.begin(), names.end(), c.name) == names.end())
            continue;
        std::cerr << c.name << "...\n";
        const fs::path dir = fs::temp_directory_path() / ("vivivu-objective-" + c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::current_path(dir);
        size_t instances = 0;
        if (prepare(c.spec, instances)) {
            const Planned first = planSearch(PlanObjective::Feasible);
            const Planned best = planSearch(PlanObjective::Latency);
            if (first.code != 0 || best.code != 0) {
                std::cout << "| " << c.name << " | " << instances << " | plan " << best.code
                          << " | | | | | | | | | |\n";
            } else {
                fs::copy_file("OutputXML/vsk_output.xml", "earlier.xml");
                const std::string added = replan(c.spec, true, (dir / "earlier.xml").string());
                const std::string removed = replan(c.spec, false, (dir / "earlier.xml").string());
                std::cout << row(c.name, instances, first, best) << added << ' '
                          << removed.substr(1) << '\n';
            }
        } else {
            std::cout << "| " << c.name << " | " << instances
                      << " | preprocessing failed | | | | | | | | | |\n";
        }
        fs::current_path(home);
        fs::remove_all(dir);
    }
    return 0;
}
