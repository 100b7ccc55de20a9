#include "timeslotinfo.h"

#include "flowcolorpalette.h"

#include <QHash>
#include <QHeaderView>
#include <QPainter>
#include <QProgressBar>
#include <QStyleOptionProgressBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <numeric>
#include <set>

namespace {

const QString ItemStyleSheet = QStringLiteral("QTableWidget::item{padding:0px;}");

QString slotHeader(int slot)
{
    return QStringLiteral("时隙%1").arg(slot);
}

// The slots that get a column: every slot of a cycle of at most `maxColumns`,
// otherwise the slots within the cycle that the ports use.
std::vector<int> shownSlots(const PortFlows &portMap, qint64 slotCount, qint64 maxColumns)
{
    std::vector<int> shown;
    if (slotCount <= maxColumns) {
        shown.resize(size_t(qMax<qint64>(slotCount, 0)));
        std::iota(shown.begin(), shown.end(), 0);
        return shown;
    }
    std::set<int> used;
    for (const FlowSlots &flows : portMap) {
        for (const SlotSet &flowSlots : flows) {
            for (const int slot : flowSlots) {
                if (slot >= 0 && slot < slotCount)
                    used.insert(slot);
            }
        }
    }
    return std::vector<int>(used.begin(), used.end());
}

// A progress bar that is never shown: the style draws the bars of one style
// sheet through it, so that a drawn bar is what a bar widget would show.
class BarTemplate : public QProgressBar
{
public:
    BarTemplate(const QString &styleSheet, QWidget *parent)
        : QProgressBar(parent)
    {
        hide();
        setRange(0, 100);
        setValue(25);
        setTextVisible(false);
        setStyleSheet(styleSheet);
        ensurePolished();
    }

    void draw(QPainter *painter, const QStyleOptionViewItem &cell) const
    {
        QStyleOptionProgressBar option;
        initStyleOption(&option);
        option.rect = cell.rect;
        option.direction = cell.direction;
        option.state.setFlag(QStyle::State_Enabled, cell.state.testFlag(QStyle::State_Enabled));
        painter->save();
        style()->drawControl(QStyle::CE_ProgressBar, &option, painter, this);
        painter->restore();
    }
};

// Draws a cell that carries a bar style sheet as that bar, covering the cell
// whether it is selected, current or under the mouse, as a bar widget placed
// over the cell would; every other cell as usual.
class SlotBarDelegate : public QStyledItemDelegate
{
public:
    explicit SlotBarDelegate(QWidget *table)
        : QStyledItemDelegate(table)
        , table(table)
    {}

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QVariant sheet = index.data(TimeSlotInfo::BarStyleSheetRole);
        if (!sheet.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        barTemplate(sheet.toString()).draw(painter, option);
    }

private:
    // One template per style sheet, a hidden child of the table so that it
    // inherits the table's style sheet as a bar widget in the table would. There
    // are at most as many as the palette has colours.
    const BarTemplate &barTemplate(const QString &sheet) const
    {
        BarTemplate *&bar = templates[sheet];
        if (!bar)
            bar = new BarTemplate(sheet, table);
        return *bar;
    }

    QWidget *table;
    mutable QHash<QString, BarTemplate *> templates;
};

} // namespace

TimeSlotInfo::TimeSlotInfo(QWidget *parent)
    : QTableWidget(parent)
    , backgroundColor(255, 255, 255)
    , textColor(10, 10, 10)
{
    setItemDelegate(new SlotBarDelegate(this));
    clear();
}

void TimeSlotInfo::initPortTable(const PortFlows &portMap, qint64 slotCount)
{
    std::vector<int> shown = shownSlots(portMap, slotCount, MaxSlotColumns);
    const int columns = int(shown.size()) + 1;
    const bool headersKept
        = shown == columnSlots && columnCount() == columns && horizontalHeaderItem(0)
          && horizontalHeaderItem(columns - 1)
          && horizontalHeaderItem(columns - 1)->text()
                 == (columns > 1 ? slotHeader(shown.back()) : QStringLiteral("端口号"));
    setColumnCount(columns);
    // Setting even the same style sheet again would repolish the whole table.
    if (styleSheet() != ItemStyleSheet)
        setStyleSheet(ItemStyleSheet);
    // Each header item gets its text before it joins the table: the toolkit
    // looks a changed header item up among all the others, which would make
    // naming the columns one by one take quadratic time.
    if (!headersKept) {
        setHorizontalHeaderItem(0, new QTableWidgetItem(QStringLiteral("端口号")));
        for (int column = 1; column < columns; ++column)
            setHorizontalHeaderItem(column,
                                    new QTableWidgetItem(slotHeader(shown[size_t(column - 1)])));
        columnSlots = std::move(shown);
    }
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    for (auto port = portMap.cbegin(); port != portMap.cend(); ++port) {
        const int row = rowCount();
        insertRow(row);
        auto *item = new QTableWidgetItem(QStringLiteral("端口%1").arg(port.key()));
        item->setTextAlignment(Qt::AlignCenter);
        setItem(row, 0, item);
    }
}

void TimeSlotInfo::setSlotCell(int /*port*/, int row, int slot, int flowId)
{
    const int column = columnOf(slot);
    if (row < 0 || row >= rowCount() || column == 0)
        return;
    // Filled before it joins the table, which then announces it once.
    auto *item = new QTableWidgetItem;
    item->setData(FlowRole, flowId);
    item->setData(BarStyleSheetRole, barStyleSheet(flowId));
    setItem(row, column, item);
}

int TimeSlotInfo::columnOf(int slot) const
{
    const auto found = std::lower_bound(columnSlots.cbegin(), columnSlots.cend(), slot);
    if (found == columnSlots.cend() || *found != slot)
        return 0;
    return int(found - columnSlots.cbegin()) + 1;
}

void TimeSlotInfo::clearPorts()
{
    setRowCount(0);
}

void TimeSlotInfo::clearTable()
{
    clear();
    setRowCount(0);
    setColumnCount(0);
    columnSlots.clear();
}

QString TimeSlotInfo::barStyleSheet(int flowId) const
{
    return QStringLiteral("QProgressBar{background:%1;border-width:0px;border-radius:0px;"
                          "text-align:center;}QProgressBar::chunk{border-radius:0px;}")
               .arg(backgroundColor.name())
           + QStringLiteral("QProgressBar{color:%1;}QProgressBar::chunk{background:%2;}")
                 .arg(textColor.name(), flowColor(flowId).name());
}
