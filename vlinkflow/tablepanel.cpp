/*
 * Builds the buttons and the table over a model supplied by the subclass, and links the table with
 * the drop-down lists in its cells. A click on a list cell goes to openEntryList, which opens the
 * editor made by the delegate; the choice comes back through chooseEntry, which updates the model
 * and then tells the outside.
 */
#include "tablepanel.h"

#include "entrylistdelegate.h"
#include "entrylisttablemodel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const int RowHeight = 25;
}

TablePanel::TablePanel(const QString &tableName,
                       EntryListTableModel *model,
                       const QList<int> &columnWidths,
                       QWidget *parent)
    : QWidget(parent)
    , model(model)
    , myTable(new QTableView(this))
    , myAddButton(new QPushButton(QStringLiteral("添加"), this))
    , myDeleteButton(new QPushButton(QStringLiteral("删除"), this))
{
    // A view does not own its model, so the panel becomes the parent and deletes it.
    model->setParent(this);
    myTable->setObjectName(tableName);
    myTable->setModel(model);
    auto *delegate = new EntryListDelegate(myTable);
    myTable->setItemDelegateForColumn(model->listColumn(), delegate);
    for (int column = 0; column < columnWidths.size(); ++column)
        myTable->setColumnWidth(column, columnWidths.at(column));
    // The list cells open on a click only, through openEntryList.
    myTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    myTable->setAlternatingRowColors(true);
    myTable->verticalHeader()->hide();
    myTable->verticalHeader()->setMinimumSectionSize(RowHeight);
    myTable->verticalHeader()->setDefaultSectionSize(RowHeight);
    myTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(myTable, &QAbstractItemView::clicked, this, &TablePanel::openEntryList);
    connect(myTable, &QAbstractItemView::activated, this, &TablePanel::openEntryList);
    connect(delegate, &EntryListDelegate::entryChosen, this, &TablePanel::chooseEntry);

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
    QList<int> rows;
    // Separate ranges can touch the same row, for instance two single cells of row 2. The result
    // follows the order of the ranges and is not sorted: ranges 5 to 6 and then 2 give 5, 6, 2.
    QSet<int> seen;
    const QItemSelection ranges = myTable->selectionModel()->selection();
    for (const QItemSelectionRange &range : ranges) {
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (!seen.contains(row)) {
                seen.insert(row);
                rows.append(row);
            }
        }
    }
    return rows;
}

void TablePanel::openEntryList(const QModelIndex &index)
{
    if (index.column() != model->listColumn()
        || index.data(EntryListTableModel::EntriesRole).toStringList().isEmpty())
        return;
    // An explicit edit() works although the edit triggers are off, but it needs the editable flag,
    // which the model gives to the list column alone.
    myTable->edit(index);
    // The editor exists only after edit(); if none was opened, the cast gives null and no popup is
    // shown.
    if (auto *box = qobject_cast<QComboBox *>(myTable->indexWidget(index)))
        box->showPopup();
}

void TablePanel::chooseEntry(const QModelIndex &index, int entry)
{
    // The model comes first, so receivers of the signal find the cell already showing the new
    // entry.
    model->setCurrentEntry(index.row(), entry);
    emit entryChosen(index.row(), entry);
}
