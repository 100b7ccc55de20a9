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

namespace {

class PlainLoop
{
public:
    explicit PlainLoop(TTPlanner &planner)
        : planner(planner)
        , nodeList(convertInstanceToNode(planner.TTStreamInstanceList))
    {}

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
        for (TTStreamInstance &instance : port->instances) {
            resolve.instances.push_back(&instance);
            resolve.hops.push_back(*findHop(instance, bestNode, bestPort));
        }
        const int r = conflictResolve(resolve, planner.maxSlot, planner.reason);
        trace("Resolve:", r);
        if (r != 0)
            return r;

        trace("flowStatusRevise-----");
        for (TTStreamInstance &instance : port->instances) {
            reviseWindows(instance, bestNode, bestPort, planner.bufferBound);
            for (TTStreamInstance &master : planner.TTStreamInstanceList) {
                if (master.flowID == instance.flowID && master.seq == instance.seq)
                    master = instance;
            }
        }
        trace("flowStatusRevise end-----");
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
    const std::vector<TTStreamInstance> asRead = planner.TTStreamInstanceList;
    PlainLoop loop(planner);
    if (const int r
        = runIterations([&loop] { return loop.calcConflictDegree(); }, planner.iterations))
        return r;
    return finishPlan(planner, asRead);
}
