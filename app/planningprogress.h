#pragma once

// The window-modal dialog a long planning run shows over the main window: the
// driver's status text, a busy bar, and a Cancel button that is active only
// while the run can be cancelled (the search planner). It never closes itself
// on a key or the window button: Esc and the window button ask for a cancel
// like the button does, so the run always ends before the dialog goes.

#include <QDialog>

class QLabel;
class QPushButton;

class PlanningProgressDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PlanningProgressDialog(QWidget *parent = nullptr);

    void setStatusText(const QString &text);
    void setCancellable(bool cancellable);

    void reject() override;

signals:
    void cancelRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void requestCancel();

    QLabel *status;
    QPushButton *cancelButton;
};
