#pragma once

// How a planning failure marks a node or link on the drawing: not at all, as
// the failing node or link itself (red), or as part of the failing path (an
// orange dashed highlight).

#include <QColor>

enum class FailureMark { None, Failing, OnPath };

inline QColor failingMarkColor()
{
    return QColor(220, 0, 0);
}

inline QColor failurePathMarkColor()
{
    return QColor(255, 140, 0);
}
