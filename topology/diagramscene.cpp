/*
 * Carries pointer gestures and project records through to items on the scene. A gesture only
 * prepares a node, a link or a list of moves and hands it to the installed document, while a
 * rebuild places its items directly and returns them. Nodes loaded from a project are also entered
 * in a name directory shared by all scenes, which does not own them, so code that removes a node
 * must drop its entry as well. Removal has a fixed order: announce the item, forget its name, then
 * take it off. During a rebuild the links are announced before the nodes.
 */
#include "diagramscene.h"

#include "arrow.h"

#include <QDebug>
#include <QFontMetrics>
#include <QGraphicsLineItem>
#include <QGraphicsSceneMouseEvent>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {
// The one directory of the process, made on the first call. Its values are plain pointers that
// nothing here keeps alive, so an entry must go before its node is deleted.
QHash<QString, DiagramItem *> &nodeDirectory()
{
    static QHash<QString, DiagramItem *> directory;
    return directory;
}

// Far below the default stacking value of 0, so that where a node and a link overlap, a search
// from the top down meets the node first.
const qreal LinkStackingValue = -1000;

const QRectF LeastSceneRect(0, 0, 5000, 5000);
// Room beyond the outermost items.
constexpr qreal SceneMargin = 200;
} // namespace

DiagramScene::DiagramScene(QMenu *itemMenu, QMenu *linkMenu, QObject *parent)
    : QGraphicsScene(parent)
    , myItemMenu(itemMenu)
    , myLinkMenu(linkMenu)
{
    setSceneRect(LeastSceneRect);
}

DiagramScene::~DiagramScene()
{
    // The base class deletes the items only after this body has run, so every node can still be
    // asked for its scene. Entries that belong to another scene stay.
    QHash<QString, DiagramItem *> &directory = nodeDirectory();
    for (auto it = directory.begin(); it != directory.end();) {
        if (it.value()->scene() == this)
            it = directory.erase(it);
        else
            ++it;
    }
}

const QHash<QString, DiagramItem *> &DiagramScene::nodesByName()
{
    return nodeDirectory();
}

void DiagramScene::setMode(Mode mode)
{
    myMode = mode;
}

void DiagramScene::setItemType(DiagramItem::DiagramType type)
{
    myItemType = type;
}

DrawingItems DiagramScene::stackingOrder() const
{
    return myDocument ? myDocument->stackingOrder() : DrawingItems();
}

QList<DiagramItem *> DiagramScene::selectedNodes() const
{
    // Filters the document's order instead of using selectedItems(), which promises no order.
    // Without a document the result is empty, whatever is selected.
    QList<DiagramItem *> selected;
    const QList<DiagramItem *> all = stackingOrder().nodes;
    for (DiagramItem *node : all) {
        if (node->isSelected())
            selected.append(node);
    }
    return selected;
}

void DiagramScene::setLabelFont(const QFont &font)
{
    // Kept for createNode() and createLink(), which give it to later items; the loop below reaches
    // those already on the scene.
    myLabelFont = font;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        if (item->type() == DiagramItem::Type)
            static_cast<DiagramItem *>(item)->setLabelFont(font);
        else if (item->type() == Arrow::Type)
            static_cast<Arrow *>(item)->setLabelFont(font);
    }
    update();
}

void DiagramScene::setTextColor(const QColor &color)
{
    myLabelColor = color;
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        if (item->type() == DiagramItem::Type)
            static_cast<DiagramItem *>(item)->setLabelColor(color);
        else if (item->type() == Arrow::Type)
            static_cast<Arrow *>(item)->setLabelColor(color);
    }
    update();
}

void DiagramScene::setLineColor(const QColor &color)
{
    myLineColor = color;
    const QList<QGraphicsItem *> selection = selectedItems();
    if (!selection.isEmpty() && selection.constFirst()->type() == Arrow::Type) {
        static_cast<Arrow *>(selection.constFirst())->setLineColor(color);
        update();
    }
}

void DiagramScene::setNodeDeletionCheck(NodeDeletionCheck check)
{
    nodeDeletionCheck = std::move(check);
}

bool DiagramScene::mayDeleteNodes(const QList<DiagramItem *> &nodes) const
{
    // With no check installed every deletion is allowed.
    return !nodeDeletionCheck || nodeDeletionCheck(nodes);
}

void DiagramScene::setLinkDeletionCheck(LinkDeletionCheck check)
{
    linkDeletionCheck = std::move(check);
}

bool DiagramScene::mayDeleteLinks(const QList<Arrow *> &links) const
{
    return !linkDeletionCheck || linkDeletionCheck(links);
}

void DiagramScene::showFailureMarks(const FailureMarks &marks)
{
    clearFailureMarks();
    // The marks may name items that have since been deleted. Their addresses are only looked up
    // among the live items, and no pointer is followed before it has been found there. Null
    // passes, since a failure need not have both a node and a link.
    const QList<QGraphicsItem *> all = items();
    const QSet<QGraphicsItem *> live(all.cbegin(), all.cend());
    const auto onScene = [&live](QGraphicsItem *item) {
        return !item || live.contains(item);
    };
    // All items are checked before the first one is marked, so the marks appear completely or not
    // at all.
    if (marks.empty() || !onScene(marks.node) || !onScene(marks.link)
        || !std::all_of(marks.pathNodes.cbegin(), marks.pathNodes.cend(), onScene)
        || !std::all_of(marks.pathLinks.cbegin(), marks.pathLinks.cend(), onScene))
        return;

    shownMarks = marks;
    for (DiagramItem *node : marks.pathNodes)
        node->setFailureMark(FailureMark::OnPath);
    for (Arrow *link : marks.pathLinks)
        link->setFailureMark(FailureMark::OnPath);
    // The failing items come after the path, so that one which also lies on the path ends up as
    // Failing and not as OnPath.
    if (marks.node)
        marks.node->setFailureMark(FailureMark::Failing, marks.sentence);
    if (marks.link)
        marks.link->setFailureMark(FailureMark::Failing);
}

void DiagramScene::clearFailureMarks()
{
    if (shownMarks.empty())
        return;
    // The marked items themselves, on the scene or held off it by the step
    // that has just taken them: any step ends the marks, so no marked item
    // has been deleted yet.
    const FailureMarks marks = shownMarks;
    shownMarks = FailureMarks();
    for (DiagramItem *node : marks.pathNodes)
        node->setFailureMark(FailureMark::None);
    for (Arrow *link : marks.pathLinks)
        link->setFailureMark(FailureMark::None);
    if (marks.node)
        marks.node->setFailureMark(FailureMark::None);
    if (marks.link)
        marks.link->setFailureMark(FailureMark::None);
}

void DiagramScene::noteDrawingEdited()
{
    emit drawingEdited();
}

void DiagramScene::scheduleSceneRectFit()
{
    if (sceneRectFitPending)
        return;
    // Many calls in one turn of the event loop share a single fit: loading 300 nodes starts one
    // timer. The scene is the timer's context object, so nothing fires once it is destroyed.
    sceneRectFitPending = true;
    QTimer::singleShot(0, this, &DiagramScene::fitSceneRectToItems);
}

void DiagramScene::fitSceneRectToItems()
{
    sceneRectFitPending = false;
    QRectF wanted = LeastSceneRect;
    // Null on a scene without items; adding the margin to that would stretch the rectangle to
    // -200. Items covering x -50 to 250 and y 100 to 300 ask for -250 to 450 and -100 to 500, and
    // the union with the least rectangle gives -250 to 5000 and -100 to 5000.
    const QRectF itemsRect = itemsBoundingRect();
    if (!itemsRect.isNull())
        wanted |= itemsRect.adjusted(-SceneMargin, -SceneMargin, SceneMargin, SceneMargin);
    if (wanted != sceneRect())
        setSceneRect(wanted);
}

void DiagramScene::putNode(DiagramItem *node)
{
    noteDrawingEdited();
    addItem(node);
    scheduleSceneRectFit();
}

void DiagramScene::takeNode(DiagramItem *node)
{
    noteDrawingEdited();
    // Listeners are told while the node is still on the scene. After removeItem() the caller owns
    // it.
    emit nodeAboutToBeDeleted(node);
    forgetName(node);
    removeItem(node);
    scheduleSceneRectFit();
    // A node can be taken in the middle of a drag. The release reads the position of every entry,
    // so none may be left for a node that could be deleted by then.
    dragged.erase(std::remove_if(dragged.begin(),
                                 dragged.end(),
                                 [node](const NodeMove &move) { return move.node == node; }),
                  dragged.end());
}

void DiagramScene::putLink(Arrow *link, const LinkSlots &ends)
{
    noteDrawingEdited();
    // The slots come from takeLink() when a link returns. If it stood second of three in the start
    // node's list, slot 1 puts it back between its neighbours.
    link->startNode()->insertArrow(ends.start, link);
    link->endNode()->insertArrow(ends.end, link);
    link->setZValue(LinkStackingValue);
    addItem(link);
    link->updatePosition();
}

LinkSlots DiagramScene::takeLink(Arrow *link)
{
    noteDrawingEdited();
    emit linkAboutToBeDeleted(link);
    // Read before detach(), which empties these places. A link missing from a list gives -1, which
    // putLink() takes as the end.
    const LinkSlots ends{link->startNode()->arrows().indexOf(link),
                         link->endNode()->arrows().indexOf(link)};
    link->detach();
    removeItem(link);
    return ends;
}

DrawingItems DiagramScene::buildByProjectFile(QList<FileNodeInfo> nodes,
                                              QList<FileArrowInfo> arrows)
{
    removeAllItems();
    // The directory describes the latest rebuild alone, so entries left by other scenes go too.
    nodeDirectory().clear();

    DrawingItems built;
    for (const FileNodeInfo &record : qAsConst(nodes)) {
        DiagramItem *node = createNode(DiagramItem::DiagramType(record.diagramType));
        node->nodeName = record.nodeName;
        node->nodeId = record.nodeId;
        node->nodeMac = record.nodeMac;
        node->portNum = record.portNum;
        node->mtu = record.mtu;
        node->bufferNum = record.bufferNum;
        addItem(node);
        // Of two records with one name both nodes stay on the scene, but the directory keeps the
        // later one, and links naming it attach there.
        nodeDirectory().insert(node->nodeName, node);
        node->setPos(record.pos);
        built.nodes.append(node);
        emit itemInserted(node);
    }
    scheduleSceneRectFit();

    // Links find their ends by name, so all nodes have to be entered before this loop. An unknown
    // name yields null, and such a link is skipped without stopping the load.
    const QHash<QString, DiagramItem *> &directory = nodeDirectory();
    for (const FileArrowInfo &record : qAsConst(arrows)) {
        DiagramItem *startNode = directory.value(record.srcNodeName);
        DiagramItem *endNode = directory.value(record.dstNodeName);
        if (!startNode || !endNode) {
            qDebug().noquote() << "skipping link" << record.linkName << "from" << record.srcNodeName
                               << "to" << record.dstNodeName << ": no node of that name";
            continue;
        }
        if (startNode == endNode) {
            qDebug().noquote() << "skipping link" << record.linkName << "from" << record.srcNodeName
                               << "to" << record.dstNodeName << ": both ends are one node";
            continue;
        }
        Arrow *link = createLink(startNode, endNode);
        link->linkName = record.linkName;
        link->srcNodeName = record.srcNodeName;
        link->dstNodeName = record.dstNodeName;
        link->srcPort = record.srcPort;
        link->dstPort = record.dstPort;
        link->bandWidth = record.bandWidth;
        putLink(link);
        built.links.append(link);
    }
    return built;
}

void DiagramScene::mousePressEvent(QGraphicsSceneMouseEvent *mouseEvent)
{
    // Only the left button edits; other presses are kept from the view as
    // well, which would otherwise start a selection rectangle.
    if (mouseEvent->button() != Qt::LeftButton) {
        mouseEvent->accept();
        return;
    }

    switch (myMode) {
    case InsertNode: {
        // Leaves only the switch: the press still reaches the base class below, which selects what
        // it hits.
        if (!myDocument)
            break;
        DiagramItem *node = createNode(myItemType);
        node->nodeName = unusedNodeName(myItemType);
        // Puts the icon's centre under the pointer. With the centre at (30, 30), a press at (500,
        // 300) places the node at (470, 270).
        node->setPos(mouseEvent->scenePos() - node->iconCentre());
        myDocument->insertNode(node);
        emit itemInserted(node);
        break;
    }
    case InsertLink:
        if (rubberLine) { // a press that never saw its release
            removeItem(rubberLine);
            delete rubberLine;
        }
        // Starts with no length. Its first point remains the press position, from which the
        // release finds the start node.
        rubberLine = new QGraphicsLineItem(QLineF(mouseEvent->scenePos(), mouseEvent->scenePos()));
        rubberLine->setPen(QPen(myLineColor, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        addItem(rubberLine);
        break;
    case MoveItem:
        break;
    }
    // The new node is selected here and can be dragged at once.
    QGraphicsScene::mousePressEvent(mouseEvent);
    dragged.clear();
    // Filled after the base class has handled the press, because that may change the selection.
    // The mode is read again here, since a handler of itemInserted() may have switched it during
    // this press.
    if (myMode == MoveItem) {
        const QList<QGraphicsItem *> selection = selectedItems();
        for (QGraphicsItem *item : selection) {
            if (item->type() == DiagramItem::Type)
                dragged.append({static_cast<DiagramItem *>(item), item->pos(), item->pos()});
        }
    }
}

void DiagramScene::mouseMoveEvent(QGraphicsSceneMouseEvent *mouseEvent)
{
    // In the insert modes the base class gets no moves, so items are not dragged then.
    if (myMode == InsertLink && rubberLine) {
        rubberLine->setLine(QLineF(rubberLine->line().p1(), mouseEvent->scenePos()));
    } else if (myMode == MoveItem) {
        QGraphicsScene::mouseMoveEvent(mouseEvent);
    }
}

void DiagramScene::mouseReleaseEvent(QGraphicsSceneMouseEvent *mouseEvent)
{
    // A rubber line ends with the release whatever the mode has become.
    if (rubberLine) {
        const QLineF line = rubberLine->line();
        DiagramItem *startNode = nullptr;
        DiagramItem *endNode = nullptr;
        // If the mode has changed since the press, both ends stay null and the line vanishes
        // without making a link.
        if (myMode == InsertLink) {
            startNode = nodeAt(line.p1());
            endNode = nodeAt(line.p2());
        }
        removeItem(rubberLine);
        delete rubberLine;
        rubberLine = nullptr;

        // A second link between two joined nodes is refused in either
        // direction.
        if (myDocument && startNode && endNode && startNode != endNode
            && !startNode->hasLinkTo(endNode))
            myDocument->insertLink(createLink(startNode, endNode));
    }
    QGraphicsScene::mouseReleaseEvent(mouseEvent);

    // The drag has moved the nodes; the document records where from.
    QList<NodeMove> moves;
    // Compares each node with where the press found it. A plain click leaves both positions equal
    // and is dropped, so moveNodes() may be handed an empty list.
    for (NodeMove &move : dragged) {
        move.to = move.node->pos();
        if (move.to != move.from)
            moves.append(move);
    }
    dragged.clear();
    if (myDocument)
        myDocument->moveNodes(moves);
}

void DiagramScene::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *mouseEvent)
{
    QGraphicsScene::mouseDoubleClickEvent(mouseEvent);
    if (myMode != MoveItem || mouseEvent->button() != Qt::LeftButton)
        return;
    const QList<QGraphicsItem *> hits
        = items(mouseEvent->scenePos(), Qt::IntersectsItemShape, Qt::DescendingOrder);
    // Hits come topmost first, and other kinds of item are passed over, so a double click
    // announces one item at most.
    for (QGraphicsItem *item : hits) {
        if (item->type() == DiagramItem::Type || item->type() == Arrow::Type) {
            emit itemDoubleClicked(item);
            return;
        }
    }
}

DiagramItem *DiagramScene::createNode(DiagramItem::DiagramType type)
{
    // Belongs to the caller until it is put on the scene, and has no name yet.
    auto *node = new DiagramItem(type, myItemMenu);
    node->setLabelFont(myLabelFont);
    node->setLabelColor(myLabelColor);
    return node;
}

QSet<QString> DiagramScene::nodeNames() const
{
    QSet<QString> names;
    const QList<QGraphicsItem *> all = items();
    for (const QGraphicsItem *item : all) {
        if (item->type() == DiagramItem::Type)
            names.insert(static_cast<const DiagramItem *>(item)->nodeName);
    }
    return names;
}

QString DiagramScene::unusedNodeName(DiagramItem::DiagramType type) const
{
    // Asks the items themselves, because the directory lacks drawn nodes and keeps the old names
    // of renamed ones.
    const QSet<QString> names = nodeNames();
    const QString prefix = type == DiagramItem::Switch ? QStringLiteral("sw") : QStringLiteral("h");
    // With h1, h2 and h4 present the next host is h3, while the first switch is still sw1. The
    // loop ends because the set of names is finite.
    for (int number = 1;; ++number) {
        const QString name = prefix + QString::number(number);
        if (!names.contains(name))
            return name;
    }
}

Arrow *DiagramScene::createLink(DiagramItem *startNode, DiagramItem *endNode)
{
    auto *link = new Arrow(startNode, endNode, myLinkMenu);
    link->setLineColor(myLineColor);
    link->setLabelFont(myLabelFont);
    link->setLabelColor(myLabelColor);
    return link;
}

DiagramItem *DiagramScene::nodeAt(const QPointF &point) const
{
    QList<QGraphicsItem *> hits = items(point, Qt::IntersectsItemShape, Qt::DescendingOrder);
    // The rubber line ends exactly at the point searched and can lie above the node there. Past it
    // only the topmost item counts: a node covered by something else is not found.
    if (!hits.isEmpty() && hits.constFirst() == rubberLine)
        hits.removeFirst();
    if (hits.isEmpty() || hits.constFirst()->type() != DiagramItem::Type)
        return nullptr;
    return static_cast<DiagramItem *>(hits.constFirst());
}

void DiagramScene::removeAllItems()
{
    // Has to precede clear(), as taking the marks away calls into the marked items.
    clearFailureMarks();
    noteDrawingEdited();
    emit aboutToBeCleared();
    // One snapshot serves both loops. Nothing is deleted until clear(), so listeners can still use
    // each announced item and its neighbours.
    const QList<QGraphicsItem *> all = items();
    for (QGraphicsItem *item : all) {
        if (item->type() == Arrow::Type)
            emit linkAboutToBeDeleted(static_cast<Arrow *>(item));
    }
    for (QGraphicsItem *item : all) {
        if (item->type() == DiagramItem::Type) {
            auto *node = static_cast<DiagramItem *>(item);
            emit nodeAboutToBeDeleted(node);
            forgetName(node);
        }
    }
    // The rubber line goes with the rest.
    rubberLine = nullptr;
    dragged.clear();
    clear();
}

void DiagramScene::forgetName(DiagramItem *node)
{
    QHash<QString, DiagramItem *> &directory = nodeDirectory();
    const auto it = directory.find(node->nodeName);
    // The entry under this name may belong to another node of the same name and must then stay.
    if (it != directory.end() && it.value() == node) {
        directory.erase(it);
        return;
    }
    // Renamed since it was entered, or never entered.
    for (auto entry = directory.begin(); entry != directory.end();) {
        if (entry.value() == node)
            entry = directory.erase(entry);
        else
            ++entry;
    }
}
