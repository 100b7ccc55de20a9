#pragma once

// Shared helpers of the topology editor's tests: mouse gestures sent through a
// view's viewport in scene coordinates, nodes and links put on a scene without
// gestures, and a shown editor window looking at the top left of its scene.

#include "diagramitem.h"
#include "filerecords.h"
#include "networkdocument.h"
#include "topologywindow.h"
#include "vlinkflowlists.h"

#include <QAbstractButton>
#include <QPointF>

class Arrow;
class DiagramScene;
class QGraphicsView;
class QToolBar;

// Mouse events on the view's viewport at scene points; moves carry the
// buttons that are held.
void pressAt(QGraphicsView *view, const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton);
void moveTo(QGraphicsView *view,
            const QPointF &scenePos,
            Qt::MouseButtons buttons = Qt::LeftButton);
void releaseAt(QGraphicsView *view,
               const QPointF &scenePos,
               Qt::MouseButton button = Qt::LeftButton);
// Press, a few moves on the way, release.
void dragFromTo(QGraphicsView *view, const QPointF &from, const QPointF &to);
void clickAt(QGraphicsView *view, const QPointF &scenePos, Qt::MouseButton button = Qt::LeftButton);

// A node of the kind whose icon centre lies on `centre`, without the scene's
// font and colours; inserted through the scene's document when it has one.
DiagramItem *placeNode(QGraphicsScene *scene, DiagramItem::DiagramType type, const QPointF &centre);
// A link registered with both ends, below the nodes, as the scene makes them;
// inserted through the scene's document when it has one.
Arrow *joinNodes(QGraphicsScene *scene, DiagramItem *startNode, DiagramItem *endNode);
QPointF iconCentreInScene(const DiagramItem *node);
// The nodes or links of the scene, bottom of the stacking order first.
QList<DiagramItem *> nodesOf(const QGraphicsScene *scene);
QList<Arrow *> linksOf(const QGraphicsScene *scene);

FileNodeInfo nodeRecord(const QString &name,
                        DiagramItem::DiagramType type = DiagramItem::Host,
                        const QPointF &pos = QPointF());
// A host record whose icon centre will lie on `centre`.
FileNodeInfo hostAt(const QString &name, const QPointF &centre);
FileArrowInfo linkRecord(const QString &src, const QString &dst, const QString &name = QString());

// An editor window shown at a fixed size and active, its view scrolled to
// the scene's top left corner.
class ShownEditor
{
public:
    ShownEditor();

    TopologyWindow window;
    VLinkFlowLists lists;
    NetworkDocument document;
    DiagramScene *scene() const { return window.getScence(); }
    QGraphicsView *view() const { return window.view(); }

    QAbstractButton *nodeButton(DiagramItem::DiagramType type) const;
    QAbstractButton *pointerButton(DiagramScene::Mode mode) const;
    QAbstractButton *backgroundButton(const QString &text) const;
    QToolBar *toolBar(const QString &title) const;
    // Inserts a node by its tool button and a click on the canvas.
    DiagramItem *insertNode(DiagramItem::DiagramType type, const QPointF &at);
    // Draws a link with the line pointer and goes back to the pointer.
    void drawLink(const QPointF &from, const QPointF &to);
};
