/*
 * Turns requested edits into commands on the undo stack; QUndoStack::push runs the command's redo
 * at once, so the change is made when the call returns. putNode, takeNode, putLink and takeLink
 * are the ends the commands work through, and they change the document's own list and the scene
 * together. Loading a drawing and replacing a list or the settings use no command: they empty the
 * stack first and then write the new state directly.
 */
#include "networkdocument.h"

#include "arrow.h"
#include "deletionrefusals.h"
#include "diagramitem.h"
#include "diagramscene.h"
#include "drawingcommands.h"
#include "itemcommands.h"
#include "listcommands.h"
#include "settingscommands.h"
#include "vlinkflowlists.h"

#include <algorithm>

namespace {
// Takes the list by value and sorts that copy, so the document's order stays as it is. The stable
// sort keeps items of equal zValue in document order: A, B, C with the values 1, 0, 1 come out as
// B, A, C.
template<typename Item>
QList<Item *> byStacking(QList<Item *> items)
{
    std::stable_sort(items.begin(), items.end(), [](const Item *a, const Item *b) {
        return a->zValue() < b->zValue();
    });
    return items;
}
} // namespace

NetworkDocument::NetworkDocument(DiagramScene &scene, VLinkFlowLists &lists, QObject *parent)
    : QObject(parent)
    , myScene(scene)
    , myLists(lists)
{
    myScene.setDocument(this);
    // A planning failure shown on the drawing was found in the network as it
    // was: any step, done or taken back, ends what the marks say.
    connect(&stack, &QUndoStack::indexChanged, &myScene, &DiagramScene::clearFailureMarks);
}

NetworkDocument::~NetworkDocument()
{
    // The commands delete the items they hold off the scene.
    stack.clear();
    // The scene outlives the document, so it must not keep a pointer to it. This comes after the
    // clearing, during which the scene can still reach the document.
    myScene.setDocument(nullptr);
}

DrawingItems NetworkDocument::stackingOrder() const
{
    return {byStacking(nodeList), byStacking(linkList)};
}

void NetworkDocument::insertNode(DiagramItem *node)
{
    stack.push(new InsertNodeCommand(*this, node));
}

void NetworkDocument::insertLink(Arrow *link)
{
    stack.push(new InsertLinkCommand(*this, link));
}

void NetworkDocument::deleteItems(const QList<DiagramItem *> &nodes, const QList<Arrow *> &links)
{
    // An empty selection leaves the stack alone, so the user gets no undo step without an effect,
    // and steps that could be redone are not dropped by a push.
    if (nodes.isEmpty() && links.isEmpty())
        return;
    stack.push(new DeleteItemsCommand(*this, nodes, links));
}

void NetworkDocument::moveNodes(const QList<NodeMove> &moves)
{
    if (!moves.isEmpty())
        stack.push(new MoveNodesCommand(moves));
}

void NetworkDocument::restackNode(DiagramItem *node, qreal zValue)
{
    if (node->zValue() != zValue)
        stack.push(new RestackNodeCommand(node, zValue));
}

void NetworkDocument::editNode(DiagramItem *node, const NodeProperties &properties)
{
    if (properties.sameAs(NodeProperties::of(*node)))
        myScene.noteDrawingEdited();
    else
        stack.push(new EditNodeCommand(*this, node, properties));
}

void NetworkDocument::editLink(Arrow *link, const LinkProperties &properties)
{
    if (properties.sameAs(LinkProperties::of(*link)))
        myScene.noteDrawingEdited();
    else
        stack.push(new EditLinkCommand(*this, link, properties));
}

void NetworkDocument::addVLine(const VLineInfo &vLine)
{
    stack.push(new AddVLineCommand(myLists, vLine));
}

void NetworkDocument::deleteVLines(const QList<int> &rows)
{
    // The result is tested only for being empty; the command receives the rows as they were
    // passed.
    if (!descendingRows(rows, myLists.vLineInfoList().size()).isEmpty())
        stack.push(new DeleteVLinesCommand(myLists, rows));
}

void NetworkDocument::addFlow(const FlowInfo &flow)
{
    stack.push(new AddFlowCommand(myLists, flow));
}

void NetworkDocument::deleteFlows(const QList<int> &rows)
{
    if (!descendingRows(rows, myLists.flowInfoList().size()).isEmpty())
        stack.push(new DeleteFlowsCommand(myLists, rows));
}

void NetworkDocument::replaceVLines(const QList<VLineInfo> &vLines)
{
    // Commands left on the stack would refer to rows of the old list, and undoing a deletion would
    // write its old copy over the new entries, so the stack is emptied before the list is
    // replaced.
    startOver();
    myLists.setVLines(vLines);
}

void NetworkDocument::replaceFlows(const QList<FlowInfo> &flows)
{
    startOver();
    myLists.setFlows(flows);
}

void NetworkDocument::changePlanningSettings(const PlanningSettings &settings)
{
    if (settings != myLists.planningSettings())
        stack.push(new ChangePlanningSettingsCommand(myLists, settings));
}

void NetworkDocument::replacePlanningSettings(const PlanningSettings &settings)
{
    startOver();
    myLists.setPlanningSettings(settings);
}

QString NetworkDocument::nodeDeletionRefusal(const QList<DiagramItem *> &nodes,
                                             const QList<VLineItems> &pathsBeingEdited) const
{
    // The leading :: selects the free function; without it the name would find this member, which
    // takes no list of virtual links.
    return ::nodeDeletionRefusal(myLists.vLineInfoList(), nodes, pathsBeingEdited);
}

QString NetworkDocument::linkDeletionRefusal(const QList<Arrow *> &links,
                                             const QList<VLineItems> &pathsBeingEdited) const
{
    return ::linkDeletionRefusal(myLists.vLineInfoList(), links, pathsBeingEdited);
}

void NetworkDocument::loadDrawing(const QList<FileNodeInfo> &nodes,
                                  const QList<FileArrowInfo> &arrows)
{
    // Runs before the new items are built, so the old commands, and the items they hold off the
    // scene, are gone by then.
    startOver();
    const DrawingItems built = myScene.buildByProjectFile(nodes, arrows);
    nodeList = built.nodes;
    linkList = built.links;
    // Needs nodeList to be filled already. Whatever identifiers the nodes were built with are
    // overwritten here.
    renumberNodeIds();
}

void NetworkDocument::startOver()
{
    stack.clear();
    // An empty stack cleared again announces no step.
    myScene.clearFailureMarks();
}

// Walks a sorted copy, so only the identifiers change and not the document's order: nodes with the
// stacking values 2, 0, 1 get the identifiers 2, 0, 1, whatever they had before.
void NetworkDocument::renumberNodeIds()
{
    int k = 0;
    const QList<DiagramItem *> bottomFirst = byStacking(nodeList);
    for (DiagramItem *node : bottomFirst)
        node->nodeId = QString::number(k++);
}

NetworkDocument::NodeIds NetworkDocument::nodeIds() const
{
    NodeIds ids;
    for (DiagramItem *node : nodeList)
        ids.insert(node, node->nodeId);
    return ids;
}

// Dereferences the pointers kept as keys, so every node in the snapshot must still exist. A node
// that is not in the snapshot keeps its present identifier.
void NetworkDocument::restoreNodeIds(const NodeIds &ids)
{
    for (auto it = ids.cbegin(); it != ids.cend(); ++it)
        it.key()->nodeId = it.value();
}

// A negative index means a new node and appends it: with three nodes in the list, -1 becomes
// position 3. Any other index must lie between 0 and the list's size.
void NetworkDocument::putNode(DiagramItem *node, int index)
{
    nodeList.insert(index < 0 ? nodeList.size() : index, node);
    myScene.putNode(node);
}

// The node must be in the document's list, because the index found is used unchecked. The index
// returned is the one putNode needs to restore the position.
int NetworkDocument::takeNode(DiagramItem *node)
{
    const int index = nodeList.indexOf(node);
    nodeList.removeAt(index);
    myScene.takeNode(node);
    return index;
}

void NetworkDocument::putLink(Arrow *link, const LinkPlace &place)
{
    linkList.insert(place.index < 0 ? linkList.size() : place.index, link);
    myScene.putLink(link, {place.startSlot, place.endSlot});
}

// Handing the returned place to putLink restores the link. Several links must go back in the
// reverse order: from a, b, c, taking b and then c gives index 1 both times, and only c first and
// then b rebuilds a, b, c.
NetworkDocument::LinkPlace NetworkDocument::takeLink(Arrow *link)
{
    const int index = linkList.indexOf(link);
    linkList.removeAt(index);
    const LinkSlots ends = myScene.takeLink(link);
    return {index, ends.start, ends.end};
}
