// The 编辑 menu of the main window: undo and redo of the editor's steps, taken
// from the menu as the user takes them, on the bundled campus project.

#include "apptestsupport.h"
#include "arrow.h"
#include "diagramitem.h"
#include "diagramscene.h"
#include "floweditorform.h"
#include "mainwindow.h"
#include "startup.h"
#include "topologytestsupport.h"
#include "topologywindow.h"
#include "vlineeditorform.h"
#include "vlinkfloweditor.h"
#include "vlinkflowtestsupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// The macro has to expand to a string literal, because it is joined to the rest of the path by
// literal concatenation.
const QString CampusProject = QStringLiteral(VIVIVU_EXAMPLES_DIR "/campus/campus.rypro");

struct Editor
{
    Editor()
    {
        window.show();
        openProject(CampusProject);
    }

    void openProject(const QString &path)
    {
        // The answer is set up before the trigger and lives until the function returns, since
        // trigger() calls directly connected slots before it comes back.
        PromptAnswers answer({path});
        findAction(window, QStringLiteral("打开工程"))->trigger();
    }

    // Looks the action up by its place in the second menu at every call, so a test reads the
    // current text and enabled state. A separator would take up an index too.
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
        // A node named A at (10, 20) with three links becomes "A@10,20:3", so a rename, a move or
        // a lost link each changes the list.
        QStringList result;
        const QList<DiagramItem *> nodes = nodesOf(&scene());
        for (const DiagramItem *node : nodes)
            result.append(QStringLiteral("%1@%2,%3:%4")
                              .arg(node->nodeName)
                              .arg(node->pos().x())
                              .arg(node->pos().y())
                              .arg(node->arrows().size()));
        // Sorting makes the result independent of the order of the nodes in the scene, which a
        // deletion and its undo may change.
        result.sort();
        // Added after the sort, so the link count stays the last entry and cannot mix with the
        // node texts.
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
        // The loop does not stop at the first match, so the host is linked to the last switch
        // listed. The opened project must contain one, or peer stays null.
        DiagramItem *peer = nullptr;
        const QList<DiagramItem *> nodes = nodesOf(&scene());
        for (DiagramItem *node : nodes) {
            if (node->diagramType() == DiagramItem::Switch)
                peer = node;
        }
        window.document().insertLink(scene().createLink(host, peer));
        return host;
    }

    // Set by oneStepEach() before the edit runs. The edits receive nothing but the Editor, so this
    // is how the deletion row finds the host it may delete.
    DiagramItem *spare = nullptr;
    TestWorkspace workspace;
    MessageRecorder boxes;
    // Declared last, so it is built after the workspace and the message recorder and destroyed
    // before them. It is mutable because the const helpers above hand out its menus, scene and
    // document for changing.
    mutable MainWindow window{{}};
};

using EditStep = std::function<void(Editor &)>;

} // namespace

// Needed for a std::function to travel through a test data column; the macro must stand at global
// scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(EditStep)

class TestEditMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setApplicationIdentity(); }

    void menuEntries()
    {
        Editor editor;
        QCOMPARE(editor.undo().text(), QStringLiteral("撤销"));
        QCOMPARE(editor.redo().text(), QStringLiteral("重做"));
        QCOMPARE(editor.undo().shortcuts(), QList<QKeySequence>{QKeySequence::Undo});
        QCOMPARE(editor.redo().shortcuts(),
                 (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                      QKeySequence(QStringLiteral("Ctrl+Y"))}));
        // Opening the project left nothing to undo.
        QVERIFY(!editor.undo().isEnabled());
        QVERIFY(!editor.redo().isEnabled());
    }

    // Each edit is one step, named in the menu: one undo gives back the
    // drawing before it, one redo the drawing after it.
    void oneStepEach_data()
    {
        // An empty stepName means that the row does not fix the wording; the test then checks just
        // the prefix and that undo and redo agree on the name.
        QTest::addColumn<EditStep>("edit");
        QTest::addColumn<QString>("stepName");
        QTest::newRow("drag of two nodes") << EditStep([](Editor &e) {
            const QList<DiagramItem *> nodes = nodesOf(&e.scene());
            e.scene().clearSelection();
            nodes.at(0)->setSelected(true);
            nodes.at(1)->setSelected(true);
            // The drag grabs the first node while both are selected, so the two should move
            // together as a single step.
            const QPointF from = iconCentreInScene(nodes.at(0));
            dragFromTo(e.topology().view(), from, from + QPointF(40, 30));
        }) << QStringLiteral("移动节点");
        QTest::newRow("node deleted with its links") << EditStep([](Editor &e) {
            e.scene().clearSelection();
            e.spare->setSelected(true);
            e.topology().deleteItem();
            // Inside a lambda a failing QCOMPARE records the failure but returns from the lambda
            // alone; oneStepEach() carries on after it.
            QCOMPARE(e.boxes.texts(), QStringList());
        }) << QString();
        QTest::newRow("node dialog confirmed") << EditStep([](Editor &e) {
            renameNode(e.topology(), nodesOf(&e.scene()).at(0), QStringLiteral("renamed"));
        }) << QString();
    }

    void oneStepEach()
    {
        QFETCH(EditStep, edit);
        QFETCH(QString, stepName);
        Editor editor;
        // Two steps before the one of the row.
        editor.spare = editor.spareHost();
        const QStringList before = editor.drawing();
        // This names the step that added the link. Finding the same text again after one undo
        // shows that the edit left exactly one step on top of it.
        const QString undoBefore = editor.undo().text();
        edit(editor);
        const QStringList after = editor.drawing();
        QVERIFY(after != before);
        QVERIFY(editor.undo().isEnabled());
        QVERIFY(editor.undo().text().startsWith(QStringLiteral("撤销 ")));
        if (!stepName.isEmpty())
            QCOMPARE(editor.undo().text(), QStringLiteral("撤销 ") + stepName);
        // The prefix is three characters long, two ideographs and a space, so "撤销 移动节点" leaves
        // "移动节点", which the redo entry must repeat.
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
        // With the node and this link selected, the expected count is 2.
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
        // Leaves a step that can be undone, so that opening the project has something to clear.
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
        // Provides a step to undo; without it the entry would be disabled anyway and the check
        // while the dialog is open would prove nothing.
        renameNode(editor.topology(), nodesOf(&editor.scene()).at(0), QStringLiteral("renamed"));
        VLinkFlowEditor &vLinkFlow = *editor.window.vLinkFlowEditor();
        if (flowEditor)
            vLinkFlow.showFlowEditorWindow();
        else
            vLinkFlow.showVLineEditorForm();
        QVERIFY(!editor.undo().isEnabled());
        // The casts give both branches the common type that the conditional operator needs.
        QWidget *dialog = flowEditor ? static_cast<QWidget *>(vLinkFlow.flowEditorForm())
                                     : static_cast<QWidget *>(vLinkFlow.vLineEditorForm());
        dialog->close();
        QVERIFY(editor.undo().isEnabled());
        processDeferredDeletes();
    }

    void waitsForAPlanningRun()
    {
        Editor editor;
        renameNode(editor.topology(), nodesOf(&editor.scene()).at(0), QStringLiteral("renamed"));
        bool checked = false;
        // Starts as true, so the test cannot pass on a value that the timer never wrote.
        bool enabledDuringRun = true;
        // The timer can fire before ViVivu() returns only if the run handles events meanwhile. If
        // it does not, checked stays false and the test fails.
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
        // Empties the status bar after planning, so the message compared below must have come from
        // the undo.
        editor.window.statusBar()->clearMessage();
        editor.undo().trigger();
        QCOMPARE(editor.window.statusBar()->currentMessage(),
                 QStringLiteral("网络已修改，规划结果已过期"));
        QVERIFY(QFile::exists(QStringLiteral("OutputXML/vsk_output.xml")));
    }
};

// Supplies main() with an application object for the widgets; the .moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestEditMenu)
#include "tst_editmenu.moc"
