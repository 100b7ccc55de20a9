// The flow list of a port: its window and list settings, the tiles of a port
// in order with their texts and colours, the palette entry of any flow, and
// how the delegate paints a tile in each state.

#include "flowcolorpalette.h"
#include "flowlistwindow.h"
#include "itemdata.h"
#include "itemdelegate.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QTest>

#include <climits>

namespace {

// "flow text / slot text / colour" for every tile, in order.
QStringList tiles(const FlowListWindow &window)
{
    // The role values are flattened into strings so that a failing comparison prints whole tiles.
    // A role with no value gives a default ItemData or an invalid colour, so it shows as a wrong
    // string and does not stop the loop.
    QStringList result;
    const QStandardItemModel &model = window.model();
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        const ItemData data = index.data(ItemDataRole).value<ItemData>();
        result.append(data.flowLabel + QStringLiteral(" / ") + data.slotLabel
                      + QStringLiteral(" / ") + data.latencyLabel + QStringLiteral(" / ")
                      + index.data(FlowColorRole).value<QColor>().name());
    }
    return result;
}

// Keys run node, port, flow, and the value holds the slots. Flow 1007 is put in before 7 and the
// slots of flow 7 are given as 5, 2, both against the order the tiles are expected in, so the
// order of insertion cannot pass for the right one.
NodeInfo_Xml twoFlowsOnAPort()
{
    NodeInfo_Xml map;
    map[3][2][1007] = {1};
    map[3][2][7] = {5, 2};
    map[3][4][8] = {0};
    // A port with a single tile, used as the earlier content that a refill has to replace.
    map[5][2][9] = {6};
    return map;
}

} // namespace

// Qt Test runs the private slots as tests in the order they are declared, and a slot ending in
// _data supplies the rows for the slot of the same name.
class TestFlowList : public QObject
{
    Q_OBJECT

private slots:
    // The palette has to be filled before the first data slot runs: tilesOfAPort_data() already
    // reads entries 7 and 8 while it builds its rows.
    void initTestCase() { fillFlowColorPalette(); }

    void windowAndList()
    {
        FlowListWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("端口消息列表"));
        QCOMPARE(window.size(), QSize(771, 536));
        QWidget *central = window.centralWidget();
        QCOMPARE(central->objectName(), QStringLiteral("centralWidget"));
        // The selector matches by object name, so the white background depends on the name checked
        // just above; renaming the widget alone would lose it.
        QCOMPARE(central->styleSheet(),
                 QStringLiteral("QWidget#centralWidget{\nbackground-color: white;\n}"));
        // qobject_cast gives null for another layout class, and QVERIFY then leaves the test
        // before the pointer is used. The casts below follow the same pattern.
        auto *outer = qobject_cast<QGridLayout *>(central->layout());
        QVERIFY(outer);
        QCOMPARE(outer->objectName(), QStringLiteral("gridLayout_2"));
        QCOMPARE(outer->spacing(), 6);
        QCOMPARE(outer->contentsMargins(), QMargins(11, 11, 11, 11));
        auto *group = qobject_cast<QGroupBox *>(outer->itemAtPosition(0, 0)->widget());
        QVERIFY(group);
        QCOMPARE(group->objectName(), QStringLiteral("groupBox"));
        QCOMPARE(group->title(), QStringLiteral("端口消息列表"));
        QVERIFY(!group->isFlat());
        QVERIFY(!group->isCheckable());
        auto *inner = qobject_cast<QGridLayout *>(group->layout());
        QVERIFY(inner);
        QCOMPARE(inner->objectName(), QStringLiteral("gridLayout"));
        QCOMPARE(inner->spacing(), 6);
        QCOMPARE(inner->contentsMargins(), QMargins(11, 11, 11, 11));
        // Above the tiles, the line that names the node and port they are of.
        auto *header = qobject_cast<QLabel *>(inner->itemAtPosition(0, 0)->widget());
        QVERIFY(header);
        QCOMPARE(header->text(), QStringLiteral("未选择节点或端口"));
        QCOMPARE(window.headerText(), header->text());
        auto *list = qobject_cast<QListView *>(inner->itemAtPosition(1, 0)->widget());
        QVERIFY(list);
        QCOMPARE(list->objectName(), QStringLiteral("listView"));
        QCOMPARE(
            list->styleSheet(),
            QStringLiteral(
                "QListView {\n   background-color: transparent;\n\tborder:1px solid #EFEFEF;\n}"));
        QCOMPARE(list->viewMode(), QListView::IconMode);
        QCOMPARE(list->flow(), QListView::LeftToRight);
        // Wrapping together with the Adjust mode makes the tiles flow into new rows whenever the
        // window is resized.
        QVERIFY(list->isWrapping());
        QCOMPARE(list->resizeMode(), QListView::Adjust);
        QCOMPARE(list->spacing(), 15);
        QCOMPARE(list->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(list->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
        // With MultiSelection a click toggles one tile and leaves the others selected;
        // tileStatesInTheWindow() relies on this when it clicks two tiles in turn.
        QCOMPARE(list->selectionMode(), QAbstractItemView::MultiSelection);
        // Icon mode by default lets the user move items about, so dragging off and static movement
        // must hold despite the view mode, or tiles could leave their order.
        QVERIFY(!list->dragEnabled());
        QCOMPARE(list->movement(), QListView::Static);
        QVERIFY(qobject_cast<ItemDelegate *>(list->itemDelegate()));
        QCOMPARE(list->model(), &window.model());
        // The lookup by name stands before qMetaTypeId<ItemData>(), since that call registers the
        // type itself and would hide that nothing had done so earlier.
        QVERIFY(QMetaType::type("ItemData") != QMetaType::UnknownType);
        QCOMPARE(QMetaType::type("ItemData"), qMetaTypeId<ItemData>());
    }

    void tilesOfAPort_data()
    {
        QTest::addColumn<int>("node");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("port");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QStringList>("expected");
        // One colour serves flows 7 and 1007, because 1007 leaves 7 when divided by 1000.
        const QString seven = flowColorPalette().at(7).name();
        // Instances are numbered by ascending slot: the slots 5 and 2 of flow 7 become 7-0 in slot
        // 2 and 7-1 in slot 5. Flows go by number, so 1007 follows 7, and having no entry in the
        // latency map it shows 无 in place of a time.
        QTest::newRow("send")
            << 3 << QStringLiteral("sw1") << 2 << int(FlowListWindow::Send)
            << QStringLiteral("节点 sw1 端口 2 的消息")
            << QStringList{
                   QStringLiteral("流id 7-0 / 发送时隙编号: 2 / 最大时延: 1400us / ") + seven,
                   QStringLiteral("流id 7-1 / 发送时隙编号: 5 / 最大时延: 1400us / ") + seven,
                   QStringLiteral("流id 1007-0 / 发送时隙编号: 1 / 最大时延: 无 / ") + seven};
        // A node the input file does not name goes by its identifier.
        QTest::newRow("receive")
            << 3 << QString() << 4 << int(FlowListWindow::Receive)
            << QStringLiteral("节点 3 端口 4 的消息")
            << QStringList{QStringLiteral("流id 8-0 / 接收时隙编号: 0 / 最大时延: 600us / ")
                           + flowColorPalette().at(8).name()};
        // A port or node that is not in the map gives an empty list and no error, yet the header
        // still names what was asked for.
        QTest::newRow("absent port") << 3 << QStringLiteral("sw1") << 9 << int(FlowListWindow::Send)
                                     << QStringLiteral("节点 sw1 端口 9 的消息") << QStringList();
        QTest::newRow("absent node") << 4 << QStringLiteral("h4") << 2 << int(FlowListWindow::Send)
                                     << QStringLiteral("节点 h4 端口 2 的消息") << QStringList();
    }

    // Each refill replaces the tiles and the header before; the map is only
    // read; a cleared list says that nothing is selected.
    void tilesOfAPort()
    {
        QFETCH(int, node);
        QFETCH(QString, name);
        QFETCH(int, port);
        QFETCH(int, direction);
        QFETCH(QString, header);
        QFETCH(QStringList, expected);
        FlowListWindow window;
        const NodeInfo_Xml map = twoFlowsOnAPort();
        // Each tile gives its flow's worst latency, whichever instance it is.
        const std::map<int32_t, int64_t> latencies{{7, 1400}, {8, 600}};
        // This first fill leaves one tile, flow 9 in slot 6. In the two absent rows, whose
        // expected list is empty, a refill that merely appended would leave that tile behind.
        window.showPortFlows(map, 5, QString(), 2, FlowListWindow::Send, latencies);
        QCOMPARE(window.model().rowCount(), 1);
        window.showPortFlows(map, node, name, port, direction, latencies);
        QCOMPARE(tiles(window), expected);
        QCOMPARE(window.headerText(), header);
        QCOMPARE(map, twoFlowsOnAPort());
        window.clear();
        QCOMPARE(window.model().rowCount(), 0);
        QCOMPARE(window.headerText(), QStringLiteral("未选择节点或端口"));
    }

    // The entry is the flow modulo 1000, brought into 0 to 999 for negative flows too. In C++ the
    // remainder keeps the sign of the dividend: -1007 % 1000 is -7, and adding 1000 gives 993.
    void paletteEntry_data()
    {
        QTest::addColumn<int>("flow");
        QTest::addColumn<int>("entry");
        QTest::newRow("0") << 0 << 0;
        QTest::newRow("999") << 999 << 999;
        QTest::newRow("1000") << 1000 << 0;
        QTest::newRow("2007") << 2007 << 7;
        QTest::newRow("-1") << -1 << 999;
        // An exact negative multiple has remainder 0 and must stay at entry 0; adding 1000 without
        // reducing again would give 1000, one past the last entry.
        QTest::newRow("-1000") << -1000 << 0;
        QTest::newRow("-1007") << -1007 << 993;
        QTest::newRow("largest") << INT_MAX << 647;
        // INT_MIN has no positive counterpart in int, so taking the absolute value first would
        // overflow. The remainder works directly: -2147483648 % 1000 is -648, which becomes 352.
        QTest::newRow("smallest") << INT_MIN << 352;
    }

    void paletteEntry()
    {
        QFETCH(int, flow);
        QFETCH(int, entry);
        QCOMPARE(flowColor(flow), flowColorPalette().at(entry));
    }

    void tileFrame_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("frame");
        QTest::addColumn<QColor>("fill");
        const QColor white(Qt::white);
        QTest::newRow("normal") << int(QStyle::State_Enabled) << QColor(Qt::gray) << white;
        QTest::newRow("under the mouse")
            << int(QStyle::State_Enabled | QStyle::State_MouseOver) << QColor(Qt::green) << white;
        QTest::newRow("selected") << int(QStyle::State_Enabled | QStyle::State_Selected)
                                  << QColor(Qt::blue) << QColor(229, 241, 255);
        // Selection wins over the mouse: the frame is blue, not green. The fill depends on
        // selection alone.
        QTest::newRow("selected under the mouse")
            << int(QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_MouseOver)
            << QColor(Qt::blue) << QColor(229, 241, 255);
    }

    // A tile painted at (20, 10) in a white image: the frame along its edges
    // with rounded corners, the inside, the colour square and the three texts.
    void tileFrame()
    {
        QFETCH(int, state);
        QFETCH(QColor, frame);
        QFETCH(QColor, fill);
        QStandardItemModel model;
        auto *item = new QStandardItem;
        // A colour that no frame, fill or text uses, so a pixel that has it can only come from the
        // square.
        const QColor flow(200, 30, 90);
        item->setData(flow, FlowColorRole);
        item->setData(QVariant::fromValue(ItemData{QStringLiteral("流id 7-0"),
                                                   QStringLiteral("发送时隙编号: 2"),
                                                   QStringLiteral("最大时延: 800us")}),
                      ItemDataRole);
        // The model takes ownership of the item here, so the test does not delete it.
        model.appendRow(item);
        ItemDelegate delegate;
        QStyleOptionViewItem option;
        // The size is asked for while option.rect is still unset, so it has to come from the
        // delegate and not from the rectangle offered.
        QCOMPARE(delegate.sizeHint(option, model.index(0, 0)), QSize(160, 60));
        // The tile is placed away from the origin so that drawing at fixed coordinates, not
        // relative to this rectangle, would miss the pixels probed below.
        option.rect = QRect(20, 10, 160, 60);
        option.state = QStyle::State(state);
        QImage image(200, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
        painter.end();

        // x 20 … 179, y 10 … 69 with the frame on x 20 and 179, y 10 and 69.
        QCOMPARE(image.pixelColor(100, 10), frame);
        QCOMPARE(image.pixelColor(100, 69), frame);
        QCOMPARE(image.pixelColor(20, 40), frame);
        QCOMPARE(image.pixelColor(179, 40), frame);
        QCOMPARE(image.pixelColor(20, 10), QColor(Qt::white)); // outside the rounded corner
        QCOMPARE(image.pixelColor(170, 50), fill);
        QCOMPARE(image.pixelColor(164, 35), fill); // below the colour square
        // The square from x 159, y 20, 10 wide and high, outlined in its own colour.
        QCOMPARE(image.pixelColor(159, 20), flow);
        QCOMPARE(image.pixelColor(164, 25), flow);
        // The last pixel of the square: 159 + 10 - 1 = 168 and 20 + 10 - 1 = 29. The next probe,
        // three pixels further on each way, must be fill again, which bounds the square's size.
        QCOMPARE(image.pixelColor(168, 29), flow);
        QCOMPARE(image.pixelColor(171, 32), fill);

        // One pixel of exactly the ink colour is enough, because smoothed glyph edges blend with
        // the fill and do not match. The loops include bottom() and right(), which in QRect are
        // the last row and column inside.
        const auto inked = [&](const QRect &area, const QColor &ink) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (image.pixelColor(x, y) == ink)
                        return true;
                }
            }
            return false;
        };
        // The area spans x 30 to 158 and so stops just short of the square at 159.
        QVERIFY(inked(QRect(30, 20, 129, 20), Qt::black));
        // The slot and the latency, one line each below the flow.
        QVERIFY(inked(QRect(30, 34, 149, 16), QColor(68, 68, 68)));
        // This band, y 52 to 67, does not touch the slot's band, y 34 to 49, so each grey line
        // must be found by itself. Both end at x 178, before the frame.
        QVERIFY(inked(QRect(30, 52, 149, 16), QColor(68, 68, 68)));
        // No black from y 44 down to 67: the flow's text stays above, and the two lower lines are
        // grey throughout.
        QVERIFY(!inked(QRect(30, 44, 149, 24), Qt::black));
    }

    // In the window, the mouse over a tile and a click on it show in its frame.
    void tileStatesInTheWindow()
    {
        FlowListWindow window;
        // Wide enough for both tiles side by side: two of 160 with gaps of 15 need about 365
        // pixels.
        window.resize(600, 300);
        NodeInfo_Xml map;
        // Two slots of one flow make two tiles, one to point at and one to compare with.
        map[1][1][3] = {0, 1};
        window.showPortFlows(map, 1, QString(), 1, FlowListWindow::Send, {});
        window.show();
        // The tile rectangles are read only after the window is exposed, when the list has its
        // final size and layout.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *list = window.findChild<QListView *>(QStringLiteral("listView"));
        const QRect first = list->visualRect(window.model().index(0, 0));
        const QRect second = list->visualRect(window.model().index(1, 0));
        QCOMPARE(first.size(), QSize(160, 60));
        // Pending events are handled first so that hover and selection changes have reached the
        // view. The viewport is grabbed, not the list, because visualRect() gives viewport
        // coordinates. The pixel is the middle of the tile's top edge.
        const auto frameAt = [&](const QRect &tile) {
            QCoreApplication::processEvents();
            const QImage image = list->viewport()->grab().toImage();
            return image.pixelColor(tile.center().x(), tile.top());
        };
        QCOMPARE(frameAt(first), QColor(Qt::gray));
        QTest::mouseMove(list->viewport(), first.center());
        // Hover arrives through the event loop, so the comparison is repeated, with a new grab
        // each time, until it holds or times out.
        QTRY_COMPARE(frameAt(first), QColor(Qt::green));
        QCOMPARE(frameAt(second), QColor(Qt::gray));
        // The second tile is clicked first so that the mouse ends on the first one. That tile is
        // then both selected and hovered and must be blue, while the second keeps its selection
        // without the mouse.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first.center());
        QCOMPARE(frameAt(first), QColor(Qt::blue));
        QCOMPARE(frameAt(second), QColor(Qt::blue));
    }

    void tileWithoutData()
    {
        QStandardItemModel model;
        // An item with no roles set: the delegate gets a default ItemData and an invalid colour,
        // and still has to draw the frame.
        model.appendRow(new QStandardItem);
        ItemDelegate delegate;
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 160, 60);
        QImage image(160, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate.paint(&painter, option, model.index(0, 0));
        // An invalid index has no model behind it, so painting it must not go through
        // index.model().
        delegate.paint(&painter, option, QModelIndex());
        painter.end();
        QCOMPARE(image.pixelColor(80, 0), QColor(Qt::gray));
    }
};

// The widgets need a QApplication, which this macro creates before it runs the tests. The moc
// output is included below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestFlowList)
#include "tst_flowlist.moc"
