// The virtual-link and flow tables with the editor behind them: cell texts,
// adding through the dialogs, deleting selected rows, the path-detail window,
// the deletions the scene must refuse while paths refer to nodes, renamed
// nodes reaching the flows, and loading a project's virtual links and flows.

#include "adddstnodeform.h"
#include "addvlineform.h"
#include "arrow.h"
#include "diagramitem.h"
#include "diagramscene.h"
#include "floweditorform.h"
#include "flowtablepanel.h"
#include "showvlineinfoform.h"
#include "vlineeditorform.h"
#include "vlinenodeselectform.h"
#include "vlinetablepanel.h"
#include "vlinkfloweditor.h"
#include "vlinkflowlists.h"
#include "vlinkflowtestsupport.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {
// H1 reaches H2 over two switches and H3 over one; SW1 and SW2 are joined
// twice.
struct Workbench
{
    // Loads the network from two lists: node entries, where SW1 and SW2 carry the suffix ":s", and
    // link entries naming both ends. "SW1-SW2" and "SW2-SW1" are separate entries, so those two
    // switches get two links, which the cases on parallel links depend on.
    Workbench()
        : network({"H1", "SW1:s", "SW2:s", "H2", "H3", "H4"},
                  {"H1-SW1", "SW1-SW2", "SW2-SW1", "SW2-H2", "SW1-H3", "H4-SW1"})
        , editor(network.document, &network.window)
    {
        // The editor creates the panels, but the unique_ptrs here own them. They are shown because
        // the tests click in them: cell positions and drop-down popups need a visible table.
        vLinePanel.reset(editor.createVLinePanel());
        flowPanel.reset(editor.createFlowPanel());
        vLinePanel->show();
        flowPanel->show();
    }

    // Turns node names into the scene's own items. A path therefore refers to the nodes
    // themselves, and a node renamed later appears under its new name without the path being
    // touched.
    VLineItems path(const QStringList &names) const
    {
        VLineItems items;
        for (const QString &name : names)
            items.append(network.node(name));
        return items;
    }

    // Hands the virtual link straight to the editor, past the dialogs and whatever they would
    // check. That lets a test store a repeated identifier or a path of a single node.
    void addVLine(const QString &id, const QList<QStringList> &paths)
    {
        VLineInfo vLine{id, {}};
        for (const QStringList &names : paths)
            vLine.dataPaths.append(path(names));
        editor.addVLineEditorTableItem(vLine);
    }

    // Gives destination number i the receive window [i, 900+i], so that entries can be told apart:
    // {"H2", "H3"} becomes {H2,[0,900]} and {H3,[1,901]}. The "500" ends up as the upper bound of
    // the send window. The virtual link's identifier is not looked up, so a flow may name one that
    // does not exist.
    void
    addFlow(const QString &id, const QString &vLineId, const QString &src, const QStringList &dsts)
    {
        QList<DstNodeInfo> listeners;
        for (int i = 0; i < dsts.size(); ++i)
            listeners.append(DstNodeInfo{dsts.at(i), QString::number(i), QString::number(900 + i)});
        editor.addFlowEditorTableItem(ttFlow(id, vLineId, src, "500", listeners));
    }

    QTableView *vLineTable() const { return editor.vLineTable(); }
    QTableView *flowTable() const { return editor.flowTable(); }

    // Members are initialised in the order they are declared. The network has to stay first,
    // because lists binds to a part of it and the editor takes its document and window.
    Network network;
    VLinkFlowLists &lists = network.lists;
    VLinkFlowEditor editor;
    // Declared after the editor, so the panels are destroyed before the editor and the network
    // they show.
    std::unique_ptr<VLineTablePanel> vLinePanel;
    std::unique_ptr<FlowTablePanel> flowPanel;
};

// Reads from the model, without a widget being involved. For list columns this gives the text the
// closed list shows, so a choice made in a popup can be checked here.
QVariant cell(const QTableView *table, int row, int col, int role = Qt::DisplayRole)
{
    return table->model()->index(row, col).data(role);
}

// The texts the column shows, for the list columns the entry a closed list shows.
QStringList column(const QTableView *table, int col)
{
    QStringList texts;
    for (int row = 0; row < table->model()->rowCount(); ++row)
        texts.append(cell(table, row, col).toString());
    return texts;
}

// Adds to the selection instead of replacing it, so calls can build up several ranges. It covers
// the cells of one column only: rows 1 to 2 in column 0 are two cells, not two whole rows.
void select(QTableView *table, int top, int bottom, int col)
{
    const QAbstractItemModel *model = table->model();
    table->selectionModel()->select(
        QItemSelection(model->index(top, col), model->index(bottom, col)),
        QItemSelectionModel::Select);
}

// How a table's model announced its rows.
struct TableChanges
{
    // Counting starts at construction, when the spies connect. Create the object after the rows of
    // the setup are in place and directly before the change to be measured, and use a new one for
    // the next change.
    explicit TableChanges(QTableView *table)
        : table(table)
        , resets(table->model(), &QAbstractItemModel::modelReset)
        , insertions(table->model(), &QAbstractItemModel::rowsInserted)
    {}

    // Expects the whole change to arrive as a single model reset without row insertions. The
    // viewport must also have no child widgets, which would reveal a widget placed in a cell. A
    // failed check returns from this function only; the calling test is marked as failed but runs
    // on.
    void verifyOneReset()
    {
        QCOMPARE(resets.count(), 1);
        QCOMPARE(insertions.count(), 0);
        QVERIFY(table->viewport()->findChildren<QWidget *>().isEmpty());
    }

    QTableView *table;
    QSignalSpy resets;
    QSignalSpy insertions;
};

// Clicks the cell as the user does, in its window; the drop-down list that opens there, its
// popup shown, or null.
QComboBox *openList(QTableView *table, int row, int col)
{
    // The rectangle is in viewport coordinates, which is why the click goes to the viewport and
    // not to the table itself.
    const QRect rect = table->visualRect(table->model()->index(row, col));
    // A click in a window makes it the active one.
    QApplication::setActiveWindow(table->window());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, rect.center());
    // A list closed earlier can still be a child of the viewport while it waits for deletion.
    // Requiring both the box and its popup to be visible picks the one just opened.
    const QList<QComboBox *> boxes = table->viewport()->findChildren<QComboBox *>();
    for (QComboBox *box : boxes) {
        if (box->isVisible() && box->view()->isVisible())
            return box;
    }
    // Reached when the cell has no list, as for a flow without destinations. Callers have to allow
    // for null.
    return nullptr;
}

// The entries the cell's list offers when opened, closed again without a choice.
QStringList listed(QTableView *table, int row, int col)
{
    // A cell without a list yields no entries, so a comparison in the test fails with a readable
    // difference instead of a crash on null.
    QComboBox *box = openList(table, row, col);
    if (!box)
        return {};
    const QStringList shown = entries(box);
    // Closing the popup this way chooses nothing, so the entry shown in the cell stays as it was.
    // Handling the pending events then lets the list finish closing before the next click.
    box->hidePopup();
    QCoreApplication::processEvents();
    return shown;
}

// Opens the cell's list and chooses the entry in its popup, as the mouse does.
void choose(QTableView *table, int row, int col, int index)
{
    // The index counts the entries from 0. The popup has a view with a viewport of its own, so the
    // entry's position is worked out there and the click is sent there.
    QComboBox *box = openList(table, row, col);
    QVERIFY(box);
    QAbstractItemView *view = box->view();
    const QRect rect = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QCoreApplication::processEvents();
    // After a choice the list has to be gone from the cell, which then shows the chosen entry as
    // plain text again.
    QVERIFY(!box->isVisible());
}

// Reads the stored data and not the table, so a test can check both against the same expectation
// and notice if they drift apart.
QStringList vLineIds(const VLinkFlowLists &lists)
{
    QStringList ids;
    for (const VLineInfo &vLine : lists.vLineInfoList())
        ids.append(vLine.vLineId);
    return ids;
}

// Identifiers come in stored order, with duplicates kept. The project-loading test relies on this
// when it stores the same flow twice.
QStringList flowIds(const VLinkFlowLists &lists)
{
    QStringList ids;
    for (const FlowInfo &flow : lists.flowInfoList())
        ids.append(flow.flowId);
    return ids;
}

} // namespace

// Each test builds its own Workbench, and a slot with a "_data" partner runs once per data row, so
// every row starts with a fresh drawing and fresh lists. Actions go through real clicks where
// possible, then the stored lists and the tables are checked separately. PromptAnswers and
// MessageRecorder have to exist before the action that brings up a box.
class TestVLinkFlowTables : public QObject
{
    Q_OBJECT

private slots:
    void tablesAsBuilt_data()
    {
        // The flag selects the panel under test, so one test body serves both tables.
        QTest::addColumn<bool>("flows");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("virtual links")
            << false << "vLineTable" << QStringList{"序号", "虚链路id", "虚链路信息", "交换机跳数"};
        QTest::newRow("flows") << true << "flowTable"
                               << QStringList{"序号",
                                              "流类型",
                                              "流标识",
                                              "周期(us)",
                                              "消息长度(字节)",
                                              "虚链路ID",
                                              "发送窗口(us)",
                                              "接收窗口(us)"};
    }

    void tablesAsBuilt()
    {
        QFETCH(bool, flows);
        QFETCH(QString, name);
        QFETCH(QStringList, headers);
        Workbench bench;
        // The two get() calls return pointers to different classes. The cast on one branch gives
        // the conditional expression the common base as its type; without it the code would not
        // compile.
        TablePanel *panel
            = flows ? static_cast<TablePanel *>(bench.flowPanel.get()) : bench.vLinePanel.get();
        QTableView *table = panel->table();
        QCOMPARE(table->objectName(), name);
        QCOMPARE(table->model()->rowCount(), 0);
        QStringList shown;
        for (int col = 0; col < table->model()->columnCount(); ++col)
            shown.append(table->model()->headerData(col, Qt::Horizontal).toString());
        QCOMPARE(shown, headers);
        // No double click or key opens an editor by Qt's own triggers. The lists in the path and
        // destination columns open on a click by another route, which openList exercises.
        QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(table->alternatingRowColors());
        QVERIFY(table->verticalHeader()->isHidden());
        QCOMPARE(table->horizontalHeader()->sectionResizeMode(0), QHeaderView::Stretch);
        QCOMPARE(panel->addButton()->text(), QStringLiteral("添加"));
        QCOMPARE(panel->deleteButton()->text(), QStringLiteral("删除"));
    }

    void vLineCells()
    {
        // The hop number in a path's text is its node count minus two: H1, SW1, SW2, H2 gives 2,
        // two neighbours give 0, and a lone node gives -1. A lone node is also both sender and
        // receiver.
        Workbench bench;
        bench.addVLine("vl1", {{"H1", "SW1", "SW2", "H2"}, {"H1", "SW1", "H3"}});
        bench.addVLine("solo", {{"H1"}});
        bench.addVLine("vl1", {{"H1", "SW1"}}); // identifiers are not compared

        QTableView *table = bench.vLineTable();
        QCOMPARE(table->model()->rowCount(), 3);
        QCOMPARE(column(table, 0), (QStringList{"1", "2", "3"}));
        QCOMPARE(column(table, 1), (QStringList{"vl1", "solo", "vl1"}));
        QCOMPARE(listed(table, 0, 2),
                 (QStringList{"{发送端:H1, 接收端:H2, 跳数:2}", "{发送端:H1, 接收端:H3, 跳数:1}"}));
        QCOMPARE(listed(table, 1, 2), QStringList{"{发送端:H1, 接收端:H1, 跳数:-1}"});
        QCOMPARE(listed(table, 2, 2), QStringList{"{发送端:H1, 接收端:SW1, 跳数:0}"});
        // Closed, a list shows its first entry.
        QCOMPARE(column(table, 2),
                 (QStringList{"{发送端:H1, 接收端:H2, 跳数:2}",
                              "{发送端:H1, 接收端:H1, 跳数:-1}",
                              "{发送端:H1, 接收端:SW1, 跳数:0}"}));
        // The hop column belongs to the whole virtual link. The first row shows 2, where its paths
        // have 2 and 1 hops, and "solo" shows 0 although its path text says -1.
        QCOMPARE(column(table, 3), (QStringList{"2", "0", "0"}));
        // Column 2 is left out because it holds the drop-down list; the other columns are centred
        // and not editable.
        for (int col : {0, 1, 3}) {
            QCOMPARE(cell(table, 0, col, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
            QVERIFY(!(table->model()->index(0, col).flags() & Qt::ItemIsEditable));
        }
        QCOMPARE(table->rowHeight(1), 25);
    }

    void flowCells()
    {
        // The flow type, the period 1000 and the size 64 are not passed to addFlow; ttFlow fills
        // them in. The send window is one plain text made of source and bounds, while the receive
        // windows form a list with one entry per destination.
        Workbench bench;
        bench.addFlow("7", "vl1", "H1", {"H2", "H3"});
        QTableView *table = bench.flowTable();
        QCOMPARE(table->model()->rowCount(), 1);
        QStringList row;
        for (int col = 0; col < 8; ++col)
            row.append(cell(table, 0, col).toString());
        QCOMPARE(
            row,
            (QStringList{"1", "TT", "7", "1000", "64", "vl1", "{H1,[0,500]}", "{H2,[0,900]}"}));
        QCOMPARE(listed(table, 0, 7), (QStringList{"{H2,[0,900]}", "{H3,[1,901]}"}));
        QCOMPARE(cell(table, 0, 6, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        QCOMPARE(table->rowHeight(0), 25);
    }

    // The destination chosen is the one the closed list shows, and stays with
    // its row when rows above go and when the flow's texts change.
    void choosingADestination()
    {
        // Three flows cover the cases: "above" exists to be deleted, "f" has two destinations to
        // choose from, and "none" has no destinations at all.
        Workbench bench;
        bench.addVLine("vl1", {{"H1", "SW1", "H3"}, {"H1", "SW1", "SW2", "H2"}});
        bench.addFlow("above", "vl1", "H1", {"H3"});
        bench.addFlow("f", "vl1", "H1", {"H3", "H2"});
        bench.addFlow("none", "vl1", "H1", {});
        QTableView *table = bench.flowTable();

        // Picks the second destination of the second row. The neighbouring rows must not change,
        // and the list must still offer its entries in the original order afterwards.
        choose(table, 1, 7, 1);
        QCOMPARE(column(table, 7), (QStringList{"{H3,[0,900]}", "{H2,[1,901]}", ""}));
        QCOMPARE(listed(table, 1, 7), (QStringList{"{H3,[0,900]}", "{H2,[1,901]}"}));
        // A flow without destinations has no list to open.
        QVERIFY(!openList(table, 2, 7));

        // Removing row 0 moves "f" from row 1 to row 0. A choice remembered by row number would
        // now be lost or show up on "none".
        table->selectRow(0);
        QTest::mouseClick(bench.flowPanel->deleteButton(), Qt::LeftButton);
        QCOMPARE(column(table, 2), (QStringList{"f", "none"}));
        QCOMPARE(column(table, 7), (QStringList{"{H2,[1,901]}", ""}));
        // vl1 passes through H2, so the flow's destination text is rewritten. The second entry
        // must remain the chosen one, now reading L2.
        bench.network.renameNode("H2", "L2");
        QCOMPARE(column(table, 7), (QStringList{"{L2,[1,901]}", ""}));
        // Going back to the first entry shows that the row still accepts a choice after moving up
        // and being renamed.
        choose(table, 0, 7, 0);
        QCOMPARE(column(table, 7), (QStringList{"{H3,[0,900]}", ""}));
    }

    void deletingRows_data()
    {
        // Both tables run through the same four selections; the flag is part of the data and its
        // name goes into the row title.
        QTest::addColumn<bool>("flows");
        QTest::addColumn<QList<QPoint>>("ranges"); // top and bottom row, counted from 0
        QTest::addColumn<QStringList>("left");

        for (bool flows : {false, true}) {
            const char *table = flows ? "flows: " : "virtual links: ";
            // A point holds the top row in x and the bottom row in y. {1, 2} and {5, 6} cover r2,
            // r3, r6 and r7. Removing the upper pair first shifts the lower pair up by two, so
            // going on with the old row numbers would take the wrong rows.
            QTest::addRow("%srows 2-3 and 6-7", table)
                << flows << QList<QPoint>{{1, 2}, {5, 6}} << QStringList{"r1", "r4", "r5", "r8"};
            // The same ranges in reverse order: the result may not depend on the order in which
            // the user selected them.
            QTest::addRow("%srows 6-7 selected before 2-3", table)
                << flows << QList<QPoint>{{5, 6}, {1, 2}} << QStringList{"r1", "r4", "r5", "r8"};
            // Row 3 is selected through two cells but may be removed only once. Handling it twice
            // would also take r5, which moves into its place.
            QTest::addRow("%stwo cells of one row", table)
                << flows << QList<QPoint>{{3, 3}, {3, 3}}
                << QStringList{"r1", "r2", "r3", "r5", "r6", "r7", "r8"};
            // Row 2 lies in both ranges. Together they cover rows 0 to 3, so exactly r1 to r4 go.
            QTest::addRow("%soverlapping ranges", table)
                << flows << QList<QPoint>{{0, 2}, {2, 3}} << QStringList{"r5", "r6", "r7", "r8"};
        }
    }

    void deletingRows()
    {
        QFETCH(bool, flows);
        QFETCH(QList<QPoint>, ranges);
        QFETCH(QStringList, left);
        Workbench bench;
        // Every virtual link gets a flow with the same identifier that uses it. Deleting virtual
        // links therefore raises a question, and the expected identifiers are the same for both
        // tables.
        for (int i = 1; i <= 8; ++i) {
            const QString id = QStringLiteral("r%1").arg(i);
            bench.addVLine(id, {{"H1"}});
            bench.addFlow(id, id, "H1", {"H1"});
        }
        TablePanel *panel
            = flows ? static_cast<TablePanel *>(bench.flowPanel.get()) : bench.vLinePanel.get();
        QTableView *table = panel->table();
        // Cells of different columns, so that the ranges stay apart.
        int col = 0;
        for (const QPoint &range : ranges) {
            select(table, range.x(), range.y(), col);
            col = (col + 1) % 2;
        }
        // Guards the setup: if the ranges had been merged into one, the case would no longer test
        // what its title says.
        QCOMPARE(table->selectionModel()->selection().size(), ranges.size());

        // Answers Yes, so the deletion of virtual links in use goes ahead. It has to be in place
        // before the click, since the question comes up while the click is handled.
        PromptAnswers answers({}, true);
        QTest::mouseClick(panel->deleteButton(), Qt::LeftButton);

        const QStringList all{"r1", "r2", "r3", "r4", "r5", "r6", "r7", "r8"};
        // The flows of the virtual links deleted are named in one question.
        QCOMPARE(answers.questions.size(), flows ? 0 : 1);
        // The table under test must lose exactly the selected rows in the stored list, and the
        // order of the others must hold.
        QCOMPARE(flows ? flowIds(bench.lists) : vLineIds(bench.lists), left);
        // Deleting one kind leaves the other alone.
        QCOMPARE(flows ? vLineIds(bench.lists) : flowIds(bench.lists), all);
        // The identifier is in column 1 for virtual links and in column 2 for flows, where the
        // flow type comes before it.
        QCOMPARE(column(table, flows ? 2 : 1), left);
        QStringList numbers;
        // The first column is a running number, not a fixed label: with four rows left it has to
        // read 1 to 4 without gaps.
        for (int i = 1; i <= left.size(); ++i)
            numbers.append(QString::number(i));
        QCOMPARE(column(table, 0), numbers);
        QCOMPARE(cell(table, 0, 0, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    }

    // Deleting a virtual link that flows use asks first, naming the flows;
    // No keeps it.
    void deletingAVirtualLinkOfFlows_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void deletingAVirtualLinkOfFlows()
    {
        // f1 and f3 use vl1, while f2 uses vl2 and must not appear in the question. The names are
        // listed in flow order, joined by "、".
        QFETCH(bool, yes);
        Workbench bench;
        bench.addVLine("vl1", {{"H1", "SW1", "H3"}});
        bench.addVLine("vl2", {{"H2", "SW2", "SW1", "H3"}});
        bench.addFlow("f1", "vl1", "H1", {"H3"});
        bench.addFlow("f2", "vl2", "H2", {"H3"});
        bench.addFlow("f3", "vl1", "H1", {"H3"});
        PromptAnswers answers({}, yes);

        bench.vLineTable()->selectRow(0);
        QTest::mouseClick(bench.vLinePanel->deleteButton(), Qt::LeftButton);

        QCOMPARE(answers.questions.size(), 1);
        QCOMPARE(answers.questions.at(0).title, QStringLiteral("删除虚链路"));
        QCOMPARE(
            answers.questions.at(0).text,
            QStringLiteral("流 f1、f3 使用所选的虚链路，删除后这些流将无法规划。仍要删除吗？"));
        QCOMPARE(vLineIds(bench.lists), yes ? QStringList{"vl2"} : (QStringList{"vl1", "vl2"}));
        // The flows stay in either case. After Yes, f1 and f3 still carry the identifier vl1,
        // which no virtual link has any more.
        QCOMPARE(bench.lists.flowInfoList().size(), 3);
    }

    void deletingWithoutSelection()
    {
        Workbench bench;
        bench.addVLine("a", {{"H1"}});
        bench.addFlow("f", "a", "H1", {"H1"});
        // An expected message has to be announced before the click that causes it, and it covers
        // one occurrence, hence the second announcement for the flow table. If the message does
        // not come, the test fails.
        QTest::ignoreMessage(QtDebugMsg, "请选择一行");
        QTest::mouseClick(bench.vLinePanel->deleteButton(), Qt::LeftButton);
        QTest::ignoreMessage(QtDebugMsg, "请选择一行");
        QTest::mouseClick(bench.flowPanel->deleteButton(), Qt::LeftButton);
        QCOMPARE(bench.lists.vLineInfoList().size(), 1);
        QCOMPARE(bench.lists.flowInfoList().size(), 1);
    }

    // The window opens on choosing, also the entry already shown, and finds
    // its row when chosen: rows above may have gone in between. Looking at
    // the entries opens nothing.
    void pathDetails()
    {
        Workbench bench;
        bench.addVLine("a", {{"H4", "SW1"}});
        bench.addVLine("b", {{"H1", "SW1", "H3"}, {"H1", "SW1", "SW2", "H2"}});
        bench.addVLine("c", {{"H3", "SW1"}, {"H2", "SW2"}});
        QTableView *table = bench.vLineTable();
        // Opens the list and closes it again without choosing, so the next line can verify that
        // browsing alone brings up no detail window.
        QCOMPARE(listed(table, 1, 2).size(), 2);
        QVERIFY(!bench.editor.detailWindow());

        choose(table, 1, 2, 1);
        // A QPointer turns null when the window is deleted, which lets the test follow the first
        // window to its end after it has been replaced.
        QPointer<ShowVLineInfoForm> first = bench.editor.detailWindow();
        QVERIFY(first && first->isVisible());
        // The window spells out the whole path, while the table cell names only its two ends and
        // the hop count.
        QCOMPARE(first->text(), QStringLiteral("{H1->SW1->SW2->H2}"));
        QCOMPARE(cell(table, 1, 2).toString(), QStringLiteral("{发送端:H1, 接收端:H2, 跳数:2}"));

        // Choosing what is shown opens it again, in place of the first window.
        choose(table, 1, 2, 1);
        QPointer<ShowVLineInfoForm> second = bench.editor.detailWindow();
        QVERIFY(second && second != first);
        // The replaced window may already be deleted or merely closed and waiting for deletion, so
        // both states are accepted. Once the deferred deletions have run, it must be gone.
        QVERIFY(!first || !first->isVisible());
        processDeferredDeletes();
        QVERIFY(!first);

        // No flow uses "a", so the deletion raises no question. "b" moves to row 0 and "c" to row
        // 1, and the choices below use these new row numbers.
        table->selectRow(0);
        QTest::mouseClick(bench.vLinePanel->deleteButton(), Qt::LeftButton);
        // The list moved up with its row and still shows the path chosen.
        QCOMPARE(column(table, 1), (QStringList{"b", "c"}));
        QCOMPARE(cell(table, 0, 2).toString(), QStringLiteral("{发送端:H1, 接收端:H2, 跳数:2}"));
        // Names as they are now, in the window and in the table.
        bench.network.renameNode("H3", "L3");
        choose(table, 0, 2, 0);
        QCOMPARE(bench.editor.detailWindow()->text(), QStringLiteral("{H1->SW1->L3}"));
        QCOMPARE(cell(table, 0, 2).toString(), QStringLiteral("{发送端:H1, 接收端:L3, 跳数:1}"));
        // Row 1 is now "c", which was in row 2 when the lists were first set up. The window has to
        // show the path of "c", not that of the row's former occupant.
        choose(table, 1, 2, 1);
        QCOMPARE(bench.editor.detailWindow()->text(), QStringLiteral("{H2->SW2}"));

        // Closing must make the editor forget the window at once, without waiting for the object
        // to be deleted.
        bench.editor.detailWindow()->close();
        QVERIFY(!bench.editor.detailWindow());
    }

    void addingThroughTheEditors()
    {
        Workbench bench;
        // A second click while the editor is open keeps the same editor instead of opening another
        // one. Being non-modal, it leaves the main window usable, unlike the flow editor further
        // down, which blocks the application.
        QTest::mouseClick(bench.vLinePanel->addButton(), Qt::LeftButton);
        QPointer<VLineEditorForm> editor = bench.editor.vLineEditorForm();
        QVERIFY(editor && editor->isVisible());
        QVERIFY(!editor->isModal());
        QTest::mouseClick(bench.vLinePanel->addButton(), Qt::LeftButton);
        QCOMPARE(bench.editor.vLineEditorForm(), editor.data());

        // Esc tells the table the editor is gone: "添加" opens a new one.
        pressEscape(editor);
        // The reference is dropped as soon as the editor closes; the object itself goes with the
        // deferred deletions. Were the reference kept until then, "添加" could bring back a closed
        // editor.
        QVERIFY(!bench.editor.vLineEditorForm());
        processDeferredDeletes();
        QVERIFY(!editor);
        QTest::mouseClick(bench.vLinePanel->addButton(), Qt::LeftButton);
        editor = bench.editor.vLineEditorForm();
        QVERIFY(editor);
        // Delivers a finished path directly to the editor, without going through the dialog that
        // composes one.
        editor->rcvItems(bench.path({"H1", "SW1", "H3"}));
        lineEdit(editor, "lineEdit_VLineId")->setText("vl9");
        click(editor, "confirmButton");
        // Confirming has to store the virtual link, add its row and close the editor. The flow
        // part below needs vl9 to be stored, because its combo box is filled from the stored
        // identifiers.
        QCOMPARE(vLineIds(bench.lists), QStringList{"vl9"});
        QCOMPARE(column(bench.vLineTable(), 1), QStringList{"vl9"});
        QVERIFY(!bench.editor.vLineEditorForm());

        QTest::mouseClick(bench.flowPanel->addButton(), Qt::LeftButton);
        QPointer<FlowEditorForm> flowEditor = bench.editor.flowEditorForm();
        QVERIFY(flowEditor && flowEditor->isVisible());
        QCOMPARE(flowEditor->windowModality(), Qt::ApplicationModal);
        QTest::mouseClick(bench.flowPanel->addButton(), Qt::LeftButton);
        QCOMPARE(bench.editor.flowEditorForm(), flowEditor.data());
        QCOMPARE(entries(comboBox(flowEditor, "comboBox_vLineId")), QStringList{"vl9"});
        // Every field gets the same "1", which is why the send window reads [1,1] in the table at
        // the end.
        for (const char *field : {"lineEdit_flowId",
                                  "lineEdit_flowPeriod",
                                  "lineEdit_flowSize",
                                  "lineEdit_sendWindowLow",
                                  "lineEdit_sendWindowHigh"})
            lineEdit(flowEditor, field)->setText("1");
        // The destination has its own form, which must be confirmed before the flow editor is, or
        // the flow would be confirmed without it.
        click(flowEditor, "addDstButton");
        lineEdit(flowEditor->addDstNodeForm(), "lineEdit_rcvWindowLow")->setText("2");
        lineEdit(flowEditor->addDstNodeForm(), "lineEdit_rcvWindowHigh")->setText("3");
        click(flowEditor->addDstNodeForm(), "confirmButton");
        click(flowEditor, "confirmButton");
        QVERIFY(!bench.editor.flowEditorForm());
        QCOMPARE(bench.flowTable()->model()->rowCount(), 1);
        // Neither the source nor the destination was entered. H1 and H3 are the first and last
        // node of the path stored as vl9.
        QCOMPARE(cell(bench.flowTable(), 0, 6).toString(), QStringLiteral("{H1,[1,1]}"));
        QCOMPARE(listed(bench.flowTable(), 0, 7), QStringList{"{H3,[2,3]}"});
    }

    // A node or link the paths need is kept, with a box, and nothing of the
    // selection is deleted.
    void deletionsRefused_data()
    {
        // The setup names where a path is held: in a stored virtual link, in an open dialog, or in
        // what a dialog currently offers. deletionsRefused builds the matching state from this
        // text.
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<QStringList>("links"); // "a-b": every link between a and b
        QTest::addColumn<QString>("refusal");   // empty: deleted

        QTest::newRow("node of a stored path")
            << "stored" << QStringList{"H3"} << QStringList{} << "删除节点";
        // The stored path runs H1, SW1, H3. H4 is joined to SW1 but is not on the path, so it can
        // go.
        QTest::newRow("node on no path, with its links")
            << "stored" << QStringList{"H4"} << QStringList{} << "";
        // Mixes unused items with one used node. The refusal is for the node, and H4 and the link
        // SW2-H2 must survive along with SW1.
        QTest::newRow("a used node among unused ones, checked first")
            << "stored" << QStringList{"H4", "SW1"} << QStringList{"SW2-H2"} << "删除节点";
        QTest::newRow("the one link between two nodes of a path")
            << "stored" << QStringList{} << QStringList{"SW1-H3"} << "删除链路";
        QTest::newRow("an unused link beside a used one, nothing deleted")
            << "stored" << QStringList{} << QStringList{"SW2-H2", "SW1-H3"} << "删除链路";
        QTest::newRow("unused link") << "stored" << QStringList{} << QStringList{"H4-SW1"} << "";
        // The suffix ":first" selects one of the two links between the switches. The other still
        // joins them, so the path stays intact.
        QTest::newRow("one of two parallel links")
            << "parallel" << QStringList{} << QStringList{"SW1-SW2:first"} << "";
        // With both links selected nothing would join SW1 and SW2 any more. Looking at each link
        // by itself would miss this, since each has a parallel one.
        QTest::newRow("both parallel links")
            << "parallel" << QStringList{} << QStringList{"SW1-SW2"} << "删除链路";
        QTest::newRow("node of a path in the open editor")
            << "editor" << QStringList{"H2"} << QStringList{} << "删除节点";
        QTest::newRow("node of the path being composed")
            << "composer" << QStringList{"SW1"} << QStringList{} << "删除节点";
        QTest::newRow("link of the path being composed")
            << "composer" << QStringList{} << QStringList{"H1-SW1"} << "删除链路";
        QTest::newRow("host offered as first node")
            << "first picker" << QStringList{"H4"} << QStringList{} << "删除节点";
        // After H1 and SW1 the picker offers neighbours of SW1, and H4 is one of them. It is on no
        // path yet but must be kept while it can be chosen.
        QTest::newRow("node offered next")
            << "next picker" << QStringList{"H4"} << QStringList{} << "删除节点";
        QTest::newRow("link to a node offered next")
            << "next picker" << QStringList{} << QStringList{"H4-SW1"} << "删除链路";
        // No path holds H1 at the time of the deletion; what keeps it is that the composer would
        // offer it again.
        QTest::newRow("talker the composer would offer, its paths deleted meanwhile")
            << "emptied composer" << QStringList{"H1"} << QStringList{} << "删除节点";
        // The virtual link is deleted after the flow editor has opened, so the stored list is
        // empty and only the open editor still needs H3.
        QTest::newRow("node of the open flow editor's virtual links")
            << "flow editor" << QStringList{"H3"} << QStringList{} << "删除节点";
        // The counterpart to the host case: with no node chosen yet, the picker does not offer
        // SW2, so it may be deleted although a dialog is open.
        QTest::newRow("a switch no dialog offers")
            << "first picker" << QStringList{"SW2"} << QStringList{} << "";
        QTest::newRow("node of three stored virtual links, two with one path")
            << "three stored" << QStringList{"H1"} << QStringList{} << "删除节点";
    }

    void deletionsRefused()
    {
        QFETCH(QString, setup);
        QFETCH(QStringList, nodes);
        QFETCH(QStringList, links);
        QFETCH(QString, refusal);
        Workbench bench;
        // Decides two things: whether a dialog has to be opened for the setup, and which of the
        // two message texts is expected.
        const bool stored = setup == QLatin1String("stored") || setup == QLatin1String("parallel")
                            || setup == QLatin1String("three stored");
        if (setup == QLatin1String("stored"))
            bench.addVLine("vl", {{"H1", "SW1", "H3"}});
        if (setup == QLatin1String("parallel"))
            bench.addVLine("vl", {{"H1", "SW1", "SW2", "H2"}});
        if (setup == QLatin1String("three stored")) {
            // H1 is on vl1 and on the second path of vl3, but not on vl2. The message must
            // therefore name vl1 and vl3, which requires looking beyond a virtual link's first
            // path.
            bench.addVLine("vl1", {{"H1", "SW1", "H3"}});
            bench.addVLine("vl2", {{"H4", "SW1", "H3"}});
            bench.addVLine("vl3", {{"H2", "SW2", "H4"}, {"H1", "SW1", "SW2", "H2"}});
        }
        if (setup == QLatin1String("emptied composer")) {
            // Opens the composer while the editor holds a path starting at H1, then removes that
            // path from the editor and the node from the composer. The check makes sure that the
            // composer's path really is empty before the deletion is tried.
            bench.editor.showVLineEditorForm();
            VLineEditorForm *editor = bench.editor.vLineEditorForm();
            editor->rcvItems(bench.path({"H1", "SW1", "H3"}));
            click(editor, "addVLineButton");
            click(editor, "delVLineButton");
            click(editor->addVLineForm(), "delNodeButton");
            QVERIFY(editor->addVLineForm()->path().isEmpty());
        } else if (setup == QLatin1String("flow editor")) {
            bench.addVLine("vl", {{"H1", "SW1", "H3"}});
            // The order matters: the flow editor has to open while "vl" is still stored. No flow
            // has been added, so the deletion that follows asks nothing.
            bench.editor.showFlowEditorWindow();
            bench.vLineTable()->selectRow(0);
            bench.editor.delVLineEditorTableItem();
            QVERIFY(bench.lists.vLineInfoList().isEmpty());
        } else if (!stored) {
            bench.editor.showVLineEditorForm();
            VLineEditorForm *editor = bench.editor.vLineEditorForm();
            if (setup == QLatin1String("editor"))
                editor->rcvItems(bench.path({"H1", "SW1", "SW2", "H2"}));
            // The remaining setups build on each other. "composer" receives H1 and SW1 and stops
            // there, "next picker" receives the same two and then opens the picker, and "first
            // picker" opens it with the path still empty.
            if (setup != QLatin1String("editor")) {
                click(editor, "addVLineButton");
                AddVLineForm *composer = editor->addVLineForm();
                if (setup == QLatin1String("composer") || setup == QLatin1String("next picker")) {
                    composer->rcvItem(bench.network.node("H1"));
                    composer->rcvItem(bench.network.node("SW1"));
                }
                if (setup != QLatin1String("composer"))
                    click(composer, "addNodeButton");
            }
        }

        QList<QGraphicsItem *> selection;
        for (const QString &name : nodes)
            selection.append(bench.network.node(name));
        // An entry such as "SW1-SW2:first" splits at the colon into the ends and a marker. Any
        // marker cuts the links found down to the first; without one, all links between the two
        // nodes are selected.
        for (const QString &entry : links) {
            const QStringList parts = entry.split(QLatin1Char(':'));
            const QStringList ends = parts.at(0).split(QLatin1Char('-'));
            QList<Arrow *> between = bench.network.linksBetween(ends.at(0), ends.at(1));
            if (parts.size() > 1)
                between = between.mid(0, 1);
            for (Arrow *link : between)
                selection.append(link);
        }
        // The number of items in the scene is the measure: after a refusal it has to be unchanged,
        // which also covers the unused items in the selection.
        DiagramScene *scene = bench.network.window.getScence();
        const int itemsBefore = scene->items().size();
        MessageRecorder log;

        bench.network.deleteSelection(selection);

        if (refusal.isEmpty()) {
            QVERIFY(log.messages().isEmpty());
            QVERIFY(scene->items().size() < itemsBefore);
            return;
        }
        QCOMPARE(scene->items().size(), itemsBefore);
        // One box for the whole selection, however many of its items are in use.
        QCOMPARE(log.messages().size(), 1);
        const MessageRequest &box = log.messages().constFirst();
        QCOMPARE(box.title, refusal);
        // The box names the stored virtual links concerned, or says that a
        // path is being edited.
        const QString item = refusal == QStringLiteral("删除节点") ? QStringLiteral("节点")
                                                                   : QStringLiteral("链路");
        const QString vLines = setup == QLatin1String("three stored") ? QStringLiteral("vl1、vl3")
                                                                      : QStringLiteral("vl");
        QCOMPARE(
            box.text,
            stored
                ? QStringLiteral("该%1已被虚链路 %2 使用，请先删除相关虚链路。").arg(item, vLines)
                : QStringLiteral("该%1正被编辑中的虚链路或流量使用，请先完成或关闭编辑窗口。")
                      .arg(item));
        QCOMPARE(box.icon, QMessageBox::Information);
        // The box has no parent window.
        QVERIFY(!box.parent);
    }

    void deletableOnceThePathsAreGone()
    {
        // Both ways of holding H3 are set up and ended: a stored virtual link that is deleted and
        // an open editor that is closed. A hold that outlived either one would bring up a box
        // here.
        Workbench bench;
        bench.addVLine("vl", {{"H1", "SW1", "H3"}});
        bench.vLineTable()->selectRow(0);
        QTest::mouseClick(bench.vLinePanel->deleteButton(), Qt::LeftButton);
        bench.editor.showVLineEditorForm();
        bench.editor.vLineEditorForm()->rcvItems(bench.path({"H3"}));
        bench.editor.vLineEditorForm()->close();
        MessageRecorder log;
        bench.network.deleteSelection({bench.network.node("H3")});
        QVERIFY(log.messages().isEmpty());
        QVERIFY(!DiagramScene::nodesByName().contains("H3"));
    }

    // A flow names its source and destinations; a confirmed new name reaches
    // them through the virtual link's nodes, not through the old text, and
    // the virtual-link table's path texts.
    void renameReachesFlows()
    {
        // f1 and f2 refer to stored virtual links, while f3 names one that does not exist. Its
        // texts match the renamed nodes all the same, which shows whether the new name arrives
        // through the path or by comparing text.
        Workbench bench;
        bench.addVLine("vl1", {{"H1", "SW1", "H3"}, {"H1", "SW1", "SW2", "H2"}});
        bench.addVLine("vl2", {{"H2", "SW2", "SW1", "H3"}});
        bench.addFlow("f1", "vl1", "H1", {"H3", "H2"});
        bench.addFlow("f2", "vl2", "H2", {"H3"});
        bench.addFlow("f3", "none", "H1", {"H3"});

        bench.network.renameNode("H1", "T1");
        bench.network.renameNode("H3", "L3");

        const QList<FlowInfo> &flows = bench.lists.flowInfoList();
        QCOMPARE(flows.at(0).srcNode, QStringLiteral("T1"));
        QCOMPARE(flows.at(0).dstNodes.at(0).dstNode, QStringLiteral("L3"));
        // A rename replaces the name only; the receive window entered for that destination stays.
        QCOMPARE(flows.at(0).dstNodes.at(0).rcvWindowLow, QStringLiteral("0"));
        QCOMPARE(flows.at(0).dstNodes.at(1).dstNode, QStringLiteral("H2"));
        QCOMPARE(flows.at(1).srcNode, QStringLiteral("H2"));
        QCOMPARE(flows.at(1).dstNodes.at(0).dstNode, QStringLiteral("L3"));
        // f3 has no virtual link to connect it to the nodes, so it keeps H1 and H3 even though
        // both nodes now have other names.
        QCOMPARE(flows.at(2).srcNode, QStringLiteral("H1"));
        QCOMPARE(flows.at(2).dstNodes.at(0).dstNode, QStringLiteral("H3"));

        QCOMPARE(column(bench.flowTable(), 6),
                 (QStringList{"{T1,[0,500]}", "{H2,[0,500]}", "{H1,[0,500]}"}));
        QCOMPARE(listed(bench.flowTable(), 0, 7), (QStringList{"{L3,[0,900]}", "{H2,[1,901]}"}));
        // The virtual-link table names the paths' ends as they are named now.
        QCOMPARE(listed(bench.vLineTable(), 0, 2),
                 (QStringList{"{发送端:T1, 接收端:L3, 跳数:1}", "{发送端:T1, 接收端:H2, 跳数:2}"}));
        QCOMPARE(listed(bench.vLineTable(), 1, 2), QStringList{"{发送端:H2, 接收端:L3, 跳数:2}"});
    }

    // Opening a project: the scene is rebuilt (the dialogs on the old nodes
    // close, the paths through them go, in one change of the table however
    // many nodes they pass), then both lists are replaced.
    void loadingAProject()
    {
        // Two stored paths share SW1 and a composer holds H1, so replacing the drawing affects the
        // stored list and the open dialogs alike.
        Workbench bench;
        bench.addVLine("old", {{"H1", "SW1", "H3"}});
        bench.addVLine("older", {{"H4", "SW1", "SW2", "H2"}});
        bench.addFlow("old", "old", "H1", {"H3"});
        bench.editor.showVLineEditorForm();
        QPointer<VLineEditorForm> editor = bench.editor.vLineEditorForm();
        click(editor, "addVLineButton");
        QPointer<AddVLineForm> composer = editor->addVLineForm();
        composer->rcvItem(bench.network.node("H1"));

        // Counts how often the list reports a reset. The two paths pass seven nodes in total, and
        // dropping them must still count as one change.
        QSignalSpy resets(&bench.lists, &VLinkFlowLists::vLinesReset);
        QTest::ignoreMessage(QtDebugMsg,
                             "dropping 2 virtual links: the drawing they run through is replaced");
        bench.network.document.loadDrawing({nodeRecordFor("A", DiagramItem::Host),
                                            nodeRecordFor("S", DiagramItem::Switch),
                                            nodeRecordFor("B", DiagramItem::Host)},
                                           {linkRecordFor("A", "S"), linkRecordFor("S", "B")});
        // By now the dialogs must be closed, since they refer to nodes of the replaced drawing.
        // The composer may be deleted already or just hidden.
        QVERIFY(!bench.editor.vLineEditorForm());
        QVERIFY(!composer || !composer->isVisible());
        QVERIFY(bench.lists.vLineInfoList().isEmpty());
        QCOMPARE(resets.count(), 1);
        QCOMPARE(bench.vLineTable()->model()->rowCount(), 0);
        // Replacing the drawing leaves the flows alone, even those whose virtual link was dropped.
        // They are replaced later, when the project's own flows are loaded.
        QCOMPARE(flowIds(bench.lists), QStringList{"old"});

        // One entry per outcome. "vl1" loads whole; "unknown node" loses its sole path because of
        // X; "one path left" loses path 0, which is empty, and path 2, which names Y, and keeps A,
        // S; "no paths" has nothing to keep and is dropped. Paths are numbered from 0 in the
        // messages.
        QList<FileVLineInfo> stored{
            {"vl1", {{"A", "S", "B"}}},
            {"unknown node", {{"A", "X"}}},
            {"one path left", {{}, {"A", "S"}, {"B", "S", "Y"}}},
            {"no paths", {}},
        };
        QTest::ignoreMessage(QtDebugMsg,
                             "dropping data path 0 of virtual link unknown node : no node named X");
        QTest::ignoreMessage(QtDebugMsg, "dropping virtual link unknown node : no data path left");
        QTest::ignoreMessage(QtDebugMsg,
                             "dropping data path 0 of virtual link one path left : it is empty");
        QTest::ignoreMessage(
            QtDebugMsg, "dropping data path 2 of virtual link one path left : no node named Y");
        QTest::ignoreMessage(QtDebugMsg, "dropping virtual link no paths : no data path left");
        // The rows of a loaded list come in one change of the table, not one
        // per row, and make no widget of their own.
        TableChanges vLineChanges(bench.vLineTable());
        bench.editor.addVLineItemByProjectFile(stored);
        vLineChanges.verifyOneReset();

        QCOMPARE(vLineIds(bench.lists), (QStringList{"vl1", "one path left"}));
        // The names now lead to the nodes of the new drawing, and the loaded paths must point to
        // exactly those items.
        const QHash<QString, DiagramItem *> &byName = DiagramScene::nodesByName();
        QCOMPARE(bench.lists.vLineInfoList().at(0).dataPaths,
                 QList<VLineItems>{(VLineItems{byName["A"], byName["S"], byName["B"]})});
        QCOMPARE(column(bench.vLineTable(), 0), (QStringList{"1", "2"}));
        QCOMPARE(listed(bench.vLineTable(), 1, 2), QStringList{"{发送端:A, 接收端:S, 跳数:0}"});

        // The send window is not set and shows as empty bounds, "{A,[,]}". Passing the same flow
        // twice shows that repeated identifiers are kept, and that loading replaces the earlier
        // flow "old" instead of adding to it.
        FlowInfo flow;
        flow.flowId = "new";
        flow.srcNode = "A";
        flow.dstNodes.append(DstNodeInfo{"B", "0", "1"});
        TableChanges flowChanges(bench.flowTable());
        bench.editor.addFlowItemByProjectFile({flow, flow});
        flowChanges.verifyOneReset();
        QCOMPARE(flowIds(bench.lists), (QStringList{"new", "new"}));
        QCOMPARE(column(bench.flowTable(), 0), (QStringList{"1", "2"}));
        QCOMPARE(column(bench.flowTable(), 6), (QStringList{"{A,[,]}", "{A,[,]}"}));
    }

    void loadingClosesTheVLineDialogs()
    {
        // The drawing is not replaced here and the loaded list is empty, so it is the loading of
        // virtual links itself that has to close the editor.
        Workbench bench;
        bench.editor.showVLineEditorForm();
        QPointer<VLineEditorForm> editor = bench.editor.vLineEditorForm();
        bench.editor.addVLineItemByProjectFile({});
        QVERIFY(!bench.editor.vLineEditorForm());
        QVERIFY(!editor || !editor->isVisible());
    }

private:
    // Sets the type and the name and leaves the other fields as the record's constructor does. The
    // name is what links and stored paths use to find the node.
    static FileNodeInfo nodeRecordFor(const QString &name, DiagramItem::DiagramType type)
    {
        FileNodeInfo record;
        record.diagramType = type;
        record.nodeName = name;
        return record;
    }

    // A link refers to its ends by name, so both names have to belong to nodes passed in the same
    // loadDrawing call.
    static FileArrowInfo linkRecordFor(const QString &src, const QString &dst)
    {
        FileArrowInfo record;
        record.srcNodeName = src;
        record.dstNodeName = dst;
        return record;
    }
};

// Provides main() with an application object for the widgets. The .moc file has to be included
// below because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestVLinkFlowTables)
#include "tst_vlinkflowtables.moc"
