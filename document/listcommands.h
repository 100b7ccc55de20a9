#pragma once

// The commands that add virtual links and flows or delete them. A deletion
// keeps the list as it was, so undo gives back every entry at its row.

#include "vlinkflowrecords.h"

#include <QUndoCommand>

class VLinkFlowLists;

class AddVLineCommand : public QUndoCommand
{
public:
    AddVLineCommand(VLinkFlowLists &lists, const VLineInfo &vLine);

    void redo() override;
    void undo() override;

private:
    VLinkFlowLists &lists;
    VLineInfo vLine;
};

class DeleteVLinesCommand : public QUndoCommand
{
public:
    DeleteVLinesCommand(VLinkFlowLists &lists, const QList<int> &rows);

    void redo() override;
    void undo() override;

private:
    VLinkFlowLists &lists;
    QList<int> rows;
    QList<VLineInfo> before;
};

class AddFlowCommand : public QUndoCommand
{
public:
    AddFlowCommand(VLinkFlowLists &lists, const FlowInfo &flow);

    void redo() override;
    void undo() override;

private:
    VLinkFlowLists &lists;
    FlowInfo flow;
};

class DeleteFlowsCommand : public QUndoCommand
{
public:
    DeleteFlowsCommand(VLinkFlowLists &lists, const QList<int> &rows);

    void redo() override;
    void undo() override;

private:
    VLinkFlowLists &lists;
    QList<int> rows;
    QList<FlowInfo> before;
};
