#pragma once

// The control table of one node: a row per port (its name in column 0), a
// column per slot of the cycle, and in every slot a port uses a bar a quarter
// filled with the flow's colour. The result dock holds one for the send and one
// for the receive direction and refills it for every node selected.
//
// A cycle has thousands of slots and a busy node tens of thousands of used
// cells, far too many for a widget per cell. So a used cell is an item that
// carries the flow and the style sheet of its bar, and the table's delegate
// draws the bar in the cell exactly as a progress bar with that style sheet
// would draw itself there: over the whole cell, whatever the cell's state.
//
// A cycle of up to 4294967295 us has up to millions of slots, and a column per
// slot would then take a minute and gigabytes to build. So a cycle of more than
// MaxSlotColumns slots shows a column only for each slot the node uses, headed
// by that slot's number as every column is.

#include "nodeinfoxml.h"

#include <QColor>
#include <QTableWidget>

#include <vector>

class TimeSlotInfo : public QTableWidget
{
    Q_OBJECT

public:
    // Data roles of a cell with a bar.
    enum SlotCellRole {
        FlowRole = Qt::UserRole, // the flow identifier
        BarStyleSheetRole,       // the bar's style sheet
    };

    explicit TimeSlotInfo(QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(500, 300); }
    QSize minimumSizeHint() const override { return QSize(200, 60); }

    // The most slots of a cycle that get a column each, used or not.
    static constexpr qint64 MaxSlotColumns = 100000;

    // Sets up the columns ("端口号", then one per slot of the cycle, or of a
    // larger cycle one per slot of it that `portMap` uses) and a row per port of
    // `portMap`, named in column 0. The header items are kept while the slots
    // shown stay the same, so that moving from node to node of one plan does
    // not rebuild thousands of them.
    void initPortTable(const PortFlows &portMap, qint64 slotCount);
    // Puts the bar of `flowId` into the row's cell of `slot`, replacing the bar
    // there. A slot outside the cycle, or not shown, has no column and gets no
    // bar. `port` is not used; the row names the port.
    void setSlotCell(int port, int row, int slot, int flowId);

    // Removes the rows and their bars, keeping the columns and their headers.
    void clearPorts();
    // Removes everything: rows, columns, headers and bars.
    void clearTable();

    // The style sheet of the bar of a flow.
    QString barStyleSheet(int flowId) const;

    // The colours of every bar: its unfilled part and its (hidden) text.
    const QColor backgroundColor;
    const QColor textColor;

private:
    // The column of a slot; 0 when the slot has none.
    int columnOf(int slot) const;

    // The slot of each column after the first, ascending, as headed.
    std::vector<int> columnSlots;
};
