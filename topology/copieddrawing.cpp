/*
 * Turns nodes and the links among them into plain records, carries these through the clipboard as
 * bytes and makes new scene items from them. Links refer to their ends by position in the node
 * list, so that list must keep its order from copying through writing and reading to pasting.
 * toMimeData and fromMimeData have to agree on the sequence of values, and reading gives nothing
 * at all rather than part of a drawing. Pasting makes the nodes first, because the links need them
 * as ends.
 */
#include "copieddrawing.h"

#include "arrow.h"
#include "diagramscene.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QMimeData>
#include <QRegularExpression>

namespace {
// Fixed for writer and reader alike, so that the bytes do not depend on the Qt version in use.
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_5_12;
// More than any drawing holds: a count beyond it is damage, not data.
constexpr qint32 MostItems = 10'000'000;

QDataStream &operator<<(QDataStream &out, const NodeProperties &p)
{
    // The stream holds no field names: the reader below must take the same fields in the same
    // order.
    return out << p.nodeName << p.nodeMac << p.portNum << p.mtu << p.bufferNum;
}

QDataStream &operator>>(QDataStream &in, NodeProperties &p)
{
    return in >> p.nodeName >> p.nodeMac >> p.portNum >> p.mtu >> p.bufferNum;
}

QDataStream &operator<<(QDataStream &out, const LinkProperties &p)
{
    return out << p.linkName << p.srcPort << p.dstPort << p.bandWidth;
}

QDataStream &operator>>(QDataStream &in, LinkProperties &p)
{
    return in >> p.linkName >> p.srcPort >> p.dstPort >> p.bandWidth;
}
} // namespace

CopiedDrawing CopiedDrawing::of(const QList<DiagramItem *> &nodes, const DrawingItems &drawing)
{
    CopiedDrawing copy;
    QHash<const DiagramItem *, int> index;
    for (const DiagramItem *node : nodes) {
        // The size before appending is the place this node is about to get.
        index.insert(node, copy.nodes.size());
        copy.nodes.append({node->diagramType(), node->pos(), NodeProperties::of(*node)});
    }
    for (const Arrow *link : drawing.links) {
        const auto start = index.constFind(link->startNode());
        const auto end = index.constFind(link->endNode());
        // A link leading out of the copied nodes is dropped: with a and b copied, a-b is kept as
        // (0, 1) and b-c is left out.
        if (start != index.cend() && end != index.cend())
            copy.links.append({start.value(), end.value(), LinkProperties::of(*link)});
    }
    return copy;
}

QString CopiedDrawing::mimeType()
{
    return QStringLiteral("application/x-vivivu-drawing");
}

QMimeData *CopiedDrawing::toMimeData() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(StreamVersion);
    // Counts and indices are written as qint32, because the size type of a list differs between Qt
    // versions.
    out << qint32(nodes.size());
    for (const CopiedNode &node : nodes)
        out << node.diagramType << node.pos << node.properties;
    out << qint32(links.size());
    for (const CopiedLink &link : links)
        out << qint32(link.start) << qint32(link.end) << link.properties;
    // The caller takes over the new object.
    auto *data = new QMimeData;
    data->setData(mimeType(), bytes);
    return data;
}

std::optional<CopiedDrawing> CopiedDrawing::fromMimeData(const QMimeData &data)
{
    if (!data.hasFormat(mimeType()))
        return std::nullopt;
    QDataStream in(data.data(mimeType()));
    in.setVersion(StreamVersion);
    CopiedDrawing copy;
    qint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0 || count > MostItems)
        return std::nullopt;
    // The status ends the loop early when the count promises too much: with 1000 announced and
    // data for 3, it stops after the fourth read, and the check after the next count rejects the
    // copy.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        CopiedNode node;
        in >> node.diagramType >> node.pos >> node.properties;
        copy.nodes.append(node);
    }
    in >> count;
    if (in.status() != QDataStream::Ok || count < 0 || count > MostItems)
        return std::nullopt;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 start = 0;
        qint32 end = 0;
        CopiedLink link;
        in >> start >> end >> link.properties;
        // makeCopies uses these indices without checking them again. With two nodes only 0 and 1
        // pass, and a link from a node to itself is refused.
        if (start < 0 || end < 0 || start >= copy.nodes.size() || end >= copy.nodes.size()
            || start == end)
            return std::nullopt;
        link.start = start;
        link.end = end;
        copy.links.append(link);
    }
    // Catches a failure in the last link, after which the loop does not look again.
    if (in.status() != QDataStream::Ok || copy.nodes.isEmpty())
        return std::nullopt;
    return copy;
}

QString copyName(const QString &name, QSet<QString> &taken)
{
    QString result = name;
    if (taken.contains(name)) {
        static const QRegularExpression suffix(QStringLiteral("_[0-9]+$"));
        const QRegularExpressionMatch match = suffix.match(name);
        const QString stem = match.hasMatch() ? name.left(match.capturedStart()) : name;
        // Counting starts at 2 whatever suffix was removed, so gaps are filled: a taken "sw1_5"
        // becomes "sw1_2" if that is free.
        for (int number = 2;; ++number) {
            result = stem + QLatin1Char('_') + QString::number(number);
            if (!taken.contains(result))
                break;
        }
    }
    // Recorded at once, so that the next copy of the same paste avoids it too.
    taken.insert(result);
    return result;
}

DrawingItems makeCopies(DiagramScene &scene, const CopiedDrawing &copy)
{
    QSet<QString> taken = scene.nodeNames();
    DrawingItems made;
    for (const CopiedNode &record : copy.nodes) {
        DiagramItem *node = scene.createNode(DiagramItem::DiagramType(record.diagramType));
        record.properties.applyTo(*node);
        // Set after the properties, which carry the original's name.
        node->nodeName = copyName(record.properties.nodeName, taken);
        node->setPos(record.pos);
        made.nodes.append(node);
    }
    for (const CopiedLink &record : copy.links) {
        // Every record added exactly one node above, so the record's index fits this list.
        DiagramItem *start = made.nodes.at(record.start);
        DiagramItem *end = made.nodes.at(record.end);
        Arrow *link = scene.createLink(start, end);
        record.properties.applyTo(*link);
        link->srcNodeName = start->nodeName;
        link->dstNodeName = end->nodeName;
        made.links.append(link);
    }
    return made;
}
