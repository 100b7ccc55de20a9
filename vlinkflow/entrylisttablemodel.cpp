/*
 * Keeps one number per row, the index of the entry its list cell shows, and asks the subclass for
 * all texts when a view wants them. The subclass reports changes of its store through rowInserted,
 * rowsRemoved, rowsReset and rowChanged, which bring currentEntries into step and notify the
 * views. The row count comes from currentEntries and not from the store, so it changes only inside
 * the begin and end calls that Qt requires.
 */
#include "entrylisttablemodel.h"

EntryListTableModel::EntryListTableModel(const QStringList &headers,
                                         int listColumn,
                                         QObject *parent)
    : QAbstractTableModel(parent)
    , headers(headers)
    , myListColumn(listColumn)
{}

void EntryListTableModel::setCurrentEntry(int row, int entry)
{
    if (row < 0 || row >= currentEntries.size() || currentEntries.at(row) == entry)
        return;
    currentEntries[row] = entry;
    const QModelIndex cell = index(row, myListColumn);
    emit dataChanged(cell, cell);
}

int EntryListTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : currentEntries.size();
}

int EntryListTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : headers.size();
}

QVariant EntryListTableModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row();
    // The store may already be shorter than currentEntries while a removal is still being
    // announced. Without the check against storedRows() the subclass would be asked for a row past
    // its end.
    if (!index.isValid() || row >= currentEntries.size() || row >= storedRows())
        return QVariant();
    if (index.column() != myListColumn) {
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role != Qt::DisplayRole)
            return QVariant();
        return index.column() == 0 ? QString::number(row + 1) : cellText(row, index.column());
    }
    const QStringList shown = entries(row);
    // The stored index can lie past the end of the list: with 2 entries and a stored 5, the first
    // entry is shown and the 5 stays stored.
    const int current = currentEntries.at(row) < shown.size() ? currentEntries.at(row) : 0;
    switch (role) {
    case Qt::DisplayRole:
        return shown.value(current);
    case Qt::EditRole:
        return current;
    case EntriesRole:
        return shown;
    default:
        return QVariant();
    }
}

QVariant EntryListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headers.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags EntryListTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags shown = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return index.column() == myListColumn ? shown | Qt::ItemIsEditable : shown;
}

void EntryListTableModel::rowInserted(int row)
{
    beginInsertRows(QModelIndex(), row, row);
    currentEntries.insert(row, 0);
    endInsertRows();
    renumberFrom(row + 1);
}

// Working from the bottom up keeps the remaining row numbers valid. For {7, 6, 3} the first run
// removes rows 6 to 7, the second row 3, and then the numbers from row 3 on are refreshed.
void EntryListTableModel::rowsRemoved(const QList<int> &rows)
{
    for (int first = 0; first < rows.size();) {
        // rows[first] is the bottom of a run that goes up to rows[last].
        int last = first;
        while (last + 1 < rows.size() && rows.at(last + 1) == rows.at(last) - 1)
            ++last;
        const int top = rows.at(last);
        const int bottom = rows.at(first);
        beginRemoveRows(QModelIndex(), top, bottom);
        currentEntries.remove(top, bottom - top + 1);
        endRemoveRows();
        first = last + 1;
    }
    if (!rows.isEmpty())
        renumberFrom(rows.last());
}

void EntryListTableModel::rowsReset()
{
    beginResetModel();
    // Every row falls back to its first entry, since the old choices belong to rows that are gone.
    currentEntries = QVector<int>(storedRows(), 0);
    endResetModel();
}

void EntryListTableModel::rowChanged(int row)
{
    if (row >= 0 && row < currentEntries.size())
        emit dataChanged(index(row, 0), index(row, headers.size() - 1));
}

void EntryListTableModel::renumberFrom(int row)
{
    // False when the last row was just inserted or removed: no row below it needs a new number.
    if (row < currentEntries.size())
        emit dataChanged(index(row, 0), index(currentEntries.size() - 1, 0));
}
