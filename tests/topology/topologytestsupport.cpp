/*
 * Plays user gestures on a graphics view, fills scenes and project records directly, and runs a
 * real editor window for tests. Gestures end in one routine that maps a scene point to the
 * viewport and delivers the event before returning, so a caller can check the result on the next
 * line. Nodes and links enter through the scene's document if there is one, otherwise they are
 * registered by hand. The shown editor joins both halves: it clicks tool buttons, then gestures on
 * the canvas.
 */
#include "topologytestsupport.h"

#include "arrow.h"
#include "diagramscene.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QTest>
#include <QToolBar>

namespace {
void sendMouse(QGraphicsView *view,
               QEvent::Type type,
               const QPointF &scenePos,
               Qt::MouseButton button,
               Qt::MouseButtons buttons)
{
    QWidget *viewport = view->viewport();
    // mapFromScene rounds to whole pixels, so in a scaled view the point that arrives can differ a
    // little from the one asked for.
    const QPoint pos = view->mapFromScene(scenePos);
    QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    // sendEvent runs the handlers before it returns, which is why the event may live on the stack;
    // postEvent would need it on the heap.
    QApplication::sendEvent(viewport, &event);
}
} // namespace

void pressAt(QGraphicsView *view, const QPointF &scenePos, Qt::MouseButton button)
{
    sendMouse(view, QEvent::MouseButtonPress, scenePos, button, button);
}

void moveTo(QGraphicsView *view, const QPointF &scenePos, Qt::MouseButtons buttons)
{
    // By Qt's convention a move is caused by no button; the held ones travel in the button state.
    sendMouse(view, QEvent::MouseMove, scenePos, Qt::NoButton, buttons);
}

void releaseAt(QGraphicsView *view, const QPointF &scenePos, Qt::MouseButton button)
{
    sendMouse(view, QEvent::MouseButtonRelease, scenePos, button, Qt::NoButton);
}

void dragFromTo(QGraphicsView *view, const QPointF &from, const QPointF &to)
{
    pressAt(view, from);
    // Dragging from (0, 0) to (100, 40) passes (25, 10), (50, 20) and (75, 30); the fourth move
    // lands on the target before the release.
    for (int step = 1; step <= 4; ++step)
        moveTo(view, from + (to - from) * step / 4.0);
    releaseAt(view, to);
}

void clickAt(QGraphicsView *view, const QPointF &scenePos, Qt::MouseButton button)
{
    pressAt(view, scenePos, button);
    releaseAt(view, scenePos, button);
}

namespace {
DrawingDocument *documentOf(QGraphicsScene *scene)
{
    auto *diagramScene = qobject_cast<DiagramScene *>(scene);
    return diagramScene ? diagramScene->document() : nullptr;
}
} // namespace

DiagramItem *placeNode(QGraphicsScene *scene, DiagramItem::DiagramType type, const QPointF &centre)
{
    auto *node = new DiagramItem(type, nullptr);
    // iconCentre() is in the item's own coordinates, so subtracting it puts the icon, not the
    // item's origin, on the point.
    node->setPos(centre - node->iconCentre());
    if (DrawingDocument *document = documentOf(scene))
        document->insertNode(node);
    else
        scene->addItem(node);
    return node;
}

Arrow *joinNodes(QGraphicsScene *scene, DiagramItem *startNode, DiagramItem *endNode)
{
    auto *link = new Arrow(startNode, endNode, nullptr);
    if (DrawingDocument *document = documentOf(scene)) {
        document->insertLink(link);
        return link;
    }
    // Without a document the ends are told about the link here. The line is updated last, when
    // ends, stacking and scene are settled.
    startNode->addArrow(link);
    endNode->addArrow(link);
    link->setZValue(-1000);
    scene->addItem(link);
    link->updatePosition();
    return link;
}

QPointF iconCentreInScene(const DiagramItem *node)
{
    return node->mapToScene(node->iconCentre());
}

QList<DiagramItem *> nodesOf(const QGraphicsScene *scene)
{
    QList<DiagramItem *> nodes;
    const QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : items) {
        if (item->type() == DiagramItem::Type)
            nodes.append(static_cast<DiagramItem *>(item));
    }
    return nodes;
}

QList<Arrow *> linksOf(const QGraphicsScene *scene)
{
    QList<Arrow *> links;
    const QList<QGraphicsItem *> items = scene->items(Qt::AscendingOrder);
    for (QGraphicsItem *item : items) {
        if (item->type() == Arrow::Type)
            links.append(static_cast<Arrow *>(item));
    }
    return links;
}

FileNodeInfo nodeRecord(const QString &name, DiagramItem::DiagramType type, const QPointF &pos)
{
    FileNodeInfo record;
    record.diagramType = type;
    record.pos = pos;
    record.nodeName = name;
    return record;
}

FileNodeInfo hostAt(const QString &name, const QPointF &centre)
{
    // A record stores the item's origin, so a centre of (100, 100) becomes the position (57, 62).
    return nodeRecord(name, DiagramItem::Host, centre - QPointF(43, 38));
}

FileArrowInfo linkRecord(const QString &src, const QString &dst, const QString &name)
{
    FileArrowInfo record;
    record.linkName = name;
    record.srcNodeName = src;
    record.dstNodeName = dst;
    return record;
}

// The document takes the window's scene and the lists, so both must stay declared before it in the
// class; it is then also destroyed before them.
ShownEditor::ShownEditor()
    : document(*window.getScence(), lists)
{
    window.resize(1200, 900);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        qWarning("the editor window did not become active: keys will not reach it");
    view()->centerOn(0, 0);
    view()->setFocus();
}

QAbstractButton *ShownEditor::nodeButton(DiagramItem::DiagramType type) const
{
    const QList<QButtonGroup *> groups = window.findChildren<QButtonGroup *>();
    for (QButtonGroup *group : groups) {
        if (!group->exclusive())
            return group->button(int(type));
    }
    return nullptr;
}

QAbstractButton *ShownEditor::pointerButton(DiagramScene::Mode mode) const
{
    const QList<QButtonGroup *> groups = window.findChildren<QButtonGroup *>();
    for (QButtonGroup *group : groups) {
        // Another group may be exclusive too, so the right one is recognised by holding a button
        // for MoveItem.
        if (group->exclusive() && group->button(int(DiagramScene::MoveItem)))
            return group->button(int(mode));
    }
    return nullptr;
}

QAbstractButton *ShownEditor::backgroundButton(const QString &text) const
{
    const QList<QAbstractButton *> buttons = window.findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

QToolBar *ShownEditor::toolBar(const QString &title) const
{
    const QList<QToolBar *> bars = window.findChildren<QToolBar *>();
    for (QToolBar *bar : bars) {
        if (bar->windowTitle() == title)
            return bar;
    }
    return nullptr;
}

DiagramItem *ShownEditor::insertNode(DiagramItem::DiagramType type, const QPointF &at)
{
    QTest::mouseClick(nodeButton(type), Qt::LeftButton);
    clickAt(view(), at);
    const QList<QGraphicsItem *> selection = scene()->selectedItems();
    // Relies on a fresh node being the whole selection; anything else gives null, which the caller
    // has to check.
    if (selection.size() != 1 || selection.constFirst()->type() != DiagramItem::Type)
        return nullptr;
    return static_cast<DiagramItem *>(selection.constFirst());
}

void ShownEditor::drawLink(const QPointF &from, const QPointF &to)
{
    QTest::mouseClick(pointerButton(DiagramScene::InsertLink), Qt::LeftButton);
    dragFromTo(view(), from, to);
    QTest::mouseClick(pointerButton(DiagramScene::MoveItem), Qt::LeftButton);
}
