/*
 * Produces the same node and link records on each call, numbering the grid row by row. Links refer
 * to nodes by the names that gridNodeName gives, so both lists must use it.
 */
#include "gridnetwork.h"

namespace {
const QPointF Spacing(120, 150);
}

QString gridNodeName(int index)
{
    return QStringLiteral("n%1").arg(index);
}

QList<FileNodeInfo> gridNodes()
{
    QList<FileNodeInfo> nodes;
    for (int i = 0; i < NodeCount; ++i) {
        FileNodeInfo node;
        node.diagramType = i % 5 == 0 ? 1 : 0;
        // Node 41 lies in column 1, row 1, and so at (140, 170).
        node.pos = QPointF(20 + (i % Columns) * Spacing.x(), 20 + (i / Columns) * Spacing.y());
        node.nodeName = gridNodeName(i);
        nodes.append(node);
    }
    return nodes;
}

QList<FileArrowInfo> gridLinks()
{
    QList<FileArrowInfo> links;
    auto join = [&links](int a, int b) {
        FileArrowInfo link;
        link.srcNodeName = gridNodeName(a);
        link.dstNodeName = gridNodeName(b);
        link.srcPort = QStringLiteral("1");
        link.dstPort = QStringLiteral("2");
        links.append(link);
    };
    for (int i = 0; i < NodeCount; ++i) {
        if (i % Columns + 1 < Columns)
            join(i, i + 1);
        if (i + Columns < NodeCount)
            join(i, i + Columns);
    }
    // Right neighbours give 975 links and lower ones 960, so 65 diagonals fill up to 2000.
    for (int i = 0; links.size() < LinkCount; ++i) {
        if (i % Columns + 1 < Columns && i + Columns + 1 < NodeCount)
            join(i, i + Columns + 1);
    }
    return links;
}
