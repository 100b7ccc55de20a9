/*
 * Swaps the whole planning settings between two copies; the old one is read at construction, so
 * the command must be pushed before they change again.
 */
#include "settingscommands.h"

#include "vlinkflowlists.h"

ChangePlanningSettingsCommand::ChangePlanningSettingsCommand(VLinkFlowLists &lists,
                                                             const PlanningSettings &settings)
    : QUndoCommand(QStringLiteral("规划设置"))
    , lists(lists)
    , before(lists.planningSettings())
    , after(settings)
{}

void ChangePlanningSettingsCommand::redo()
{
    lists.setPlanningSettings(after);
}

void ChangePlanningSettingsCommand::undo()
{
    lists.setPlanningSettings(before);
}
