#pragma once

// The chooser of how a plan is made: from the network drawn in the editor, or
// from an input file prepared elsewhere. Non-modal, owned by the main window,
// which keeps at most one open. A button announces its choice first, so the
// whole planning run happens while the chooser is on screen, and then closes
// it; only the first click counts, since the run processes events and a second
// click would close the chooser under the first.
//
// Its check box chooses the planner both buttons plan with, remembered in the
// settings.

#include <QDialog>

namespace Ui {
class FlowScheduleForm;
}

class FlowScheduleForm : public QDialog
{
    Q_OBJECT

public:
    explicit FlowScheduleForm(QWidget *parent = nullptr);
    ~FlowScheduleForm() override;

    // The planner the check box last chose: the search planner, or conflict
    // resolution (also when nothing was chosen yet).
    static bool searchPlannerChosen();

public slots:
    void VIVivuButtonClicked();
    void DadaByUserInputClicked();
    void reject() override;

signals:
    void windowClosed();
    void ViVivu();
    void DadaByUserInput();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    Ui::FlowScheduleForm *ui;
    bool chosen = false;
};
