/*
 * Draws one flow tile straight from the model's data, without child widgets. The paint method
 * takes the colour and the three texts from the index's two roles, draws the frame, then the
 * colour square, then the text lines, all placed relative to the tile's rectangle. Its offsets fit
 * the fixed size that sizeHint reports, so the two have to change together.
 */
#include "itemdelegate.h"

#include "itemdata.h"

#include <QPainter>
#include <QPainterPath>

void ItemDelegate::paint(QPainter *painter,
                         const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    if (!index.isValid())
        return;
    // The view shares this painter among its tiles, so pen, brush and font are put back at the
    // end. The return for an invalid index comes before the save, which keeps the pair balanced.
    painter->save();

    const QColor color = index.data(FlowColorRole).value<QColor>();
    const ItemData data = index.data(ItemDataRole).value<ItemData>();

    // One pixel less each way keeps the outline inside the tile: at 160 wide, the right edge runs
    // at x + 159.
    const QRectF rect(
        option.rect.x(), option.rect.y(), option.rect.width() - 1, option.rect.height() - 1);
    const qreal radius = 7;
    const qreal left = rect.left();
    const qreal top = rect.top();
    const qreal right = rect.right();
    const qreal bottom = rect.bottom();
    QPainterPath frame;
    frame.moveTo(right - radius, top);
    frame.lineTo(left + radius, top);
    frame.quadTo(left, top, left, top + radius);
    frame.lineTo(left, bottom - radius);
    frame.quadTo(left, bottom, left + radius, bottom);
    frame.lineTo(right - radius, bottom);
    frame.quadTo(right, bottom, right, bottom - radius);
    frame.lineTo(right, top + radius);
    frame.quadTo(right, top, right - radius, top);

    // Selection is tested first, so a selected tile under the mouse keeps its selected look.
    if (option.state.testFlag(QStyle::State_Selected)) {
        painter->setPen(QPen(Qt::blue));
        painter->setBrush(QColor(229, 241, 255));
    } else if (option.state.testFlag(QStyle::State_MouseOver)) {
        painter->setPen(QPen(Qt::green));
        painter->setBrush(Qt::NoBrush);
    } else {
        painter->setPen(QPen(Qt::gray));
        painter->setBrush(Qt::NoBrush);
    }
    painter->drawPath(frame);

    const int x = option.rect.x();
    const int y = option.rect.y();
    const int w = option.rect.width();
    const int h = option.rect.height();
    // At 160 wide this is 129: the text starts at x + 10 and the square spans x + 138 to x + 148.
    const int textWidth = w - 31;
    // Three lines in the tile's 60 pixels, so that a row of tiles fits the
    // flow list at the result dock's first height.
    const QRect flowRect(x + 10, y + 6, textWidth, 20);
    const QRect squareRect(x + 10 + textWidth - 1, y + 10, 10, 10);
    const QRect slotRect(x + 10, y + h - 36, w - 11, 16);
    const QRect latencyRect(x + 10, y + h - 19, w - 11, 16);

    painter->setBrush(color);
    painter->setPen(QPen(color));
    painter->drawRect(squareRect);

    painter->setPen(QPen(Qt::black));
    painter->setFont(QFont(QStringLiteral("Times"), 12, QFont::Bold));
    painter->drawText(flowRect, Qt::AlignLeft, data.flowLabel);

    painter->setPen(QPen(QColor(68, 68, 68)));
    painter->setFont(QFont(QStringLiteral("Times"), 10, QFont::Normal));
    painter->drawText(slotRect, Qt::AlignLeft, data.slotLabel);
    painter->drawText(latencyRect, Qt::AlignLeft, data.latencyLabel);

    painter->restore();
}

QSize ItemDelegate::sizeHint(const QStyleOptionViewItem & /*option*/,
                             const QModelIndex & /*index*/) const
{
    return QSize(160, 60);
}
