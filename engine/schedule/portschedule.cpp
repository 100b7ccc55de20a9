/*
 * Turns a plan into send and receive timetables for each node and port, together with the
 * latencies of each flow. Every plan instance passes through a builder that files its entries in
 * ordered maps, and one closing step sorts them and moves them into the result. Latencies are
 * computed separately from the same plan and attached afterwards. Names and virtual links come
 * from the input file and only decorate the result, so a plan can be shown without them.
 */
#include "schedule/portschedule.h"

#include "core/numbertext.h"
#include "core/resultcodes.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace vivivu {

namespace {

// Collects the entries per node and port, in plan order until they are sorted.
class ScheduleBuilder
{
public:
    ScheduleBuilder(const PlanFile &plan, const ScheduleNames &names)
        : names(names)
        , cycle(plan.schedCycle)
        , slotLength(plan.slotLen)
    {}

    void add(const PlanInstance &instance)
    {
        const PlanTalker &talker = instance.talker;
        send(instance, talker.nodeID, talker.outport, talker.txslotID);
        for (const PlanBridge &bridge : instance.bridges) {
            send(instance, bridge.nodeID, bridge.outport, bridge.txslotID);
            receive(instance, bridge.nodeID, bridge.inport, bridge.rxslotID);
        }
        for (const PlanListener &listener : instance.listeners)
            receive(instance, listener.nodeID, listener.inport, listener.rxslotID);
    }

    // Call once, after the last add: the port schedules are moved out of byNode. The slot length
    // must not be 0 here, which buildPortSchedules checks before it makes a builder.
    PortSchedules finish()
    {
        PortSchedules schedules;
        schedules.cycleUs = cycle;
        schedules.slotUs = slotLength;
        // Whole slots only: a cycle of 1000 with slots of 300 gives 3.
        schedules.slotCount = cycle / slotLength;
        // The maps iterate in ascending key order, which gives nodes and ports their promised
        // order without a sort.
        for (auto &[id, ports] : byNode) {
            NodeSchedule node;
            node.node = id;
            const auto named = names.nodes.find(id);
            if (named != names.nodes.end()) {
                node.name = named->second.name;
                node.kind = named->second.host ? "host" : "switch";
            } else {
                node.kind = "unknown";
            }
            for (auto &[port, schedule] : ports) {
                sortEntries(schedule.send);
                sortEntries(schedule.receive);
                node.ports.push_back(std::move(schedule));
            }
            schedules.nodes.push_back(std::move(node));
        }
        return schedules;
    }

private:
    ScheduleEntry entry(const PlanInstance &instance, int32_t slot) const
    {
        ScheduleEntry e;
        e.slot = slot;
        // With slots of 100 and a cycle of 1000, slot 12 is planned at 1200 and starts at 200.
        // Slot -1 is planned at -100; the remainder keeps the sign, so adding the cycle and
        // reducing again gives 900. Both are flagged as folded.
        const int64_t planned = int64_t(slot) * slotLength;
        // A zero cycle has nothing to fold into: the entry keeps its planned
        // time and is flagged like every other entry outside the cycle.
        e.startUs = cycle > 0 ? ((planned % cycle) + cycle) % cycle : planned;
        // The end is not folded: with slots of 300 and a cycle of 1000, slot 3 runs from 900 to
        // 1200.
        e.endUs = e.startUs + slotLength;
        e.folded = planned < 0 || planned >= cycle;
        e.flow = instance.flowID;
        const auto vlid = names.vlids.find(instance.flowID);
        if (vlid != names.vlids.end())
            e.vlid = vlid->second;
        e.seq = instance.seq;
        return e;
    }

    PortSchedule &port(int32_t node, int32_t port)
    {
        PortSchedule &schedule = byNode[node][port];
        schedule.port = port;
        return schedule;
    }

    void send(const PlanInstance &instance, int32_t node, int32_t outport, int32_t slot)
    {
        port(node, outport).send.push_back(entry(instance, slot));
    }

    void receive(const PlanInstance &instance, int32_t node, int32_t inport, int32_t slot)
    {
        // The slot is part of the key, so an instance arriving at one inport in two different
        // slots keeps both entries; only an exact repeat is dropped.
        if (received.emplace(node, inport, slot, instance.flowID, instance.seq).second)
            port(node, inport).receive.push_back(entry(instance, slot));
    }

    static void sortEntries(std::vector<ScheduleEntry> &entries)
    {
        std::stable_sort(
            entries.begin(), entries.end(), [](const ScheduleEntry &a, const ScheduleEntry &b) {
                // Folded entries sort by their time in the cycle. With 10 slots per cycle, slots 2
                // and 12 start together and the planned slot puts 2 first.
                return std::tie(a.startUs, a.slot, a.flow, a.seq)
                       < std::tie(b.startUs, b.slot, b.flow, b.seq);
            });
    }

    // Held by reference, so the names must outlive the builder.
    const ScheduleNames &names;
    // Signed 64-bit, as is the slot length, so negative slots stay negative in the product and the
    // remainder.
    const int64_t cycle;
    const int64_t slotLength;
    std::map<int32_t, std::map<int32_t, PortSchedule>> byNode;
    // (node, inport, slot, flow, seq) of the receive entries made so far.
    std::set<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>> received;
};

std::vector<FlowLatency> flowLatencies(const PlanFile &plan, const ScheduleNames &names)
{
    std::map<int32_t, FlowLatency> byFlow;
    for (const PathLatency &path : pathLatencies(plan)) {
        FlowLatency &flow = byFlow[path.flow];
        // No paths yet means the record was just created. Its worst latency starts from the first
        // path instead of the default 0, so the maximum is taken over real values only.
        if (flow.paths.empty()) {
            flow.flow = path.flow;
            const auto vlid = names.vlids.find(path.flow);
            if (vlid != names.vlids.end())
                flow.vlid = vlid->second;
            flow.worstUs = path.us;
        }
        flow.worstUs = std::max(flow.worstUs, path.us);
        flow.paths.push_back(path);
    }
    std::vector<FlowLatency> flows;
    for (auto &[id, flow] : byFlow) {
        std::stable_sort(
            flow.paths.begin(), flow.paths.end(), [](const PathLatency &a, const PathLatency &b) {
                return std::tie(a.seq, a.listener) < std::tie(b.seq, b.listener);
            });
        flows.push_back(std::move(flow));
    }
    return flows;
}

} // namespace

ScheduleNames scheduleNamesOf(const InputFileTexts &input)
{
    ScheduleNames names;
    // emplace leaves an existing key untouched, so the order of these two loops decides which node
    // keeps a shared identifier.
    for (const HostTexts &host : input.hosts)
        names.nodes.emplace(parseU16(host.nodeID), ScheduleNames::Node{true, host.hostname});
    for (const SwitchTexts &sw : input.switches)
        names.nodes.emplace(parseU16(sw.nodeID), ScheduleNames::Node{false, sw.switchname});
    // Only time-triggered flows are planned; their vlid as preprocessing reads it.
    for (const FlowTexts &flow : input.flows) {
        if (flow.isTimeTriggered())
            names.vlids.emplace(parseU16(flow.flowID), std::to_string(parseU16(flow.vlid)));
    }
    return names;
}

int buildPortSchedules(const PlanFile &plan,
                       const ScheduleNames &names,
                       PortSchedules &schedules,
                       std::string &reason)
{
    // Cleared first, so a refused plan leaves no earlier result behind.
    schedules = PortSchedules();
    if (plan.slotLen == 0) {
        reason = "slotLen 0 is not positive";
        return ParseError;
    }
    ScheduleBuilder builder(plan, names);
    for (const PlanInstance &instance : plan.instances)
        builder.add(instance);
    // This replaces the whole result, so the flows have to be filled in after it.
    schedules = builder.finish();
    schedules.flows = flowLatencies(plan, names);
    return Success;
}

int readPortSchedules(const std::string &planPath,
                      const std::string &inputPath,
                      PortSchedules &schedules,
                      std::string &reason,
                      std::string &warning)
{
    PlanFile plan;
    if (const int r = readPlanFile(planPath, plan, reason))
        return r;
    InputFileTexts input;
    std::string inputReason;
    ScheduleNames names;
    // A failure here is not returned: with empty names, nodes get the kind "unknown" and entries
    // an empty vlid.
    if (readInputFile(inputPath, input, inputReason) == Success)
        names = scheduleNamesOf(input);
    else
        warning = "no node names or vlids: " + inputReason;
    if (const int r = buildPortSchedules(plan, names, schedules, reason)) {
        reason = planPath + ": " + reason;
        return r;
    }
    return Success;
}

} // namespace vivivu
