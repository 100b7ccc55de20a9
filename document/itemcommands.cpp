/*
 * Changes items that stay on the scene, so these commands hold plain pointers and delete nothing.
 * Each stores the values of both sides, or an offset, and redo and undo write one side or the
 * other. Moving and restacking act on the nodes directly; the two edits also tell the scene that
 * the drawing changed, and a node's new name is carried on to its links and the flows.
 */
#include "itemcommands.h"

#include "arrow.h"
#include "diagramitem.h"
#include "diagramscene.h"
#include "vlinkflowlists.h"

MoveNodesCommand::MoveNodesCommand(const QList<NodeMove> &moves)
    : QUndoCommand(QStringLiteral("移动节点"))
    , moves(moves)
{}

// Sets absolute positions, so running it on nodes that are already there changes nothing.
void MoveNodesCommand::redo()
{
    for (const NodeMove &move : qAsConst(moves))
        move.node->setPos(move.to);
}

void MoveNodesCommand::undo()
{
    for (const NodeMove &move : qAsConst(moves))
        move.node->setPos(move.from);
}

NudgeNodesCommand::NudgeNodesCommand(const QList<DiagramItem *> &nodes, const QPointF &offset)
    : QUndoCommand(QStringLiteral("移动节点"))
    , nodes(nodes)
    , offset(offset)
{}

// The move is relative, so each redo has to be matched by exactly one undo.
void NudgeNodesCommand::redo()
{
    for (DiagramItem *node : qAsConst(nodes))
        node->moveBy(offset.x(), offset.y());
}

void NudgeNodesCommand::undo()
{
    for (DiagramItem *node : qAsConst(nodes))
        node->moveBy(-offset.x(), -offset.y());
}

// The stack offers two commands for merging only if their ids are equal and not -1. The cast in
// mergeWith relies on this, so no other command on the same stack may return 1.
int NudgeNodesCommand::id() const
{
    return 1;
}

bool NudgeNodesCommand::mergeWith(const QUndoCommand *other)
{
    // The stack asks only of the command on its top, after `other` is done.
    const auto *next = static_cast<const NudgeNodesCommand *>(other);
    // The lists must match in order too; the same nodes listed differently stay a separate step.
    if (next->nodes != nodes)
        return false;
    // The other command has already moved the nodes, so only the sum is kept: two presses of (5,
    // 0) give (10, 0), which one undo takes back. A press of (-5, 0) after (5, 0) leaves nothing,
    // and the stack drops the step.
    offset += next->offset;
    // Back where they started: no step at all.
    setObsolete(offset.isNull());
    return true;
}

// The former height is read from the node here, so the caller must not have changed it yet.
RestackNodeCommand::RestackNodeCommand(DiagramItem *node, qreal zValue)
    : QUndoCommand(QStringLiteral("调整层次"))
    , node(node)
    , before(node->zValue())
    , after(zValue)
{}

void RestackNodeCommand::redo()
{
    node->setZValue(after);
}

void RestackNodeCommand::undo()
{
    node->setZValue(before);
}

EditNodeCommand::EditNodeCommand(NetworkDocument &document,
                                 DiagramItem *node,
                                 const NodeProperties &properties)
    : QUndoCommand(QStringLiteral("编辑节点"))
    , document(document)
    , node(node)
    , before(NodeProperties::of(*node))
    , after(properties)
    , flowsBefore(document.lists().flowInfoList())
{
    // Kept as source and destination in that order; undo writes them back by position.
    const QList<Arrow *> links = node->arrows();
    for (Arrow *link : links)
        linkEnds.append({link, {link->srcNodeName, link->dstNodeName}});
}

// Serves both directions: formerName is the name the node bears until this call, taken from the
// side being left.
void EditNodeCommand::apply(const NodeProperties &properties, const QString &formerName)
{
    properties.applyTo(*node);
    for (const auto &entry : qAsConst(linkEnds)) {
        Arrow *link = entry.first;
        // Only the end at which this node sits gets the name; the other end keeps its text.
        if (link->startNode() == node)
            link->srcNodeName = node->nodeName;
        else if (link->endNode() == node)
            link->dstNodeName = node->nodeName;
    }
    // The drawing is no longer what a planning failure shown on it was found
    // in.
    document.scene().noteDrawingEdited();
    // Listeners and flows hear of it only when the name really changed, and by then the node
    // already bears the new one.
    if (node->nodeName != formerName) {
        emit document.scene().nodeRenamed(node, formerName);
        document.lists().followNodeRename(node);
    }
}

void EditNodeCommand::redo()
{
    apply(after, before.nodeName);
}

void EditNodeCommand::undo()
{
    apply(before, after.nodeName);
    // apply() has just written the node's name to its links, but their texts may have differed
    // from it before the edit. If a link's source text was empty beside a node "A", this loop
    // brings the empty text back.
    for (const auto &entry : qAsConst(linkEnds)) {
        entry.first->srcNodeName = entry.second.first;
        entry.first->dstNodeName = entry.second.second;
    }
    // The whole former list comes back, replacing what followNodeRename made of it; without a
    // rename the flows were not touched.
    if (before.nodeName != after.nodeName)
        document.lists().setFlows(flowsBefore);
}

// The former properties are read from the link here, so it must still be unedited when the command
// is made.
EditLinkCommand::EditLinkCommand(NetworkDocument &document,
                                 Arrow *link,
                                 const LinkProperties &properties)
    : QUndoCommand(QStringLiteral("编辑链路"))
    , document(document)
    , link(link)
    , before(LinkProperties::of(*link))
    , after(properties)
{}

void EditLinkCommand::redo()
{
    after.applyTo(*link);
    document.scene().noteDrawingEdited();
}

void EditLinkCommand::undo()
{
    before.applyTo(*link);
    document.scene().noteDrawingEdited();
}
