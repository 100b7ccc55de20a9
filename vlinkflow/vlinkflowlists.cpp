/*
 * Holds the virtual links, the flows and the planning settings, and reports what happens to them.
 * An edit changes the data first, then emits a signal that tells what changed, and then changed(),
 * so a listener that reads the lists back sees the new state. Virtual links point to live nodes,
 * while flows keep node names and the identifier of their virtual link as text. That is why a
 * renamed node needs more work for the flows.
 */
#include "vlinkflowlists.h"

#include "diagramitem.h"

#include <QDebug>

#include <algorithm>
#include <functional>

// Rows {1, 5, 3, 3, -1} with a count of 4 give {3, 1}. The order lets callers remove row by row:
// taking out row 3 leaves row 1 in place, whereas removing row 1 first would shift row 3 to 2.
// std::unique() drops only adjacent repeats, so the sort must come first.
QList<int> descendingRows(const QList<int> &rows, int count)
{
    QList<int> result;
    for (int row : rows) {
        if (row >= 0 && row < count)
            result.append(row);
    }
    std::sort(result.begin(), result.end(), std::greater<int>());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

VLinkFlowLists::VLinkFlowLists(QObject *parent)
    : QObject(parent)
{
    registerVLinkFlowMetaTypes();
}

void VLinkFlowLists::appendVLine(const VLineInfo &vLine)
{
    vLines.append(vLine);
    emit vLineAppended(vLines.size() - 1);
    emit changed();
}

void VLinkFlowLists::removeVLines(const QList<int> &rows)
{
    const QList<int> gone = descendingRows(rows, vLines.size());
    if (gone.isEmpty())
        return;
    for (int row : gone)
        vLines.removeAt(row);
    // The rows are numbered as they were before the removal, highest first.
    emit vLinesRemoved(gone);
    emit changed();
}

void VLinkFlowLists::setVLines(const QList<VLineInfo> &vLineInfoList)
{
    vLines = vLineInfoList;
    emit vLinesReset();
    emit changed();
}

void VLinkFlowLists::setPlanningSettings(const PlanningSettings &planningSettings)
{
    // Setting equal values again emits nothing, so it does not count as a change.
    if (planningSettings == settings)
        return;
    settings = planningSettings;
    emit planningSettingsChanged();
    emit changed();
}

void VLinkFlowLists::appendFlow(const FlowInfo &flow)
{
    flows.append(flow);
    emit flowAppended(flows.size() - 1);
    emit changed();
}

void VLinkFlowLists::removeFlows(const QList<int> &rows)
{
    const QList<int> gone = descendingRows(rows, flows.size());
    if (gone.isEmpty())
        return;
    for (int row : gone)
        flows.removeAt(row);
    emit flowsRemoved(gone);
    emit changed();
}

void VLinkFlowLists::setFlows(const QList<FlowInfo> &flowInfoList)
{
    flows = flowInfoList;
    emit flowsReset();
    emit changed();
}

bool VLinkFlowLists::usesNode(const DiagramItem *node) const
{
    for (const VLineInfo &vLine : vLines) {
        for (const VLineItems &path : vLine.dataPaths) {
            if (path.contains(const_cast<DiagramItem *>(node)))
                return true;
        }
    }
    return false;
}

QList<VLineItems> VLinkFlowLists::dataPaths() const
{
    QList<VLineItems> paths;
    for (const VLineInfo &vLine : vLines)
        paths.append(vLine.dataPaths);
    return paths;
}

// Call it once the node carries its new name, as that is what gets copied into the flows. Paths
// hold the node itself, so for them a signal to show the row again is enough.
void VLinkFlowLists::followNodeRename(const DiagramItem *node)
{
    for (int row = 0; row < vLines.size(); ++row) {
        const QList<VLineItems> &paths = vLines.at(row).dataPaths;
        if (std::any_of(paths.cbegin(), paths.cend(), [node](const VLineItems &path) {
                return path.contains(const_cast<DiagramItem *>(node));
            })) {
            emit vLineChanged(row);
            emit changed();
        }
    }
    for (int row = 0; row < flows.size(); ++row) {
        FlowInfo &flow = flows[row];
        // The first virtual link with the flow's identifier counts. A flow whose link is not in
        // the list keeps its names.
        const auto vLine = std::find_if(vLines.cbegin(), vLines.cend(), [&](const VLineInfo &v) {
            return v.vLineId == flow.vLineId;
        });
        if (vLine == vLines.cend())
            continue;
        bool renamed = false;
        const QList<VLineItems> &paths = vLine->dataPaths;
        // The flow's source is the first node of the link's first path.
        if (!paths.isEmpty() && !paths.constFirst().isEmpty()
            && paths.constFirst().constFirst() == node) {
            flow.srcNode = node->nodeName;
            renamed = true;
        }
        // Destination i belongs to path i: with paths {A, S, B} and {A, S, C}, renaming C changes
        // dstNodes[1]. The loop stops at the shorter of the two lists.
        for (int i = 0; i < paths.size() && i < flow.dstNodes.size(); ++i) {
            if (!paths.at(i).isEmpty() && paths.at(i).constLast() == node) {
                flow.dstNodes[i].dstNode = node->nodeName;
                renamed = true;
            }
        }
        if (renamed) {
            emit flowChanged(row);
            emit changed();
        }
    }
}

// The node must still be alive, as its name is read for the debug line. Flows over a dropped link
// stay in the list.
void VLinkFlowLists::dropPathsThrough(const DiagramItem *node)
{
    if (!usesNode(node))
        return;
    // Both loops run backwards so that a removal does not shift the entries still to be visited.
    for (int row = vLines.size() - 1; row >= 0; --row) {
        VLineInfo &vLine = vLines[row];
        for (int i = vLine.dataPaths.size() - 1; i >= 0; --i) {
            if (vLine.dataPaths.at(i).contains(const_cast<DiagramItem *>(node))) {
                qDebug().noquote()
                    << "dropping data path" << i << "of virtual link" << vLine.vLineId
                    << ": its node" << node->nodeName << "leaves the scene";
                vLine.dataPaths.removeAt(i);
            }
        }
        if (vLine.dataPaths.isEmpty()) {
            // `vLine` refers into the list and must not be used after removeAt(), so the debug
            // line comes first.
            qDebug().noquote() << "dropping virtual link" << vLine.vLineId << ": no data path left";
            vLines.removeAt(row);
        }
    }
    // Paths and rows may have gone in several places, so one reset covers them all.
    emit vLinesReset();
    emit changed();
}
