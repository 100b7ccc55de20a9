// The control table of a node: its columns, rows and settings, which cells get
// a bar and of which flow, and that a drawn bar looks exactly like the progress
// bar widget it stands for, in every state of its cell.

#include "flowcolorpalette.h"
#include "timeslotinfo.h"

#include <QHeaderView>
#include <QPainter>
#include <QProgressBar>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

QStringList headerTexts(const QTableWidget &table)
{
    QStringList texts;
    for (int column = 0; column < table.columnCount(); ++column) {
        const QTableWidgetItem *item = table.horizontalHeaderItem(column);
        texts.append(item ? item->text() : QStringLiteral("<none>"));
    }
    return texts;
}

// "row:column=flow" for every cell with a bar.
QStringList bars(const QTableWidget &table)
{
    QStringList cells;
    for (int row = 0; row < table.rowCount(); ++row) {
        for (int column = 0; column < table.columnCount(); ++column) {
            const QTableWidgetItem *item = table.item(row, column);
            if (item && item->data(TimeSlotInfo::BarStyleSheetRole).isValid())
                cells.append(QStringLiteral("%1:%2=%3")
                                 .arg(row)
                                 .arg(column)
                                 .arg(item->data(TimeSlotInfo::FlowRole).toInt()));
        }
    }
    return cells;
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

// The table as it would be with a progress bar widget in every used cell,
// settings as the control table's.
void fillWithBarWidgets(QTableWidget &table, const TimeSlotInfo &model)
{
    table.setColumnCount(model.columnCount());
    table.setStyleSheet(model.styleSheet());
    for (int column = 0; column < model.columnCount(); ++column)
        table.setHorizontalHeaderItem(column, model.horizontalHeaderItem(column)->clone());
    table.setSelectionMode(model.selectionMode());
    table.setEditTriggers(model.editTriggers());
    table.verticalHeader()->hide();
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table.setRowCount(model.rowCount());
    for (int row = 0; row < model.rowCount(); ++row) {
        table.setItem(row, 0, model.item(row, 0)->clone());
        for (int column = 1; column < model.columnCount(); ++column) {
            if (const QTableWidgetItem *item = model.item(row, column))
                table.setCellWidget(
                    row, column, barWidget(flowColor(item->data(TimeSlotInfo::FlowRole).toInt())));
        }
    }
}

QImage shot(QWidget &widget)
{
    QCoreApplication::processEvents();
    return widget.grab().toImage();
}

} // namespace

class TestControlTable : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { fillFlowColorPalette(); }

    void columnsRowsAndSettings()
    {
        TimeSlotInfo table;
        QCOMPARE(table.sizeHint(), QSize(500, 300));
        QCOMPARE(table.minimumSizeHint(), QSize(200, 60));
        QCOMPARE(table.backgroundColor, QColor(255, 255, 255));
        QCOMPARE(table.textColor, QColor(10, 10, 10));
        QCOMPARE(table.columnCount(), 0);

        PortFlows ports;
        ports[3][1] = {0};
        ports[1][1] = {1};
        table.initPortTable(ports, 3);
        QCOMPARE(headerTexts(table),
                 (QStringList{QStringLiteral("端口号"),
                              QStringLiteral("时隙0"),
                              QStringLiteral("时隙1"),
                              QStringLiteral("时隙2")}));
        QCOMPARE(table.rowCount(), 2);
        QCOMPARE(table.item(0, 0)->text(), QStringLiteral("端口1"));
        QCOMPARE(table.item(1, 0)->text(), QStringLiteral("端口3"));
        QCOMPARE(table.item(0, 0)->textAlignment(), int(Qt::AlignCenter));
        QCOMPARE(table.styleSheet(), QStringLiteral("QTableWidget::item{padding:0px;}"));
        QCOMPARE(table.selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(table.selectionBehavior(), QAbstractItemView::SelectItems);
        QCOMPARE(table.editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(table.verticalHeader()->isHidden());
        QCOMPARE(table.horizontalHeader()->sectionResizeMode(2), QHeaderView::Fixed);
    }

    // Header items survive a new node of the same cycle and are rebuilt for
    // another one; rows and bars never survive.
    void nextNode()
    {
        TimeSlotInfo table;
        PortFlows first;
        first[1][5] = {0, 1};
        first[2][6] = {1};
        table.initPortTable(first, 4);
        table.setSlotCell(1, 0, 0, 5);
        const QTableWidgetItem *header = table.horizontalHeaderItem(4);

        PortFlows second;
        second[7][8] = {3};
        table.clearPorts();
        table.initPortTable(second, 4);
        table.setSlotCell(7, 0, 3, 8);
        QCOMPARE(table.horizontalHeaderItem(4), header);
        QCOMPARE(table.rowCount(), 1);
        QCOMPARE(table.item(0, 0)->text(), QStringLiteral("端口7"));
        QCOMPARE(bars(table), QStringList{QStringLiteral("0:4=8")});

        table.clearPorts();
        table.initPortTable(second, 2);
        QCOMPARE(headerTexts(table),
                 (QStringList{
                     QStringLiteral("端口号"), QStringLiteral("时隙0"), QStringLiteral("时隙1")}));
        table.clearTable();
        QCOMPARE(table.rowCount(), 0);
        QCOMPARE(table.columnCount(), 0);
    }

    void columnsOfLongCycles_data()
    {
        QTest::addColumn<qint64>("slotCount");
        QTest::addColumn<QStringList>("headers"); // the slot columns' first and last
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("bars");
        const qint64 most = TimeSlotInfo::MaxSlotColumns;
        const auto header = [](qint64 slot) {
            return QStringLiteral("时隙%1").arg(slot);
        };
        QTest::newRow("a column for every slot up to the most")
            << most << QStringList{header(0), header(most - 1)} << int(most) + 1
            << QStringList{
                   QStringLiteral("0:4=5"), QStringLiteral("0:5=9"), QStringLiteral("1:8=6")};
        // The slots in use are 3, 7, `most` and the one after it.
        QTest::newRow("beyond them, a column for every slot in use of the cycle")
            << most + 1 << QStringList{header(3), header(most)} << 4
            << QStringList{
                   QStringLiteral("0:1=5"), QStringLiteral("1:2=6"), QStringLiteral("1:3=6")};
        QTest::newRow("the largest cycle, in slots of 1 us")
            << qint64(4294967295) << QStringList{header(3), header(most + 1)} << 5
            << QStringList{QStringLiteral("0:1=5"),
                           QStringLiteral("1:2=6"),
                           QStringLiteral("1:3=6"),
                           QStringLiteral("1:4=6")};
    }

    // A cycle of millions of slots would take a minute to lay out column by
    // column: beyond MaxSlotColumns slots only the slots in use get a column,
    // each headed by its slot, and a slot no port uses gets no bar. The header
    // items stay for the next node while the columns stay the same.
    void columnsOfLongCycles()
    {
        QFETCH(qint64, slotCount);
        QFETCH(QStringList, headers);
        QFETCH(int, columns);
        QFETCH(QStringList, bars);
        const int most = int(TimeSlotInfo::MaxSlotColumns);
        PortFlows ports;
        ports[1][5] = {3};
        ports[2][6] = {7, most, most + 1};
        TimeSlotInfo table;
        table.initPortTable(ports, slotCount);
        QCOMPARE(table.columnCount(), columns);
        QCOMPARE((QStringList{table.horizontalHeaderItem(1)->text(),
                              table.horizontalHeaderItem(columns - 1)->text()}),
                 headers);
        for (auto port = ports.cbegin(); port != ports.cend(); ++port) {
            for (auto flow = port.value().cbegin(); flow != port.value().cend(); ++flow) {
                for (const int slot : flow.value())
                    table.setSlotCell(port.key(), port.key() - 1, slot, flow.key());
            }
        }
        table.setSlotCell(1, 0, 4, 9);
        QCOMPARE(::bars(table), bars);

        const QTableWidgetItem *header = table.horizontalHeaderItem(columns - 1);
        table.clearPorts();
        table.initPortTable(ports, slotCount);
        QCOMPARE(table.horizontalHeaderItem(columns - 1), header);
    }

    // Slots 0 and 3 of a four-slot cycle fill columns 1 and 4; of two flows in
    // one slot the one set last stays; a slot outside the cycle or a row that
    // does not exist gets nothing.
    void barsInUsedSlots()
    {
        TimeSlotInfo table;
        PortFlows ports;
        ports[1][5] = {0, 3};
        ports[2][9] = {1};
        table.initPortTable(ports, 4);
        table.setSlotCell(1, 0, 0, 5);
        table.setSlotCell(1, 0, 3, 5);
        table.setSlotCell(1, 0, 3, 9);
        table.setSlotCell(2, 1, 1, 1009);
        table.setSlotCell(1, 0, 4, 5);
        table.setSlotCell(1, 0, -1, 5);
        table.setSlotCell(1, 2, 0, 5);
        QCOMPARE(bars(table),
                 (QStringList{QStringLiteral("0:1=5"),
                              QStringLiteral("0:4=9"),
                              QStringLiteral("1:2=1009")}));
        QCOMPARE(table.item(0, 4)->data(TimeSlotInfo::BarStyleSheetRole).toString(),
                 barSheet(flowColorPalette().at(9)));
        QCOMPARE(table.item(1, 2)->data(TimeSlotInfo::BarStyleSheetRole).toString(),
                 barSheet(flowColorPalette().at(9)));
        QCOMPARE(table.columnCount(), 5);
        QCOMPARE(table.rowCount(), 2);
    }

    // Painted over the cell, a bar is pixel for pixel what a bar widget in the
    // cell shows, whether the cell is selected, current, under the mouse or
    // none of these; the cells around it are the table's as usual.
    void barsLookLikeBarWidgets()
    {
        TimeSlotInfo table;
        PortFlows ports;
        ports[1][5] = {0, 2};
        ports[4][6] = {1};
        table.initPortTable(ports, 6);
        table.setSlotCell(1, 0, 0, 5);
        table.setSlotCell(1, 0, 2, 5);
        table.setSlotCell(4, 1, 1, 6);
        // An odd width, so that a quarter of it is not a whole number.
        table.setColumnWidth(3, 37);

        QTableWidget reference;
        fillWithBarWidgets(reference, table);
        reference.setColumnWidth(3, 37);
        for (QTableWidget *t : {static_cast<QTableWidget *>(&table), &reference}) {
            t->resize(700, 200);
            t->show();
        }
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QVERIFY(QTest::qWaitForWindowExposed(&reference));
        QCOMPARE(shot(table), shot(reference));

        for (const QPoint cell : {QPoint(2, 1), QPoint(0, 0), QPoint(4, 0)}) {
            table.setCurrentCell(cell.y(), cell.x());
            reference.setCurrentCell(cell.y(), cell.x());
            QCOMPARE(shot(table), shot(reference));
        }

        const QRect cellRect = table.visualRect(table.model()->index(0, 3));
        QProgressBar *alone = barWidget(flowColor(5));
        alone->resize(cellRect.size());
        const QImage expected = alone->grab().toImage();
        delete alone;
        const QModelIndex index = table.model()->index(0, 3);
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
};

QTEST_MAIN(TestControlTable)
#include "tst_controltable.moc"
