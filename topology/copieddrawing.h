#pragma once

// Nodes copied from the drawing with the links between them, as the clipboard
// carries them (a private format of this program), and the fresh items a
// paste makes of them: each node named uniquely, each link between two of the
// copies.

#include "diagramitem.h"
#include "drawingdocument.h"
#include "itemproperties.h"

#include <QList>
#include <QPointF>
#include <QSet>
#include <QString>

#include <optional>

class DiagramScene;
class QMimeData;

struct CopiedNode
{
    qint32 diagramType = DiagramItem::Host;
    QPointF pos;
    NodeProperties properties;
};

struct CopiedLink
{
    // Indices into the copied nodes.
    int start = 0;
    int end = 0;
    LinkProperties properties;
};

struct CopiedDrawing
{
    QList<CopiedNode> nodes;
    QList<CopiedLink> links;

    // The nodes in the order given and the links of `drawing` that join two
    // of them, in the drawing's order.
    static CopiedDrawing of(const QList<DiagramItem *> &nodes, const DrawingItems &drawing);

    static QString mimeType();
    QMimeData *toMimeData() const;
    // Empty when the data holds no copy of this program's, or a damaged one.
    static std::optional<CopiedDrawing> fromMimeData(const QMimeData &data);
};

// `name` itself when no node bears it, otherwise the name with the least
// suffix "_2", "_3", ... that none bears (a suffix the name already has is
// replaced: a copy of "sw1_2" is "sw1_3"); the result joins `taken`.
QString copyName(const QString &name, QSet<QString> &taken);

// New items of the scene for the copy, not yet on it, each node where its
// original stood and named apart from the scene's nodes and from each other;
// the links join the new nodes and name their ends after them.
DrawingItems makeCopies(DiagramScene &scene, const CopiedDrawing &copy);
