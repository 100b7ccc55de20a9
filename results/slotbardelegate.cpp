/*
 * Paints bar cells through hidden progress bars instead of placing a widget in each cell. paint
 * asks the model for the cell's style sheet, barTemplate finds or makes the bar for that sheet,
 * and the bar's draw renders it into the cell's rectangle.
 */
#include "slotbardelegate.h"

#include "controltablemodel.h"

#include <QPainter>
#include <QProgressBar>
#include <QStyleOptionProgressBar>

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
        // A widget is normally polished when it is first shown. This one stays hidden, so
        // polishing is forced for the style sheet to be in effect in draw.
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

SlotBarDelegate::SlotBarDelegate(QWidget *table)
    : QStyledItemDelegate(table)
    , table(table)
{}

void SlotBarDelegate::paint(QPainter *painter,
                            const QStyleOptionViewItem &option,
                            const QModelIndex &index) const
{
    const QVariant sheet = index.data(ControlTableModel::BarStyleSheetRole);
    if (!sheet.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    barTemplate(sheet.toString()).draw(painter, option);
    if (index.data(ControlTableModel::MovedRole).toBool()) {
        painter->save();
        painter->setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter->setBrush(Qt::NoBrush);
        // The pen's outline reaches one pixel past the rectangle's size: a cell 20 wide gives
        // width 17 from pixel 1, drawn on 1 to 18, which leaves one pixel free on either side.
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }
}

const BarTemplate &SlotBarDelegate::barTemplate(const QString &sheet) const
{
    // A reference into the hash: an unknown sheet inserts a null pointer, which the new bar then
    // replaces.
    BarTemplate *&bar = templates[sheet];
    if (!bar)
        bar = new BarTemplate(sheet, table);
    return *bar;
}
