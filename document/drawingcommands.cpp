/*
 * Puts nodes and links into the document and takes them off again, as steps on an undo stack. The
 * stack runs redo when a command is pushed, so the constructors only record state and leave the
 * drawing alone. A flag in each command tells whether the document or the command holds the items,
 * and the destructor deletes them only in the second case. Nodes go in before links and come out
 * after them, and node identifiers are restored from a copy on undo.
 */
#include "drawingcommands.h"

#include "arrow.h"
#include "diagramitem.h"
#include "vlinkflowlists.h"

// The identifiers are copied here, before the first redo adds the node, so they describe the
// document without it.
InsertNodeCommand::InsertNodeCommand(NetworkDocument &document, DiagramItem *node)
    : QUndoCommand(QStringLiteral("插入节点"))
    , document(document)
    , node(node)
    , idsBefore(document.nodeIds())
{}

// A command that was undone, or never done, is the last holder of its node; while the node is on
// the scene it must not be deleted here.
InsertNodeCommand::~InsertNodeCommand()
{
    if (!onScene)
        delete node;
}

void InsertNodeCommand::redo()
{
    // A new node goes to the end of the document's list, and back there on
    // redo: everything after it in the list was undone before it.
    document.putNode(node, -1);
    document.renumberNodeIds();
    onScene = true;
}

void InsertNodeCommand::undo()
{
    // The node leaves first, since the saved identifiers belong to the list without it.
    document.takeNode(node);
    document.restoreNodeIds(idsBefore);
    onScene = false;
}

InsertLinkCommand::InsertLinkCommand(NetworkDocument &document, Arrow *link)
    : QUndoCommand(QStringLiteral("插入链路"))
    , document(document)
    , link(link)
{}

InsertLinkCommand::~InsertLinkCommand()
{
    if (!onScene)
        delete link;
}

void InsertLinkCommand::redo()
{
    // On the first redo the place is the default one; later it is where the last undo took the
    // link from.
    document.putLink(link, place);
    onScene = true;
}

void InsertLinkCommand::undo()
{
    place = document.takeLink(link);
    onScene = false;
}

// Counts both kinds of item: two nodes and the link between them read as 3.
PasteItemsCommand::PasteItemsCommand(NetworkDocument &document, const DrawingItems &items)
    : QUndoCommand(QStringLiteral("粘贴 %1 个对象").arg(items.nodes.size() + items.links.size()))
    , document(document)
    , items(items)
    , idsBefore(document.nodeIds())
{}

PasteItemsCommand::~PasteItemsCommand()
{
    if (onScene)
        return;
    // Links point at their end nodes, so they are deleted while those nodes still exist.
    qDeleteAll(items.links);
    qDeleteAll(items.nodes);
}

void PasteItemsCommand::redo()
{
    // The nodes go in first, so that each link finds both its ends in the document.
    for (DiagramItem *node : qAsConst(items.nodes))
        document.putNode(node, -1);
    for (Arrow *link : qAsConst(items.links))
        document.putLink(link, NetworkDocument::LinkPlace());
    document.renumberNodeIds();
    onScene = true;
}

void PasteItemsCommand::undo()
{
    // Links first: a node leaves the scene only without links.
    for (int i = items.links.size() - 1; i >= 0; --i)
        document.takeLink(items.links.at(i));
    for (int i = items.nodes.size() - 1; i >= 0; --i)
        document.takeNode(items.nodes.at(i));
    document.restoreNodeIds(idsBefore);
    onScene = false;
}

namespace {
// The links given and those of the nodes, each once, in that order.
QList<Arrow *> linksGoingWith(const QList<DiagramItem *> &nodes, const QList<Arrow *> &links)
{
    // A link between two chosen nodes is met at both ends, and may be chosen itself as well. It
    // must still appear once, or it would be taken off and deleted twice.
    QList<Arrow *> all;
    const auto add = [&all](Arrow *link) {
        if (!all.contains(link))
            all.append(link);
    };
    for (Arrow *link : links)
        add(link);
    for (DiagramItem *node : nodes) {
        const QList<Arrow *> attached = node->arrows();
        for (Arrow *link : attached)
            add(link);
    }
    return all;
}

// Totals the data paths of all the virtual links, so that DeleteItemsCommand can notice paths lost
// while its nodes were taken.
int pathCount(const QList<VLineInfo> &vLines)
{
    int count = 0;
    for (const VLineInfo &vLine : vLines)
        count += vLine.dataPaths.size();
    return count;
}
} // namespace

// The title counts what the caller chose, not the links that go along: one node with three links
// reads as 1, while four items are taken.
DeleteItemsCommand::DeleteItemsCommand(NetworkDocument &document,
                                       const QList<DiagramItem *> &nodes,
                                       const QList<Arrow *> &links)
    : QUndoCommand(QStringLiteral("删除 %1 个对象").arg(nodes.size() + links.size()))
    , document(document)
    , nodes(nodes)
    , links(linksGoingWith(nodes, links))
{}

// The flag works the other way round from the insertions: after redo the command holds the items,
// after undo the document does.
DeleteItemsCommand::~DeleteItemsCommand()
{
    if (!taken)
        return;
    qDeleteAll(links);
    qDeleteAll(nodes);
}

void DeleteItemsCommand::redo()
{
    // Both copies are renewed on every redo and must be made before anything is taken, as taking
    // nodes can change the virtual links too.
    idsBefore = document.nodeIds();
    vLinesBefore = document.lists().vLineInfoList();
    linkPlaces.clear();
    // Place i belongs to link i, which undo relies on; the nodes below keep to the same rule.
    for (Arrow *link : qAsConst(links))
        linkPlaces.append(document.takeLink(link));
    nodePlaces.clear();
    for (DiagramItem *node : qAsConst(nodes))
        nodePlaces.append(document.takeNode(node));
    // The identifiers follow the nodes that are left.
    if (!nodes.isEmpty())
        document.renumberNodeIds();
    // Compares totals only: 5 paths before and 4 after set the flag.
    pathsDropped = pathCount(document.lists().vLineInfoList()) != pathCount(vLinesBefore);
    taken = true;
}

void DeleteItemsCommand::undo()
{
    // In the reverse order of taking, each place is the one it was taken from.
    for (int i = nodes.size() - 1; i >= 0; --i)
        document.putNode(nodes.at(i), nodePlaces.at(i));
    for (int i = links.size() - 1; i >= 0; --i)
        document.putLink(links.at(i), linkPlaces.at(i));
    document.restoreNodeIds(idsBefore);
    // The virtual links are replaced only if a path was lost; otherwise they are left untouched.
    if (pathsDropped)
        document.lists().setVLines(vLinesBefore);
    taken = false;
}
