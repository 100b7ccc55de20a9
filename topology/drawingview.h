#pragma once

// The view of the drawing: the scene at a zoom from 10 % to 400 %, changed in
// steps by Ctrl and the mouse wheel, or set from the editor's scale box; it
// can bring the whole drawing into sight. Arrow keys with nodes selected are
// handed to the editor as a nudge instead of scrolling the view.

#include <QGraphicsView>

class DrawingView : public QGraphicsView
{
    Q_OBJECT

public:
    static constexpr int MinimumZoom = 10;
    static constexpr int MaximumZoom = 400;

    explicit DrawingView(QGraphicsScene *scene, QWidget *parent = nullptr);

    // In per cent.
    int zoom() const { return zoomPercent; }
    // Zooms to `percent`, held within the range, about the view's centre.
    void setZoom(int percent);

    // Zooms so that every item is in sight, to at most `largestZoom` per cent
    // (and at least the smallest zoom), and centres the items; without items
    // the view stays as it is.
    void showAllItems(int largestZoom);

signals:
    void zoomChanged(int percent);
    // An arrow key with nodes selected: by 1 px, with Shift by 10 px.
    void nudgeRequested(const QPointF &offset);

protected:
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    int zoomPercent = 100;
};
