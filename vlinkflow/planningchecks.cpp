#include "planningchecks.h"

#include "arrow.h"
#include "diagramitem.h"

#include <QGraphicsScene>
#include <QHash>
#include <QPair>

namespace {

// A name as the engine reads it: every double quote removed.
QString engineName(QString name)
{
    return name.remove(QLatin1Char('"'));
}

// One port of a node as the engine reads it: "01" and "1" are the same port.
QString portKey(const QString &port)
{
    bool isNumber = false;
    const qulonglong number = port.trimmed().toULongLong(&isNumber);
    return isNumber ? QString::number(number) : port.trimmed();
}

} // namespace

QStringList unusableNodeNames(const QGraphicsScene &scene, const QList<VLineInfo> &vLineInfoList)
{
    QHash<QString, int> bearers;
    const QList<QGraphicsItem *> items = scene.items();
    for (const QGraphicsItem *item : items) {
        if (item->type() == DiagramItem::Type)
            ++bearers[engineName(static_cast<const DiagramItem *>(item)->nodeName)];
    }
    QStringList names;
    for (const VLineInfo &vLine : vLineInfoList) {
        for (const VLineItems &path : vLine.dataPaths) {
            for (const DiagramItem *node : path) {
                const QString &name = node->nodeName;
                const bool unusable = name.isEmpty() || name.contains(QLatin1Char(','))
                                      || name.contains(QLatin1Char('"'))
                                      || bearers.value(engineName(name)) > 1;
                if (unusable && !names.contains(name))
                    names.append(name);
            }
        }
    }
    return names;
}

QStringList linkPortProblems(const QGraphicsScene &scene)
{
    QStringList problems;
    QHash<QPair<const DiagramItem *, QString>, int> users;
    const auto usePort = [&](const DiagramItem *node, const QString &port) {
        if (++users[qMakePair(node, portKey(port))] == 2)
            problems.append(QStringLiteral("节点 %1 的端口 %2 被多条链路使用")
                                .arg(node->nodeName, port.trimmed()));
    };
    const QList<QGraphicsItem *> bottomFirst = scene.items(Qt::AscendingOrder);
    for (const QGraphicsItem *item : bottomFirst) {
        if (item->type() != Arrow::Type)
            continue;
        const auto *link = static_cast<const Arrow *>(item);
        if (link->srcPort.trimmed().isEmpty() || link->dstPort.trimmed().isEmpty()) {
            problems.append(QStringLiteral("链路 %1—%2 的端口号为空")
                                .arg(link->srcNodeName, link->dstNodeName));
            continue;
        }
        usePort(link->startNode(), link->srcPort);
        usePort(link->endNode(), link->dstPort);
    }
    return problems;
}
