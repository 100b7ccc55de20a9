#pragma once

// The commands that change items in place: moving nodes, restacking a node,
// and the confirmations of the node and link dialogs. Each keeps the values
// of before, so undo gives back exactly what was there, null texts included.

#include "networkdocument.h"
#include "vlinkflowrecords.h"

#include <QPair>
#include <QUndoCommand>

// Nodes already dragged where they are: the first redo finds them there.
class MoveNodesCommand : public QUndoCommand
{
public:
    explicit MoveNodesCommand(const QList<NodeMove> &moves);

    void redo() override;
    void undo() override;

private:
    QList<NodeMove> moves;
};

// Nodes moved by the arrow keys; the presses that follow one another for the
// same nodes merge into one step.
class NudgeNodesCommand : public QUndoCommand
{
public:
    NudgeNodesCommand(const QList<DiagramItem *> &nodes, const QPointF &offset);

    void redo() override;
    void undo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand *other) override;

private:
    QList<DiagramItem *> nodes;
    QPointF offset;
};

class RestackNodeCommand : public QUndoCommand
{
public:
    RestackNodeCommand(DiagramItem *node, qreal zValue);

    void redo() override;
    void undo() override;

private:
    DiagramItem *node;
    qreal before;
    qreal after;
};

// A rename is carried to the ends of the node's links and into the flows;
// undo gives the links and the flows their texts of before.
class EditNodeCommand : public QUndoCommand
{
public:
    EditNodeCommand(NetworkDocument &document, DiagramItem *node, const NodeProperties &properties);

    void redo() override;
    void undo() override;

private:
    void apply(const NodeProperties &properties, const QString &formerName);

    NetworkDocument &document;
    DiagramItem *node;
    NodeProperties before;
    NodeProperties after;
    // Each link's source and destination names before the edit.
    QList<QPair<Arrow *, QPair<QString, QString>>> linkEnds;
    QList<FlowInfo> flowsBefore;
};

class EditLinkCommand : public QUndoCommand
{
public:
    EditLinkCommand(NetworkDocument &document, Arrow *link, const LinkProperties &properties);

    void redo() override;
    void undo() override;

private:
    NetworkDocument &document;
    Arrow *link;
    LinkProperties before;
    LinkProperties after;
};
