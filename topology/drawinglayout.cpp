/*
 * Computes where the automatic layout would move the nodes, without moving them. The nodes and
 * links become plain lists joined by index, the network layout returns a centre per node, and the
 * centres are turned into item positions and shifted back to where the drawing began.
 */
#include "drawinglayout.h"

#include "arrow.h"
#include "diagramitem.h"
#include "networklayout.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
QPointF topLeftOf(const QList<QPointF> &points)
{
    // Infinity lets the first point win; an empty list would leave it there, so the caller returns
    // early without nodes.
    qreal left = std::numeric_limits<qreal>::infinity();
    qreal top = std::numeric_limits<qreal>::infinity();
    for (const QPointF &point : points) {
        left = std::min(left, point.x());
        top = std::min(top, point.y());
    }
    return QPointF(std::round(left), std::round(top));
}
} // namespace

QList<NodeMove> autoLayoutMoves(const DrawingItems &items)
{
    if (items.nodes.isEmpty())
        return {};
    QHash<const DiagramItem *, int> indexOf;
    std::vector<vivivu::LayoutNode> nodes;
    for (DiagramItem *node : items.nodes) {
        // A node's index is its place in `nodes`, and the links name their ends by it, with -1 for
        // an end that is not in the list.
        indexOf.insert(node, int(nodes.size()));
        nodes.push_back({node->diagramType() == DiagramItem::Switch});
    }
    std::vector<std::pair<int, int>> edges;
    for (const Arrow *link : items.links)
        edges.emplace_back(indexOf.value(link->startNode(), -1),
                           indexOf.value(link->endNode(), -1));
    const std::vector<vivivu::LayoutPosition> centres = vivivu::layOutNetwork(nodes, edges);

    // A node stands at its icon's top left corner, and its icon's centre is
    // whole pixels from there.
    QList<QPointF> before;
    QList<QPointF> after;
    for (int index = 0; index < items.nodes.size(); ++index) {
        const DiagramItem *node = items.nodes.at(index);
        before.append(node->pos());
        after.append(QPointF(centres[index].x, centres[index].y) - node->iconCentre());
    }
    // With the old corner at (100, 50) and the new one at (-30, 20), every node shifts by (130,
    // 30). Both corners are rounded, so the shift is whole pixels.
    const QPointF shift = topLeftOf(before) - topLeftOf(after);
    QList<NodeMove> moves;
    for (int index = 0; index < items.nodes.size(); ++index) {
        const QPointF to = after.at(index) + shift;
        if (to != before.at(index))
            moves.append({items.nodes.at(index), before.at(index), to});
    }
    return moves;
}
