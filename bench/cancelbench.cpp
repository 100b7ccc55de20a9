// vivivu-cancel-bench: how soon the search planner ends after its cancel flag
// is set from another thread, on large generated networks, and prints one
// line per measurement: its name and milliseconds.
//
// Each network is generated and preprocessed once in a temporary working
// directory. The search is then timed without a cancel, and cancelled at
// moments spread over that time (every part of it: building the model, the
// proofs, propagation, choosing the slots to try, placing), each time from
// the flag to the return of planBySearch. Where the search places, the whole
// planning run is cancelled as a program that plans on a worker thread would
// cancel it: a while after the first progress report, timed from the flag to
// the return of the run.

#include "core/resultcodes.h"
#include "core/workingfiles.h"
#include "io/inputxml.h"
#include "networkgenerator.h"
#include "plan/planningrun.h"
#include "plan/ttplanner.h"
#include "preprocess/ttpreprocessor.h"
#include "search/searchplanner.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using vivivu::netgen::NetworkSpec;

const char *const Usage = R"(usage: vivivu-cancel-bench [options]
Times the search planner from setting its cancel flag to its end, on large
generated networks; prints "<measurement> <milliseconds>" lines.

  --case NAME    only this network (repeatable; see --list)
  --list         list the networks
  --moments N    cancel the search at N moments spread over its time
                 (default 20)
  --keep         keep the working directories and print where they are
)";

double ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Network
{
    const char *name;
    NetworkSpec spec;
    // Periods and windows are multiplied by this, so that windows span this
    // many times the slots and every placement weighs as many more.
    int stretch = 1;
};

NetworkSpec spec(vivivu::netgen::Topology topology,
                 int switches,
                 int hostsPerSwitch,
                 int flows,
                 double multicast,
                 double local,
                 vivivu::netgen::PeriodSet periods)
{
    NetworkSpec s;
    s.seed = 1;
    s.topology = topology;
    s.switches = switches;
    s.hostsPerSwitch = hostsPerSwitch;
    s.flows = flows;
    s.multicastFraction = multicast;
    s.localFraction = local;
    s.periods = periods;
    s.windows = vivivu::netgen::WindowPolicy::Wide;
    return s;
}

std::vector<Network> networks()
{
    using P = vivivu::netgen::PeriodSet;
    using T = vivivu::netgen::Topology;
    return {
        // The mesh-local network of 30,000 instances of vivivu-bench with
        // periods of 0.25 to 2 s: the search places every instance, weighing
        // hundreds of slots for each, for about a second and a half.
        {"mesh-local-30k-long-periods", spec(T::Mesh, 686, 24, 8232, 0.1, 0.95, P::Harmonic), 250},
        // vivivu-bench's mesh16-crowded-30k: propagation proves a trunk port
        // overloaded before any placement.
        {"mesh16-crowded-30k", spec(T::Mesh, 16, 72, 4633, 0.3, 0, P::NonHarmonic), 1},
        // Two hosts sending 300,000 instances: one port of 156,000 hops,
        // which propagation narrows and proves overloaded in one step.
        {"two-hosts-300k", spec(T::SingleSwitch, 1, 2, 30000, 0, 0, P::NonHarmonic), 1},
    };
}

std::string times(const std::string &microseconds, int factor)
{
    return std::to_string(std::stoll(microseconds) * factor);
}

// Generates the network into ResourceXML/vsk_input.xml of the current
// directory, stretched; the instances it has, or 0 with `error`.
uint64_t writeNetwork(const Network &network, std::string &error)
{
    vivivu::netgen::GeneratedNetwork generated = vivivu::netgen::generateNetwork(network.spec);
    if (generated.input.flows.empty()) {
        error = vivivu::netgen::specProblem(network.spec);
        return 0;
    }
    for (vivivu::FlowTexts &flow : generated.input.flows) {
        flow.period = times(flow.period, network.stretch);
        flow.txwin
            = {times(flow.txwin.low, network.stretch), times(flow.txwin.high, network.stretch)};
        for (vivivu::ListenerTexts &listener : flow.listeners)
            listener.rxwin = {times(listener.rxwin.low, network.stretch),
                              times(listener.rxwin.high, network.stretch)};
    }
    fs::create_directories(vivivu::InputFolder);
    const std::string file = std::string(vivivu::InputFolder) + '/' + vivivu::InputFileName;
    if (vivivu::writeInputFile(file, generated.input, error) != vivivu::Success)
        return 0;
    return generated.summary.instances;
}

// Sets the flag from a thread of its own at the moment it is armed with,
// unless the run ends first.
class Canceller
{
public:
    explicit Canceller(std::atomic<bool> &flag)
        : flag(flag)
        , worker([this] { work(); })
    {}
    ~Canceller() { finish(); }

    void arm(Clock::time_point when)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            moment = when;
            armed = true;
        }
        wake.notify_one();
    }

    // The run has returned; after this the flag stays as it is.
    void finish()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        wake.notify_one();
        if (worker.joinable())
            worker.join();
    }

    // When the flag was set; read after finish().
    std::optional<Clock::time_point> setAt() const { return set; }

private:
    void work()
    {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return armed || done; });
        if (done || wake.wait_until(lock, moment, [this] { return done; }))
            return;
        set = Clock::now();
        flag = true;
    }

    std::atomic<bool> &flag;
    std::mutex mutex;
    std::condition_variable wake;
    bool armed = false;
    bool done = false;
    Clock::time_point moment;
    std::optional<Clock::time_point> set;
    std::thread worker;
};

struct SearchRun
{
    int code = 0;
    vivivu::PlanningOutcome outcome;
    double totalMs = 0;
    // From the flag to the return, when the flag was set before the search
    // returned (it may still have returned its verdict: a proof or a plan
    // completed before it looked again).
    std::optional<double> cancelToEndMs;
};

// planBySearch over a copy of the instances as read, the flag set `after` the
// start (never when not given).
SearchRun search(const vivivu::TTPlanner &read, std::optional<Clock::duration> after)
{
    std::vector<vivivu::TTStreamInstance> instances = read.TTStreamInstanceList;
    const vivivu::PlanningInput input{
        instances, read.maxSlot, read.bufferBound, read.schedCycle, read.slotLen};
    std::atomic<bool> flag{false};
    vivivu::SearchBudget budget;
    budget.seconds = 3600;
    budget.cancel = &flag;
    SearchRun run;
    Canceller canceller(flag);
    const Clock::time_point start = Clock::now();
    if (after)
        canceller.arm(start + *after);
    run.code = vivivu::planBySearch(input, budget, run.outcome);
    const Clock::time_point end = Clock::now();
    canceller.finish();
    run.totalMs = ms(end - start);
    if (canceller.setAt() && *canceller.setAt() <= end)
        run.cancelToEndMs = ms(end - *canceller.setAt());
    return run;
}

// The planning run from the intermediate file with the search planner, the
// flag set `delay` after the first progress report; from the flag to the
// return of the run, or nothing when the flag did not end it.
std::optional<double> cancelledRun(Clock::duration delay)
{
    std::atomic<bool> flag{false};
    Canceller canceller(flag);
    bool reported = false;
    vivivu::PlannerOptions options;
    options.kind = vivivu::PlannerKind::Search;
    options.timeLimitSeconds = 3600;
    options.cancel = &flag;
    options.progress = [&](uint64_t) {
        if (!reported)
            canceller.arm(Clock::now() + delay);
        reported = true;
    };
    const vivivu::PlanningRunResult result
        = vivivu::runPlanning(vivivu::enginePhases(options), {}, vivivu::RunFrom::IntermediateFile);
    const Clock::time_point end = Clock::now();
    canceller.finish();
    if (!result.outcome.cancelled || !canceller.setAt())
        return std::nullopt;
    return ms(end - *canceller.setAt());
}

void print(const std::string &name, double milliseconds)
{
    std::printf("%s %.2f\n", name.c_str(), milliseconds);
    std::fflush(stdout);
}

void measure(const Network &network, int moments)
{
    std::string error;
    const uint64_t instances = writeNetwork(network, error);
    if (instances == 0) {
        std::fprintf(stderr, "%s: cannot write the network: %s\n", network.name, error.c_str());
        return;
    }
    {
        vivivu::TTPreprocessor pre;
        if (pre.run() != vivivu::Success) {
            std::fprintf(stderr, "%s: preprocessing: %s\n", network.name, pre.reason.c_str());
            return;
        }
    }
    vivivu::TTPlanner read;
    if (vivivu::startPlanning(read) != vivivu::Success) {
        std::fprintf(stderr, "%s: %s\n", network.name, read.reason.c_str());
        return;
    }

    // The first run also pays for fresh memory; the moments follow the second.
    search(read, std::nullopt);
    const SearchRun whole = search(read, std::nullopt);
    std::printf("# %s: %llu instances, search %s after %llu placements%s%s\n",
                network.name,
                static_cast<unsigned long long>(instances),
                whole.code == vivivu::Success ? "planned" : "refused",
                static_cast<unsigned long long>(whole.outcome.iterations),
                whole.outcome.reason.empty() ? "" : ": ",
                whole.outcome.reason.substr(0, 120).c_str());
    print(std::string("search-") + network.name, whole.totalMs);

    std::vector<double> latencies;
    int cancelled = 0;
    for (int k = 0; k < moments; ++k) {
        const auto after = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double, std::milli>(whole.totalMs * (k + 0.5) / moments));
        const SearchRun run = search(read, after);
        if (run.cancelToEndMs)
            latencies.push_back(*run.cancelToEndMs);
        cancelled += run.outcome.cancelled;
    }
    std::printf("# %s: the flag was set before the end in %zu of %d searches; %d ended "
                "cancelled, the others with their verdict\n",
                network.name,
                latencies.size(),
                moments,
                cancelled);
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        print(std::string("cancel-search-median-") + network.name, latencies[latencies.size() / 2]);
        print(std::string("cancel-search-max-") + network.name, latencies.back());
    }

    if (whole.outcome.iterations == 0)
        return;
    for (const int delay : {0, 100, 500}) {
        if (const std::optional<double> latency = cancelledRun(std::chrono::milliseconds(delay)))
            print("cancel-run-" + std::string(network.name) + "-" + std::to_string(delay) + "ms",
                  *latency);
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::string> names;
    bool list = false;
    bool keep = false;
    int moments = 20;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--case" && i + 1 < argc) {
            names.push_back(argv[++i]);
        } else if (arg == "--moments" && i + 1 < argc) {
            moments = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--list") {
            list = true;
        } else if (arg == "--keep") {
            keep = true;
        } else {
            std::fputs(Usage, arg == "--help" || arg == "-h" ? stdout : stderr);
            return arg == "--help" || arg == "-h" ? 0 : 2;
        }
    }
    std::vector<Network> chosen;
    for (const Network &network : networks()) {
        if (names.empty() || std::find(names.begin(), names.end(), network.name) != names.end())
            chosen.push_back(network);
    }
    if (list) {
        for (const Network &network : chosen)
            std::printf("%s\n", network.name);
        return 0;
    }
    if (chosen.empty()) {
        std::fputs("no such network; see --list\n", stderr);
        return 2;
    }

    const fs::path home = fs::current_path();
    for (const Network &network : chosen) {
        std::error_code ec;
        std::string folder = (fs::temp_directory_path(ec) / "vivivu-cancel-bench-XXXXXX").string();
        if (!mkdtemp(folder.data())) {
            std::perror("mkdtemp");
            return 1;
        }
        // The engine works on the files of the current directory.
        fs::current_path(folder);
        std::fprintf(stderr, "%s\n", network.name);
        measure(network, moments);
        fs::current_path(home);
        if (keep)
            std::fprintf(stderr, "    kept %s\n", folder.c_str());
        else
            fs::remove_all(folder, ec);
    }
    return 0;
}
