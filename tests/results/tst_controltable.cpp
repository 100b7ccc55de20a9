// The control table of a node: its headers, rows and settings, which cells get
// a bar and of which flow, the tooltip of a bar, a column per slot of cycles of
// any length (paged beyond one window), the port names that stay in view, the
// slot the table opens at, that a drawn bar looks exactly like the progress bar
// widget it stands for, and the palette's colours that bars are drawn in.

#include "flowcolorpalette.h"
#include "slotwindowbar.h"
#include "timeslotinfo.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

namespace {

QString header(const TimeSlotInfo &table, int section, Qt::Orientation orientation)
{
    return table.model()->headerData(section, orientation, Qt::DisplayRole).toString();
}

// The texts of the slot columns' headers, all of them.
QStringList slotHeaders(const TimeSlotInfo &table)
{
    QStringList texts;
    for (int column = 0; column < table.model()->columnCount(); ++column)
        texts.append(header(table, column, Qt::Horizontal));
    return texts;
}

QStringList portHeaders(const TimeSlotInfo &table)
{
    QStringList texts;
    for (int row = 0; row < table.model()->rowCount(); ++row)
        texts.append(header(table, row, Qt::Vertical));
    return texts;
}

// "row:column=flow" for every cell with a bar among the first `columns`.
QStringList bars(const TimeSlotInfo &table, int columns = -1)
{
    const QAbstractItemModel &model = *table.model();
    if (columns < 0)
        columns = model.columnCount();
    QStringList cells;
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < columns; ++column) {
            const QModelIndex cell = model.index(row, column);
            if (cell.data(ControlTableModel::BarStyleSheetRole).isValid())
                cells.append(QStringLiteral("%1:%2=%3")
                                 .arg(row)
                                 .arg(column)
                                 .arg(cell.data(ControlTableModel::FlowRole).toInt()));
        }
    }
    return cells;
}

// Every bar of `ports`, in the order the result view sets them, seq 0.
void fill(TimeSlotInfo &table, const PortFlows &ports)
{
    int row = 0;
    for (auto port = ports.cbegin(); port != ports.cend(); ++port, ++row) {
        for (auto flow = port.value().cbegin(); flow != port.value().cend(); ++flow) {
            for (const int slot : flow.value())
                table.setSlotCell(port.key(), row, slot, flow.key(), 0);
        }
    }
}

// The style sheet a bar of this colour has.
QString barSheet(const QColor &color)
{
    return QStringLiteral("QProgressBar{background:#ffffff;border-width:0px;border-radius:0px;"
                          "text-align:center;}QProgressBar::chunk{border-radius:0px;}"
                          "QProgressBar{color:#0a0a0a;}QProgressBar::chunk{background:%1;}")
        .arg(color.name());
}

QProgressBar *barWidget(const QColor &color)
{
    auto *bar = new QProgressBar;
    bar->setRange(0, 100);
    bar->setValue(25);
    bar->setTextVisible(false);
    bar->setStyleSheet(barSheet(color));
    return bar;
}

// The table as it would be with a progress bar widget in every used cell, the
// headers and settings as the control table's.
void fillWithBarWidgets(QTableWidget &table, const TimeSlotInfo &shown)
{
    const QAbstractItemModel &model = *shown.model();
    table.setColumnCount(model.columnCount());
    table.setRowCount(model.rowCount());
    table.setStyleSheet(shown.styleSheet());
    table.setHorizontalHeaderLabels(slotHeaders(shown));
    table.setVerticalHeaderLabels(portHeaders(shown));
    table.setSelectionMode(shown.selectionMode());
    table.setEditTriggers(shown.editTriggers());
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int row = 0; row < model.rowCount(); ++row) {
        for (int column = 0; column < model.columnCount(); ++column) {
            const QVariant flow = model.index(row, column).data(ControlTableModel::FlowRole);
            if (flow.isValid())
                table.setCellWidget(row, column, barWidget(flowColor(flow.toInt())));
        }
    }
}

QImage shot(QWidget &widget)
{
    QCoreApplication::processEvents();
    return widget.grab().toImage();
}

QAbstractButton *cornerOf(const QTableView &table)
{
    return table.findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
}

bool inView(const TimeSlotInfo &table, int row, int column)
{
    const QRect cell = table.visualRect(table.model()->index(row, column));
    return table.viewport()->rect().contains(cell.center());
}

} // namespace

class TestControlTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { fillFlowColorPalette(); }

    void headersRowsAndSettings()
    {
        TimeSlotInfo table;
        QCOMPARE(table.sizeHint(), QSize(500, 300));
        QCOMPARE(table.minimumSizeHint(), QSize(200, 60));
        QCOMPARE(table.backgroundColor, QColor(255, 255, 255));
        QCOMPARE(table.textColor, QColor(10, 10, 10));
        QCOMPARE(table.model()->columnCount(), 0);

        PortFlows ports;
        ports[3][1] = {0};
        ports[1][1] = {1};
        table.initPortTable(ports, 3, 200);
        QCOMPARE(slotHeaders(table),
                 (QStringList{
                     QStringLiteral("时隙0"), QStringLiteral("时隙1"), QStringLiteral("时隙2")}));
        QCOMPARE(portHeaders(table),
                 (QStringList{QStringLiteral("端口1"), QStringLiteral("端口3")}));
        QCOMPARE(table.model()->headerData(0, Qt::Vertical, Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignCenter));
        QCOMPARE(table.portAt(1), 3);
        QCOMPARE(table.selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(table.selectionBehavior(), QAbstractItemView::SelectItems);
        QCOMPARE(table.editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table.horizontalHeader()->sectionResizeMode(2), QHeaderView::Fixed);

        // The corner above the port names says what they are: it carries text
        // where a plain table's corner is an empty section.
        QStandardItemModel plainModel(2, 3);
        plainModel.setVerticalHeaderLabels(portHeaders(table));
        plainModel.setHorizontalHeaderLabels(slotHeaders(table));
        QTableView plain;
        plain.setModel(&plainModel);
        for (QTableView *view : {static_cast<QTableView *>(&table), &plain}) {
            view->resize(500, 200);
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view));
        }
        QAbstractButton *corner = cornerOf(table);
        QVERIFY(corner && corner->isVisible());
        QCOMPARE(corner->size(), cornerOf(plain)->size());
        QVERIFY(shot(*corner) != shot(*cornerOf(plain)));
    }

    // The columns and their headers survive a new node of the same cycle, so
    // its header is not built again; rows and bars never survive.
    void nextNode()
    {
        TimeSlotInfo table;
        PortFlows first;
        first[1][5] = {0, 1};
        first[2][6] = {1};
        table.initPortTable(first, 4, 200);
        fill(table, first);

        QSignalSpy resets(table.model(), &QAbstractItemModel::modelReset);
        QSignalSpy newColumns(table.model(), &QAbstractItemModel::columnsInserted);
        PortFlows second;
        second[7][8] = {3};
        table.clearPorts();
        table.initPortTable(second, 4, 200);
        fill(table, second);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(newColumns.count(), 0);
        QCOMPARE(portHeaders(table), QStringList{QStringLiteral("端口7")});
        QCOMPARE(bars(table), QStringList{QStringLiteral("0:3=8")});

        table.clearPorts();
        table.initPortTable(second, 2, 200);
        QCOMPARE(slotHeaders(table),
                 (QStringList{QStringLiteral("时隙0"), QStringLiteral("时隙1")}));
        table.clearTable();
        QCOMPARE(table.model()->rowCount(), 0);
        QCOMPARE(table.model()->columnCount(), 0);
    }

    // Slots 0 and 3 of a four-slot cycle fill columns 0 and 3; of two flows in
    // one slot the one set last stays; a slot outside the cycle or a row that
    // does not exist gets nothing.
    void barsInUsedSlots()
    {
        TimeSlotInfo table;
        PortFlows ports;
        ports[1][5] = {0, 3};
        ports[2][9] = {1};
        table.initPortTable(ports, 4, 200);
        table.setSlotCell(1, 0, 0, 5, 0);
        table.setSlotCell(1, 0, 3, 5, 0);
        table.setSlotCell(1, 0, 3, 9, 0);
        table.setSlotCell(2, 1, 1, 1009, 0);
        table.setSlotCell(1, 0, 4, 5, 0);
        table.setSlotCell(1, 0, -1, 5, 0);
        table.setSlotCell(1, 2, 0, 5, 0);
        QCOMPARE(bars(table),
                 (QStringList{QStringLiteral("0:0=5"),
                              QStringLiteral("0:3=9"),
                              QStringLiteral("1:1=1009")}));
        const QAbstractItemModel &model = *table.model();
        QCOMPARE(model.index(0, 3).data(ControlTableModel::BarStyleSheetRole).toString(),
                 barSheet(flowColorPalette().at(9)));
        QCOMPARE(model.index(1, 1).data(ControlTableModel::BarStyleSheetRole).toString(),
                 barSheet(flowColorPalette().at(9)));
        QVERIFY(!model.index(0, 1).data(Qt::ToolTipRole).isValid());
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.rowCount(), 2);
    }

    void toolTipOfABar_data()
    {
        QTest::addColumn<qint64>("slotCount");
        QTest::addColumn<qint64>("slotLen");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("seq");
        QTest::addColumn<QString>("tip");
        QTest::newRow("seq known")
            << qint64(5) << qint64(200) << 1 << 0 << QStringLiteral("流 7 序号 0：200–400 us");
        QTest::newRow("a later seq")
            << qint64(5) << qint64(200) << 4 << 3 << QStringLiteral("流 7 序号 3：800–1000 us");
        QTest::newRow("seq not known")
            << qint64(5) << qint64(200) << 0 << -1 << QStringLiteral("流 7：0–200 us");
        // Beyond the 32-bit range in microseconds.
        QTest::newRow("late in a long cycle")
            << qint64(21474836) << qint64(200) << 21474835 << 2
            << QStringLiteral("流 7 序号 2：4294967000–4294967200 us");
    }

    // Hovering a bar shows which flow and instance use the slot, and when.
    void toolTipOfABar()
    {
        QFETCH(qint64, slotCount);
        QFETCH(qint64, slotLen);
        QFETCH(int, slot);
        QFETCH(int, seq);
        QFETCH(QString, tip);
        TimeSlotInfo table;
        PortFlows ports;
        ports[1][7] = {slot};
        table.initPortTable(ports, slotCount, slotLen);
        table.setSlotCell(1, 0, slot, 7, seq);
        table.resize(600, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.openAtFirstUsedSlot();
        const QModelIndex cell = table.currentIndex();
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), tip);

        const QPoint at = table.visualRect(cell).center();
        QHelpEvent hover(QEvent::ToolTip, at, table.viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(table.viewport(), &hover);
        QCOMPARE(QToolTip::text(), tip);
        QToolTip::hideText();
    }

    void columnPerSlot_data()
    {
        QTest::addColumn<qint64>("slotCount");
        QTest::addColumn<int>("used");      // the one slot with a bar
        QTest::addColumn<int>("columns");   // of the window opened at it
        QTest::addColumn<QString>("first"); // the header of its first column
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("range"); // the paging controls' text; empty: hidden
        const int most = int(ControlTableModel::MostWindowColumns);
        QTest::newRow("ten million slots, one window")
            << qint64(most) << 3 << most << QStringLiteral("时隙0") << QStringLiteral("时隙9999999")
            << QString();
        QTest::newRow("one more, used: the second window")
            << qint64(most) + 1 << most << 1 << QStringLiteral("时隙10000000")
            << QStringLiteral("时隙10000000")
            << QStringLiteral("时隙10000000–10000000，共10000001个");
        QTest::newRow("the longest cycle, slots of 1 us")
            << qint64(4294967295) << INT_MAX << most << QStringLiteral("时隙2140000000")
            << QStringLiteral("时隙2149999999")
            << QStringLiteral("时隙2140000000–2149999999，共4294967295个");
    }

    // Every slot of any cycle the engine accepts has a column, in windows of at
    // most ten million; the table opens at the window of the first used slot.
    void columnPerSlot()
    {
        QFETCH(qint64, slotCount);
        QFETCH(int, used);
        QFETCH(int, columns);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QString, range);
        PortFlows ports;
        ports[1][5] = {used};
        TimeSlotInfo table;
        table.resize(600, 200);
        table.show();
        table.initPortTable(ports, slotCount, 1);
        fill(table, ports);
        table.openAtFirstUsedSlot();
        const QAbstractItemModel &model = *table.model();
        QCOMPARE(model.columnCount(), columns);
        QCOMPARE(header(table, 0, Qt::Horizontal), first);
        QCOMPARE(header(table, columns - 1, Qt::Horizontal), last);
        const int column = int(used % ControlTableModel::MostWindowColumns);
        QCOMPARE(model.index(0, column).data(ControlTableModel::FlowRole).toInt(), 5);
        QCOMPARE(table.currentIndex(), model.index(0, column));
        QVERIFY(inView(table, 0, column));
        auto *windows = table.findChild<SlotWindowBar *>();
        QCOMPARE(windows->isVisibleTo(&table), !range.isEmpty());
        if (!range.isEmpty())
            QCOMPARE(windows->findChild<QLabel *>(QStringLiteral("slotWindowRange"))->text(),
                     range);
    }

    // The controls beside the scroll bar move a window on and back, their
    // buttons disabled at the ends; the last window holds the rest of the
    // cycle, up to slot 4294967294.
    void pagingTheLongestCycle()
    {
        PortFlows ports;
        ports[1][5] = {3, 10000001};
        TimeSlotInfo table;
        table.resize(600, 200);
        table.show();
        table.initPortTable(ports, 4294967295, 1);
        fill(table, ports);
        table.openAtFirstUsedSlot();
        auto *previous = table.findChild<QToolButton *>(QStringLiteral("slotWindowPrevious"));
        auto *next = table.findChild<QToolButton *>(QStringLiteral("slotWindowNext"));
        QVERIFY(!previous->isEnabled());
        QVERIFY(next->isEnabled());

        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(header(table, 0, Qt::Horizontal), QStringLiteral("时隙10000000"));
        QCOMPARE(bars(table, 10), QStringList{QStringLiteral("0:1=5")});
        QCOMPARE(table.currentIndex(), table.model()->index(0, 0));
        QVERIFY(previous->isEnabled());
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(header(table, 0, Qt::Horizontal), QStringLiteral("时隙0"));
        QCOMPARE(bars(table, 10), QStringList{QStringLiteral("0:3=5")});
        QCOMPARE(table.currentIndex().column(), table.model()->columnCount() - 1);

        table.showSlotWindow(INT_MAX);
        QCOMPARE(table.model()->columnCount(), 4967295);
        QCOMPARE(header(table, 4967294, Qt::Horizontal), QStringLiteral("时隙4294967294"));
        QVERIFY(!next->isEnabled());
    }

    // Opened at the first slot any port uses, which is then in view; scrolled
    // to the end of the cycle, the port names are still beside their rows.
    void opensAtFirstUsedSlotPortsStay()
    {
        PortFlows ports;
        ports[1][5] = {4500};
        ports[2][6] = {4000, 10};
        TimeSlotInfo table;
        table.resize(600, 200);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        table.initPortTable(ports, 5000, 200);
        fill(table, ports);
        table.openAtFirstUsedSlot();
        QCOMPARE(table.currentIndex(), table.model()->index(0, 10));
        QVERIFY(inView(table, 1, 10));

        ports.remove(2);
        table.clearPorts();
        table.initPortTable(ports, 5000, 200);
        fill(table, ports);
        table.openAtFirstUsedSlot();
        QCOMPARE(table.currentIndex(), table.model()->index(0, 4500));
        QVERIFY(inView(table, 0, 4500));
        QVERIFY(!inView(table, 0, 0));

        table.horizontalScrollBar()->setValue(table.horizontalScrollBar()->maximum());
        QVERIFY(inView(table, 0, 4999));
        QHeaderView *names = table.verticalHeader();
        QVERIFY(names->isVisible());
        QCOMPARE(names->geometry().right(), table.viewport()->geometry().left() - 1);
        QCOMPARE(names->logicalIndexAt(table.visualRect(table.model()->index(0, 4999)).center()),
                 0);
    }

    // Painted over the cell, a bar is pixel for pixel what a bar widget in the
    // cell shows, whether the cell is selected, current, under the mouse or
    // none of these; the cells around it are the table's as usual.
    // A bar whose instance moved gets a dashed frame inside its cell: black
    // and not along its top; the other bars and the empty cells get none, and
    // a bar put in its place later is unmarked.
    void movedBarFramed()
    {
        TimeSlotInfo table;
        PortFlows ports;
        ports[1][5] = {0, 2};
        table.initPortTable(ports, 4, 200);
        fill(table, ports);
        table.markMovedCell(0, 2);
        table.markMovedCell(0, 1);
        table.markMovedCell(3, 0);
        table.resize(500, 120);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        const QAbstractItemModel &model = *table.model();
        const auto moved = [&](int column) {
            return model.index(0, column).data(ControlTableModel::MovedRole).toBool();
        };
        QCOMPARE((QList<bool>{moved(0), moved(1), moved(2), moved(3)}),
                 (QList<bool>{false, false, true, false}));

        const auto topLine = [&](int column) {
            const QModelIndex index = model.index(0, column);
            const QSize size = table.visualRect(index).size();
            QImage drawn(size, QImage::Format_RGB32);
            drawn.fill(Qt::white);
            QPainter painter(&drawn);
            QStyleOptionViewItem option;
            option.initFrom(table.viewport());
            option.rect = QRect(QPoint(0, 0), size);
            option.state = QStyle::State_Enabled;
            table.itemDelegate()->paint(&painter, option, index);
            painter.end();
            QSet<bool> black;
            for (int x = 2; x < size.width() - 3; ++x)
                black.insert(drawn.pixelColor(x, 1) == QColor(Qt::black));
            return black;
        };
        QCOMPARE(topLine(2), (QSet<bool>{true, false}));
        QCOMPARE(topLine(0), QSet<bool>{false});

        table.setSlotCell(1, 0, 2, 5, 1);
        QVERIFY(!moved(2));
    }

    void barsLookLikeBarWidgets()
    {
        TimeSlotInfo table;
        PortFlows ports;
        ports[1][5] = {0, 2};
        ports[4][6] = {1};
        table.initPortTable(ports, 6, 200);
        fill(table, ports);
        // An odd width, so that a quarter of it is not a whole number.
        table.setColumnWidth(3, 37);

        QTableWidget reference;
        fillWithBarWidgets(reference, table);
        reference.setColumnWidth(3, 37);
        for (QTableView *t :
             {static_cast<QTableView *>(&table), static_cast<QTableView *>(&reference)}) {
            t->resize(700, 200);
            t->show();
            QVERIFY(QTest::qWaitForWindowExposed(t));
        }
        QCOMPARE(shot(*table.viewport()), shot(*reference.viewport()));

        for (const QPoint cell : {QPoint(1, 1), QPoint(0, 0), QPoint(3, 0)}) {
            table.setCurrentIndex(table.model()->index(cell.y(), cell.x()));
            reference.setCurrentCell(cell.y(), cell.x());
            QCOMPARE(shot(*table.viewport()), shot(*reference.viewport()));
        }

        const QModelIndex index = table.model()->index(0, 2);
        const QRect cellRect = table.visualRect(index);
        QProgressBar *alone = barWidget(flowColor(5));
        alone->resize(cellRect.size());
        const QImage expected = alone->grab().toImage();
        delete alone;
        const QStyle::State states[] = {QStyle::State_Enabled,
                                        QStyle::State_Enabled | QStyle::State_Selected,
                                        QStyle::State_Enabled | QStyle::State_MouseOver,
                                        QStyle::State_Enabled | QStyle::State_HasFocus
                                            | QStyle::State_Selected | QStyle::State_MouseOver};
        for (const QStyle::State state : states) {
            QImage drawn(cellRect.size(), expected.format());
            drawn.fill(Qt::black);
            QPainter painter(&drawn);
            QStyleOptionViewItem option;
            option.initFrom(table.viewport());
            option.rect = QRect(QPoint(0, 0), cellRect.size());
            option.state = state;
            table.itemDelegate()->paint(&painter, option, index);
            painter.end();
            QCOMPARE(drawn, expected);
        }
    }

    void contrastAgainstWhite_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("ratio");
        QTest::newRow("white") << QColor(255, 255, 255) << 1.0;
        QTest::newRow("black") << QColor(0, 0, 0) << 21.0;
        QTest::newRow("the lightest grey of 4.5:1") << QColor(118, 118, 118) << 4.54;
        QTest::newRow("pure green") << QColor(0, 255, 0) << 1.37;
    }

    void contrastAgainstWhite()
    {
        QFETCH(QColor, color);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(::contrastAgainstWhite(color) - ratio) < 0.01,
                 qPrintable(QString::number(::contrastAgainstWhite(color))));
    }

    void paletteColors_data()
    {
        QTest::addColumn<int>("flow");
        QTest::addColumn<QColor>("color");
        // Drawn 242,251,227: scaled to 60 %, the first step down that reaches 3:1.
        QTest::newRow("flow 4, near white, darkened") << 4 << QColor(145, 150, 136);
        QTest::newRow("flow 0, light green, darkened") << 0 << QColor(86, 166, 88);
        QTest::newRow("flow 1, dark enough, as drawn") << 1 << QColor(115, 81, 255);
        QTest::newRow("flow 8, dark enough, as drawn") << 8 << QColor(118, 90, 46);
    }

    // Every colour stands out against the bars' white at 3:1 or more, the
    // palette keeps its size, its order and its distinct colours, and a colour
    // dark enough as drawn stays as it was.
    void paletteColors()
    {
        QFETCH(int, flow);
        QFETCH(QColor, color);
        QCOMPARE(flowColor(flow), color);
        const QVector<QColor> &palette = flowColorPalette();
        QCOMPARE(palette.size(), FlowColorCount);
        QSet<QRgb> distinct;
        for (const QColor &entry : palette) {
            QVERIFY2(::contrastAgainstWhite(entry) >= 3.0, qPrintable(entry.name()));
            distinct.insert(entry.rgb());
        }
        QCOMPARE(distinct.size(), FlowColorCount);
    }
};

QTEST_MAIN(TestControlTable)
#include "tst_controltable.moc"
