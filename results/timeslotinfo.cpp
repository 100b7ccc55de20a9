#include "timeslotinfo.h"

#include "slotbardelegate.h"
#include "slotwindowbar.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStylePainter>

#include <climits>

namespace {
const QString CornerText = QStringLiteral("端口号");
}

TimeSlotInfo::TimeSlotInfo(QWidget *parent)
    : QTableView(parent)
    , backgroundColor(255, 255, 255)
    , textColor(10, 10, 10)
    , slotModel(new ControlTableModel(backgroundColor, textColor, this))
    , corner(findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly))
    , windowBar(new SlotWindowBar)
{
    setStyleSheet(QStringLiteral("QTableView::item{padding:0px;}"));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    setItemDelegate(new SlotBarDelegate(this));
    // Set while there are no columns: every column then gets the same fixed
    // width without the header storing one, and a window's columns must fit
    // into the header's pixel range.
    QHeaderView *slotsHeader = horizontalHeader();
    slotsHeader->setSectionResizeMode(QHeaderView::Fixed);
    slotModel->setWindowColumns(INT_MAX / qMax(slotsHeader->defaultSectionSize(), 1));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setModel(slotModel);
    // The corner above the port names heads them, as the other headers do.
    if (corner)
        corner->installEventFilter(this);

    addScrollBarWidget(windowBar, Qt::AlignLeft);
    connect(windowBar, &SlotWindowBar::previousRequested, this, [this] {
        showSlotWindow(slotModel->window() - 1);
    });
    connect(windowBar, &SlotWindowBar::nextRequested, this, [this] {
        showSlotWindow(slotModel->window() + 1);
    });
}

void TimeSlotInfo::initPortTable(const PortFlows &portMap, qint64 slotCount, qint64 slotLen)
{
    slotModel->showPorts(portMap, slotCount, slotLen);
    updateWindowBar();
}

void TimeSlotInfo::setSlotCell(int /*port*/, int row, int slot, int flowId, int seq)
{
    slotModel->setBar(row, slot, flowId, seq);
}

void TimeSlotInfo::markMovedCell(int row, int slot)
{
    slotModel->markMoved(row, slot);
}

void TimeSlotInfo::openAtFirstUsedSlot()
{
    const qint64 first = slotModel->firstUsedSlot();
    slotModel->showWindow(first < 0 ? 0 : slotModel->windowOf(first));
    updateWindowBar();
    makeCurrent(0, first < 0 ? 0 : int(first - slotModel->windowStart()));
}

void TimeSlotInfo::showSlotWindow(int window)
{
    const int row = qMax(currentIndex().row(), 0);
    const bool back = window < slotModel->window();
    slotModel->showWindow(window);
    updateWindowBar();
    makeCurrent(row, back ? slotModel->columnCount() - 1 : 0);
}

void TimeSlotInfo::clearPorts()
{
    slotModel->clearPorts();
}

void TimeSlotInfo::clearTable()
{
    slotModel->clearTable();
    updateWindowBar();
}

bool TimeSlotInfo::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != corner || event->type() != QEvent::Paint)
        return QTableView::eventFilter(watched, event);
    // Drawn as a header section of its own, the way the toolkit draws the
    // empty corner, with the text added.
    QStylePainter painter(corner);
    QStyleOptionHeader option;
    option.initFrom(corner);
    option.state |= QStyle::State_Raised;
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = CornerText;
    option.textAlignment = Qt::AlignCenter;
    option.rect = corner->rect();
    painter.drawControl(QStyle::CE_Header, option);
    return true;
}

void TimeSlotInfo::makeCurrent(int row, int column)
{
    const QModelIndex cell = slotModel->index(row, column);
    if (!cell.isValid())
        return;
    // The scroll bars take the new columns' range only when the items are laid
    // out, which a reset leaves for later.
    updateGeometries();
    setCurrentIndex(cell);
    scrollTo(cell, QAbstractItemView::PositionAtCenter);
}

void TimeSlotInfo::updateWindowBar()
{
    // The controls sit beside the scroll bar, which a short last window would
    // otherwise not need and hide along with them.
    setHorizontalScrollBarPolicy(slotModel->windowCount() > 1 ? Qt::ScrollBarAlwaysOn
                                                              : Qt::ScrollBarAsNeeded);
    const qint64 start = slotModel->windowStart();
    windowBar->showWindow(slotModel->window(),
                          slotModel->windowCount(),
                          start,
                          start + slotModel->columnCount() - 1,
                          slotModel->slotCount());
}
