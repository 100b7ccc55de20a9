#pragma once

// The cells of one node's control table: a row per port, a column per slot of
// the cycle and, in every slot a port uses, the flow that uses it. Owned by the
// TimeSlotInfo that shows it.
//
// A cycle has up to 4294967295 slots, more than a table view can count, so the
// columns are those of one window of the cycle, at most MostWindowColumns
// slots from windowStart() on (fewer if the view asks for it); the view pages from window to
// window. Nothing is kept per column or per empty cell: header texts and cell data are worked out
// when asked for, and only the used cells are stored, by slot, row by row.

#include "nodeinfoxml.h"

#include <QAbstractTableModel>
#include <QColor>

#include <map>
#include <vector>

class ControlTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Data roles of a cell with a bar.
    enum SlotCellRole {
        FlowRole = Qt::UserRole, // the flow identifier
        BarStyleSheetRole,       // the bar's style sheet
        MovedRole,               // true: the bar's instance moved in the last run
    };

    // `barBackground` and `barText` are the colours of every bar's unfilled
    // part and its (hidden) text.
    ControlTableModel(QColor barBackground, QColor barText, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The most columns of a window: ten million header sections take the view
    // about 80 MB, and a whole cycle of that many slots fits into one window.
    static constexpr qint64 MostWindowColumns = 10000000;
    // Lowers the most columns of a window, to at least 1, for a view whose
    // columns would otherwise not fit into its pixel range.
    void setWindowColumns(qint64 columns);

    // A row per port of `portMap`, without bars, over a cycle of `slotCount`
    // slots of `slotLen` us, showing its first window. The columns and their
    // headers stay as they are when the window does not change.
    void showPorts(const PortFlows &portMap, qint64 slotCount, qint64 slotLen);
    // Puts the bar of `flowId` (its instance `seq`, negative when not known)
    // into the row's cell of `slot`, replacing the bar there. A row that does
    // not exist or a slot outside the cycle gets nothing.
    void setBar(int row, int slot, int flowId, int seq);
    // Marks the bar in the row's cell of `slot` as one whose instance moved;
    // a cell without a bar gets nothing. A bar put there later is unmarked.
    void markMoved(int row, int slot);
    // No rows; the cycle and its columns stay.
    void clearPorts();
    // No rows, no columns.
    void clearTable();

    // The windows of the cycle, the one shown, and the first slot it shows.
    int windowCount() const;
    int window() const { return shownWindow; }
    qint64 windowStart() const;
    // Shows window `window` (clamped to the windows there are).
    void showWindow(int window);
    // The window that holds `slot`.
    int windowOf(qint64 slot) const;

    // The port of a row.
    int portAt(int row) const { return ports.at(size_t(row)).port; }
    // The smallest slot with a bar in any row; -1 when no row has a bar.
    qint64 firstUsedSlot() const;
    qint64 slotCount() const { return cycleSlots; }

    // The style sheet of the bar of a flow.
    QString barStyleSheet(int flowId) const;

private:
    struct Bar
    {
        int flow;
        int seq;
        bool moved = false;
    };
    struct PortRow
    {
        int port;
        std::map<int, Bar> bars; // by slot
    };

    const Bar *barAt(const QModelIndex &index) const;
    QString toolTip(qint64 slot, const Bar &bar) const;
    // The columns of window `window`; changes the columns in place when their
    // number stays, so that the header keeps its sections.
    void setWindow(int window);

    const QColor barBackground;
    const QColor barText;
    qint64 maxWindowColumns = MostWindowColumns;
    qint64 cycleSlots = 0;
    qint64 slotLength = 0;
    int shownWindow = 0;
    int columns = 0;
    std::vector<PortRow> ports;
};
