#pragma once

// A link of the drawn topology between two nodes, carrying a port number at
// each end and a bandwidth. The scene owns it; the two end nodes and the
// context menu are only referred to, and the nodes list the link in turn. The
// link sits at the scene origin, so its line is in scene coordinates. The scene
// may mark the link as part of a planning failure.

#include "failuremark.h"

#include <QColor>
#include <QFont>
#include <QGraphicsLineItem>
#include <QMetaType>
#include <QRect>
#include <QString>

class DiagramItem;
class QMenu;

class Arrow : public QGraphicsLineItem
{
public:
    enum { Type = UserType + 4 };
    // The pointer picks the link this far from its centre line.
    static constexpr qreal PickDistance = 8;

    // Where the centre line leaves a node: the edge of the icon rectangle it
    // crosses (1 top, 2 right, 3 bottom, 4 left; 0 none) and the point.
    struct EdgeCrossing
    {
        int edge = 0;
        QPointF point;
    };

    // The boxes of the two port labels; `shown` is false when either end's
    // crossing is missing, and then neither label is drawn.
    struct PortLabels
    {
        bool shown = false;
        QRect srcBox;
        QRect dstBox;
    };

    Arrow(DiagramItem *startNode,
          DiagramItem *endNode,
          QMenu *contextMenu,
          QGraphicsItem *parent = nullptr);

    QString linkName;
    QString srcNodeName;
    QString dstNodeName;
    QString srcPort;
    QString dstPort;
    QString bandWidth;

    DiagramItem *startNode() const { return myStartNode; }
    DiagramItem *endNode() const { return myEndNode; }
    // Removes the link from the link lists of both ends.
    void detach();

    QColor lineColor() const { return myLineColor; }
    void setLineColor(const QColor &color);
    QFont labelFont() const { return myLabelFont; }
    QColor labelColor() const { return myLabelColor; }
    int labelHeight() const { return myLabelHeight; }
    // Sets the font and makes the port label boxes as high as the font.
    void setLabelFont(const QFont &font);
    void setLabelColor(const QColor &color);

    FailureMark failureMark() const { return myFailureMark; }
    void setFailureMark(FailureMark mark);

    // Moves the line onto the centres of the two icons.
    void updatePosition();

    // The line between the two icon centres as the nodes stand now.
    QLineF centreLine() const;
    // Where `line` leaves the icon rectangle of `node`, in this link's
    // coordinates.
    EdgeCrossing edgeCrossing(const DiagramItem *node, const QLineF &line) const;
    // The label of a port, beside where the line leaves the node; one that
    // leaves downwards goes under the node's name (`nameHeight` high).
    QRect portLabelBox(const EdgeCrossing &crossing, const QString &text, int nameHeight) const;
    PortLabels portLabels() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;

private:
    // Nothing is drawn while the icons overlap or the centres coincide.
    bool isDrawable(const QLineF &line) const;

    DiagramItem *myStartNode;
    DiagramItem *myEndNode;
    QColor myLineColor = Qt::black;
    QMenu *myContextMenu;
    QFont myLabelFont;
    QColor myLabelColor;
    int myLabelHeight = 15;
    FailureMark myFailureMark = FailureMark::None;
};

Q_DECLARE_METATYPE(Arrow *)
