/*
 * Turns the drawing, the virtual links and the flows into lists of problems and changes none of
 * them. Ports and identifiers are compared in the form the engine reads (portKey, engineId), so
 * two spellings that mean the same to it clash here too; node names are counted without their
 * quotes for the same reason. planningInputProblems indexes the virtual links by identifier first,
 * because the check of a flow's ends needs the link it names. An empty list means that nothing was
 * found.
 */
#include "planningchecks.h"

#include "arrow.h"
#include "core/numbertext.h"
#include "core/ttrecords.h"
#include "diagramitem.h"

#include "diagramscene.h"
#include <QHash>
#include <QPair>
#include <QSet>

#include <limits>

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
    // A port that is not a whole number, such as "a1", is compared by its trimmed text.
    return isNumber ? QString::number(number) : port.trimmed();
}

// An identifier as the engine reads it: a text that is not a number is 0.
uint16_t engineId(const QString &text)
{
    return vivivu::parseU16(text.toStdString());
}

// Adds at most one sentence per path. The length is tested first, which also keeps constLast()
// from being called on an empty path.
void checkPaths(const VLineInfo &vLine, QStringList &problems)
{
    for (const VLineItems &path : vLine.dataPaths) {
        if (path.size() < 3)
            problems.append(QStringLiteral("虚链路 %1 的数据路径 %2 少于三个节点")
                                .arg(vLine.vLineId, vLinePathText(path)));
        else if (path.constLast()->diagramType() != DiagramItem::Host)
            problems.append(QStringLiteral("虚链路 %1 的数据路径 %2 不以终端结束")
                                .arg(vLine.vLineId, vLinePathText(path)));
    }
}

void checkPeriod(const FlowInfo &flow, quint32 slotLength, QStringList &problems)
{
    const uint32_t period = vivivu::parseU32(flow.flowPeriod.toStdString());
    // Zero stands for an unusable period here, so the comparison with the slot is reached only by
    // a real one. With slots of 100 us a period of 50 is reported and one of 100 passes.
    if (period == 0)
        problems.append(QStringLiteral("流 %1 的周期“%2”不是 1 到 4294967295 之间的整数")
                            .arg(flow.flowId, flow.flowPeriod));
    else if (period < slotLength)
        problems.append(
            QStringLiteral("流 %1 的周期 %2 us 短于一个时隙（%3 us）")
                .arg(flow.flowId, QString::number(period), QString::number(slotLength)));
}

void checkWindows(const FlowInfo &flow, QStringList &problems)
{
    const auto check = [&](const QString &field, const QString &bound) {
        // The limits are those of a signed 32-bit integer, so a negative bound is accepted. A text
        // that is no number and a number that is too large get different sentences, and any other
        // result passes without one.
        const vivivu::DecimalReading reading
            = vivivu::readDecimal(bound.toStdString(),
                                  std::numeric_limits<int32_t>::min(),
                                  std::numeric_limits<int32_t>::max());
        if (reading.kind == vivivu::DecimalReading::NotDecimal)
            problems.append(
                QStringLiteral("流 %1 的%2“%3”不是整数").arg(flow.flowId, field, bound));
        else if (reading.kind == vivivu::DecimalReading::OutOfRange)
            problems.append(QStringLiteral("流 %1 的%2 %3 超出 -2147483648 到 2147483647 的范围")
                                .arg(flow.flowId, field, bound.trimmed()));
    };
    check(QStringLiteral("发送窗口下限"), flow.sendWindowLow);
    check(QStringLiteral("发送窗口上限"), flow.sendWindowHigh);
    for (const DstNodeInfo &dst : flow.dstNodes) {
        check(QStringLiteral("接收端 %1 的接收窗口下限").arg(dst.dstNode), dst.rcvWindowLow);
        check(QStringLiteral("接收端 %1 的接收窗口上限").arg(dst.dstNode), dst.rcvWindowHigh);
    }
}

// The talker and the listeners of the flow against the paths of its virtual
// link, by name as the engine finds them.
void checkEnds(const FlowInfo &flow, const VLineInfo &vLine, QStringList &problems)
{
    // The talker has to start every path of the link, whereas a listener needs just one path that
    // ends at it. For a link without paths all_of holds and any_of does not, so the listeners are
    // reported and the talker is not.
    const bool talkerOnPaths
        = std::all_of(vLine.dataPaths.cbegin(), vLine.dataPaths.cend(), [&](const VLineItems &p) {
              return !p.isEmpty() && p.constFirst()->nodeName == flow.srcNode;
          });
    if (!talkerOnPaths)
        problems.append(QStringLiteral("流 %1 的发送端 %2 不是虚链路 %3 的发送端")
                            .arg(flow.flowId, flow.srcNode, vLine.vLineId));
    for (const DstNodeInfo &dst : flow.dstNodes) {
        const bool onPath = std::any_of(
            vLine.dataPaths.cbegin(), vLine.dataPaths.cend(), [&](const VLineItems &p) {
                return !p.isEmpty() && p.constLast()->nodeName == dst.dstNode;
            });
        if (!onPath)
            problems.append(QStringLiteral("流 %1 的接收端 %2 不在虚链路 %3 的数据路径上")
                                .arg(flow.flowId, dst.dstNode, vLine.vLineId));
    }
}

} // namespace

QStringList unusableNodeNames(const DiagramScene &scene, const QList<VLineInfo> &vLineInfoList)
{
    QHash<QString, int> bearers;
    const QList<DiagramItem *> nodes = scene.stackingOrder().nodes;
    // Counts over the whole scene, not just the paths, so a node on a path also clashes with one
    // that no virtual link uses. Nodes named S1 and "S1" (with the quotes) both count under S1,
    // which gives 2 and makes both names unusable.
    for (const DiagramItem *node : nodes)
        ++bearers[engineName(node->nodeName)];
    QStringList names;
    for (const VLineInfo &vLine : vLineInfoList) {
        for (const VLineItems &path : vLine.dataPaths) {
            for (const DiagramItem *node : path) {
                const QString &name = node->nodeName;
                const bool unusable = name.isEmpty() || name.contains(QLatin1Char(','))
                                      || name.contains(QLatin1Char('"'))
                                      || bearers.value(engineName(name)) > 1;
                // The test against names keeps a node shared by several paths from being listed
                // again, and appending keeps the order of the paths.
                if (unusable && !names.contains(name))
                    names.append(name);
            }
        }
    }
    return names;
}

QStringList linkPortProblems(const DiagramScene &scene)
{
    QStringList problems;
    QHash<QPair<const DiagramItem *, QString>, int> users;
    const auto usePort = [&](const DiagramItem *node, const QString &port) {
        // Comparing with exactly 2 reports a shared port once, at its second use; a third or
        // fourth link adds no further sentence. The key holds the node's address, so two nodes
        // with the same name do not share their ports.
        if (++users[qMakePair(node, portKey(port))] == 2)
            problems.append(QStringLiteral("节点 %1 的端口 %2 被多条链路使用")
                                .arg(node->nodeName, port.trimmed()));
    };
    const QList<Arrow *> bottomFirst = scene.stackingOrder().links;
    for (const Arrow *link : bottomFirst) {
        if (link->srcPort.trimmed().isEmpty() || link->dstPort.trimmed().isEmpty()) {
            problems.append(QStringLiteral("链路 %1—%2 的端口号为空")
                                .arg(link->srcNodeName, link->dstNodeName));
            // Neither end of such a link is counted, so a port it does fill in cannot be reported
            // as shared because of it.
            continue;
        }
        usePort(link->startNode(), link->srcPort);
        usePort(link->endNode(), link->dstPort);
    }
    return problems;
}

QStringList planningInputProblems(const QList<VLineInfo> &vLines,
                                  const QList<FlowInfo> &flows,
                                  const PlanningSettings &settings)
{
    QStringList problems;
    // Holds pointers into vLines, which stay valid because the list is not changed during the
    // call.
    QHash<uint16_t, const VLineInfo *> vLineById;
    for (const VLineInfo &vLine : vLines) {
        checkPaths(vLine, problems);
        // The first link with an identifier stays in the index, and flows are checked against that
        // one. Texts that are not numbers all read as 0, so links named "a" and "b" count as
        // duplicates.
        if (vLineById.contains(engineId(vLine.vLineId)))
            problems.append(QStringLiteral("虚链路 id %1 重复").arg(vLine.vLineId));
        else
            vLineById.insert(engineId(vLine.vLineId), &vLine);
    }
    QSet<uint16_t> flowIds;
    for (const FlowInfo &flow : flows) {
        // Only time-triggered flows are planned.
        if (flow.flowType != QLatin1String("TT"))
            continue;
        checkPeriod(flow, settings.slotLength, problems);
        checkWindows(flow, problems);
        // Flows of other types were skipped above, so an identifier shared with one of them is not
        // reported.
        if (flowIds.contains(engineId(flow.flowId)))
            problems.append(QStringLiteral("流 id %1 重复").arg(flow.flowId));
        flowIds.insert(engineId(flow.flowId));
        // value() gives a null pointer for an identifier that is not in the index.
        const VLineInfo *vLine = vLineById.value(engineId(flow.vLineId));
        if (!vLine)
            problems.append(
                QStringLiteral("流 %1 的虚链路 %2 不存在").arg(flow.flowId, flow.vLineId));
        else
            checkEnds(flow, *vLine, problems);
    }
    return problems;
}
