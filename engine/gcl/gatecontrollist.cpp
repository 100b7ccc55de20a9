/*
 * Turns a plan into gate entries for its transmitting ports, one port at a time. framesByPort
 * groups the planned hops, assignQueues gives the frames their classes, windowsOf lays the slots
 * out as stretches of the cycle, guardedEntries shuts the gates ahead of the windows, and
 * withinLimits holds the result against the device. PortGateList carries the data between these
 * steps, so its frames, classes and guard band must be filled in before the entries are computed.
 * Times are in nanoseconds once the plan's cycle and slot length have been multiplied by 1000. The
 * first port that fails ends the build with a reason.
 */
#include "gcl/gatecontrollist.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <utility>

namespace vivivu {

namespace {

// The longest frame of another class, 1,522 bytes, with its preamble, start
// delimiter and inter-frame gap.
constexpr int64_t LongestFrameBits = (1522 + 20) * 8;

// A stretch of the cycle with one gate state; `timeTriggered` tells the
// windows of the time-triggered classes from the time between them.
struct Stretch
{
    // Bit i opens class i, as in GateEntry.
    uint8_t gates = 0;
    bool timeTriggered = false;
    // In nanoseconds. The start is not stored: it is the sum of the lengths before this stretch,
    // so dropping or reordering stretches shifts all that follow.
    int64_t length = 0;
};

// The remainder in [0, b) for a positive b, also when a is negative, where % alone gives a
// negative result: floorMod(-1, 8) is (-1 + 8) % 8 = 7.
int64_t floorMod(int64_t a, int64_t b)
{
    return ((a % b) + b) % b;
}

// Rounds up, for a from 0 and a positive b: ceilDiv(12336, 10) is 12345 / 10 = 1234.
int64_t ceilDiv(int64_t a, int64_t b)
{
    return (a + b - 1) / b;
}

// Keeps the list free of empty stretches and of equal neighbours. Both the gates and the flag must
// match, so a window never melts into a gap and guardedEntries can still find the border. The last
// and first stretch are not joined, although they meet at the cycle's end.
void appendMerged(std::vector<Stretch> &stretches, const Stretch &s)
{
    if (s.length == 0)
        return;
    if (!stretches.empty() && stretches.back().gates == s.gates
        && stretches.back().timeTriggered == s.timeTriggered)
        stretches.back().length += s.length;
    else
        stretches.push_back(s);
}

// The time-triggered windows of the port over [0, cycle): each frame opens
// its class for one slot from its folded start; a slot past the cycle's end
// goes on at its start.
std::vector<Stretch> windowsOf(const PortGateList &port, int64_t cycle, int64_t slot, uint8_t other)
{
    // Sorted by time, then class, then change, so at one instant a class closes (-1) before it
    // opens again (+1). The stretch between the two has no length and appendMerged drops it, which
    // makes back-to-back slots of a class one window.
    std::vector<std::pair<int64_t, std::pair<int, int>>> events; // time, (class, +1/-1)
    const auto open = [&](int64_t from, int64_t to, int tc) {
        events.push_back({from, {tc, 1}});
        events.push_back({to, {tc, -1}});
    };
    // A slot longer than the cycle opens its class for one full cycle; without the limit the part
    // past the end could itself run past the cycle.
    const int64_t length = std::min(slot, cycle);
    for (size_t i = 0; i < port.frames.size(); ++i) {
        // Slots are counted on beyond one cycle, so the start is folded: with slots of 125,000 ns
        // in a cycle of 1,000,000 ns, slot 9 starts at 1,125,000, which becomes 125,000.
        const int64_t start = floorMod(int64_t(port.frames[i].txSlot) * slot, cycle);
        const int tc = port.frameClass[i];
        if (start + length <= cycle) {
            open(start, start + length, tc);
        } else {
            // With slots of 300,000 ns in a cycle of 1,000,000 ns, slot 3 runs from 900,000 to
            // 1,200,000 and becomes the windows [900,000, 1,000,000) and [0, 200,000).
            open(start, cycle, tc);
            open(0, start + length - cycle, tc);
        }
    }
    std::sort(events.begin(), events.end());
    std::vector<Stretch> stretches;
    // Counts rather than flags, because frames of one class can overlap in time: the gate may
    // close only when the last of them ends. The classes index this array, so they must lie in 0
    // to 7.
    std::array<int, 8> openCount{};
    int64_t at = 0;
    const auto stateNow = [&] {
        uint8_t gates = 0;
        for (int tc = 0; tc < 8; ++tc) {
            if (openCount[size_t(tc)] > 0)
                gates |= uint8_t(1u << tc);
        }
        // While any time-triggered class is open the other classes stay shut; they get the time in
        // which none is.
        return gates == 0 ? Stretch{other, false, 0} : Stretch{gates, true, 0};
    };
    // The state before an event holds from the previous event up to it, so the stretch is taken
    // before the count changes.
    for (const auto &[time, change] : events) {
        Stretch s = stateNow();
        s.length = time - at;
        appendMerged(stretches, s);
        at = time;
        openCount[size_t(change.first)] += change.second;
    }
    // From the last event to the cycle's end. A port without frames gets the whole cycle as one
    // gap here.
    Stretch rest = stateNow();
    rest.length = cycle - at;
    appendMerged(stretches, rest);
    return stretches;
}

// Closes every gate for `guard` before each time-triggered window, taking the
// time from the end of the gap before it (all of a shorter gap), round the
// cycle's end too. Returns the entries from the cycle's start.
std::vector<GateEntry>
guardedEntries(const std::vector<Stretch> &stretches, int64_t cycle, int64_t guard)
{
    const auto firstWindow = std::find_if(
        stretches.begin(), stretches.end(), [](const Stretch &s) { return s.timeTriggered; });
    std::vector<Stretch> guarded;
    int64_t rotation = 0; // where `guarded` starts in the cycle
    if (firstWindow == stretches.end() || guard == 0) {
        guarded = stretches;
    } else {
        // From the first window round to it again, so that every gap is
        // followed by the window it guards.
        std::vector<Stretch> round;
        // The time before the first window, 0 when the cycle starts with one.
        for (auto s = stretches.begin(); s != firstWindow; ++s)
            rotation += s->length;
        for (auto s = firstWindow; s != stretches.end(); ++s)
            appendMerged(round, *s);
        // The gap at the cycle's end and the one at its start become a single stretch here, so the
        // guard is measured against their joint length.
        for (auto s = stretches.begin(); s != firstWindow; ++s)
            appendMerged(round, *s);
        for (size_t i = 0; i < round.size(); ++i) {
            const Stretch &s = round[i];
            // The index wraps, so the last gap sees the first window as its follower. Windows
            // themselves pass unchanged: where windows of two classes touch, no guard comes
            // between them.
            const bool beforeWindow = round[(i + 1) % round.size()].timeTriggered;
            if (s.timeTriggered || !beforeWindow) {
                guarded.push_back(s);
                continue;
            }
            // With a guard of 12,336 ns, a gap of 100,000 ns stays open for 87,664 ns and is then
            // shut for 12,336. A gap of 10,000 ns is shut throughout, and its open part of length
            // 0 is dropped.
            const int64_t closed = std::min(guard, s.length);
            appendMerged(guarded, {s.gates, false, s.length - closed});
            appendMerged(guarded, {0, false, closed});
        }
    }
    // Back to the cycle's start: the stretch across the cycle's end is split.
    std::vector<GateEntry> tail;
    std::vector<GateEntry> head;
    int64_t at = rotation;
    // Pieces before the cycle's end go to the tail; those beyond it go to the head, moved back by
    // one cycle. In a cycle of 1000 a piece from 900 with length 200 becomes 100 at 900 in the
    // tail and 100 at 0 in the head.
    for (const Stretch &s : guarded) {
        const int64_t end = at + s.length;
        if (at < cycle) {
            const int64_t before = std::min(end, cycle) - at;
            tail.push_back({s.gates, before, at});
            if (end > cycle)
                head.push_back({s.gates, end - cycle, 0});
        } else {
            head.push_back({s.gates, s.length, at - cycle});
        }
        at = end;
    }
    std::vector<GateEntry> entries;
    // Head before tail puts the entries in order of their start.
    for (const std::vector<GateEntry> *part : {&head, &tail}) {
        for (const GateEntry &e : *part) {
            if (e.intervalNs == 0)
                continue;
            // Only the gates count now, whatever the stretches were for. The merged entry keeps
            // the earlier start.
            if (!entries.empty() && entries.back().gates == e.gates)
                entries.back().intervalNs += e.intervalNs;
            else
                entries.push_back(e);
        }
    }
    return entries;
}

// Reports the first limit broken. Starts and the cycle on the tick put the intervals on it too,
// since an interval is the distance to the next start or to the cycle's end. The options must have
// a tick other than 0, which is a divisor here.
bool withinLimits(const PortGateList &port,
                  const GclOptions &options,
                  int64_t cycle,
                  std::string &reason)
{
    const std::string name = gatePortName(port);
    if (int64_t(port.entries.size()) > options.maxEntries) {
        reason = name + ": " + std::to_string(port.entries.size())
                 + " gate control entries, more than the device's "
                 + std::to_string(options.maxEntries);
        return false;
    }
    if (cycle % options.tickNs != 0) {
        reason = name + ": the cycle of " + std::to_string(cycle)
                 + " ns is not on the device's tick of " + std::to_string(options.tickNs) + " ns";
        return false;
    }
    for (size_t i = 0; i < port.entries.size(); ++i) {
        const GateEntry &e = port.entries[i];
        const std::string entry = name + ": entry " + std::to_string(i) + " (from "
                                  + std::to_string(e.startNs) + " ns, "
                                  + std::to_string(e.intervalNs) + " ns)";
        if (e.intervalNs < options.minIntervalNs) {
            reason = entry + " is shorter than the device's least interval of "
                     + std::to_string(options.minIntervalNs) + " ns";
            return false;
        }
        if (e.intervalNs > options.maxIntervalNs) {
            reason = entry + " is longer than the device's longest interval of "
                     + std::to_string(options.maxIntervalNs) + " ns";
            return false;
        }
        if (e.startNs % options.tickNs != 0) {
            reason = entry + " does not start on the device's tick of "
                     + std::to_string(options.tickNs) + " ns";
            return false;
        }
    }
    return true;
}

std::string frameName(const QueuedFrame &frame)
{
    return "flow " + std::to_string(frame.flow) + " seq " + std::to_string(frame.seq);
}

std::string frameText(const QueuedFrame &frame)
{
    return frameName(frame) + " (received in slot " + std::to_string(frame.rxSlot)
           + ", sent in slot " + std::to_string(frame.txSlot) + ")";
}

std::string classesText(const std::vector<int> &classes)
{
    std::string text;
    for (const int tc : classes)
        text += (text.empty() ? "" : ",") + std::to_string(tc);
    return text;
}

// The port's frames, each sent once per planned hop.
std::map<std::pair<int32_t, int32_t>, std::vector<QueuedFrame>> framesByPort(const PlanFile &plan)
{
    // The key (node, port) sorts the map, and buildGateControlLists takes its port order from it.
    std::map<std::pair<int32_t, int32_t>, std::vector<QueuedFrame>> frames;
    for (const PlanInstance &instance : plan.instances) {
        const PlanTalker &talker = instance.talker;
        // A talker receives nothing, so its transmit slot stands in for the receive slot as well.
        frames[{talker.nodeID, talker.outport}].push_back(
            {instance.flowID, instance.seq, talker.txslotID, talker.txslotID});
        for (const PlanBridge &bridge : instance.bridges)
            frames[{bridge.nodeID, bridge.outport}].push_back(
                {instance.flowID, instance.seq, bridge.rxslotID, bridge.txslotID});
    }
    return frames;
}

} // namespace

// The high four bits come first: classes 7 and 0 open give 0x81.
std::string gateStatesText(uint8_t gates)
{
    const char *digits = "0123456789abcdef";
    return std::string("0x") + digits[gates >> 4] + digits[gates & 15];
}

std::string gatePortName(const PortGateList &port)
{
    const std::string node = "node " + std::to_string(port.node);
    return (port.nodeName.empty() ? node : port.nodeName + " (" + node + ")") + " port "
           + std::to_string(port.port);
}

// The lists are reset first, so earlier contents are lost even on failure. Ports finished before
// the failing one stay in `lists`; only a return of 0 means that it is complete.
int buildGateControlLists(const PlanFile &plan,
                          const GclNetwork &network,
                          const InterfaceMap &interfaces,
                          const GclOptions &options,
                          GateControlLists &lists,
                          std::string &reason)
{
    lists = GateControlLists();
    if (!checkGclOptions(options, reason))
        return -1;
    // Both are needed below: the cycle is a divisor when slots are folded.
    if (plan.schedCycle == 0 || plan.slotLen == 0) {
        reason = "the plan has no cycle or no slot length";
        return -1;
    }
    // Widened before multiplying: a cycle of 5,000,000 microseconds is 5,000,000,000 ns, more than
    // 32 bits hold.
    lists.cycleNs = int64_t(plan.schedCycle) * 1000;
    lists.slotNs = int64_t(plan.slotLen) * 1000;
    lists.options = options;
    uint8_t timeTriggered = 0;
    for (const int tc : options.ttClasses)
        timeTriggered |= uint8_t(1u << tc);
    // With 8 classes and class 7 time-triggered this is 0xff without 0x80, so 0x7f.
    const uint8_t other = uint8_t(((1u << options.classes) - 1) & ~unsigned(timeTriggered));

    std::map<int32_t, std::set<std::string>> namesOfNode;
    for (auto &[at, frames] : framesByPort(plan)) {
        PortGateList port;
        port.node = at.first;
        port.port = at.second;
        const auto named = network.names.nodes.find(port.node);
        if (named != network.names.nodes.end())
            port.nodeName = named->second.name;
        const auto rate = network.bandwidthMbps.find(at);
        if (rate != network.bandwidthMbps.end())
            port.bandwidthMbps = rate->second;
        const InterfaceName interface = interfaceNameOf(
            interfaces, port.nodeName, port.node, port.port);
        port.interfaceName = interface.name;
        if (interface.cut)
            lists.notes.push_back(gatePortName(port) + " is named " + interface.name
                                  + ", shortened to the 15 bytes of an interface name");
        // Tested on the final name, so two names that become equal by shortening are caught too.
        // Different nodes may use the same name.
        if (!namesOfNode[port.node].insert(port.interfaceName).second) {
            reason = gatePortName(port) + ": the interface name " + port.interfaceName
                     + " is another port's of the node too";
            return -1;
        }

        QueueAssignment queues;
        if (!assignQueues(frames, options.ttClasses, plan.slotLen, plan.schedCycle, queues)) {
            const QueuedFrame &a = frames[queues.first];
            const QueuedFrame &b = frames[queues.second];
            // Receive slots are compared folded into the cycle: with a cycle of 1000 and slots of
            // 125, slots 1 and 9 both give 125 and count as one slot.
            const bool together = floorMod(int64_t(a.rxSlot) * plan.slotLen, plan.schedCycle)
                                  == floorMod(int64_t(b.rxSlot) * plan.slotLen, plan.schedCycle);
            reason = gatePortName(port) + ": frames " + frameText(a) + " and " + frameText(b)
                     + (together ? " arrive in one slot, in no certain order,"
                                 : " would leave in another order than they arrive,")
                     + " and the time-triggered classes " + classesText(options.ttClasses)
                     + " are not enough to keep every frame in order; give more time-triggered "
                       "classes";
            return -1;
        }
        std::string others;
        // Only frames outside the first time-triggered class are listed; a port with none gets no
        // note.
        for (size_t i = 0; i < frames.size(); ++i) {
            if (queues.classOf[i] != options.ttClasses.front())
                others += (others.empty() ? "" : ", ") + frameName(frames[i]) + " in class "
                          + std::to_string(queues.classOf[i]);
        }
        if (!others.empty())
            lists.notes.push_back(gatePortName(port) + ": " + others
                                  + ", the other frames in class "
                                  + std::to_string(options.ttClasses.front()));
        // Moved only now, since the texts above still read `frames`. The two vectors run in
        // parallel: frameClass[i] belongs to frames[i], and windowsOf relies on it.
        port.frames = std::move(frames);
        port.frameClass = std::move(queues.classOf);

        // A given guard band is taken as it is, 0 included, without rounding to the tick; entries
        // that it puts off the tick are refused by withinLimits.
        if (options.guardBandNs) {
            port.guardBandNs = *options.guardBandNs;
        } else if (port.bandwidthMbps <= 0) {
            reason = gatePortName(port)
                     + ": the input gives no link rate, so the guard band cannot be the time "
                       "of a longest frame; give it with --guard-band NS";
            return -1;
        } else {
            // A longest frame, rounded up to the ns and then to the device's tick.
            const int64_t ns = ceilDiv(LongestFrameBits * 1000, port.bandwidthMbps);
            // Bits times 1000 over Mbit/s gives ns: 12,336 bits take 12,336 ns at 1000 Mbit/s and
            // 123,360 ns at 100. On a tick of 10 ns the first becomes 12,340.
            port.guardBandNs = ceilDiv(ns, options.tickNs) * options.tickNs;
        }
        port.entries = guardedEntries(
            windowsOf(port, lists.cycleNs, lists.slotNs, other), lists.cycleNs, port.guardBandNs);
        if (!withinLimits(port, options, lists.cycleNs, reason))
            return -1;
        lists.ports.push_back(std::move(port));
    }
    return 0;
}

} // namespace vivivu
