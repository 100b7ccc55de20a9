// A planning failure on the drawing: the engine's record of a drawn network
// mapped back to its items through what input generation wrote (a node
// renamed after its virtual link was made, two parallel links), the marks and
// sentence of each kind of record, records that do not fit the drawing, and
// the marks on the scene: drawn, replaced, kept while nothing changes and
// cleared by the next edit of the drawing or the lists, a marked node deleted.

#include "arrow.h"
#include "diagramitem.h"
#include "diagramscene.h"
#include "editlinewindow.h"
#include "failuremarks.h"
#include "plan/planningrun.h"
#include "topologytestsupport.h"
#include "vlinkfloweditor.h"
#include "vlinkflowlists.h"
#include "vlinkflowtestsupport.h"
#include "vskinputgenerator.h"

#include <QGraphicsView>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <algorithm>

using vivivu::FailureHop;
using vivivu::FailureKind;
using vivivu::FailurePath;
using vivivu::FailureRecord;
using vivivu::NodePosition;

namespace {

// h1 and h3 on the left, the switch s1 in the middle, h2 on the right; links
// 0 h1-s1, 1 and 2 both s1-h2 (the engine takes the last, 2), 3 h3-s1. Written
// as hosts h1, h3, h2 and switch s1. The texts are those a plan needs.
struct Drawing
{
    // Loads the drawing, fills in the texts a plan needs, then writes the input once. That write
    // comes last because it reads those texts, and it fills items, through which the tests turn
    // engine positions back into scene items.
    Drawing()
    {
        const QList<FileNodeInfo> nodes{hostAt("h1", QPointF(100, 100)),
                                        hostAt("h3", QPointF(100, 400)),
                                        nodeRecord("s1", DiagramItem::Switch, QPointF(357, 212)),
                                        hostAt("h2", QPointF(700, 250))};
        editor.document.loadDrawing(nodes,
                                    {linkRecord("h1", "s1"),
                                     linkRecord("s1", "h2"),
                                     linkRecord("s1", "h2"),
                                     linkRecord("h3", "s1")});
        for (DiagramItem *node : nodesOf(scene())) {
            // The identifier completes the last byte of the address, so it has to stay a single
            // digit in this drawing.
            node->nodeMac = "02:00:00:00:00:0" + node->nodeId;
            node->mtu = "1500";
            node->bufferNum = "4";
        }
        node("s1")->portNum = "4";
        // Source and destination port of each link in turn, two entries a link. Link 2 (s1-h2)
        // reads entries 4 and 5, so it leaves s1 by port 3 and enters h2 by port 2. On s1 the four
        // links take ports 1 to 4, which is why its portNum is 4.
        const QStringList ports{"1", "1", "2", "1", "3", "2", "1", "4"};
        const QList<Arrow *> links = linksOf(scene());
        for (int i = 0; i < links.size(); ++i) {
            links[i]->srcPort = ports.at(2 * i);
            links[i]->dstPort = ports.at(2 * i + 1);
            links[i]->bandWidth = "1000";
        }
        vskInputTexts(*scene(), lists, &items);
    }

    DiagramScene *scene() const { return editor.scene(); }
    // Finds a node by its present name and gives null when none has it. A test that renames a node
    // must fetch the pointer first.
    DiagramItem *node(const QString &name) const
    {
        for (DiagramItem *node : nodesOf(scene())) {
            if (node->nodeName == name)
                return node;
        }
        return nullptr;
    }
    // The index is the link's place in the input as the constructor wrote it. Later edits do not
    // refresh items, so after a deletion it can still hold links that have left the scene.
    Arrow *link(int index) const { return items.links.at(size_t(index)); }

    // Declared first because lists and vLinkFlow below refer into it: it must be built before them
    // and destroyed after them.
    ShownEditor editor;
    VLinkFlowLists &lists = editor.lists;
    VLinkFlowEditor vLinkFlow{editor.document, &editor.window};
    InputItems items;
};

// Hosts are counted apart from switches, in the order written: 0 is h1, 1 is h3, 2 is h2, and 3 is
// already past the end.
NodePosition host(int index)
{
    return {NodePosition::List::Hosts, index};
}

// The drawing has one switch, so only index 0 fits it.
NodePosition switchAt(int index)
{
    return {NodePosition::List::Switches, index};
}

// The link is the one the path leaves this node by. The last hop of a path has none and keeps -1.
FailureHop hop(const NodePosition &position, int link = -1)
{
    FailureHop hop;
    hop.position = position;
    hop.link = link;
    return hop;
}

// h1 -0- s1 -2- h2 and h3 -3- s1 -2- h2, as the engine resolves them.
const FailurePath FromH1{hop(host(0), 0), hop(switchAt(0), 2), hop(host(2))};
// Differs from the path above only in its first hop. Both leave s1 by link 2, so the flows compete
// for s1's port 3.
const FailurePath FromH3{hop(host(1), 3), hop(switchAt(0), 2), hop(host(2))};

// A resolved record at a node and port (node -1 for none); the caller adds
// what its kind names besides.
FailureRecord record(FailureKind kind,
                     int flow,
                     int seq,
                     int node,
                     int port,
                     NodePosition at = {},
                     int link = -1,
                     std::vector<FailurePath> paths = {})
{
    FailureRecord r;
    r.kind = kind;
    r.flow = flow;
    r.seq = seq;
    r.node = node;
    r.port = port;
    // Set here because a record left unresolved gives no marks at all, whatever else it holds.
    r.resolved = true;
    r.nodePosition = at;
    r.link = link;
    r.paths = std::move(paths);
    return r;
}

// Both ends belong to the window: 1 to 2 is two slots, 1 to 1 is one, and an end below the start,
// such as 0 to -1, is an empty window.
FailureRecord withWindow(FailureRecord r, int start, int end)
{
    r.window = vivivu::SlotWindow::fromStartEnd(start, end);
    return r;
}

// Each instance is a flow and a sequence number, so {2, 0} is sequence 0 of flow 2. The failing
// instance itself may be in the list.
FailureRecord withInstances(FailureRecord r, std::vector<vivivu::InstanceId> instances)
{
    r.instances = std::move(instances);
    return r;
}

// Flow 2 finds no slot at s1 port 3, on link 2, on its way from h3.
FailureRecord noFreeSlotAtS1()
{
    // The node number 2 counts all nodes in drawing order (h1, h3, s1, h2), while switchAt(0)
    // counts the switches alone. Both mean s1 here.
    return withWindow(record(FailureKind::NoFreeSlot, 2, 0, 2, 3, switchAt(0), 2, {FromH3}), 1, 1);
}

// "node s1 link 2 path h3,h2 links 3": the marked items by name and link index.
QString describe(const FailureMarks &marks, const InputItems &items)
{
    // A link that is not among the written ones comes out as the size of the list, 4 for this
    // drawing, so a stray link shows up in the text instead of passing for a real one.
    const auto linkIndex = [&items](const Arrow *link) {
        return QString::number(std::find(items.links.cbegin(), items.links.cend(), link)
                               - items.links.cbegin());
    };
    // Absent parts are left out altogether, so marks without node, link and path give an empty
    // text, which the rows without marks expect.
    QStringList parts;
    if (marks.node)
        parts << "node " + marks.node->nodeName;
    if (marks.link)
        parts << "link " + linkIndex(marks.link);
    QStringList names, links;
    for (const DiagramItem *node : marks.pathNodes)
        names << node->nodeName;
    for (const Arrow *link : marks.pathLinks)
        links << linkIndex(link);
    if (!names.isEmpty())
        parts << "path " + names.join(',');
    if (!links.isEmpty())
        parts << "links " + links.join(',');
    return parts.join(' ');
}

// The pixels of the colour in a square around the point, as the scene draws it.
int pixelsOf(QGraphicsScene *scene, const QPointF &centre, const QColor &colour)
{
    // The area is as large in scene units as the image is in pixels, so the scene is drawn at its
    // own scale and a mark's colour is not blended by resizing.
    const QRectF area(centre - QPointF(15, 15), QSizeF(30, 30));
    QImage image(30, 30, QImage::Format_RGB32);
    // A new QImage holds undefined pixels. Without the fill, a count for an area where nothing is
    // drawn could be anything.
    image.fill(Qt::white);
    QPainter painter(&image);
    scene->render(&painter, QRectF(0, 0, 30, 30), area);
    painter.end();
    // Only exact matches count. Pixels blended at an edge do not, so callers ask for more than
    // zero or for none, not for a certain number.
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    }
    return count;
}

// A point just inside the item's own origin. The square that pixelsOf takes around it reaches 13
// units outside the origin and 17 inside, so it catches what is drawn at that corner.
QPointF iconCorner(const DiagramItem *node)
{
    return node->mapToScene(QPointF(2, 2));
}

// The line is in the link's own coordinates and is used as a scene point unmapped, which holds as
// long as the link item itself stays at the scene's origin.
QPointF middleOf(const Arrow *link)
{
    return link->line().center();
}

// Every item of the scene without a mark.
bool noItemMarked(const QGraphicsScene *scene)
{
    const QList<DiagramItem *> nodes = nodesOf(scene);
    const QList<Arrow *> links = linksOf(scene);
    // True for an empty scene as well, as after the rebuild in nextEditClears.
    return std::all_of(nodes.cbegin(),
                       nodes.cend(),
                       [](const DiagramItem *n) { return n->failureMark() == FailureMark::None; })
           && std::all_of(links.cbegin(), links.cend(), [](const Arrow *l) {
                  return l->failureMark() == FailureMark::None;
              });
}

// Flows made here differ only in identifier, virtual link and talker. Listener and times are the
// same, so two of them compete for the same slots on equal terms.
FlowInfo flow(const QString &id, const QString &vLineId, const QString &talker)
{
    return ttFlow(id, vLineId, talker, "200", {DstNodeInfo{"h2", "0", "400"}});
}

// One row of eachKind: the record put in and what must come out. An empty marks text goes with an
// empty sentence.
struct KindRow
{
    FailureRecord record;
    QString marks; // as describe() gives them; empty for none
    QString sentence;
};

// The edits nextEditClears tries, one a row. Most go through the window or the view as a user
// would, the others through the document.
enum class Edit {
    MoveNode,
    RestackNode,
    InsertNode,
    DrawLink,
    DeleteNode,
    DeleteLink,
    RenameNode,
    EditLink,
    Rebuild,
    AppendVLine,
    ResetFlows,
};

} // namespace

// Test data columns and QFETCH need the types registered with Qt's meta-object system. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace and before the first
// use.
Q_DECLARE_METATYPE(KindRow)
Q_DECLARE_METATYPE(Edit)

class TestFailureMarks : public QObject
{
    Q_OBJECT

private slots:
    // Two flows meet at s1 and both must leave it in slot 1: the conflict
    // resolution gives up there, on the second of the parallel links, whose
    // ports the engine used.
    void engineFailureOnTheDrawing()
    {
        TestWorkspace working;
        Drawing drawing;
        // Fetched before the renaming below, after which a search for "s1" would find nothing.
        DiagramItem *h1 = drawing.node("h1");
        DiagramItem *h3 = drawing.node("h3");
        DiagramItem *s1 = drawing.node("s1");
        DiagramItem *h2 = drawing.node("h2");
        drawing.lists.appendVLine(VLineInfo{"1", {VLineItems{h1, s1, h2}}});
        drawing.lists.appendVLine(VLineInfo{"2", {VLineItems{h3, s1, h2}}});
        drawing.lists.appendFlow(flow("1", "1", "h1"));
        drawing.lists.appendFlow(flow("2", "2", "h3"));
        // Renamed after the paths were made; "%2" shows a name taken as text.
        renameNode(drawing.editor.window, s1, QStringLiteral("交换机%2"));

        // A separate set of items, since the drawing's own was written before the lists were
        // filled and the switch renamed. The record's positions count in the input written here.
        InputItems written;
        QVERIFY(prepareVskInputForPlanning(*drawing.scene(), drawing.lists, &written));
        // The run is given only its phases and options. The network and flows reach it through
        // what the call above prepared, so the order of the two matters.
        const vivivu::PlanningRunResult run
            = vivivu::runPlanning(vivivu::enginePhases(vivivu::PlannerOptions()));
        QCOMPARE(run.phase, vivivu::Phase::Planning);
        QCOMPARE(run.outcome.code, -3);
        const FailureRecord &failure = run.outcome.failure;
        QCOMPARE(failure.kind, FailureKind::NoFreeSlot);
        QVERIFY(failure.resolved);
        // Which of the two flows gives up is left to the engine, so the talker and first link
        // expected below are chosen from the record.
        QVERIFY(failure.flow == 1 || failure.flow == 2);

        const FailureMarks marks = failureMarksFor(failure, written);
        DiagramItem *talker = failure.flow == 1 ? h1 : h3;
        Arrow *firstLink = failure.flow == 1 ? drawing.link(0) : drawing.link(3);
        QCOMPARE(marks.node, s1);
        // Link 1 joins the same two nodes, so only the link's index tells the marks which of the
        // pair to take. The port below confirms it: 3 belongs to link 2, 2 to link 1.
        QCOMPARE(marks.link, drawing.link(2));
        QCOMPARE(marks.link->srcPort, QStringLiteral("3"));
        // The path lists leave out what is already marked as failing: s1 is missing between talker
        // and h2, and link 2 is missing after the first link.
        QCOMPARE(marks.pathNodes, (std::vector<DiagramItem *>{talker, h2}));
        QCOMPARE(marks.pathLinks, std::vector<Arrow *>{firstLink});
        // The flow number is filled in before the name is appended, so the "%2" of the name stays
        // in the expected text as it is. The sentence must do the same and not take it for a
        // placeholder.
        QCOMPARE(marks.sentence,
                 QStringLiteral("流 %1 序号 0 在节点 ").arg(failure.flow)
                     + QStringLiteral("交换机%2 端口 3 无空闲时隙（窗口 [1,1] 时隙）"));
    }

    void eachKind_data()
    {
        QTest::addColumn<KindRow>("row");
        // Takes the record by value, so one record can serve as the start of several rows.
        const auto row = [](const char *name, FailureRecord r, QString marks, QString sentence) {
            QTest::newRow(name) << KindRow{std::move(r), std::move(marks), std::move(sentence)};
        };
        const FailureRecord noFreeSlot = noFreeSlotAtS1();

        row("no free slot",
            noFreeSlot,
            "node s1 link 2 path h3,h2 links 3",
            "流 2 序号 0 在节点 s1 端口 3 无空闲时隙（窗口 [1,1] 时隙）");
        // The listener has no port to send from: link 2 is the one the frame arrives by, and port
        // 2 is h2's end of it. The instances hold the failing one, flow 1, and the sentence names
        // only the other, flow 2.
        FailureRecord atListener = withInstances(
            record(FailureKind::PlanCheckRule, 1, 0, 3, 2, host(2), 2, {FromH1}), {{1, 0}, {2, 0}});
        // Changes the wording from port to inport. The marks do not depend on it: the link is
        // given by the record.
        atListener.inport = true;
        row("plan check rule at a listener's inport, weighing two instances",
            atListener,
            "node h2 link 2 path h1,s1 links 0",
            "流 1 序号 0 在节点 h2 入端口 2 违反规划检查规则（与流 2 序号 0 冲突）");
        // Without a conflicting instance the sentence gives the window instead. Here the talker
        // fails on its first link, so link 0 is red and only link 2 is left for the path.
        row("plan check rule on a slot outside its window",
            withWindow(record(FailureKind::PlanCheckRule, 1, 0, 0, 1, host(0), 0, {FromH1}), 0, 0),
            "node h1 link 0 path s1,h2 links 2",
            "流 1 序号 0 在节点 h1 端口 1 违反规划检查规则（窗口 [0,0] 时隙）");
        // The paths of a port's record are not the failure's.
        const std::vector<vivivu::InstanceId> three{{1, 0}, {2, 0}, {3, 0}};
        // Three instances for the two slots 1 and 2. The record carries a path, yet only the node
        // and its link are expected, because the failure belongs to the port and not to one flow.
        row("port overload",
            withInstances(
                withWindow(
                    record(FailureKind::PortOverload, -1, -1, 2, 3, switchAt(0), 2, {FromH3}),
                    1,
                    2),
                three),
            "node s1 link 2",
            "节点 s1 端口 3 过载：3 个实例需要时隙 [1,2] 中的时隙，但该区间只有 2 个时隙");
        // With no window set the sentence speaks of the repeating cycle instead of a range of
        // slots.
        row("port overload in the repeating cycle",
            withInstances(record(FailureKind::PortOverload, -1, -1, 2, 3, switchAt(0), 2),
                          {{1, 0}, {2, 0}}),
            "node s1 link 2",
            "节点 s1 端口 3 过载：2 个实例在重复的周期中没有足够的时隙");
        // The list holds two instances, one of them the failing flow 2 itself, so the sentence
        // counts one other.
        row("squeezed out",
            withInstances(
                withWindow(
                    record(FailureKind::SqueezedOut, 2, 0, 2, 3, switchAt(0), 2, {FromH3}), 1, 1),
                {{2, 0}, {1, 0}}),
            "node s1 link 2 path h3,h2 links 3",
            "流 2 序号 0 在节点 s1 端口 3 被该端口的其他 1 个实例挤出，无空闲时隙（窗口 [1,1] "
            "时隙）");
        // The window 4 to 3 ends before it starts and so holds no slot. The count at the end of
        // the sentence appears because two instances are listed. The next row lists one and has no
        // count.
        row("impossible alone at a port",
            withInstances(
                withWindow(
                    record(FailureKind::ImpossibleAlone, 1, 0, 2, 3, switchAt(0), 2, {FromH1}),
                    4,
                    3),
                {{1, 0}, {2, 0}}),
            "node s1 link 2 path h1,h2 links 0",
            "流 1 序号 0 即使单独规划，在节点 s1 端口 3 也无可行时隙（窗口 [4,3] 时隙）（共 2 "
            "个实例无法单独规划）");
        // With node and link both -1 nothing is marked as failing and the whole path keeps its
        // marks, h1, s1 and h2 with links 0 and 2.
        row("impossible alone, no port to blame",
            withInstances(record(FailureKind::ImpossibleAlone, 1, 0, -1, -1, {}, -1, {FromH1}),
                          {{1, 0}}),
            "path h1,s1,h2 links 0,2",
            "流 1 序号 0 即使单独规划也无可行时隙");
        // Paths that leave the talker by different ports name no port.
        row("window without a port",
            withWindow(record(FailureKind::Window, 1, -1, 0, -1, host(0), -1, {FromH1}), 0, -1),
            "node h1 path s1,h2 links 0,2",
            "流 1 在节点 h1 的发送窗口被接收窗口收窄为空（窗口 [0,-1] 时隙）");
        // With the port known, link 0 moves from the path to the failing link. A sequence of -1
        // means the flow as a whole, so the sentence gives no sequence number.
        row("window at the talker's port",
            withWindow(record(FailureKind::Window, 1, -1, 0, 1, host(0), 0, {FromH1}), 0, -1),
            "node h1 link 0 path s1,h2 links 2",
            "流 1 在节点 h1 端口 1 的发送窗口被接收窗口收窄为空（窗口 [0,-1] 时隙）");
        // No flow is named, so there is no path, only the port and the link behind it.
        row("limit at the most contested port",
            record(FailureKind::Limit, -1, -1, 2, 3, switchAt(0), 2),
            "node s1 link 2",
            "搜索规划器在限制内未找到可行方案，争用最多的是节点 s1 端口 3");
        // Resolved, but with nothing to point at, it must give neither marks nor a sentence.
        row("limit without a port", record(FailureKind::Limit, -1, -1, -1, -1), "", "");

        // From here on each row spoils one field of a record that gives full marks in the first
        // row, so the empty result can only come from that field.
        FailureRecord unresolved = noFreeSlot;
        unresolved.resolved = false;
        row("unresolved", unresolved, "", "");
        FailureRecord none = noFreeSlot;
        none.kind = FailureKind::None;
        row("no failure", none, "", "");
        // The drawing has one switch, at index 0, so index 1 is the first that does not fit.
        FailureRecord pastSwitches = noFreeSlot;
        pastSwitches.nodePosition = switchAt(1);
        row("node past the switches", pastSwitches, "", "");
        // The node number is still 2. A record may name no node at all, as above, but one it names
        // must have a position.
        FailureRecord nodeWithoutPosition = noFreeSlot;
        nodeWithoutPosition.nodePosition = {};
        row("named node without a position", nodeWithoutPosition, "", "");
        // The links are 0 to 3, so 4 is the first past the end.
        FailureRecord pastLinks = noFreeSlot;
        pastLinks.link = 4;
        row("link past the links", pastLinks, "", "");
        // Node and link of the record still fit the drawing. One hop that does not is enough to
        // drop everything, rather than show part of the marks.
        FailureRecord hopPastHosts = noFreeSlot;
        hopPastHosts.paths.front().front().position = host(3);
        row("hop past the hosts", hopPastHosts, "", "");
        // Only the last hop of a path may lack a link. Here the first one does, so the path has a
        // gap.
        FailureRecord hopWithoutLink = noFreeSlot;
        hopWithoutLink.paths.front().front().link = -1;
        row("hop without its link", hopWithoutLink, "", "");
    }

    void eachKind()
    {
        QFETCH(KindRow, row);
        Drawing drawing;

        // The items are those the drawing was written with, and describe() takes the same ones, so
        // that the link numbers in the text agree with the record's.
        const FailureMarks marks = failureMarksFor(row.record, drawing.items);

        QCOMPARE(describe(marks, drawing.items), row.marks);
        QCOMPARE(marks.empty(), row.marks.isEmpty());
        QCOMPARE(marks.sentence, row.sentence);
    }

    // The failing node red with the sentence as its tooltip, its link red, the
    // path orange; showing other marks puts back what the first covered.
    void marksShownAndReplaced()
    {
        Drawing drawing;
        DiagramScene *scene = drawing.scene();
        DiagramItem *s1 = drawing.node("s1");
        DiagramItem *h1 = drawing.node("h1");
        DiagramItem *h3 = drawing.node("h3");
        // A tooltip of its own, to show later that the marks put it back and do not just clear it.
        s1->setToolTip("earlier");
        const FailureMarks marks = failureMarksFor(noFreeSlotAtS1(), drawing.items);
        const QColor red = failingMarkColor();
        const QColor orange = failurePathMarkColor();

        scene->showFailureMarks(marks);
        QCOMPARE(scene->failureMarks().node, s1);
        QCOMPARE(s1->toolTip(), marks.sentence);
        QCOMPARE(s1->failureMark(), FailureMark::Failing);
        QCOMPARE(drawing.link(2)->failureMark(), FailureMark::Failing);
        QCOMPARE(h3->failureMark(), FailureMark::OnPath);
        QCOMPARE(drawing.link(3)->failureMark(), FailureMark::OnPath);
        // h1 also reaches s1, but the failing flow comes from h3, so h1 and link 0 stay unmarked
        // here and in the pixel checks below.
        QCOMPARE(h1->failureMark(), FailureMark::None);
        QVERIFY(pixelsOf(scene, iconCorner(s1), red) > 0);
        QVERIFY(pixelsOf(scene, iconCorner(h3), orange) > 0);
        QVERIFY(pixelsOf(scene, middleOf(drawing.link(2)), red) > 0);
        QVERIFY(pixelsOf(scene, middleOf(drawing.link(3)), orange) > 0);
        QCOMPARE(pixelsOf(scene, iconCorner(h1), orange), 0);
        QCOMPARE(pixelsOf(scene, middleOf(drawing.link(0)), orange), 0);

        // Selecting and scrolling to the node are no edits.
        s1->setSelected(true);
        // Revealing may scroll the view and so changes what is seen but not the drawing. The marks
        // must outlast it, or going to the failing node would wipe them.
        drawing.editor.window.revealNode(s1);
        QCOMPARE(scene->failureMarks().node, s1);

        // The new failure is at h3 and link 3, both orange until now. They must turn red, while s1
        // and link 2 lose their marks altogether.
        scene->showFailureMarks(
            failureMarksFor(record(FailureKind::Limit, -1, -1, 1, 1, host(1), 3), drawing.items));
        QCOMPARE(scene->failureMarks().node, h3);
        QCOMPARE(h3->failureMark(), FailureMark::Failing);
        QCOMPARE(drawing.link(3)->failureMark(), FailureMark::Failing);
        QCOMPARE(s1->failureMark(), FailureMark::None);
        QCOMPARE(drawing.link(2)->failureMark(), FailureMark::None);
        // The text from before the first marks, not the first sentence and not an empty one.
        QCOMPARE(s1->toolTip(), QStringLiteral("earlier"));
        QCOMPARE(pixelsOf(scene, iconCorner(s1), red), 0);
        QCOMPARE(pixelsOf(scene, middleOf(drawing.link(2)), red), 0);
        QCOMPARE(pixelsOf(scene, iconCorner(h3), orange), 0);

        scene->clearFailureMarks();
        QVERIFY(scene->failureMarks().empty());
        QVERIFY(noItemMarked(scene));
        // h3 had no tooltip before it was marked, so none may be left behind.
        QVERIFY(h3->toolTip().isEmpty());
        QCOMPARE(pixelsOf(scene, iconCorner(h3), red), 0);

        // Marks of items no longer on the scene are of another drawing.
        FailureMarks foreign = marks;
        // Never added to the scene. It is the only item of these marks that does not belong there,
        // and it is enough for none of them to be shown.
        DiagramItem stray(DiagramItem::Host, nullptr);
        foreign.pathNodes.push_back(&stray);
        scene->showFailureMarks(foreign);
        QVERIFY(scene->failureMarks().empty());
        QVERIFY(noItemMarked(scene));
    }

    void nextEditClears_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("node moved") << Edit::MoveNode;
        QTest::newRow("node restacked") << Edit::RestackNode;
        QTest::newRow("node inserted") << Edit::InsertNode;
        QTest::newRow("link drawn") << Edit::DrawLink;
        QTest::newRow("unmarked node deleted") << Edit::DeleteNode;
        QTest::newRow("unmarked link deleted") << Edit::DeleteLink;
        QTest::newRow("node renamed") << Edit::RenameNode;
        QTest::newRow("link edited") << Edit::EditLink;
        QTest::newRow("scene rebuilt empty") << Edit::Rebuild;
        QTest::newRow("virtual link added") << Edit::AppendVLine;
        QTest::newRow("flows replaced") << Edit::ResetFlows;
    }

    void nextEditClears()
    {
        QFETCH(Edit, edit);
        Drawing drawing;
        DiagramScene *scene = drawing.scene();
        DiagramItem *h1 = drawing.node("h1");
        DiagramItem *s1 = drawing.node("s1");
        s1->setToolTip("earlier");
        // Marks s1, link 2, h3, h2 and link 3. Most edits below touch h1 or links 0 and 1, which
        // are unmarked, so the marks must go because of the edit and not because a marked item
        // went.
        scene->showFailureMarks(failureMarksFor(noFreeSlotAtS1(), drawing.items));
        // Without this check the test would pass even if no marks had been shown in the first
        // place.
        QVERIFY(!scene->failureMarks().empty());
        QGraphicsView *view = drawing.editor.view();

        switch (edit) {
        case Edit::MoveNode:
            dragFromTo(view, iconCentreInScene(h1), iconCentreInScene(h1) + QPointF(30, 0));
            break;
        case Edit::RestackNode:
            // As bringing it in front of a node it overlaps does.
            drawing.editor.document.restackNode(h1, 0.1);
            break;
        case Edit::InsertNode:
            QVERIFY(drawing.editor.insertNode(DiagramItem::Host, QPointF(700, 600)));
            break;
        case Edit::DrawLink:
            drawing.editor.drawLink(iconCentreInScene(h1), iconCentreInScene(drawing.node("h2")));
            QCOMPARE(linksOf(scene).size(), 5);
            break;
        case Edit::DeleteNode:
            // Deleting works on the selection, so anything else selected would go as well and
            // spoil the count below.
            scene->clearSelection();
            h1->setSelected(true);
            drawing.editor.window.deleteItem();
            QCOMPARE(nodesOf(scene).size(), 3);
            break;
        case Edit::DeleteLink:
            scene->clearSelection();
            // The unmarked one of the two parallel links. The marked link 2 stays on the scene and
            // must still lose its mark.
            drawing.link(1)->setSelected(true);
            drawing.editor.window.deleteItem();
            QCOMPARE(linksOf(scene).size(), 3);
            break;
        case Edit::RenameNode:
            renameNode(drawing.editor.window, h1, "h1b");
            break;
        case Edit::EditLink: {
            scene->clearSelection();
            drawing.link(0)->setSelected(true);
            drawing.editor.window.editLine();
            auto *dialog = openDialog<EditLineWindow>();
            QVERIFY(dialog);
            // The drawing gave every link 1000, so this is a real change and not a confirmation of
            // the same value.
            lineEdit(dialog, "lineEdit_bandWidth")->setText("100");
            click(dialog, "confirmButton");
            break;
        }
        case Edit::Rebuild:
            drawing.editor.document.loadDrawing({}, {});
            break;
        case Edit::AppendVLine:
            drawing.editor.document.addVLine(VLineInfo{"9", {VLineItems{h1, s1}}});
            break;
        case Edit::ResetFlows:
            // No flow was added in this test, so the list is empty before and after. The
            // replacement counts as an edit all the same.
            drawing.editor.document.replaceFlows({});
            break;
        }

        QVERIFY(scene->failureMarks().empty());
        QVERIFY(noItemMarked(scene));
        // After the rebuild s1 is no longer on the scene and its pointer must not be followed. The
        // search compares addresses only.
        if (nodesOf(scene).contains(s1))
            QCOMPARE(s1->toolTip(), QStringLiteral("earlier"));
    }

    // The marked node and its marked links go; a deletion the editor refuses
    // changes nothing and leaves the marks.
    void markedNodeDeleted()
    {
        Drawing drawing;
        DiagramScene *scene = drawing.scene();
        DiagramItem *s1 = drawing.node("s1");
        const FailureMarks marks = failureMarksFor(noFreeSlotAtS1(), drawing.items);
        // A virtual link that runs through s1 is what makes the editor refuse to delete it.
        drawing.lists.appendVLine(VLineInfo{"1", {VLineItems{drawing.node("h3"), s1}}});
        scene->showFailureMarks(marks);

        // In place before the deletion, so that the refusal's message is recorded here.
        MessageRecorder boxes;
        scene->clearSelection();
        s1->setSelected(true);
        drawing.editor.window.deleteItem();
        QCOMPARE(boxes.messages().size(), 1);
        QCOMPARE(scene->failureMarks().node, s1);

        // Frees s1 for deletion. A change of the lists may clear the marks, so they are shown
        // again before the deletion is tried. The items they point to are all still there.
        drawing.lists.setVLines({});
        scene->showFailureMarks(marks);
        QCOMPARE(scene->failureMarks().node, s1);
        // s1 is still selected from the refused attempt.
        drawing.editor.window.deleteItem();
        QCOMPARE(nodesOf(scene).size(), 3);
        // All four links end at s1, so none can outlive it.
        QVERIFY(linksOf(scene).isEmpty());
        QVERIFY(scene->failureMarks().empty());
        QVERIFY(noItemMarked(scene));
        // Clearing once more must do no harm now that the items that were marked are gone.
        scene->clearFailureMarks();

        // The items written again give marks of what is left.
        InputItems items;
        // Written into fresh items, since those of the drawing still hold s1 and its links.
        vskInputTexts(*scene, drawing.lists, &items);
        QCOMPARE(items.switches.size(), size_t(0));
        // Host 0 is still h1, but it has no link any more, so the record names none and only the
        // node is marked.
        scene->showFailureMarks(
            failureMarksFor(record(FailureKind::Limit, -1, -1, 0, 1, host(0)), items));
        QCOMPARE(scene->failureMarks().node, drawing.node("h1"));
    }
};

// The class with Q_OBJECT is defined in this source file, so the generated moc code has to be
// included after it.
QTEST_MAIN(TestFailureMarks)
#include "tst_failuremarks.moc"
