/*
 * Turns button clicks, dialog results and project data into requests to the document, and answers
 * the scene when it asks whether nodes or links may be deleted. A dialog's result signal leads to
 * a request to the document, and the panels show the outcome because they follow the lists. A
 * dialog's windowClosed() leads to a slot that schedules its deletion and clears its pointer, so a
 * null pointer means that no such dialog is open. When the scene is cleared or a node leaves it,
 * the paths that depend on it are dropped here.
 */
#include "vlinkfloweditor.h"

#include "arrow.h"
#include "diagramitem.h"
#include "diagramscene.h"
#include "floweditorform.h"
#include "flowtablepanel.h"
#include "prompts.h"
#include "showvlineinfoform.h"
#include "topologywindow.h"
#include "vlineeditorform.h"
#include "vlinetablepanel.h"
#include "vlinkflowdocument.h"
#include "vlinkflowlists.h"

#include <QDebug>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace {
void refuseDeletion(const QString &title, const QString &text)
{
    MessageRequest request;
    request.icon = QMessageBox::Information;
    request.title = title;
    request.text = text;
    Prompts::showMessage(request);
}

// The cast is needed only because the paths hold non-const pointers; the node is compared, not
// changed.
bool passesAny(const QList<VLineItems> &paths, const DiagramItem *node)
{
    return std::any_of(paths.cbegin(), paths.cend(), [node](const VLineItems &path) {
        return path.contains(const_cast<DiagramItem *>(node));
    });
}
} // namespace

// Rebuilds each path name by name and keeps it only if every name is found. For example, a virtual
// link stored with the paths {A, B}, {A, X} and {}, where X is unknown, keeps {A, B} alone; one
// stored with just {A, X} is dropped altogether. The index in the debug lines counts the stored
// paths, including those dropped before.
QList<VLineInfo> vLinesFromProjectFile(const QList<FileVLineInfo> &vLineInfoList,
                                       const QHash<QString, DiagramItem *> &nodes)
{
    QList<VLineInfo> vLines;
    for (const FileVLineInfo &stored : vLineInfoList) {
        VLineInfo vLine;
        vLine.vLineId = stored.vLineId;
        for (int i = 0; i < stored.paths.size(); ++i) {
            const QStringList &names = stored.paths.at(i);
            if (names.isEmpty()) {
                qDebug().noquote() << "dropping data path" << i << "of virtual link"
                                   << stored.vLineId << ": it is empty";
                continue;
            }
            VLineItems path;
            for (const QString &name : names) {
                DiagramItem *node = nodes.value(name);
                if (!node) {
                    qDebug().noquote() << "dropping data path" << i << "of virtual link"
                                       << stored.vLineId << ": no node named" << name;
                    // The nodes found so far go too: a path cut off before the unknown name would
                    // end at the wrong destination. The empty path is then skipped below.
                    path.clear();
                    break;
                }
                path.append(node);
            }
            if (!path.isEmpty())
                vLine.dataPaths.append(path);
        }
        if (vLine.dataPaths.isEmpty()) {
            qDebug().noquote() << "dropping virtual link" << stored.vLineId
                               << ": no data path left";
            continue;
        }
        vLines.append(vLine);
    }
    return vLines;
}

// The topology window must not be null, as its scene is fetched at once. The checks given to the
// scene capture this editor, so the destructor has to take them back.
VLinkFlowEditor::VLinkFlowEditor(VLinkFlowDocument &document,
                                 TopologyWindow *topologyWindow,
                                 QObject *parent)
    : QObject(parent)
    , myDocument(document)
    , myLists(document.lists())
    , topologyWindow(topologyWindow)
    , scene(topologyWindow->getScence())
{
    registerVLinkFlowMetaTypes();
    scene->setNodeDeletionCheck(
        [this](const QList<DiagramItem *> &nodes) { return mayDeleteNodes(nodes); });
    scene->setLinkDeletionCheck(
        [this](const QList<Arrow *> &links) { return mayDeleteLinks(links); });
    connect(scene, &DiagramScene::aboutToBeCleared, this, &VLinkFlowEditor::sceneClearing);
    connect(scene, &DiagramScene::nodeAboutToBeDeleted, this, &VLinkFlowEditor::nodeLeaving);
}

VLinkFlowEditor::~VLinkFlowEditor()
{
    // The scene may be destroyed before the editor, in which case the QPointer is null. If it is
    // still there, it must not keep checks that call into a deleted editor.
    if (scene) {
        scene->setNodeDeletionCheck({});
        scene->setLinkDeletionCheck({});
    }
    // These windows have no parent that would delete them. For one that is not open the pointer is
    // null, and delete does nothing.
    delete vLineEditor;
    delete flowEditor;
    delete detail;
}

VLineTablePanel *VLinkFlowEditor::createVLinePanel(QWidget *parent)
{
    // A later call returns the existing panel and ignores its parent argument. If the owning dock
    // has deleted the panel, the QPointer is null again and a new one is made.
    if (vLinePanel)
        return vLinePanel;
    vLinePanel = new VLineTablePanel(myLists, parent);
    connect(vLinePanel->addButton(),
            &QPushButton::clicked,
            this,
            &VLinkFlowEditor::showVLineEditorForm);
    connect(vLinePanel->deleteButton(),
            &QPushButton::clicked,
            this,
            &VLinkFlowEditor::delVLineEditorTableItem);
    connect(vLinePanel, &VLineTablePanel::pathChosen, this, &VLinkFlowEditor::showVLineWindow);
    return vLinePanel;
}

FlowTablePanel *VLinkFlowEditor::createFlowPanel(QWidget *parent)
{
    if (flowPanel)
        return flowPanel;
    flowPanel = new FlowTablePanel(myLists, parent);
    connect(flowPanel->addButton(),
            &QPushButton::clicked,
            this,
            &VLinkFlowEditor::showFlowEditorWindow);
    connect(flowPanel->deleteButton(),
            &QPushButton::clicked,
            this,
            &VLinkFlowEditor::delFlowEditorTableItem);
    return flowPanel;
}

QTableView *VLinkFlowEditor::vLineTable() const
{
    return vLinePanel ? vLinePanel->table() : nullptr;
}

QTableView *VLinkFlowEditor::flowTable() const
{
    return flowPanel ? flowPanel->table() : nullptr;
}

VLineEditorForm *VLinkFlowEditor::vLineEditorForm() const
{
    return vLineEditor;
}

FlowEditorForm *VLinkFlowEditor::flowEditorForm() const
{
    return flowEditor;
}

ShowVLineInfoForm *VLinkFlowEditor::detailWindow() const
{
    return detail;
}

QList<VLineItems> VLinkFlowEditor::pathsBeingEdited() const
{
    QList<VLineItems> paths;
    if (vLineEditor)
        paths.append(vLineEditor->pathsInUse());
    if (flowEditor)
        paths.append(flowEditor->pathsInUse());
    return paths;
}

bool VLinkFlowEditor::mayDeleteNodes(const QList<DiagramItem *> &nodes) const
{
    // The answer is both verdict and message: an empty text permits the deletion, any other text
    // is shown in the box. The paths in open dialogs are passed along because they are not in the
    // stored lists yet.
    const QString refusal = myDocument.nodeDeletionRefusal(nodes, pathsBeingEdited());
    if (!refusal.isEmpty())
        refuseDeletion(QStringLiteral("删除节点"), refusal);
    return refusal.isEmpty();
}

bool VLinkFlowEditor::mayDeleteLinks(const QList<Arrow *> &links) const
{
    const QString refusal = myDocument.linkDeletionRefusal(links, pathsBeingEdited());
    if (!refusal.isEmpty())
        refuseDeletion(QStringLiteral("删除链路"), refusal);
    return refusal.isEmpty();
}

bool VLinkFlowEditor::holdsDrawingItems() const
{
    // The path-detail window does not count here, so opening or closing it does not emit
    // drawingDialogsChanged() either.
    return vLineEditor || flowEditor;
}

void VLinkFlowEditor::showVLineEditorForm()
{
    // While the editor is open another click does nothing, so a half-composed link is not lost.
    if (vLineEditor)
        return;
    vLineEditor = new VLineEditorForm(topologyWindow);
    connect(vLineEditor,
            &VLineEditorForm::windowClosed,
            this,
            &VLinkFlowEditor::deleteVLineEditorWindow);
    connect(vLineEditor,
            &VLineEditorForm::sendVLineInfo,
            this,
            &VLinkFlowEditor::addVLineEditorTableItem);
    vLineEditor->show();
    emit drawingDialogsChanged();
}

// Runs while the form is still announcing its closing, so the form is deleted later, from the
// event loop, and not under its own running code. The pointer is cleared before the signal so that
// a listener asking holdsDrawingItems() already gets the new state.
void VLinkFlowEditor::deleteVLineEditorWindow()
{
    if (vLineEditor)
        vLineEditor->deleteLater();
    vLineEditor = nullptr;
    emit drawingDialogsChanged();
}

void VLinkFlowEditor::addVLineEditorTableItem(VLineInfo vLineInfo)
{
    myDocument.addVLine(vLineInfo);
}

void VLinkFlowEditor::delVLineEditorTableItem()
{
    const QList<int> rows = vLinePanel ? vLinePanel->selectedRows() : QList<int>();
    if (rows.isEmpty()) {
        qDebug().noquote() << QStringLiteral("请选择一行");
        return;
    }
    // The question comes only when flows use the selected links; answering no leaves the lists as
    // they are. Deleting the links does not delete those flows.
    const QStringList users = flowsUsing(rows);
    if (!users.isEmpty()) {
        MessageRequest question;
        question.icon = QMessageBox::Question;
        question.title = QStringLiteral("删除虚链路");
        question.text
            = QStringLiteral("流 %1 使用所选的虚链路，删除后这些流将无法规划。仍要删除吗？")
                  .arg(users.join(QStringLiteral("、")));
        if (!Prompts::askYesNo(question))
            return;
    }
    myDocument.deleteVLines(rows);
}

// Flows refer to a virtual link by its identifier, not by its row, so the rows are turned into
// identifiers first. With flows f1 and f3 over v1 and f2 over v2, the row of v1 gives f1 and f3.
QStringList VLinkFlowEditor::flowsUsing(const QList<int> &vLineRows) const
{
    QStringList vLineIds;
    for (int row : vLineRows)
        vLineIds.append(myLists.vLineInfoList().value(row).vLineId);
    QStringList flowIds;
    for (const FlowInfo &flow : myLists.flowInfoList()) {
        if (vLineIds.contains(flow.vLineId) && !flowIds.contains(flow.flowId))
            flowIds.append(flow.flowId);
    }
    return flowIds;
}

void VLinkFlowEditor::showVLineWindow(int row, int index)
{
    const QList<VLineInfo> &vLines = myLists.vLineInfoList();
    if (row < 0 || row >= vLines.size() || index < 0 || index >= vLines.at(row).dataPaths.size())
        return;
    // The old window has to close before `detail` takes the new one; otherwise its windowClosed()
    // would make delShowVLineWindow() discard the new window. The local pointer is needed because
    // that slot clears `detail` during close().
    if (ShowVLineInfoForm *shown = detail) {
        shown->close();
        shown->deleteLater();
    }
    detail = new ShowVLineInfoForm(vLines.at(row).dataPaths.at(index));
    connect(detail, &ShowVLineInfoForm::windowClosed, this, &VLinkFlowEditor::delShowVLineWindow);
    detail->show();
}

void VLinkFlowEditor::delShowVLineWindow()
{
    if (detail)
        detail->deleteLater();
    detail = nullptr;
}

void VLinkFlowEditor::showFlowEditorWindow()
{
    if (flowEditor)
        return;
    flowEditor = new FlowEditorForm(myLists.vLineInfoList());
    connect(
        flowEditor, &FlowEditorForm::windowClosed, this, &VLinkFlowEditor::deleteFlowEditorWindow);
    connect(
        flowEditor, &FlowEditorForm::sendFlowInfo, this, &VLinkFlowEditor::addFlowEditorTableItem);
    // Set before show(), because a change of modality does not take effect on a window that is
    // already visible.
    flowEditor->setWindowModality(Qt::ApplicationModal);
    flowEditor->show();
    emit drawingDialogsChanged();
}

void VLinkFlowEditor::deleteFlowEditorWindow()
{
    // Deferred for the same reason as in deleteVLineEditorWindow(): the form is still in its own
    // signal.
    if (flowEditor)
        flowEditor->deleteLater();
    flowEditor = nullptr;
    emit drawingDialogsChanged();
}

void VLinkFlowEditor::addFlowEditorTableItem(FlowInfo flowInfo)
{
    myDocument.addFlow(flowInfo);
}

void VLinkFlowEditor::delFlowEditorTableItem()
{
    const QList<int> rows = flowPanel ? flowPanel->selectedRows() : QList<int>();
    if (rows.isEmpty()) {
        qDebug().noquote() << QStringLiteral("请选择一行");
        return;
    }
    myDocument.deleteFlows(rows);
}

void VLinkFlowEditor::addVLineItemByProjectFile(QList<FileVLineInfo> vLineInfoList)
{
    closeVLineDialogs();
    myDocument.replaceVLines(vLinesFromProjectFile(vLineInfoList, DiagramScene::nodesByName()));
}

void VLinkFlowEditor::addFlowItemByProjectFile(QList<FlowInfo> flowInfoList)
{
    // Flows name their nodes and virtual link as text, so unlike the virtual links they need no
    // lookup among the nodes.
    myDocument.replaceFlows(flowInfoList);
}

void VLinkFlowEditor::closeVLineDialogs()
{
    // Closing leads through windowClosed() to deleteVLineEditorWindow(), which clears the member
    // and schedules the deletion; the local pointer stays usable during the call.
    if (VLineEditorForm *editor = vLineEditor)
        editor->close();
}

void VLinkFlowEditor::sceneClearing()
{
    // Every stored path goes with the drawing. All at once: dropped node by
    // node, the table would build its remaining rows again for each node.
    const QList<VLineInfo> &vLines = myLists.vLineInfoList();
    if (vLines.isEmpty())
        return;
    // `vLines` refers to the live list, so its size has to be read before replaceVLines() empties
    // it.
    qDebug().noquote() << "dropping" << vLines.size()
                       << "virtual links: the drawing they run through is replaced";
    myDocument.replaceVLines({});
}

// Open dialogs that use the node are closed before the stored paths are pruned, since they hold
// pointers to it. A dialog whose paths do not include the node stays open. After sceneClearing()
// has emptied the virtual links, the last call finds nothing to drop and returns early.
void VLinkFlowEditor::nodeLeaving(DiagramItem *node)
{
    if (vLineEditor && passesAny(vLineEditor->pathsInUse(), node))
        closeVLineDialogs();
    if (flowEditor && passesAny(flowEditor->pathsInUse(), node))
        flowEditor->close();
    myLists.dropPathsThrough(node);
}
