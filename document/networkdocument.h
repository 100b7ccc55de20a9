#pragma once

// The network being edited, as one document: the scene's nodes and links in
// the order the document keeps them (the order they were added in, an item
// taken back put again where it stood), the virtual-link and flow lists with
// the planning settings, and the undo stack of the edits. Every edit of them is a command pushed on
// the stack, so the stack can take each one back; the scene, the editor window and the lists'
// editor only ask for edits.
//
// The identifiers of the nodes, the input file's order and the project file's
// order all follow the stacking order, with items of equal stacking values in
// the document's order, so they do not depend on when an item last came onto
// the scene.
//
// The main window holds the document over its scene and lists, which outlive
// it. Items on the scene belong to the scene; an item an edit has taken off
// belongs to the command that took it, until the command is destroyed.

#include "drawingdocument.h"
#include "filerecords.h"
#include "vlinkflowdocument.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QUndoStack>

class DiagramScene;
class VLinkFlowLists;

class NetworkDocument : public QObject, public DrawingDocument, public VLinkFlowDocument
{
    Q_OBJECT

public:
    NetworkDocument(DiagramScene &scene, VLinkFlowLists &lists, QObject *parent = nullptr);
    ~NetworkDocument() override;

    DiagramScene &scene() const { return myScene; }
    VLinkFlowLists &lists() const override { return myLists; }
    QUndoStack &undoStack() { return stack; }

    // In the document's order.
    const QList<DiagramItem *> &nodes() const { return nodeList; }

    DrawingItems stackingOrder() const override;

    void insertNode(DiagramItem *node) override;
    void insertLink(Arrow *link) override;
    void deleteItems(const QList<DiagramItem *> &nodes, const QList<Arrow *> &links) override;
    void moveNodes(const QList<NodeMove> &moves) override;
    void restackNode(DiagramItem *node, qreal zValue) override;
    // A confirmation that changes nothing is no step; it still tells that the
    // drawing was edited, as every confirmation does.
    void editNode(DiagramItem *node, const NodeProperties &properties) override;
    void editLink(Arrow *link, const LinkProperties &properties) override;

    void addVLine(const VLineInfo &vLine) override;
    void deleteVLines(const QList<int> &rows) override;
    void addFlow(const FlowInfo &flow) override;
    void deleteFlows(const QList<int> &rows) override;
    void replaceVLines(const QList<VLineInfo> &vLines) override;
    void replaceFlows(const QList<FlowInfo> &flows) override;
    void changePlanningSettings(const PlanningSettings &settings) override;
    // A project's settings, as part of loading it: no step, and the steps
    // before cannot be taken back across it.
    void replacePlanningSettings(const PlanningSettings &settings);

    QString nodeDeletionRefusal(const QList<DiagramItem *> &nodes,
                                const QList<VLineItems> &pathsBeingEdited) const override;
    QString linkDeletionRefusal(const QList<Arrow *> &links,
                                const QList<VLineItems> &pathsBeingEdited) const override;

    // Replaces the drawing by the records' nodes and links, renumbered; the
    // steps before cannot be taken back across it, so the stack is emptied.
    void loadDrawing(const QList<FileNodeInfo> &nodes, const QList<FileArrowInfo> &arrows);

    // Gives the nodes the identifiers 0, 1, 2, ... in stacking order.
    void renumberNodeIds();
    using NodeIds = QHash<DiagramItem *, QString>;
    NodeIds nodeIds() const;
    void restoreNodeIds(const NodeIds &ids);

    // The changes the commands make, each undoing the other of its pair: an
    // item put at `index` of the document's list (and a link into its ends'
    // link lists at its slots), or taken off; where it stood.
    void putNode(DiagramItem *node, int index);
    int takeNode(DiagramItem *node);
    struct LinkPlace
    {
        int index = -1;
        int startSlot = -1;
        int endSlot = -1;
    };
    void putLink(Arrow *link, const LinkPlace &place);
    LinkPlace takeLink(Arrow *link);

private:
    // Empties the stack, for a document whose earlier steps cannot be taken
    // back, and with it the failure marks, as every step does.
    void startOver();

    DiagramScene &myScene;
    VLinkFlowLists &myLists;
    QList<DiagramItem *> nodeList;
    QList<Arrow *> linkList;
    QUndoStack stack;
};
