#pragma once

// What the scene and its window need of the document that holds the drawing:
// the order of its items, and the edits they ask for. The scene's gestures and
// the window's actions only describe an edit; the document carries it out, as
// a step it can take back, and is the only one that puts items on the scene or
// takes them off. The document is installed on the scene and outlives neither
// of them.

#include "itemproperties.h"

#include <QList>
#include <QPointF>

// The items of a drawing from the bottom of the stacking order up.
struct DrawingItems
{
    QList<DiagramItem *> nodes;
    QList<Arrow *> links;
};

// A node dragged from one place to another.
struct NodeMove
{
    DiagramItem *node = nullptr;
    QPointF from;
    QPointF to;
};

class DrawingDocument
{
public:
    virtual ~DrawingDocument() = default;

    // The nodes and links, bottom of the stacking order first; items of
    // equal stacking values in the order the document holds them.
    virtual DrawingItems stackingOrder() const = 0;

    // A new node or link, made by the scene and not yet on it; the document
    // takes it over.
    virtual void insertNode(DiagramItem *node) = 0;
    virtual void insertLink(Arrow *link) = 0;
    // Nodes and links the scene made for a paste, not yet on it, in one step.
    virtual void pasteItems(const DrawingItems &items) = 0;
    // The nodes with their links, and the links, in one step.
    virtual void deleteItems(const QList<DiagramItem *> &nodes, const QList<Arrow *> &links) = 0;
    // Nodes the pointer has already dragged there: the document records the
    // moves.
    virtual void moveNodes(const QList<NodeMove> &moves) = 0;
    // Moves the nodes by `offset`; nudges of the same nodes one after the
    // other are one step.
    virtual void nudgeNodes(const QList<DiagramItem *> &nodes, const QPointF &offset) = 0;
    virtual void restackNode(DiagramItem *node, qreal zValue) = 0;
    // A dialog's confirmation: a node's new name reaches the ends of its links
    // and the flows.
    virtual void editNode(DiagramItem *node, const NodeProperties &properties) = 0;
    virtual void editLink(Arrow *link, const LinkProperties &properties) = 0;
};
