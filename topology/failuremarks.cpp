/*
 * Turns a failure record into pointers to the drawn items it concerns and one sentence for the
 * user. failureMarksFor() first lets mark() look up the record's positions in the item lists, and
 * one position that does not fit discards the whole result. Only then does sentenceFor() word the
 * failure, using the name of the node that was found. Lookups return an optional pointer: nullopt
 * means the position does not fit, a null pointer inside means that nothing was named.
 */
#include "failuremarks.h"

#include "arrow.h"
#include "diagramitem.h"

#include <algorithm>
#include <optional>

using vivivu::FailureKind;
using vivivu::FailureRecord;
using vivivu::NodePosition;

namespace {

template<typename T>
bool contains(const std::vector<T *> &items, const T *item)
{
    return std::find(items.cbegin(), items.cend(), item) != items.cend();
}

// The node at the position; nothing when the position lies outside the lists
// (a missing position is null inside).
std::optional<DiagramItem *> nodeAt(const NodePosition &position, const InputItems &items)
{
    const std::vector<DiagramItem *> *list = nullptr;
    switch (position.list) {
    case NodePosition::List::None:
        return nullptr;
    case NodePosition::List::Hosts:
        list = &items.hosts;
        break;
    case NodePosition::List::Switches:
        list = &items.switches;
        break;
    }
    // With 3 hosts, indexes 0 to 2 fit; -1 and 3 give nullopt. The sign is tested before the cast,
    // which would turn -1 into a huge number.
    if (!list || position.index < 0 || size_t(position.index) >= list->size())
        return std::nullopt;
    return (*list)[size_t(position.index)];
}

// The link at the index; null for -1, nothing outside the list.
std::optional<Arrow *> linkAt(int32_t index, const InputItems &items)
{
    if (index == -1)
        return nullptr;
    if (index < 0 || size_t(index) >= items.links.size())
        return std::nullopt;
    return items.links[size_t(index)];
}

// An overload or a search limit that names both node and port points at that one spot, so its
// paths stay unmarked; with node 4 and port -1 they are marked.
bool marksPaths(const FailureRecord &record)
{
    switch (record.kind) {
    case FailureKind::PortOverload:
    case FailureKind::Limit:
        return record.node < 0 || record.port < 0;
    default:
        return true;
    }
}

// Fills the marks of the record; false when a position does not fit.
bool mark(const FailureRecord &record, const InputItems &items, FailureMarks &marks)
{
    // record.node only tells whether a node is named; the item comes from nodePosition, and a null
    // one there fails the record.
    if (record.node >= 0) {
        const std::optional<DiagramItem *> node = nodeAt(record.nodePosition, items);
        if (!node || !*node)
            return false;
        marks.node = *node;
    }
    // A link of -1 is acceptable here and leaves marks.link null.
    const std::optional<Arrow *> link = linkAt(record.link, items);
    if (!link)
        return false;
    marks.link = *link;
    if (!marksPaths(record))
        return true;
    for (const vivivu::FailurePath &path : record.paths) {
        // In a path of three hops a null link is accepted at index 2, as 2 + 1 is not below 3, but
        // fails the record at index 0 or 1.
        for (size_t i = 0; i < path.size(); ++i) {
            const vivivu::FailureHop &hop = path[i];
            const std::optional<DiagramItem *> node = nodeAt(hop.position, items);
            const std::optional<Arrow *> next = linkAt(hop.link, items);
            // Every hop but the listener's has the link to the next node.
            if (!node || !*node || !next || (!*next && i + 1 < path.size()))
                return false;
            // Paths may share hops, and the failing node may lie on them. Skipping both keeps an
            // item from being listed twice, and the first meeting fixes its place in the order.
            if (*node != marks.node && !contains(marks.pathNodes, *node))
                marks.pathNodes.push_back(*node);
            if (*next && *next != marks.link && !contains(marks.pathLinks, *next))
                marks.pathLinks.push_back(*next);
        }
    }
    return true;
}

QString instanceText(const FailureRecord &record)
{
    return QStringLiteral("流 %1 序号 %2").arg(record.flow).arg(record.seq);
}

// "节点 s1 端口 3", the listener's "入端口", or the node alone.
QString portText(const FailureRecord &record, const DiagramItem &node)
{
    if (record.port < 0)
        return QStringLiteral("节点 %1").arg(node.nodeName);
    const QString format
        = record.inport ? QStringLiteral("节点 %1 入端口 %2") : QStringLiteral("节点 %1 端口 %2");
    // One arg() for both: a name may hold "%2" itself.
    return format.arg(node.nodeName, QString::number(record.port));
}

QString windowText(const FailureRecord &record)
{
    if (!record.window)
        return QString();
    return QStringLiteral("（窗口 [%1,%2] 时隙）")
        .arg(record.window->start)
        .arg(record.window->end);
}

// The instance a rule weighs beside the failing one, when there is one.
QString otherInstanceText(const FailureRecord &record)
{
    // One instance alone has no counterpart; the second entry is the one named here.
    if (record.instances.size() < 2)
        return QString();
    const vivivu::InstanceId &other = record.instances[1];
    return QStringLiteral("（与流 %1 序号 %2 冲突）").arg(other.flow).arg(other.seq);
}

// ImpossibleAlone, Window and Limit have a wording without a node; the other kinds give an empty
// text when no node is marked.
QString sentenceFor(const FailureRecord &record, const DiagramItem *node)
{
    const int count = int(record.instances.size());
    switch (record.kind) {
    case FailureKind::None:
        break;
    case FailureKind::NoFreeSlot:
        if (node)
            return instanceText(record) + QStringLiteral(" 在") + portText(record, *node)
                   + QStringLiteral(" 无空闲时隙") + windowText(record);
        break;
    case FailureKind::PlanCheckRule:
        if (node)
            return instanceText(record) + QStringLiteral(" 在") + portText(record, *node)
                   + QStringLiteral(" 违反规划检查规则") + otherInstanceText(record)
                   + windowText(record);
        break;
    case FailureKind::PortOverload:
        if (!node)
            break;
        if (record.window) {
            // Both ends count: window [5,7] has 3 slots. Widening the end first makes the
            // subtraction a 64-bit one.
            const qint64 slotCount = qint64(record.window->end) - record.window->start + 1;
            // The arg() calls bind to the literal alone, before the join, so a "%1" in the node's
            // name is not filled in.
            return portText(record, *node)
                   + QStringLiteral(" 过载：%1 个实例需要时隙 [%2,%3] 中的时隙，但该区间只有 %4 "
                                    "个时隙")
                         .arg(count)
                         .arg(record.window->start)
                         .arg(record.window->end)
                         .arg(slotCount);
        }
        return portText(record, *node)
               + QStringLiteral(" 过载：%1 个实例在重复的周期中没有足够的时隙").arg(count);
    case FailureKind::SqueezedOut:
        // The count includes the squeezed-out instance itself: 4 instances mean 3 others, and an
        // empty list gives 0 instead of -1.
        if (node)
            return instanceText(record) + QStringLiteral(" 在") + portText(record, *node)
                   + QStringLiteral(" 被该端口的其他 %1 个实例挤出，无空闲时隙")
                         .arg(std::max(count - 1, 0))
                   + windowText(record);
        break;
    case FailureKind::ImpossibleAlone: {
        const QString others
            = count > 1 ? QStringLiteral("（共 %1 个实例无法单独规划）").arg(count) : QString();
        if (node)
            return instanceText(record) + QStringLiteral(" 即使单独规划，在")
                   + portText(record, *node) + QStringLiteral(" 也无可行时隙") + windowText(record)
                   + others;
        return instanceText(record) + QStringLiteral(" 即使单独规划也无可行时隙") + others;
    }
    case FailureKind::Window:
        if (node)
            return QStringLiteral("流 %1 在").arg(record.flow) + portText(record, *node)
                   + QStringLiteral(" 的发送窗口被接收窗口收窄为空") + windowText(record);
        return QStringLiteral("流 %1 的发送窗口被接收窗口收窄为空").arg(record.flow)
               + windowText(record);
    case FailureKind::Limit:
        if (node)
            return QStringLiteral("搜索规划器在限制内未找到可行方案，争用最多的是")
                   + portText(record, *node);
        return QStringLiteral("搜索规划器在限制内未找到可行方案");
    }
    return QString();
}

} // namespace

bool FailureMarks::empty() const
{
    return !node && !link && pathNodes.empty() && pathLinks.empty();
}

FailureMarks failureMarksFor(const FailureRecord &record, const InputItems &items)
{
    FailureMarks marks;
    // mark() may have filled part of `marks` before it fails, so a fresh empty value is returned
    // in its place.
    if (!record.failed() || !record.resolved || !mark(record, items, marks))
        return FailureMarks();
    if (marks.empty())
        return marks;
    marks.sentence = sentenceFor(record, marks.node);
    return marks;
}
