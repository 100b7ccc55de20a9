/*
 * Turns the editor's state into a ProjectData and back, with the questions and warnings for the
 * user around both directions. Saving takes a snapshot, checks it for node names that cannot be
 * told apart, asks for a path and then streams the snapshot through memory to the file. Opening
 * reads a whole ProjectData before load() touches the document, so a file that yields no nodes
 * leaves the drawing alone. Links and paths are stored by node name, not by pointer, which is why
 * repeated names matter. The current path and the undo stack's clean mark are brought up to date
 * together.
 */
#include "projectworkflow.h"

#include "arrow.h"
#include "chosenfile.h"
#include "diagramitem.h"
#include "networkdocument.h"
#include "prompts.h"
#include "vlinkfloweditor.h"
#include "vlinkflowlists.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

const QString Extension = QStringLiteral(".rypro");

QString projectFilter()
{
    return QStringLiteral("Vi-Vivu工程配置文件 (*.rypro)");
}

QString askProjectPath(QWidget *parent, FileDialogRequest::Kind kind, const QString &caption)
{
    FileDialogRequest request;
    request.kind = kind;
    request.parent = parent;
    request.caption = caption;
    request.filter = projectFilter();
    request.nonNative = true;
    return Prompts::askPath(request);
}

// Copies the values out of the item, so the record stays usable after the item is deleted.
FileNodeInfo nodeRecord(const DiagramItem &node)
{
    FileNodeInfo record;
    record.diagramType = node.diagramType();
    record.pos = node.pos();
    record.nodeName = node.nodeName;
    record.nodeId = node.nodeId;
    record.nodeMac = node.nodeMac;
    record.portNum = node.portNum;
    record.mtu = node.mtu;
    record.bufferNum = node.bufferNum;
    return record;
}

FileArrowInfo arrowRecord(const Arrow &arrow)
{
    // Filled by position: the values must stay in the order of FileArrowInfo's fields, and the
    // compiler would not notice two names being swapped.
    return {arrow.linkName,
            arrow.srcNodeName,
            arrow.dstNodeName,
            arrow.srcPort,
            arrow.dstPort,
            arrow.bandWidth};
}

// Null and empty names are the same name.
QString nameKey(const QString &name)
{
    return name.isNull() ? QString(QLatin1String("")) : name;
}

} // namespace

// The document and the editor are held by reference and must outlive this object.
ProjectWorkflow::ProjectWorkflow(NetworkDocument &document, VLinkFlowEditor &editor, Hooks hooks)
    : document(document)
    , editor(editor)
    , hooks(std::move(hooks))
{}

ProjectData ProjectWorkflow::projectData() const
{
    ProjectData project;
    const DrawingItems bottomFirst = document.stackingOrder();
    // The stacking order comes bottom first and is walked backwards: nodes stacked A, B, C from
    // the bottom are recorded as C, B, A.
    for (auto node = bottomFirst.nodes.crbegin(); node != bottomFirst.nodes.crend(); ++node)
        project.nodes.append(nodeRecord(**node));
    for (auto link = bottomFirst.links.crbegin(); link != bottomFirst.links.crend(); ++link)
        project.arrows.append(arrowRecord(**link));
    const VLinkFlowLists &lists = document.lists();
    for (const VLineInfo &vLine : lists.vLineInfoList()) {
        FileVLineInfo record;
        record.vLineId = vLine.vLineId;
        for (const VLineItems &path : vLine.dataPaths) {
            QStringList names;
            // The path holds pointers to the drawn nodes, so a node renamed since the link was
            // made is recorded under its present name.
            for (const DiagramItem *node : path)
                names.append(node->nodeName);
            record.paths.append(names);
        }
        project.vLines.append(record);
    }
    project.flows = lists.flowInfoList();
    project.settings = lists.planningSettings();
    return project;
}

bool ProjectWorkflow::writeProject(const QString &path, const ProjectData &project, QString *error)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    setUpProjectStream(out);
    out << project;
    // QDataStream keeps its first error, so one check after the whole project is enough. Nothing
    // has touched the target file yet when this returns false.
    if (out.status() != QDataStream::Ok) {
        if (error)
            *error = QStringLiteral("the project is too large to be written");
        return false;
    }
    // The length is passed explicitly because the stream contains zero bytes, at which a plain C
    // string would end.
    return writeChosenFile(path, std::string_view(bytes.constData(), size_t(bytes.size())), error);
}

QStringList ProjectWorkflow::ambiguousNames(const ProjectData &project)
{
    // Counts how many nodes carry each name, then looks up the names that links and paths use.
    // With nodes A, A, B, B and a single link from A to a node C, the result is just A: B is
    // repeated too, but nothing refers to it. One node with an empty name is not ambiguous either.
    QHash<QString, int> carriers;
    for (const FileNodeInfo &node : project.nodes)
        ++carriers[nameKey(node.nodeName)];
    QStringList repeated;
    const auto check = [&](const QString &name) {
        const QString key = nameKey(name);
        if (carriers.value(key) > 1 && !repeated.contains(key))
            repeated.append(key);
    };
    for (const FileArrowInfo &arrow : project.arrows) {
        check(arrow.srcNodeName);
        check(arrow.dstNodeName);
    }
    for (const FileVLineInfo &vLine : project.vLines) {
        for (const QStringList &path : vLine.paths) {
            for (const QString &name : path)
                check(name);
        }
    }
    return repeated;
}

bool ProjectWorkflow::handleActionSaveProject(QWidget *dialogParent)
{
    // An unset hook counts as permission.
    if (hooks.mayChangeEditor && !hooks.mayChangeEditor())
        return false;
    // Taken before any dialog opens, so the state checked for ambiguous names is exactly the one
    // written.
    const ProjectData project = projectData();
    if (!mayLoseLinks(dialogParent, project))
        return false;
    QString path
        = askProjectPath(dialogParent, FileDialogRequest::SaveFile, QStringLiteral("保存文件"));
    if (path.isEmpty())
        return false;
    // "net" becomes "net.rypro", a file the dialog may never have asked about; hence the second
    // question below.
    if (!path.endsWith(Extension)) {
        path += Extension;
        // The dialog asked about the name as typed, not about the completed one.
        if (QFileInfo::exists(path)) {
            MessageRequest question;
            question.icon = QMessageBox::Question;
            question.parent = dialogParent;
            question.title = QStringLiteral("保存文件");
            question.text = QStringLiteral("%1 已存在。\n要替换它吗？").arg(path);
            if (!Prompts::askYesNo(question))
                return false;
        }
    }
    QString error;
    if (!writeProject(path, project, &error)) {
        Prompts::warn(dialogParent,
                      QStringLiteral("保存工程"),
                      QStringLiteral("工程文件保存失败：%1").arg(path),
                      error);
        return false;
    }
    // Reached only after a complete write. A cancelled or failed save keeps the earlier path and
    // leaves the document's clean mark as it was.
    currentPath = path;
    document.undoStack().setClean();
    return true;
}

// As an open of an empty project, but the docks stay as they are.
void ProjectWorkflow::newProject()
{
    editor.closeVLineDialogs();
    // Emptied before the drawing, because the paths point to nodes that loadDrawing replaces.
    document.replaceVLines({});
    document.loadDrawing({}, {});
    document.replaceFlows({});
    document.replacePlanningSettings({});
    document.undoStack().setClean();
    currentPath.clear();
}

void ProjectWorkflow::loadUnsaved(const ProjectData &project)
{
    load(project);
    currentPath.clear();
    // Has to follow load(), which marks the stack clean. resetClean() drops the clean mark
    // altogether, so undoing cannot bring the document back to a clean state.
    document.undoStack().resetClean();
}

bool ProjectWorkflow::mayLoseLinks(QWidget *dialogParent, const ProjectData &project)
{
    QStringList repeated = ambiguousNames(project);
    if (repeated.isEmpty())
        return true;
    // An empty name would be invisible in the joined list, so a visible placeholder takes its
    // place.
    for (QString &name : repeated) {
        if (name.isEmpty())
            name = QStringLiteral("（空）");
    }
    MessageRequest question;
    question.icon = QMessageBox::Warning;
    question.parent = dialogParent;
    question.title = QStringLiteral("保存工程");
    question.text
        = QStringLiteral("节点名称为空或重复：%1。重新打开工程后，这些节点的连线和虚链路会"
                         "丢失或接错。仍要保存吗？")
              .arg(repeated.join(QStringLiteral("、")));
    return Prompts::askYesNo(question);
}

bool ProjectWorkflow::handleActionOpenProject(QWidget *dialogParent)
{
    if (hooks.mayChangeEditor && !hooks.mayChangeEditor())
        return false;
    const QString path
        = askProjectPath(dialogParent, FileDialogRequest::OpenFile, QStringLiteral("打开工程"));
    if (path.isEmpty())
        return false;
    const QString nothingLoaded = QStringLiteral("工程文件无法读取，未加载任何内容：%1").arg(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Prompts::warn(dialogParent, QStringLiteral("打开工程"), nothingLoaded, file.errorString());
        return false;
    }
    QDataStream in(&file);
    // The same setup as in writeProject(): both directions must use identical stream settings, or
    // the fields are misread.
    setUpProjectStream(in);
    ProjectData project;
    in >> project;
    const bool damaged = in.status() != QDataStream::Ok;
    // Links and paths are found through the nodes: without one, nothing of a
    // damaged file can be shown, and the drawing stays as it is.
    if (damaged && project.nodes.isEmpty()) {
        Prompts::warn(dialogParent, QStringLiteral("打开工程"), nothingLoaded);
        return false;
    }
    load(project);
    currentPath = path;
    // The warning waits until load() has finished, because a message box runs the event loop and
    // no events may run while the virtual links are missing.
    if (damaged)
        Prompts::warn(dialogParent,
                      QStringLiteral("打开工程"),
                      QStringLiteral("工程文件已损坏，部分内容未能读取：%1").arg(path));
    return true;
}

// The virtual links refer to the nodes the rebuild deletes: their dialogs close
// and their list empties first, and no events run until they are back.
void ProjectWorkflow::load(const ProjectData &project)
{
    editor.closeVLineDialogs();
    document.replaceVLines({});
    document.loadDrawing(project.nodes, project.arrows);
    // Needs the new drawing in place, since the paths name its nodes. Both loading hooks are
    // called without a check and must be set; calling an empty std::function throws.
    hooks.addVLineItemByProjectFile(project.vLines);
    hooks.addFlowItemByProjectFile(project.flows);
    document.replacePlanningSettings(project.settings);
    // Comes last, so that the state just loaded is the one that counts as unchanged.
    document.undoStack().setClean();
}
