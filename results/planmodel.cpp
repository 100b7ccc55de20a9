#include "planmodel.h"

#include "core/resultcodes.h"
#include "core/workingfiles.h"
#include "diff/plandiff.h"
#include "io/inputxml.h"
#include "io/outputxml.h"
#include "schedule/portschedule.h"

#include <QDebug>

#include <string>

namespace {

std::string workingFile(const char *folder, const char *fileName)
{
    return vivivu::workingPath(folder) + '/' + fileName;
}

QString nameText(const std::string &name)
{
    return QString::fromStdString(name);
}

} // namespace

void PlanModel::parse_vsk_output()
{
    sendSlotMap.clear();
    rcvSlotMap.clear();
    planRecords = vivivu::PlanFile();
    hasPlan = false;
    latency = vivivu::LatencyFigures();
    flowLatencies.clear();
    movedSendCells.clear();
    movedRcvCells.clear();
    // Read with the plan, so that the names stay those of the network this plan
    // was made for even when a later run fails on an edited network.
    parse_vsk_input();

    vivivu::PlanFile plan;
    std::string reason;
    const int result = vivivu::readPlanFile(
        workingFile(vivivu::OutputFolder, vivivu::OutputFileName), plan, reason);
    // No plan to read: the header values stay. Only a missing folder is worth a
    // line; a folder without a plan is what a failed run leaves.
    if (result == vivivu::FileNotFound) {
        if (!vivivu::isDirectory(vivivu::workingPath(vivivu::OutputFolder)))
            qDebug("load vsk_output.xml failed!");
        return;
    }
    if (result != vivivu::Success || plan.slotLen == 0) {
        qDebug("load vsk_output.xml failed!");
        slotCount = 0;
        return;
    }

    schedCycle = plan.schedCycle;
    slotLen = plan.slotLen;
    slotCount = schedCycle / slotLen;
    for (const vivivu::PlanInstance &instance : plan.instances) {
        const int flow = instance.flowID;
        const vivivu::PlanTalker &talker = instance.talker;
        generateNodesInfo(sendSlotMap, talker.nodeID, talker.outport, flow, talker.txslotID);
        for (const vivivu::PlanBridge &bridge : instance.bridges) {
            generateNodesInfo(sendSlotMap, bridge.nodeID, bridge.outport, flow, bridge.txslotID);
            generateNodesInfo(rcvSlotMap, bridge.nodeID, bridge.inport, flow, bridge.rxslotID);
        }
        for (const vivivu::PlanListener &listener : instance.listeners)
            generateNodesInfo(
                rcvSlotMap, listener.nodeID, listener.inport, flow, listener.rxslotID);
    }
    const std::vector<vivivu::PathLatency> paths = vivivu::pathLatencies(plan);
    flowLatencies = vivivu::worstLatencyByFlow(paths);
    latency = vivivu::latencyFigures(paths);
    planRecords = std::move(plan);
    hasPlan = true;
}

size_t PlanModel::markMovedSince(const vivivu::PlanFile &kept)
{
    movedSendCells.clear();
    movedRcvCells.clear();
    for (const auto &[side, cells] : {std::pair{vivivu::HopSide::Transmit, &movedSendCells},
                                      std::pair{vivivu::HopSide::Receive, &movedRcvCells}}) {
        for (const vivivu::PortChanges &port : vivivu::portChanges(kept, planRecords, side)) {
            for (const vivivu::SlotMove &move : port.moved)
                generateNodesInfo(*cells, port.node, port.port, move.flow, move.to);
        }
    }
    return vivivu::diffPlans(kept, planRecords).movedInstances();
}

void PlanModel::parse_vsk_input()
{
    inputNodeNames.clear();
    flowVlids.clear();
    gclNetwork = vivivu::GclNetwork();
    vivivu::InputFileTexts input;
    std::string reason;
    const int result = vivivu::readInputFile(
        workingFile(vivivu::InputFolder, vivivu::InputFileName), input, reason);
    if (result == vivivu::FileNotFound
        && vivivu::isDirectory(vivivu::workingPath(vivivu::InputFolder)))
        return;
    if (result != vivivu::Success) {
        qDebug("load vsk_input.xml failed!");
        return;
    }
    // Identifiers are read the way preprocessing reads them, so that they are
    // the plan's node and flow identifiers; a second node with the same
    // identifier keeps the first one's entry.
    const vivivu::ScheduleNames names = vivivu::scheduleNamesOf(input);
    for (const auto &[id, node] : names.nodes)
        inputNodeNames.insert(id, qMakePair(node.host, nameText(node.name)));
    for (const auto &[flow, vlid] : names.vlids)
        flowVlids.insert(flow, nameText(vlid));
    gclNetwork = vivivu::gclNetworkOf(input);
}
