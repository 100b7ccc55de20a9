// Editing the document from the main window, on the bundled campus project:
// undo and redo of the editor's steps from the 编辑 menu, and the unsaved
// changes (the title's mark, the question before they are set aside), taken
// from the menus as the user takes them.

#include "apptestsupport.h"
#include "arrow.h"
#include "diagramitem.h"
#include "diagramscene.h"
#include "floweditorform.h"
#include "io/outputxml.h"
#include "mainwindow.h"
#include "planningsettingsdialog.h"
#include "startup.h"
#include "topologytestsupport.h"
#include "topologywindow.h"
#include "vlineeditorform.h"
#include "vlinkfloweditor.h"
#include "vlinkflowtestsupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <functional>

namespace {

// The build defines VIVIVU_EXAMPLES_DIR as a string literal, which the compiler joins to the rest
// of the path.
const QString CampusProject = QStringLiteral(VIVIVU_EXAMPLES_DIR "/campus/campus.rypro");

// A main window with the campus project open, made afresh in each test. Members are destroyed in
// reverse order, so the window, declared last, goes while the workspace and the message recorder
// still exist; keep it last.
struct Editor
{
    Editor()
    {
        window.show();
        openProject(CampusProject);
    }

    void openProject(const QString &path)
    {
        // The scripted answer has to exist before the action is triggered, because the file dialog
        // takes its path from it while the trigger runs.
        PromptAnswers answer({path});
        findAction(window, QStringLiteral("打开工程"))->trigger();
    }

    // Finds the entry by its position, since the text of undo and redo changes with the step they
    // would take. An entry put before them in the menu would shift both indexes.
    QAction &editAction(int index) const
    {
        const QList<QAction *> menus = window.menuBar()->actions();
        Q_ASSERT(menus.size() == 2 && menus.at(1)->text() == QStringLiteral("编辑"));
        return *menus.at(1)->menu()->actions().at(index);
    }
    QAction &undo() const { return editAction(0); }
    QAction &redo() const { return editAction(1); }

    TopologyWindow &topology() const { return *window.findChild<TopologyWindow *>(); }
    DiagramScene &scene() const { return *topology().getScence(); }

    // The nodes, each with its name, place and links, and the links: what
    // an edit changes and its undo gives back.
    QStringList drawing() const
    {
        QStringList result;
        const QList<DiagramItem *> nodes = nodesOf(&scene());
        for (const DiagramItem *node : nodes)
            result.append(QStringLiteral("%1@%2,%3:%4")
                              .arg(node->nodeName)
                              .arg(node->pos().x())
                              .arg(node->pos().y())
                              .arg(node->arrows().size()));
        // Sorted so that two drawings compare equal whatever order the scene lists its nodes in,
        // which an undo may change. The number of links is added after sorting and so stays last.
        result.sort();
        result.append(QString::number(linksOf(&scene()).size()));
        return result;
    }

    // A host linked to a switch, added as two steps; no virtual link runs
    // through it, so it may be deleted.
    DiagramItem *spareHost() const
    {
        DiagramItem *host = scene().createNode(DiagramItem::Host);
        host->setPos(900, 900);
        window.document().insertNode(host);
        DiagramItem *peer = nullptr;
        const QList<DiagramItem *> nodes = nodesOf(&scene());
        // Without a break the last switch listed becomes the peer. The open project must have a
        // switch, or the link would be made with a null end.
        for (DiagramItem *node : nodes) {
            if (node->diagramType() == DiagramItem::Switch)
                peer = node;
        }
        window.document().insertLink(scene().createLink(host, peer));
        return host;
    }

    // Null until a test sets it; oneStepEach does so before it runs the row's edit, and the
    // deletion row selects this node.
    DiagramItem *spare = nullptr;
    TestWorkspace workspace;
    MessageRecorder boxes;
    // Mutable because const helpers such as spareHost change the document through it.
    mutable MainWindow window{{}};
};

using EditStep = std::function<void(Editor &)>;

// The ways of leaving the current document that questionBeforeSettingAside runs through.
enum class SetAside { Close, Open, New };

// The whole title while no document is named. Otherwise the file name and, with unsaved changes, a
// star come before it, as in "campus.rypro* - ".
const QString BaseTitle = QStringLiteral("Vi-Vivu - www.ostrand.example");

} // namespace

// Test columns hold their values by meta type, so these types must be declared for addColumn and
// QFETCH. The macro specialises a Qt template and therefore stands outside the unnamed namespace.
Q_DECLARE_METATYPE(EditStep)
Q_DECLARE_METATYPE(SetAside)
Q_DECLARE_METATYPE(SaveChoice)

class TestEditing : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the identity is set before any window is
    // made.
    void initTestCase() { setApplicationIdentity(); }

    void menuEntries()
    {
        Editor editor;
        QCOMPARE(editor.undo().text(), QStringLiteral("撤销"));
        QCOMPARE(editor.redo().text(), QStringLiteral("重做"));
        QCOMPARE(editor.undo().shortcuts(), QList<QKeySequence>{QKeySequence::Undo});
        // The lists compare in order, so Ctrl+Shift+Z has to stay the first shortcut, the one the
        // menu displays.
        QCOMPARE(editor.redo().shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                      QKeySequence(QStringLiteral("Ctrl+Y"))}));
        // Opening the project left nothing to undo.
        QVERIFY(!editor.undo().isEnabled());
        QVERIFY(!editor.redo().isEnabled());
        QStringList entries;
        // The first widget the undo action was added to has to be the menu; its entries are listed
        // in order, with a bar for each separator. Nothing can be undone yet, so the first two
        // texts carry no step name.
        for (const QAction *action : editor.undo().associatedWidgets().constFirst()->actions())
            entries << (action->isSeparator() ? QStringLiteral("|") : action->text());
        QCOMPARE(entries,
                 (QStringList{"撤销",
                              "重做",
                              "|",
                              "剪切",
                              "复制",
                              "粘贴",
                              "全选",
                              "|",
                              "查找节点",
                              "适应窗口",
                              "自动布局"}));
    }

    // The drawing of an opened project is in sight, at no more than 100 %,
    // wherever its nodes stand: campus has one left of the scene's origin.
    void openingShowsTheDrawing()
    {
        Editor editor;
        editor.window.resize(1400, 900);
        // The viewport has its real size only once the window is exposed, and the visible area is
        // measured from it.
        QVERIFY(QTest::qWaitForWindowExposed(&editor.window));
        const QGraphicsView &view = *editor.topology().view();
        // A function rather than a value, because the visible area is measured again after 适应窗口
        // has changed the view.
        const auto visible = [&view] {
            return view.mapToScene(view.viewport()->rect()).boundingRect();
        };
        const QList<DiagramItem *> nodes = nodesOf(&editor.scene());
        // Makes sure that the project still has a node at a negative x; without one the checks
        // below would not cover that case.
        QVERIFY(std::any_of(nodes.cbegin(), nodes.cend(), [](const DiagramItem *node) {
            return node->pos().x() < 0;
        }));
        for (const DiagramItem *node : nodes)
            QVERIFY2(visible().intersects(node->sceneBoundingRect()), qPrintable(node->nodeName));
        // m11 is the horizontal scale, 1.0 being 100 %.
        QVERIFY(view.transform().m11() <= 1.0);
        QVERIFY(editor.scene().sceneRect().contains(editor.scene().itemsBoundingRect()));

        // Moved far beyond the scene's first rectangle, a node can still be
        // scrolled to, and 适应窗口 brings everything back.
        nodes.at(0)->setPos(5200, -900);
        // Retries while events are processed, since the scene's rectangle need not have grown by
        // the time setPos returns.
        QTRY_VERIFY(editor.scene().sceneRect().contains(nodes.at(0)->sceneBoundingRect()));
        findAction(editor.window, QStringLiteral("适应窗口"))->trigger();
        for (const DiagramItem *node : nodes)
            QVERIFY2(visible().intersects(node->sceneBoundingRect()), qPrintable(node->nodeName));
    }

    // A network imported from another tool's file is in sight, too.
    void importShowsTheDrawing()
    {
        Editor editor;
        editor.window.resize(1400, 900);
        QVERIFY(QTest::qWaitForWindowExposed(&editor.window));
        {
            PromptAnswers answer({QStringLiteral(VIVIVU_EXAMPLES_DIR "/import-tas/ring.json")});
            // Discard keeps a question about saving, should one come, from stopping the import.
            // The braces end the scripted answers before the drawing is examined.
            answer.saveChoice = SaveChoice::Discard;
            findAction(editor.window, QStringLiteral("导入网络…"))->trigger();
        }
        const QGraphicsView &view = *editor.topology().view();
        const QRectF visible = view.mapToScene(view.viewport()->rect()).boundingRect();
        const QList<DiagramItem *> nodes = nodesOf(&editor.scene());
        // An empty drawing would pass the loop below without checking anything.
        QVERIFY(nodes.size() > 2);
        for (const DiagramItem *node : nodes)
            QVERIFY2(visible.intersects(node->sceneBoundingRect()), qPrintable(node->nodeName));
    }

    // At the first start's size the tools of drawing stay out of the tool
    // bar's overflow.
    void drawingToolsInSightAt800()
    {
        Editor editor;
        editor.window.resize(800, 600);
        QVERIFY(QTest::qWaitForWindowExposed(&editor.window));
        QToolBar *pointerBar = nullptr;
        for (QToolBar *bar : editor.topology().findChildren<QToolBar *>()) {
            if (bar->windowTitle() == QStringLiteral("Pointer type"))
                pointerBar = bar;
        }
        QVERIFY(pointerBar);
        const QList<QWidget *> tools = pointerBar->findChildren<QWidget *>();
        int shown = 0;
        for (QAction *action : pointerBar->actions()) {
            QWidget *tool = pointerBar->widgetForAction(action);
            // A tool in the overflow is hidden or lies outside the bar, so both its visibility and
            // its place are checked.
            QVERIFY(tool && tool->isVisible());
            QVERIFY(pointerBar->rect().contains(tool->geometry()));
            ++shown;
        }
        QCOMPARE(shown, 3); // the pointer, the link tool, the scale box
    }

    // Each edit is one step, named in the menu: one undo gives back the
    // drawing before it, one redo the drawing after it.
    void oneStepEach_data()
    {
        // Each row carries its edit as a function, which the test runs on an Editor of its own.
        QTest::addColumn<EditStep>("edit");
        // Left empty, the name is not compared; the test then checks just that undo and redo show
        // the same one.
        QTest::addColumn<QString>("stepName");
        QTest::newRow("drag of two nodes") << EditStep([](Editor &e) {
            const QList<DiagramItem *> nodes = nodesOf(&e.scene());
            e.scene().clearSelection();
            nodes.at(0)->setSelected(true);
            nodes.at(1)->setSelected(true);
            // With both nodes selected, dragging the first by its icon takes the second along, 40
            // to the right and 30 down. The two moves must make a single step.
            const QPointF from = iconCentreInScene(nodes.at(0));
            dragFromTo(e.topology().view(), from, from + QPointF(40, 30));
        }) << QStringLiteral("移动节点");
        QTest::newRow("node deleted with its links") << EditStep([](Editor &e) {
            e.scene().clearSelection();
            e.spare->setSelected(true);
            e.topology().deleteItem();
            // No message box may have come up: the spare host is free to be deleted.
            QCOMPARE(e.boxes.texts(), QStringList());
        }) << QString();
        QTest::newRow("node dialog confirmed") << EditStep([](Editor &e) {
            renameNode(e.topology(), nodesOf(&e.scene()).at(0), QStringLiteral("renamed"));
        }) << QString();
    }

    // Notes the drawing and the undo text around the edit, then checks that one undo and one redo
    // lead back and forth between them. The two earlier steps would show up as a missing link or
    // host if an undo took back too much.
    void oneStepEach()
    {
        QFETCH(EditStep, edit);
        QFETCH(QString, stepName);
        Editor editor;
        // Two steps before the one of the row.
        editor.spare = editor.spareHost();
        const QStringList before = editor.drawing();
        // Names the step that added the link. Its return after a single undo shows that the edit
        // pushed one step and no more.
        const QString undoBefore = editor.undo().text();
        edit(editor);
        const QStringList after = editor.drawing();
        // An edit that changed nothing would make the comparisons after undo and redo meaningless.
        QVERIFY(after != before);
        QVERIFY(editor.undo().isEnabled());
        QVERIFY(editor.undo().text().startsWith(QStringLiteral("撤销 ")));
        if (!stepName.isEmpty())
            QCOMPARE(editor.undo().text(), QStringLiteral("撤销 ") + stepName);
        // The prefix is three characters long, two for 撤销 and one space: "撤销 移动节点" leaves "移动节点",
        // which redo must show behind its own prefix.
        const QString name = editor.undo().text().mid(3);

        editor.undo().trigger();
        QCOMPARE(editor.drawing(), before);
        QCOMPARE(editor.undo().text(), undoBefore);
        QCOMPARE(editor.redo().text(), QStringLiteral("重做 ") + name);
        editor.redo().trigger();
        QCOMPARE(editor.drawing(), after);
        QVERIFY(!editor.redo().isEnabled());
    }

    void deletionNamesItsCount()
    {
        Editor editor;
        DiagramItem *node = editor.spareHost();
        QVERIFY(node);
        // The node and its link, selected; the link of a deleted node goes
        // with it without counting.
        editor.scene().clearSelection();
        node->setSelected(true);
        // The host has just the link that spareHost gave it. Being selected itself, that link
        // counts once, which with the node makes 2.
        node->arrows().first()->setSelected(true);
        editor.topology().deleteItem();
        QCOMPARE(editor.undo().text(), QStringLiteral("撤销 删除 2 个对象"));
    }

    void openingAProjectClearsTheSteps()
    {
        Editor editor;
        renameNode(editor.topology(), nodesOf(&editor.scene()).at(0), QStringLiteral("renamed"));
        editor.undo().trigger();
        QVERIFY(editor.redo().isEnabled());
        // Puts a step on the undo side again, so that opening the project has one to clear.
        renameNode(editor.topology(), nodesOf(&editor.scene()).at(0), QStringLiteral("again"));
        editor.openProject(CampusProject);
        QVERIFY(!editor.undo().isEnabled());
        QVERIFY(!editor.redo().isEnabled());
    }

    // The virtual-link and flow editors hold nodes an undo could take away.
    void waitsForDialogsThatHoldItems_data()
    {
        QTest::addColumn<bool>("flowEditor");
        QTest::newRow("virtual-link editor") << false;
        QTest::newRow("flow editor") << true;
    }

    void waitsForDialogsThatHoldItems()
    {
        QFETCH(bool, flowEditor);
        Editor editor;
        // Gives undo a step to take; otherwise it would be disabled with or without a dialog.
        renameNode(editor.topology(), nodesOf(&editor.scene()).at(0), QStringLiteral("renamed"));
        VLinkFlowEditor &vLinkFlow = *editor.window.vLinkFlowEditor();
        if (flowEditor)
            vLinkFlow.showFlowEditorWindow();
        else
            vLinkFlow.showVLineEditorForm();
        QVERIFY(!editor.undo().isEnabled());
        // The two forms are different classes, and the conditional needs one common type, hence
        // the casts.
        QWidget *dialog = flowEditor ? static_cast<QWidget *>(vLinkFlow.flowEditorForm())
                                     : static_cast<QWidget *>(vLinkFlow.vLineEditorForm());
        dialog->close();
        QVERIFY(editor.undo().isEnabled());
        // Runs any deletion that closing the dialog has put off, while the main window still
        // exists.
        processDeferredDeletes();
    }

    void waitsForAPlanningRun()
    {
        Editor editor;
        renameNode(editor.topology(), nodesOf(&editor.scene()).at(0), QStringLiteral("renamed"));
        bool checked = false;
        // Starts as true, the failing value, so the test cannot pass on a check that never ran.
        bool enabledDuringRun = true;
        // The timer fires when events are next processed, which must happen inside ViVivu for the
        // check to see the run under way. The captured locals outlive it, since checked is tested
        // right after the run.
        QTimer::singleShot(0, &editor.window, [&] {
            checked = true;
            enabledDuringRun = editor.undo().isEnabled() || editor.redo().isEnabled();
        });
        editor.window.ViVivu();
        QVERIFY(checked);
        QVERIFY(!enabledDuringRun);
        QVERIFY(editor.undo().isEnabled());
    }

    // The plan shown stays, out of date, when an undo changes the network.
    void undoAfterAPlan()
    {
        Editor editor;
        renameNode(editor.topology(), nodesOf(&editor.scene()).at(0), QStringLiteral("renamed"));
        QCOMPARE(editor.window.ViVivu(), 0);
        // Cleared so that the message compared below can only come from the undo, not from the
        // planning run.
        editor.window.statusBar()->clearMessage();
        editor.undo().trigger();
        QCOMPARE(editor.window.statusBar()->currentMessage(),
                 QStringLiteral("网络已修改，规划结果已过期"));
        // The undo changes the document but must leave the file of the last plan in place.
        QVERIFY(QFile::exists(QStringLiteral("OutputXML/vsk_output.xml")));
    }
    // 规划设置 from the 文件 menu: a slot length out of range is refused and the
    // dialog stays; the one accepted is one step, puts the plan out of date and
    // is what the next run plans with.
    void planningSettingsFromTheFileMenu()
    {
        Editor editor;
        QCOMPARE(editor.window.ViVivu(), 0);
        editor.window.statusBar()->clearMessage();
        // Drops what the planning run may have recorded, so that the boxes counted below are the
        // dialog's refusals.
        editor.boxes.clear();
        QStringList answered;
        // The settings dialog is modal and holds up the trigger below until it closes. The typing
        // is therefore queued first and runs inside the dialog's own event loop.
        QTimer::singleShot(0, &editor.window, [&] {
            auto *dialog
                = qobject_cast<PlanningSettingsDialog *>(QApplication::activeModalWidget());
            // Without the dialog nothing is added to the answers, and the comparison after the
            // trigger fails instead of a null pointer being used.
            if (!dialog)
                return;
            auto *slotLength = dialog->findChild<QLineEdit *>(QStringLiteral("slotLengthEdit"));
            answered << dialog->windowTitle() << slotLength->text();
            // The first three are refused with a box each: 0 lies below the range, 1000001 one
            // above its end, and "20 us" is not an integer. 100 is accepted and closes the dialog,
            // which leaves three boxes.
            for (const char *typed : {"0", "1000001", "20 us", "100"}) {
                slotLength->setText(QLatin1String(typed));
                QTest::keyClick(slotLength, Qt::Key_Return);
            }
        });
        findAction(editor.window, QStringLiteral("规划设置"))->trigger();
        QCOMPARE(answered, (QStringList{QStringLiteral("规划设置"), QStringLiteral("200")}));
        QCOMPARE(editor.boxes.messages().size(), 3);
        QCOMPARE(editor.boxes.messages().constFirst().text,
                 QStringLiteral("时隙长度必须是 1 到 1000000 之间的整数（单位 µs）：0"));
        QCOMPARE(editor.window.vLinkFlowLists().planningSettings().slotLength, quint32(100));
        QCOMPARE(editor.undo().text(), QStringLiteral("撤销 规划设置"));
        QCOMPARE(editor.window.statusBar()->currentMessage(),
                 QStringLiteral("网络已修改，规划结果已过期"));
        QCOMPARE(editor.window.windowTitle(), QStringLiteral("campus.rypro* - ") + BaseTitle);

        // Plans again and reads the written file back, to see that the new length reached the
        // planner and not just the document.
        QCOMPARE(editor.window.ViVivu(), 0);
        vivivu::PlanFile plan;
        std::string reason;
        QCOMPARE(vivivu::readPlanFile("OutputXML/vsk_output.xml", plan, reason), 0);
        QCOMPARE(plan.slotLen, 100u);
        // One undo brings back the length from before the dialog, which is the planner's default.
        editor.undo().trigger();
        QCOMPARE(editor.window.vLinkFlowLists().planningSettings().slotLength, vivivu::SlotLength);
    }

    void titleMarksUnsavedChanges()
    {
        Editor editor;
        QCOMPARE(editor.window.windowTitle(), QStringLiteral("campus.rypro - ") + BaseTitle);
        renameNode(editor.topology(), nodesOf(&editor.scene()).at(0), QStringLiteral("renamed"));
        QCOMPARE(editor.window.windowTitle(), QStringLiteral("campus.rypro* - ") + BaseTitle);
        // Back at the state that was opened, the document counts as unchanged, even though a step
        // can still be redone.
        editor.undo().trigger();
        QCOMPARE(editor.window.windowTitle(), QStringLiteral("campus.rypro - ") + BaseTitle);
        editor.redo().trigger();
        // The save asks for a name, and the title then follows the new file rather than the one
        // opened.
        PromptAnswers answer({editor.workspace.filePath(QStringLiteral("saved.rypro"))});
        findAction(editor.window, QStringLiteral("保存工程"))->trigger();
        QCOMPARE(editor.window.windowTitle(), QStringLiteral("saved.rypro - ") + BaseTitle);
        // Back behind the save differs from it.
        editor.undo().trigger();
        QCOMPARE(editor.window.windowTitle(), QStringLiteral("saved.rypro* - ") + BaseTitle);

        findAction(editor.window, QStringLiteral("新建工程"))->trigger();
        QCOMPARE(nodesOf(&editor.scene()).size(), 0);
        QCOMPARE(editor.window.windowTitle(), BaseTitle);
        QVERIFY(!editor.undo().isEnabled());
        DiagramItem *host = editor.scene().createNode(DiagramItem::Host);
        // One inserted node is already an unsaved change. As the new project has no file, 未保存的绘图
        // takes the place of its name.
        editor.window.document().insertNode(host);
        QCOMPARE(editor.window.windowTitle(), QStringLiteral("未保存的绘图* - ") + BaseTitle);
    }

    // Closing the window, opening a project or starting a new one over
    // unsaved changes asks first; each answer does what it says.
    void questionBeforeSettingAside_data()
    {
        QTest::addColumn<SetAside>("action");
        QTest::addColumn<bool>("edited");
        QTest::addColumn<SaveChoice>("answer");
        // Whether the save's file dialog, if it comes, names a file.
        QTest::addColumn<bool>("fileChosen");
        QTest::addColumn<bool>("saved");
        // Whether the document is still there afterwards: the window still open after a close, the
        // renamed node still drawn after an open or a new.
        QTest::addColumn<bool>("editKept");

        const struct
        {
            const char *name;
            SetAside action;
        } actions[]
            = {{"close", SetAside::Close}, {"open", SetAside::Open}, {"new", SetAside::New}};
        // Three actions with five answers each make 15 rows, named like "close, save".
        for (const auto &a : actions) {
            // Adds the row with its action filled in and returns it, so that each line below
            // supplies the other five columns in the order they were added.
            const auto row = [&a](const char *answer) -> QTestData & {
                return QTest::addRow("%s, %s", a.name, answer) << a.action;
            };
            row("save") << true << SaveChoice::Save << true << true << false;
            row("don't save") << true << SaveChoice::Discard << true << false << false;
            row("cancel") << true << SaveChoice::Cancel << true << false << true;
            // Choosing to save and then naming no file must call off the whole action, just as
            // cancelling the question does.
            row("save cancelled in its dialog")
                << true << SaveChoice::Save << false << false << true;
            // Cancel is the answer here so that a question asked without need would stop the
            // action and fail the row.
            row("nothing to save") << false << SaveChoice::Cancel << true << false << false;
        }
    }

    void questionBeforeSettingAside()
    {
        QFETCH(SetAside, action);
        QFETCH(bool, edited);
        QFETCH(SaveChoice, answer);
        QFETCH(bool, fileChosen);
        QFETCH(bool, saved);
        QFETCH(bool, editKept);

        Editor editor;
        const QString renamed = QStringLiteral("renamed");
        if (edited)
            renameNode(editor.topology(), nodesOf(&editor.scene()).at(0), renamed);
        // Taken after the edit, star included, for comparison when the action is called off.
        const QString title = editor.window.windowTitle();
        QStringList paths;
        // Paths are listed in the order the dialogs come, the save's before the open's: "open,
        // save" gives saved.rypro and then the campus project. An empty path stands for a
        // cancelled dialog.
        if (edited && answer == SaveChoice::Save)
            paths.append(fileChosen ? editor.workspace.filePath(QStringLiteral("saved.rypro"))
                                    : QString());
        if (action == SetAside::Open)
            paths.append(CampusProject);
        PromptAnswers prompts(paths);
        prompts.saveChoice = answer;

        bool closed = false;
        switch (action) {
        case SetAside::Close:
            // close() returns whether the window accepted it, so a cancelled question makes it
            // false.
            closed = editor.window.close();
            break;
        case SetAside::Open:
            findAction(editor.window, QStringLiteral("打开工程"))->trigger();
            break;
        case SetAside::New:
            findAction(editor.window, QStringLiteral("新建工程"))->trigger();
            break;
        }

        QStringList asked;
        for (const MessageRequest &question : qAsConst(prompts.questions))
            asked.append(question.text);
        // An edited project brings the question exactly once, an unchanged one not at all.
        QCOMPARE(asked,
                 edited ? QStringList{QStringLiteral("工程已修改，是否保存？")} : QStringList());
        QCOMPARE(QFile::exists(editor.workspace.filePath(QStringLiteral("saved.rypro"))), saved);
        const bool windowOpen = editor.window.isVisible();
        const bool editShown = editor.drawing().join(QLatin1Char(' ')).contains(renamed);
        // A closed window still holds its drawing, so for a close the window's visibility tells
        // whether the document was kept. For the other two actions it is the renamed node in the
        // drawing.
        QCOMPARE(action == SetAside::Close ? windowOpen : editShown, editKept);
        if (editKept) {
            QCOMPARE(editor.window.windowTitle(), title);
            QVERIFY(editor.undo().isEnabled());
            // The open's file dialog never came.
            QCOMPARE(prompts.dialogs.size(), paths.size() - (action == SetAside::Open ? 1 : 0));
        } else if (action == SetAside::Close) {
            QVERIFY(closed);
        } else {
            // After an open the title names the campus file without a star, after a new project it
            // is the bare title. Either way the steps of the old document are gone.
            QCOMPARE(editor.window.windowTitle(),
                     (action == SetAside::Open ? QStringLiteral("campus.rypro - ") : QString())
                         + BaseTitle);
            QVERIFY(!editor.undo().isEnabled());
        }
    }
};

// Supplies main with a QApplication, which the windows need. The moc output is included below
// because the test class is declared in this source file.
QTEST_MAIN(TestEditing)
#include "tst_editing.moc"
