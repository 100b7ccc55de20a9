#pragma once

// A node of the drawn topology: an end host or a switch, shown as its icon with
// the name underneath. The scene owns the item; the links in `arrows()` and the
// context menu are only referred to. The six texts are the node's properties as
// the user typed them; every other part of the program reads them from here.
// The scene may mark the node as part of a planning failure.

#include "failuremark.h"

#include <QColor>
#include <QFont>
#include <QGraphicsPixmapItem>
#include <QList>
#include <QMetaType>
#include <QString>

class Arrow;
class QMenu;

class DiagramItem : public QGraphicsPixmapItem
{
public:
    enum { Type = UserType + 15 };
    // Fixed to int: a project record may carry any number, which gives a
    // node without an icon.
    enum DiagramType : int { Host = 0, Switch = 1 };

    DiagramItem(DiagramType diagramType, QMenu *contextMenu, QGraphicsItem *parent = nullptr);

    QString nodeName;
    QString nodeId;
    QString nodeMac;
    QString portNum;
    QString mtu;
    QString bufferNum;

    DiagramType diagramType() const { return myDiagramType; }

    // The links in the order they were attached.
    QList<Arrow *> arrows() const { return arrowList; }
    void addArrow(Arrow *arrow);
    // Puts the link at `index` of the list, or at its end for -1.
    void insertArrow(int index, Arrow *arrow);
    // Removes every occurrence of the link.
    void removeArrow(Arrow *arrow);
    // True when a link joins this node and `other`, in either direction.
    bool hasLinkTo(const DiagramItem *other) const;

    // The centre of the icon in item coordinates, in whole pixels.
    QPointF iconCentre() const;
    QSize iconSize() const { return pixmap().size(); }

    QFont labelFont() const { return myLabelFont; }
    QColor labelColor() const { return myLabelColor; }
    int labelHeight() const { return myLabelHeight; }
    // Sets the font and makes the label strip as high as the font.
    void setLabelFont(const QFont &font);
    void setLabelColor(const QColor &color);

    FailureMark failureMark() const { return myFailureMark; }
    // The failing node shows `toolTip` as its tooltip while it is marked, and
    // its earlier tooltip again once the mark goes.
    void setFailureMark(FailureMark mark, const QString &toolTip = QString());

    QRectF boundingRect() const override;
    // What the pointer picks: the whole icon, transparent pixels too, and the
    // name under it.
    QPainterPath shape() const override;
    // The icon's opaque pixels in item coordinates; two nodes overlap where
    // these do.
    QPainterPath iconShape() const;
    bool iconOverlaps(const DiagramItem *other) const;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    int type() const override { return Type; }

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent *event) override;
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    DiagramType myDiagramType;
    QMenu *myContextMenu;
    QList<Arrow *> arrowList;
    QFont myLabelFont;
    QColor myLabelColor;
    int myLabelHeight = 15;
    FailureMark myFailureMark = FailureMark::None;
    QString toolTipBeforeMark;
};

Q_DECLARE_METATYPE(DiagramItem *)
