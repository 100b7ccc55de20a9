// The result dock's content: its tool bars, selector, labels and views, the
// node list of each direction, the control table of the selected node and the
// flow list of the selected port, an empty plan after a full one, the bundled
// example's plan as the program shows it, and the export of the shown plan as
// per-port schedules.

#include "controltablemodel.h"
#include "core/workingfiles.h"
#include "filefaults.h"
#include "flowcolorpalette.h"
#include "flowlistwindow.h"
#include "itemdata.h"
#include "plan/planningrun.h"
#include "planmodel.h"
#include "prompts.h"
#include "resultstestsupport.h"
#include "resultview.h"
#include "schedule/schedulefiles.h"
#include "timeslotinfo.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>

namespace {

const QString SendText = QStringLiteral("发送控制表");
const QString ReceiveText = QStringLiteral("接收控制表");

// Hosts 1 and 3 send flows 7 and 8 through switch 11, out of its ports 3 and
// 5, to host 2 and to node 20, which the input file does not name.
void writeNetwork()
{
    // Node 20 is left out here on purpose, so that one node of the plan has no name.
    writeInput({{"h1", 1}, {"h2", 2}, {"h3", 3}}, {{"s1", 11}});
    // A cycle of 1000 with slots of 200 gives 5 slots. Both switch entries of flow 8 share the
    // receiving port 4 and slot 1, but send from port 5 in slot 3 and from port 3 in slot 4.
    writePlan(
        1000,
        200,
        {planned(7, {1, 1, 0}, {{11, 2, 0, 3, 1}}, {{2, 1, 2}}),
         planned(8, {3, 1, 1}, {{11, 4, 1, 5, 3}, {11, 4, 1, 3, 4}}, {{20, 1, 4}, {2, 1, 4}})});
}

// Looks a child up by type and object name, so renaming a widget in the view breaks the tests that
// ask for it. The assertion prints the name that was not found.
template<typename T>
T *child(const QWidget &view, const char *name)
{
    T *widget = view.findChild<T *>(QString::fromLatin1(name));
    Q_ASSERT_X(widget, "child", name);
    return widget;
}

struct NodeEntry
{
    QString text;
    QString icon;
    int node;
};

// "text / icon / node" for every entry of the node list.
QStringList nodeEntries(const QListWidget &list)
{
    // The list items carry only a finished icon and not its path, so the path has to be found by
    // comparing pictures.
    const QString icons[]
        = {QStringLiteral(":/images/endpoint.png"), QStringLiteral(":/images/switch.png")};
    QStringList entries;
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem *item = list.item(row);
        QString icon = QStringLiteral("?");
        for (const QString &candidate : icons) {
            // QIcon has no comparison of its own, so both are rendered at the list's icon size of
            // 50 and compared pixel by pixel. A match gives the part after the last slash, such as
            // "switch.png", and no match leaves "?".
            if (item->icon().pixmap(50).toImage() == QIcon(candidate).pixmap(50).toImage())
                icon = candidate.section(QLatin1Char('/'), -1);
        }
        entries.append(QStringLiteral("%1 / %2 / %3")
                           .arg(item->text(), icon)
                           .arg(item->data(Qt::UserRole).toInt()));
    }
    return entries;
}

// Port names of the rows and "row:column=flow" of every bar among the first
// `columns` (all of them when negative).
QStringList tableContents(const TimeSlotInfo &table, int columns = -1)
{
    const QAbstractItemModel &model = *table.model();
    if (columns < 0)
        columns = model.columnCount();
    QStringList contents;
    for (int row = 0; row < model.rowCount(); ++row) {
        contents.append(model.headerData(row, Qt::Vertical).toString());
        for (int column = 0; column < columns; ++column) {
            const QVariant flow = model.index(row, column).data(ControlTableModel::FlowRole);
            if (flow.isValid())
                contents.append(QStringLiteral("%1:%2=%3").arg(row).arg(column).arg(flow.toInt()));
        }
    }
    return contents;
}

// "flow text / slot text" of every tile.
QStringList tileTexts(const FlowListWindow &flows)
{
    // Leaves out the colours, unlike the list of tiles in the flow list test, as only the choice
    // of port matters here.
    QStringList texts;
    const QStandardItemModel &model = flows.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        const ItemData data = model.index(row, 0).data(ItemDataRole).value<ItemData>();
        texts.append(data.flowLabel + QStringLiteral(" / ") + data.slotLabel);
    }
    return texts;
}

void clickCell(TimeSlotInfo &table, int row, int column)
{
    const QRect cell = table.visualRect(table.model()->index(row, column));
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
}

void clickNode(QListWidget &list, int row)
{
    // A real mouse click, so the test goes through the same signals as a user's selection and not
    // through setCurrentRow.
    QTest::mouseClick(
        list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    // A file that can't be opened gives an empty array, so a comparison with the expected text
    // simply fails.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The view of a model with the network above read into it, shown.
struct ShownView
{
    ShownView()
    {
        // The members exist by now, so the workspace is already the current directory and the plan
        // files land in it.
        writeNetwork();
        model.parse_vsk_output();
        view.resize(1200, 700);
        view.show();
        // Reading the plan doesn't touch the view. This call fills the labels, the node list, the
        // table and the flow list.
        view.updateNodeInfo();
    }

    // The order of these members matters. The workspace is made first and removed last, the view
    // refers to the model and must be destroyed before it, and the references below need the
    // finished view to search in.
    TestWorkspace workspace;
    PlanModel model;
    ResultView view{model};
    // From here on the members are references to widgets that the view owns. They are valid for as
    // long as the view is.
    QComboBox &selector = *child<QComboBox>(view, "comboboxFlowTableType");
    QListWidget &nodes = *child<QListWidget>(view, "nodeInfoWidget");
    TimeSlotInfo &sendTable = *child<TimeSlotInfo>(view, "timeSlotInfo_send");
    TimeSlotInfo &receiveTable = *child<TimeSlotInfo>(view, "timeSlotInfo_rcv");
    FlowListWindow &sendFlows = *child<FlowListWindow>(view, "flowListWindow_send");
    FlowListWindow &receiveFlows = *child<FlowListWindow>(view, "flowListWindow_rcv");
};

} // namespace

class TestResultView : public QObject
{
    Q_OBJECT

private slots:
    // The views below colour bars and tiles by flow, so the palette is filled once before any of
    // them is made.
    void initTestCase() { fillFlowColorPalette(); }

    void dockContents()
    {
        const PlanModel model;
        QMainWindow window;
        QDockWidget *dock = createResultDock(&window, model);
        QCOMPARE(dock->parent(), &window);
        QCOMPARE(dock->windowTitle(), QStringLiteral("规划结果"));
        auto *view = qobject_cast<ResultView *>(dock->widget());
        QVERIFY(view);

        QStringList toolBars;
        const QList<QToolBar *> bars = view->findChildren<QToolBar *>();
        for (const QToolBar *bar : bars)
            toolBars.append(bar->windowTitle());
        QCOMPARE(toolBars,
                 (QStringList{QStringLiteral("导入导出xml"),
                              QStringLiteral("调度表切换"),
                              QStringLiteral("信息展示")}));
        const QList<QAction *> fileActions = bars.at(0)->actions();
        QCOMPARE(fileActions.size(), 4);
        const struct
        {
            const char *text;
            const char *tip;
            const char *icon;
        } expectedActions[] = {{"导入", "导入xml", ":/images/inport.webp"},
                               {"导出", "导出xml", ":/images/outport.webp"}};
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(fileActions.at(i)->text(), QString::fromUtf8(expectedActions[i].text));
            QCOMPARE(fileActions.at(i)->statusTip(), QString::fromUtf8(expectedActions[i].tip));
            const QImage icon
                = QIcon(QString::fromLatin1(expectedActions[i].icon)).pixmap(24).toImage();
            QVERIFY(!icon.isNull());
            QCOMPARE(fileActions.at(i)->icon().pixmap(24).toImage(), icon);
        }
        // The schedule export comes after them, disabled without a plan.
        QCOMPARE(fileActions.at(2)->text(), QStringLiteral("导出时刻表"));
        QCOMPARE(fileActions.at(2)->objectName(), QStringLiteral("actionExportSchedules"));
        QVERIFY(!fileActions.at(2)->isEnabled());
        QCOMPARE(fileActions.at(3)->text(), QStringLiteral("导出门控列表"));
        QVERIFY(!fileActions.at(3)->isEnabled());
        QSignalSpy imports(view, &ResultView::importRequested);
        QSignalSpy exports(view, &ResultView::exportRequested);
        fileActions.at(0)->trigger();
        fileActions.at(1)->trigger();
        QCOMPARE(imports.count(), 1);
        QCOMPARE(exports.count(), 1);

        auto *selector = child<QComboBox>(*view, "comboboxFlowTableType");
        QCOMPARE(selector->parentWidget(), bars.at(1));
        QCOMPARE(selector->count(), 2);
        QCOMPARE(selector->itemText(0), SendText);
        QCOMPARE(selector->itemText(1), ReceiveText);
        QCOMPARE(selector->currentIndex(), 0);
        QCOMPARE(child<QLabel>(*view, "schedCycleLabel")->parentWidget(), bars.at(2));
        QCOMPARE(child<QLabel>(*view, "schedCycleLabel")->text(), QStringLiteral("循环周期:"));
        QCOMPARE(child<QLabel>(*view, "slotLenLabel")->text(), QStringLiteral("时隙长度:"));
        // Without a plan, no network is named and nothing is out of date.
        QCOMPARE(child<QLabel>(*view, "planOriginLabel")->parentWidget(), bars.at(2));
        QCOMPARE(child<QLabel>(*view, "planOriginLabel")->text(), QString());
        QVERIFY(!child<QLabel>(*view, "planOutdatedLabel")->isVisibleTo(view));

        auto *nodes = child<QListWidget>(*view, "nodeInfoWidget");
        QCOMPARE(nodes->iconSize(), QSize(50, 50));
        auto *grid = qobject_cast<QGridLayout *>(view->centralWidget()->layout());
        QVERIFY(grid);
        auto *splitter = qobject_cast<QSplitter *>(grid->itemAtPosition(0, 0)->widget());
        QVERIFY(splitter);
        QCOMPARE(splitter->orientation(), Qt::Horizontal);
        // The filter box above the node list.
        QWidget *nodePanel = splitter->widget(0);
        auto *filter = child<QLineEdit>(*view, "nodeFilterEdit");
        QCOMPARE(filter->parentWidget(), nodePanel);
        QCOMPARE(nodePanel->layout()->itemAt(0)->widget(), filter);
        QCOMPARE(nodePanel->layout()->itemAt(1)->widget(), nodes);
        QCOMPARE(filter->placeholderText(), QStringLiteral("按名称查找节点"));
        auto *stack = child<QStackedWidget>(*view, "stackedWidget");
        QCOMPARE(splitter->widget(1), stack);
        // 160 to 480, shared out of the default width of a new widget, 640,
        // less the handle between them, to within a pixel.
        const QList<int> sizes = splitter->sizes();
        QCOMPARE(sizes.size(), 2);
        QCOMPARE(sizes.at(0) + sizes.at(1) + splitter->handleWidth(), 640);
        QVERIFY2(qAbs(sizes.at(0) * 480 - sizes.at(1) * 160) <= 480,
                 qPrintable(QStringLiteral("%1, %2").arg(sizes.at(0)).arg(sizes.at(1))));
        QCOMPARE(stack->count(), 2);
        QCOMPARE(stack->currentIndex(), 0);
        const char *pages[][2] = {{"timeSlotInfo_send", "flowListWindow_send"},
                                  {"timeSlotInfo_rcv", "flowListWindow_rcv"}};
        for (int page = 0; page < 2; ++page) {
            auto *pageSplitter = qobject_cast<QSplitter *>(stack->widget(page));
            QVERIFY(pageSplitter);
            QCOMPARE(pageSplitter->orientation(), Qt::Vertical);
            QCOMPARE(pageSplitter->widget(0), child<TimeSlotInfo>(*view, pages[page][0]));
            QCOMPARE(pageSplitter->widget(1), child<FlowListWindow>(*view, pages[page][1]));
        }
    }

    // The cells whose instance moved since a kept plan carry the mark, on
    // the side where each moved: flow 8 left switch 11 by port 5 in slot 2
    // and now does in slot 3, so its listener 20 receives later too; flow 7
    // and flow 8's other branch stay. The next plan read has no marks.
    void movedCellsMarkedUntilTheNextPlan()
    {
        ShownView shown;
        vivivu::PlanFile kept = shown.model.planRecords;
        vivivu::PlanInstance &flow8 = kept.instances.at(1);
        flow8.bridges.at(0).txslotID = 2;
        flow8.listeners.at(0).rxslotID = 2;
        QCOMPARE(shown.model.markMovedSince(kept), size_t(1));
        const auto moved = [&](TimeSlotInfo &table, int node) {
            for (int row = 0; row < shown.nodes.count(); ++row) {
                if (shown.nodes.item(row)->data(Qt::UserRole).toInt() == node)
                    shown.nodes.setCurrentRow(row);
            }
            QStringList cells;
            const QAbstractItemModel &cellModel = *table.model();
            for (int row = 0; row < cellModel.rowCount(); ++row) {
                for (int column = 0; column < cellModel.columnCount(); ++column) {
                    const QModelIndex cell = cellModel.index(row, column);
                    if (cell.data(ControlTableModel::FlowRole).isValid())
                        cells << QStringLiteral("%1:%2%3")
                                     .arg(table.portAt(row))
                                     .arg(column)
                                     .arg(cell.data(ControlTableModel::MovedRole).toBool()
                                              ? QStringLiteral(" moved")
                                              : QString());
                }
            }
            return cells;
        };
        shown.view.updateNodeInfo();
        QCOMPARE(moved(shown.sendTable, 11),
                 (QStringList{
                     QStringLiteral("3:1"), QStringLiteral("3:4"), QStringLiteral("5:3 moved")}));
        QCOMPARE(moved(shown.sendTable, 1), QStringList{QStringLiteral("1:0")});
        shown.selector.setCurrentIndex(1);
        QCOMPARE(moved(shown.receiveTable, 20), QStringList{QStringLiteral("1:4 moved")});
        QCOMPARE(moved(shown.receiveTable, 2),
                 (QStringList{QStringLiteral("1:2"), QStringLiteral("1:4")}));

        shown.model.parse_vsk_output();
        shown.view.updateNodeInfo();
        QCOMPARE(moved(shown.receiveTable, 20), QStringList{QStringLiteral("1:4")});
    }

    // The info bar gives the worst and the mean latency over the plan's
    // paths: flow 7 600 us to h2, flow 8 800 us to each of its listeners.
    void infoBarGivesTheLatency()
    {
        ShownView shown;
        QCOMPARE(child<QLabel>(shown.view, "latencyLabel")->text(),
                 QStringLiteral("  最大时延:800us  平均时延:733.3us"));
        QVERIFY(QDir(QString::fromLatin1(vivivu::OutputFolder)).removeRecursively());
        writePlan(1000, 0, {});
        shown.model.parse_vsk_output();
        shown.view.updateNodeInfo();
        QCOMPARE(child<QLabel>(shown.view, "latencyLabel")->text(), QString());
    }

    // Selecting a node fills its table and at once the flow list of its first
    // port; a cell of another row shows that row's port; the receive side lists
    // the nodes that receive, and switching back starts over.
    void nodesTablesAndFlows()
    {
        ShownView shown;
        QCOMPARE(child<QLabel>(shown.view, "schedCycleLabel")->text(),
                 QStringLiteral("循环周期:1000us  "));
        QCOMPARE(child<QLabel>(shown.view, "slotLenLabel")->text(),
                 QStringLiteral("时隙长度:200us"));
        QCOMPARE(nodeEntries(shown.nodes),
                 (QStringList{QStringLiteral("h1 / endpoint.png / 1"),
                              QStringLiteral("h3 / endpoint.png / 3"),
                              QStringLiteral("s1 / switch.png / 11")}));
        QCOMPARE(shown.nodes.currentRow(), 0);
        QVERIFY(shown.nodes.item(0)->isSelected());
        QCOMPARE(tableContents(shown.sendTable),
                 (QStringList{QStringLiteral("端口1"), QStringLiteral("0:0=7")}));
        QCOMPARE(shown.sendTable.model()->columnCount(), 5);
        QCOMPARE(tileTexts(shown.sendFlows),
                 QStringList{QStringLiteral("流id 7-0 / 发送时隙编号: 0")});
        QCOMPARE(shown.sendFlows.headerText(), QStringLiteral("节点 h1 端口 1 的消息"));

        clickNode(shown.nodes, 2);
        QCOMPARE(tableContents(shown.sendTable),
                 (QStringList{QStringLiteral("端口3"),
                              QStringLiteral("0:1=7"),
                              QStringLiteral("0:4=8"),
                              QStringLiteral("端口5"),
                              QStringLiteral("1:3=8")}));
        // Opened at the first slot any port uses, in the first port's row.
        QCOMPARE(shown.sendTable.currentIndex(), shown.sendTable.model()->index(0, 1));
        QCOMPARE(tileTexts(shown.sendFlows),
                 (QStringList{QStringLiteral("流id 7-0 / 发送时隙编号: 1"),
                              QStringLiteral("流id 8-0 / 发送时隙编号: 4")}));
        QCOMPARE(shown.sendFlows.headerText(), QStringLiteral("节点 s1 端口 3 的消息"));
        clickCell(shown.sendTable, 1, 1);
        QCOMPARE(tileTexts(shown.sendFlows),
                 QStringList{QStringLiteral("流id 8-0 / 发送时隙编号: 3")});
        QCOMPARE(shown.sendFlows.headerText(), QStringLiteral("节点 s1 端口 5 的消息"));

        shown.selector.setCurrentIndex(1);
        QCOMPARE(child<QStackedWidget>(shown.view, "stackedWidget")->currentIndex(), 1);
        QCOMPARE(nodeEntries(shown.nodes),
                 (QStringList{QStringLiteral("h2 / endpoint.png / 2"),
                              QStringLiteral("s1 / switch.png / 11"),
                              QStringLiteral(" / switch.png / 20")}));
        QVERIFY(shown.nodes.item(0)->isSelected());
        QCOMPARE(tableContents(shown.receiveTable),
                 (QStringList{
                     QStringLiteral("端口1"), QStringLiteral("0:2=7"), QStringLiteral("0:4=8")}));
        QCOMPARE(tileTexts(shown.receiveFlows),
                 (QStringList{QStringLiteral("流id 7-0 / 接收时隙编号: 2"),
                              QStringLiteral("流id 8-0 / 接收时隙编号: 4")}));
        clickNode(shown.nodes, 1);
        QCOMPARE(tableContents(shown.receiveTable),
                 (QStringList{QStringLiteral("端口2"),
                              QStringLiteral("0:0=7"),
                              QStringLiteral("端口4"),
                              QStringLiteral("1:1=8")}));
        // The send side's views are as they were left.
        QCOMPARE(tileTexts(shown.sendFlows),
                 QStringList{QStringLiteral("流id 8-0 / 发送时隙编号: 3")});

        shown.selector.setCurrentIndex(0);
        QCOMPARE(child<QStackedWidget>(shown.view, "stackedWidget")->currentIndex(), 0);
        QCOMPARE(shown.nodes.currentRow(), 0);
        QCOMPARE(tableContents(shown.sendTable),
                 (QStringList{QStringLiteral("端口1"), QStringLiteral("0:0=7")}));
        QCOMPARE(tileTexts(shown.sendFlows),
                 QStringList{QStringLiteral("流id 7-0 / 发送时隙编号: 0")});
    }

    void emptyPlanAfterAFullOne_data()
    {
        // The value is also the index in the selector: 0 for sending and 1 for receiving.
        QTest::addColumn<int>("direction");
        QTest::newRow("send") << 0;
        QTest::newRow("receive") << 1;
    }

    // A run over an empty network: no nodes, an empty table and flow list, the
    // new header values, and clicks into the emptied views do nothing.
    void emptyPlanAfterAFullOne()
    {
        QFETCH(int, direction);
        ShownView shown;
        shown.selector.setCurrentIndex(direction);
        TimeSlotInfo &table = direction ? shown.receiveTable : shown.sendTable;
        FlowListWindow &flows = direction ? shown.receiveFlows : shown.sendFlows;
        QVERIFY(table.model()->rowCount() > 0);
        QVERIFY(flows.model().rowCount() > 0);

        writePlan(400, 200, {});
        shown.model.parse_vsk_output();
        shown.view.updateNodeInfo();
        QCOMPARE(shown.nodes.count(), 0);
        QCOMPARE(table.model()->rowCount(), 0);
        QCOMPARE(table.model()->columnCount(), 0);
        QCOMPARE(flows.model().rowCount(), 0);
        QCOMPARE(flows.headerText(), QStringLiteral("未选择节点或端口"));
        QCOMPARE(child<QLabel>(shown.view, "schedCycleLabel")->text(),
                 QStringLiteral("循环周期:400us  "));

        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(shown.nodes.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        shown.view.updateFlowList();
        shown.view.updateDadaInfo();
        QCOMPARE(flows.model().rowCount(), 0);
        QCOMPARE(table.model()->rowCount(), 0);
    }

    // A plan of the longest cycle of 200 us slots, 21,474,836 slots: the labels
    // give it in full, and the table a column to each slot, in windows of ten
    // million, opened at the window of the first slot the node uses.
    void longestCycle()
    {
        TestWorkspace workspace;
        writeInput({{"h1", 1}, {"h2", 2}}, {{"s1", 11}});
        writePlan(4294967295u,
                  200,
                  {planned(7, {1, 1, 21474835}, {{11, 2, 3, 3, 21474000}}, {{2, 1, 4}}),
                   planned(8, {1, 1, 12000000}, {}, {{2, 1, 21474836}})});
        PlanModel model;
        model.parse_vsk_output();
        QCOMPARE(model.slotCount, qint64(21474836));
        ResultView view(model);
        view.show();
        view.updateNodeInfo();
        QCOMPARE(child<QLabel>(view, "schedCycleLabel")->text(),
                 QStringLiteral("循环周期:4294967295us  "));
        const TimeSlotInfo &table = *child<TimeSlotInfo>(view, "timeSlotInfo_send");
        QCOMPARE(table.model()->columnCount(), 10000000);
        QCOMPARE(table.model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("时隙10000000"));
        QCOMPARE(tableContents(table, 2000001),
                 (QStringList{QStringLiteral("端口1"), QStringLiteral("0:2000000=8")}));
        QCOMPARE(table.currentIndex(), table.model()->index(0, 2000000));
    }

    // A bar names its flow, the seq of its instance as the plan file gives it,
    // and its time.
    void barToolTips()
    {
        TestWorkspace workspace;
        writeInput({{"h1", 1}, {"h2", 2}}, {});
        vivivu::PlanInstance second = planned(7, {1, 1, 3}, {}, {{2, 1, 4}});
        second.seq = 1;
        writePlan(1000, 200, {planned(7, {1, 1, 0}, {}, {{2, 1, 1}}), second});
        PlanModel model;
        model.parse_vsk_output();
        ResultView view(model);
        view.show();
        view.updateNodeInfo();
        const QAbstractItemModel &cells = *child<TimeSlotInfo>(view, "timeSlotInfo_send")->model();
        QCOMPARE(cells.index(0, 0).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("流 7 序号 0：0–200 us"));
        QCOMPARE(cells.index(0, 3).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("流 7 序号 1：600–800 us"));
        child<QComboBox>(view, "comboboxFlowTableType")->setCurrentIndex(1);
        const QAbstractItemModel &received
            = *child<TimeSlotInfo>(view, "timeSlotInfo_rcv")->model();
        QCOMPARE(received.index(0, 4).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("流 7 序号 1：800–1000 us"));
    }

    // A name longer than the list is wide shows its start and its end, with the
    // whole of it in the tooltip; a short one shows in full.
    void longNamesShowInFull()
    {
        TestWorkspace workspace;
        const QByteArray longName = "core-switch-building-north-floor-3-rack-17";
        writeInput({{"h1", 1}}, {{longName.constData(), 11}});
        writePlan(1000, 200, {planned(7, {1, 1, 0}, {{11, 2, 0, 3, 1}}, {})});
        PlanModel model;
        model.parse_vsk_output();
        ResultView view(model);
        view.resize(900, 500);
        view.show();
        view.updateNodeInfo();
        auto &nodes = *child<QListWidget>(view, "nodeInfoWidget");
        auto *splitter = qobject_cast<QSplitter *>(nodes.parentWidget()->parentWidget());
        QVERIFY(splitter);
        splitter->setSizes({120, 780});
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        QCOMPARE(nodes.item(0)->toolTip(), QStringLiteral("h1"));
        QListWidgetItem *item = nodes.item(1);
        QCOMPARE(item->toolTip(), QString::fromLatin1(longName));
        // Laid out no wider than the list, the delegate elides the name in the
        // middle rather than the list scrolling sideways or cutting its end.
        QVERIFY(nodes.visualItemRect(item).right() <= nodes.viewport()->width());
        QCOMPARE(nodes.textElideMode(), Qt::ElideMiddle);
        QVERIFY(!nodes.horizontalScrollBar()->isVisible());
    }

    void filterFindsNodes_data()
    {
        QTest::addColumn<int>("selectedFirst"); // row clicked before typing
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("selected");      // empty: none
        QTest::addColumn<QString>("header");        // of the send flow list
        QTest::addColumn<QStringList>("receiving"); // shown on the receive side
        QTest::newRow("any case") << 0 << QStringLiteral("S1") << QStringList{"s1"}
                                  << QStringLiteral("s1") << QStringLiteral("节点 s1 端口 3 的消息")
                                  << QStringList{"s1"};
        QTest::newRow("part of a name")
            << 0 << QStringLiteral("h") << QStringList{"h1", "h3"} << QStringLiteral("h1")
            << QStringLiteral("节点 h1 端口 1 的消息") << QStringList{"h2"};
        QTest::newRow("shown selection stays")
            << 1 << QStringLiteral("h") << QStringList{"h1", "h3"} << QStringLiteral("h3")
            << QStringLiteral("节点 h3 端口 1 的消息") << QStringList{"h2"};
        QTest::newRow("spaces around")
            << 2 << QStringLiteral(" 3 ") << QStringList{"h3"} << QStringLiteral("h3")
            << QStringLiteral("节点 h3 端口 1 的消息") << QStringList();
        // The node the input file does not name is found by no text.
        QTest::newRow("no match") << 0 << QStringLiteral("zz") << QStringList() << QString()
                                  << QStringLiteral("未选择节点或端口") << QStringList();
    }

    // Typing into the filter leaves only the matching nodes shown; the
    // selection, the table and the flows follow, and the filter holds across a
    // refresh (which starts at the first node shown) and a change of
    // direction. Emptied, it shows every node again and keeps the selection.
    void filterFindsNodes()
    {
        QFETCH(int, selectedFirst);
        QFETCH(QString, filter);
        QFETCH(QStringList, shown);
        QFETCH(QString, selected);
        QFETCH(QString, header);
        QFETCH(QStringList, receiving);
        ShownView view;
        auto &filterBox = *child<QLineEdit>(view.view, "nodeFilterEdit");
        const auto shownNames = [&view] {
            QStringList names;
            for (int row = 0; row < view.nodes.count(); ++row) {
                if (!view.nodes.item(row)->isHidden())
                    names.append(view.nodes.item(row)->text());
            }
            return names;
        };
        const auto selectedName = [&view] {
            const QList<QListWidgetItem *> items = view.nodes.selectedItems();
            return items.isEmpty() ? QString() : items.first()->text();
        };
        const auto check = [&] {
            QCOMPARE(shownNames(), shown);
            QCOMPARE(selectedName(), selected);
            QCOMPARE(view.sendFlows.headerText(), header);
            if (selected.isEmpty()) {
                QCOMPARE(view.sendTable.model()->rowCount(), 0);
                QCOMPARE(view.sendFlows.model().rowCount(), 0);
            } else {
                QVERIFY(view.sendTable.model()->rowCount() > 0);
            }
        };
        clickNode(view.nodes, selectedFirst);
        QTest::keyClicks(&filterBox, filter);
        check();

        view.view.updateNodeInfo();
        QCOMPARE(shownNames(), shown);
        QCOMPARE(selectedName(), shown.value(0));
        view.selector.setCurrentIndex(1);
        QCOMPARE(shownNames(), receiving);
        QCOMPARE(selectedName(), receiving.value(0));
        view.selector.setCurrentIndex(0);

        if (!selected.isEmpty())
            clickNode(view.nodes,
                      view.nodes.row(view.nodes.findItems(selected, Qt::MatchExactly).value(0)));
        filterBox.clear();
        QCOMPARE(shownNames(), (QStringList{"h1", "h3", "s1"}));
        QCOMPARE(selectedName(), selected.isEmpty() ? QStringLiteral("h1") : selected);
    }

    void infoBarNamesTheNetwork_data()
    {
        QTest::addColumn<bool>("hasPlan");
        QTest::addColumn<bool>("outdated");
        QTest::addColumn<bool>("hintShown");
        QTest::newRow("current plan") << true << false << false;
        QTest::newRow("outdated plan") << true << true << true;
        // With nothing shown, nothing is out of date.
        QTest::newRow("no plan") << false << true << false;
    }

    // The info bar names the network the plan came from, with its path in the
    // tooltip, and shows the hint while the plan is out of date; the plan
    // stays in the views and exportable.
    void infoBarNamesTheNetwork()
    {
        QFETCH(bool, hasPlan);
        QFETCH(bool, outdated);
        QFETCH(bool, hintShown);
        ShownView view;
        if (!hasPlan)
            QVERIFY(QFile::remove(QStringLiteral("OutputXML/vsk_output.xml")));
        view.model.parse_vsk_output();
        view.model.originName = QStringLiteral("campus.rypro");
        view.model.originPath = QStringLiteral("/projects/campus.rypro");
        view.model.outdated = outdated;
        view.view.updateInfoBarText();
        const QLabel &origin = *child<QLabel>(view.view, "planOriginLabel");
        QCOMPARE(origin.text(), QStringLiteral("  网络:campus.rypro"));
        QCOMPARE(origin.toolTip(), QStringLiteral("/projects/campus.rypro"));
        const QLabel &hint = *child<QLabel>(view.view, "planOutdatedLabel");
        QCOMPARE(hint.text(), QStringLiteral("规划结果已过期"));
        // A tool bar shows its widgets at its next layout, after their
        // entries.
        const auto *bar = qobject_cast<QToolBar *>(hint.parentWidget());
        QVERIFY(bar);
        QAction *hintEntry = nullptr;
        const QList<QAction *> entries = bar->actions();
        for (QAction *entry : entries) {
            if (bar->widgetForAction(entry) == &hint)
                hintEntry = entry;
        }
        QVERIFY(hintEntry);
        QCOMPARE(hintEntry->isVisible(), hintShown);
        QCOMPARE(view.nodes.count(), 3);
        QCOMPARE(child<QAction>(view.view, "actionExportSchedules")->isEnabled(), true);

        view.model.outdated = false;
        view.view.updateInfoBarText();
        QVERIFY(!hintEntry->isVisible());
    }

    // The names are those of the network the plan was made for: a later input
    // file, for an edited network that failed to plan, does not rename nodes.
    void namesStayWithThePlan()
    {
        ShownView shown;
        // The file on disk changes, but the plan is not read again. The view must take its names
        // from the model, where they were stored together with the plan.
        writeInput({{"renamed", 1}}, {});
        shown.view.updateNodeInfo();
        QCOMPARE(shown.nodes.item(0)->text(), QStringLiteral("h1"));
        // Switch 11 doesn't occur in the new file at all, so rereading it would leave this entry
        // without a name.
        QCOMPARE(shown.nodes.item(2)->text(), QStringLiteral("s1"));
    }

    void exportSchedules_data()
    {
        QTest::addColumn<QString>("answer"); // relative to the working directory
        QTest::addColumn<QString>("filter"); // chosen in the dialog; empty: the first
        QTest::addColumn<QString>("file");   // written, with the extension it gets
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("box");  // the text of the one warning; empty: none
        QTest::addColumn<bool>("earlier"); // a file "earlier" is there before, limits apply
        QTest::newRow("JSON") << QStringLiteral("plan.json") << QString() << "plan.json" << true
                              << QString() << false;
        QTest::newRow("CSV, whatever the filter")
            << QStringLiteral("plan.CSV") << QString() << "plan.CSV" << true << QString() << false;
        QTest::newRow("cancelled")
            << QString() << QString() << QString() << false << QString() << false;
        QTest::newRow("no extension: the first filter's")
            << QStringLiteral("plan") << QString() << "plan.json" << true << QString() << false;
        QTest::newRow("other extension: the chosen filter's")
            << QStringLiteral("plan.txt") << QStringLiteral("CSV 时刻表 (*.csv)") << "plan.txt.csv"
            << true << QString() << false;
        QTest::newRow("unwritable")
            << QStringLiteral("missing/plan.json") << QString() << "missing/plan.json" << false
            << QStringLiteral("无法写入文件：") << false;
        QTest::newRow("over an earlier file, file-size limit")
            << QStringLiteral("plan.json") << QString() << "plan.json" << false
            << QStringLiteral("无法写入文件：") << true;
    }

    // The action writes what the command-line programs write from the same
    // files, from the plan it shows even when a failed run has removed them.
    void exportSchedules()
    {
        QFETCH(QString, answer);
        QFETCH(QString, filter);
        QFETCH(QString, file);
        QFETCH(bool, written);
        QFETCH(QString, box);
        QFETCH(bool, earlier);
        ShownView shown;
        const auto format = vivivu::scheduleFormatOf(file.toStdString());
        vivivu::PortSchedules schedules;
        std::string reason;
        std::string warning;
        QCOMPARE(vivivu::readPortSchedules(
                     vivivu::workingPath(vivivu::OutputFolder) + '/' + vivivu::OutputFileName,
                     vivivu::workingPath(vivivu::InputFolder) + '/' + vivivu::InputFileName,
                     schedules,
                     reason,
                     warning),
                 0);
        QVERIFY(QDir(QString::fromLatin1(vivivu::OutputFolder)).removeRecursively());
        QVERIFY(QDir(QString::fromLatin1(vivivu::InputFolder)).removeRecursively());

        QAction *action = child<QAction>(shown.view, "actionExportSchedules");
        QVERIFY(action->isEnabled());
        const QString path = file.isEmpty() ? QString() : QDir::current().filePath(file);
        PromptAnswers prompts({answer.isEmpty() ? QString() : QDir::current().filePath(answer)});
        prompts.filter = filter;
        QSignalSpy exported(&shown.view, &ResultView::schedulesExported);
        MessageRecorder boxes;
        if (earlier) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("earlier");
        }
        {
            FileSizeLimit limit(earlier ? 16 : RLIM_INFINITY);
            action->trigger();
        }
        QCOMPARE(prompts.dialogs.size(), 1);
        const FileDialogRequest &request = prompts.dialogs.first();
        QCOMPARE(request.kind, FileDialogRequest::SaveFile);
        QCOMPARE(request.caption, QStringLiteral("导出时刻表"));
        QCOMPARE(request.filter, QStringLiteral("JSON 时刻表 (*.json);;CSV 时刻表 (*.csv)"));
        QCOMPARE(request.parent, &shown.view);
        QCOMPARE(exported.count(), written ? 1 : 0);
        if (written)
            QCOMPARE(exported.at(0).at(0).toString(), path);

        QCOMPARE(boxes.messages().size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            QCOMPARE(boxes.messages().first().icon, QMessageBox::Warning);
            QCOMPARE(boxes.messages().first().title, QStringLiteral("导出时刻表"));
            QCOMPARE(boxes.messages().first().text, box + path);
            // A write that failed says why.
            QCOMPARE(boxes.messages().first().details.isEmpty(),
                     !box.startsWith(QStringLiteral("无法写入文件")));
        }
        QCOMPARE(QFile::exists(path), written || earlier);
        if (earlier)
            QCOMPARE(fileContents(path), QByteArray("earlier"));
        if (written) {
            QCOMPARE(fileContents(path),
                     QByteArray::fromStdString(vivivu::scheduleText(schedules, *format)));
        }
        // Only the answer is left in the folder, and beside a CSV file its
        // latency file: no temporary file.
        QStringList expectedLeft = written || earlier ? QStringList{file} : QStringList();
        if (written && format == vivivu::ScheduleFormat::Csv) {
            const QString latency
                = QString::fromStdString(vivivu::latencyCsvPath(file.toStdString()));
            QCOMPARE(fileContents(latency),
                     QByteArray::fromStdString(vivivu::latencyCsv(schedules)));
            expectedLeft.append(latency);
            expectedLeft.sort();
        }
        QCOMPARE(QDir::current().entryList(QDir::Files), expectedLeft);
    }

    // Enabled exactly while the view shows a complete plan.
    void exportFollowsThePlan()
    {
        ShownView shown;
        QAction *action = child<QAction>(shown.view, "actionExportSchedules");
        QVERIFY(action->isEnabled());
        // A slot length of 0 makes the plan unreadable. The entry must be disabled again although
        // a good plan was shown before.
        writePlan(1000, 0, {});
        shown.model.parse_vsk_output();
        shown.view.updateNodeInfo();
        QVERIFY(!action->isEnabled());
        // A plan without flows is still complete, so it can be exported even though the node list
        // is empty.
        writePlan(1000, 200, {});
        shown.model.parse_vsk_output();
        shown.view.updateNodeInfo();
        QVERIFY(action->isEnabled());
        // With the folder missing, the model empties its maps but keeps the cycle and slot numbers
        // of the last plan. The entry has to be disabled all the same, so those numbers alone
        // can't decide it.
        QVERIFY(QDir(QString::fromLatin1(vivivu::OutputFolder)).removeRecursively());
        shown.model.parse_vsk_output();
        shown.view.updateNodeInfo();
        QVERIFY(!action->isEnabled());
    }

    // The bundled example, planned by the engine and read as after a run: every
    // planned node by its name, the first one's bars in its transmit slots.
    // With VIVIVU_GRAB_DIR set, the view is saved there as a picture.
    void bundledExample()
    {
        TestWorkspace workspace;
        const QString input
            = QStringLiteral(VIVIVU_EXAMPLES_DIR "/campus/ResourceXML/vsk_input.xml");
        QVERIFY(QDir().mkdir(QStringLiteral("ResourceXML")));
        QVERIFY(QFile::copy(input, QStringLiteral("ResourceXML/vsk_input.xml")));
        const vivivu::PlanningRunResult run
            = vivivu::runPlanning(vivivu::enginePhases(vivivu::PlannerOptions()));
        QVERIFY2(run.outcome.code == 0, run.outcome.reason.c_str());

        PlanModel model;
        model.parse_vsk_output();
        QMainWindow window;
        QDockWidget *dock = createResultDock(&window, model);
        window.addDockWidget(Qt::BottomDockWidgetArea, dock);
        auto *view = qobject_cast<ResultView *>(dock->widget());
        view->updateNodeInfo();
        window.resize(1300, 640);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        auto *nodes = child<QListWidget>(*view, "nodeInfoWidget");
        QCOMPARE(nodes->count(), model.sendSlotMap.size());
        for (int row = 0; row < nodes->count(); ++row)
            QVERIFY(!nodes->item(row)->text().isEmpty());
        auto *table = child<TimeSlotInfo>(*view, "timeSlotInfo_send");
        QCOMPARE(table->model()->columnCount(), model.slotCount);
        const PortFlows first = model.sendSlotMap.first();
        QCOMPARE(table->model()->rowCount(), first.size());
        const FlowSlots firstPort = first.first();
        for (auto flow = firstPort.cbegin(); flow != firstPort.cend(); ++flow) {
            for (const int slot : flow.value())
                QCOMPARE(table->model()->index(0, slot).data(ControlTableModel::FlowRole).toInt(),
                         flow.key());
        }
        QVERIFY(child<FlowListWindow>(*view, "flowListWindow_send")->model().rowCount() > 0);

        const QString grabDir = qEnvironmentVariable("VIVIVU_GRAB_DIR");
        if (!grabDir.isEmpty()) {
            QCoreApplication::processEvents();
            QVERIFY(dock->grab().save(grabDir + QStringLiteral("/result-dock-send.png")));
            child<QComboBox>(*view, "comboboxFlowTableType")->setCurrentIndex(1);
            nodes->setCurrentRow(1);
            QCoreApplication::processEvents();
            QVERIFY(dock->grab().save(grabDir + QStringLiteral("/result-dock-receive.png")));
        }
    }
};

// Icons, widgets and mouse clicks need a full QApplication with a platform to show windows on.
QTEST_MAIN(TestResultView)
#include "tst_resultview.moc"
