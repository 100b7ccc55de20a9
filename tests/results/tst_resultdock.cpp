// The main window's part in the results: it reads the plan into the model it
// holds, fills a new result dock from it before showing it, and hands the
// refreshes over to the dock while it exists.

#include "mainwindow.h"
#include "resultstestsupport.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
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
