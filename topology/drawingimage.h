#pragma once

// The drawing as a picture: every item at 100 % on white, the marks of a
// planning failure included when they are shown, without the selection. The
// kind follows the file name's extension: .png, .svg or .pdf.

#include <QByteArray>
#include <QString>

#include <optional>

class QGraphicsScene;

enum class DrawingImageKind { Png, Svg, Pdf };

// The kind of the file name's extension (letter case aside); empty for any
// other.
std::optional<DrawingImageKind> drawingImageKind(const QString &fileName);

// A PNG picture of more pixels than this (400 MB in memory) is not made.
constexpr qint64 MostPngPixels = 100'000'000;

// The file's bytes; empty when the scene has no items, or for a PNG picture
// beyond MostPngPixels or one that cannot be made.
QByteArray drawingImage(QGraphicsScene &scene, DrawingImageKind kind);

class QWidget;

// 导出图片: asks for a file, writes the picture of its kind there and tells a
// failure in a box. True when the file was written.
bool exportDrawingImage(QWidget *parent, QGraphicsScene &scene);
