// vivivu-gcl-bench: how long the gate control list export takes on plans of
// 30,000 and 300,000 instances, in each format: reading the plan and input
// files, building the lists and writing them, as vivivu-gcl does.
//
// The plans are made up rather than planned (planning 300,000 instances would
// take far longer than the export): lanes of a host and three switches in a
// row, each instance sent by its host in a slot of its own and forwarded one
// slot later at every switch, in a cycle of 10,000 slots of 10 us. Every port
// thus sends a few thousand frames, each in a window of its own with a guard
// band before it: lists of about three entries per frame.

#include "gcl/gatecontrollist.h"
#include "gcl/gclfiles.h"
#include "io/inputxml.h"
#include "io/outputxml.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

using namespace vivivu;

namespace {

namespace fs = std::filesystem;

constexpr int SwitchesPerLane = 3;
constexpr int InstancesPerLane = 3000;

// Writes the made-up network of `instances` to `folder`.
void writeNetwork(const fs::path &folder, int instances)
{
    const int lanes = (instances + InstancesPerLane - 1) / InstancesPerLane;
    InputFileTexts input;
    PlanFile plan;
    plan.schedCycle = 100000;
    plan.slotLen = 10;
    for (int lane = 0; lane < lanes; ++lane) {
        const int host = lane + 1;
        const std::string hostName = "h" + std::to_string(host);
        input.hosts.push_back({hostName, std::to_string(host), "\"00\"", "1500", "4"});
        std::string previous = hostName;
        for (int s = 0; s < SwitchesPerLane; ++s) {
            const int id = 10000 + lane * SwitchesPerLane + s;
            const std::string name = "s" + std::to_string(id);
            input.switches.push_back({name, std::to_string(id), "\"00\"", "4", "1500", "64"});
            input.links.push_back({previous, name, s == 0 ? "1" : "2", "1", "1000"});
            previous = name;
        }
        const std::string listener = "l" + std::to_string(host);
        input.hosts.push_back({listener, std::to_string(5000 + lane), "\"00\"", "1500", "4"});
        input.links.push_back({previous, listener, "2", "1", "1000"});
        for (int j = 0; j < InstancesPerLane && int(plan.instances.size()) < instances; ++j) {
            PlanInstance instance;
            instance.flowID = lane * InstancesPerLane + j + 1;
            instance.talker = {host, 1, 3 * j};
            for (int s = 0; s < SwitchesPerLane; ++s)
                instance.bridges.push_back(
                    {10000 + lane * SwitchesPerLane + s, 1, 3 * j + s, 2, 3 * j + s + 1});
            plan.instances.push_back(instance);
        }
    }
    std::string reason;
    fs::create_directories(folder);
    if (writeInputFile((folder / "vsk_input.xml").string(), input, reason)
        || writePlanFile((folder / "vsk_output.xml").string(), plan, reason)) {
        std::fprintf(stderr, "vivivu-gcl-bench: %s\n", reason.c_str());
        std::exit(1);
    }
}

// Milliseconds from reading the files to the lists written; -1 on a failure.
double exportOnce(const fs::path &folder, GclFormat format)
{
    const auto start = std::chrono::steady_clock::now();
    std::string reason;
    PlanFile plan;
    InputFileTexts input;
    GateControlLists lists;
    GclOptions options;
    options.maxEntries = 100000;
    std::vector<std::string> written;
    const fs::path out
        = folder
          / (format == GclFormat::Taprio ? "tc" : std::string("lists") + gclExtensionOf(format));
    if (readPlanFile((folder / "vsk_output.xml").string(), plan, reason)
        || readInputFile((folder / "vsk_input.xml").string(), input, reason)
        || buildGateControlLists(plan, gclNetworkOf(input), {}, options, lists, reason)
        || writeGclFiles(lists, format, out.string(), {}, written, reason)) {
        std::fprintf(stderr, "vivivu-gcl-bench: %s\n", reason.c_str());
        return -1;
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

} // namespace

int main(int argc, char **argv)
{
    const int repeat = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path root
        = fs::temp_directory_path() / ("vivivu-gcl-bench-" + std::to_string(::getpid()));
    std::printf("| instances | yang-json ms | yang-xml ms | taprio ms | csv ms |\n");
    std::printf("|---:|---:|---:|---:|---:|\n");
    for (const int instances : {30000, 300000}) {
        const fs::path folder = root / std::to_string(instances);
        writeNetwork(folder, instances);
        std::printf("| %d", instances);
        for (const GclFormat format :
             {GclFormat::YangJson, GclFormat::YangXml, GclFormat::Taprio, GclFormat::Csv}) {
            double best = -1;
            for (int r = 0; r < repeat; ++r) {
                const double ms = exportOnce(folder, format);
                if (ms < 0)
                    return 1;
                best = best < 0 ? ms : std::min(best, ms);
            }
            std::printf(" | %.0f", best);
        }
        std::printf(" |\n");
        std::fflush(stdout);
    }
    std::error_code error;
    fs::remove_all(root, error);
    return 0;
}
