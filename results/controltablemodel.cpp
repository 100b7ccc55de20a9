/*
 * Keeps the used slots of each port in a sparse map and translates between slots of the cycle and
 * columns of the window on show. A cell's slot is windowStart() plus its column, and data(), the
 * headers and the change signals all rely on that sum. showPorts() sets the cycle and the rows,
 * after which setBar() and markMoved() fill them; bars outside the window are stored too and
 * appear when the view pages there. Paging goes through setWindow(), which resets the model only
 * if the number of columns changes.
 */
#include "controltablemodel.h"

#include "flowcolorpalette.h"

#include <algorithm>
#include <climits>

ControlTableModel::ControlTableModel(QColor barBackground, QColor barText, QObject *parent)
    : QAbstractTableModel(parent)
    , barBackground(barBackground)
    , barText(barText)
{}

int ControlTableModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent has no rows; the same holds for columns.
    return parent.isValid() ? 0 : int(ports.size());
}

int ControlTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columns;
}

QVariant ControlTableModel::data(const QModelIndex &index, int role) const
{
    const Bar *bar = barAt(index);
    if (!bar)
        return QVariant();
    switch (role) {
    case FlowRole:
        return bar->flow;
    case BarStyleSheetRole:
        return barStyleSheet(bar->flow);
    case MovedRole:
        return bar->moved;
    case Qt::ToolTipRole:
        return toolTip(windowStart() + index.column(), *bar);
    default:
        return QVariant();
    }
}

QVariant ControlTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        // With windows of 10 columns and window 2 on show, section 3 is slot 23.
        if (role == Qt::DisplayRole && section >= 0 && section < columns)
            return QStringLiteral("时隙%1").arg(windowStart() + section);
        return QVariant();
    }
    if (section < 0 || section >= rowCount())
        return QVariant();
    if (role == Qt::DisplayRole)
        return QStringLiteral("端口%1").arg(portAt(section));
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}

void ControlTableModel::setWindowColumns(qint64 columns)
{
    // Leaves the columns on show as they are, while windowStart() and windowCount() use the new
    // limit at once. Call showPorts() or showWindow() afterwards to bring the columns into line.
    maxWindowColumns = std::clamp<qint64>(columns, 1, MostWindowColumns);
}

void ControlTableModel::showPorts(const PortFlows &portMap, qint64 slotCount, qint64 slotLen)
{
    // The old rows go first, so that no old bar is shown against the new cycle or slot length.
    clearPorts();
    slotLength = slotLen;
    if (slotCount != cycleSlots) {
        beginResetModel();
        cycleSlots = std::max<qint64>(slotCount, 0);
        shownWindow = 0;
        columns = int(std::min(cycleSlots, maxWindowColumns));
        endResetModel();
    } else {
        // The cycle has the same length, so the reset can be spared; this also applies a limit
        // changed by setWindowColumns().
        setWindow(0);
    }
    // An empty map would give beginInsertRows() a last row of -1, which is not a valid range.
    if (portMap.isEmpty())
        return;
    beginInsertRows(QModelIndex(), 0, portMap.size() - 1);
    // Rows follow the map's iteration order; setBar() and markMoved() take this row index, not the
    // port number.
    for (auto port = portMap.cbegin(); port != portMap.cend(); ++port)
        ports.push_back(PortRow{port.key(), {}});
    endInsertRows();
}

void ControlTableModel::setBar(int row, int slot, int flowId, int seq)
{
    if (row < 0 || row >= rowCount() || slot < 0 || slot >= cycleSlots)
        return;
    // Stored even if the slot lies outside the window. The new Bar starts with moved false, so
    // markMoved() has to come after setBar().
    ports[size_t(row)].bars[slot] = Bar{flowId, seq};
    const qint64 column = slot - windowStart();
    if (column >= 0 && column < columns) {
        const QModelIndex cell = index(row, int(column));
        emit dataChanged(cell, cell);
    }
}

void ControlTableModel::markMoved(int row, int slot)
{
    if (row < 0 || row >= rowCount())
        return;
    std::map<int, Bar> &bars = ports[size_t(row)].bars;
    // Looked up with find(), since operator[] would create a bar in an empty cell.
    const auto found = bars.find(slot);
    if (found == bars.end())
        return;
    found->second.moved = true;
    const qint64 column = slot - windowStart();
    if (column >= 0 && column < columns) {
        const QModelIndex cell = index(row, int(column));
        emit dataChanged(cell, cell);
    }
}

void ControlTableModel::clearPorts()
{
    if (ports.empty())
        return;
    beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
    ports.clear();
    endRemoveRows();
}

void ControlTableModel::clearTable()
{
    beginResetModel();
    ports.clear();
    cycleSlots = 0;
    slotLength = 0;
    shownWindow = 0;
    columns = 0;
    endResetModel();
}

int ControlTableModel::windowCount() const
{
    // Rounds up: 25 slots in windows of 10 give (25 + 9) / 10 = 3 windows, and an empty cycle
    // gives none.
    return int((cycleSlots + maxWindowColumns - 1) / maxWindowColumns);
}

qint64 ControlTableModel::windowStart() const
{
    return shownWindow * maxWindowColumns;
}

void ControlTableModel::showWindow(int window)
{
    // The inner max keeps the upper bound at 0 when there are no windows; std::clamp is undefined
    // if the upper bound is below the lower.
    setWindow(std::clamp(window, 0, std::max(windowCount() - 1, 0)));
}

int ControlTableModel::windowOf(qint64 slot) const
{
    // Slots outside the cycle count as its nearest end: in a cycle of 25 with windows of 10, slot
    // 99 is taken as 24 and gives window 2.
    return int(std::clamp<qint64>(slot, 0, std::max<qint64>(cycleSlots - 1, 0)) / maxWindowColumns);
}

qint64 ControlTableModel::firstUsedSlot() const
{
    qint64 first = -1;
    for (const PortRow &row : ports) {
        // The map is sorted by slot, so its first entry is the row's smallest and one look per row
        // is enough.
        if (!row.bars.empty() && (first < 0 || row.bars.begin()->first < first))
            first = row.bars.begin()->first;
    }
    return first;
}

QString ControlTableModel::barStyleSheet(int flowId) const
{
    return QStringLiteral("QProgressBar{background:%1;border-width:0px;border-radius:0px;"
                          "text-align:center;}QProgressBar::chunk{border-radius:0px;}")
               .arg(barBackground.name())
           + QStringLiteral("QProgressBar{color:%1;}QProgressBar::chunk{background:%2;}")
                 .arg(barText.name(), flowColor(flowId).name());
}

const ControlTableModel::Bar *ControlTableModel::barAt(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columns)
        return nullptr;
    const qint64 slot = windowStart() + index.column();
    // Bars are keyed by int while a cycle may be longer. No bar can exist beyond INT_MAX, and
    // narrowing such a slot could hit another bar's key.
    if (slot > INT_MAX)
        return nullptr;
    const std::map<int, Bar> &bars = ports[size_t(index.row())].bars;
    const auto found = bars.find(int(slot));
    return found == bars.end() ? nullptr : &found->second;
}

QString ControlTableModel::toolTip(qint64 slot, const Bar &bar) const
{
    // Slot 3 with slots of 125 us spans 375–500 us.
    const QString time
        = QStringLiteral("%1–%2 us").arg(slot * slotLength).arg((slot + 1) * slotLength);
    if (bar.seq < 0)
        return QStringLiteral("流 %1：%2").arg(bar.flow).arg(time);
    return QStringLiteral("流 %1 序号 %2：%3").arg(bar.flow).arg(bar.seq).arg(time);
}

void ControlTableModel::setWindow(int window)
{
    const qint64 start = qint64(window) * maxWindowColumns;
    // The last window may be narrower: 25 slots in windows of 10 leave 5 columns for window 2, so
    // going there from window 1 resets the model, while going from 0 to 1 does not.
    const int windowColumns = int(std::clamp<qint64>(cycleSlots - start, 0, maxWindowColumns));
    if (windowColumns != columns) {
        beginResetModel();
        shownWindow = window;
        columns = windowColumns;
        endResetModel();
        return;
    }
    if (window == shownWindow)
        return;
    // As many columns as before: the header keeps its sections and only their
    // texts and the cells change.
    shownWindow = window;
    if (columns == 0)
        return;
    emit headerDataChanged(Qt::Horizontal, 0, columns - 1);
    if (!ports.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columns - 1));
}
