/*
 * Plans by handing one step, PlainLoop::calcConflictDegree, to runIterations. A step finds the
 * port with the highest conflict degree, lets plainConflictResolve give each instance there a
 * slot, revises the windows that depend on it, and carries the result from the port's copies into
 * the planner's instance list. The node list is then rebuilt from that list, so the next step
 * starts from consistent copies. startPlanning has to come first and finishPlan last.
 */
#include "referenceplanner.h"

#include "core/porthops.h"
#include "core/resultcodes.h"
#include "core/tracesink.h"
#include "plan/conflictdegree.h"
#include "plan/conflictdegreeloop.h"
#include "plan/conflictresolve.h"
#include "plan/flowstatusrevise.h"
#include "plan/ttplanner.h"

using namespace vivivu;

// Serves the instances in list order: slots already given are marked in the table, while instances
// still to come count through their windows. A failure returns at once, leaving the slots written
// for earlier instances in place.
int plainConflictResolve(PortToResolve &port, int32_t maxSlot)
{
    trace("conflictResolve");
    std::vector<SlotCell> table(size_t(maxSlot) + 1);
    for (size_t i = 0; i < table.size(); ++i)
        table[i].index = int32_t(i);
    const auto used = [&](int64_t s) {
        return s >= 0 && s <= maxSlot && table[size_t(s)].used;
    };
    // With no free slot left the result is maxSlot + 1, so callers compare it with maxSlot. A
    // negative start would come back unchanged, as used() is false outside the table.
    const auto firstFree = [&](int64_t s) {
        while (s <= maxSlot && used(s))
            ++s;
        return s;
    };
    for (size_t c = 0; c < port.instances.size(); ++c) {
        TTStreamInstance &current = *port.instances[c];
        const HopRef hop = port.hops[c];
        const bool talker = hop.isTalker();
        const SlotWindow h = hopWindow(current, hop);
        trace("冲突窗口: [", h.start, ",", h.end, "]");
        // The two numbers differ only in the trace line; the returned code is the same for talkers
        // and bridges.
        const auto fail = [talker](int talkerCheck, int bridgeCheck) {
            trace("line:", talker ? talkerCheck : bridgeCheck, "CONFLICT_RESOLVE_FAIL");
            return Unschedulable;
        };
        if (h.start < 0 || h.start > maxSlot)
            return fail(465, 556);
        int64_t s = h.start;
        while (used(s)) {
            ++s;
            // The table's end is tested before the window's end, and leaving the table returns
            // without a trace line.
            if (s > maxSlot)
                return Unschedulable;
            if (s > h.end)
                return fail(465, 556);
        }
        int result = Success;
        const auto lookAhead = [&](const SlotWindow &o) {
            if (result != Success)
                return;
            // A later window with the same start but an earlier end has less choice, so the
            // current instance gives up its slot. With h = [0,3], s = 0 and a later [0,1], s moves
            // to 1 if that is free. Each further window of this kind moves s again.
            if (o.start == h.start && o.end < h.end) {
                s = firstFree(s + 1);
                if (s > h.end || s > maxSlot)
                    result = fail(486, 580);
            } else if (o.start < h.start && h.start <= o.end && o.end < h.end) {
                // The later window opens earlier and closes inside this one, so its first free
                // slot t is kept for it while s is searched again. With slots 0 and 2 taken, h =
                // [1,2] and a later [0,1], t is 1 and s runs to 3, past the window's end: failure.
                const int64_t t = o.start < 0 ? -1 : firstFree(o.start);
                if (t < 0 || t > maxSlot || t > o.end) {
                    result = fail(500, 594);
                    return;
                }
                trace("temptxslot", t);
                table[size_t(t)].used = true;
                s = firstFree(s);
                // The reservation lasts for this one comparison. t was free before, so clearing it
                // restores the table.
                table[size_t(t)].used = false;
                if (s > h.end || s > maxSlot)
                    result = fail(512, 607);
            }
        };
        // An instance with several paths through the port is looked at once for each path, so its
        // window can move s more than once.
        for (size_t later = c + 1; later < port.instances.size(); ++later) {
            for (const DataPath &path : port.instances[later]->paths) {
                if (talker) {
                    if (path.talkerID == port.nodeID && path.outport == port.outport)
                        lookAhead(path.txWin);
                    continue;
                }
                for (const BridgeHop &bridge : path.bridges) {
                    if (bridge.nodeID == port.nodeID && bridge.outport == port.outport)
                        lookAhead(bridge.win);
                }
            }
        }
        if (result != Success)
            return result;
        trace("冲突窗口分配时隙:", s);
        const int32_t slot = int32_t(s);
        // All paths that share the hop get the same slot, and their window shrinks to that slot.
        for (size_t p = talker ? 0 : hop.path; p < current.paths.size(); ++p) {
            DataPath &path = current.paths[p];
            if (talker) {
                if (path.talkerID == port.nodeID && path.outport == port.outport) {
                    path.txSlot = slot;
                    path.txWin = SlotWindow::fromStartEnd(slot, slot);
                }
                continue;
            }
            for (BridgeHop &bridge : path.bridges) {
                if (bridge.nodeID == port.nodeID && bridge.outport == port.outport) {
                    bridge.txSlot = slot;
                    bridge.win = SlotWindow::fromStartEnd(slot, slot);
                    break;
                }
            }
        }
        table[size_t(s)].used = true;
    }
    return Success;
}

namespace {

class PlainLoop
{
public:
    explicit PlainLoop(TTPlanner &planner)
        : planner(planner)
        , nodeList(convertInstanceToNode(planner.TTStreamInstanceList))
    {}

    // Returns 0 when no port has an overlap, the code of a failed resolution, or else the positive
    // degree of the port just resolved.
    int calcConflictDegree()
    {
        trace("Conflict Degree Calculating----------");
        uint32_t maxDegree = 0;
        uint16_t bestNode = 0;
        uint16_t bestPort = 0;
        for (DadaNode &node : nodeList) {
            for (DadaPort &port : node.ports) {
                std::vector<SlotWindow> windows;
                for (const TTStreamInstance &instance : port.instances)
                    windows.push_back(
                        hopWindow(instance, *findHop(instance, node.nodeID, port.outport)));
                port.conflictDegree = 2 * countOverlaps(windows);
                // The strict comparison keeps the first port in node list order when degrees are
                // equal.
                if (port.conflictDegree > maxDegree) {
                    maxDegree = port.conflictDegree;
                    bestNode = node.nodeID;
                    bestPort = port.outport;
                }
            }
        }
        trace("Conflict Degree Calculating End----------");
        trace("maxDegree:", maxDegree, "node:", bestNode, "outport:", bestPort);
        if (maxDegree == 0)
            return 0;

        DadaPort *port = locate(bestNode, bestPort);
        PortToResolve resolve;
        resolve.nodeID = bestNode;
        resolve.outport = bestPort;
        // The pointers refer to the copies inside nodeList, so the resolution changes them in
        // place. They stay valid until nodeList is replaced at the end of the step.
        for (TTStreamInstance &instance : port->instances) {
            resolve.instances.push_back(&instance);
            resolve.hops.push_back(*findHop(instance, bestNode, bestPort));
        }
        const int r = plainConflictResolve(resolve, planner.maxSlot);
        trace("Resolve:", r);
        if (r != 0)
            return r;

        trace("flowStatusRevise-----");
        for (TTStreamInstance &instance : port->instances) {
            // The windows are revised before the copy back, so the master list receives the slot
            // and its consequences together. Flow identifier and sequence number identify the
            // master.
            reviseWindows(instance, bestNode, bestPort, planner.bufferBound);
            for (TTStreamInstance &master : planner.TTStreamInstanceList) {
                if (master.flowID == instance.flowID && master.seq == instance.seq)
                    master = instance;
            }
        }
        trace("flowStatusRevise end-----");
        // Other ports still hold copies from before the revision; rebuilding replaces them.
        nodeList = convertInstanceToNode(planner.TTStreamInstanceList);
        return int(maxDegree);
    }

private:
    DadaPort *locate(uint16_t node, uint16_t outport)
    {
        for (DadaNode &n : nodeList) {
            if (n.nodeID != node)
                continue;
            for (DadaPort &p : n.ports) {
                if (p.outport == outport)
                    return &p;
            }
        }
        return nullptr;
    }

    TTPlanner &planner;
    std::vector<DadaNode> nodeList;
};

} // namespace

int runReferencePlanner(TTPlanner &planner)
{
    if (const int read = startPlanning(planner))
        return read;
    // The loop overwrites the planner's list, so the instances as read are copied before it
    // starts; finishPlan gets them beside the planned ones.
    const std::vector<TTStreamInstance> asRead = planner.TTStreamInstanceList;
    PlainLoop loop(planner);
    if (const int r
        = runIterations([&loop] { return loop.calcConflictDegree(); }, planner.iterations))
        return r;
    return finishPlan(planner, asRead);
}
