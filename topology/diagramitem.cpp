/*
 * Draws a node as an icon with its name below and keeps the attached links in place as it moves.
 * The node lists its links as plain pointers, which addArrow, insertArrow and removeArrow maintain
 * and itemChange walks on each move. Bounding rectangle, shape and painting all follow from the
 * icon size and the label height, so a new label height must be announced before it is stored.
 * Edits that matter to the whole drawing are passed on when the scene is a DiagramScene. The
 * icon's real outline serves only the overlap test, not picking.
 */
#include "diagramitem.h"

#include "arrow.h"
#include "diagramscene.h"

#include <QBitmap>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace {
QPixmap iconFor(DiagramItem::DiagramType diagramType)
{
    switch (diagramType) {
    case DiagramItem::Host:
        return QPixmap(QStringLiteral(":/images/endpoint.png"));
    case DiagramItem::Switch:
        return QPixmap(QStringLiteral(":/images/switch.png"));
    }
    // Reached by a number cast to the type that names neither kind; the node then has an empty
    // icon.
    return QPixmap();
}
} // namespace

DiagramItem::DiagramItem(DiagramType diagramType, QMenu *contextMenu, QGraphicsItem *parent)
    : QGraphicsPixmapItem(iconFor(diagramType), parent)
    , myDiagramType(diagramType)
    , myContextMenu(contextMenu)
{
    setFlag(ItemIsMovable, true);
    setFlag(ItemIsSelectable, true);
    // Without this flag Qt does not report moves to itemChange, and the links would stay behind.
    setFlag(ItemSendsGeometryChanges, true);
}

void DiagramItem::addArrow(Arrow *arrow)
{
    arrowList.append(arrow);
}

void DiagramItem::insertArrow(int index, Arrow *arrow)
{
    // A negative index appends: with three links, -1 inserts at 3.
    arrowList.insert(index < 0 ? arrowList.size() : index, arrow);
}

void DiagramItem::removeArrow(Arrow *arrow)
{
    arrowList.removeAll(arrow);
}

bool DiagramItem::hasLinkTo(const DiagramItem *other) const
{
    for (const Arrow *arrow : arrowList) {
        // Either end of a link may be this node, so both are compared. `other` should be a
        // different node, as this one is an end of its own links.
        if (arrow->startNode() == other || arrow->endNode() == other)
            return true;
    }
    return false;
}

QPointF DiagramItem::iconCentre() const
{
    const QSize size = iconSize();
    // Whole-number division gives a pixel position: 31 for a width of 64, 32 for 65.
    return QPointF((size.width() - 1) / 2, (size.height() - 1) / 2);
}

void DiagramItem::setLabelFont(const QFont &font)
{
    const int height = QFontMetrics(font).height();
    // The scene must hear of the change while boundingRect still gives the old size, so this comes
    // before the new height is stored.
    if (height != myLabelHeight)
        prepareGeometryChange();
    myLabelFont = font;
    myLabelHeight = height;
    update();
}

void DiagramItem::setLabelColor(const QColor &color)
{
    myLabelColor = color;
    update();
}

void DiagramItem::setFailureMark(FailureMark mark, const QString &toolTip)
{
    const bool hadToolTip = myFailureMark == FailureMark::Failing;
    const bool hasToolTip = mark == FailureMark::Failing;
    // The node's own tool tip is saved only on entering the failing state. With tip "A", failing
    // with "x", then with "y", then unmarked, the node gets "A" back and not "x".
    if (hasToolTip && !hadToolTip)
        toolTipBeforeMark = this->toolTip();
    if (hasToolTip) {
        setToolTip(toolTip);
    } else if (hadToolTip) {
        setToolTip(toolTipBeforeMark);
        toolTipBeforeMark.clear();
    }
    myFailureMark = mark;
    update();
}

QRectF DiagramItem::boundingRect() const
{
    const QSize size = iconSize();
    // Half a unit is added around the icon for outlines: a 64 by 64 icon with a label 15 high
    // gives 65 by 80 from (-0.5, -0.5).
    return QRectF(-0.5, -0.5, size.width() + 1, size.height() + 1 + myLabelHeight);
}

QPainterPath DiagramItem::shape() const
{
    QPainterPath path;
    // The whole rectangle can be picked, name and transparent corners included.
    path.addRect(boundingRect());
    return path;
}

QPainterPath DiagramItem::iconShape() const
{
    // One outline per icon, made once: links ask for it while painting.
    static QHash<qint64, QPainterPath> outlines;
    const QPixmap icon = pixmap();
    auto it = outlines.find(icon.cacheKey());
    if (it == outlines.end()) {
        QPainterPath outline;
        outline.addRegion(QRegion(icon.mask()));
        it = outlines.insert(icon.cacheKey(), outline.simplified());
    }
    // The offset belongs to the single item, so it is applied to the result and kept out of the
    // shared outline.
    return it.value().translated(offset());
}

bool DiagramItem::iconOverlaps(const DiagramItem *other) const
{
    // Each outline is in its own node's coordinates, so both are mapped to the scene to be
    // compared.
    return mapToScene(iconShape()).intersects(other->mapToScene(other->iconShape()));
}

void DiagramItem::paint(QPainter *painter,
                        const QStyleOptionGraphicsItem * /*option*/,
                        QWidget * /*widget*/)
{
    // Rounding outwards turns 65 by 80 from (-0.5, -0.5) into 66 by 81 from (-1, -1). With a label
    // 15 high the icon area is then 66 high and the label strip starts at 65.
    const QRect itemRect = boundingRect().toAlignedRect();
    const QRect iconArea(
        itemRect.left(), itemRect.top(), itemRect.width(), itemRect.height() - myLabelHeight);
    const QRect labelStrip(itemRect.left(), iconArea.bottom() + 1, itemRect.width(), myLabelHeight);

    painter->drawPixmap(offset(), pixmap());

    if (myFailureMark != FailureMark::None) {
        // Inside the icon area, so that the bounding rectangle stays.
        const bool failing = myFailureMark == FailureMark::Failing;
        const qreal width = failing ? 3 : 2;
        QPen pen(failing ? failingMarkColor() : failurePathMarkColor(), width);
        pen.setStyle(failing ? Qt::SolidLine : Qt::DashLine);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // Half the pen width, 1.5 for a failing node, keeps the outer edge of the stroke on the
        // border of the icon area.
        const qreal inset = width / 2;
        painter->drawRect(QRectF(iconArea).adjusted(inset, inset, -inset, -inset));
    }

    if (isSelected()) {
        painter->setPen(QPen(Qt::black, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
        painter->setBrush(Qt::NoBrush);
        // Drawing a rectangle with a pen 1 wide covers one pixel more to the right and below,
        // hence the -1.
        painter->drawRect(iconArea.adjusted(0, 0, -1, -1));
    }

    painter->setFont(myLabelFont);
    painter->setPen(myLabelColor);
    // The name is read at each painting, so code that changes it has to ask for an update.
    painter->drawText(labelStrip, Qt::AlignCenter, nodeName);
}

void DiagramItem::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    if (QGraphicsScene *itemScene = scene())
        itemScene->clearSelection();
    // The node is the only one selected when the menu opens; as an action may delete it, exec
    // stays the last step.
    setSelected(true);
    if (myContextMenu)
        myContextMenu->exec(event->screenPos());
}

QVariant DiagramItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Before the move as well as after it: the link's own line, and with it
    // its bounding rectangle and shape, then match where it is drawn.
    if (change == ItemPositionChange || change == ItemPositionHasChanged) {
        for (Arrow *arrow : qAsConst(arrowList))
            arrow->updatePosition();
    }
    // Null without a scene or in one of another class; the links above are updated all the same.
    if (auto *diagramScene = qobject_cast<DiagramScene *>(scene())) {
        // Restacking renumbers the nodes and so changes what is planned.
        if (change == ItemZValueHasChanged)
            diagramScene->noteDrawingEdited();
        if (change == ItemPositionHasChanged)
            diagramScene->scheduleSceneRectFit();
    }
    // For ItemPositionChange the returned value becomes the new position, so it is passed on
    // unchanged.
    return QGraphicsPixmapItem::itemChange(change, value);
}
