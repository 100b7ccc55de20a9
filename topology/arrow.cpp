/*
 * Draws a link between two nodes and keeps its line on the centres of their icons. updatePosition
 * stores the line, from which the bounding rectangle and the shape follow, while paint works the
 * centre line out afresh and takes the stored one only for the selection strokes. Port labels
 * start where the centre line crosses an icon's rectangle: edgeCrossing finds the edge and
 * portLabelBox places the text beside it. Constructing a link neither enters it in its nodes'
 * lists nor sets its line, so the creating code has to do both.
 */
#include "arrow.h"

#include "diagramitem.h"

#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

Arrow::Arrow(DiagramItem *startNode,
             DiagramItem *endNode,
             QMenu *contextMenu,
             QGraphicsItem *parent)
    : QGraphicsLineItem(parent)
    , myStartNode(startNode)
    , myEndNode(endNode)
    , myContextMenu(contextMenu)
{
    // The names are copied here and do not follow a later renaming of the node by themselves.
    if (myStartNode)
        srcNodeName = myStartNode->nodeName;
    if (myEndNode)
        dstNodeName = myEndNode->nodeName;
    setFlag(ItemIsSelectable, true);
    setPen(QPen(myLineColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void Arrow::detach()
{
    // The end pointers stay set, so startNode and endNode still answer afterwards, and a second
    // call does no harm.
    if (myStartNode)
        myStartNode->removeArrow(this);
    if (myEndNode)
        myEndNode->removeArrow(this);
}

void Arrow::setLineColor(const QColor &color)
{
    myLineColor = color;
    // Changing a copy of the pen keeps its width, which boundingRect reads.
    QPen linePen = pen();
    linePen.setColor(color);
    setPen(linePen);
}

void Arrow::setLabelFont(const QFont &font)
{
    // The label boxes lie inside the bounding rectangle whatever their
    // height, so the geometry stays as it is.
    myLabelFont = font;
    myLabelHeight = QFontMetrics(font).height();
    update();
}

void Arrow::setLabelColor(const QColor &color)
{
    myLabelColor = color;
    update();
}

void Arrow::setFailureMark(FailureMark mark)
{
    // A repaint is enough: the widest mark is 4 across and lies well within the margin of
    // boundingRect.
    myFailureMark = mark;
    update();
}

void Arrow::updatePosition()
{
    // With an end missing the old line stays. Otherwise setLine also tells the scene that the
    // geometry changes.
    if (myStartNode && myEndNode)
        setLine(centreLine());
}

QLineF Arrow::centreLine() const
{
    // Both ends must be set, which the callers here check first.
    return QLineF(mapFromItem(myStartNode, myStartNode->iconCentre()),
                  mapFromItem(myEndNode, myEndNode->iconCentre()));
}

Arrow::EdgeCrossing Arrow::edgeCrossing(const DiagramItem *node, const QLineF &line) const
{
    const QPointF centre = mapFromItem(node, node->iconCentre());
    const QSize size = node->iconSize();
    const qreal cx = centre.x();
    const qreal cy = centre.y();
    // Whole-number halves: an icon 64 wide has its centre at 31 and hw 32, so its edges are taken
    // at -1 and 63.
    const int hw = size.width() / 2;
    const int hh = size.height() / 2;
    const QLineF edges[] = {
        QLineF(cx - hw, cy - hh, cx + hw, cy - hh), // top
        QLineF(cx + hw, cy - hh, cx + hw, cy + hh), // right
        QLineF(cx + hw, cy + hh, cx - hw, cy + hh), // bottom
        QLineF(cx - hw, cy + hh, cx - hw, cy - hh), // left
    };
    EdgeCrossing crossing;
    // The first edge hit wins, so a line through the top right corner counts as leaving by the
    // top.
    for (int i = 0; i < 4; ++i) {
        QPointF point;
#if QT_VERSION >= QT_VERSION_CHECK(5, 14, 0)
        const QLineF::IntersectionType type = edges[i].intersects(line, &point);
#else
        const QLineF::IntersectionType type = edges[i].intersect(line, &point);
#endif
        // Only a point within both segments counts, not one on their extensions. If the line ends
        // inside this rectangle without crossing it, the edge stays 0.
        if (type == QLineF::BoundedIntersection) {
            crossing.edge = i + 1;
            crossing.point = point;
            break;
        }
    }
    return crossing;
}

QRect Arrow::portLabelBox(const EdgeCrossing &crossing, const QString &text, int nameHeight) const
{
    // For a text 20 wide and 15 high at the point (100, 50), edge 1 gives a box at (100, 35), edge
    // 4 one at (80, 50), and edge 3 with a name 15 high one at (100, 65).
    const int width = QFontMetrics(myLabelFont).horizontalAdvance(text);
    const int height = myLabelHeight;
    const qreal x = crossing.point.x();
    const qreal y = crossing.point.y();
    switch (crossing.edge) {
    case 1: // above the point, to its right
        return QRect(int(x), int(y - height), width, height);
    case 4: // below the point, to its left
        return QRect(int(x - width), int(y), width, height);
    case 3: // to the point's right, under the node's name
        return QRect(int(x), int(y) + nameHeight, width, height);
    default: // below the point, to its right
        return QRect(int(x), int(y), width, height);
    }
}

Arrow::PortLabels Arrow::portLabels() const
{
    PortLabels labels;
    if (!myStartNode || !myEndNode)
        return labels;
    const QLineF line = centreLine();
    const EdgeCrossing src = edgeCrossing(myStartNode, line);
    const EdgeCrossing dst = edgeCrossing(myEndNode, line);
    if (src.edge == 0 || dst.edge == 0)
        return labels;
    labels.shown = true;
    labels.srcBox = portLabelBox(src, srcPort, myStartNode->labelHeight());
    labels.dstBox = portLabelBox(dst, dstPort, myEndNode->labelHeight());
    return labels;
}

QRectF Arrow::boundingRect() const
{
    // A pen width of 2 gives a margin of 51 on each side. The rectangle is normalized first,
    // because a link running left or upwards has a negative size, which the margin would otherwise
    // shrink.
    const qreal extra = (pen().widthF() + 100) / 2.0;
    const QLineF itemLine = line();
    return QRectF(itemLine.p1(), itemLine.p2()).normalized().adjusted(-extra, -extra, extra, extra);
}

QPainterPath Arrow::shape() const
{
    // A band wider than the stroke, so that a link is easy to pick.
    QPainterPath path;
    path.moveTo(line().p1());
    path.lineTo(line().p2());
    QPainterPathStroker stroker;
    // The stroker takes the full width, so 16 reaches 8 to either side.
    stroker.setWidth(2 * PickDistance);
    return stroker.createStroke(path);
}

bool Arrow::isDrawable(const QLineF &line) const
{
    if (!myStartNode || !myEndNode)
        return false;
    // The rectangles first: testing the icon shapes maps a whole mask outline.
    if (myStartNode->sceneBoundingRect().intersects(myEndNode->sceneBoundingRect())
        && myStartNode->iconOverlaps(myEndNode))
        return false;
    return !qFuzzyIsNull(line.length());
}

void Arrow::paint(QPainter *painter,
                  const QStyleOptionGraphicsItem * /*option*/,
                  QWidget * /*widget*/)
{
    if (!myStartNode || !myEndNode)
        return;
    const QLineF line = centreLine();
    if (!isDrawable(line))
        return;

    // The labels come first, so that the line and its marks lie over them where they meet.
    const PortLabels labels = portLabels();
    if (labels.shown) {
        painter->setFont(myLabelFont);
        painter->setPen(myLabelColor);
        painter->drawText(labels.srcBox, Qt::AlignCenter, srcPort);
        painter->drawText(labels.dstBox, Qt::AlignCenter, dstPort);
    }

    // A failing link loses its own colour to the mark; one on the path keeps it and gets dashes on
    // top below.
    if (myFailureMark == FailureMark::Failing)
        painter->setPen(QPen(failingMarkColor(), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
        painter->setPen(QPen(myLineColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->drawLine(line);
    // Dashes wider than the line, which shows between them.
    if (myFailureMark == FailureMark::OnPath) {
        painter->setPen(QPen(failurePathMarkColor(), 4, Qt::DashLine, Qt::FlatCap, Qt::RoundJoin));
        painter->drawLine(line);
    }

    if (isSelected()) {
        painter->setPen(QPen(myLineColor, 1, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
        // The local `line` hides the method of that name, hence the qualified call.
        QLineF copy = QGraphicsLineItem::line();
        const qreal dx = copy.dx();
        const qreal dy = copy.dy();
        // The strokes shift along the axis that keeps them apart from the line: dx 10, dy 30 is
        // steep and shifts by 4 sideways, dx 30, dy 10 by 4 up and down. Testing dx first avoids a
        // division by zero.
        const bool steep = dx == 0 || std::abs(dy / dx) > 1;
        const QPointF offset = steep ? QPointF(4, 0) : QPointF(0, 4);
        painter->drawLine(copy.translated(offset));
        painter->drawLine(copy.translated(-offset));
    }
}

void Arrow::contextMenuEvent(QGraphicsSceneContextMenuEvent *event)
{
    // The link becomes the only selected item before the menu opens. exec returns when the menu
    // has closed, and an action may have deleted the link by then, so nothing here should use it
    // afterwards.
    if (QGraphicsScene *itemScene = scene())
        itemScene->clearSelection();
    setSelected(true);
    if (myContextMenu)
        myContextMenu->exec(event->screenPos());
}
