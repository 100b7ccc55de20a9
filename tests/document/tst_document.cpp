// The editor's document: a project opened, edited, planned and saved gives
// the input, plan and project bytes recorded in fixtures/; each kind of edit
// taken back gives the bytes of before it, and done again those of after it.

#include "arrow.h"
#include "copieddrawing.h"
#include "diagramitem.h"
#include "diagramscene.h"
#include "plan/planningrun.h"
#include "projecteditor.h"
#include "projectstream.h"
#include "projectworkflow.h"
#include "topologytestsupport.h"
#include "vlinkfloweditor.h"
#include "vlinkflowlists.h"
#include "vlinkflowtestsupport.h"
#include "vskinputgenerator.h"

#include <QFile>
#include <QRandomGenerator>
#include <QUndoStack>
#include <QtTest>

namespace {

// A file that cannot be opened reads as an empty array, the same as an empty file, so callers that
// need content test isEmpty() themselves.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The editor of the main window, without the window: the topology, the lists,
// their editor and the project workflow, opened on a project file.
struct Editor : ProjectEditor
{
    // The path is prepared as the answer to the prompt that the open action raises, so the project
    // is loaded through the same handler as in the program. The answers have to be in place before
    // the handler runs. Nothing here reports a failed opening; a test sees it by a node that
    // node() does not find.
    explicit Editor(const QString &projectPath)
        : ProjectEditor({}, {})
    {
        PromptAnswers answers({projectPath});
        workflow.handleActionOpenProject(nullptr);
    }

    DiagramScene &scene() { return *network.window.getScence(); }
    NetworkDocument &document() { return network.document; }
    // The lookup is by the present name, so a renamed node is found under its new name alone. An
    // unknown name gives null, which restack() would dereference.
    DiagramItem *node(const QString &name) { return DiagramScene::nodesByName().value(name); }

    // Selects the node alone and has the window restack it.
    void restack(const QString &name, bool toFront)
    {
        // The window's two commands take no node and go by the selection, so whatever was selected
        // earlier has to be dropped first.
        scene().clearSelection();
        node(name)->setSelected(true);
        if (toFront)
            network.window.bringToFront();
        else
            network.window.sendToBack();
    }
};

// The input written from the editor, the plan made from it and the project
// saved, as the program's files.
struct WrittenFiles
{
    QByteArray input;
    QByteArray plan;
    QByteArray project;
};

// The order matters: the planning run works from the input file just written into the workspace,
// so the input must be generated before it. A failed step is logged and the rest still runs; the
// caller judges by the bytes it gets back.
WrittenFiles writeAndPlan(Editor &editor, const TestWorkspace &cwd)
{
    WrittenFiles files;
    QString reason;
    if (!generate_vsk_input(editor.scene(), editor.lists, &reason))
        qWarning() << "input not written:" << reason;
    files.input = fileBytes(cwd.filePath(QStringLiteral("ResourceXML/vsk_input.xml")));
    const vivivu::PlanningRunResult run = vivivu::runPlanning(vivivu::enginePhases({}));
    if (run.outcome.code != 0)
        qWarning() << "planning ended with" << run.outcome.code;
    files.plan = fileBytes(cwd.filePath(QStringLiteral("OutputXML/vsk_output.xml")));
    const QString projectPath = cwd.filePath(QStringLiteral("saved.rypro"));
    if (!ProjectWorkflow::writeProject(projectPath, editor.workflow.projectData(), &reason))
        qWarning() << "project not written:" << reason;
    files.project = fileBytes(projectPath);
    return files;
}

// Serialises in memory, so two states can be compared without saving a project file. The stream is
// set up before the first value, because its settings apply to what is written after them.
// QDataStream also writes a null QString and an empty one differently, a change that comparing the
// strings with == would not show.
QByteArray streamed(const ProjectData &project)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    setUpProjectStream(out);
    out << project;
    return bytes;
}

// What the editor would write: the project, then the input file.
QByteArray documentBytes(Editor &editor, const TestWorkspace &cwd)
{
    // A failed input gives no bytes at all rather than the project part alone, so a comparison
    // with a non-empty earlier state fails instead of passing on half the data.
    if (!generate_vsk_input(editor.scene(), editor.lists))
        return {};
    return streamed(editor.workflow.projectData())
           + fileBytes(cwd.filePath(QStringLiteral("ResourceXML/vsk_input.xml")));
}

// A host drawn at `pos` and joined to `neighbour`, each through the document
// as the scene's gestures insert them.
DiagramItem *
addHost(Editor &editor, const QString &name, const QPointF &pos, DiagramItem *neighbour)
{
    // Name and position are set while the host is still outside the document, so the insertion
    // carries them and they need no steps of their own. One call leaves two steps on the undo
    // stack, the node and then its link.
    DiagramItem *host = editor.scene().createNode(DiagramItem::Host);
    host->nodeName = name;
    host->setPos(pos);
    editor.document().insertNode(host);
    Arrow *link = editor.scene().createLink(host, neighbour);
    // The link holds the names of its ends as texts beside its pointers to the nodes. They must
    // agree with the nodes joined, since the input and project are written from this drawing.
    link->srcNodeName = name;
    link->dstNodeName = neighbour->nodeName;
    link->srcPort = QStringLiteral("1");
    link->dstPort = QStringLiteral("9");
    link->bandWidth = QStringLiteral("1000");
    editor.document().insertLink(link);
    return host;
}

// Copies of the nodes with the links between them pasted through the
// document, `offset` away.
DrawingItems pasteCopies(Editor &editor, const QList<DiagramItem *> &nodes, const QPointF &offset)
{
    // The copies are built from the chosen nodes and the document's stacking order, and are not
    // part of the document until pasteItems() below.
    const DrawingItems made
        = makeCopies(editor.scene(), CopiedDrawing::of(nodes, editor.document().stackingOrder()));
    // The copies are shifted before they are pasted, so the offset belongs to the paste step and
    // undoing that one step is enough.
    for (DiagramItem *node : made.nodes)
        node->moveBy(offset.x(), offset.y());
    editor.document().pasteItems(made);
    return made;
}

// Compares with the recorded file; a missing one is written from `actual`
// beside the fixtures, to be looked at and committed, and fails the test.
bool matchesFixture(const QByteArray &actual, const QString &name)
{
    const QString path = QStringLiteral(DOCUMENT_FIXTURES "/") + name;
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(actual);
        qWarning() << "no recorded" << name << ": wrote what was found";
        return false;
    }
    return actual == fileBytes(path);
}

const QString CampusProject = QStringLiteral(VIVIVU_SOURCE_DIR "/examples/campus/campus.rypro");

} // namespace

// QtTest runs each private slot as a test, except that a slot ending in _data fills the table for
// the test of the same name, which then runs once per row. The tests share no fields: each builds
// the editor and workspace it needs, so one can be run alone.
class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    void filesWritten_data();
    void filesWritten();
    void deletionTakenBack();
    void editUndoneAndRedone_data();
    void editUndoneAndRedone();
    void gesturesAreSteps();
    void randomEditsUndone_data();
    void randomEditsUndone();
    void pastedCopiesAreApart();
    void copyNames_data();
    void copyNames();
};

// The first column is the folder below the fixtures that holds the three recorded files; the
// second tells the test whether to change the stacking first.
void TestDocument::filesWritten_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("restacked");
    QTest::newRow("campus as opened") << "campus" << false;
    QTest::newRow("campus restacked") << "restacked" << true;
}

void TestDocument::filesWritten()
{
    QFETCH(QString, fixture);
    QFETCH(bool, restacked);
    TestWorkspace cwd;
    // The recorder is created before the editor so that message boxes raised while the project
    // opens are counted too; the test ends by requiring none.
    MessageRecorder boxes;
    Editor editor(CampusProject);
    // Stops here if the project did not open, since the lines below use the nodes without testing
    // for null.
    QVERIFY(editor.node(QStringLiteral("h1")));
    if (restacked) {
        // Two nodes over one another, each restacked, so that the stacking
        // order differs from the order they were added in.
        editor.node(QStringLiteral("h2"))->setPos(editor.node(QStringLiteral("s1"))->pos());
        editor.node(QStringLiteral("h3"))->setPos(editor.node(QStringLiteral("s1"))->pos());
        editor.restack(QStringLiteral("h2"), false);
        editor.restack(QStringLiteral("s1"), true);
        editor.restack(QStringLiteral("h3"), false);
    }
    const WrittenFiles files = writeAndPlan(editor, cwd);
    // Input and plan are checked for content before any fixture is touched, because a missing
    // fixture is written from whatever was found. QVERIFY leaves the test at the first failure, so
    // with all three fixtures missing each run records one of them.
    QVERIFY(!files.input.isEmpty());
    QVERIFY(!files.plan.isEmpty());
    QVERIFY(matchesFixture(files.input, fixture + QStringLiteral("/vsk_input.xml")));
    QVERIFY(matchesFixture(files.plan, fixture + QStringLiteral("/vsk_output.xml")));
    QVERIFY(matchesFixture(files.project, fixture + QStringLiteral("/saved.rypro")));
    QCOMPARE(boxes.messages().size(), 0);
}

// A node between others of equal stacking, deleted with its links and taken
// back: identifiers, the input's order and the project's order are those of
// before, and so are the files planned from it.
void TestDocument::deletionTakenBack()
{
    TestWorkspace cwd;
    MessageRecorder boxes;
    Editor editor(CampusProject);
    DiagramItem *s1 = editor.node(QStringLiteral("s1"));
    DiagramItem *s3 = editor.node(QStringLiteral("s3"));
    // h7 is added before h8 so that it is not the last node. Taken back by appending, it would
    // land behind h8 and the order compared below would differ.
    DiagramItem *h7 = addHost(editor, QStringLiteral("h7"), s1->pos() + QPointF(0, 120), s1);
    addHost(editor, QStringLiteral("h8"), s3->pos() + QPointF(0, 120), s3);
    editor.restack(QStringLiteral("h2"), false);
    // Each entry joins name and identifier, and the list follows the document's order, so one
    // comparison covers changed identifiers and changed places.
    const QStringList idsBefore = [&] {
        QStringList ids;
        for (const DiagramItem *node : editor.document().nodes())
            ids << node->nodeName + QLatin1Char('=') + node->nodeId;
        return ids;
    }();
    const WrittenFiles before = writeAndPlan(editor, cwd);

    editor.document().deleteItems({h7}, {});
    // The deleted node has left the scene, but the undo step still needs the item, so the pointer
    // stays usable here and is the same node after the undo.
    QVERIFY(!h7->scene());
    // s1 had four links with h7 joined to it; the one to h7 went with the node although the call
    // named no link.
    QVERIFY(s1->arrows().size() == 3);
    // One undo takes back the deletion alone; the steps that added h7 and h8 stay done, as they
    // were when the first files were written.
    editor.document().undoStack().undo();

    QStringList idsAfter;
    for (const DiagramItem *node : editor.document().nodes())
        idsAfter << node->nodeName + QLatin1Char('=') + node->nodeId;
    QCOMPARE(idsAfter, idsBefore);
    const WrittenFiles after = writeAndPlan(editor, cwd);
    QVERIFY(after.input == before.input);
    QVERIFY(after.plan == before.plan);
    QVERIFY(after.project == before.project);
    QCOMPARE(boxes.messages().size(), 0);
}

namespace {
// The values travel through the test table as int and are cast back. A new kind of edit needs a
// case in apply() and a row in editUndoneAndRedone_data(), or it is not tested.
enum class Edit {
    InsertNode,
    InsertLink,
    DeleteNodeWithLinks,
    DeleteLink,
    DeleteSeveral,
    DeleteNodeOnPaths,
    MoveNodes,
    Restack,
    RenameNode,
    EditNodeTexts,
    EditLink,
    AddVLine,
    DeleteVLines,
    AddFlow,
    DeleteFlows,
    Paste,
    Nudge,
    ChangePlanningSettings,
};

// Makes the edit on the opened campus project with the hosts h7 and h8 added,
// which no virtual link uses.
void apply(Editor &editor, Edit edit)
{
    NetworkDocument &document = editor.document();
    DiagramItem *s1 = editor.node(QStringLiteral("s1"));
    DiagramItem *s2 = editor.node(QStringLiteral("s2"));
    DiagramItem *h1 = editor.node(QStringLiteral("h1"));
    // The two added hosts are found by place, not by name: the caller must have added h7 and then
    // h8 as the last nodes. With 12 nodes they would be at 10 and 11.
    DiagramItem *h7 = document.nodes().value(document.nodes().size() - 2);
    DiagramItem *h8 = document.nodes().constLast();
    switch (edit) {
    case Edit::InsertNode: {
        DiagramItem *node = editor.scene().createNode(DiagramItem::Switch);
        node->nodeName = QStringLiteral("s9");
        node->setPos(s1->pos());
        document.insertNode(node);
        break;
    }
    case Edit::InsertLink:
        document.insertLink(editor.scene().createLink(h7, s2));
        break;
    case Edit::DeleteNodeWithLinks:
        document.deleteItems({h7}, {});
        break;
    case Edit::DeleteLink:
        // h8 has a single link, the one addHost() drew to s3, so the first is the one meant.
        document.deleteItems({}, {h8->arrows().constFirst()});
        break;
    case Edit::DeleteSeveral:
        // The nodes are given against their order in the document, and h7's link is both named and
        // reached through h7. The undo has to restore the order and bring that link back once.
        document.deleteItems({h8, h7}, {h7->arrows().constFirst()});
        break;
    case Edit::DeleteNodeOnPaths:
        // Not through the editor, which would refuse: the paths go with it.
        document.deleteItems({s2}, {});
        // A failing QVERIFY returns from apply() alone. QtTest still counts the failure, but the
        // calling test runs on.
        QVERIFY(editor.lists.vLineInfoList().size() < 4);
        break;
    case Edit::MoveNodes: {
        // As a drag leaves them, before the document hears of it.
        const QList<NodeMove> moves{{s1, s1->pos(), s1->pos() + QPointF(40, -10)},
                                    {h1, h1->pos(), h1->pos() + QPointF(40, -10)}};
        // The old positions were read into the moves above, before this loop; read afterwards,
        // pos() would give the target and the undo would have nowhere to go back to.
        for (const NodeMove &move : moves)
            move.node->setPos(move.to);
        document.moveNodes(moves);
        break;
    }
    case Edit::Restack:
        document.restackNode(s2, -0.5);
        break;
    case Edit::RenameNode: {
        // The edit takes a whole set of properties, so it starts from the node's present ones;
        // whatever is not changed here is handed back as it was.
        NodeProperties properties = NodeProperties::of(*h1);
        properties.nodeName = QStringLiteral("h1x");
        document.editNode(h1, properties);
        break;
    }
    case Edit::EditNodeTexts: {
        NodeProperties properties = NodeProperties::of(*h7);
        properties.mtu = QStringLiteral("9000");
        properties.nodeMac = QString(QLatin1String(""));
        document.editNode(h7, properties);
        break;
    }
    case Edit::EditLink: {
        Arrow *link = s1->arrows().constFirst();
        LinkProperties properties = LinkProperties::of(*link);
        properties.srcPort = QStringLiteral("7");
        properties.bandWidth = QStringLiteral("100");
        document.editLink(link, properties);
        break;
    }
    case Edit::AddVLine:
        // A path lists its nodes in order, and these neighbours are really joined: h7 to s1 by
        // addHost(), s1 to h1 in the campus project.
        document.addVLine(VLineInfo{QStringLiteral("99"), {VLineItems{h7, s1, h1}}});
        break;
    case Edit::DeleteVLines:
        // The indexes are not ascending and leave index 1 between them, so the undo must return
        // each virtual link to its own place instead of putting both back as one block.
        document.deleteVLines({2, 0});
        break;
    case Edit::AddFlow:
        // The flow runs on virtual link 1 from h1, with h5 as its one receiver.
        document.addFlow(
            ttFlow(QStringLiteral("99"),
                   QStringLiteral("1"),
                   QStringLiteral("h1"),
                   QStringLiteral("500"),
                   {{QStringLiteral("h5"), QStringLiteral("0"), QStringLiteral("900")}}));
        break;
    case Edit::DeleteFlows:
        document.deleteFlows({1});
        break;
    case Edit::Paste:
        // Both links among these nodes, s1 to h1 and s1 to h7, come along, while h8 and the other
        // hosts stay out.
        pasteCopies(editor, {s1, h1, h7}, QPointF(20, 20));
        break;
    case Edit::Nudge:
        // Three presses, one step.
        document.nudgeNodes({s1, h1}, QPointF(1, 0));
        // The three nudges add up to (1+0+1, 0+10+0) = (2, 10). The caller requires a single new
        // step, so one undo must take back the whole sum and one redo must restore it.
        document.nudgeNodes({s1, h1}, QPointF(0, 10));
        document.nudgeNodes({s1, h1}, QPointF(1, 0));
        break;
    case Edit::ChangePlanningSettings:
        // The value has to differ from the project's own setting, because settings that are
        // already in force make no step.
        document.changePlanningSettings({20});
        break;
    }
}
} // namespace

void TestDocument::editUndoneAndRedone_data()
{
    QTest::addColumn<int>("edit");
    QTest::newRow("node inserted") << int(Edit::InsertNode);
    QTest::newRow("link inserted") << int(Edit::InsertLink);
    QTest::newRow("node deleted with its links") << int(Edit::DeleteNodeWithLinks);
    QTest::newRow("link deleted") << int(Edit::DeleteLink);
    QTest::newRow("nodes and links deleted at once") << int(Edit::DeleteSeveral);
    QTest::newRow("node on stored paths deleted") << int(Edit::DeleteNodeOnPaths);
    QTest::newRow("nodes moved") << int(Edit::MoveNodes);
    QTest::newRow("node restacked") << int(Edit::Restack);
    QTest::newRow("node renamed, carried to links and flows") << int(Edit::RenameNode);
    QTest::newRow("node texts, null to empty") << int(Edit::EditNodeTexts);
    QTest::newRow("link edited") << int(Edit::EditLink);
    QTest::newRow("virtual link added") << int(Edit::AddVLine);
    QTest::newRow("virtual links deleted") << int(Edit::DeleteVLines);
    QTest::newRow("flow added") << int(Edit::AddFlow);
    QTest::newRow("flow deleted") << int(Edit::DeleteFlows);
    QTest::newRow("nodes pasted with their links") << int(Edit::Paste);
    QTest::newRow("nodes nudged") << int(Edit::Nudge);
    QTest::newRow("planning settings changed") << int(Edit::ChangePlanningSettings);
}

void TestDocument::editUndoneAndRedone()
{
    QFETCH(int, edit);
    TestWorkspace cwd;
    MessageRecorder boxes;
    Editor editor(CampusProject);
    editor.restack(QStringLiteral("h2"), false);
    // h7 and then h8, after all other nodes: apply() finds them by counting from the end.
    addHost(editor, QStringLiteral("h7"), QPointF(40, 400), editor.node(QStringLiteral("s1")));
    addHost(editor, QStringLiteral("h8"), QPointF(90, 400), editor.node(QStringLiteral("s3")));
    const QList<FlowInfo> flowsBefore = editor.lists.flowInfoList();
    QUndoStack &stack = editor.document().undoStack();
    // Counted after the preparation, so that the steps of restacking and adding the hosts do not
    // blur the check for exactly one more.
    const int steps = stack.count();
    const QByteArray before = documentBytes(editor, cwd);
    QVERIFY(!before.isEmpty());

    apply(editor, Edit(edit));
    const QByteArray after = documentBytes(editor, cwd);
    // An edit that left no trace in the bytes would make the undo and redo comparisons below pass
    // without proving anything.
    QVERIFY(after != before);
    QCOMPARE(stack.count(), steps + 1);
    if (Edit(edit) == Edit::RenameNode) {
        QVERIFY(editor.lists.flowInfoList().constFirst().srcNode == QStringLiteral("h1x"));
        // Renaming h1 must not cost s1 a link: its three from the project and the one to h7 are
        // still there.
        QCOMPARE(editor.node(QStringLiteral("s1"))->arrows().size(), 4);
    }
    if (Edit(edit) == Edit::ChangePlanningSettings) {
        QCOMPARE(stack.undoText(), QStringLiteral("规划设置"));
        // The settings it already has are no step.
        editor.document().changePlanningSettings(editor.lists.planningSettings());
        QCOMPARE(stack.count(), steps + 1);
    }

    stack.undo();
    QVERIFY(documentBytes(editor, cwd) == before);
    stack.redo();
    QVERIFY(documentBytes(editor, cwd) == after);
    // The second undo starts from the state that redo rebuilt, not from the one the edit first
    // made, so it catches a redo that leaves the step unable to go back again.
    stack.undo();
    QVERIFY(documentBytes(editor, cwd) == before);
    QCOMPARE(editor.lists.flowInfoList().size(), flowsBefore.size());
    QCOMPARE(boxes.messages().size(), 0);
}

// The pointer's edits reach the document: each insertion is a step, and a
// drag of two selected nodes is one step that puts both back.
void TestDocument::gesturesAreSteps()
{
    ShownEditor editor;
    QUndoStack &stack = editor.document.undoStack();
    DiagramItem *a = editor.insertNode(DiagramItem::Host, QPointF(100, 100));
    DiagramItem *b = editor.insertNode(DiagramItem::Switch, QPointF(300, 100));
    editor.drawLink(QPointF(100, 100), QPointF(300, 100));
    // Two nodes and one link make three steps.
    QCOMPARE(stack.count(), 3);
    // Taken from the items and not from the points clicked, so the test does not depend on where
    // exactly an insertion puts a node.
    const QPointF aAt = a->pos(), bAt = b->pos();

    editor.scene()->clearSelection();
    a->setSelected(true);
    b->setSelected(true);
    // The drag grabs b and goes down by 100, and a is selected with it. One more step on the stack
    // and both nodes back after a single undo show that the two moves were recorded together.
    dragFromTo(editor.view(), QPointF(300, 100), QPointF(300, 200));
    QCOMPARE(b->pos(), bAt + QPointF(0, 100));
    QCOMPARE(stack.count(), 4);
    stack.undo();
    QCOMPARE(a->pos(), aAt);
    QCOMPARE(b->pos(), bAt);

    // Steps come off in reverse: first the link, then b, which leaves a as the one node in the
    // document.
    stack.undo();
    QVERIFY(a->arrows().isEmpty() && b->arrows().isEmpty());
    stack.undo();
    QVERIFY(!b->scene());
    QCOMPARE(editor.document.nodes(), QList<DiagramItem *>{a});
}

namespace {
// One edit of any kind, picked by the generator among those the editor would
// allow: deletions only of what no stored path uses.
void randomEdit(Editor &editor, QRandomGenerator &random, int step)
{
    NetworkDocument &document = editor.document();
    // Node and other are drawn independently and may be the same node. The document must hold at
    // least one node, as there is nothing to draw from an empty list.
    const QList<DiagramItem *> nodes = document.nodes();
    DiagramItem *node = nodes.at(random.bounded(nodes.size()));
    DiagramItem *other = nodes.at(random.bounded(nodes.size()));
    const VLinkFlowLists &lists = editor.lists;
    // Step 0 gives 100 and step 59 gives 159, so the names and identifiers built from it differ
    // from one step to the next.
    const QString number = QString::number(100 + step);
    // bounded(14) gives 0 to 13, one value per case, so a new case needs a higher bound. Any added
    // or removed draw also shifts the draws after it and changes what each seed does.
    switch (random.bounded(14)) {
    case 0: {
        DiagramItem *added = editor.scene().createNode(random.bounded(2) ? DiagramItem::Host
                                                                         : DiagramItem::Switch);
        added->nodeName = QStringLiteral("n") + number;
        added->setPos(random.bounded(800), random.bounded(600));
        document.insertNode(added);
        break;
    }
    case 1:
        // A node is not linked to itself, nor twice to the same neighbour; such a draw makes no
        // edit in this step.
        if (node != other && !node->hasLinkTo(other))
            document.insertLink(editor.scene().createLink(node, other));
        break;
    case 2:
        // The refusal is a text, and an empty one means that the deletion is allowed.
        if (document.nodeDeletionRefusal({node}, {}).isEmpty())
            document.deleteItems({node}, {});
        break;
    case 3:
        if (!node->arrows().isEmpty()
            && document.linkDeletionRefusal({node->arrows().constFirst()}, {}).isEmpty())
            document.deleteItems({}, {node->arrows().constFirst()});
        break;
    case 4: {
        const QPointF to = node->pos() + QPointF(random.bounded(50), random.bounded(50));
        const NodeMove move{node, node->pos(), to};
        node->setPos(to);
        document.moveNodes({move});
        break;
    }
    case 5:
        // The draw 0 to 4 becomes a value from about -0.2 to 0.2 in steps of 0.1, few enough that
        // nodes often share one.
        document.restackNode(node, random.bounded(5) * 0.1 - 0.2);
        break;
    case 6: {
        NodeProperties properties = NodeProperties::of(*node);
        properties.nodeName = node->nodeName + QLatin1Char('x');
        properties.bufferNum = number;
        document.editNode(node, properties);
        break;
    }
    case 7:
        if (!node->arrows().isEmpty()) {
            Arrow *link = node->arrows().constLast();
            LinkProperties properties = LinkProperties::of(*link);
            properties.dstPort = number;
            document.editLink(link, properties);
        }
        break;
    case 8:
        // The two nodes need not be joined, or even differ. That is enough here, because
        // documentBytes() writes the input but does not plan from it.
        document.addVLine(VLineInfo{number, {VLineItems{node, other}}});
        break;
    case 9:
        if (!lists.vLineInfoList().isEmpty())
            document.deleteVLines({random.bounded(lists.vLineInfoList().size())});
        break;
    case 10:
        if (!lists.vLineInfoList().isEmpty()) {
            const VLineInfo &vLine = lists.vLineInfoList().constFirst();
            // The source is the first node of the virtual link's first path, so the flow starts
            // where its link does. This needs a path with at least one node.
            document.addFlow(ttFlow(number,
                                    vLine.vLineId,
                                    vLine.dataPaths.constFirst().constFirst()->nodeName,
                                    QStringLiteral("500"),
                                    {}));
        }
        break;
    case 11:
        if (!lists.flowInfoList().isEmpty())
            document.deleteFlows({random.bounded(lists.flowInfoList().size())});
        break;
    case 12:
        pasteCopies(editor, {node, other}, QPointF(random.bounded(40), 20));
        break;
    case 13:
        document.nudgeNodes({node}, QPointF(random.bounded(3) - 1, random.bounded(3) - 1));
        break;
    }
}
} // namespace

void TestDocument::randomEditsUndone_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds, each named in its row, let a failing run be picked out and repeated by itself.
    for (quint32 seed : {1u, 7u, 42u, 2027u, 31337u})
        QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
}

// A seeded run of edits of every kind, all undone, gives the project of the
// start; all redone, that of the end.
void TestDocument::randomEditsUndone()
{
    QFETCH(quint32, seed);
    TestWorkspace cwd;
    MessageRecorder boxes;
    Editor editor(CampusProject);
    QUndoStack &stack = editor.document().undoStack();
    QRandomGenerator random(seed);
    // Taken before the first edit, because the loop below undoes down to the bottom of the stack
    // and must arrive at this state.
    const QByteArray start = documentBytes(editor, cwd);
    for (int step = 0; step < 60; ++step)
        randomEdit(editor, random, step);
    const QByteArray end = documentBytes(editor, cwd);
    // Fewer than 60 steps are expected, since some draws make no edit and nudges can join into one
    // step. The floor makes sure that the run still did a fair amount of work.
    QVERIFY(stack.count() > 20);
    QVERIFY(end != start);

    while (stack.canUndo())
        stack.undo();
    QVERIFY(documentBytes(editor, cwd) == start);
    while (stack.canRedo())
        stack.redo();
    QVERIFY(documentBytes(editor, cwd) == end);
    QCOMPARE(boxes.messages().size(), 0);
}

// Pasted nodes get identifiers and names of their own; only the links between
// two of them come along; one step takes them all back.
void TestDocument::pastedCopiesAreApart()
{
    TestWorkspace cwd;
    MessageRecorder boxes;
    Editor editor(CampusProject);
    DiagramItem *s1 = editor.node(QStringLiteral("s1"));
    DiagramItem *h1 = editor.node(QStringLiteral("h1"));
    DiagramItem *h5 = editor.node(QStringLiteral("h5"));
    // Settles what the counts below rely on: among the three nodes only s1 and h1 are joined, so
    // each paste brings one link.
    QVERIFY(s1->hasLinkTo(h1) && !s1->hasLinkTo(h5) && !h1->hasLinkTo(h5));
    const QList<DiagramItem *> before = editor.document().nodes();
    const int linksBefore = editor.document().stackingOrder().links.size();
    const int vLinesBefore = editor.lists.vLineInfoList().size();
    const QByteArray bytesBefore = documentBytes(editor, cwd);

    const DrawingItems first = pasteCopies(editor, {s1, h1, h5}, QPointF(20, 20));
    const DrawingItems second = pasteCopies(editor, {s1, h1, h5}, QPointF(40, 40));

    QStringList names;
    QStringList ids;
    for (const DiagramItem *node : editor.document().nodes()) {
        names << node->nodeName;
        ids << node->nodeId;
    }
    // A set drops duplicates, so equal sizes mean that all names differ; the next line does the
    // same for identifiers.
    QCOMPARE(QSet<QString>(names.cbegin(), names.cend()).size(), names.size());
    QCOMPARE(QSet<QString>(ids.cbegin(), ids.cend()).size(), ids.size());
    QCOMPARE(first.nodes.at(0)->nodeName, QStringLiteral("s1_2"));
    // Both pastes copy the original s1. The first took s1_2, so the second moves on to s1_3.
    QCOMPARE(second.nodes.at(0)->nodeName, QStringLiteral("s1_3"));
    QCOMPARE(first.nodes.at(0)->pos(), s1->pos() + QPointF(20, 20));
    QCOMPARE(first.links.size(), 1);
    const Arrow *copy = first.links.constFirst();
    // The copy may run either way between the two nodes; the test asks for the end that is not the
    // copy of s1.
    QCOMPARE(copy->startNode() == first.nodes.at(0) ? copy->endNode() : copy->startNode(),
             first.nodes.at(1));
    // The name texts in the copied link must follow the copies, not still name the original h1.
    QCOMPARE(QStringList({copy->srcNodeName, copy->dstNodeName}).contains(QStringLiteral("h1_2")),
             true);
    QCOMPARE(editor.document().stackingOrder().links.size(), linksBefore + 2);
    QCOMPARE(editor.lists.vLineInfoList().size(), vLinesBefore);

    QUndoStack &stack = editor.document().undoStack();
    // Three nodes and one link make the four objects named in the text.
    QCOMPARE(stack.undoText(), QStringLiteral("粘贴 4 个对象"));
    stack.undo();
    stack.undo();
    QCOMPARE(editor.document().nodes(), before);
    QVERIFY(documentBytes(editor, cwd) == bytesBefore);
    QCOMPARE(boxes.messages().size(), 0);
}

void TestDocument::copyNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("copy");
    QTest::newRow("free name kept") << "sw1" << QStringList{"sw2"} << "sw1";
    QTest::newRow("first suffix") << "sw1" << QStringList{"sw1"} << "sw1_2";
    // The name and its suffixes 2 and 3 are taken, so the count goes on to sw1_4.
    QTest::newRow("next free suffix") << "sw1" << QStringList{"sw1", "sw1_2", "sw1_3"} << "sw1_4";
    // The suffix of the copied name is counted on instead of being extended: sw1_2 gives sw1_3,
    // not sw1_2_2.
    QTest::newRow("a suffix replaced") << "sw1_2" << QStringList{"sw1", "sw1_2"} << "sw1_3";
    QTest::newRow("a name that ends in digits only") << "h_1" << QStringList{"h_1"} << "h_2";
}

void TestDocument::copyNames()
{
    QFETCH(QString, name);
    QFETCH(QStringList, taken);
    QFETCH(QString, copy);
    QSet<QString> names(taken.cbegin(), taken.cend());
    QCOMPARE(copyName(name, names), copy);
    // The chosen name is entered in the set, so further copies named from the same set avoid it.
    QVERIFY(names.contains(copy));
}

// The moc output is included below because a class with Q_OBJECT is defined in this source file
// and not in a header.
QTEST_MAIN(TestDocument)
#include "tst_document.moc"
