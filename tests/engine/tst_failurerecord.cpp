// The failure record of a planning run: for each kind of failure, what it
// names (instance, node, port, window, the instances of a proof, the paths)
// and, after a run from the input file, where those nodes and links sit in
// the input. The small networks list their hosts out of identifier order and
// have two parallel links, so that a position taken from an identifier or from
// the first link between two nodes shows; on generated networks every record
// agrees with its reason and its positions with the input file.

#include "core/numbertext.h"
#include "core/reasonwording.h"
#include "enginetestsupport.h"
#include "hsfixture.h"
#include "inputfixture.h"
#include "io/inputxml.h"
#include "networkgenerator.h"
#include "plan/planningrun.h"
#include "preprocess/ttpreprocessor.h"

#include <QtTest>

#include <filesystem>
#include <fstream>

using namespace vivivu;

Q_DECLARE_METATYPE(std::string)

namespace {

HsBridge bridge(int node, int outport, const std::string &win)
{
    return HsBridge{node, 1, outport, win};
}

// Hosts 0..3 have the identifiers 9, 1, 3, 2; switch 0 is s1 (10). Link 1
// and link 2 both join s1 and h2; paths take the last, link 2 (s1 port 3 to
// h2 port 2). Link 0 is h1-s1, link 3 h3-s1.
InputFixture topology()
{
    InputFixture f;
    f.host("h9", 9, 4).host("h1", 1, 4).host("h3", 3, 4).host("h2", 2, 4);
    f.switchNode("s1", 10, 4);
    f.link("h1", 1, "s1", 1).link("s1", 2, "h2", 1).link("s1", 3, "h2", 2).link("h3", 1, "s1", 4);
    f.virtualLink(1, {"h1,s1,h2"}).virtualLink(2, {"h3,s1,h2"});
    return f;
}

std::string window(const std::optional<SlotWindow> &w)
{
    return w ? "[" + std::to_string(w->start) + "," + std::to_string(w->end) + "]" : "none";
}

// What the record names, in one line.
std::string named(const FailureRecord &r)
{
    const char *kind = failureKindName(r.kind);
    std::string text = kind ? kind : "none";
    const auto add = [&text](const char *what, int32_t value) {
        if (value >= 0)
            text += std::string(" ") + what + " " + std::to_string(value);
    };
    add("flow", r.flow);
    add("seq", r.seq);
    add("node", r.node);
    add(r.inport ? "inport" : "port", r.port);
    if (r.window)
        text += " window " + window(r.window);
    if (!r.instances.empty()) {
        text += " instances";
        for (const InstanceId &id : r.instances)
            text += " " + std::to_string(id.flow) + "/" + std::to_string(id.seq);
    }
    add("peer", r.peer);
    for (const FailurePath &path : r.paths) {
        text += " path";
        for (size_t i = 0; i < path.size(); ++i)
            text += (i ? ">" : " ") + std::to_string(path[i].node);
    }
    return text;
}

std::string position(const NodePosition &p)
{
    switch (p.list) {
    case NodePosition::List::Hosts:
        return "host " + std::to_string(p.index);
    case NodePosition::List::Switches:
        return "switch " + std::to_string(p.index);
    case NodePosition::List::None:
        break;
    }
    return "?";
}

// Where its nodes and links sit in the input; empty when unresolved.
std::string positions(const FailureRecord &r)
{
    if (!r.resolved)
        return {};
    std::string text = "at " + position(r.nodePosition) + " link " + std::to_string(r.link);
    for (const FailurePath &path : r.paths) {
        text += ";";
        for (const FailureHop &hop : path) {
            text += " " + position(hop.position);
            if (hop.link >= 0)
                text += " -" + std::to_string(hop.link) + "-";
        }
    }
    return text;
}

enum class Source { Input, PreprocessedInput, Intermediate };

struct Row
{
    Source source;
    std::string file; // input or intermediate file
    PlannerKind planner = PlannerKind::ConflictResolution;
    int code = -3;
    Phase phase = Phase::Planning;
    std::string named;
    std::string positions;
    uint64_t stepLimit = 0;
    double seconds = 10;
};

} // namespace

Q_DECLARE_METATYPE(Row)

class tst_FailureRecord : public QObject
{
    Q_OBJECT

private slots:
    void eachKind_data();
    void eachKind();
    void agreesOnGeneratedNetworks();
};

void tst_FailureRecord::eachKind_data()
{
    QTest::addColumn<Row>("row");
    const PlannerKind search = PlannerKind::Search;

    // The listener's window ends before the frame can arrive.
    InputFixture window = topology();
    window.flow(1, 1000, 1, "h1", "[0,1000]", {{"h2", "[0,200]"}});
    QTest::newRow("window") << Row{Source::Input,
                                   window.text(),
                                   PlannerKind::ConflictResolution,
                                   -3,
                                   Phase::Preprocessing,
                                   "window flow 1 node 1 port 1 window [0,-1] peer 10 path 1>10>2",
                                   "at host 1 link 0; host 1 -0- switch 0 -2- host 3"};

    // Both frames reach s1 in slot 0 and must leave it in slot 1.
    InputFixture sameSlot = topology();
    sameSlot.flow(1, 1000, 1, "h1", "[0,200]", {{"h2", "[0,400]"}});
    sameSlot.flow(2, 1000, 2, "h3", "[0,200]", {{"h2", "[0,400]"}});
    QTest::newRow("no free slot") << Row{
        Source::Input,
        sameSlot.text(),
        PlannerKind::ConflictResolution,
        -3,
        Phase::Planning,
        "no_free_slot flow 2 seq 0 node 10 port 3 window [1,1] peer 2 path 3>10>2",
        "at switch 0 link 2; host 2 -3- switch 0 -2- host 3"};

    // Flows 1 and 2 take slots 0 and 2 at the talker port; flow 3 ([1,2])
    // keeps slot 1 for flow 4 ([0,1]) and finds no other.
    HsFixture reserved;
    reserved.instance(1, 0, {{1, 1, "[0,0]", {bridge(10, 2, "[1,9]")}, 20, 1, "[1,9]"}});
    reserved.instance(2, 0, {{1, 1, "[2,2]", {bridge(10, 3, "[3,9]")}, 21, 1, "[3,9]"}});
    reserved.instance(3, 0, {{1, 1, "[1,2]", {bridge(10, 4, "[2,9]")}, 22, 1, "[2,9]"}});
    reserved.instance(4, 0, {{1, 1, "[0,1]", {bridge(10, 5, "[1,9]")}, 23, 1, "[1,9]"}});
    QTest::newRow("no free slot, kept for a later instance")
        << Row{Source::Intermediate,
               reserved.text(),
               PlannerKind::ConflictResolution,
               -3,
               Phase::Planning,
               "no_free_slot flow 3 seq 0 node 1 port 1 window [1,2] instances 3/0 4/0 peer 10 "
               "path 1>10>22",
               ""};

    // Slot 10 of a cycle of 10 slots transmits when slot 0 of the next does.
    InputFixture nextCycle = topology();
    nextCycle.flow(1, 2000, 1, "h1", "[0,200]", {{"h2", "[0,4000]"}});
    nextCycle.flow(2, 2000, 1, "h1", "[2000,2200]", {{"h2", "[0,4000]"}});
    QTest::newRow("plan check rule")
        << Row{Source::Input,
               nextCycle.text(),
               PlannerKind::ConflictResolution,
               -3,
               Phase::Planning,
               "plan_check_rule flow 1 seq 0 node 1 port 1 instances 1/0 2/0 peer 10 path 1>10>2",
               "at host 1 link 0; host 1 -0- switch 0 -2- host 3"};

    // Two paths reach listener 20 inport 1 from nodes 10 and 11, which the
    // conflict-resolution planner gives different slots.
    HsFixture oneListener;
    oneListener.instance(1,
                         0,
                         {{1, 1, "[0,1]", {bridge(10, 2, "[1,2]")}, 20, 1, "[1,3]"},
                          {1, 2, "[1,1]", {bridge(11, 2, "[2,5]")}, 20, 1, "[1,3]"}});
    QTest::newRow("plan check rule at a listener")
        << Row{Source::Intermediate,
               oneListener.text(),
               PlannerKind::ConflictResolution,
               -3,
               Phase::Planning,
               "plan_check_rule flow 1 seq 0 node 20 inport 1 peer 10 path 1>10>20 path 1>11>20",
               ""};

    // Three frames in the talker's two slots.
    InputFixture crowded = topology();
    for (int flow = 1; flow <= 3; ++flow)
        crowded.flow(flow, 2000, 1, "h1", "[0,400]", {{"h2", "[0,2000]"}});
    const Row overload{Source::Input,
                       crowded.text(),
                       search,
                       -3,
                       Phase::Planning,
                       "port_overload node 1 port 1 window [0,1] instances 1/0 2/0 3/0 peer 10",
                       "at host 1 link 0"};
    QTest::newRow("port overload") << overload;
    Row planningOnly = overload;
    planningOnly.source = Source::PreprocessedInput;
    planningOnly.positions.clear();
    QTest::newRow("port overload, planning only") << planningOnly;

    // Flow 1 holds slot 0 at the talker port, so flow 2 leaves it in slot 1
    // and needs slot 2 at node 10 port 3, which flow 3 holds.
    HsFixture squeezed;
    squeezed.instance(1, 0, {{1, 1, "[0,0]", {bridge(10, 2, "[1,9]")}, 20, 1, "[1,9]"}});
    squeezed.instance(2, 0, {{1, 1, "[0,1]", {bridge(10, 3, "[1,2]")}, 21, 1, "[1,9]"}});
    squeezed.instance(3, 0, {{2, 1, "[1,1]", {bridge(10, 3, "[2,2]")}, 21, 1, "[2,2]"}});
    QTest::newRow("squeezed out") << Row{Source::Intermediate,
                                         squeezed.text(),
                                         search,
                                         -3,
                                         Phase::Planning,
                                         "squeezed_out flow 2 seq 0 node 1 port 1 window [0,1] "
                                         "instances 2/0 1/0 peer 10 path 1>10>21",
                                         ""};

    HsFixture emptyWindow;
    emptyWindow.instance(1, 0, {{1, 1, "[0,3]", {bridge(10, 2, "[5,4]")}, 20, 1, "[5,9]"}});
    emptyWindow.instance(2, 0, {{1, 1, "[0,3]", {bridge(10, 3, "[1,9]")}, 21, 1, "[1,9]"}});
    QTest::newRow("impossible alone")
        << Row{Source::Intermediate,
               emptyWindow.text(),
               search,
               -3,
               Phase::Planning,
               "impossible_alone flow 1 seq 0 node 10 port 2 window [5,4] instances 1/0 peer 20 "
               "path 1>10>20",
               ""};

    // Slot 20 of a cycle of 20 slots is slot 0 of the next: a proof without
    // a window of slots.
    HsFixture onePosition;
    onePosition.instance(1, 0, {{1, 1, "[0,0]", {bridge(10, 2, "[1,4]")}, 20, 1, "[1,4]"}});
    onePosition.instance(2, 0, {{1, 1, "[20,20]", {bridge(10, 3, "[21,24]")}, 21, 1, "[21,24]"}});
    QTest::newRow("port overload in the cycle")
        << Row{Source::Intermediate,
               onePosition.text(),
               search,
               -3,
               Phase::Planning,
               "port_overload node 1 port 1 instances 1/0 2/0 peer 10",
               ""};

    // With B = 1 the three flows pairwise need different talker slots, two of
    // them: an odd cycle that only the search's limit ends.
    HsFixture oddCycle;
    oddCycle.instance(1, 0, {{1, 1, "[0,1]", {bridge(12, 2, "[1,2]")}, 20, 1, "[1,2]", 1}});
    oddCycle.instance(
        2,
        0,
        {{1, 1, "[0,1]", {bridge(11, 2, "[1,2]"), bridge(13, 2, "[2,3]")}, 21, 1, "[2,3]", 1}});
    oddCycle.instance(
        3,
        0,
        {{2, 1, "[0,1]", {bridge(12, 2, "[1,2]"), bridge(13, 2, "[2,3]")}, 21, 1, "[2,3]", 1}});
    Row limit{Source::Intermediate,
              oddCycle.text(),
              search,
              -3,
              Phase::Planning,
              "limit node 13 port 2 peer 21",
              ""};
    limit.stepLimit = 500;
    QTest::newRow("limit, most contested port") << limit;
    limit.stepLimit = 0;
    limit.seconds = 0;
    limit.named = "limit";
    QTest::newRow("limit, no time") << limit;

    QTest::newRow("unreadable input")
        << Row{Source::Input, "<vsk_input>", search, -1, Phase::Preprocessing, "none", ""};
}

void tst_FailureRecord::eachKind()
{
    QFETCH(Row, row);
    ScopedWorkingDirectory wd;
    PlannerOptions options;
    options.kind = row.planner;
    options.stepLimit = row.stepLimit;
    options.timeLimitSeconds = row.seconds;
    RunFrom from = RunFrom::InputFile;
    if (row.source == Source::Intermediate) {
        std::filesystem::create_directories("OutputXML");
        std::ofstream("OutputXML/vsk_hs.xml", std::ios::binary) << row.file;
        from = RunFrom::IntermediateFile;
    } else {
        InputFixture::writeText(row.file);
    }
    if (row.source == Source::PreprocessedInput) {
        QCOMPARE(TTPreprocessor().run(), 0);
        from = RunFrom::IntermediateFile;
    }

    const PlanningRunResult result = runPlanning(enginePhases(options), {}, from);
    QCOMPARE(result.outcome.code, row.code);
    QCOMPARE(result.phase, row.phase);
    const FailureRecord &failure = result.outcome.failure;
    QCOMPARE(QString::fromStdString(named(failure)), QString::fromStdString(row.named));
    QCOMPARE(QString::fromStdString(positions(failure)), QString::fromStdString(row.positions));
}

namespace {

// Empty when the resolved positions name the record's nodes and links in the
// input file; otherwise what does not agree.
std::string wrongPosition(const FailureRecord &r, const InputFileTexts &input)
{
    const auto id = [&input](const NodePosition &p) -> long {
        if (p.list == NodePosition::List::Hosts)
            return parseU16(input.hosts.at(size_t(p.index)).nodeID);
        if (p.list == NodePosition::List::Switches)
            return parseU16(input.switches.at(size_t(p.index)).nodeID);
        return -1;
    };
    const auto nameOf = [&input](long node) {
        for (const HostTexts &host : input.hosts) {
            if (parseU16(host.nodeID) == node)
                return host.hostname;
        }
        for (const SwitchTexts &sw : input.switches) {
            if (parseU16(sw.nodeID) == node)
                return sw.switchname;
        }
        return std::string();
    };
    // The link joins the two nodes (in either direction of the input's entry).
    const auto joins = [&](int32_t link, long a, long b) {
        if (link < 0 || size_t(link) >= input.links.size())
            return false;
        const LinkTexts &l = input.links[size_t(link)];
        const std::string x = nameOf(a), y = nameOf(b);
        return (l.srcnode == x && l.dstnode == y) || (l.srcnode == y && l.dstnode == x);
    };
    if (!r.resolved)
        return "unresolved";
    if (r.node >= 0 && id(r.nodePosition) != r.node)
        return "node " + std::to_string(r.node) + " at another position";
    if (r.peer >= 0 && !joins(r.link, r.node, r.peer))
        return "link " + std::to_string(r.link) + " does not join the port's nodes";
    for (const FailurePath &path : r.paths) {
        for (size_t i = 0; i < path.size(); ++i) {
            if (id(path[i].position) != path[i].node)
                return "path node " + std::to_string(path[i].node) + " at another position";
            if (i + 1 < path.size() && !joins(path[i].link, path[i].node, path[i + 1].node))
                return "path link " + std::to_string(path[i].link) + " does not join its nodes";
        }
    }
    return {};
}

} // namespace

// Crowded networks that fail in either phase and with either planner: each -3
// has a record that names what its reason names, resolved against the input.
void tst_FailureRecord::agreesOnGeneratedNetworks()
{
    using netgen::Topology;
    const Topology topologies[] = {Topology::SingleSwitch, Topology::Line, Topology::Mesh};
    int failures = 0;
    for (const Topology topology : topologies) {
        for (uint32_t seed = 1; seed <= 8; ++seed) {
            for (const PlannerKind kind : {PlannerKind::ConflictResolution, PlannerKind::Search}) {
                ScopedWorkingDirectory wd;
                netgen::NetworkSpec spec;
                spec.seed = seed;
                spec.topology = topology;
                spec.switches = 4;
                spec.hostsPerSwitch = 3;
                spec.flows = 24;
                spec.windows = netgen::WindowPolicy::Tight;
                spec.multicastFraction = 0.3;
                QVERIFY(netgen::writeNetwork(spec, "."));
                PlannerOptions options;
                options.kind = kind;
                options.stepLimit = 2000;
                const PlanningRunResult run = runPlanning(enginePhases(options));
                if (run.outcome.code != -3)
                    continue;
                ++failures;
                const FailureRecord &r = run.outcome.failure;
                const std::string &reason = run.outcome.reason;
                const std::string where = "seed " + std::to_string(seed) + ": " + reason + ": ";
                QVERIFY2(r.failed(), where.c_str());
                QCOMPARE(r.kind == FailureKind::Window, run.phase == Phase::Preprocessing);
                if (r.kind == FailureKind::Window)
                    QVERIFY2(reason.rfind("flow " + std::to_string(r.flow) + ":", 0) == 0,
                             where.c_str());
                else if (r.flow >= 0)
                    QVERIFY2(reason.find("flow " + std::to_string(r.flow) + " seq "
                                         + std::to_string(r.seq))
                                 != std::string::npos,
                             where.c_str());
                if (r.node >= 0 && r.kind != FailureKind::Window
                    && r.kind != FailureKind::ImpossibleAlone) {
                    const uint16_t node = uint16_t(r.node), port = uint16_t(r.port);
                    const std::string at = r.inport ? inportName(node, port) : portName(node, port);
                    QVERIFY2(reason.find(at) != std::string::npos, (where + at).c_str());
                }
                QVERIFY2(!r.paths.empty() || r.flow < 0, where.c_str());
                InputFileTexts input;
                std::string unused;
                QCOMPARE(readInputFile("ResourceXML/vsk_input.xml", input, unused), 0);
                const std::string wrong = wrongPosition(r, input);
                QVERIFY2(wrong.empty(), (where + wrong).c_str());
            }
        }
    }
    qInfo("%d failures compared with their reasons", failures);
    QVERIFY(failures > 10);
}

QTEST_GUILESS_MAIN(tst_FailureRecord)
#include "tst_failurerecord.moc"
