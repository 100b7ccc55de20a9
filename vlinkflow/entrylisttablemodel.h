#pragma once

// The rows of a dock table as a model: a number column counted from 1, text
// columns, and one column holding a row's list of entries (a flow's
// destinations, a virtual link's paths) of which the cell shows the current
// one. The texts are asked of the subclass when a view needs them, so a row
// costs no more than its current entry; the subclass reports the changes of
// its store through the protected calls, in the store's order of rows.

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class EntryListTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The data of the list column under this role: all its entries.
    static constexpr int EntriesRole = Qt::UserRole + 1;

    int listColumn() const { return myListColumn; }
    // Which entry of the row's list the cell shows; out of range shows the first.
    void setCurrentEntry(int row, int entry);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant
    headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Text cells are only selected; the list cell is opened to choose an entry.
    Qt::ItemFlags flags(const QModelIndex &index) const override;

protected:
    EntryListTableModel(const QStringList &headers, int listColumn, QObject *parent);

    // How many rows the store has now; cells of later rows are empty.
    virtual int storedRows() const = 0;
    // The text of a column other than the number and the list column.
    virtual QString cellText(int row, int column) const = 0;
    virtual QStringList entries(int row) const = 0;

    void rowInserted(int row);
    // Rows in descending order, each once; runs of neighbours go in one removal.
    void rowsRemoved(const QList<int> &rows);
    // All rows replaced, in one change however many there are.
    void rowsReset();
    void rowChanged(int row);

private:
    // The numbers of the rows from `row` on have changed.
    void renumberFrom(int row);

    QStringList headers;
    int myListColumn;
    // One per row shown: the entry of its list the cell shows.
    QVector<int> currentEntries;
};
