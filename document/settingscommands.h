#pragma once

// The command that changes the settings the network is planned with; undo
// gives back the settings it found.

#include "planningsettings.h"

#include <QUndoCommand>

class VLinkFlowLists;

class ChangePlanningSettingsCommand : public QUndoCommand
{
public:
    ChangePlanningSettingsCommand(VLinkFlowLists &lists, const PlanningSettings &settings);

    void redo() override;
    void undo() override;

private:
    VLinkFlowLists &lists;
    PlanningSettings before;
    PlanningSettings after;
};
