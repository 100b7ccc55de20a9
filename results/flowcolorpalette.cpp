/*
 * Keeps one static palette that fillFlowColorPalette rebuilds and flowColor reads by index.
 */
#include "flowcolorpalette.h"

#include <QSet>

#include <cstdlib>

namespace {
QVector<QColor> &palette()
{
    static QVector<QColor> colors;
    return colors;
}
} // namespace

const QVector<QColor> &flowColorPalette()
{
    return palette();
}

void fillFlowColorPalette()
{
    QVector<QColor> &colors = palette();
    colors.resize(FlowColorCount);
    // Seed 1 is the generator's state before any seeding.
    std::srand(1);
    QSet<QRgb> handedOut;
    for (QColor &color : colors) {
        QRgb rgb;
        // A repeated colour is drawn again, which keeps the entries distinct.
        do {
            const int red = std::rand() % 256;
            const int green = std::rand() % 256;
            const int blue = std::rand() % 256;
            rgb = qRgb(red, green, blue);
        } while (handedOut.contains(rgb));
        handedOut.insert(rgb);
        color = QColor(rgb);
    }
}

QColor flowColor(int flowId)
{
    const QVector<QColor> &colors = palette();
    if (colors.size() != FlowColorCount)
        return QColor();
    // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
    // then 999; 1003 gives 3, then 1003 and again 3.
    return colors.at(((flowId % FlowColorCount) + FlowColorCount) % FlowColorCount);
}
