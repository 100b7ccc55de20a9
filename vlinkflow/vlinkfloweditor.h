#pragma once

// Everything that edits the virtual links and flows of the document's lists,
// each change asked of the document (vlinkflowdocument.h): the two dock
// contents, the virtual-link editor with its composer and picker, the flow
// editor and the path-detail window (at most one of each, forgotten when it
// announces its closing), and the loading of a project's virtual links and
// flows. The main window holds one and hands its slots over to it.
//
// Data paths refer to live nodes, so the editor keeps the scene from deleting
// a node or the last link between two consecutive nodes that a stored path or
// an open dialog uses (the document carries a node's new name into the
// flows). When the scene is rebuilt from a project the nodes go anyway: the
// stored virtual links are dropped before them, all at once, and the dialogs
// that refer to one close.
//
// The document, its lists and the topology window are only referred to; the
// dialogs are top-level windows that the editor deletes.

#include "vlinkflowrecords.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

class Arrow;
class DiagramItem;
class DiagramScene;
class FlowEditorForm;
class FlowTablePanel;
class QTableView;
class QWidget;
class ShowVLineInfoForm;
class TopologyWindow;
class VLineEditorForm;
class VLineTablePanel;
class VLinkFlowDocument;
class VLinkFlowLists;

class VLinkFlowEditor : public QObject
{
    Q_OBJECT

public:
    VLinkFlowEditor(VLinkFlowDocument &document,
                    TopologyWindow *topologyWindow,
                    QObject *parent = nullptr);
    ~VLinkFlowEditor() override;

    VLinkFlowLists &lists() const { return myLists; }

    // The docks' contents, made once each; the caller's dock takes them over.
    VLineTablePanel *createVLinePanel(QWidget *parent = nullptr);
    FlowTablePanel *createFlowPanel(QWidget *parent = nullptr);
    // Null until the panel is made.
    QTableView *vLineTable() const;
    QTableView *flowTable() const;

    VLineEditorForm *vLineEditorForm() const;
    FlowEditorForm *flowEditorForm() const;
    ShowVLineInfoForm *detailWindow() const;
    // The virtual-link editor (with its picker) or the flow editor is open:
    // both hold items of the drawing that an undone step could take away.
    bool holdsDrawingItems() const;

    // Refuse with a box when the document refuses, for a data path the
    // deletion would break: stored (the box names its virtual links) or being
    // edited (composed or offered in the open virtual-link dialogs, or copied
    // by the open flow editor).
    bool mayDeleteNodes(const QList<DiagramItem *> &nodes) const;
    bool mayDeleteLinks(const QList<Arrow *> &links) const;

public slots:
    void showVLineEditorForm();
    void deleteVLineEditorWindow();
    void addVLineEditorTableItem(VLineInfo vLineInfo);
    void delVLineEditorTableItem();
    // Data path `index` of the virtual link in `row`.
    void showVLineWindow(int row, int index);
    void delShowVLineWindow();

    void showFlowEditorWindow();
    void deleteFlowEditorWindow();
    void addFlowEditorTableItem(FlowInfo flowInfo);
    void delFlowEditorTableItem();

    // Replaces the virtual links by the stored ones, their node names looked
    // up among the nodes of the project just built. A path that is empty or
    // names a node the topology does not have is dropped, and so is a virtual
    // link left without paths. Closes the open virtual-link dialogs first.
    void addVLineItemByProjectFile(QList<FileVLineInfo> vLineInfoList);
    void addFlowItemByProjectFile(QList<FlowInfo> flowInfoList);

    // The virtual-link editor with its composer and picker.
    void closeVLineDialogs();

signals:
    // One of the dialogs holdsDrawingItems() tells of opened or closed.
    void drawingDialogsChanged();

private:
    void sceneClearing();
    void nodeLeaving(DiagramItem *node);
    // The identifiers of the flows over the virtual links in these rows, each
    // once, in flow order.
    QStringList flowsUsing(const QList<int> &vLineRows) const;
    // The paths of the open virtual-link dialogs and flow editor.
    QList<VLineItems> pathsBeingEdited() const;

    VLinkFlowDocument &myDocument;
    VLinkFlowLists &myLists;
    TopologyWindow *topologyWindow;
    QPointer<DiagramScene> scene;
    QPointer<VLineTablePanel> vLinePanel;
    QPointer<FlowTablePanel> flowPanel;
    QPointer<VLineEditorForm> vLineEditor;
    QPointer<FlowEditorForm> flowEditor;
    QPointer<ShowVLineInfoForm> detail;
};

// The data paths of `vLineInfoList` rebuilt from node names through `nodes`;
// what cannot be rebuilt is dropped as addVLineItemByProjectFile says, with a
// debug line for each.
QList<VLineInfo> vLinesFromProjectFile(const QList<FileVLineInfo> &vLineInfoList,
                                       const QHash<QString, DiagramItem *> &nodes);
