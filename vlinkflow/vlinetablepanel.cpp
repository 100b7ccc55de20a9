#include "vlinetablepanel.h"

#include "vlinkflowlists.h"

#include <QComboBox>
#include <QTableWidget>

VLineTablePanel::VLineTablePanel(const VLinkFlowLists &lists, QWidget *parent)
    : TablePanel(QStringLiteral("vLineTable"),
                 {QStringLiteral("序号"),
                  QStringLiteral("虚链路id"),
                  QStringLiteral("虚链路信息"),
                  QStringLiteral("交换机跳数")},
                 {64, 64, 108, 64},
                 parent)
    , lists(lists)
{
    connect(&lists, &VLinkFlowLists::vLineAppended, this, &VLineTablePanel::insertVLineRow);
    connect(&lists, &VLinkFlowLists::vLinesRemoved, this, &VLineTablePanel::removeVLineRows);
    connect(&lists, &VLinkFlowLists::vLinesReset, this, &VLineTablePanel::fillRows);
    connect(&lists, &VLinkFlowLists::vLineChanged, this, &VLineTablePanel::showPathTexts);
    fillRows();
}

void VLineTablePanel::insertVLineRow(int row)
{
    table()->insertRow(row);
    fillVLineRow(row);
}

void VLineTablePanel::fillVLineRow(int row)
{
    const VLineInfo &vLine = lists.vLineInfoList().at(row);
    table()->setRowHeight(row, 25);
    setTextCell(row, 0, QString::number(row + 1));
    setTextCell(row, 1, vLine.vLineId);

    auto *paths = new QComboBox;
    for (const VLineItems &path : vLine.dataPaths)
        paths->addItem(vLinePathSummary(path));
    // Activation, not a change of the current entry: choosing the entry that
    // is shown opens it too, and filling the list opens nothing. The row is
    // looked up when the user chooses, as rows above may have gone since.
    connect(paths, QOverload<int>::of(&QComboBox::activated), this, [this, paths](int index) {
        const int current = rowOfCellWidget(paths, 2);
        if (current >= 0)
            emit pathChosen(current, index);
    });
    table()->setCellWidget(row, 2, paths);
    setTextCell(row, 3, QString::number(vLineSwitchHops(vLine)));
}

void VLineTablePanel::showPathTexts(int row)
{
    auto *paths = qobject_cast<QComboBox *>(table()->cellWidget(row, 2));
    const QList<VLineItems> &dataPaths = lists.vLineInfoList().at(row).dataPaths;
    for (int i = 0; paths && i < paths->count() && i < dataPaths.size(); ++i)
        paths->setItemText(i, vLinePathSummary(dataPaths.at(i)));
}

void VLineTablePanel::removeVLineRows(const QList<int> &rows)
{
    for (int row : rows)
        table()->removeRow(row);
    renumberRows();
}

void VLineTablePanel::fillRows()
{
    table()->setRowCount(0);
    // All rows in one insertion: a shown table lays out the widgets of all its
    // rows again after each insertion.
    table()->setRowCount(lists.vLineInfoList().size());
    for (int row = 0; row < table()->rowCount(); ++row)
        fillVLineRow(row);
}
