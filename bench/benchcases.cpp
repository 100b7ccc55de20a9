#include "benchcases.h"

#include <algorithm>
#include <cmath>

namespace vivivu::bench {

namespace {

using netgen::NetworkSpec;
using netgen::PeriodSet;
using netgen::Topology;
using netgen::WindowPolicy;

struct Shape
{
    const char *name;
    Topology topology;
    int switches;        // 0: as many as the flows need at hostsPerSwitch
    int hostsPerSwitch;  // 0: as many as the flows need at `switches`
    double flowsPerHost; // flows sent by each host
    double multicastFraction;
    double localFraction;
    PeriodSet periods;
    WindowPolicy windows;
};

// Networks that plan to the end: half a flow per host, wide windows, unicast
// (a multicast flow whose talker port never conflicts keeps different slots on
// its paths, which the plan check refuses), and with several switches traffic
// that stays on the talker's switch. The others give up on the way: some
// traffic between many switches, tight windows, or many flows per host.
using P = PeriodSet;
using T = Topology;
using W = WindowPolicy;
// Columns: name, topology, switches, hosts per switch, flows per host,
// multicast, local, periods, windows.
const Shape SingleWide{"single-wide", T::SingleSwitch, 1, 0, 0.5, 0, 0, P::Harmonic, W::Wide};
const Shape SingleNonHarmonic{
    "single-nonharmonic", T::SingleSwitch, 1, 0, 0.5, 0, 0, P::NonHarmonic, W::Wide};
const Shape Mesh4Local{"mesh4-local", T::Mesh, 4, 0, 0.5, 0, 1, P::Harmonic, W::Wide};
const Shape MeshLocal{"mesh-local", T::Mesh, 0, 24, 0.5, 0.1, 0.95, P::Harmonic, W::Wide};
const Shape RingTight{"ring8-tight", T::Ring, 8, 0, 1, 0.2, 0, P::Harmonic, W::Tight};
const Shape MeshCrowded{"mesh16-crowded", T::Mesh, 16, 0, 4, 0.3, 0, P::NonHarmonic, W::Wide};

NetworkSpec specFor(const Shape &shape, int flows, uint32_t seed)
{
    const double hosts = std::max(2.0, flows / shape.flowsPerHost);
    NetworkSpec spec;
    spec.seed = seed;
    spec.topology = shape.topology;
    spec.switches = shape.switches ? shape.switches
                                   : std::max(1, int(std::lround(hosts / shape.hostsPerSwitch)));
    spec.hostsPerSwitch = shape.hostsPerSwitch
                              ? shape.hostsPerSwitch
                              : std::max(2, int(std::lround(hosts / spec.switches)));
    spec.flows = flows;
    spec.multicastFraction = shape.multicastFraction;
    spec.localFraction = shape.localFraction;
    spec.periods = shape.periods;
    spec.windows = shape.windows;
    return spec;
}

// The shape with as many flows as make about `instances` stream instances,
// found from the instances per flow of a trial network.
BenchCase sized(const Shape &shape, uint64_t instances, uint32_t seed = 1)
{
    const int trialFlows = 400;
    const netgen::NetworkSummary trial
        = netgen::generateNetwork(specFor(shape, trialFlows, seed)).summary;
    const double perFlow = std::max(1.0, double(trial.instances) / trialFlows);
    const int flows = std::clamp(int(std::lround(double(instances) / perFlow)), 1, 65535);
    const std::string size
        = instances >= 1000 ? std::to_string(instances / 1000) + "k" : std::to_string(instances);
    return {std::string(shape.name) + "-" + size, specFor(shape, flows, seed)};
}

} // namespace

std::vector<BenchCase> quickCases()
{
    return {
        sized(SingleWide, 300),
        sized(RingTight, 1000),
        sized(MeshCrowded, 3000),
        sized(SingleNonHarmonic, 3000),
        sized(MeshLocal, 3000),
        sized(SingleWide, 10000),
        sized(Mesh4Local, 10000),
    };
}

std::vector<BenchCase> largeCases()
{
    std::vector<BenchCase> cases;
    for (const Shape *shape : {&SingleWide, &Mesh4Local, &MeshLocal}) {
        for (uint64_t instances = 1000; instances <= 32000; instances *= 2)
            cases.push_back(sized(*shape, instances));
    }
    cases.push_back(sized(SingleNonHarmonic, 30000));
    cases.push_back(sized(RingTight, 30000));
    cases.push_back(sized(MeshCrowded, 30000));
    cases.push_back(sized(SingleWide, 40000));
    return cases;
}

} // namespace vivivu::bench
