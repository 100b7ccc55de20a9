#pragma once

// The control table of one node: a row per port, named in the row header that
// stays at the left while the slots scroll, a column per slot of the cycle, and
// in every slot a port uses a bar a quarter filled with the flow's colour, its
// tooltip naming the flow, the instance and the slot's time. The result dock
// holds one for the send and one for the receive direction and refills it for
// every node selected.
//
// A cycle has up to 4294967295 slots and a busy node tens of thousands of used
// cells, so the table is a view over a ControlTableModel that keeps only the
// used cells and works header texts out when they are painted; the columns are
// all the same width, so the header keeps nothing per column that it could do
// without. A cycle of more slots than one window of columns holds is paged:
// the controls beside the horizontal scroll bar move from window to window.
// The table's delegate draws each bar exactly as a progress bar with the bar's
// style sheet would draw itself over the cell, whatever the cell's state.

#include "controltablemodel.h"
#include "nodeinfoxml.h"

#include <QColor>
#include <QTableView>

class SlotWindowBar;

class TimeSlotInfo : public QTableView
{
    Q_OBJECT

public:
    explicit TimeSlotInfo(QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(500, 300); }
    QSize minimumSizeHint() const override { return QSize(200, 60); }

    // A row per port of `portMap`, headed "端口<port>", without bars, over the
    // columns of the first window of a cycle of `slotCount` slots of `slotLen`
    // us, each headed "时隙<slot>". The columns stay as they are while the cycle
    // does, so that moving from node to node of one plan is quick.
    void initPortTable(const PortFlows &portMap, qint64 slotCount, qint64 slotLen);
    // Puts the bar of `flowId`, instance `seq` (negative when not known), into
    // the row's cell of `slot`, replacing the bar there. A slot outside the
    // cycle or a row that does not exist gets no bar. `port` is not used; the
    // row names the port.
    void setSlotCell(int port, int row, int slot, int flowId, int seq);
    // Frames the bar in the row's cell of `slot` with a dashed line: its
    // instance moved in the run that made the plan. A cell without a bar gets
    // nothing.
    void markMovedCell(int row, int slot);
    // Shows the window of the first slot any row uses, scrolled so that its
    // column is in view, and makes that column of the first row current (the
    // first slot when no row has a bar).
    void openAtFirstUsedSlot();
    // Shows window `window` of the cycle (clamped to those there are), keeping
    // the current row, its first or, moving back, its last column current.
    void showSlotWindow(int window);

    // The port of a row.
    int portAt(int row) const { return slotModel->portAt(row); }

    // Removes the rows and their bars, keeping the columns and their headers.
    void clearPorts();
    // Removes everything: rows, columns, headers and bars.
    void clearTable();

    // The colours of every bar: its unfilled part and its (hidden) text.
    const QColor backgroundColor;
    const QColor textColor;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void makeCurrent(int row, int column);
    void updateWindowBar();

    ControlTableModel *slotModel;
    QWidget *corner;
    SlotWindowBar *windowBar;
};
