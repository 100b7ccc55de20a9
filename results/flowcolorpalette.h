#pragma once

// The process-wide flow colour palette: the colour of flow f is entry f mod
// FlowColorCount. Empty at program start; every main window fills it while it is
// built, and the result views only read it.

#include <QColor>
#include <QVector>

inline constexpr int FlowColorCount = 1000;

const QVector<QColor> &flowColorPalette();

// Refills the palette with FlowColorCount distinct opaque colours drawn from the
// standard pseudo-random generator, restarted from its default seed first, so
// that every fill in every run gives the same colours.
void fillFlowColorPalette();

// The palette entry of a flow: its identifier modulo FlowColorCount, taken into
// 0 … FlowColorCount − 1 for a negative identifier too. An invalid colour while
// the palette is empty.
QColor flowColor(int flowId);
