/*
 * Repeatedly resolves the port at the root of the tournament tree until its degree is zero or a
 * resolution fails. The constructor groups instances into ports, indexes those ports by instance
 * and computes the first degrees. Each iteration passes the chosen port's instances to
 * conflictResolve, narrows their other hops with reviseWindows, and then refreshes the degrees of
 * the ports they pass. That order matters, because degrees are counted from the revised windows.
 */
#include "plan/conflictdegreeloop.h"

#include "core/resultcodes.h"
#include "core/tracesink.h"
#include "plan/conflictdegree.h"
#include "plan/conflictresolve.h"
#include "plan/flowstatusrevise.h"

namespace vivivu {

ConflictDegreeLoop::ConflictDegreeLoop(PlanningInput input, PlanningOutcome &outcome)
    : input(input)
    , outcome(outcome)
{
    trace("converting Instance to Node----------");
    ports = buildPorts(input.instances);
    outcome.portCount = ports.size();
    trace("converting Instance to Node End----------");

    const size_t instanceCount = input.instances.size();
    // Counts are stored one place up so that the running sum turns them into start offsets: 2, 0
    // and 1 memberships give 0, 2, 2, 3.
    portsBegin.assign(instanceCount + 1, 0);
    for (const PlanPort &port : ports) {
        for (const PortMember &member : port.members)
            ++portsBegin[member.instance + 1];
    }
    for (size_t i = 0; i < instanceCount; ++i)
        portsBegin[i + 1] += portsBegin[i];
    portsOf.resize(portsBegin.back());
    std::vector<uint32_t> fill(portsBegin.begin(), portsBegin.end() - 1);
    for (uint32_t p = 0; p < ports.size(); ++p) {
        for (const PortMember &member : ports[p].members)
            portsOf[fill[member.instance]++] = p;
    }

    // A power of two puts all leaves at one depth, so port p's leaf is tree[leaves + p].
    while (leaves < ports.size())
        leaves *= 2;
    degrees.assign(ports.size(), 0);
    tree.assign(2 * leaves, 0);
    // Spare leaves repeat the last port, keeping every node a valid index: with 5 ports, leaves 5
    // to 7 hold 4.
    for (size_t i = 0; i < leaves; ++i)
        tree[leaves + i] = uint32_t(std::min(i, ports.empty() ? 0 : ports.size() - 1));
    // All degrees are still zero here, so the left child, with the lower index, wins.
    for (size_t i = leaves - 1; i >= 1; --i)
        tree[i] = tree[2 * i];
    stamp.assign(ports.size(), 0);
    for (uint32_t p = 0; p < ports.size(); ++p)
        updateDegree(p);
}

void ConflictDegreeLoop::updateDegree(uint32_t port)
{
    scratch.clear();
    for (const PortMember &member : ports[port].members)
        scratch.push_back(hopWindow(input.instances[member.instance], member.hop));
    degrees[port] = 2 * countOverlaps(scratch);

    const auto better = [this](uint32_t a, uint32_t b) {
        return degrees[b] > degrees[a] || (degrees[b] == degrees[a] && b < a) ? b : a;
    };
    // Replays only the matches above this leaf: with 8 leaves, port 4 updates nodes 6, 3 and 1. A
    // single port is its own root, so the loop does not run.
    size_t node = (leaves + port) / 2;
    for (; node >= 1; node /= 2)
        tree[node] = better(tree[2 * node], tree[2 * node + 1]);
}

int ConflictDegreeLoop::calcConflictDegree()
{
    trace("Conflict Degree Calculating----------");
    trace("Conflict Degree Calculating End----------");
    const uint32_t best = ports.empty() ? 0 : bestPort();
    const uint32_t maxDegree = ports.empty() ? 0 : degrees[best];
    const uint16_t node = maxDegree ? ports[best].nodeID : 0;
    const uint16_t outport = maxDegree ? ports[best].outport : 0;
    trace("maxDegree:", maxDegree, "node:", node, "outport:", outport);
    if (maxDegree == 0)
        return 0;

    PlanPort &port = ports[best];
    PortToResolve resolve;
    resolve.nodeID = port.nodeID;
    resolve.outport = port.outport;
    resolve.instances.reserve(port.members.size());
    resolve.hops.reserve(port.members.size());
    for (const PortMember &member : port.members) {
        resolve.instances.push_back(&input.instances[member.instance]);
        resolve.hops.push_back(member.hop);
    }
    const int r = conflictResolve(resolve, input.maxSlot, outcome.reason, &outcome.failure);
    trace("Resolve:", r);
    // Returning here leaves the windows unrevised and the degrees stale, so no further iteration
    // may follow a failure.
    if (r != 0)
        return r;

    trace("flowStatusRevise-----");
    for (TTStreamInstance *instance : resolve.instances)
        reviseWindows(*instance, port.nodeID, port.outport, input.bufferBound);
    trace("flowStatusRevise end-----");
    trace("converting Instance to Node----------");
    trace("converting Instance to Node End----------");

    // A new epoch outdates every stamp without clearing them, so a port shared by several
    // instances is recomputed once.
    ++epoch;
    for (const PortMember &member : port.members) {
        for (uint32_t k = portsBegin[member.instance]; k < portsBegin[member.instance + 1]; ++k) {
            const uint32_t affected = portsOf[k];
            if (stamp[affected] != epoch) {
                stamp[affected] = epoch;
                updateDegree(affected);
            }
        }
    }
    return int(maxDegree);
}

int ConflictDegreeLoop::run()
{
    return runIterations([this] { return calcConflictDegree(); }, outcome.iterations);
}

} // namespace vivivu
