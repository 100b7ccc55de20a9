// Start-up: the splash stays up for the start-up wait, the main window is shown
// once after it, and the worker thread is gone afterwards.

#include "apptestsupport.h"
#include "core/tracesink.h"
#include "mainwindow.h"
#include "splashwindow.h"
#include "startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QSettings>
#include <QTest>
#include <QTimer>

namespace {

// Whether a thread of the process bears the name. The window system's
// toolkit starts threads of its own (an event reader under X), so threads are
// told apart by name, not counted.
bool threadNamed(const char *name)
{
    const QDir tasks(QStringLiteral("/proc/self/task"));
    const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &id : ids) {
        QFile comm(tasks.filePath(id + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name)
            return true;
    }
    return false;
}

// Notes when the splash and the main windows are shown, and closes a main
// window shortly after it first appears, which ends the event loop.
class ShowWatcher : public QObject
{
public:
    ShowWatcher() { clock.start(); }

    qint64 splashShownAt = -1;
    QVector<qint64> mainWindowShownAt;

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (qobject_cast<SplashWindow *>(object)) {
            if (splashShownAt < 0)
                splashShownAt = clock.elapsed();
        } else if (auto *window = qobject_cast<MainWindow *>(object)) {
            mainWindowShownAt.append(clock.elapsed());
            QTimer::singleShot(300, window, &QWidget::close);
        }
        return false;
    }

private:
    QElapsedTimer clock;
};

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setApplicationIdentity(); }

    void engineTraceOnlyWhenItsCategoryIsOn()
    {
        routeEngineTrace();
        QVERIFY(!vivivu::traceEnabled());
        QLoggingCategory::setFilterRules(QStringLiteral("vivivu.engine.debug=true"));
        routeEngineTrace();
        QVERIFY(vivivu::traceEnabled());
        QLoggingCategory::setFilterRules(QString());
        routeEngineTrace();
        QVERIFY(!vivivu::traceEnabled());
    }

    // The toolkit's own buttons and boxes read Chinese like the program.
    void toolkitTextsInChinese()
    {
        QVERIFY(installToolkitTranslations(*qApp));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("确定"));
        QCOMPARE(QCoreApplication::translate("QMessageBox", "Show Details..."),
                 QStringLiteral("显示详情..."));
    }

    void mainWindowFollowsSplashOnce_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("normal") << false;
        // The window shows itself maximised while it is built; the splash's
        // show() must not show it again.
        QTest::newRow("restored maximised") << true;
    }

    void mainWindowFollowsSplashOnce()
    {
        QFETCH(bool, maximized);
        TestWorkspace workspace;
        QSettings().setValue(QStringLiteral("app_maximized"), maximized);
        ShowWatcher watcher;
        qApp->installEventFilter(&watcher);

        QCOMPARE(runApplication(*qApp), 0);
        qApp->removeEventFilter(&watcher);

        QVERIFY(watcher.splashShownAt >= 0);
        QCOMPARE(watcher.mainWindowShownAt.size(), 1);
        QVERIFY2(
            watcher.mainWindowShownAt.first() - watcher.splashShownAt >= SplashDuration.count(),
            qPrintable(QString::number(watcher.mainWindowShownAt.first() - watcher.splashShownAt)));
        QTRY_VERIFY(!threadNamed(StartupThreadName));

        // The main window outlives the event loop, as it does in the program.
        QVector<MainWindow *> mainWindows;
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *widget : windows) {
            if (auto *mainWindow = qobject_cast<MainWindow *>(widget))
                mainWindows.append(mainWindow);
        }
        QCOMPARE(mainWindows.size(), 1);
        qDeleteAll(mainWindows);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
