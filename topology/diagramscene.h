#pragma once

// The scene on which the topology is edited. It owns every node and link on
// it, turns mouse gestures into new nodes, links and moves according to its
// mode, gives every item the label font and colours chosen in the window, and
// rebuilds itself from the records of a project file. The gestures ask the
// installed document (drawingdocument.h) for the edits they make; without one
// they change nothing.
//
// Items come onto the scene and leave it only through the put and take
// functions, which the document calls, and the rebuild; each item that leaves
// is announced first, so that a dialog editing it can let go of it. An item
// taken off is not deleted: whoever took it holds it.
//
// The scene also shows where a planning run failed (showFailureMarks), until
// the network changes: the document clears them on every step of its undo
// stack, done or taken back, and the scene when it is rebuilt, before any item
// is deleted.

#include "diagramitem.h"
#include "drawingdocument.h"
#include "failuremarks.h"
#include "filerecords.h"

#include <QColor>
#include <QFont>
#include <QGraphicsScene>
#include <QHash>
#include <QList>
#include <QSet>

#include <functional>

class Arrow;
class QGraphicsLineItem;
class QMenu;

// Where a link stands in the link lists of its two ends; -1 is the end of a
// list.
struct LinkSlots
{
    int start = -1;
    int end = -1;
};

class DiagramScene : public QGraphicsScene
{
    Q_OBJECT

public:
    enum Mode { InsertNode = 0, InsertLink = 1, MoveItem = 3 };

    // Asked before nodes are deleted; false refuses the whole deletion.
    using NodeDeletionCheck = std::function<bool(const QList<DiagramItem *> &nodes)>;
    // Asked before links are deleted; false refuses the whole deletion.
    using LinkDeletionCheck = std::function<bool(const QList<Arrow *> &links)>;

    explicit DiagramScene(QMenu *itemMenu, QMenu *linkMenu, QObject *parent = nullptr);
    ~DiagramScene() override;

    Mode mode() const { return myMode; }
    DiagramItem::DiagramType itemType() const { return myItemType; }
    QFont labelFont() const { return myLabelFont; }
    QColor labelColor() const { return myLabelColor; }
    QColor lineColor() const { return myLineColor; }

    // Node name → node, filled by the last rebuild from a project for the
    // virtual links that are rebuilt after it. A later node of the same name
    // replaces an earlier one; a deleted node leaves the map, so it holds only
    // nodes of a live scene.
    static const QHash<QString, DiagramItem *> &nodesByName();

    void setDocument(DrawingDocument *document) { myDocument = document; }
    DrawingDocument *document() const { return myDocument; }
    // The document's items, bottom of the stacking order first; none without
    // a document.
    DrawingItems stackingOrder() const;
    // The selected nodes in that order.
    QList<DiagramItem *> selectedNodes() const;
    // The names the nodes on the scene bear.
    QSet<QString> nodeNames() const;

    void setLabelFont(const QFont &font);
    void setTextColor(const QColor &color);
    // The colour of later links, and of the first selected item if that is a
    // link.
    void setLineColor(const QColor &color);

    void setNodeDeletionCheck(NodeDeletionCheck check);
    bool mayDeleteNodes(const QList<DiagramItem *> &nodes) const;
    void setLinkDeletionCheck(LinkDeletionCheck check);
    bool mayDeleteLinks(const QList<Arrow *> &links) const;

    // Marks the items of a planning failure in place of earlier marks, the
    // failing node with the sentence as its tooltip. Marks that name an item
    // not on this scene are of another drawing: nothing is marked then.
    void showFailureMarks(const FailureMarks &marks);
    // Takes the marks away and gives the failing node its earlier tooltip.
    void clearFailureMarks();
    // Something the network is planned from changed (a node or link added,
    // deleted, restacked or edited in its dialog, or the scene rebuilt):
    // drawingEdited() is announced. A move changes nothing that is planned.
    // The marks go with the document's steps.
    void noteDrawingEdited();
    // The marks shown; empty when none are.
    const FailureMarks &failureMarks() const { return shownMarks; }

    // The scene rectangle holds 0..5000 in both directions and every item
    // with a margin, so that items anywhere can be scrolled to; it follows
    // them once control is back in the event loop after they moved, came or
    // went, or at once.
    void scheduleSceneRectFit();
    void fitSceneRectToItems();

    // New items with the scene's font, colours and menus, not yet on it.
    DiagramItem *createNode(DiagramItem::DiagramType type);
    Arrow *createLink(DiagramItem *startNode, DiagramItem *endNode);
    // Puts the node on the scene, or takes it off with the announcement; a
    // node is taken only once its links are.
    void putNode(DiagramItem *node);
    void takeNode(DiagramItem *node);
    // Puts the link on the scene, below the nodes, and into its ends' link
    // lists at the slots given (-1: at the end).
    void putLink(Arrow *link, const LinkSlots &ends = LinkSlots());
    // Announces the link and takes it off the scene and out of its ends'
    // lists; where it stood in them.
    LinkSlots takeLink(Arrow *link);

public slots:
    void setMode(DiagramScene::Mode mode);
    void setItemType(DiagramItem::DiagramType type);
    // Replaces everything on the scene by the nodes and links of the records;
    // the items made, in record order.
    DrawingItems buildByProjectFile(QList<FileNodeInfo> nodes, QList<FileArrowInfo> arrows);

signals:
    void itemInserted(DiagramItem *item);
    // The rebuild from a project is about to take every item away; each node
    // and link is still announced on its own afterwards.
    void aboutToBeCleared();
    void nodeAboutToBeDeleted(DiagramItem *node);
    void linkAboutToBeDeleted(Arrow *link);
    // The document changed a node's name (a dialog's confirmation, or its
    // undo).
    void nodeRenamed(DiagramItem *node, const QString &oldName);
    void drawingEdited();
    // A double click of the pointer on a node or a link.
    void itemDoubleClicked(QGraphicsItem *item);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *mouseEvent) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *mouseEvent) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *mouseEvent) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *mouseEvent) override;

private:
    // "h" (hosts) or "sw" (switches) and the least number from 1 that no node
    // of the scene bears with it: a drawn node is named at once, so that links
    // and virtual links find it again when the project is reopened.
    QString unusedNodeName(DiagramItem::DiagramType type) const;
    // The first node hit at the point, after the rubber line; null otherwise.
    DiagramItem *nodeAt(const QPointF &point) const;
    void removeAllItems();
    void forgetName(DiagramItem *node);

    DiagramItem::DiagramType myItemType = DiagramItem::Host;
    QMenu *myItemMenu;
    QMenu *myLinkMenu;
    Mode myMode = MoveItem;
    QGraphicsLineItem *rubberLine = nullptr;
    QFont myLabelFont;
    QColor myLabelColor = Qt::black;
    QColor myLineColor = Qt::black;
    NodeDeletionCheck nodeDeletionCheck;
    LinkDeletionCheck linkDeletionCheck;
    DrawingDocument *myDocument = nullptr;
    // The selected nodes where a press of the pointer found them.
    QList<NodeMove> dragged;
    FailureMarks shownMarks;
    bool sceneRectFitPending = false;
};
