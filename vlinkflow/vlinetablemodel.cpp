/*
 * Presents the virtual links by reading them from the lists whenever a text is asked for, without
 * a copy of its own. The lists' signals therefore only tell the base model which rows were added,
 * removed, changed or reset.
 */
#include "vlinetablemodel.h"

#include "vlinkflowlists.h"

VLineTableModel::VLineTableModel(const VLinkFlowLists &lists, QObject *parent)
    : EntryListTableModel({QStringLiteral("序号"),
                           QStringLiteral("虚链路id"),
                           QStringLiteral("虚链路信息"),
                           QStringLiteral("交换机跳数")},
                          2,
                          parent)
    , lists(lists)
{
    connect(&lists, &VLinkFlowLists::vLineAppended, this, &VLineTableModel::rowInserted);
    connect(&lists, &VLinkFlowLists::vLinesRemoved, this, &VLineTableModel::rowsRemoved);
    connect(&lists, &VLinkFlowLists::vLinesReset, this, &VLineTableModel::rowsReset);
    // A renamed node: the path summaries show the new name.
    connect(&lists, &VLinkFlowLists::vLineChanged, this, &VLineTableModel::rowChanged);
    // The lists may hold virtual links from before the connections were made; this brings their
    // rows in.
    rowsReset();
}

int VLineTableModel::storedRows() const
{
    return lists.vLineInfoList().size();
}

QString VLineTableModel::cellText(int row, int column) const
{
    const VLineInfo &vLine = lists.vLineInfoList().at(row);
    // Column 2 gets its content from entries(), so it yields no text here, and neither does column
    // 0.
    switch (column) {
    case 1:
        return vLine.vLineId;
    case 3:
        return QString::number(vLineSwitchHops(vLine));
    default:
        return QString();
    }
}

QStringList VLineTableModel::entries(int row) const
{
    QStringList summaries;
    for (const VLineItems &path : lists.vLineInfoList().at(row).dataPaths)
        summaries.append(vLinePathSummary(path));
    return summaries;
}
