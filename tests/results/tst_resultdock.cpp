// The main window's part in the results: it reads the plan into the model it
// holds, fills a new result dock from it before showing it, hands the
// refreshes over to the dock while it exists, names the network each plan came
// from and marks the plan out of date when the network changes.

#include "arrow.h"
#include "diagramscene.h"
#include "mainwindow.h"
#include "prompts.h"
#include "resultstestsupport.h"
#include "topologywindow.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QStackedWidget>
#include <QTest>
#include <QToolBar>

namespace {

// Searches the tool bars at any depth below the widget and returns the first entry with this text,
// or null. Texts must therefore be unique within the widget passed in.
QAction *toolBarEntry(const QWidget &widget, const QString &text)
{
    const QList<QToolBar *> bars = widget.findChildren<QToolBar *>();
    for (const QToolBar *bar : bars) {
        const QList<QAction *> actions = bar->actions();
        for (QAction *action : actions) {
            if (action->text() == text)
                return action;
        }
    }
    return nullptr;
}

const QString CampusProject = QStringLiteral(VIVIVU_EXAMPLES_DIR "/campus/campus.rypro");

// Opens the campus project in the window as the user does, through 打开工程.
void openCampus(MainWindow &window)
{
    PromptAnswers answer({CampusProject});
    window.handleActionOpenProject();
}

// The result dock's info bar of a main window: the network it names and
// whether it shows the plan as out of date.
struct InfoBar
{
    explicit InfoBar(const MainWindow &window)
        : origin(*window.findChild<QLabel *>(QStringLiteral("planOriginLabel")))
        , hint(*window.findChild<QLabel *>(QStringLiteral("planOutdatedLabel")))
    {}

    // A tool bar shows its widgets at its next layout, after their entries.
    bool outdated() const
    {
        const auto *bar = qobject_cast<QToolBar *>(hint.parentWidget());
        const QList<QAction *> entries = bar->actions();
        for (QAction *entry : entries) {
            if (bar->widgetForAction(entry) == &hint)
                return entry->isVisible();
        }
        return false;
    }

    const QLabel &origin;
    const QLabel &hint;
};

template<typename T>
QList<T *> sceneItems(const DiagramScene &scene)
{
    QList<T *> found;
    const QList<QGraphicsItem *> all = scene.items();
    for (QGraphicsItem *item : all) {
        if (item->type() == T::Type)
            found.append(static_cast<T *>(item));
    }
    return found;
}

} // namespace

class TestResultDock : public QObject
{
    Q_OBJECT

private slots:
    void refreshesGoToTheDock()
    {
        TestWorkspace workspace;
        writeInput({{"h1", 1}, {"h2", 2}}, {{"s1", 11}});
        writePlan(1000, 200, {planned(7, {1, 1, 0}, {{11, 2, 0, 3, 1}}, {{2, 1, 2}})});
        MainWindow window({});
        window.show();
        // Without the dock there is nothing to refresh.
        window.updateNodeInfo();
        window.updateDadaInfo();
        window.updateFlowList();
        window.updateInfoBarText();
        window.changeStackedWidgetPage(1);
        // Read before there is a dock. The plan stays in the window's model, and the dock created
        // below is filled from it.
        window.parse_vsk_output();

        QAction *results = toolBarEntry(window, QStringLiteral("规划结果"));
        QVERIFY(results);
        results->trigger();
        auto *dock = window.findChild<QDockWidget *>(QStringLiteral("ResultDock"));
        QVERIFY(dock);
        auto *nodes = dock->findChild<QListWidget *>(QStringLiteral("nodeInfoWidget"));
        QVERIFY(nodes);
        // Host 1 and switch 11 send, while host 2 only receives and is not listed.
        QCOMPARE(nodes->count(), 2);
        QCOMPARE(nodes->item(0)->text(), QStringLiteral("h1"));

        // The dock's import and export entries are there, and harmless.
        for (const char *entry : {"导入", "导出"}) {
            QAction *action = toolBarEntry(*dock, QString::fromUtf8(entry));
            QVERIFY(action);
            action->trigger();
        }

        auto *stack = dock->findChild<QStackedWidget *>(QStringLiteral("stackedWidget"));
        // Switching to the receive side rebuilds the node list. Host 2 and switch 11 receive, so
        // the count is again 2 but the first name is now h2.
        dock->findChild<QComboBox *>(QStringLiteral("comboboxFlowTableType"))->setCurrentIndex(1);
        QCOMPARE(stack->currentIndex(), 1);
        QCOMPARE(nodes->count(), 2);
        QCOMPARE(nodes->item(0)->text(), QStringLiteral("h2"));
        window.changeStackedWidgetPage(0);
        QCOMPARE(stack->currentIndex(), 0);

        writePlan(1000, 200, {});
        window.parse_vsk_output();
        // Reading changes only the model. The dock shows the old nodes until updateNodeInfo is
        // called.
        QCOMPARE(nodes->count(), 2);
        window.updateNodeInfo();
        QCOMPARE(nodes->count(), 0);
    }

    void planShownAsOutdated_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("outdated");
        QTest::addColumn<bool>("plannable"); // the changed network
        QTest::newRow("node moved") << "node moved" << false << true;
        QTest::newRow("node restacked") << "node restacked" << true << true;
        QTest::newRow("node deleted") << "node deleted" << true << false;
        QTest::newRow("link deleted") << "link deleted" << true << false;
        QTest::newRow("flow deleted") << "flow deleted" << true << true;
        QTest::newRow("other project opened") << "other project opened" << true << true;
        QTest::newRow("failed run") << "failed run" << true << true;
        QTest::newRow("cancelled input file") << "cancelled input file" << false << true;
    }

    // The plan of the bundled campus project, planned from the drawing and
    // shown; a change of what is planned marks it out of date, the plan still
    // shown, until a run plans the network again (a run that fails leaves it
    // so).
    void planShownAsOutdated()
    {
        QFETCH(QString, change);
        QFETCH(bool, outdated);
        QFETCH(bool, plannable);
        TestWorkspace workspace;
        MessageRecorder boxes;
        MainWindow window({});
        window.show();
        openCampus(window);
        QCOMPARE(window.ViVivu(), 0);
        window.dadaInfo();
        const InfoBar info(window);
        auto &nodes = *window.findChild<QListWidget *>(QStringLiteral("nodeInfoWidget"));
        const int planned = nodes.count();
        QVERIFY(planned > 0);
        QCOMPARE(info.origin.text(), QStringLiteral("  网络:campus.rypro"));
        QCOMPARE(info.origin.toolTip(), QFileInfo(CampusProject).absoluteFilePath());
        QVERIFY(!info.outdated());

        DiagramScene &scene = *window.findChild<TopologyWindow *>()->getScence();
        DiagramItem *node = sceneItems<DiagramItem>(scene).value(0);
        QVERIFY(node);
        QString project = QStringLiteral("campus.rypro");
        if (change == QLatin1String("node moved")) {
            node->setPos(node->pos() + QPointF(40, 40));
        } else if (change == QLatin1String("node restacked")) {
            node->setZValue(node->zValue() + 1);
        } else if (change == QLatin1String("node deleted")) {
            scene.document()->deleteItems({node}, {});
        } else if (change == QLatin1String("link deleted")) {
            scene.document()->deleteItems({}, {sceneItems<Arrow>(scene).value(0)});
        } else if (change == QLatin1String("flow deleted")) {
            window.vLinkFlowLists().removeFlows({0});
        } else if (change == QLatin1String("other project opened")) {
            PromptAnswers answer(
                {QStringLiteral(VIVIVU_EXAMPLES_DIR "/line-tight/line-tight.rypro")});
            window.handleActionOpenProject();
            project = QStringLiteral("line-tight.rypro");
        } else if (change == QLatin1String("failed run")) {
            workspace.writeFile(QStringLiteral("elsewhere/vsk_input.xml"), "<not a network");
            PromptAnswers answer({workspace.filePath(QStringLiteral("elsewhere/vsk_input.xml"))});
            QVERIFY(window.dadaByUserInput() != 0);
        } else if (change == QLatin1String("cancelled input file")) {
            PromptAnswers answer({QString()});
            window.dadaByUserInput();
        }
        QCOMPARE(info.outdated(), outdated);
        QCOMPARE(nodes.count(), planned);
        QCOMPARE(info.origin.text(), QStringLiteral("  网络:campus.rypro"));

        if (!plannable) {
            QVERIFY(window.ViVivu() != 0);
            QVERIFY(info.outdated());
            openCampus(window);
        }
        // The search planner's plan where conflict resolution fails.
        boxes.chooseAction = true;
        QCOMPARE(window.ViVivu(), 0);
        QVERIFY(!info.outdated());
        QCOMPARE(info.origin.text(), QStringLiteral("  网络:") + project);
    }

    void planNamesItsNetwork_data()
    {
        const QString campusInput
            = QStringLiteral(VIVIVU_EXAMPLES_DIR "/campus/ResourceXML/vsk_input.xml");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path"); // relative to the workspace, or absolute
        QTest::newRow("drawing of an opened project")
            << "opened"
            << "campus.rypro" << QFileInfo(CampusProject).absoluteFilePath();
        QTest::newRow("drawing saved as a project") << "saved"
                                                    << "net.rypro"
                                                    << "net.rypro";
        QTest::newRow("input file planned") << "input file"
                                            << "vsk_input.xml" << campusInput;
        QTest::newRow("files imported") << "imported"
                                        << "vsk_input.xml"
                                        << "elsewhere/vsk_input.xml";
    }

    // The info bar names the project file of a plan of the drawing, else the
    // input file the plan was planned or imported from, with its path in the
    // tooltip, whatever project is open.
    void planNamesItsNetwork()
    {
        QFETCH(QString, route);
        QFETCH(QString, name);
        QFETCH(QString, path);
        TestWorkspace workspace;
        MessageRecorder boxes;
        MainWindow window({});
        window.show();
        openCampus(window);
        const QString campusInput
            = QStringLiteral(VIVIVU_EXAMPLES_DIR "/campus/ResourceXML/vsk_input.xml");
        if (route == QLatin1String("opened")) {
            QCOMPARE(window.ViVivu(), 0);
        } else if (route == QLatin1String("saved")) {
            PromptAnswers answer({workspace.filePath(QStringLiteral("net.rypro"))});
            window.handleActionSaveProject();
            QCOMPARE(window.ViVivu(), 0);
        } else if (route == QLatin1String("input file")) {
            PromptAnswers answer({campusInput});
            QCOMPARE(window.dadaByUserInput(), 0);
        } else if (route == QLatin1String("imported")) {
            QCOMPARE(window.ViVivu(), 0);
            QVERIFY(QDir().mkpath(QStringLiteral("elsewhere")));
            QVERIFY(QFile::copy(campusInput, QStringLiteral("elsewhere/vsk_input.xml")));
            QVERIFY(QFile::copy(QStringLiteral("OutputXML/vsk_output.xml"),
                                QStringLiteral("elsewhere/vsk_output.xml")));
            window.importVskFile(workspace.filePath(QStringLiteral("elsewhere/vsk_input.xml")),
                                 workspace.filePath(QStringLiteral("elsewhere/vsk_output.xml")));
        }
        window.dadaInfo();
        const InfoBar info(window);
        QCOMPARE(info.origin.text(), QStringLiteral("  网络:") + name);
        QCOMPARE(info.origin.toolTip(), QDir(workspace.path()).absoluteFilePath(path));
        QVERIFY(!info.outdated());
    }

    void generateNodesInfoAddsOneSlot()
    {
        TestWorkspace workspace;
        MainWindow window({});
        NodeInfo_Xml map;
        map[4][1][9] = {3};
        window.generateNodesInfo(map, 1, 2, 3, 4);
        // The same slot given again must not be stored twice. Slot 0 then joins slot 4 under the
        // same node, port and flow, while the entry for node 4 stays untouched.
        window.generateNodesInfo(map, 1, 2, 3, 4);
        window.generateNodesInfo(map, 1, 2, 3, 0);
        NodeInfo_Xml expected;
        expected[4][1][9] = {3};
        expected[1][2][3] = {0, 4};
        QCOMPARE(map, expected);
    }
};

QTEST_MAIN(TestResultDock)
#include "tst_resultdock.moc"
