/*
 * Turns the scene's items into the bytes of a PNG, SVG or PDF file and writes them where the user
 * chooses. The export refuses an empty scene, asks for a path, takes the kind from its extension
 * and builds the bytes in memory before it writes, so a picture that cannot be made is never
 * written. The three kinds share one painting routine, which changes the scene's selection and
 * background while it paints and puts both back.
 */
#include "drawingimage.h"

#include "chosenfile.h"
#include "prompts.h"
#include "savepath.h"

#include <QBuffer>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalBlocker>
#include <QSvgGenerator>

namespace {
// White space around the items.
constexpr qreal Margin = 10;

// Paints the scene's items onto `painter`'s device of the size of `source`,
// on white and without the selection, which comes back afterwards.
void paintItems(QGraphicsScene &scene, QPainter &painter, const QRectF &source)
{
    // Nobody hears of the selection going and coming back.
    const QSignalBlocker quiet(&scene);
    // The list is a copy, so deselecting the items does not shorten it, and the same list brings
    // the selection back at the end.
    const QList<QGraphicsItem *> selected = scene.selectedItems();
    for (QGraphicsItem *item : selected)
        item->setSelected(false);
    // Rendering draws the background brush too, so a grid set on the scene would come out in the
    // picture if white did not replace it meanwhile.
    const QBrush background = scene.backgroundBrush();
    scene.setBackgroundBrush(Qt::white);
    // Target and source have the same size, which keeps the drawing at scale 1 and moves its top
    // left corner to (0, 0).
    const QRectF target(QPointF(0, 0), source.size());
    painter.fillRect(target, Qt::white);
    scene.render(&painter, target, source);
    scene.setBackgroundBrush(background);
    for (QGraphicsItem *item : selected)
        item->setSelected(true);
}
} // namespace

std::optional<DrawingImageKind> drawingImageKind(const QString &fileName)
{
    // The end of the name alone decides: "a.png.svg" is an SVG.
    if (fileName.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        return DrawingImageKind::Png;
    if (fileName.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
        return DrawingImageKind::Svg;
    if (fileName.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return DrawingImageKind::Pdf;
    return std::nullopt;
}

QByteArray drawingImage(QGraphicsScene &scene, DrawingImageKind kind)
{
    const QRectF items = scene.itemsBoundingRect();
    if (items.isEmpty())
        return QByteArray();
    // The aligned rectangle grows outwards to whole pixels: items from (0.5, 0.5) to (99.5, 49.5)
    // give (-9.5, -9.5) to (109.5, 59.5) with the margin, then (-10, -10) to (110, 60), a picture
    // of 120 by 70.
    const QRectF source = items.adjusted(-Margin, -Margin, Margin, Margin).toAlignedRect();
    const QSize size = source.size().toSize();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    switch (kind) {
    case DrawingImageKind::Png: {
        // A picture of pixels costs four bytes each in memory; beyond the
        // budget only the vector kinds can hold the drawing.
        if (qint64(size.width()) * size.height() > MostPngPixels)
            return QByteArray();
        QImage image(size, QImage::Format_ARGB32);
        if (image.isNull())
            return QByteArray();
        image.fill(Qt::white);
        {
            // The inner block ends the painter before the image is saved.
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            paintItems(scene, painter, source);
        }
        if (!image.save(&buffer, "PNG"))
            return QByteArray();
        break;
    }
    case DrawingImageKind::Svg: {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(size);
        svg.setViewBox(QRect(QPoint(0, 0), size));
        svg.setTitle(QStringLiteral("Vi-Vivu"));
        // Declared after the generator, the painter is destroyed first and so finishes the
        // document while the generator and the buffer still exist.
        QPainter painter(&svg);
        paintItems(scene, painter, source);
        break;
    }
    case DrawingImageKind::Pdf: {
        QPdfWriter pdf(&buffer);
        // One point of the page per pixel of the drawing: the page is the
        // drawing's size at 100 %.
        pdf.setResolution(72);
        pdf.setPageSize(QPageSize(QSizeF(size), QPageSize::Point));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&pdf);
        paintItems(scene, painter, source);
        break;
    }
    }
    return bytes;
}

bool exportDrawingImage(QWidget *parent, QGraphicsScene &scene)
{
    const QString title = QStringLiteral("导出图片");
    // Checked before the file dialog, so that nobody picks a file for nothing.
    if (scene.itemsBoundingRect().isEmpty()) {
        Prompts::warn(parent, title, QStringLiteral("拓扑中没有可导出的内容"));
        return false;
    }
    const QString path
        = askSavePath(parent,
                      title,
                      {{QStringLiteral("PNG 图片 (*.png)"), QStringLiteral(".png")},
                       {QStringLiteral("SVG 图片 (*.svg)"), QStringLiteral(".svg")},
                       {QStringLiteral("PDF 文档 (*.pdf)"), QStringLiteral(".pdf")}});
    if (path.isEmpty())
        return false;
    const QByteArray bytes = drawingImage(scene, *drawingImageKind(path));
    // The scene has items here, so empty bytes come from the PNG branch, which is why the message
    // points to the other two kinds.
    if (bytes.isEmpty()) {
        Prompts::warn(
            parent,
            title,
            QStringLiteral("拓扑过大，无法导出为 PNG 图片，请改用 SVG 或 PDF：%1").arg(path));
        return false;
    }
    QString error;
    // The view refers to the memory of `bytes`, which must stay unchanged until the call returns.
    if (!writeChosenFile(path, std::string_view(bytes.constData(), size_t(bytes.size())), &error)) {
        Prompts::warn(parent, title, QStringLiteral("无法写入文件：%1").arg(path), error);
        return false;
    }
    return true;
}
