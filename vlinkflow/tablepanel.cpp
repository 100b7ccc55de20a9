/*
 * Lays out the two buttons and the table, and gives a derived panel the helpers to fill it. The
 * table starts with columns but no rows; the derived class inserts rows and writes their text
 * through setTextCell. Cells are found by position, so after a removal renumberRows has to bring
 * column 0 back in line, and rowOfCellWidget tells where a cell's widget stands by then.
 */
#include "tablepanel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const int RowHeight = 25;
}

TablePanel::TablePanel(const QString &tableName,
                       const QStringList &headers,
                       const QList<int> &columnWidths,
                       QWidget *parent)
    : QWidget(parent)
    , myTable(new QTableWidget(0, headers.size(), this))
    , myAddButton(new QPushButton(QStringLiteral("添加"), this))
    , myDeleteButton(new QPushButton(QStringLiteral("删除"), this))
{
    myTable->setObjectName(tableName);
    myTable->setHorizontalHeaderLabels(headers);
    for (int column = 0; column < columnWidths.size(); ++column)
        myTable->setColumnWidth(column, columnWidths.at(column));
    myTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    myTable->setAlternatingRowColors(true);
    myTable->verticalHeader()->hide();
    myTable->verticalHeader()->setMinimumSectionSize(RowHeight);
    myTable->verticalHeader()->setDefaultSectionSize(RowHeight);
    myTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(myAddButton);
    buttons->addWidget(myDeleteButton);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(myTable);
}

QList<int> TablePanel::selectedRows() const
{
    // The result follows the order of the ranges and is not sorted: ranges 4 to 5 and then 1 to 2
    // give 4, 5, 1, 2. Two ranges that share a row, such as single cells in columns 1 and 3, add
    // it once.
    QList<int> rows;
    const QList<QTableWidgetSelectionRange> ranges = myTable->selectedRanges();
    for (const QTableWidgetSelectionRange &range : ranges) {
        for (int row = range.topRow(); row <= range.bottomRow(); ++row) {
            if (!rows.contains(row))
                rows.append(row);
        }
    }
    return rows;
}

void TablePanel::setTextCell(int row, int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // The table owns the item from here and deletes the one it replaces, so a cell can be written
    // again, as renumberRows does.
    myTable->setItem(row, column, item);
}

void TablePanel::renumberRows()
{
    for (int row = 0; row < myTable->rowCount(); ++row)
        setTextCell(row, 0, QString::number(row + 1));
}

int TablePanel::rowOfCellWidget(const QWidget *widget, int column) const
{
    for (int row = 0; row < myTable->rowCount(); ++row) {
        if (myTable->cellWidget(row, column) == widget)
            return row;
    }
    return -1;
}
