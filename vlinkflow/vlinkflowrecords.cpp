/*
 * Builds the display texts and hop counts of paths and registers the record types with Qt. Node
 * names are read at each call, so a text built before a rename keeps the old name.
 */
#include "vlinkflowrecords.h"

#include "diagramitem.h"

#include <algorithm>

QString vLinePathText(const VLineItems &path)
{
    QStringList names;
    names.reserve(path.size());
    for (const DiagramItem *node : path)
        names.append(node->nodeName);
    return QLatin1Char('{') + names.join(QStringLiteral("->")) + QLatin1Char('}');
}

int vLineHopCount(const VLineItems &path)
{
    return path.size() - 2;
}

QString vLinePathSummary(const VLineItems &path)
{
    // Paths in the lists are never empty; an empty one reads without names.
    const QString sender = path.isEmpty() ? QString() : path.constFirst()->nodeName;
    const QString receiver = path.isEmpty() ? QString() : path.constLast()->nodeName;
    // The three texts go into one arg() call, so a node name that itself contains "%2" is not
    // taken for a placeholder.
    return QStringLiteral("{发送端:%1, 接收端:%2, 跳数:%3}")
        .arg(sender, receiver, QString::number(vLineHopCount(path)));
}

int vLineSwitchHops(const VLineInfo &vLine)
{
    // Starting at 0 hides the negative counts of paths shorter than two nodes. Paths of 3 and 5
    // nodes count 1 and 3, so the result is 3.
    int hops = 0;
    for (const VLineItems &path : vLine.dataPaths)
        hops = std::max(hops, vLineHopCount(path));
    return hops;
}

QString flowWindowText(const QString &node, const QString &low, const QString &high)
{
    return QStringLiteral("{%1,[%2,%3]}").arg(node, low, high);
}

void registerVLinkFlowMetaTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<VLineItems>("VLineItems");
        qRegisterMetaType<VLineInfo>("VLineInfo");
        qRegisterMetaType<FlowInfo>("FlowInfo");
        // The picker hands its node on by reference.
        qRegisterMetaType<DiagramItem *>();
        return true;
    }();
    Q_UNUSED(registered)
}
