#pragma once

// What the scene and its window need of the document that holds the drawing:
// the order of its items, and the edits they ask for. The scene's gestures and
// the window's actions only describe an edit; the document carries it out, as
// a step it can take back, and is the only one that puts items on the scene or
// takes them off. The document is installed on the scene and outlives neither
// of them.

#include <QList>

class Arrow;
class DiagramItem;

// The items of a drawing from the bottom of the stacking order up.
struct DrawingItems
{
    QList<DiagramItem *> nodes;
    QList<Arrow *> links;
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
    // The nodes with their links, and the links, in one step.
    virtual void deleteItems(const QList<DiagramItem *> &nodes, const QList<Arrow *> &links) = 0;
};
