#include "flowcolorpalette.h"

#include <QSet>

#include <cmath>
#include <cstdlib>

namespace {
QVector<QColor> &palette()
{
    static QVector<QColor> colors;
    return colors;
}

double linearChannel(int channel)
{
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// `rgb` with its channels scaled by the largest factor scale / 255 that gives
// enough contrast and a colour not in `taken`. Black, at scale 0, has the most
// contrast there is; should even black be taken, the palette keeps the
// contrast and gives up distinctness.
QRgb darkened(QRgb rgb, const QSet<QRgb> &taken)
{
    QRgb enough = qRgb(0, 0, 0);
    bool found = false;
    for (int scale = 255; scale >= 0; --scale) {
        const QRgb candidate
            = qRgb(qRed(rgb) * scale / 255, qGreen(rgb) * scale / 255, qBlue(rgb) * scale / 255);
        if (contrastAgainstWhite(QColor(candidate)) < MinimumContrastAgainstWhite)
            continue;
        if (!taken.contains(candidate))
            return candidate;
        if (!found)
            enough = candidate;
        found = true;
    }
    return enough;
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
        do {
            const int red = std::rand() % 256;
            const int green = std::rand() % 256;
            const int blue = std::rand() % 256;
            rgb = qRgb(red, green, blue);
        } while (handedOut.contains(rgb));
        handedOut.insert(rgb);
        color = QColor(rgb);
    }
    // Darkened only once every colour is drawn, so that the draws, and with them
    // the colours dark enough already, are what they always were.
    for (QColor &color : colors) {
        if (contrastAgainstWhite(color) >= MinimumContrastAgainstWhite)
            continue;
        handedOut.remove(color.rgb());
        const QRgb dark = darkened(color.rgb(), handedOut);
        handedOut.insert(dark);
        color = QColor(dark);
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

double contrastAgainstWhite(const QColor &color)
{
    const double luminance = 0.2126 * linearChannel(color.red())
                             + 0.7152 * linearChannel(color.green())
                             + 0.0722 * linearChannel(color.blue());
    return 1.05 / (luminance + 0.05);
}
