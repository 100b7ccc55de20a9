#include "resultview.h"

#include "flowlistwindow.h"
#include "instanceseqs.h"
#include "planmodel.h"
#include "scheduleexport.h"
#include "timeslotinfo.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolBar>

namespace {

const QString SendText = QStringLiteral("发送控制表");
const QString ReceiveText = QStringLiteral("接收控制表");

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

} // namespace

ResultView::ResultView(const PlanModel &model, QWidget *parent)
    : QMainWindow(parent)
    , model(model)
    , flowTableType(named(new QComboBox, "comboboxFlowTableType"))
    , schedCycleLabel(named(new QLabel(QStringLiteral("循环周期:")), "schedCycleLabel"))
    , slotLenLabel(named(new QLabel(QStringLiteral("时隙长度:")), "slotLenLabel"))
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
        const QString path = ScheduleExport::exportSchedules(this->model, this);
        if (!path.isEmpty())
            emit schedulesExported(path);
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

    nodeInfoWidget->setIconSize(QSize(50, 50));
    connect(nodeInfoWidget, &QListWidget::itemSelectionChanged, this, &ResultView::updateDadaInfo);
    stackedWidget->addWidget(directionPage(timeSlotInfoSend, flowListWindowSend));
    stackedWidget->addWidget(directionPage(timeSlotInfoRcv, flowListWindowRcv));
    for (TimeSlotInfo *table : {timeSlotInfoSend, timeSlotInfoRcv})
        connect(table->selectionModel(),
                &QItemSelectionModel::selectionChanged,
                this,
                &ResultView::updateFlowList);

    auto *splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(nodeInfoWidget);
    splitter->addWidget(stackedWidget);
    // Not laid out yet, the splitter has the default width of a new widget; the
    // dock shares its real width in this proportion.
    splitter->setSizes({100, splitter->width() - 100});

    auto *central = new QWidget;
    auto *layout = new QGridLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter, 0, 0);
    setCentralWidget(central);
}

void ResultView::updateNodeInfo()
{
    updateInfoBarText();
    exportSchedulesAction->setEnabled(model.hasPlan);
    const NodeInfo_Xml &slotMap = isSend() ? model.sendSlotMap : model.rcvSlotMap;
    nodeInfoWidget->clear();
    // The columns stay for the plan's first node unless there is none.
    if (slotMap.isEmpty())
        table()->clearTable();
    else
        table()->clearPorts();
    flowList()->clear();

    for (auto node = slotMap.cbegin(); node != slotMap.cend(); ++node) {
        const auto entry = model.inputNodeNames.value(node.key(), qMakePair(false, QString()));
        const QString icon = entry.first ? QStringLiteral(":/images/endpoint.png")
                                         : QStringLiteral(":/images/switch.png");
        auto *item = new QListWidgetItem(QIcon(icon), entry.second, nodeInfoWidget);
        item->setData(Qt::UserRole, node.key());
    }
    nodeInfoWidget->setCurrentRow(0);
}

void ResultView::updateDadaInfo()
{
    const QList<QListWidgetItem *> selected = nodeInfoWidget->selectedItems();
    TimeSlotInfo *portTable = table();
    if (!selected.isEmpty()) {
        portTable->clearPorts();
        const NodeInfo_Xml &slotMap = isSend() ? model.sendSlotMap : model.rcvSlotMap;
        const int node = selected.first()->data(Qt::UserRole).toInt();
        const PortFlows ports = portsOf(slotMap, node);
        const InstanceSeqs seqs(model.planRecords, node, isSend());
        portTable->initPortTable(ports, model.slotCount, model.slotLen);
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
        }
        flowList()->clear();
    }
    portTable->openAtFirstUsedSlot();
}

void ResultView::updateFlowList()
{
    FlowListWindow *flows = flowList();
    flows->clear();
    const TimeSlotInfo *portTable = table();
    const int row = portTable->currentIndex().row();
    if (row < 0)
        return;
    const int port = portTable->portAt(row);
    const QList<QListWidgetItem *> selected = nodeInfoWidget->selectedItems();
    if (selected.isEmpty())
        return;
    const int node = selected.first()->data(Qt::UserRole).toInt();
    if (isSend())
        flows->showPortFlows(model.sendSlotMap, node, port, FlowListWindow::Send);
    else
        flows->showPortFlows(model.rcvSlotMap, node, port, FlowListWindow::Receive);
}

void ResultView::updateInfoBarText()
{
    schedCycleLabel->setText(QStringLiteral("循环周期:%1us  ").arg(model.schedCycle));
    slotLenLabel->setText(QStringLiteral("时隙长度:%1us").arg(model.slotLen));
}

void ResultView::changeStackedWidgetPage(int index)
{
    stackedWidget->setCurrentIndex(index);
    updateNodeInfo();
}

bool ResultView::isSend() const
{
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
    dock->setObjectName(QStringLiteral("ResultDock"));
    dock->setWidget(new ResultView(model, mainWindow));
    return dock;
}
