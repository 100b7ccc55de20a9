/*
 * Shows the scene at a zoom kept as a whole percentage and turns input into zoom changes or
 * nudges. Wheel and fitting both go through setZoom, which holds the range, sets the transform and
 * announces a change. Arrow keys move nothing here: with a node selected they become a signal,
 * otherwise the base class handles them.
 */
#include "drawingview.h"

#include "diagramitem.h"

#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// One notch of the wheel zooms by this factor.
constexpr double WheelStep = 1.15;
// Space kept around the items when they are brought into sight.
constexpr qreal FitMargin = 20;

bool hasSelectedNode(const QGraphicsScene *scene)
{
    const QList<QGraphicsItem *> selection = scene->selectedItems();
    // Selected links do not count, so with links alone selected the arrow keys go to the base
    // class.
    return std::any_of(selection.cbegin(), selection.cend(), [](const QGraphicsItem *item) {
        return item->type() == DiagramItem::Type;
    });
}
} // namespace

DrawingView::DrawingView(QGraphicsScene *scene, QWidget *parent)
    : QGraphicsView(scene, parent)
{
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    // What is in the middle stays there when the window is laid out anew.
    setResizeAnchor(QGraphicsView::AnchorViewCenter);
}

void DrawingView::setZoom(int percent)
{
    percent = std::clamp(percent, MinimumZoom, MaximumZoom);
    const double factor = percent / 100.0;
    setTransform(QTransform::fromScale(factor, factor));
    // An unchanged zoom is not announced, so a listener that sets the same value back does not
    // start a loop.
    if (percent == zoomPercent)
        return;
    zoomPercent = percent;
    emit zoomChanged(percent);
}

void DrawingView::showAllItems(int largestZoom)
{
    const QRectF items = scene()->itemsBoundingRect();
    if (items.isEmpty())
        return;
    const QRectF wanted = items.adjusted(-FitMargin, -FitMargin, FitMargin, FitMargin);
    const QSize room = viewport()->size();
    // The tighter direction decides: a viewport of 800 by 600 and a wanted area of 1000 by 400
    // give the smaller of 0.8 and 1.5, hence 80 per cent.
    const double fitting
        = std::min(room.width() / wanted.width(), room.height() / wanted.height()) * 100.0;
    // Rounded down, since rounding up could push the edges out of sight.
    setZoom(std::min(largestZoom, int(std::floor(fitting))));
    centerOn(items.center());
}

void DrawingView::wheelEvent(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QGraphicsView::wheelEvent(event);
        return;
    }
    // Qt reports 120 for a usual notch, so -240 is two notches down.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0) {
        const ViewportAnchor anchor = transformationAnchor();
        // The point under the pointer stays there while the zoom changes.
        setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
        // Counted from the rounded zoom: 100 goes to 115, then 132.25 becomes 132; one notch down
        // from 100 gives 87.
        setZoom(int(std::lround(zoomPercent * std::pow(WheelStep, notches))));
        // Put back so that a zoom set from elsewhere works about the centre again.
        setTransformationAnchor(anchor);
    }
    event->accept();
}

void DrawingView::keyPressEvent(QKeyEvent *event)
{
    const qreal step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    QPointF offset;
    switch (event->key()) {
    case Qt::Key_Left:
        offset = {-step, 0};
        break;
    case Qt::Key_Right:
        offset = {step, 0};
        break;
    case Qt::Key_Up:
        offset = {0, -step};
        break;
    case Qt::Key_Down:
        offset = {0, step};
        break;
    default:
        QGraphicsView::keyPressEvent(event);
        return;
    }
    if (!hasSelectedNode(scene())) {
        QGraphicsView::keyPressEvent(event);
        return;
    }
    emit nudgeRequested(offset);
    event->accept();
}
