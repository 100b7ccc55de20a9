// The topology editor with a network of real size: 1,000 nodes on a grid (a
// switch in every fifth place) and 2,000 links between grid neighbours, built
// through the project-file path into a shown editor window.

#include "viewmeasurement.h"

#include "copieddrawing.h"
#include "diagramscene.h"
#include "filerecords.h"
#include "gridnetwork.h"
#include "networkdocument.h"
#include "topologywindow.h"
#include "vlinkflowlists.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QUndoStack>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>

namespace {

// Counts the paint events of a widget, so that a measurement can wait for the
// repaint it caused.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget)
        : QObject(widget)
    {
        widget->installEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

struct Editor
{
    Editor()
        : document(*window.getScence(), lists)
    {
        window.resize(1200, 800);
        window.show();
        QApplication::processEvents();
        paints = new PaintCounter(window.view()->viewport());
    }

    void build() { document.loadDrawing(gridNodes(), gridLinks()); }

    // Lets the scene announce its changes and the view repaint them.
    void repaint()
    {
        const int before = paints->count;
        for (int pass = 0; pass < 20 && paints->count == before; ++pass)
            QApplication::processEvents();
    }

    DiagramItem *node(int index) const
    {
        return DiagramScene::nodesByName().value(gridNodeName(index));
    }

    TopologyWindow window;
    VLinkFlowLists lists;
    NetworkDocument document;
    PaintCounter *paints = nullptr;
};

void sendMouse(QWidget *viewport, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, viewport->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

double elapsedMs(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

double buildScene()
{
    Editor editor;
    QElapsedTimer timer;
    timer.start();
    editor.build();
    const double ms = elapsedMs(timer);
    if (editor.window.getScence()->items().size() != NodeCount + LinkCount)
        std::fprintf(stderr, "scene-build: unexpected number of items\n");
    return ms;
}

// One node in the middle of the grid with its links, moved back and forth;
// each move is timed until the view has repainted.
double moveNode()
{
    Editor editor;
    editor.build();
    DiagramItem *node = editor.node(12 * Columns + 20);
    editor.window.view()->centerOn(node);
    editor.repaint();
    const QPointF home = node->pos();
    const int moves = 100;
    double total = 0;
    for (int i = 0; i < moves; ++i) {
        QElapsedTimer timer;
        timer.start();
        node->setPos(home + (i % 2 ? QPointF() : QPointF(17, 11)));
        editor.repaint();
        total += elapsedMs(timer);
    }
    return total / moves;
}

// The whole grid in view, a selection rectangle dragged over all of it.
double selectAll()
{
    Editor editor;
    editor.build();
    QGraphicsView *view = editor.window.view();
    view->fitInView(view->scene()->itemsBoundingRect().adjusted(-100, -100, 100, 100),
                    Qt::KeepAspectRatio);
    editor.repaint();
    QWidget *viewport = view->viewport();
    const QPoint from(2, 2);
    const QPoint to(viewport->width() - 3, viewport->height() - 3);

    QElapsedTimer timer;
    timer.start();
    sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 10; ++step)
        sendMouse(viewport, QEvent::MouseMove, from + (to - from) * step / 10, Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::NoButton);
    editor.repaint();
    const double ms = elapsedMs(timer);
    if (view->scene()->selectedItems().size() != NodeCount + LinkCount)
        std::fprintf(stderr, "scene-select-all: not everything selected\n");
    return ms;
}

double deleteNodes()
{
    Editor editor;
    editor.build();
    editor.repaint();
    for (int i = 0; i < NodeCount; i += NodeCount / 100)
        editor.node(i)->setSelected(true);

    QElapsedTimer timer;
    timer.start();
    editor.window.deleteItem();
    editor.repaint();
    const double ms = elapsedMs(timer);
    if (editor.window.getScence()->items().size() >= NodeCount + LinkCount - 100)
        std::fprintf(stderr, "scene-delete: nodes left undeleted\n");
    return ms;
}
// 100 of the nodes deleted with their links, as scene-delete deletes them;
// timed: the undo of that, or the redo after it, until the view has
// repainted.
double takeBackDeletion(bool redo)
{
    Editor editor;
    editor.build();
    editor.repaint();
    for (int i = 0; i < NodeCount; i += NodeCount / 100)
        editor.node(i)->setSelected(true);
    editor.window.deleteItem();
    editor.repaint();
    QUndoStack &stack = editor.document.undoStack();
    if (redo) {
        stack.undo();
        editor.repaint();
    }

    QElapsedTimer timer;
    timer.start();
    if (redo)
        stack.redo();
    else
        stack.undo();
    editor.repaint();
    const double ms = elapsedMs(timer);
    const bool whole = editor.window.getScence()->items().size() == NodeCount + LinkCount;
    if (whole == redo)
        std::fprintf(stderr, "undo-delete: the drawing is not what the step left\n");
    return ms;
}

// Every node copied and pasted with the links between them (not timed);
// timed: the undo of the paste until the view has repainted.
double undoPaste()
{
    Editor editor;
    editor.build();
    const DrawingItems drawing = editor.document.stackingOrder();
    const DrawingItems copies
        = makeCopies(*editor.window.getScence(), CopiedDrawing::of(drawing.nodes, drawing));
    for (DiagramItem *node : copies.nodes)
        node->moveBy(20, 20);
    editor.document.pasteItems(copies);
    editor.repaint();

    QElapsedTimer timer;
    timer.start();
    editor.document.undoStack().undo();
    editor.repaint();
    const double ms = elapsedMs(timer);
    if (editor.window.getScence()->items().size() != NodeCount + LinkCount)
        std::fprintf(stderr, "undo-paste: the copies are still there\n");
    return ms;
}

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Not a time: the megabytes the process grows by while the undo stack takes
// 10,000 moves of single nodes.
double movesOnTheStack()
{
    Editor editor;
    editor.build();
    editor.repaint();
    const double before = residentMegabytes();
    for (int i = 0; i < 10000; ++i) {
        DiagramItem *node = editor.node(i % NodeCount);
        const NodeMove move{node, node->pos(), node->pos() + QPointF(1, 0)};
        node->setPos(move.to);
        editor.document.moveNodes({move});
    }
    editor.repaint();
    if (editor.document.undoStack().count() != 10000)
        std::fprintf(stderr, "undo-stack-moves: not one step per move\n");
    return residentMegabytes() - before;
}
} // namespace

QVector<ViewMeasurement> sceneMeasurements()
{
    return {
        {QStringLiteral("scene-build-1000"), buildScene},
        {QStringLiteral("scene-move-node-1000"), moveNode},
        {QStringLiteral("scene-select-all-1000"), selectAll},
        {QStringLiteral("scene-delete-100-of-1000"), deleteNodes},
        {QStringLiteral("undo-delete-100-of-1000"),
         [] {
             return takeBackDeletion(false);
         }},
        {QStringLiteral("redo-delete-100-of-1000"),
         [] {
             return takeBackDeletion(true);
         }},
        {QStringLiteral("undo-paste-1000"), undoPaste},
        {QStringLiteral("undo-stack-10000-moves-mb"), movesOnTheStack},
    };
}
