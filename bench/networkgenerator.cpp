/*
 * Turns a specification into a network, its input texts and its summary. The specification is
 * checked first, then the topology is built, and then each flow gets its listeners and paths, a
 * period long enough for them, and windows that fit the period. All random choices draw from one
 * seeded generator, so adding, removing or reordering a draw changes everything chosen after it
 * for the same seed. The route limit derived from the longest period is what guarantees each flow
 * a usable period later on.
 */
#include "networkgenerator.h"

#include "core/workingfiles.h"
#include "inputtexts.h"
#include "netmodel.h"
#include "routetable.h"
#include "seededrandom.h"
#include "topologybuilder.h"

#include <algorithm>
#include <numeric>

namespace vivivu::netgen {

namespace {

constexpr int SlotUs = 200;
constexpr int MaxNodes = 65534; // nodeID 65535 means "unknown" to the engine
// Flow numbers and vlids are 16-bit and start at 1, so 65535 is the highest count that does not
// wrap.
constexpr int MaxFlows = 65535;

// Each list must stay in ascending order, because maxBridges takes the last entry as the longest
// period.
std::vector<uint32_t> periodsOf(PeriodSet set)
{
    if (set == PeriodSet::Harmonic)
        return {1000, 2000, 4000, 8000};
    return {1000, 1500, 2500};
}

// A path fits a period when the period holds two slots per switch and two
// more: a frame needs one slot per hop, and windows of about twice that leave
// the planner some choice on long paths.
bool fits(uint32_t period, int bridges)
{
    // A period of 1000 µs holds 5 slots: one switch needs 4 and fits, two need 6 and do not.
    // Partial slots are dropped, so 2500 µs counts as 12.
    return int(period / SlotUs) >= 2 * bridges + 2;
}

// The most switches a path may pass with the longest period of the set.
int maxBridges(const std::vector<uint32_t> &periods)
{
    // This is fits() solved for the number of switches: 8000 µs gives (40 - 2) / 2 = 19, and 2500
    // µs gives (12 - 2) / 2 = 5.
    return (int(periods.back() / SlotUs) - 2) / 2;
}

WindowBoundTexts windowText(int64_t lo, int64_t hi)
{
    return {std::to_string(lo), std::to_string(hi)};
}

// A path includes the host at both ends, so host, switch, host has size 3 and passes one switch.
int bridgesOf(const std::vector<int> &path)
{
    return int(path.size()) - 2;
}

bool listens(const NetFlow &flow, int host)
{
    for (const NetListener &l : flow.listeners) {
        if (l.host == host)
            return true;
    }
    return false;
}

// A random host of the talker's switch that is neither the talker nor a
// listener yet; -1 when there is none.
int freeLocalHost(const NetworkSpec &spec, SeededRandom &random, const NetFlow &flow)
{
    // Relies on the hosts of a switch having consecutive indices: with 4 hosts per switch, talker
    // 6 belongs to the group starting at 4. Listeners outside the group are left out of taken, as
    // they use up none of its hosts.
    const int first = flow.talker / spec.hostsPerSwitch * spec.hostsPerSwitch;
    std::vector<int> taken{flow.talker};
    for (const NetListener &l : flow.listeners) {
        if (l.host >= first && l.host < first + spec.hostsPerSwitch)
            taken.push_back(l.host);
    }
    const int free = spec.hostsPerSwitch - int(taken.size());
    if (free <= 0)
        return -1;
    // The draw counts free hosts only, and each taken host at or below the result shifts it up by
    // one, which works only in ascending order. With first 4, hosts 5 and 6 taken and a draw of 1,
    // host goes from 5 to 6 to 7.
    std::sort(taken.begin(), taken.end());
    int host = first + int(random.below(uint32_t(free)));
    for (const int t : taken)
        host += t <= host ? 1 : 0;
    return host;
}

void chooseListeners(const NetworkSpec &spec,
                     const RouteTable &routes,
                     SeededRandom &random,
                     NetFlow &flow,
                     const Network &net)
{
    const int from = net.nodes[size_t(flow.talker)].homeSwitch;
    const int candidates = routes.reachableHostCount(from);
    const size_t others = size_t(candidates) - 1; // the talker is among them
    size_t wanted = 1;
    if (random.chance(spec.multicastFraction))
        wanted = 2 + random.below(3);
    // Without this cap the loop below would never end when fewer hosts are in reach than listeners
    // are wanted.
    wanted = std::min(wanted, others);
    while (flow.listeners.size() < wanted) {
        int host = -1;
        if (random.chance(spec.localFraction))
            host = freeLocalHost(spec, random, flow);
        // Also taken when the talker's switch has no free host left, so a local choice can fall
        // back to a host elsewhere. A draw that hits the talker or an existing listener is thrown
        // away and the loop starts over, including the local choice.
        if (host < 0) {
            host = routes.reachableHost(from, int(random.below(uint32_t(candidates))));
            if (host == flow.talker || listens(flow, host))
                continue;
        }
        // Listeners and paths grow together, so paths[i] leads to listeners[i]; chooseWindows
        // depends on that.
        flow.listeners.push_back({host, {}});
        flow.paths.push_back(routes.path(flow.talker, host));
    }
}

void chooseWindows(const NetworkSpec &spec, SeededRandom &random, NetFlow &flow)
{
    if (spec.windows == WindowPolicy::Wide) {
        flow.txwin = windowText(0, flow.period / 2);
        for (NetListener &l : flow.listeners)
            l.rxwin = windowText(0, flow.period);
        return;
    }
    // Slot-aligned microsecond bounds, so the slot windows are exactly the
    // ones chosen here: the talker sends in [ts, ts + len - 1], a listener n
    // switches away receives from ts + n on, with up to n slots of slack.
    int longest = 0;
    for (const std::vector<int> &path : flow.paths)
        longest = std::max(longest, bridgesOf(path));
    const int slots = int(flow.period / SlotUs);
    const int len = 1 + int(random.below(2));
    // The start leaves room for the sending window and the longest path before the period ends.
    // Since fits() ensures at least 2 * longest + 2 slots and len is at most 2, the bound passed
    // to below() is at least 1.
    const int ts = int(random.below(uint32_t(slots - len - longest + 1)));
    flow.txwin = windowText(int64_t(ts) * SlotUs, int64_t(ts + len) * SlotUs);
    for (size_t i = 0; i < flow.listeners.size(); ++i) {
        const int n = bridgesOf(flow.paths[i]);
        // The slack is cut so that the window does not run past the period. With 5 slots, ts 2,
        // len 2 and n 1 it is min(1, 0) = 0, giving a talker window of 400 to 800 µs and a
        // listener window of 600 to 1000 µs.
        const int slack = int(random.below(uint32_t(std::min(n, slots - ts - len - n) + 1)));
        flow.listeners[i].rxwin
            = windowText(int64_t(ts + n) * SlotUs, int64_t(ts + len + n + slack) * SlotUs);
    }
}

void generateFlows(const NetworkSpec &spec, SeededRandom &random, Network &net)
{
    const std::vector<uint32_t> periods = periodsOf(spec.periods);
    const RouteTable routes(net, maxBridges(periods));

    // Shuffling 1 to the number of flows keeps the vlids unique and without gaps while separating
    // them from the flow order.
    std::vector<uint16_t> vlids(size_t(spec.flows));
    std::iota(vlids.begin(), vlids.end(), uint16_t(1));
    random.shuffle(vlids);
    // Every host talks about as often as any other; which host talks first is
    // random.
    std::vector<int> talkers(size_t(net.hostCount));
    std::iota(talkers.begin(), talkers.end(), 0);
    random.shuffle(talkers);

    net.flows.resize(size_t(spec.flows));
    for (size_t i = 0; i < net.flows.size(); ++i) {
        NetFlow &flow = net.flows[i];
        flow.flowID = uint16_t(i + 1);
        flow.vlid = vlids[i];
        // Goes round the shuffled hosts, so their counts differ by at most one: 10 flows over 4
        // hosts give two hosts 3 flows and two hosts 2.
        flow.talker = talkers[i % talkers.size()];
        chooseListeners(spec, routes, random, flow, net);

        int longest = 0;
        for (const std::vector<int> &path : flow.paths)
            longest = std::max(longest, bridgesOf(path));
        std::vector<uint32_t> usable;
        for (const uint32_t p : periods) {
            if (fits(p, longest))
                usable.push_back(p);
        }
        // Not empty, because the routes were limited to what the longest period can hold. The
        // listeners must be chosen before this, as the period depends on their paths.
        flow.period = usable[random.below(uint32_t(usable.size()))];
        flow.size = uint16_t(random.between(64, 1500));
        chooseWindows(spec, random, flow);
    }
}

NetworkSummary summarize(const Network &net)
{
    NetworkSummary s;
    s.hosts = net.hostCount;
    s.switches = int(net.nodes.size()) - net.hostCount;
    s.links = int(net.links.size());
    s.flows = int(net.flows.size());
    uint64_t cycle = 1;
    for (const NetFlow &flow : net.flows) {
        // The cycle is the least common multiple of the periods in use, so it must be complete
        // before the instances are counted. Periods 1000, 1500 and 2500 give 15000 µs and 15 + 10
        // + 6 = 31 instances for one flow each.
        cycle = std::lcm(cycle, uint64_t(flow.period));
        if (flow.listeners.size() > 1)
            ++s.multicastFlows;
    }
    if (net.flows.empty())
        cycle = 0;
    s.clusterCycle = uint32_t(cycle);
    for (const NetFlow &flow : net.flows)
        s.instances += cycle / flow.period;
    return s;
}

} // namespace

std::string specProblem(const NetworkSpec &spec)
{
    const int switches = switchCount(spec);
    if (switches < 1)
        return "a network needs at least one switch";
    if (spec.hostsPerSwitch < 1)
        return "every switch needs at least one host";
    // Multiplied in 64 bits, since two large int values could overflow before the limit is
    // checked.
    const int64_t hosts = int64_t(switches) * spec.hostsPerSwitch;
    if (hosts < 2)
        return "a network needs at least two hosts";
    if (hosts + switches > MaxNodes)
        return "more than " + std::to_string(MaxNodes) + " nodes";
    if (spec.flows < 0 || spec.flows > MaxFlows)
        return "the number of flows must lie between 0 and " + std::to_string(MaxFlows);
    // Written as a negated range so that NaN, for which both comparisons are false, is rejected
    // too.
    if (!(spec.multicastFraction >= 0.0 && spec.multicastFraction <= 1.0))
        return "the multicast fraction must lie between 0 and 1";
    if (!(spec.localFraction >= 0.0 && spec.localFraction <= 1.0))
        return "the local fraction must lie between 0 and 1";
    if (spec.buffernum < 1 || spec.buffernum > 65535)
        return "buffernum must lie between 1 and 65535";
    return {};
}

GeneratedNetwork generateNetwork(const NetworkSpec &spec)
{
    if (!specProblem(spec).empty())
        return {};
    SeededRandom random(spec.seed);
    Network net;
    net.buffernum = spec.buffernum;
    buildTopology(spec, random, net);
    generateFlows(spec, random, net);
    return {inputTexts(net), summarize(net)};
}

bool writeNetwork(const NetworkSpec &spec,
                  const std::string &folder,
                  NetworkSummary *summary,
                  std::string *error)
{
    const auto fail = [error](std::string why) {
        if (error)
            *error = std::move(why);
        return false;
    };
    // Checked here although generateNetwork checks again, because that function returns an empty
    // network without giving a reason.
    if (std::string problem = specProblem(spec); !problem.empty())
        return fail(std::move(problem));
    const GeneratedNetwork net = generateNetwork(spec);
    const std::string dir = folder + "/" + InputFolder;
    if (!ensureDirectory(dir))
        return fail("cannot create " + dir);
    std::string reason;
    if (writeInputFile(dir + "/" + InputFileName, net.input, reason) != 0)
        return fail(reason);
    // The summary is filled only once the file has been written; on failure it keeps its former
    // contents.
    if (summary)
        *summary = net.summary;
    return true;
}

} // namespace vivivu::netgen
