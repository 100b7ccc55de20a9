#include "plan/conflictresolve.h"

#include "plan/lookahead.h"

#include "core/numbertext.h"
#include "core/reasonwording.h"
#include "core/resultcodes.h"
#include "core/tracesink.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace vivivu {

namespace {

// Numbers of the failing checks for a talker hop and a bridge hop; they go to
// the trace only, where they identify which check refused the port.
struct Check
{
    int talker;
    int bridge;
};
constexpr Check NoFreeSlot{465, 556};
constexpr Check SameStartRule{486, 580};
constexpr Check LaterWindowFull{500, 594};
constexpr Check ReservationRule{512, 607};

// The later instances' windows at the port, flattened for the look-ahead scan:
// member i owns windows[begin[i]] .. windows[begin[i + 1] - 1].
struct LookAheadWindows
{
    std::vector<SlotWindow> windows;
    std::vector<uint32_t> owner;
    std::vector<uint32_t> begin;
};

// The hops each member offers to the look-ahead of a hop of the given kind: the
// talker of every path at the port, or every bridge at the port in path order.
LookAheadWindows collectWindows(const PortToResolve &port, bool talkerKind)
{
    LookAheadWindows result;
    result.begin.reserve(port.instances.size() + 1);
    for (uint32_t i = 0; i < port.instances.size(); ++i) {
        result.begin.push_back(uint32_t(result.windows.size()));
        for (const DataPath &path : port.instances[i]->paths) {
            if (talkerKind) {
                if (path.talkerID == port.nodeID && path.outport == port.outport) {
                    result.windows.push_back(path.txWin);
                    result.owner.push_back(i);
                }
                continue;
            }
            for (const BridgeHop &bridge : path.bridges) {
                if (bridge.nodeID == port.nodeID && bridge.outport == port.outport) {
                    result.windows.push_back(bridge.win);
                    result.owner.push_back(i);
                }
            }
        }
    }
    result.begin.push_back(uint32_t(result.windows.size()));
    return result;
}

// The used slots of the port, as maximal runs of consecutive slots (first slot
// to last slot): sized by the hops at the port, whatever their slot numbers.
// Every slot not in a run is free.
class UsedSlots
{
public:
    // The smallest free slot at or after `from`.
    int64_t firstFreeFrom(int64_t from) const
    {
        auto run = runs.upper_bound(from);
        if (run == runs.begin())
            return from;
        --run;
        return run->second >= from ? run->second + 1 : from;
    }

    // Marks a free slot used.
    void mark(int64_t s)
    {
        const auto next = runs.upper_bound(s);
        const bool joinsNext = next != runs.end() && next->first == s + 1;
        const auto previous = next == runs.begin() ? runs.end() : std::prev(next);
        const bool joinsPrevious = previous != runs.end() && previous->second == s - 1;
        if (joinsPrevious && joinsNext) {
            previous->second = next->second;
            runs.erase(next);
        } else if (joinsPrevious) {
            previous->second = s;
        } else if (joinsNext) {
            const int64_t last = next->second;
            runs.erase(next);
            runs.emplace(s, last);
        } else {
            runs.emplace(s, s);
        }
    }

private:
    std::map<int64_t, int64_t> runs;
};

void assignSlot(const PortToResolve &port, size_t member, int32_t s)
{
    TTStreamInstance &instance = *port.instances[member];
    const HopRef hop = port.hops[member];
    if (hop.isTalker()) {
        for (DataPath &path : instance.paths) {
            if (path.talkerID == port.nodeID && path.outport == port.outport) {
                path.txSlot = s;
                path.txWin = SlotWindow::fromStartEnd(s, s);
            }
        }
        return;
    }
    for (size_t p = hop.path; p < instance.paths.size(); ++p) {
        for (BridgeHop &bridge : instance.paths[p].bridges) {
            if (bridge.nodeID == port.nodeID && bridge.outport == port.outport) {
                bridge.txSlot = s;
                bridge.win = SlotWindow::fromStartEnd(s, s);
                break;
            }
        }
    }
}

} // namespace

int conflictResolve(PortToResolve &port,
                    int32_t maxSlot,
                    std::string &reason,
                    FailureRecord *failure)
{
    trace("conflictResolve");
    const LookAheadWindows talkerWindows = collectWindows(port, true);
    const LookAheadWindows bridgeWindows = collectWindows(port, false);
    const LookAheadIndex talkerIndex(talkerWindows.windows);
    const LookAheadIndex bridgeIndex(bridgeWindows.windows);
    UsedSlots table;
    const std::string where = " at " + portName(port.nodeID, port.outport);

    for (size_t c = 0; c < port.instances.size(); ++c) {
        const TTStreamInstance &current = *port.instances[c];
        const bool talker = port.hops[c].isTalker();
        const SlotWindow h = hopWindow(current, port.hops[c]);
        trace("冲突窗口: [", h.start, ",", h.end, "]");

        const std::string who = instanceName(current) + where;
        // The look-ahead rules refuse the instance for the sake of a later one.
        const auto record = [&](const TTStreamInstance *later) {
            if (!failure)
                return;
            *failure = FailureRecord();
            failure->kind = FailureKind::NoFreeSlot;
            failure->flow = current.flowID;
            failure->seq = current.seq;
            failure->node = port.nodeID;
            failure->port = port.outport;
            failure->window = h;
            if (later)
                failure->instances = {{current.flowID, current.seq}, {later->flowID, later->seq}};
        };
        const auto fail
            = [&](Check check, const std::string &why, const TTStreamInstance *later = nullptr) {
                  trace("line:", talker ? check.talker : check.bridge, "CONFLICT_RESOLVE_FAIL");
                  reason = who + ": " + why;
                  record(later);
                  return Unschedulable;
              };

        if (h.start < 0 || h.start > maxSlot)
            return fail(NoFreeSlot,
                        "its window " + windowText(h) + " starts outside the slot table 0.."
                            + std::to_string(maxSlot));
        // The first free slot from the window's start, stepping over used
        // slots one by one: the first step past the table or past the window
        // fails.
        int64_t s = table.firstFreeFrom(h.start);
        if (s > h.start) {
            const int64_t failsAt
                = std::max<int64_t>(int64_t(h.start) + 1, std::min(maxSlot, h.end) + int64_t(1));
            if (failsAt <= s) {
                if (failsAt > maxSlot) {
                    reason = who + ": the search for a free slot in its window " + windowText(h)
                             + " ran past the last slot " + std::to_string(maxSlot);
                    record(nullptr);
                    return Unschedulable;
                }
                return fail(NoFreeSlot, "no free slot in its window " + windowText(h));
            }
        }

        const LookAheadWindows &later = talker ? talkerWindows : bridgeWindows;
        const LookAheadIndex &index = talker ? talkerIndex : bridgeIndex;
        for (int64_t next = index.next(later.begin[c + 1], h); next >= 0;
             next = index.next(size_t(next) + 1, h)) {
            const size_t k = size_t(next);
            const SlotWindow &o = later.windows[k];
            const TTStreamInstance *owner = port.instances[later.owner[k]];
            if (o.start == h.start) {
                s = table.firstFreeFrom(s + 1);
                if (s > h.end || s > maxSlot)
                    return fail(SameStartRule,
                                "leaving a slot to " + instanceName(*owner) + " (window "
                                    + windowText(o) + ") leaves no free slot in its window "
                                    + windowText(h),
                                owner);
            } else {
                const int64_t t = o.start < 0 ? -1 : table.firstFreeFrom(o.start);
                if (t < 0 || t > maxSlot || t > o.end)
                    return fail(LaterWindowFull,
                                "the later " + instanceName(*owner)
                                    + " has no free slot in its window " + windowText(o),
                                owner);
                trace("temptxslot", t);
                // s is free; with t held for the later instance, it moves on
                // only when it is t.
                if (s == t)
                    s = table.firstFreeFrom(t + 1);
                if (s > h.end || s > maxSlot)
                    return fail(ReservationRule,
                                "keeping slot " + std::to_string(t) + " for " + instanceName(*owner)
                                    + " leaves no free slot in its window " + windowText(h),
                                owner);
            }
        }

        trace("冲突窗口分配时隙:", s);
        assignSlot(port, c, int32_t(s));
        table.mark(s);
    }
    return Success;
}

} // namespace vivivu
