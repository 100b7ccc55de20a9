/*
 * Moves selected nodes and the links between them through the system clipboard. Copying turns the
 * selection into clipboard data; pasting reads that back, has fresh items made, shifts them into
 * place and only then gives them to the document as one step.
 */
#include "drawingclipboard.h"

#include "copieddrawing.h"
#include "diagramscene.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGraphicsView>
#include <QMimeData>

namespace {
constexpr qreal PasteOffset = 20;

// The area covered by the nodes, for centring a paste under the pointer. It starts from a null
// rectangle, which a union ignores, so the origin is not drawn in.
QRectF sceneBounds(const QList<DiagramItem *> &nodes)
{
    QRectF bounds;
    for (const DiagramItem *node : nodes)
        bounds |= node->boundingRect().translated(node->pos());
    return bounds;
}
} // namespace

DrawingClipboard::DrawingClipboard(DiagramScene &scene, QGraphicsView &view, QObject *parent)
    : QObject(parent)
    , scene(scene)
    , view(view)
{
    // Any new clipboard content, from this program or another, starts the offsets afresh.
    connect(
        QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { offsetPastes = 0; });
}

bool DrawingClipboard::copy()
{
    // In the document's order, so that a copy keeps the order of its nodes.
    const QList<DiagramItem *> nodes = scene.selectedNodes();
    if (nodes.isEmpty())
        return false;
    QApplication::clipboard()->setMimeData(
        CopiedDrawing::of(nodes, scene.stackingOrder()).toMimeData());
    return true;
}

void DrawingClipboard::cut(const std::function<void()> &deleteSelection)
{
    if (copy())
        deleteSelection();
}

void DrawingClipboard::paste()
{
    DrawingDocument *document = scene.document();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!document || !data)
        return;
    const std::optional<CopiedDrawing> copy = CopiedDrawing::fromMimeData(*data);
    if (!copy)
        return;
    const DrawingItems made = makeCopies(scene, *copy);

    const QPoint pointer = view.viewport()->mapFromGlobal(QCursor::pos());
    QPointF offset;
    if (view.viewport()->rect().contains(pointer)) {
        offset = view.mapToScene(pointer) - sceneBounds(made.nodes).center();
    } else {
        ++offsetPastes;
        // The first such paste lands at (20, 20) from the copied place, the second at (40, 40).
        offset = QPointF(PasteOffset, PasteOffset) * offsetPastes;
    }
    for (DiagramItem *node : made.nodes)
        node->moveBy(offset.x(), offset.y());

    document->pasteItems(made);
    scene.clearSelection();
    for (DiagramItem *node : made.nodes)
        node->setSelected(true);
}
