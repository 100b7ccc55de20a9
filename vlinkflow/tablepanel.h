#pragma once

// What the virtual-link and the flow table have in common: the dock's content
// of a row of "添加" and "删除" buttons above a table that is not edited in
// place. The table is a view on an EntryListTableModel, drawn row by row only
// as far as it is in view, so a project of any size opens at once; a click on
// the list cell of a row opens a drop-down list of its entries there, and the
// entry chosen becomes the one the cell shows.

#include <QList>
#include <QWidget>

class EntryListDelegate;
class EntryListTableModel;
class QModelIndex;
class QPushButton;
class QTableView;

class TablePanel : public QWidget
{
    Q_OBJECT

public:
    QTableView *table() const { return myTable; }
    QPushButton *addButton() const { return myAddButton; }
    QPushButton *deleteButton() const { return myDeleteButton; }

    // Every row that one of the table's selected ranges touches, each once.
    QList<int> selectedRows() const;

signals:
    // An entry of a row's list chosen, also the one already shown; the row is
    // the one the list stands in when it is chosen.
    void entryChosen(int row, int entry);

protected:
    // Takes the model over.
    TablePanel(const QString &tableName,
               EntryListTableModel *model,
               const QList<int> &columnWidths,
               QWidget *parent);

private:
    // The drop-down list of the cell, open, when it is a list cell with entries.
    void openEntryList(const QModelIndex &index);
    void chooseEntry(const QModelIndex &index, int entry);

    EntryListTableModel *model;
    QTableView *myTable;
    QPushButton *myAddButton;
    QPushButton *myDeleteButton;
};
