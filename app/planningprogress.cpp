/*
 * Shows a busy dialog and funnels the button, Esc and the window button into one cancelRequested
 * signal through requestCancel. The button's enabled state is the only record of whether a cancel
 * may be asked for: setCancellable sets it and a request clears it. It starts disabled, so the
 * owner must enable it, and must also take the dialog down when the run ends.
 */
#include "planningprogress.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

PlanningProgressDialog::PlanningProgressDialog(QWidget *parent)
    : QDialog(parent)
    , status(new QLabel(this))
    , cancelButton(new QPushButton(QStringLiteral("取消"), this))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(QStringLiteral("vivivu 流量规划"));
    setObjectName(QStringLiteral("planningProgress"));
    cancelButton->setObjectName(QStringLiteral("cancelPlanning"));
    cancelButton->setEnabled(false);
    // Push buttons in a dialog are auto-default, so Enter could otherwise trigger the cancel.
    cancelButton->setAutoDefault(false);

    auto *bar = new QProgressBar(this);
    bar->setRange(0, 0); // busy: the run does not know how far it is
    bar->setTextVisible(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(status);
    layout->addWidget(bar);
    layout->addLayout(buttons);
    setMinimumWidth(320);

    connect(cancelButton, &QPushButton::clicked, this, &PlanningProgressDialog::requestCancel);
}

void PlanningProgressDialog::setStatusText(const QString &text)
{
    status->setText(text);
}

void PlanningProgressDialog::setCancellable(bool cancellable)
{
    cancelButton->setEnabled(cancellable);
}

void PlanningProgressDialog::reject()
{
    requestCancel();
}

void PlanningProgressDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
    requestCancel();
}

// Asked once; the button stays greyed while the run winds down.
void PlanningProgressDialog::requestCancel()
{
    if (!cancelButton->isEnabled())
        return;
    // Disabled before the signal, so a slot that leads back here finds the request already made.
    cancelButton->setEnabled(false);
    emit cancelRequested();
}
