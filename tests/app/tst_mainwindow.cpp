// The main window frame as it is built (tool bar, menu, status bar, sizes, the
// splash before it), remembered window settings, the dock rule shared by the
// three docks, and the flow colour palette that every window fills.

#include "apptestsupport.h"
#include "flowcolorpalette.h"
#include "mainwindow.h"
#include "splashwindow.h"
#include "startup.h"

#include <QAction>
#include <QDebug>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleOptionDockWidget>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>

#include <cstdlib>
#include <functional>
#include <memory>

namespace {

// These three texts serve both as names of the entries to trigger and as the expected dock titles,
// so entry and dock have to read alike.
const QString VLineText = QStringLiteral("虚链路配置");
const QString FlowText = QStringLiteral("流量配置");
const QString ResultText = QStringLiteral("规划结果");

// Triggers a tool-bar or menu entry of the window.
bool trigger(const MainWindow &window, const QString &text)
{
    // A missing entry is reported as false instead of being dereferenced, which lets a test wrap
    // the call in QVERIFY and fail at that line.
    QAction *action = findAction(window, text);
    if (!action)
        return false;
    action->trigger();
    return true;
}

QDockWidget *dock(const MainWindow &window, const QString &objectName)
{
    // Gives null as long as no dock of that name exists in the window, so callers check the result
    // before using it.
    return window.findChild<QDockWidget *>(objectName);
}

// The titles of the docks tabbed together in the window, tab by tab.
QStringList dockTabs(const MainWindow &window)
{
    // The main window keeps the tab bars of its tabbed docks as direct children; searching no
    // deeper leaves out tab bars inside the docks or the central widget. The list is empty when no
    // docks share tabs.
    QStringList tabs;
    const QList<QTabBar *> bars
        = window.findChildren<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
    for (const QTabBar *bar : bars) {
        for (int index = 0; index < bar->count(); ++index)
            tabs.append(bar->tabText(index));
    }
    return tabs;
}

// Whether the dock's title bar has room for the whole title beside its buttons;
// the toolkit cuts a longer one short.
bool titleFits(const QDockWidget &dock)
{
    QStyleOptionDockWidget option;
    option.initFrom(&dock);
    // The height is just a generous two text lines; it is the width, less the room for the
    // buttons, that decides the result.
    option.rect = QRect(0, 0, dock.width(), dock.fontMetrics().height() * 2);
    option.title = dock.windowTitle();
    // The features tell the style which buttons the title bar carries. Leaving them out would make
    // the text area wider than the one really drawn.
    option.closable = dock.features().testFlag(QDockWidget::DockWidgetClosable);
    option.movable = dock.features().testFlag(QDockWidget::DockWidgetMovable);
    option.floatable = dock.features().testFlag(QDockWidget::DockWidgetFloatable);
    const QRect textRect
        = dock.style()->subElementRect(QStyle::SE_DockWidgetTitleBarText, &option, &dock);
    return dock.fontMetrics().horizontalAdvance(option.title) <= textRect.width();
}

// A value as the toolkit's debug output writes it, so that a row's expected
// and actual values of any type compare as texts and read plainly on failure.
template<typename T>
QString shown(const T &value)
{
    // The debug object is a temporary that ends with its statement, so the text is complete when
    // it is returned. A QSize of 40 by 40 reads "QSize(40, 40)", and strings appear without
    // quotes.
    QString text;
    QDebug(&text).nospace().noquote() << value;
    return text;
}

// Which of the resource pictures `image` shows, or "?" when none.
QString pictureSource(const QImage &image, const QStringList &resources)
{
    // Premultiplied, the form in which the toolkit paints and keeps pictures.
    const QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    const QImage shownImage = image.convertToFormat(format);
    for (const QString &resource : resources) {
        // Images are equal when size and pixels both match, so a scaled copy of a resource yields
        // "?". Both sides go through the same conversion, because images of different formats
        // would not compare equal.
        if (QImage(resource).convertToFormat(format) == shownImage)
            return resource;
    }
    return QStringLiteral("?");
}

// Larger than the 800 by 600 minimum in both directions, so a window that ignored the setting
// could not pass by chance.
const QSize RememberedSize(1000, 700);

// The frame as the program builds it: the main window, restoring a remembered
// size other than its minimum and shown, and the splash.
struct Frame
{
    Frame()
    {
        // Written before the window is built, since the window is to pick the size up as a
        // remembered setting.
        QSettings().setValue(QStringLiteral("app_size"), RememberedSize);
        window = std::make_unique<MainWindow>(QMap<QString, QString>());
        window->show();
    }

    // The window's own tool bar, not one of the central editor's.
    QToolBar &toolBar() const
    {
        const QList<QToolBar *> bars
            = window->findChildren<QToolBar *>(QString(), Qt::FindDirectChildrenOnly);
        Q_ASSERT(bars.size() == 1);
        return *bars.first();
    }

    QMenu &fileMenu() const
    {
        // Relies on the file menu being the first one in the bar; the "menus" row checks that
        // order.
        const QList<QAction *> menus = window->menuBar()->actions();
        Q_ASSERT(!menus.isEmpty() && menus.first()->menu());
        return *menus.first()->menu();
    }

    QLabel &logo() const
    {
        // The search goes through the whole status bar and expects one label. A message does not
        // add another, because the status bar paints its text itself.
        const QList<QLabel *> labels = window->statusBar()->findChildren<QLabel *>();
        Q_ASSERT(labels.size() == 1);
        return *labels.first();
    }

    TestWorkspace workspace;
    // A pointer, because members are built before the constructor body: a plain MainWindow would
    // exist before the size is stored. The splash is therefore built before the window, and
    // destroyed before it too.
    std::unique_ptr<MainWindow> window;
    SplashWindow splash;
};

using FrameProbe = std::function<QString(const Frame &)>;

// Drops separators but keeps actions with an empty text, which is why the tool bar's spacer shows
// up as an empty string.
QStringList texts(const QList<QAction *> &actions)
{
    QStringList result;
    for (const QAction *action : actions) {
        if (!action->isSeparator())
            result.append(action->text());
    }
    return result;
}

QString portable(const QKeySequence &keys)
{
    // The portable form does not depend on the language or on the platform's key symbols. Expected
    // standard keys go through here as well, so they follow the platform's own bindings.
    return keys.toString(QKeySequence::PortableText);
}

} // namespace

// Lets a probe be stored in a data column and fetched again in frame(); it has to stand outside
// the unnamed namespace.
Q_DECLARE_METATYPE(FrameProbe)

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { setApplicationIdentity(); }

    // Each row reads one property of the frame and compares it, as text, with
    // what the frame must show.
    void frame_data()
    {
        QTest::addColumn<FrameProbe>("probe");
        QTest::addColumn<QString>("expected");
        // Stores the probe without calling it. The probes run later in frame(), so no window is
        // needed while the table is filled.
        const auto row = [](const char *name, const FrameProbe &probe, const QString &expected) {
            QTest::newRow(name) << probe << expected;
        };

        row(
            "tool bar object name",
            [](const Frame &f) { return f.toolBar().objectName(); },
            QStringLiteral("Toolbar"));
        row(
            "tool bar title",
            [](const Frame &f) { return f.toolBar().windowTitle(); },
            QStringLiteral("工具栏"));
        row(
            "tool bar area",
            [](const Frame &f) { return shown(f.window->toolBarArea(&f.toolBar())); },
            shown(Qt::LeftToolBarArea));
        row(
            "tool bar icon size",
            [](const Frame &f) { return shown(f.toolBar().iconSize()); },
            shown(QSize(40, 40)));
        row(
            "tool bar button style",
            [](const Frame &f) { return shown(f.toolBar().toolButtonStyle()); },
            shown(Qt::ToolButtonTextUnderIcon));
        // The empty text at the end is the spacer's.
        row(
            "tool bar entries",
            [](const Frame &f) { return shown(texts(f.toolBar().actions())); },
            shown(QStringList{
                VLineText, FlowText, QStringLiteral("调度规划"), ResultText, QString()}));
        // The order matters: the list is also the expected result, picture by picture from the
        // first tool-bar entry to the fourth.
        const QStringList toolIcons{QStringLiteral(":/icons/icons8/icon-start.png"),
                                    QStringLiteral(":/icons/icons8/icon-analysis.png"),
                                    QStringLiteral(":/icons/icons8/icon-param.png"),
                                    QStringLiteral(":/icons/icons8/icon-flow.png")};
        row(
            "tool bar icons",
            [toolIcons](const Frame &f) {
                // The list of resources is captured by value, because the probe runs after
                // frame_data() has returned and its locals are gone.
                QStringList sources;
                const QList<QAction *> actions = f.toolBar().actions();
                for (const QAction *action : actions) {
                    // The spacer is a widget action without a picture to compare; leaving it out
                    // keeps the result at four entries.
                    if (!qobject_cast<const QWidgetAction *>(action))
                        sources.append(
                            pictureSource(action->icon().pixmap(40, 40).toImage(), toolIcons));
                }
                return shown(sources);
            },
            shown(toolIcons));
        row(
            "tool bar spacer",
            [](const Frame &f) {
                // For a widget action this is the widget itself. The class name is compared too,
                // so that a plain QWidget is expected and not some subclass, and the expanding
                // policy makes it take up the free room.
                const QWidget *spacer = f.toolBar().widgetForAction(f.toolBar().actions().last());
                if (!spacer)
                    return QStringLiteral("no spacer at the end");
                return QString::fromLatin1(spacer->metaObject()->className()) + QLatin1Char(' ')
                       + shown(spacer->sizePolicy());
            },
            QStringLiteral("QWidget ")
                + shown(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding)));
        row(
            "tool bar style sheet",
            [](const Frame &f) { return f.toolBar().styleSheet(); },
            QStringLiteral("padding:6px;"));
        row(
            "tool bar movable",
            [](const Frame &f) { return shown(f.toolBar().isMovable()); },
            shown(true));
        // Right-clicking the frame offers to hide the tool bar by its title.
        row(
            "context menu",
            [](const Frame &f) {
                // The caller owns the menu that createPopupMenu() returns, hence the unique_ptr.
                // The function may also return null, which is read here as an empty list.
                const std::unique_ptr<QMenu> menu(f.window->createPopupMenu());
                return shown(menu ? texts(menu->actions()) : QStringList());
            },
            shown(QStringList{QStringLiteral("工具栏")}));

        row(
            "menu bar object name",
            [](const Frame &f) { return f.window->menuBar()->objectName(); },
            QStringLiteral("Menubar"));
        row(
            "menus",
            [](const Frame &f) { return shown(texts(f.window->menuBar()->actions())); },
            shown(QStringList{QStringLiteral("文件"), QStringLiteral("编辑")}));
        row(
            "file menu entries",
            [](const Frame &f) { return shown(texts(f.fileMenu().actions())); },
            shown(QStringList{QStringLiteral("新建工程"),
                              QStringLiteral("打开工程"),
                              QStringLiteral("保存工程"),
                              QStringLiteral("导入网络…"),
                              QStringLiteral("导入vsk规范"),
                              QStringLiteral("导出vsk规范"),
                              QStringLiteral("导出图片"),
                              QStringLiteral("规划设置"),
                              QStringLiteral("退出")}));
        row(
            "file menu shortcuts",
            [](const Frame &f) {
                // The shortcuts are compared by position with the entries of the row above: the
                // fifth, Ctrl+N, belongs to "导入vsk规范". Separators are not skipped here, so one
                // added to the menu would put an extra empty text in this list.
                QStringList keys;
                const QList<QAction *> actions = f.fileMenu().actions();
                for (const QAction *action : actions)
                    keys.append(portable(action->shortcut()));
                return shown(keys);
            },
            shown(QStringList{QString(),
                              portable(QKeySequence::Open),
                              portable(QKeySequence::Save),
                              QString(),
                              QStringLiteral("Ctrl+N"),
                              QStringLiteral("Ctrl+M"),
                              QString(),
                              QString(),
                              portable(QKeySequence::Quit)}));

        row(
            "status bar margins",
            [](const Frame &f) { return shown(f.window->statusBar()->contentsMargins()); },
            shown(QMargins(4, 4, 4, 4)));
        row(
            "status bar style sheet",
            [](const Frame &f) { return f.window->statusBar()->styleSheet(); },
            QStringLiteral("QStatusBar::item { border: none; }"));
        row(
            "status bar logo",
            [](const Frame &f) {
                // Three facts are joined by spaces into one text: the picture's resource, the
                // maximum size and whether the label scales its contents. The label keeps the
                // unscaled picture, so it can be matched with the resource.
                const QLabel &logo = f.logo();
#if QT_VERSION >= QT_VERSION_CHECK(5, 15, 0)
                // Qt 5.15 introduced the overload that returns the pixmap by value; older releases
                // return a pointer, which is null when the label has no pixmap.
                const QPixmap picture = logo.pixmap(Qt::ReturnByValue);
#else
                const QPixmap picture = logo.pixmap() ? *logo.pixmap() : QPixmap();
#endif
                return pictureSource(picture.toImage(), {QStringLiteral(":/icons/logo_blue.png")})
                       + QLatin1Char(' ') + shown(logo.maximumSize()) + QLatin1Char(' ')
                       + shown(logo.hasScaledContents());
            },
            QStringLiteral(":/icons/logo_blue.png ") + shown(QSize(100, 25)) + QLatin1Char(' ')
                + shown(true));
        // A message hides the status bar's ordinary widgets, not its permanent
        // ones at the right end.
        row(
            "status bar logo beside a message",
            [](const Frame &f) {
                // The logo can count as visible because Frame has already shown the window; in a
                // window not yet shown isVisible() would be false whatever the message did.
                f.window->statusBar()->showMessage(QStringLiteral("正在规划"));
                return shown(f.logo().isVisible());
            },
            shown(true));

        row(
            "minimum size",
            [](const Frame &f) { return shown(f.window->minimumSize()); },
            shown(QSize(800, 600)));
        row(
            "remembered size",
            [](const Frame &f) { return shown(f.window->size()); },
            shown(RememberedSize));
        // Whichever is opened first, the virtual-link dock comes first.
        row(
            "editor dock tabs",
            [](const Frame &f) {
                // The flow dock is opened first on purpose, so the expected order differs from the
                // order of opening. The results of trigger() are ignored: an entry that is missing
                // shows up as a missing tab.
                trigger(*f.window, FlowText);
                trigger(*f.window, VLineText);
                return shown(dockTabs(*f.window));
            },
            shown(QStringList{VLineText, FlowText}));

        row(
            "splash window type",
            [](const Frame &f) { return shown(f.splash.windowType()); },
            shown(Qt::SplashScreen));
        row(
            "splash fixed size",
            [](const Frame &f) {
                // A fixed size means that minimum and maximum agree. Otherwise the probe returns a
                // text that cannot equal the expected size and explains the failure.
                return f.splash.minimumSize() == f.splash.maximumSize()
                           ? shown(f.splash.minimumSize())
                           : QStringLiteral("not fixed");
            },
            shown(QSize(512, 320)));
        row(
            "splash style sheet",
            [](const Frame &f) { return f.splash.styleSheet(); },
            QStringLiteral("QLabel { background-color: transparent; color: white; padding: 0 }"));
        // Both sides are cast to qint64, so the comparison does not depend on the integer type
        // behind the duration.
        row(
            "splash wait in milliseconds",
            [](const Frame &) { return shown(qint64(SplashDuration.count())); },
            shown(qint64(2000)));
    }

    void frame()
    {
        QFETCH(FrameProbe, probe);
        QFETCH(QString, expected);
        // A new frame for every row keeps probes apart: some of them show a message or open docks,
        // and the next row must not see that.
        const Frame frame;
        QCOMPARE(probe(frame), expected);
    }

    // Unlike Frame, this test stores no size beforehand, so the window is expected to come up at
    // its minimum.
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
            // The inner scopes end one window before the next is built, as separate runs of the
            // program would. This first one is closed through the menu entry, the second through
            // close(), so both ways must store the size.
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
        // The maximised flag and the normal size are kept apart. Storing the maximised geometry as
        // app_size would lose the 1000 by 700 to return to.
        QCOMPARE(settings.value(QStringLiteral("app_maximized")).toBool(), true);
        QCOMPARE(settings.value(QStringLiteral("app_size")).toSize(), normalSize);

        MainWindow window({});
        // Checked without a call to show(), so the constructor itself must already have restored
        // the maximised state.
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

        // Floated before it is hidden, so that the next opening has to dock it again and not
        // merely show it where it was.
        result->setFloating(true);
        QVERIFY(trigger(window, ResultText));
        QVERIFY(!result->isVisible());

        QVERIFY(trigger(window, ResultText));
        QVERIFY(result->isVisible());
        QVERIFY(!result->isFloating());
        QCOMPARE(window.dockWidgetArea(result), Qt::BottomDockWidgetArea);
        // The same pointer means that the dock was hidden and reused; a second dock would have
        // lost the state of the first.
        QCOMPARE(dock(window, QStringLiteral("ResultDock")), result);
    }

    void editorDocksShareTabs_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // Both opening orders run through the same checks, so the tab order and the grouping may
        // not depend on which entry came first.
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
        // Checked together before any of the three is dereferenced below.
        QVERIFY(vLine && flow && result);
        QCOMPARE(vLine->windowTitle(), VLineText);
        QCOMPARE(flow->windowTitle(), FlowText);

        // tabifiedDockWidgets() leaves out the dock it is asked about, so a pair sharing tabs is
        // seen from one side as a list holding the other.
        QCOMPARE(window.tabifiedDockWidgets(vLine), QList<QDockWidget *>{flow});
        QCOMPARE(dockTabs(window), (QStringList{VLineText, FlowText}));
        QVERIFY(window.tabifiedDockWidgets(result).isEmpty());
        QCOMPARE(window.dockWidgetArea(vLine), Qt::BottomDockWidgetArea);
        // The result dock lies in the same area as the editors but shares no tabs with them, so it
        // stands beside them.
        QCOMPARE(window.dockWidgetArea(result), Qt::BottomDockWidgetArea);

        // The entry of the dock behind the other tab brings it to the front. The
        // dock behind is still visible, but moved out of its parent's view.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const auto inView = [](const QDockWidget *dock) {
            return dock->isVisible() && !dock->visibleRegion().isEmpty();
        };
        // Which dock is in front is read from the window, not assumed. If the flow dock is in
        // front, vLineBehind is true, the virtual-link entry is triggered, and the two views must
        // then have swapped.
        const bool vLineBehind = !inView(vLine);
        QCOMPARE(inView(flow), vLineBehind);
        // An entry whose dock is in view hides it, as other tests here show; for the dock behind,
        // the same entry must raise it instead.
        QVERIFY(trigger(window, vLineBehind ? VLineText : FlowText));
        QCOMPARE(inView(vLine), vLineBehind);
        QCOMPARE(inView(flow), !vLineBehind);
    }

    void resultDockOpensWithRoom_data()
    {
        QTest::addColumn<QStringList>("openedBefore");
        // The rows vary what already occupies the bottom area, because a new dock has to win its
        // width from those docks.
        QTest::newRow("alone") << QStringList();
        QTest::newRow("beside the virtual-link dock") << QStringList{VLineText};
        QTest::newRow("beside both editor docks") << QStringList{VLineText, FlowText};
        QTest::newRow("beside both editor docks, flows first") << QStringList{FlowText, VLineText};
    }

    // At least half the window's width on its first opening, its title whole,
    // at most a third of its height.
    void resultDockOpensWithRoom()
    {
        QFETCH(QStringList, openedBefore);
        TestWorkspace workspace;
        MainWindow window({});
        window.show();
        // Waits until the window is on screen, since the dock sizes compared below come from a
        // real layout.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (const QString &entry : qAsConst(openedBefore))
            QVERIFY(trigger(window, entry));
        QVERIFY(trigger(window, ResultText));
        QDockWidget *result = dock(window, QStringLiteral("ResultDock"));
        QVERIFY(result);
        // Tried repeatedly, because the layout may settle after the trigger has returned. In a
        // window of 800 by 600 the dock needs a width of at least 400 here and a height of at most
        // 200 below.
        QTRY_VERIFY2(
            result->width() >= window.width() / 2,
            qPrintable(QStringLiteral("%1 of %2").arg(result->width()).arg(window.width())));
        // Measured after the width has been reached; an earlier check could judge the title by a
        // passing, narrower size.
        QVERIFY(titleFits(*result));
        QVERIFY(window.tabifiedDockWidgets(result).isEmpty());
        // At most a third of the height: the drawing above stays in sight.
        QTRY_VERIFY2(
            result->height() <= window.height() / 3,
            qPrintable(QStringLiteral("%1 of %2").arg(result->height()).arg(window.height())));
    }

    // The pointer passing over an action shows its status tip; leaving, it
    // brings back what the program said, also when the program spoke while
    // the tip was up.
    void statusTipsKeepTheMessage()
    {
        TestWorkspace workspace;
        MainWindow window({});
        QStatusBar *bar = window.statusBar();
        // Sends the window the event that hovering over an action causes; an empty text stands for
        // the pointer leaving. sendEvent() delivers it before returning, so the message can be
        // compared right away.
        const auto tip = [&window](const QString &text) {
            QStatusTipEvent event(text);
            QCoreApplication::sendEvent(&window, &event);
        };
        bar->showMessage(QStringLiteral("调度算法规划完毕"));
        tip(QStringLiteral("导出各端口的时刻表(json或csv)"));
        QCOMPARE(bar->currentMessage(), QStringLiteral("导出各端口的时刻表(json或csv)"));
        tip(QString());
        QCOMPARE(bar->currentMessage(), QStringLiteral("调度算法规划完毕"));
        tip(QStringLiteral("导入xml"));
        // Speaks while a tip is up. The same tip then comes once more, and after leaving the bar
        // must show this newer message, not the tip and not the earlier "调度算法规划完毕".
        bar->showMessage(QStringLiteral("时刻表已导出：plan.json"));
        tip(QStringLiteral("导入xml"));
        tip(QString());
        QCOMPARE(bar->currentMessage(), QStringLiteral("时刻表已导出：plan.json"));
    }

    // The editor docks show the window's lists; opening a project brings a
    // hidden or missing dock up and replaces its rows.
    void editorDocksShowTheLists()
    {
        TestWorkspace workspace;
        MainWindow window({});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(trigger(window, VLineText));
        QDockWidget *vLine = dock(window, QStringLiteral("VLineEditorDock"));
        auto *vLineTable = vLine->findChild<QTableView *>(QStringLiteral("vLineTable"));
        QVERIFY(vLineTable);
        window.addVLineEditorTableItem(VLineInfo{QStringLiteral("vl"), {}});
        // The table's model and the window's own lists must both hold the new row, which shows
        // that the dock displays those lists.
        QCOMPARE(vLineTable->model()->rowCount(), 1);
        QCOMPARE(window.vLinkFlowLists().vLineInfoList().size(), 1);

        QVERIFY(trigger(window, VLineText));
        QVERIFY(!vLine->isVisible());
        // An empty list is the telling case: the hidden dock must come up even so, and the row
        // added above must go, giving 0 rows and not 1.
        window.addVLineItemByProjectFile({});
        QVERIFY(vLine->isVisible());
        QCOMPARE(vLineTable->model()->rowCount(), 0);

        FlowInfo flow;
        flow.flowId = QStringLiteral("7");
        // No flow dock has been opened in this test, so the call has to create it, and it must
        // join the tabs of the virtual-link dock.
        window.addFlowItemByProjectFile({flow});
        QDockWidget *flows = dock(window, QStringLiteral("FlowEditorDock"));
        QVERIFY(flows && flows->isVisible());
        QCOMPARE(window.tabifiedDockWidgets(vLine), QList<QDockWidget *>{flows});
        auto *flowTable = flows->findChild<QTableView *>(QStringLiteral("flowTable"));
        QVERIFY(flowTable);
        QCOMPARE(flowTable->model()->rowCount(), 1);
        // Row and column count from zero, so this reads the third column of the first row, where
        // the flow's id must appear.
        QCOMPARE(flowTable->model()->index(0, 2).data().toString(), QStringLiteral("7"));
    }

    void paletteIsDistinctAndSameForEveryWindow()
    {
        TestWorkspace workspace;
        QVector<QColor> first;
        {
            MainWindow window({});
            // Copied while the first window lives, to be compared with the palette after a second
            // window has been built.
            first = flowColorPalette();
        }
        QCOMPARE(first.size(), FlowColorCount);
        QSet<QRgb> distinct;
        for (const QColor &color : first) {
            // Opacity is checked on its own because rgb() ignores the alpha value: two colours
            // differing just in alpha would count as one in the set.
            QCOMPARE(color.alpha(), 255);
            distinct.insert(color.rgb());
        }
        // A set drops duplicates, so its size equals the palette's when no two colours are the
        // same.
        QCOMPARE(distinct.size(), FlowColorCount);

        // Whatever drew from the generator in between.
        std::srand(42);
        std::rand();
        MainWindow window({});
        // Vectors compare element by element, so the colours must come back in the same order as
        // well; a flow's colour would otherwise change between windows.
        QCOMPARE(flowColorPalette(), first);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
