/*
 * Writes and reads the project file as bare fields in a fixed order, with no names or markers
 * between them. Each >> therefore has to take exactly the fields its << puts out, in the same
 * order and types; a change to one side alone shifts everything that follows. Lists go through
 * writeList and readList, which agree on a 32-bit count before the elements. Errors travel in the
 * stream's status: once it is not Ok, later lists come back empty, and the caller finds out by
 * checking the status at the end.
 */
#include "projectstream.h"

#include <QIODevice>

namespace {

// The fewest bytes one element can take in the file: a text is at least its
// count, a list at least its count.
constexpr qint64 TextBytes = 4;
// These sizes bound the counts readList accepts and must follow the operators below. One set too
// high would refuse good files; one set too low only weakens the guard.
constexpr qint64 ListBytes = 4;
// The type, the two doubles of the position and six texts: 4 + 16 + 24 = 44 bytes, reached when
// all the texts are empty.
constexpr qint64 NodeBytes = 4 + 2 * 8 + 6 * TextBytes;
constexpr qint64 ArrowBytes = 6 * TextBytes;
constexpr qint64 VLineBytes = TextBytes + ListBytes;
constexpr qint64 DestinationBytes = 3 * TextBytes;
constexpr qint64 FlowBytes = 8 * TextBytes + ListBytes;
// The 16-bit key and the count of the value's byte array.
constexpr qint64 SettingBytes = 2 + 4;

// The keys of the settings block's entries.
constexpr quint16 SlotLengthKey = 1;

// Also takes a QStringList, which in Qt 5 is a QList of QString.
template<typename T>
void writeList(QDataStream &out, const QList<T> &list)
{
    out << quint32(list.size());
    for (const T &element : list)
        out << element;
}

// Reads a list element by element; on a count the rest of the file cannot
// hold, or on an error inside an element, the list is emptied and the stream
// left in error.
template<typename List, typename ReadOne>
void readList(QDataStream &in, List &list, qint64 elementBytes, ReadOne &&readOne)
{
    // Cleared before the status check, so a stream already in error gives an empty list and not
    // the caller's old contents.
    list.clear();
    if (in.status() != QDataStream::Ok)
        return;
    quint32 count = 0;
    in >> count;
    // Measured after the count was read, so it covers just what may hold elements. With 100 bytes
    // left and links of at least 24, a count of 4 passes and 5 is refused before the loop starts.
    // Without a device it is 0, and only an empty list passes.
    const qint64 left = in.device() ? in.device()->bytesAvailable() : 0;
    if (in.status() != QDataStream::Ok || qint64(count) > left / elementBytes) {
        // An error that is already set, such as reading past the end, is kept.
        if (in.status() == QDataStream::Ok)
            in.setStatus(QDataStream::ReadCorruptData);
        return;
    }
    for (quint32 i = 0; i < count; ++i) {
        typename List::value_type element;
        readOne(element);
        // The count check goes by least sizes, so a longer element can still run out of data.
        // Testing before the append keeps a half-read element out of the list.
        if (in.status() != QDataStream::Ok) {
            list.clear();
            return;
        }
        list.append(element);
    }
}

// For elements that have a >> of their own.
template<typename List>
void readList(QDataStream &in, List &list, qint64 elementBytes)
{
    readList(in, list, elementBytes, [&in](typename List::value_type &element) { in >> element; });
}

// The slot length an entry's value holds; false when it holds none in range.
bool slotLengthOf(const QByteArray &value, quint32 &slotLength)
{
    // Exactly the size of a quint32, so the read below cannot run short. `slotLength` is
    // overwritten even when the value turns out to be out of range; the caller passes a scratch
    // object for that reason.
    if (value.size() != 4)
        return false;
    QDataStream number(value);
    setUpProjectStream(number);
    number >> slotLength;
    return slotLength >= vivivu::MinSlotLength && slotLength <= vivivu::MaxSlotLength;
}

} // namespace

// Used for the file and for the small streams inside settings values, so both have one encoding.
// Each of the three settings affects the bytes: double precision, for one, gives the 8 bytes per
// coordinate that NodeBytes counts on.
void setUpProjectStream(QDataStream &stream)
{
    stream.setVersion(QDataStream::Qt_5_14);
    stream.setByteOrder(QDataStream::BigEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

QDataStream &operator<<(QDataStream &out, const FileNodeInfo &node)
{
    return out << node.diagramType << node.pos.x() << node.pos.y() << node.nodeName << node.nodeId
               << node.nodeMac << node.portNum << node.mtu << node.bufferNum;
}

QDataStream &operator<<(QDataStream &out, const FileArrowInfo &arrow)
{
    return out << arrow.linkName << arrow.srcNodeName << arrow.dstNodeName << arrow.srcPort
               << arrow.dstPort << arrow.bandWidth;
}

QDataStream &operator<<(QDataStream &out, const FileVLineInfo &vLine)
{
    // The same layout as writeList, written out here because each element is itself a list that
    // goes through writeList.
    out << vLine.vLineId << quint32(vLine.paths.size());
    for (const QStringList &path : vLine.paths)
        writeList(out, path);
    return out;
}

QDataStream &operator<<(QDataStream &out, const DstNodeInfo &destination)
{
    return out << destination.dstNode << destination.rcvWindowLow << destination.rcvWindowHigh;
}

QDataStream &operator<<(QDataStream &out, const FlowInfo &flow)
{
    out << flow.flowType << flow.flowId << flow.flowPeriod << flow.flowSize << flow.vLineId
        << flow.srcNode << flow.sendWindowLow << flow.sendWindowHigh;
    writeList(out, flow.dstNodes);
    return out;
}

QDataStream &operator<<(QDataStream &out, const PlanningSettings &settings)
{
    const PlanningSettings defaults;
    QList<QPair<quint16, QByteArray>> entries;
    if (settings.slotLength != defaults.slotLength) {
        // The value is packed into a byte array of its own because the array's length is what lets
        // a reader step over a key it does not know. A slot length entry takes 2 + 4 + 4 = 10
        // bytes.
        QByteArray value;
        QDataStream number(&value, QIODevice::WriteOnly);
        setUpProjectStream(number);
        number << settings.slotLength;
        entries.append({SlotLengthKey, value});
    }
    out << quint32(entries.size());
    for (const auto &[key, value] : qAsConst(entries))
        out << key << value;
    return out;
}

QDataStream &operator<<(QDataStream &out, const ProjectData &project)
{
    writeList(out, project.arrows);
    writeList(out, project.nodes);
    writeList(out, project.vLines);
    writeList(out, project.flows);
    // Has to stay last: the reader recognises the block only by bytes remaining after the four
    // lists.
    if (!project.settings.isDefault())
        out << project.settings;
    return out;
}

QDataStream &operator>>(QDataStream &in, FileNodeInfo &node)
{
    // The position is stored as two plain doubles, so it is read into locals and put together
    // afterwards.
    double x = 0;
    double y = 0;
    in >> node.diagramType >> x >> y >> node.nodeName >> node.nodeId >> node.nodeMac >> node.portNum
        >> node.mtu >> node.bufferNum;
    node.pos = QPointF(x, y);
    return in;
}

QDataStream &operator>>(QDataStream &in, FileArrowInfo &arrow)
{
    return in >> arrow.linkName >> arrow.srcNodeName >> arrow.dstNodeName >> arrow.srcPort
           >> arrow.dstPort >> arrow.bandWidth;
}

QDataStream &operator>>(QDataStream &in, FileVLineInfo &vLine)
{
    in >> vLine.vLineId;
    // Each path is a list of names, read with the same guard.
    readList(
        in, vLine.paths, ListBytes, [&in](QStringList &path) { readList(in, path, TextBytes); });
    // A damaged path leaves the stream in error, which makes the outer call empty `paths` as well.
    return in;
}

QDataStream &operator>>(QDataStream &in, DstNodeInfo &destination)
{
    return in >> destination.dstNode >> destination.rcvWindowLow >> destination.rcvWindowHigh;
}

QDataStream &operator>>(QDataStream &in, FlowInfo &flow)
{
    in >> flow.flowType >> flow.flowId >> flow.flowPeriod >> flow.flowSize >> flow.vLineId
        >> flow.srcNode >> flow.sendWindowLow >> flow.sendWindowHigh;
    readList(in, flow.dstNodes, DestinationBytes);
    return in;
}

QDataStream &operator>>(QDataStream &in, PlanningSettings &settings)
{
    // Reset first, so that each failing return below leaves the defaults.
    settings = PlanningSettings();
    QList<QPair<quint16, QByteArray>> entries;
    readList(in, entries, SettingBytes, [&in](QPair<quint16, QByteArray> &entry) {
        in >> entry.first >> entry.second;
    });
    // Values gather in this copy and reach `settings` only when the whole block is good, so one
    // bad entry discards the others too.
    PlanningSettings read;
    bool valid = in.status() == QDataStream::Ok;
    // Other keys fall through without affecting `valid`. If a key comes twice the later value
    // wins, but both must be in range.
    for (const auto &[key, value] : qAsConst(entries)) {
        if (key == SlotLengthKey)
            valid = valid && slotLengthOf(value, read.slotLength);
    }
    if (!valid) {
        if (in.status() == QDataStream::Ok)
            in.setStatus(QDataStream::ReadCorruptData);
        return in;
    }
    settings = read;
    return in;
}

QDataStream &operator>>(QDataStream &in, ProjectData &project)
{
    readList(in, project.arrows, ArrowBytes);
    readList(in, project.nodes, NodeBytes);
    readList(in, project.vLines, VLineBytes);
    readList(in, project.flows, FlowBytes);
    // Files without settings end with the lists.
    project.settings = PlanningSettings();
    // After a damaged list the position in the file means nothing, so the rest is not tried as
    // settings.
    if (in.status() == QDataStream::Ok && in.device() && !in.atEnd())
        in >> project.settings;
    return in;
}
