/*
 * Turns flow records into cell texts on request and keeps no copy of them. The base class calls
 * storedRows, cellText and entries, while the signals of the lists go straight to its row
 * bookkeeping. A row number is a position in flowInfoList() throughout.
 */
#include "flowtablemodel.h"

#include "vlinkflowlists.h"

FlowTableModel::FlowTableModel(const VLinkFlowLists &lists, QObject *parent)
    : EntryListTableModel({QStringLiteral("序号"),
                           QStringLiteral("流类型"),
                           QStringLiteral("流标识"),
                           QStringLiteral("周期(us)"),
                           QStringLiteral("消息长度(字节)"),
                           QStringLiteral("虚链路ID"),
                           QStringLiteral("发送窗口(us)"),
                           QStringLiteral("接收窗口(us)")},
                          7,
                          parent)
    , lists(lists)
{
    connect(&lists, &VLinkFlowLists::flowAppended, this, &FlowTableModel::rowInserted);
    connect(&lists, &VLinkFlowLists::flowsRemoved, this, &FlowTableModel::rowsRemoved);
    connect(&lists, &VLinkFlowLists::flowsReset, this, &FlowTableModel::rowsReset);
    connect(&lists, &VLinkFlowLists::flowChanged, this, &FlowTableModel::rowChanged);
    // Flows already in the lists send no signal, so they are taken in here. The base constructor
    // could not do it, because storedRows() is still pure virtual there.
    rowsReset();
}

int FlowTableModel::storedRows() const
{
    return lists.flowInfoList().size();
}

QString FlowTableModel::cellText(int row, int column) const
{
    // The base's data() has checked the row against storedRows() before it asks.
    const FlowInfo &flow = lists.flowInfoList().at(row);
    switch (column) {
    case 1:
        return flow.flowType;
    case 2:
        return flow.flowId;
    case 3:
        return flow.flowPeriod;
    case 4:
        return flow.flowSize;
    case 5:
        return flow.vLineId;
    case 6:
        return flowWindowText(flow.srcNode, flow.sendWindowLow, flow.sendWindowHigh);
    default:
        // Columns 0 and 7 do not get here: the base answers the number and the list column itself.
        return QString();
    }
}

QStringList FlowTableModel::entries(int row) const
{
    QStringList destinations;
    for (const DstNodeInfo &dst : lists.flowInfoList().at(row).dstNodes)
        destinations.append(flowWindowText(dst.dstNode, dst.rcvWindowLow, dst.rcvWindowHigh));
    return destinations;
}
