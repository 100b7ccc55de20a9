#include "plan/conflictresolve.h"

#include "core/numbertext.h"
#include "core/reasonwording.h"
#include "core/resultcodes.h"
#include "core/tracesink.h"

#include <algorithm>
#include <limits>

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

// The slots 0 .. last, all free at the start. A search at one port passes at
// most as many used cells as there are hops, plus one cell per look-ahead hop,
// so it never goes further than `reach` past the latest window start there:
// cells are held up to that bound only (a window end far in the future costs
// no memory), and any later cell reads as free.
class SlotTable
{
public:
    SlotTable(int32_t last, int32_t reach)
        : cells(size_t(std::min(last, reach)) + 1)
        , last(last)
    {
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i].index = int32_t(i);
    }

    bool isUsed(int32_t s) const { return size_t(s) < cells.size() && cells[size_t(s)].used; }
    void mark(int32_t s) { setUsed(s, true); }
    void unmark(int32_t s) { setUsed(s, false); }

    // The smallest free slot at or after `from` (from >= 0); last + 1 when none.
    int32_t firstFreeFrom(int32_t from) const
    {
        int32_t s = from;
        while (s <= last && isUsed(s))
            ++s;
        return s;
    }

private:
    void setUsed(int32_t s, bool value)
    {
        if (size_t(s) < cells.size())
            cells[size_t(s)].used = value;
    }

    std::vector<SlotCell> cells;
    int32_t last;
};

// The latest window start at the port plus room for every hop twice.
int32_t reachableSlots(const LookAheadWindows &talkers, const LookAheadWindows &bridges)
{
    int64_t latest = 0;
    for (const LookAheadWindows *kind : {&talkers, &bridges}) {
        for (const SlotWindow &w : kind->windows)
            latest = std::max<int64_t>(latest, w.start);
    }
    const int64_t hops = int64_t(talkers.windows.size() + bridges.windows.size());
    return int32_t(std::min<int64_t>(latest + 2 * hops + 2, std::numeric_limits<int32_t>::max()));
}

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

int conflictResolve(PortToResolve &port, int32_t maxSlot, std::string &reason)
{
    trace("conflictResolve");
    const LookAheadWindows talkerWindows = collectWindows(port, true);
    const LookAheadWindows bridgeWindows = collectWindows(port, false);
    SlotTable table(maxSlot, reachableSlots(talkerWindows, bridgeWindows));
    const std::string where = " at " + portName(port.nodeID, port.outport);

    for (size_t c = 0; c < port.instances.size(); ++c) {
        const TTStreamInstance &current = *port.instances[c];
        const bool talker = port.hops[c].isTalker();
        const SlotWindow h = hopWindow(current, port.hops[c]);
        trace("冲突窗口: [", h.start, ",", h.end, "]");

        const std::string who = instanceName(current) + where;
        const auto fail = [&](Check check, const std::string &why) {
            trace("line:", talker ? check.talker : check.bridge, "CONFLICT_RESOLVE_FAIL");
            reason = who + ": " + why;
            return Unschedulable;
        };

        if (h.start < 0 || h.start > maxSlot)
            return fail(NoFreeSlot,
                        "its window " + windowText(h) + " starts outside the slot table 0.."
                            + std::to_string(maxSlot));
        int32_t s = h.start;
        while (table.isUsed(s)) {
            ++s;
            if (s > maxSlot) {
                reason = who + ": the search for a free slot in its window " + windowText(h)
                         + " ran past the last slot " + std::to_string(maxSlot);
                return Unschedulable;
            }
            if (s > h.end)
                return fail(NoFreeSlot, "no free slot in its window " + windowText(h));
        }

        const LookAheadWindows &later = talker ? talkerWindows : bridgeWindows;
        for (uint32_t k = later.begin[c + 1]; k < later.windows.size(); ++k) {
            const SlotWindow &o = later.windows[k];
            if (o.start == h.start && o.end < h.end) {
                s = table.firstFreeFrom(s + 1);
                if (s > h.end || s > maxSlot)
                    return fail(SameStartRule,
                                "leaving a slot to " + instanceName(*port.instances[later.owner[k]])
                                    + " (window " + windowText(o)
                                    + ") leaves no free slot in its window " + windowText(h));
            } else if (o.start < h.start && h.start <= o.end && o.end < h.end) {
                const int32_t t = o.start < 0 ? -1 : table.firstFreeFrom(o.start);
                if (t < 0 || t > maxSlot || t > o.end)
                    return fail(LaterWindowFull,
                                "the later " + instanceName(*port.instances[later.owner[k]])
                                    + " has no free slot in its window " + windowText(o));
                trace("temptxslot", t);
                table.mark(t);
                s = table.firstFreeFrom(s);
                table.unmark(t);
                if (s > h.end || s > maxSlot)
                    return fail(ReservationRule,
                                "keeping slot " + std::to_string(t) + " for "
                                    + instanceName(*port.instances[later.owner[k]])
                                    + " leaves no free slot in its window " + windowText(h));
            }
        }

        trace("冲突窗口分配时隙:", s);
        assignSlot(port, c, s);
        table.mark(s);
    }
    return Success;
}

} // namespace vivivu
