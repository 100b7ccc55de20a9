#pragma once

// The process-wide flow colour palette: the colour of flow f is entry f mod
// FlowColorCount. Empty at program start; every main window fills it while it is
// built, and the result views only read it.

#include <QColor>
#include <QVector>

inline constexpr int FlowColorCount = 1000;

// The least contrast ratio of a palette colour against white, the background of
// the bars and tiles it is drawn on: enough for a thin bar to stand out.
inline constexpr double MinimumContrastAgainstWhite = 3.0;

const QVector<QColor> &flowColorPalette();

// Refills the palette with FlowColorCount distinct opaque colours drawn from the
// standard pseudo-random generator, restarted from its default seed first, so
// that every fill in every run gives the same colours. A colour drawn with less
// than MinimumContrastAgainstWhite is darkened: its three channels are scaled
// down by the same factor, the mildest that reaches that contrast and gives a
// colour of the palette no other entry has. Every other colour stays as drawn.
void fillFlowColorPalette();

// The palette entry of a flow: its identifier modulo FlowColorCount, taken into
// 0 … FlowColorCount − 1 for a negative identifier too. An invalid colour while
// the palette is empty.
QColor flowColor(int flowId);

// The contrast ratio of `color` against white, from 1 (white) to 21 (black), by
// the relative luminance of sRGB colours that accessibility guidelines use.
double contrastAgainstWhite(const QColor &color);
