#pragma once

// Helpers of the desktop program's tests, beside the ones every desktop test
// shares.

#include "guitestsupport.h"

#include <QString>

class QAction;
class QWidget;

// The action with this text shown by one of the widget's descendants (a tool
// bar or a menu), or null.
QAction *findAction(const QWidget &widget, const QString &text);
