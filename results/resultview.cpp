/*
 * Shows a plan model as a node list beside a control table and a flow list, with one such pair for
 * sending and one for receiving. The direction box decides which pair and which slot map the
 * methods use. Control runs down a chain: updateNodeInfo refills the node list, filterNodes picks
 * a node, the selection change makes updateDadaInfo fill the table, and a selection in the table
 * makes updateFlowList fill the flow list. The view does not watch the model, so updateNodeInfo
 * has to be called after the model changes.
 */
#include "resultview.h"

#include "flowlistwindow.h"
#include "gclexport.h"
#include "instanceseqs.h"
#include "latency/pathlatency.h"
#include "planmodel.h"
#include "scheduleexport.h"
#include "timeslotinfo.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// These are both the entries of the direction box and the text isSend compares with, so the
// constants must be used in both places.
const QString SendText = QStringLiteral("发送控制表");
const QString ReceiveText = QStringLiteral("接收控制表");
// Of the default width of a new widget, 640.
const int NodePanelWidth = 160;

template<typename T>
T *named(T *widget, const char *objectName)
{
    widget->setObjectName(QString::fromLatin1(objectName));
    return widget;
}

// The send or the receive page: the control table above the flow list.
QSplitter *directionPage(TimeSlotInfo *table, FlowListWindow *flows)
{
    auto *page = new QSplitter(Qt::Vertical);
    page->addWidget(table);
    // Low enough that the dock can open at a third of the window's height,
    // the drawing above it in sight.
    flows->setMinimumHeight(60);
    page->addWidget(flows);
    return page;
}

// Lays every name out no wider than the list, so that the style elides a long
// one the way the list says rather than the list scrolling sideways.
class FittingNameDelegate : public QStyledItemDelegate
{
public:
    // The list is also made the parent, because setItemDelegate does not take ownership; the
    // delegate is thus deleted with the list.
    explicit FittingNameDelegate(QListWidget *list)
        : QStyledItemDelegate(list)
        , list(list)
    {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Only the width is capped, the height stays the style's. A name 300 pixels wide in a
        // viewport of 150 is laid out at 150. The viewport is measured rather than the list, since
        // it leaves out the frame and the vertical scroll bar.
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(qMin(size.width(), list->viewport()->width()));
        return size;
    }

private:
    QListWidget *list;
};

// The filter box above the node list.
QWidget *nodePanel(QLineEdit *filter, QListWidget *nodes)
{
    auto *panel = new QWidget;
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(filter);
    layout->addWidget(nodes);
    return panel;
}

} // namespace

ResultView::ResultView(const PlanModel &model, QWidget *parent)
    : QMainWindow(parent)
    , model(model)
    , flowTableType(named(new QComboBox, "comboboxFlowTableType"))
    , schedCycleLabel(named(new QLabel(QStringLiteral("循环周期:")), "schedCycleLabel"))
    , slotLenLabel(named(new QLabel(QStringLiteral("时隙长度:")), "slotLenLabel"))
    , planOriginLabel(named(new QLabel, "planOriginLabel"))
    , latencyLabel(named(new QLabel, "latencyLabel"))
    , planOutdatedLabel(named(new QLabel(QStringLiteral("规划结果已过期")), "planOutdatedLabel"))
    , nodeFilter(named(new QLineEdit, "nodeFilterEdit"))
    , nodeInfoWidget(named(new QListWidget, "nodeInfoWidget"))
    , stackedWidget(named(new QStackedWidget, "stackedWidget"))
    , timeSlotInfoSend(named(new TimeSlotInfo, "timeSlotInfo_send"))
    , timeSlotInfoRcv(named(new TimeSlotInfo, "timeSlotInfo_rcv"))
    , flowListWindowSend(named(new FlowListWindow, "flowListWindow_send"))
    , flowListWindowRcv(named(new FlowListWindow, "flowListWindow_rcv"))
{
    QToolBar *files = addToolBar(QStringLiteral("导入导出xml"));
    QAction *importAction
        = files->addAction(QIcon(QStringLiteral(":/images/inport.webp")), QStringLiteral("导入"));
    importAction->setStatusTip(QStringLiteral("导入xml"));
    connect(importAction, &QAction::triggered, this, &ResultView::importRequested);
    QAction *exportAction
        = files->addAction(QIcon(QStringLiteral(":/images/outport.webp")), QStringLiteral("导出"));
    exportAction->setStatusTip(QStringLiteral("导出xml"));
    connect(exportAction, &QAction::triggered, this, &ResultView::exportRequested);
    exportSchedulesAction = files->addAction(QStringLiteral("导出时刻表"));
    exportSchedulesAction->setObjectName(QStringLiteral("actionExportSchedules"));
    exportSchedulesAction->setStatusTip(QStringLiteral("导出各端口的时刻表(json或csv)"));
    exportSchedulesAction->setEnabled(model.hasPlan);
    connect(exportSchedulesAction, &QAction::triggered, this, [this] {
        // The lambda captures only `this`, so the member has to be named explicitly; a bare
        // `model` would mean the constructor's parameter. An empty path means nothing was
        // exported, and then no signal is sent.
        const QString path = ScheduleExport::exportSchedules(this->model, this);
        if (!path.isEmpty())
            emit schedulesExported(path);
    });
    exportGclAction = files->addAction(QStringLiteral("导出门控列表"));
    exportGclAction->setObjectName(QStringLiteral("actionExportGcl"));
    exportGclAction->setStatusTip(
        QStringLiteral("导出各端口的门控列表(IEEE 802.1Qbv YANG、taprio或csv)"));
    exportGclAction->setEnabled(model.hasPlan);
    connect(exportGclAction, &QAction::triggered, this, [this] {
        const QString path = GclExport::exportGcl(this->model, this);
        if (!path.isEmpty())
            emit gclExported(path);
    });

    // The entries come before the connection: the first one would otherwise
    // refresh views that do not exist yet.
    QToolBar *switcher = addToolBar(QStringLiteral("调度表切换"));
    flowTableType->addItems({SendText, ReceiveText});
    switcher->addWidget(flowTableType);
    connect(flowTableType,
            QOverload<int>::of(&QComboBox::currentIndexChanged),
            this,
            &ResultView::changeStackedWidgetPage);

    QToolBar *info = addToolBar(QStringLiteral("信息展示"));
    info->addWidget(schedCycleLabel);
    info->addWidget(slotLenLabel);
    info->addWidget(latencyLabel);
    info->addWidget(planOriginLabel);
    planOutdatedLabel->setStyleSheet(QStringLiteral("color: #C00000; font-weight: bold;"));
    // A widget in a toolbar is shown and hidden through the action addWidget returns, not through
    // the widget itself, so the action is kept for updateInfoBarText.
    outdatedAction = info->addWidget(planOutdatedLabel);
    outdatedAction->setVisible(false);

    nodeFilter->setPlaceholderText(QStringLiteral("按名称查找节点"));
    nodeFilter->setClearButtonEnabled(true);
    connect(nodeFilter, &QLineEdit::textChanged, this, &ResultView::filterNodes);
    nodeInfoWidget->setIconSize(QSize(50, 50));
    // A long name keeps its start and its end, where names differ most; the
    // tooltip has all of it.
    nodeInfoWidget->setTextElideMode(Qt::ElideMiddle);
    nodeInfoWidget->setItemDelegate(new FittingNameDelegate(nodeInfoWidget));
    nodeInfoWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Narrowed or widened, the list lays the names out again.
    nodeInfoWidget->setResizeMode(QListView::Adjust);
    connect(nodeInfoWidget, &QListWidget::itemSelectionChanged, this, &ResultView::updateDadaInfo);
    // The page order must match the entries of the direction box, because changeStackedWidgetPage
    // uses the box's index as the page index: 0 for sending, 1 for receiving.
    stackedWidget->addWidget(directionPage(timeSlotInfoSend, flowListWindowSend));
    stackedWidget->addWidget(directionPage(timeSlotInfoRcv, flowListWindowRcv));
    // Both tables stay connected, though updateFlowList looks only at the one of the current
    // direction. The connection is to the selection model a table has now; giving a table another
    // model later would replace that and silence the flow list.
    for (TimeSlotInfo *table : {timeSlotInfoSend, timeSlotInfoRcv})
        connect(table->selectionModel(),
                &QItemSelectionModel::selectionChanged,
                this,
                &ResultView::updateFlowList);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(nodePanel(nodeFilter, nodeInfoWidget));
    splitter->addWidget(stackedWidget);
    // Not laid out yet, the splitter has the default width of a new widget; the
    // dock shares its real width in this proportion.
    splitter->setSizes({NodePanelWidth, splitter->width() - NodePanelWidth});

    auto *central = new QWidget;
    auto *layout = new QGridLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter, 0, 0);
    setCentralWidget(central);
}

// Rebuilds everything for the current direction. The old selection goes with the old items, so
// filterNodes at the end selects the first node the filter lets through, and that selection fills
// the table.
void ResultView::updateNodeInfo()
{
    updateInfoBarText();
    exportSchedulesAction->setEnabled(model.hasPlan);
    exportGclAction->setEnabled(model.hasPlan);
    const NodeInfo_Xml &slotMap = isSend() ? model.sendSlotMap : model.rcvSlotMap;
    nodeInfoWidget->clear();
    // The columns stay for the plan's first node unless there is none.
    if (slotMap.isEmpty())
        table()->clearTable();
    else
        table()->clearPorts();
    flowList()->clear();

    for (auto node = slotMap.cbegin(); node != slotMap.cend(); ++node) {
        // A node in the plan but not in the name directory is still listed, with the switch icon
        // and an empty name.
        const auto entry = model.inputNodeNames.value(node.key(), qMakePair(false, QString()));
        const QString icon = entry.first ? QStringLiteral(":/images/endpoint.png")
                                         : QStringLiteral(":/images/switch.png");
        auto *item = new QListWidgetItem(QIcon(icon), entry.second, nodeInfoWidget);
        // The identifier travels with the item because the text cannot stand for it: names may be
        // empty or equal. updateDadaInfo and updateFlowList read it back from this role.
        item->setData(Qt::UserRole, node.key());
        item->setToolTip(entry.second);
    }
    filterNodes();
}

// Hides rows instead of removing them, so clearing the filter brings every node back without a
// rebuild. Case is ignored and a match may lie anywhere in the name: "sw" keeps "Core-SW1" and
// hides "host2". Blanks around the text do not count.
void ResultView::filterNodes()
{
    const QString text = nodeFilter->text().trimmed();
    QListWidgetItem *firstShown = nullptr;
    for (int row = 0; row < nodeInfoWidget->count(); ++row) {
        QListWidgetItem *item = nodeInfoWidget->item(row);
        const bool shown = text.isEmpty() || item->text().contains(text, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && !firstShown)
            firstShown = item;
    }
    // While the selected node stays visible the selection is left alone, so typing does not
    // rebuild the table or lose the cell chosen in it. Otherwise the selection moves to the first
    // visible node, or is cleared, and either change leads to updateDadaInfo.
    const QList<QListWidgetItem *> selected = nodeInfoWidget->selectedItems();
    if (!selected.isEmpty() && !selected.first()->isHidden())
        return;
    if (firstShown)
        nodeInfoWidget->setCurrentItem(firstShown);
    else
        nodeInfoWidget->clearSelection();
}

void ResultView::updateDadaInfo()
{
    const QList<QListWidgetItem *> selected = nodeInfoWidget->selectedItems();
    TimeSlotInfo *portTable = table();
    portTable->clearPorts();
    flowList()->clear();
    // The filter may hide every node: then no table and no flows.
    if (!selected.isEmpty()) {
        const NodeInfo_Xml &slotMap = isSend() ? model.sendSlotMap : model.rcvSlotMap;
        const int node = selected.first()->data(Qt::UserRole).toInt();
        const PortFlows ports = portsOf(slotMap, node);
        // Built once per node, so that each cell below costs a map lookup rather than a pass over
        // all instances. It must use the same direction as the slot map, or the ports and slots
        // would not match.
        const InstanceSeqs seqs(model.planRecords, node, isSend());
        portTable->initPortTable(ports, model.slotCount, model.slotLen);
        // Rows follow the ascending port order of the map, not the port numbers: ports 1 and 4
        // become rows 0 and 1. The same `ports` goes to initPortTable, and this count has to agree
        // with the rows it makes.
        int row = 0;
        for (auto port = ports.cbegin(); port != ports.cend(); ++port, ++row) {
            for (auto flow = port.value().cbegin(); flow != port.value().cend(); ++flow) {
                for (const int slot : flow.value())
                    portTable->setSlotCell(port.key(),
                                           row,
                                           slot,
                                           flow.key(),
                                           seqs.seqOf(port.key(), flow.key(), slot));
            }
            // The marks come after the port's cells have been set. A node or port without moved
            // instances yields an empty map, so the loop below does nothing.
            const FlowSlots moved
                = portsOf(isSend() ? model.movedSendCells : model.movedRcvCells, node)
                      .value(port.key());
            for (const SlotSet &movedSlots : moved) {
                for (const int slot : movedSlots)
                    portTable->markMovedCell(row, slot);
            }
        }
    }
    // Runs without a selected node too, on a table that has just been cleared.
    portTable->openAtFirstUsedSlot();
}

void ResultView::updateFlowList()
{
    FlowListWindow *flows = flowList();
    // Cleared before the checks, so each early return leaves an empty list rather than the flows
    // of a previous port.
    flows->clear();
    const TimeSlotInfo *portTable = table();
    // The row is -1 when the table has no current cell. A valid row is turned into its port by
    // portAt, as the two numbers differ.
    const int row = portTable->currentIndex().row();
    if (row < 0)
        return;
    const int port = portTable->portAt(row);
    const QList<QListWidgetItem *> selected = nodeInfoWidget->selectedItems();
    if (selected.isEmpty())
        return;
    const int node = selected.first()->data(Qt::UserRole).toInt();
    const QString name = selected.first()->text();
    if (isSend())
        flows->showPortFlows(
            model.sendSlotMap, node, name, port, FlowListWindow::Send, model.flowLatencies);
    else
        flows->showPortFlows(
            model.rcvSlotMap, node, name, port, FlowListWindow::Receive, model.flowLatencies);
}

// The cycle and slot length are shown even without a plan, since the model may keep those of the
// last complete one. The latency needs a plan with at least one path, because there is no maximum
// or mean over none; the outdated notice needs a plan to refer to.
void ResultView::updateInfoBarText()
{
    schedCycleLabel->setText(QStringLiteral("循环周期:%1us  ").arg(model.schedCycle));
    slotLenLabel->setText(QStringLiteral("时隙长度:%1us").arg(model.slotLen));
    latencyLabel->setText(
        model.hasPlan && model.latency.paths > 0
            ? QStringLiteral("  最大时延:%1us  平均时延:%2us")
                  .arg(model.latency.maxUs)
                  .arg(QString::fromStdString(vivivu::meanUsText(model.latency.meanUs)))
            : QString());
    planOriginLabel->setText(
        model.originName.isEmpty() ? QString() : QStringLiteral("  网络:%1").arg(model.originName));
    planOriginLabel->setToolTip(model.originPath);
    outdatedAction->setVisible(model.hasPlan && model.outdated);
}

// The box already holds the new entry when this runs, so isSend, and with it the slot map, table
// and flow list updateNodeInfo uses, belongs to the page just shown.
void ResultView::changeStackedWidgetPage(int index)
{
    stackedWidget->setCurrentIndex(index);
    updateNodeInfo();
}

bool ResultView::isSend() const
{
    // Anything but the receive text counts as sending, including the empty text of a box without a
    // current entry.
    return flowTableType->currentText() != ReceiveText;
}

TimeSlotInfo *ResultView::table() const
{
    return isSend() ? timeSlotInfoSend : timeSlotInfoRcv;
}

FlowListWindow *ResultView::flowList() const
{
    return isSend() ? flowListWindowSend : flowListWindowRcv;
}

QDockWidget *createResultDock(QMainWindow *mainWindow, const PlanModel &model)
{
    auto *dock = new QDockWidget(QStringLiteral("规划结果"), mainWindow);
    // QMainWindow's saveState and restoreState recognise a dock by its object name, so changing it
    // would lose a saved position.
    dock->setObjectName(QStringLiteral("ResultDock"));
    // setWidget makes the dock the view's parent in place of the main window, so the view is
    // deleted with the dock.
    dock->setWidget(new ResultView(model, mainWindow));
    return dock;
}
