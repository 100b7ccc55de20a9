#pragma once

// What the virtual-link and flow editor needs of the document that holds the
// lists: the lists to show, the edits it asks for, and the queries behind its
// refusals. The editor shows the boxes; the document carries the edits out,
// each as a step it can take back, and is the only one that changes the lists.

#include "planningsettings.h"
#include "vlinkflowrecords.h"

#include <QList>
#include <QString>

class Arrow;
class DiagramItem;
class VLinkFlowLists;

class VLinkFlowDocument
{
public:
    virtual ~VLinkFlowDocument() = default;

    virtual VLinkFlowLists &lists() const = 0;

    virtual void addVLine(const VLineInfo &vLine) = 0;
    // The entries at the rows given, in any order, repeats allowed.
    virtual void deleteVLines(const QList<int> &rows) = 0;
    virtual void addFlow(const FlowInfo &flow) = 0;
    virtual void deleteFlows(const QList<int> &rows) = 0;
    // A project's lists, as part of loading it: no step, and the steps before
    // cannot be taken back across it.
    virtual void replaceVLines(const QList<VLineInfo> &vLines) = 0;
    virtual void replaceFlows(const QList<FlowInfo> &flows) = 0;
    // One step, when they differ from the current settings.
    virtual void changePlanningSettings(const PlanningSettings &settings) = 0;

    // Why the nodes or links may not be deleted, or an empty text: a stored
    // data path they would break (the text names its virtual links), or one
    // of `pathsBeingEdited`.
    virtual QString nodeDeletionRefusal(const QList<DiagramItem *> &nodes,
                                        const QList<VLineItems> &pathsBeingEdited) const = 0;
    virtual QString linkDeletionRefusal(const QList<Arrow *> &links,
                                        const QList<VLineItems> &pathsBeingEdited) const = 0;
};
