/*
 * Wraps edits of the virtual-link and flow lists as undoable steps. An addition is taken back by
 * removing the last row, a deletion by writing back the whole list as it was copied at
 * construction. Both count on the undo stack's strict reverse order, and a deletion must be pushed
 * before the list changes again, or its copy is stale.
 */
#include "listcommands.h"

#include "vlinkflowlists.h"

AddVLineCommand::AddVLineCommand(VLinkFlowLists &lists, const VLineInfo &vLine)
    : QUndoCommand(QStringLiteral("添加虚链路"))
    , lists(lists)
    , vLine(vLine)
{}

void AddVLineCommand::redo()
{
    lists.appendVLine(vLine);
}

void AddVLineCommand::undo()
{
    // Everything after it was undone before it: it is the last entry.
    lists.removeVLines({lists.vLineInfoList().size() - 1});
}

DeleteVLinesCommand::DeleteVLinesCommand(VLinkFlowLists &lists, const QList<int> &rows)
    : QUndoCommand(QStringLiteral("删除虚链路"))
    , lists(lists)
    , rows(rows)
    , before(lists.vLineInfoList())
{}

void DeleteVLinesCommand::redo()
{
    lists.removeVLines(rows);
}

void DeleteVLinesCommand::undo()
{
    lists.setVLines(before);
}

AddFlowCommand::AddFlowCommand(VLinkFlowLists &lists, const FlowInfo &flow)
    : QUndoCommand(QStringLiteral("添加流量"))
    , lists(lists)
    , flow(flow)
{}

void AddFlowCommand::redo()
{
    lists.appendFlow(flow);
}

void AddFlowCommand::undo()
{
    // As with virtual links, later steps are already undone here, so the last row is the added
    // flow.
    lists.removeFlows({lists.flowInfoList().size() - 1});
}

DeleteFlowsCommand::DeleteFlowsCommand(VLinkFlowLists &lists, const QList<int> &rows)
    : QUndoCommand(QStringLiteral("删除流量"))
    , lists(lists)
    , rows(rows)
    , before(lists.flowInfoList())
{}

void DeleteFlowsCommand::redo()
{
    lists.removeFlows(rows);
}

void DeleteFlowsCommand::undo()
{
    lists.setFlows(before);
}
