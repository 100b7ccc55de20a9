// The main window frame: remembered window settings, the dock rule shared by
// the three docks, and the flow colour palette that every window fills.

#include "apptestsupport.h"
#include "flowcolorpalette.h"
#include "mainwindow.h"
#include "startup.h"

#include <QAction>
#include <QDockWidget>
#include <QSet>
#include <QSettings>
#include <QTest>

#include <cstdlib>

namespace {

const QString VLineText = QStringLiteral("虚链路配置");
const QString FlowText = QStringLiteral("流量配置");
const QString ResultText = QStringLiteral("规划结果");

// Triggers a tool-bar or menu entry of the window.
bool trigger(const MainWindow &window, const QString &text)
{
    QAction *action = findAction(window, text);
    if (!action)
        return false;
    action->trigger();
    return true;
}

QDockWidget *dock(const MainWindow &window, const QString &objectName)
{
    return window.findChild<QDockWidget *>(objectName);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setApplicationIdentity(); }

    void firstStartIsNormalAtMinimumSize()
    {
        TestWorkspace workspace;
        MainWindow window({});
        window.show();
        QVERIFY(!window.isMaximized());
        QCOMPARE(window.size(), QSize(800, 600));
    }

    void maximisedCloseKeepsNormalSize()
    {
        TestWorkspace workspace;
        const QSize normalSize(1000, 700);
        {
            MainWindow window({});
            window.resize(normalSize);
            window.show();
            QVERIFY(trigger(window, QStringLiteral("退出")));
            QVERIFY(!window.isVisible());
        }
        {
            MainWindow window({});
            window.show();
            QCOMPARE(window.size(), normalSize);
            window.showMaximized();
            window.close();
        }
        QSettings settings;
        QCOMPARE(settings.value(QStringLiteral("app_maximized")).toBool(), true);
        QCOMPARE(settings.value(QStringLiteral("app_size")).toSize(), normalSize);

        MainWindow window({});
        QVERIFY(window.isMaximized());
        // Leaving the maximised state returns to the remembered size.
        window.showNormal();
        QCOMPARE(window.size(), normalSize);
    }

    // Create, hide, show: a floated dock comes back docked at the bottom.
    void resultDockTogglesAndDocksAgain()
    {
        TestWorkspace workspace;
        MainWindow window({});
        window.show();
        QVERIFY(trigger(window, ResultText));
        QDockWidget *result = dock(window, QStringLiteral("ResultDock"));
        QVERIFY(result);
        QCOMPARE(result->windowTitle(), ResultText);
        QVERIFY(result->isVisible());
        QCOMPARE(window.dockWidgetArea(result), Qt::BottomDockWidgetArea);

        result->setFloating(true);
        QVERIFY(trigger(window, ResultText));
        QVERIFY(!result->isVisible());

        QVERIFY(trigger(window, ResultText));
        QVERIFY(result->isVisible());
        QVERIFY(!result->isFloating());
        QCOMPARE(window.dockWidgetArea(result), Qt::BottomDockWidgetArea);
        QCOMPARE(dock(window, QStringLiteral("ResultDock")), result);
    }

    void editorDocksShareTabs_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("virtual links first") << VLineText << FlowText;
        QTest::newRow("flows first") << FlowText << VLineText;
    }

    void editorDocksShareTabs()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        TestWorkspace workspace;
        MainWindow window({});
        window.show();
        QVERIFY(trigger(window, first));
        QVERIFY(trigger(window, second));
        QVERIFY(trigger(window, ResultText));
        QDockWidget *vLine = dock(window, QStringLiteral("VLineEditorDock"));
        QDockWidget *flow = dock(window, QStringLiteral("FlowEditorDock"));
        QDockWidget *result = dock(window, QStringLiteral("ResultDock"));
        QVERIFY(vLine && flow && result);
        QCOMPARE(vLine->windowTitle(), VLineText);
        QCOMPARE(flow->windowTitle(), FlowText);

        QCOMPARE(window.tabifiedDockWidgets(vLine), QList<QDockWidget *>{flow});
        QVERIFY(window.tabifiedDockWidgets(result).isEmpty());
        QCOMPARE(window.dockWidgetArea(vLine), Qt::BottomDockWidgetArea);
        QCOMPARE(window.dockWidgetArea(result), Qt::BottomDockWidgetArea);

        // The entry of the dock behind the other tab brings it to the front. The
        // dock behind is still visible, but moved out of its parent's view.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto inView = [](const QDockWidget *dock) {
            return dock->isVisible() && !dock->visibleRegion().isEmpty();
        };
        const bool vLineBehind = !inView(vLine);
        QCOMPARE(inView(flow), vLineBehind);
        QVERIFY(trigger(window, vLineBehind ? VLineText : FlowText));
        QCOMPARE(inView(vLine), vLineBehind);
        QCOMPARE(inView(flow), !vLineBehind);
    }

    void paletteIsDistinctAndSameForEveryWindow()
    {
        TestWorkspace workspace;
        QVector<QColor> first;
        {
            MainWindow window({});
            first = flowColorPalette();
        }
        QCOMPARE(first.size(), FlowColorCount);
        QSet<QRgb> distinct;
        for (const QColor &color : first) {
            QCOMPARE(color.alpha(), 255);
            distinct.insert(color.rgb());
        }
        QCOMPARE(distinct.size(), FlowColorCount);

        // Whatever drew from the generator in between.
        std::srand(42);
        std::rand();
        MainWindow window({});
        QCOMPARE(flowColorPalette(), first);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
