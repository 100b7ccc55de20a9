/*
 * Turns the verdicts of a failed search into sentences and detail lines for the user. Apart from
 * one arc test, the public functions take the instances, the model and a verdict such as an
 * overload or a hop index, and return text without changing any of them. The slots reported as
 * left come from the model's current ranges, while windows come from the instances passed in, so
 * the two can differ for the same hop. The helpers in the unnamed namespaces format ports, ranges
 * and arcs and collect the windows that the tests for a single instance compare.
 */
#include "search/searchreasons.h"

#include "core/numbertext.h"
#include "core/porthops.h"
#include "core/reasonwording.h"

#include <algorithm>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

namespace vivivu {

namespace {

// How many instances a list of details names before it only counts the rest.
constexpr size_t DetailLines = 30;

std::string portText(const SearchModel &model, uint32_t port)
{
    return portName(model.ports[port].nodeID, model.ports[port].outport);
}

// Both ends belong to the range, so a single slot 7 reads "7..7".
std::string rangeText(const SlotRange &range)
{
    return std::to_string(range.lo) + ".." + std::to_string(range.hi);
}

// One line per instance at the port whose slots left pass `named`, with its
// window there, at most DetailLines of them and a count of the rest.
template<typename Named>
void appendPortInstances(std::vector<std::string> &lines,
                         const std::vector<TTStreamInstance> &instances,
                         const SearchModel &model,
                         uint32_t port,
                         Named &&named)
{
    size_t count = 0;
    // The hops of a port are the stretch of portHops from portBegin[port] up to, but not
    // including, portBegin[port + 1], so portBegin holds one entry more than there are ports.
    for (uint32_t k = model.portBegin[port]; k < model.portBegin[port + 1]; ++k) {
        const uint32_t hop = model.portHops[k];
        const SlotRange r = model.range[hop];
        // The test on the range comes first, so count grows only for ranges that pass it, and it
        // goes on growing after the lines run out. With 34 matches, 30 are listed and the last
        // line says "and 4 more".
        if (!named(r) || count++ >= DetailLines)
            continue;
        const TTStreamInstance &instance = instances[model.hopInstance[hop]];
        // The lookup has to succeed, because its result is used without a test; the hop comes from
        // this port's own list.
        const std::optional<HopRef> at
            = findHop(instance, model.ports[port].nodeID, model.ports[port].outport);
        lines.push_back("  " + instanceName(instance) + ": window "
                        + windowText(hopWindow(instance, *at)) + ", slots " + rangeText(r)
                        + " left");
    }
    if (count > DetailLines)
        lines.push_back("  ... and " + std::to_string(count - DetailLines) + " more");
}

// A window of the intermediate file and what it bounds: a transmit hop (by its
// port) or a listener (by the port of the last bridge before it).
struct WindowOf
{
    uint32_t key;
    SlotWindow window;
    std::string where;
};

// Node and outport have 16 bits each, so the key is unique per port: node 1, outport 2 gives
// 65538.
uint32_t key(uint16_t node, uint16_t outport)
{
    return uint32_t(node) << 16 | outport;
}

// Lists the windows path by path: talker, bridges in order, listener. A port shared by several
// paths appears once for each of them under the same key, which lets the caller compare what the
// paths demand of one hop. Every path must have at least one bridge, since the listener's window
// is filed under the last one.
std::vector<WindowOf> windowsOf(const TTStreamInstance &instance)
{
    std::vector<WindowOf> windows;
    for (size_t p = 0; p < instance.paths.size(); ++p) {
        const DataPath &path = instance.paths[p];
        const std::string ofPath = " (path " + std::to_string(p + 1) + ")";
        windows.push_back({key(path.talkerID, path.outport),
                           path.txWin,
                           portName(path.talkerID, path.outport) + ofPath});
        for (const BridgeHop &bridge : path.bridges)
            windows.push_back({key(bridge.nodeID, bridge.outport),
                               bridge.win,
                               portName(bridge.nodeID, bridge.outport) + ofPath});
        // A listener has no transmit port of its own. Its receive window limits the slot of the
        // last bridge, so it shares that bridge's key and is compared with the bridge's own
        // window.
        const BridgeHop &last = path.bridges.back();
        windows.push_back({key(last.nodeID, last.outport),
                           path.rxWin,
                           "listener " + inportName(path.listenerID, path.inport) + ofPath});
    }
    return windows;
}

// Returns an empty string when no path repeats a port. The set is made anew for each path, because
// two paths of one instance may share a port; only a repeat within the same path counts.
std::string passedTwice(const TTStreamInstance &instance)
{
    for (size_t p = 0; p < instance.paths.size(); ++p) {
        const DataPath &path = instance.paths[p];
        std::unordered_set<uint32_t> seen{key(path.talkerID, path.outport)};
        for (const BridgeHop &bridge : path.bridges) {
            if (!seen.insert(key(bridge.nodeID, bridge.outport)).second)
                return "its path " + std::to_string(p + 1) + " passes "
                       + portName(bridge.nodeID, bridge.outport) + " twice";
        }
    }
    return {};
}

// Windows of one hop, in the order of the first of them: the first with the
// latest start and the first with the earliest end.
std::string windowsThatDoNotMeet(const std::vector<WindowOf> &windows)
{
    // Intervals have a slot in common exactly when the latest start is not after the earliest end,
    // so these two windows are enough to decide for any number of them. Windows 0..10, 5..20 and
    // 12..30 give start 12 and end 10, and the message names 0..10 and 12..30. The pointers refer
    // to elements of the caller's vector, which stays unchanged meanwhile.
    struct Extremes
    {
        const WindowOf *latestStart;
        const WindowOf *earliestEnd;
    };
    std::vector<Extremes> hops;
    // Maps a port key to its place in hops. The vector keeps the order of first appearance, which
    // the hash map would not, so the reported hop does not depend on hashing.
    std::unordered_map<uint32_t, size_t> index;
    for (const WindowOf &w : windows) {
        const auto [it, fresh] = index.emplace(w.key, hops.size());
        if (fresh) {
            hops.push_back({&w, &w});
            continue;
        }
        Extremes &e = hops[it->second];
        // The strict comparisons here and below keep the earlier window on a tie.
        if (w.window.start > e.latestStart->window.start)
            e.latestStart = &w;
        if (w.window.end < e.earliestEnd->window.end)
            e.earliestEnd = &w;
    }
    for (const Extremes &e : hops) {
        if (e.latestStart->window.start > e.earliestEnd->window.end)
            return "its windows " + windowText(e.earliestEnd->window) + " at "
                   + e.earliestEnd->where + " and " + windowText(e.latestStart->window) + " at "
                   + e.latestStart->where + " do not meet";
    }
    return {};
}

} // namespace

// The tests run from the most specific cause to the most general, and the first that applies gives
// the text. The order matters: an empty window would also fail the test for windows that do not
// meet, and then be named as both of them. emptyHop is used only by the last text, when no simpler
// cause was found.
std::string
aloneReason(const TTStreamInstance &instance, const SearchModel &model, uint32_t emptyHop)
{
    if (model.bufferBound == 0)
        return "the buffer bound B is 0 (the talker buffernum of the last path), so no bridge "
               "can transmit a frame after it receives it";
    if (std::string twice = passedTwice(instance); !twice.empty())
        return twice;
    const std::vector<WindowOf> windows = windowsOf(instance);
    for (const WindowOf &w : windows) {
        if (w.window.start > w.window.end)
            return "its window " + windowText(w.window) + " at " + w.where + " is empty";
    }
    for (const WindowOf &w : windows) {
        // Only a window wholly outside 0..maxSlot counts here; one that overlaps the table in part
        // still leaves slots to choose from.
        if (w.window.end < 0 || w.window.start > model.maxSlot)
            return "its window " + windowText(w.window) + " at " + w.where
                   + " lies outside the slot table 0.." + std::to_string(model.maxSlot);
    }
    if (std::string apart = windowsThatDoNotMeet(windows); !apart.empty())
        return apart;
    const std::string B = std::to_string(model.bufferBound);
    return "its windows are incompatible along a path: no slot is left at "
           + portText(model, model.hopPort[emptyHop]) + " when a frame spends "
           + (model.bufferBound == 1 ? "exactly 1 slot" : "1 to " + B + " slots")
           + " in each bridge (B = " + B + ")";
}

// The list of impossible instances must not be empty, and reasons runs parallel to it: its first
// entry explains the first instance listed. The others are only counted.
std::string impossibleAloneReason(const std::vector<TTStreamInstance> &instances,
                                  const std::vector<uint32_t> &impossible,
                                  const std::vector<std::string> &reasons)
{
    const std::string first = instanceName(instances[impossible.front()]);
    if (impossible.size() == 1)
        return first + " is impossible even alone: " + reasons.front();
    return std::to_string(impossible.size()) + " instances are impossible even alone, e.g. " + first
           + ": " + reasons.front();
}

std::string overloadReason(const SearchModel &model, uint32_t port, const SlotOverload &overload)
{
    return "port overload at " + portText(model, port) + ": " + std::to_string(overload.count)
           + " instances need slots " + std::to_string(overload.first) + ".."
           + std::to_string(overload.last);
}

std::vector<std::string> overloadDetails(const std::vector<TTStreamInstance> &instances,
                                         const SearchModel &model,
                                         uint32_t port,
                                         const SlotOverload &overload)
{
    // Both ends of the overload count, so slots 4..6 are 3 slots.
    std::vector<std::string> lines{
        std::to_string(overload.count) + " instances must transmit at " + portText(model, port)
        + " in the " + std::to_string(overload.last - overload.first + 1) + " slots "
        + std::to_string(overload.first) + ".." + std::to_string(overload.last)
        + " (their windows there, narrowed along their paths and by their other ports):"};
    // Only ranges wholly inside the interval are listed. An instance that can also go before or
    // after it does not have to take one of its slots.
    appendPortInstances(lines, instances, model, port, [&overload](const SlotRange &r) {
        return r.lo >= overload.first && r.hi <= overload.last;
    });
    return lines;
}

namespace {

std::string cycleText(const SlotCycle &cycle)
{
    return "the cycle of " + std::to_string(cycle.cycle()) + " us";
}

// The positions of an unrolled arc: "3..5", or "8..9 and 0..1" where it wraps.
std::string arcText(const IntervalOverload &arc, int64_t C)
{
    const auto range = [](int64_t a, int64_t b) {
        return a == b ? std::to_string(a) : std::to_string(a) + ".." + std::to_string(b);
    };
    // Brings the start into one cycle and keeps the length. With C = 10, the arc 13..15 becomes
    // 3..5, while 8..11 stays and runs past the end, so it is split into 8..9 and 0..1.
    const int64_t first = arc.first % C;
    const int64_t last = first + (arc.last - arc.first);
    if (last < C)
        return range(first, last);
    return range(first, C - 1) + " and " + range(0, last - C);
}

} // namespace

bool insideArc(const SlotRange &r, const IntervalOverload &arc, int64_t C)
{
    const int64_t width = int64_t(r.hi) - r.lo + 1;
    // A range as wide as the cycle reaches every position, so no arc confines it.
    if (width >= C)
        return false;
    // The arc may run past C, so the range is tried at its position in the first cycle and again
    // one cycle later. With C = 10 and the arc 8..11, slots 20..21 start at position 0, which
    // fails, then at 10, where 10..11 fits.
    for (int64_t a = r.lo % C; a < 2 * C; a += C) {
        if (a >= arc.first && a + width - 1 <= arc.last)
            return true;
    }
    return false;
}

// Compares the plain number of hops at the port with the capacity of a cycle, so unlike the reason
// for an arc it needs no ranges.
std::string cycleRoomReason(const SearchModel &model, uint32_t port)
{
    const uint64_t hops = model.portBegin[port + 1] - model.portBegin[port];
    const uint64_t room = model.cycle.capacity();
    return "port overload in the repeating cycle at " + portText(model, port) + ": "
           + std::to_string(hops) + " instances transmit there, but " + cycleText(model.cycle)
           + " has room for " + std::to_string(room) + (room == 1 ? " slot" : " slots") + " of "
           + std::to_string(model.cycle.slotLength()) + " us";
}

std::string
cyclePositionsReason(const SearchModel &model, uint32_t port, const IntervalOverload &overload)
{
    const int64_t C = int64_t(model.cycle.slotsPerCycle());
    // The arc is unrolled, so its length is a simple difference even where it wraps: 8..11 gives 4
    // positions.
    const int64_t positions = overload.last - overload.first + 1;
    return "port overload in the repeating cycle at " + portText(model, port) + ": "
           + std::to_string(overload.count) + " instances need the " + std::to_string(positions)
           + (positions == 1 ? " position " : " positions ") + arcText(overload, C) + " of "
           + cycleText(model.cycle) + " (" + std::to_string(C)
           + " slots; slots that differ by a multiple of " + std::to_string(C)
           + " transmit at the same time)";
}

std::vector<std::string> cycleOverloadDetails(const std::vector<TTStreamInstance> &instances,
                                              const SearchModel &model,
                                              uint32_t port,
                                              const IntervalOverload &overload)
{
    const int64_t C = int64_t(model.cycle.slotsPerCycle());
    std::vector<std::string> lines{"the instances at " + portText(model, port)
                                   + " with their windows there and the slots left to them:"};
    appendPortInstances(lines, instances, model, port, [&](const SlotRange &r) {
        // A count of 0 means that there is no arc to filter by, and then every hop at the port is
        // listed.
        return overload.count == 0 || insideArc(r, overload, C);
    });
    return lines;
}

std::string squeezedReason(const TTStreamInstance &instance, const SearchModel &model, uint32_t hop)
{
    return instanceName(instance) + " has no slot left at " + portText(model, model.hopPort[hop])
           + ": the other instances at its ports need every slot its windows allow";
}

// Shows both sides of the conflict: all windows of the squeezed instance, along all its paths,
// then the ranges that the other hops at the port where it ran out still have.
std::vector<std::string> squeezedDetails(const std::vector<TTStreamInstance> &instances,
                                         const SearchModel &model,
                                         uint32_t hop)
{
    const uint32_t squeezed = model.hopInstance[hop];
    const uint32_t port = model.hopPort[hop];
    std::vector<std::string> lines{instanceName(instances[squeezed]) + " has the windows:"};
    for (const WindowOf &w : windowsOf(instances[squeezed]))
        lines.push_back("  " + windowText(w.window) + " at " + w.where);
    lines.push_back("slots left to the other instances at " + portText(model, port) + ":");
    size_t named = 0;
    for (uint32_t k = model.portBegin[port]; k < model.portBegin[port + 1]; ++k) {
        const uint32_t other = model.portHops[k];
        // The squeezed hop itself is passed over before the counter moves, so the closing count
        // covers only the others.
        if (other == hop || named++ >= DetailLines)
            continue;
        lines.push_back("  " + instanceName(instances[model.hopInstance[other]]) + ": "
                        + rangeText(model.range[other]));
    }
    if (named > DetailLines)
        lines.push_back("  ... and " + std::to_string(named - DetailLines) + " more");
    return lines;
}

// The text in during follows "while the search" and must read on from there, with a verb in the
// past tense.
std::string outOfTimeReason(double seconds, const char *during)
{
    // A stream prints 2.5 as "2.5", where std::to_string would give "2.500000".
    std::ostringstream limit;
    limit << seconds;
    return "no plan found within the limit: the time limit of " + limit.str()
           + " s ran out while the search " + during + ", before it placed any instance";
}

std::string limitReason(const std::vector<TTStreamInstance> &instances,
                        const SearchModel &model,
                        const SearchOutcome &outcome,
                        const SearchLimits &limits)
{
    std::string reason
        = "no plan found within the limit: " + std::to_string(outcome.unplaced.size()) + " of "
          + std::to_string(model.instanceCount()) + " instances still without slots after "
          + std::to_string(outcome.steps) + " placements";
    // Running out of time takes precedence over an instance that could not be placed, and the step
    // limit is what remains when neither holds. A negative unplaceable means no such instance, so
    // the sign is tested before it serves as an index.
    if (outcome.outOfTime) {
        std::ostringstream seconds;
        seconds << limits.seconds;
        reason += " (time limit " + seconds.str() + " s)";
    } else if (outcome.unplaceable >= 0) {
        reason += " (no placement found for " + instanceName(instances[size_t(outcome.unplaceable)])
                  + " within the search's bound on its paths)";
    } else {
        reason += " (step limit)";
    }
    // The most contested port is named only if something was ejected there; with no ejections
    // there is no such port to report.
    if (outcome.mostContestedEjections > 0)
        reason += "; most contested: " + portText(model, outcome.mostContestedPort);
    return reason;
}

std::vector<std::string> limitDetails(const std::vector<TTStreamInstance> &instances,
                                      const SearchModel &model,
                                      const SearchOutcome &outcome)
{
    std::vector<std::string> lines{std::to_string(outcome.steps) + " placements, "
                                   + std::to_string(outcome.ejections) + " ejections"};
    if (outcome.mostContestedEjections > 0)
        lines.push_back("most contested: " + portText(model, outcome.mostContestedPort) + " ("
                        + std::to_string(outcome.mostContestedEjections) + " ejections)");
    lines.push_back("still without slots:");
    // The shorter of list and limit ends the loop, so an empty list leaves just the heading.
    for (size_t k = 0; k < std::min(outcome.unplaced.size(), DetailLines); ++k)
        lines.push_back("  " + instanceName(instances[outcome.unplaced[k]]));
    if (outcome.unplaced.size() > DetailLines)
        lines.push_back("  ... and " + std::to_string(outcome.unplaced.size() - DetailLines)
                        + " more");
    return lines;
}

} // namespace vivivu
