/*
 * Tells status tips from the program's own messages by a flag raised around each write to the bar,
 * and restores the last own message when an empty tip arrives.
 */
#include "statustipkeeper.h"

#include <QMainWindow>
#include <QStatusBar>
#include <QStatusTipEvent>

StatusTipKeeper::StatusTipKeeper(QMainWindow *window)
    : QObject(window)
    , window(window)
{
    connect(window->statusBar(), &QStatusBar::messageChanged, this, [this](const QString &text) {
        if (!showingTip)
            kept = text;
    });
    window->installEventFilter(this);
}

bool StatusTipKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != window || event->type() != QEvent::StatusTip)
        return false;
    const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
    showingTip = true;
    window->statusBar()->showMessage(tip.isEmpty() ? kept : tip);
    showingTip = false;
    // Consuming the event keeps the window from handling the tip itself.
    return true;
}
