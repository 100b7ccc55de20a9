/*
 * Mirrors the flow list in a table where a row's number is the flow's index in the list. The
 * signals carry row numbers at most, and the texts are read afresh from the list each time. An
 * appended flow or a changed window touches one row, while a reset rebuilds the table.
 */
#include "flowtablepanel.h"

#include "vlinkflowlists.h"

#include <QComboBox>
#include <QTableWidget>

FlowTablePanel::FlowTablePanel(const VLinkFlowLists &lists, QWidget *parent)
    : TablePanel(QStringLiteral("flowTable"),
                 {QStringLiteral("序号"),
                  QStringLiteral("流类型"),
                  QStringLiteral("流标识"),
                  QStringLiteral("周期(us)"),
                  QStringLiteral("消息长度(字节)"),
                  QStringLiteral("虚链路ID"),
                  QStringLiteral("发送窗口(us)"),
                  QStringLiteral("接收窗口(us)")},
                 {64, 64, 108, 108, 108, 108, 108, 108},
                 parent)
    , lists(lists)
{
    connect(&lists, &VLinkFlowLists::flowAppended, this, &FlowTablePanel::insertFlowRow);
    connect(&lists, &VLinkFlowLists::flowsRemoved, this, &FlowTablePanel::removeFlowRows);
    connect(&lists, &VLinkFlowLists::flowsReset, this, &FlowTablePanel::fillRows);
    connect(&lists, &VLinkFlowLists::flowChanged, this, &FlowTablePanel::showWindows);
    // Flows already in the list send no signal, so they are filled in here.
    fillRows();
}

void FlowTablePanel::insertFlowRow(int row)
{
    table()->insertRow(row);
    fillFlowRow(row);
}

void FlowTablePanel::fillFlowRow(int row)
{
    const FlowInfo &flow = lists.flowInfoList().at(row);
    table()->setRowHeight(row, 25);
    setTextCell(row, 0, QString::number(row + 1));
    setTextCell(row, 1, flow.flowType);
    setTextCell(row, 2, flow.flowId);
    setTextCell(row, 3, flow.flowPeriod);
    setTextCell(row, 4, flow.flowSize);
    setTextCell(row, 5, flow.vLineId);
    // The box must be in place before showWindows, which looks it up in the cell and would
    // otherwise leave the destinations out. The table takes ownership of it.
    table()->setCellWidget(row, 7, new QComboBox);
    showWindows(row);
}

void FlowTablePanel::showWindows(int row)
{
    const FlowInfo &flow = lists.flowInfoList().at(row);
    setTextCell(row, 6, flowWindowText(flow.srcNode, flow.sendWindowLow, flow.sendWindowHigh));
    auto *destinations = qobject_cast<QComboBox *>(table()->cellWidget(row, 7));
    if (!destinations)
        return;
    // Clearing the box loses the selection, so it is restored by position. If index 2 was selected
    // and two entries remain, 2 is out of range and the first entry stays selected.
    const int current = destinations->currentIndex();
    destinations->clear();
    for (const DstNodeInfo &dst : flow.dstNodes)
        destinations->addItem(flowWindowText(dst.dstNode, dst.rcvWindowLow, dst.rcvWindowHigh));
    if (current >= 0 && current < destinations->count())
        destinations->setCurrentIndex(current);
}

void FlowTablePanel::removeFlowRows(const QList<int> &rows)
{
    // Each removal moves the rows below it up, so original row numbers have to come highest first:
    // removing 1 and then 3 would take out the row that began as 4.
    for (int row : rows)
        table()->removeRow(row);
    // The first column shows row + 1, which no longer fits the rows that moved up.
    renumberRows();
}

void FlowTablePanel::fillRows()
{
    table()->setRowCount(0);
    // All rows in one insertion, as for the virtual links.
    table()->setRowCount(lists.flowInfoList().size());
    for (int row = 0; row < table()->rowCount(); ++row)
        fillFlowRow(row);
}
