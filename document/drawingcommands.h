#pragma once

// The commands that add items to the drawing or take them off. Each holds the
// items it has taken off the scene, and deletes them when it is destroyed in
// that state; it puts them back at the places they had in every order (the
// document's lists, their ends' link lists, the node identifiers).

#include "networkdocument.h"
#include "vlinkflowrecords.h"

#include <QUndoCommand>

class InsertNodeCommand : public QUndoCommand
{
public:
    InsertNodeCommand(NetworkDocument &document, DiagramItem *node);
    ~InsertNodeCommand() override;

    void redo() override;
    void undo() override;

private:
    NetworkDocument &document;
    DiagramItem *node;
    NetworkDocument::NodeIds idsBefore;
    bool onScene = false;
};

class InsertLinkCommand : public QUndoCommand
{
public:
    InsertLinkCommand(NetworkDocument &document, Arrow *link);
    ~InsertLinkCommand() override;

    void redo() override;
    void undo() override;

private:
    NetworkDocument &document;
    Arrow *link;
    NetworkDocument::LinkPlace place;
    bool onScene = false;
};

// Copies of nodes and the links between them, in one step: the nodes go to
// the end of the document's list, the links to the end of theirs.
class PasteItemsCommand : public QUndoCommand
{
public:
    PasteItemsCommand(NetworkDocument &document, const DrawingItems &items);
    ~PasteItemsCommand() override;

    void redo() override;
    void undo() override;

private:
    NetworkDocument &document;
    DrawingItems items;
    NetworkDocument::NodeIds idsBefore;
    bool onScene = false;
};

// Nodes with every link they have, and further links, in one step. The editor
// refuses to delete what a stored data path uses; a path that goes anyway
// (the lists' editor drops it as its node leaves) comes back on undo.
class DeleteItemsCommand : public QUndoCommand
{
public:
    DeleteItemsCommand(NetworkDocument &document,
                       const QList<DiagramItem *> &nodes,
                       const QList<Arrow *> &links);
    ~DeleteItemsCommand() override;

    void redo() override;
    void undo() override;

private:
    NetworkDocument &document;
    QList<DiagramItem *> nodes;
    QList<Arrow *> links;
    // Where each stood when it was taken, in the order taken.
    QList<int> nodePlaces;
    QList<NetworkDocument::LinkPlace> linkPlaces;
    NetworkDocument::NodeIds idsBefore;
    QList<VLineInfo> vLinesBefore;
    bool pathsDropped = false;
    bool taken = false;
};
