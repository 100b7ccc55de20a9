// The topology editor with a network of real size: 1,000 nodes on a grid (a
// switch in every fifth place) and 2,000 links between grid neighbours, built
// through the project-file path into a shown editor window.

#include "viewmeasurement.h"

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

#include <cstdio>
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
} // namespace

QVector<ViewMeasurement> sceneMeasurements()
{
    return {
        {QStringLiteral("scene-build-1000"), buildScene},
        {QStringLiteral("scene-move-node-1000"), moveNode},
        {QStringLiteral("scene-select-all-1000"), selectAll},
        {QStringLiteral("scene-delete-100-of-1000"), deleteNodes},
    };
}
