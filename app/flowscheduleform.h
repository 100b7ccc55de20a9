#pragma once

// The chooser of how a plan is made: from the network drawn in the editor, or
// from an input file prepared elsewhere. Non-modal, owned by the main window,
// which keeps at most one open. A button announces its choice first, so the
// whole planning run happens while the chooser is on screen, and then closes
// it; only the first click counts, since the run processes events and a second
// click would close the chooser under the first.
//
// Its check boxes choose the planner both buttons plan with and whether a run
// keeps the plan shown, each remembered in the settings. Keeping is the search
// planner's: its box is disabled while conflict resolution is chosen (what it
// remembers stays).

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
    // Whether a run keeps the plan shown: the box 保留上次规划 is checked and
    // the search planner chosen.
    static bool keepPlanChosen();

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
