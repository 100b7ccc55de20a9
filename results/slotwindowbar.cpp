/*
 * Shows which slots of a paged table are in view and passes clicks on its arrows on as signals. It
 * keeps no window number: the table answers a signal by moving its own window and then calls
 * showWindow, which sets the text, the arrows and the visibility together.
 */
#include "slotwindowbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace {
QToolButton *arrowButton(Qt::ArrowType arrow, const QString &tip, const char *name)
{
    auto *button = new QToolButton;
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setToolTip(tip);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}
} // namespace

SlotWindowBar::SlotWindowBar(QWidget *parent)
    : QWidget(parent)
    , previous(arrowButton(Qt::LeftArrow, QStringLiteral("上一段时隙"), "slotWindowPrevious"))
    , range(new QLabel)
    , next(arrowButton(Qt::RightArrow, QStringLiteral("下一段时隙"), "slotWindowNext"))
{
    range->setObjectName(QStringLiteral("slotWindowRange"));
    // As wide as the widest range, so that the buttons stay put while paging.
    range->setMinimumWidth(range->fontMetrics().horizontalAdvance(
        QStringLiteral("时隙4294967294–4294967294，共4294967295个")));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(previous);
    layout->addWidget(range);
    layout->addWidget(next);
    connect(previous, &QToolButton::clicked, this, &SlotWindowBar::previousRequested);
    connect(next, &QToolButton::clicked, this, &SlotWindowBar::nextRequested);
    // Stays hidden until showWindow is told of more than one window.
    hide();
}

void SlotWindowBar::showWindow(int window, int windows, qint64 first, qint64 last, qint64 slotCount)
{
    setVisible(windows > 1);
    // Windows count from 0: of three, window 0 can only go forward, window 1 both ways and window
    // 2 only back.
    previous->setEnabled(window > 0);
    next->setEnabled(window + 1 < windows);
    range->setText(QStringLiteral("时隙%1–%2，共%3个").arg(first).arg(last).arg(slotCount));
}
