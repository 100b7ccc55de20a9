// Planning: conflict degrees, conflict resolution, window revision, the plan
// check, reading the intermediate file and writing the plan file.

#include "enginetestsupport.h"
#include "hsfixture.h"
#include "inputfixture.h"
#include "plan/conflictdegree.h"
#include "plan/conflictresolve.h"
#include "plan/flowstatusrevise.h"
#include "plan/framewaits.h"
#include "plan/planningrun.h"
#include "plan/ttplanner.h"
#include "preprocess/ttpreprocessor.h"
#include "schedule/portschedule.h"

#include <QtTest>

#include <filesystem>
#include <fstream>

using namespace vivivu;

// Runs the planning engine against small hand-made cases whose slots, result codes and trace lines
// are written out as expected values. The early tests call single steps in memory, such as
// conflict resolution on one port or window revision on one path, while the later ones write an
// input or intermediate file into a scratch working directory, run the planner there and read back
// the plan, the reason and the warnings. The functions ending in _data supply rows that the test
// of the same name fetches by column name. Because the planner finds its files by relative path, a
// file-based test has to enter its scratch directory before it writes or plans.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(vivivu::SlotWindow)
Q_DECLARE_METATYPE(std::vector<SlotWindow>)
Q_DECLARE_METATYPE(std::vector<std::vector<SlotWindow>>)
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// Both ends are inclusive, so w(1, 1) is one slot. An end below the start, as in w(11, 10), gives
// an empty window, which several rows use on purpose.
SlotWindow w(int start, int end)
{
    return SlotWindow::fromStartEnd(start, end);
}

// One instance per entry; each window is one path whose hop at the port under
// test (talker 1 port 1, or bridge 10 port 2) has that window.
std::vector<TTStreamInstance> portInstances(const std::vector<std::vector<SlotWindow>> &windows,
                                            bool talkerPort)
{
    // Flow IDs follow the list position, starting at 1. Callers take pointers to the elements of
    // the returned vector, so it must not grow once they have done so.
    std::vector<TTStreamInstance> instances;
    for (size_t i = 0; i < windows.size(); ++i) {
        TTStreamInstance instance;
        instance.flowID = uint16_t(i + 1);
        for (size_t p = 0; p < windows[i].size(); ++p) {
            DataPath path;
            // At a talker port the instances share talker 1 and so compete there. In the bridge
            // case the talkers are 100, 101 and so on, which leaves bridge 10 port 2 as the one
            // transmitting port they share.
            path.talkerID = talkerPort ? 1 : uint16_t(100 + i);
            path.outport = 1;
            BridgeHop bridge;
            bridge.nodeID = 10;
            bridge.inport = 1;
            bridge.outport = 2;
            (talkerPort ? path.txWin : bridge.win) = windows[i][p];
            path.bridges.push_back(bridge);
            // Paths of one instance differ in their listener, which makes an entry with two
            // windows a multicast instance that passes the tested port on both paths.
            path.listenerID = uint16_t(200 + p);
            path.inport = 1;
            instance.paths.push_back(path);
        }
        instances.push_back(instance);
    }
    return instances;
}

// Plans from OutputXML/vsk_hs.xml below the current directory and drops the planner, so it suits
// tests that need just the result code or the traces. Tests that look at the reason or the planned
// slots keep a TTPlanner of their own.
int planInDirectory()
{
    TTPlanner planner;
    return planner.run();
}

// The path is relative, so the answer is about the scratch directory the calling test is in.
// Refusal tests use it to show that a failed run leaves no plan behind.
bool planFileExists()
{
    return std::filesystem::exists("OutputXML/vsk_output.xml");
}

// The inport is fixed at 1, because conflicts in these tests arise at the outport.
HsBridge bridge(int node, int outport, const std::string &win)
{
    return HsBridge{node, 1, outport, win};
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and pairs each _data slot with
// the test of the same name instead of running it as a test. A new test has to be declared in this
// section to be run.
class tst_Planning : public QObject
{
    Q_OBJECT

private slots:
    void countOverlaps_data();
    void countOverlaps();
    void conflictResolution_data();
    void conflictResolution();
    void revision_data();
    void revision();
    void finalSlotsFollowTheWindows();
    void tiesGoToTheEarlierPort();
    void sharedPortCountsAnInstanceOnce();
    void bufferBoundFromTheLastPath_data();
    void bufferBoundFromTheLastPath();
    void endToEnd_data();
    void endToEnd();
    void intermediateFileRefusals_data();
    void intermediateFileRefusals();
    void numbersReadTheCWay();
    void emptyIntermediateFile();
    void windowsEndingFarAhead();
    void planCheck_data();
    void planCheck();
    void unwritablePlan();
    void framesWaitingInSwitches();
    void warningsOfTheRun();
    void slotLength_data();
    void slotLength();
    void slotWarningsOfTheRun();
};

// Windows are ordered by start and each is compared with the next one only. Two windows overlap
// when the later start is not beyond the earlier end, so [0,5] and [5,6] count once for sharing
// slot 5.
void tst_Planning::countOverlaps_data()
{
    QTest::addColumn<std::vector<SlotWindow>>("windows");
    QTest::addColumn<int>("overlaps");
    QTest::newRow("overlapping pair") << std::vector<SlotWindow>{w(0, 3), w(2, 5)} << 1;
    // With inclusive ends, [0,0] and [1,1] have no slot in common.
    QTest::newRow("adjacent slots") << std::vector<SlotWindow>{w(0, 0), w(1, 1)} << 0;
    // [0,10] also covers [5,6], but these two are not neighbours after sorting. The pair [0,10]
    // and [1,2] counts, the pair [1,2] and [5,6] does not, which gives 1.
    QTest::newRow("only neighbours count")
        << std::vector<SlotWindow>{w(0, 10), w(1, 2), w(5, 6)} << 1;
    QTest::newRow("sorted by start") << std::vector<SlotWindow>{w(5, 6), w(0, 5)} << 1;
    // With equal starts the given order decides the result. Here the earlier end 10 lies below the
    // next start 11, so nothing is counted; in the next row the earlier end is 11 and the same two
    // windows count as one overlap.
    QTest::newRow("empty window first") << std::vector<SlotWindow>{w(11, 10), w(11, 11)} << 0;
    QTest::newRow("empty window second") << std::vector<SlotWindow>{w(11, 11), w(11, 10)} << 1;
    QTest::newRow("single window") << std::vector<SlotWindow>{w(0, 9)} << 0;
}

void tst_Planning::countOverlaps()
{
    QFETCH(std::vector<SlotWindow>, windows);
    QFETCH(int, overlaps);
    // The namespace is needed because the unqualified name would find this test method, which
    // hides the free function.
    QCOMPARE(int(vivivu::countOverlaps(windows)), overlaps);
}

// Instances are settled in list order, and an instance that comes later in the list can still push
// an earlier one to a later slot when its window is tighter or starts sooner. Windows are listed
// in instance order and expectedSlots has one slot per instance, not per path.
void tst_Planning::conflictResolution_data()
{
    QTest::addColumn<bool>("talkerPort");
    QTest::addColumn<std::vector<std::vector<SlotWindow>>>("windows");
    QTest::addColumn<int>("maxSlot");
    QTest::addColumn<std::vector<int>>("expectedSlots"); // empty when resolution fails
    QTest::addColumn<std::vector<std::string>>("traces");

    using W = std::vector<std::vector<SlotWindow>>;
    using S = std::vector<int>;
    using T = std::vector<std::string>;
    // Equal windows do not push each other: the first instance takes slot 0 and the second the
    // next free slot, 1.
    QTest::newRow("equal windows") << true << W{{w(0, 4)}, {w(0, 4)}} << 9 << S{0, 1} << T{};
    // The second window starts at the same slot but ends sooner, so the first instance leaves slot
    // 0 to it and moves on to 1.
    QTest::newRow("same start, tighter end")
        << true << W{{w(0, 4)}, {w(0, 2)}} << 9 << S{1, 0} << T{};
    // The later instance can start before slot 2, so a slot is set aside for it first. Slot 0 is
    // free, the trace reports it, and the first instance keeps its own start, 2.
    QTest::newRow("earlier start, end inside")
        << true << W{{w(2, 6)}, {w(0, 3)}} << 9 << S{2, 0} << T{"temptxslot 0"};
    QTest::newRow("earlier start, end at the start")
        << true << W{{w(2, 6)}, {w(1, 2)}} << 9 << S{2, 1} << T{"temptxslot 1"};
    // The first instance holds slot 1, so the one set aside for the third, whose window is [1,2],
    // is slot 2. That is where the second instance would have started, so it moves to 3.
    QTest::newRow("reservation moves the slot")
        << true << W{{w(1, 1)}, {w(2, 6)}, {w(1, 2)}} << 9 << S{1, 3, 2} << T{"temptxslot 2"};
    // The later instance has two paths with the tighter window [0,2], and each path pushes the
    // first instance by one slot, from 0 to 2. Its own two paths then both transmit in slot 0.
    QTest::newRow("multicast later instance counts per path")
        << true << W{{w(0, 4)}, {w(0, 2), w(0, 2)}} << 9 << S{2, 0} << T{};
    // The same two windows are tried at a talker and at a bridge, since the two kinds of port
    // report a failure with different check numbers in the trace.
    QTest::newRow("no free slot in the window")
        << true << W{{w(0, 0)}, {w(0, 0)}} << 9 << S{} << T{"line: 465 CONFLICT_RESOLVE_FAIL"};
    QTest::newRow("no free slot at a bridge")
        << false << W{{w(0, 0)}, {w(0, 0)}} << 9 << S{} << T{"line: 556 CONFLICT_RESOLVE_FAIL"};
    // Two later instances with the tighter window [0,0] push the first from slot 0 to 2, beyond
    // its end at 1. Resolution fails there, before the two instances get to compete for slot 0.
    QTest::newRow("same-start rule overflows") << true << W{{w(0, 1)}, {w(0, 0)}, {w(0, 0)}} << 9
                                               << S{} << T{"line: 486 CONFLICT_RESOLVE_FAIL"};
    QTest::newRow("same-start rule overflows at a bridge")
        << false << W{{w(0, 1)}, {w(0, 0)}, {w(0, 0)}} << 9 << S{}
        << T{"line: 580 CONFLICT_RESOLVE_FAIL"};
    // Slots 1 and 2 are held by the first two instances when the third is settled. The fourth,
    // with the window [1,2], has no slot left to set aside, so the failure shows up while the
    // third is being placed.
    QTest::newRow("later window already full")
        << true << W{{w(1, 1)}, {w(2, 2)}, {w(2, 6)}, {w(1, 2)}} << 9 << S{}
        << T{"line: 500 CONFLICT_RESOLVE_FAIL"};
    // With slot 1 held, slot 2 is set aside for the last instance. The third must then leave slot
    // 2, finds 3 held as well, and its window ends at 3. The trace of the reservation therefore
    // comes before that of the failure.
    QTest::newRow("reservation overflows")
        << false << W{{w(1, 1)}, {w(3, 3)}, {w(2, 3)}, {w(1, 2)}} << 9 << S{}
        << T{"temptxslot 2", "line: 607 CONFLICT_RESOLVE_FAIL"};
    // Slots of the table run from 0 to maxSlot, here 9. A start of -1 or of 10 is refused instead
    // of being moved to the nearest slot of the table.
    QTest::newRow("window starts before the table")
        << true << W{{w(-1, 3)}} << 9 << S{} << T{"line: 465 CONFLICT_RESOLVE_FAIL"};
    QTest::newRow("window starts after the table")
        << false << W{{w(10, 12)}} << 9 << S{} << T{"line: 556 CONFLICT_RESOLVE_FAIL"};
    QTest::newRow("later window starts before the table")
        << true << W{{w(2, 6)}, {w(-1, 3)}} << 9 << S{} << T{"line: 500 CONFLICT_RESOLVE_FAIL"};
    // The table ends at slot 1 and both of its slots are held. The third window reaches to 5, but
    // the search has to stop at the end of the table; this failure has no numbered trace line, so
    // the list of traces stays empty.
    QTest::newRow("search runs past the table")
        << true << W{{w(0, 0)}, {w(1, 1)}, {w(0, 5)}} << 1 << S{} << T{};
}

void tst_Planning::conflictResolution()
{
    QFETCH(bool, talkerPort);
    QFETCH(std::vector<std::vector<SlotWindow>>, windows);
    QFETCH(int, maxSlot);
    QFETCH(std::vector<int>, expectedSlots);
    QFETCH(std::vector<std::string>, traces);

    std::vector<TTStreamInstance> instances = portInstances(windows, talkerPort);
    PortToResolve port;
    port.nodeID = talkerPort ? 1 : 10;
    port.outport = talkerPort ? 1 : 2;
    // The port refers to the instances by pointer, so the slots found are written into the local
    // vector that is checked below. HopRef names path 0, with hop -1 for the talker and 0 for the
    // first bridge.
    for (TTStreamInstance &instance : instances) {
        port.instances.push_back(&instance);
        port.hops.push_back(HopRef{0, talkerPort ? -1 : 0});
    }
    TraceCapture capture;
    std::string reason;
    const int result = conflictResolve(port, maxSlot, reason);

    // Each search starts where the previous trace was found, so the traces have to appear in the
    // listed order, with others allowed in between.
    int at = 0;
    for (const std::string &line : traces) {
        at = capture.indexOf(line, at);
        QVERIFY2(at >= 0, line.c_str());
    }
    // An empty slot list marks a row that must fail. Slots of the instances are not looked at
    // then, and the test returns before the success checks.
    if (expectedSlots.empty()) {
        QCOMPARE(result, -3);
        // The reason names the port in the wording every reason shares; the
        // number of the failing check stays in the trace.
        const std::string where = talkerPort ? " at node 1 port 1: " : " at node 10 port 2: ";
        QVERIFY2(reason.rfind("flow ", 0) == 0 && reason.find(where) != std::string::npos,
                 reason.c_str());
        QVERIFY2(reason.find("check") == std::string::npos, reason.c_str());
        // A failing row without expected traces asserts more than nothing: no captured line may
        // start with "line:", so a numbered check that fired by mistake would be noticed.
        if (traces.empty()) {
            for (const std::string &line : capture.lines())
                QVERIFY2(line.rfind("line:", 0) != 0, line.c_str());
        }
        return;
    }
    QCOMPARE(result, 0);
    for (size_t i = 0; i < instances.size(); ++i) {
        // Only path 0 was named in the HopRef, yet every path of a multicast instance must carry
        // the slot, as it is one transmission at this port.
        for (const DataPath &path : instances[i].paths) {
            const int32_t slot = talkerPort ? path.txSlot : path.bridges[0].txSlot;
            const SlotWindow &window = talkerPort ? path.txWin : path.bridges[0].win;
            QCOMPARE(slot, expectedSlots[i]);
            // A settled hop has its window narrowed to the single slot, which is what later steps
            // work from.
            QCOMPARE(window, w(expectedSlots[i], expectedSlots[i]));
        }
    }
}

// A frame may leave a hop 1 to B slots after it left the hop before. Fixing one hop thus bounds
// its neighbours, each neighbour bounds the next, and the listener's window follows that of the
// last bridge. New bounds are intersected with the old window.
void tst_Planning::revision_data()
{
    QTest::addColumn<int>("bridges");
    QTest::addColumn<int>("resolvedHop"); // -1: the talker
    QTest::addColumn<int>("slot");
    QTest::addColumn<SlotWindow>("rxBefore");
    QTest::addColumn<SlotWindow>("txAfter");
    QTest::addColumn<std::vector<SlotWindow>>("bridgesAfter");
    QTest::addColumn<SlotWindow>("rxAfter");

    // h1 -> s1 -> h2, B = 4, talker fixed at slot 3.
    QTest::newRow("talker resolved")
        << 1 << -1 << 3 << w(1, 10) << w(3, 3) << std::vector<SlotWindow>{w(4, 7)} << w(4, 7);
    // h1 -> s1 -> s2 -> h2, B = 4, s2 fixed at slot 6.
    QTest::newRow("last bridge resolved") << 2 << 1 << 6 << w(0, 20) << w(0, 4)
                                          << std::vector<SlotWindow>{w(2, 5), w(6, 6)} << w(6, 6);
    // h1 -> s1 -> s2 -> s3 -> h2, B = 4, s2 fixed at slot 6: both sides narrow.
    QTest::newRow("middle bridge resolved")
        << 3 << 1 << 6 << w(0, 20) << w(0, 4) << std::vector<SlotWindow>{w(2, 5), w(6, 6), w(7, 10)}
        << w(7, 10);
}

void tst_Planning::revision()
{
    QFETCH(int, bridges);
    QFETCH(int, resolvedHop);
    QFETCH(int, slot);
    QFETCH(SlotWindow, rxBefore);
    QFETCH(SlotWindow, txAfter);
    QFETCH(std::vector<SlotWindow>, bridgesAfter);
    QFETCH(SlotWindow, rxAfter);

    // Windows start out wide, [0,10] for the talker and [0,20] for the bridges, so that the
    // expected bounds come from the fixed slot and B rather than from the starting values.
    TTStreamInstance instance;
    DataPath path;
    path.talkerID = 1;
    path.outport = 1;
    path.txWin = w(0, 10);
    for (int b = 0; b < bridges; ++b) {
        BridgeHop hop;
        hop.nodeID = uint16_t(10 + b);
        hop.outport = 2;
        hop.win = w(0, 20);
        path.bridges.push_back(hop);
    }
    path.rxWin = rxBefore;
    // Puts the hop into the state conflict resolution leaves it in: a slot and a window of that
    // one slot. Revision spreads outward from this window.
    if (resolvedHop < 0) {
        path.txSlot = slot;
        path.txWin = w(slot, slot);
    } else {
        path.bridges[size_t(resolvedHop)].txSlot = slot;
        path.bridges[size_t(resolvedHop)].win = w(slot, slot);
    }
    instance.paths.push_back(path);

    // Bridges are numbered from 10 and send through port 2, the talker is node 1 and sends through
    // port 1. The node and port passed here must match the hop fixed above, because revision is
    // told which hop was settled by these two numbers.
    const uint16_t node = resolvedHop < 0 ? 1 : uint16_t(10 + resolvedHop);
    reviseWindows(instance, node, resolvedHop < 0 ? 1 : 2, 4);
    const DataPath &revised = instance.paths[0];
    QCOMPARE(revised.txWin, txAfter);
    for (size_t b = 0; b < bridgesAfter.size(); ++b)
        QCOMPARE(revised.bridges[b].win, bridgesAfter[b]);
    QCOMPARE(revised.rxWin, rxAfter);
}

// A hop transmits in the first slot of its window. A bridge receives in the slot in which the hop
// before it transmits, so the talker's slot 3 is also the first bridge's receive slot, and that
// bridge's 6 is the second one's.
void tst_Planning::finalSlotsFollowTheWindows()
{
    std::vector<TTStreamInstance> instances = portInstances({{w(3, 5)}}, true);
    DataPath &path = instances[0].paths[0];
    path.bridges[0].win = w(6, 8);
    // This is a copy and not a reference, so growing the bridge list afterwards cannot invalidate
    // it.
    BridgeHop second = path.bridges[0];
    second.win = w(9, 9);
    path.bridges.push_back(second);
    path.rxWin = w(9, 12);
    finalizeSlots(instances);
    QCOMPARE(path.txSlot, 3);
    QCOMPARE(path.bridges[0].rxSlot, 3);
    QCOMPARE(path.bridges[0].txSlot, 6);
    QCOMPARE(path.bridges[1].rxSlot, 6);
    QCOMPARE(path.bridges[1].txSlot, 9);
    QCOMPARE(path.rxSlot, 9);
}

// Picks out the trace lines that name the port chosen in each round. Three instances with equal
// windows at one port make a degree of 4, and the four ports tie, so the order of the lines is the
// order of the ports alone.
void tst_Planning::tiesGoToTheEarlierPort()
{
    // Every port has degree 4 until it is resolved. Port order: node 1, then
    // node 10 (ports 5 and 6), then node 2.
    ScopedWorkingDirectory wd;
    HsFixture hs;
    for (int i = 0; i < 3; ++i)
        hs.instance(i + 1, 0, {{1, 1, "[0,4]", {bridge(10, 5, "[1,12]")}, 20, 1, "[1,15]"}});
    for (int i = 0; i < 3; ++i)
        hs.instance(i + 4, 0, {{2, 1, "[0,4]", {bridge(10, 6, "[1,12]")}, 21, 1, "[1,15]"}});
    hs.write();

    TraceCapture traces;
    QCOMPARE(planInDirectory(), 0);
    std::vector<std::string> degrees;
    for (const std::string &line : traces.lines()) {
        if (line.rfind("maxDegree:", 0) == 0)
            degrees.push_back(line);
    }
    // Node 10 port 6 comes before node 2 although the file first mentions it after node 2: ports
    // are grouped under their node, and nodes stand in the order of their first appearance. The
    // final line with degree 0 is the round that finds no conflict left and ends the loop.
    const std::vector<std::string> expected{"maxDegree: 4 node: 1 outport: 1",
                                            "maxDegree: 4 node: 10 outport: 5",
                                            "maxDegree: 4 node: 10 outport: 6",
                                            "maxDegree: 4 node: 2 outport: 1",
                                            "maxDegree: 0 node: 0 outport: 0"};
    QCOMPARE(degrees, expected);
}

// Flow 1 leaves node 1 port 1 on both of its paths, but that is one transmission. Two instances
// with equal windows give a degree of 2; counted per path there would be three equal windows,
// which give 4 as in the test before.
void tst_Planning::sharedPortCountsAnInstanceOnce()
{
    ScopedWorkingDirectory wd;
    HsFixture hs;
    hs.instance(1,
                0,
                {{1, 1, "[0,2]", {bridge(10, 2, "[1,9]")}, 20, 1, "[1,9]"},
                 {1, 1, "[0,2]", {bridge(10, 3, "[1,9]")}, 21, 1, "[1,9]"}});
    hs.instance(2, 0, {{1, 1, "[0,2]", {bridge(10, 4, "[1,9]")}, 22, 1, "[1,9]"}});
    hs.write();

    TraceCapture traces;
    QCOMPARE(planInDirectory(), 0);
    QVERIFY(traces.contains("maxDegree: 2 node: 1 outport: 1"));
}

void tst_Planning::bufferBoundFromTheLastPath_data()
{
    QTest::addColumn<int>("lastBuffernum");
    QTest::addColumn<int>("result");
    // With B = 1 the first flow's bridge window shrinks to one slot that the
    // third flow already holds.
    QTest::newRow("B 1") << 1 << -3;
    QTest::newRow("B 4") << 4 << 0;
}

// One B serves the whole plan and is taken from the last path read, here that of flow 4.
void tst_Planning::bufferBoundFromTheLastPath()
{
    QFETCH(int, lastBuffernum);
    QFETCH(int, result);
    // Turns 1 into 4 and 4 into 1, so the other flows carry the opposite value. A bound taken from
    // one of them would swap the two expected results.
    const int other = 5 - lastBuffernum;

    ScopedWorkingDirectory wd;
    HsFixture hs;
    hs.instance(3, 0, {{2, 1, "[0,9]", {bridge(10, 2, "[1,1]")}, 20, 1, "[1,9]", other}});
    // The talker is fixed at slot 0, so the bridge window [1,9] becomes [1,B]. With B 4 that is
    // [1,4], and slot 2 is free beside flow 3's slot 1; with B 1 only slot 1 remains.
    hs.instance(1, 0, {{1, 1, "[0,0]", {bridge(10, 2, "[1,9]")}, 20, 1, "[1,9]", other}});
    hs.instance(2, 0, {{1, 1, "[0,5]", {bridge(10, 3, "[1,9]")}, 21, 1, "[1,9]", other}});
    hs.instance(4, 0, {{1, 1, "[0,5]", {bridge(10, 4, "[1,9]")}, 22, 1, "[1,9]", lastBuffernum}});
    hs.write();
    QCOMPARE(planInDirectory(), result);
}

void tst_Planning::endToEnd_data()
{
    QTest::addColumn<std::string>("fixture");
    QTest::newRow("multicast and two periods") << std::string("multicast");
}

// Runs preprocessing and planning in sequence, where the second reads the intermediate file the
// first wrote. Both files are compared, so a difference in the plan can be traced to the step that
// caused it.
void tst_Planning::endToEnd()
{
    QFETCH(std::string, fixture);
    ScopedWorkingDirectory wd;
    std::filesystem::copy(fixturePath(fixture + "/ResourceXML"), "ResourceXML");
    TTPreprocessor pre;
    QCOMPARE(pre.run(), 0);
    TTPlanner planner;
    QCOMPARE(planner.run(), 0);
    for (const char *file : {"vsk_hs.xml", "vsk_output.xml"}) {
        const std::string diff = firstXmlDifference(std::string("OutputXML/") + file,
                                                    fixturePath(fixture + "/expected/" + file));
        QVERIFY2(diff.empty(), (std::string(file) + ": " + diff).c_str());
    }
}

// Code -2 stands for a file that is not found and -1 for one that is found but cannot be used.
// Most rows damage one spot of a valid text, so the refusal is due to that spot.
void tst_Planning::intermediateFileRefusals_data()
{
    QTest::addColumn<std::string>("fileName");
    QTest::addColumn<std::string>("content");
    QTest::addColumn<int>("result");
    QTest::addColumn<std::string>("trace");

    HsFixture valid;
    valid.instance(1, 0, {{1, 1, "[0,2]", {bridge(10, 2, "[1,9]")}, 20, 1, "[1,9]"}});
    const std::string text = valid.text();
    // Replaces the first occurrence in a copy and leaves the valid text as it is. The searched
    // text has to occur, since replacing at the position of a failed search throws.
    const auto edited = [&text](const std::string &from, const std::string &to) {
        std::string t = text;
        return t.replace(t.find(from), from.size(), to);
    };
    const std::string hs = "vsk_hs.xml";
    const std::string parse = "parse vsk_hs.xml failed";
    QTest::newRow("no folder") << std::string() << std::string() << -2
                               << std::string("cannot find vsk_hs.xml");
    QTest::newRow("only a backup")
        << std::string("vsk_hs.bak") << text << -2 << std::string("cannot find vsk_hs.xml");
    QTest::newRow("not well-formed") << hs << edited("</flows>", "") << -1 << parse;
    QTest::newRow("no schedCycle")
        << hs << edited("<schedCycle>4000</schedCycle>", "") << -1 << parse;
    // Renames the opening and the closing tag, so the file stays well-formed and lacks just the
    // bridge. Both names have the same length, which is why a position found in the unedited text
    // still fits the edited one.
    QTest::newRow("no bridge")
        << hs << edited("<bridge>", "<switch>").replace(text.find("</bridge>") + 1, 8, "/switch>")
        << -1 << parse;
    QTest::newRow("listener without window")
        << hs << edited("<schedrxwin>[1,9]</schedrxwin>", "") << -1 << parse;
    // A window needs the comma to be split into start and end, so one without it makes the whole
    // file unusable.
    QTest::newRow("window without comma") << hs << edited("[0,2]", "[0 2]") << -1 << parse;

    QTest::newRow("slot length 0")
        << hs << edited("<slotLen>200</slotLen>", "<slotLen>0</slotLen>") << -1 << parse;
    QTest::newRow("negative cycle")
        << hs << edited("<schedCycle>4000</schedCycle>", "<schedCycle>-4000</schedCycle>") << -1
        << parse;
    // The value is 2^32, one more than an unsigned 32-bit number can hold. The largest one that
    // fits is accepted in numbersReadTheCWay.
    QTest::newRow("cycle beyond 32 bits")
        << hs << edited("<schedCycle>4000</schedCycle>", "<schedCycle>4294967296</schedCycle>")
        << -1 << parse;

    // The first and the third hop are both node 10 port 2. A node and port must identify a single
    // hop of a path, as window revision looks a hop up by them.
    HsFixture samePortTwice;
    samePortTwice.instance(
        1,
        0,
        {{1,
          1,
          "[0,2]",
          {bridge(10, 2, "[1,9]"), bridge(11, 2, "[2,9]"), bridge(10, 2, "[3,9]")},
          20,
          1,
          "[4,9]"}});
    QTest::newRow("a path through one port twice") << hs << samePortTwice.text() << -1 << parse;

    // Flow 1 seq 0 is listed twice with different windows. The pair of flow and seq identifies an
    // instance, so a second entry is refused even though its contents differ.
    HsFixture twice;
    twice.instance(1, 0, {{1, 1, "[0,2]", {bridge(10, 2, "[1,9]")}, 20, 1, "[1,9]"}});
    twice.instance(1, 0, {{1, 1, "[3,4]", {bridge(10, 2, "[4,9]")}, 20, 1, "[4,9]"}});
    QTest::newRow("one instance twice") << hs << twice.text() << -1 << parse;
}

void tst_Planning::intermediateFileRefusals()
{
    QFETCH(std::string, fileName);
    QFETCH(std::string, content);
    QFETCH(int, result);
    QFETCH(std::string, trace);

    ScopedWorkingDirectory wd;
    // An empty name stands for the row without an output folder, in which nothing is created at
    // all.
    if (!fileName.empty()) {
        std::filesystem::create_directory("OutputXML");
        std::ofstream("OutputXML/" + fileName) << content;
    }
    TraceCapture traces;
    TTPlanner planner;
    QCOMPARE(planner.run(), result);
    QVERIFY(traces.contains(trace));
    QVERIFY(!planner.reason.empty());
    QVERIFY(!planFileExists());
}

// Leading spaces and a plus sign are skipped and reading stops at the first character that is no
// digit. So " 3rd" reads as 3, "[ 0,2]" as 0 to 2 and "[+1,9x]" as 1 to 9.
void tst_Planning::numbersReadTheCWay()
{
    ScopedWorkingDirectory wd;
    HsFixture hs;
    hs.instance(7, 3, {{1, 1, "[ 0,2]", {bridge(10, 2, "[+1,9x]")}, 20, 1, "[1,9]"}});
    std::string text = hs.text();
    text.replace(text.find("<seq>3</seq>"), 12, "<seq> 3rd</seq>");
    // The length 29 is that of the searched text with its tags. The new cycle is 2^32 - 1, the
    // largest value that fits, and must come through unchanged.
    text.replace(
        text.find("<schedCycle>4000</schedCycle>"), 29, "<schedCycle>4294967295</schedCycle>");
    std::filesystem::create_directory("OutputXML");
    std::ofstream("OutputXML/vsk_hs.xml") << text;

    TTPlanner planner;
    QCOMPARE(planner.run(), 0);
    QCOMPARE(int(planner.TTStreamInstanceList.at(0).seq), 3);
    QCOMPARE(planner.schedCycle, 4294967295u);
    QCOMPARE(planner.TTStreamInstanceList.at(0).paths.at(0).bridges.at(0).txSlot, 1);
}

void tst_Planning::emptyIntermediateFile()
{
    // A network without flows has the cycle 0; nothing is planned.
    ScopedWorkingDirectory wd;
    HsFixture().cycle("0").write();
    TTPlanner planner;
    QCOMPARE(planner.run(), 0);
    // No round of conflict resolution takes place, yet a plan file is still written, with an empty
    // flows element.
    QCOMPARE(planner.iterations, uint64_t(0));
    std::ifstream plan("OutputXML/vsk_output.xml");
    std::stringstream text;
    text << plan.rdbuf();
    QVERIFY2(text.str().find("<flows/>") != std::string::npos, text.str().c_str());
}

// The three flows compete at node 1 port 1 with equal windows and take slots 0, 1 and 2; their
// bridge ports differ. Work and memory have to depend on the slots in use and not on maxSlot,
// which is the largest window end and lies just below the 32-bit limit.
void tst_Planning::windowsEndingFarAhead()
{
    // A slot table up to slot 2,000,000,000 is never laid out in full.
    ScopedWorkingDirectory wd;
    HsFixture hs;
    for (int flow = 1; flow <= 3; ++flow)
        hs.instance(flow,
                    0,
                    {{1,
                      1,
                      "[0,1999999990]",
                      {bridge(10, flow, "[1,1999999995]")},
                      20 + flow,
                      1,
                      "[1,2000000000]"}});
    hs.write();
    TTPlanner planner;
    QCOMPARE(planner.run(), 0);
    QCOMPARE(planner.maxSlot, 2000000000);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(planner.TTStreamInstanceList.at(size_t(i)).paths.at(0).txSlot, i);
}

// Each row gets past reading and conflict resolution and ends in a plan that breaks one rule.
// Since ports without a counted conflict keep their windows, their hops simply take the window's
// start, and the rows choose windows whose starts clash.
void tst_Planning::planCheck_data()
{
    QTest::addColumn<std::string>("hs");
    QTest::addColumn<std::string>("violation");

    HsFixture emptyFirst; // [11,10] sorts before [11,11]: no overlap counted
    emptyFirst.instance(1, 0, {{1, 1, "[11,10]", {bridge(10, 2, "[12,13]")}, 20, 1, "[12,13]"}});
    emptyFirst.instance(2, 0, {{1, 1, "[11,11]", {bridge(10, 3, "[12,13]")}, 21, 1, "[12,13]"}});
    QTest::newRow("two instances in one slot")
        << emptyFirst.text()
        << std::string("two instances transmit in one slot: flow 1 seq 0 and flow 2 seq 0 at node "
                       "1 port 1 slot 11");

    // The window [5,4] is empty and has no rival at its port, so nothing rejects it during
    // resolution. The hop takes the start, 5, which lies beyond the end, 4.
    HsFixture emptyBridge;
    emptyBridge.instance(1, 0, {{1, 1, "[0,3]", {bridge(10, 2, "[5,4]")}, 20, 1, "[5,9]"}});
    QTest::newRow("slot outside an emptied window")
        << emptyBridge.text()
        << std::string("slot outside its window: flow 1 seq 0 node 10 port 2 slot 5, window [5,4]");

    // Both paths leave node 10 port 2, with windows [1,3] and [2,5]. A single instance is no
    // conflict, so the windows stay and their starts give slots 1 and 2 for what must be one
    // transmission.
    HsFixture shared;
    shared.instance(
        1,
        0,
        {{1, 1, "[0,0]", {bridge(10, 2, "[1,3]"), bridge(11, 2, "[4,5]")}, 20, 1, "[4,9]"},
         {1, 1, "[0,0]", {bridge(10, 2, "[2,5]"), bridge(12, 2, "[4,5]")}, 21, 1, "[4,9]"}});
    QTest::newRow("shared hop with two slots")
        << shared.text()
        << std::string("paths sharing a hop transmit in different slots: flow 1 seq 0 node 10 "
                       "port 2 slots 1 and 2");

    // The table runs from 0 to 9, as 9 is the largest window end in this file. The talker is alone
    // at its port and takes its window's start, -2.
    HsFixture negative;
    negative.instance(1, 0, {{1, 1, "[-2,3]", {bridge(10, 2, "[1,5]")}, 20, 1, "[1,9]"}});
    QTest::newRow("negative slot")
        << negative.text()
        << std::string("slot outside the slot table 0..9: flow 1 seq 0 node 1 port 1 slot -2");

    // The talker takes slot 2 and the bridge slot 1, the starts of [2,4] and [1,5]. Windows are
    // revised after a conflict is resolved, and as there is none here the order of the hops is
    // left to the plan check.
    HsFixture backwards;
    backwards.instance(1, 0, {{1, 1, "[2,4]", {bridge(10, 2, "[1,5]")}, 20, 1, "[1,9]"}});
    QTest::newRow("bridge before the talker")
        << backwards.text()
        << std::string("a bridge transmits before the slot after it receives: flow 1 seq 0 node 10 "
                       "port 2 receives in slot 2, transmits in slot 1");

    HsFixture cycleApart; // 20 slots to a cycle: slot 20 is slot 0 of the next
    cycleApart.instance(1, 0, {{1, 1, "[0,0]", {bridge(10, 2, "[1,5]")}, 20, 1, "[1,5]"}});
    cycleApart.instance(2, 0, {{1, 1, "[20,20]", {bridge(10, 3, "[21,25]")}, 21, 1, "[21,25]"}});
    QTest::newRow("one slot of successive cycles")
        << cycleApart.text()
        << std::string("two instances transmit at the same time in successive cycles: flow 1 seq 0 "
                       "slot 0 and flow 2 seq 0 slot 20 at node 1 port 1 (a cycle of 4000 us in "
                       "slots of 200 us)");

    // Slot 1 runs from 200 to 400 us while slot 0 returns at 300 us. Comparing slot numbers modulo
    // the cycle would miss this, so the check has to work with times.
    HsFixture uneven; // slot 1 starts 200 us into the cycle of 300 us, 100 us before slot 0 again
    uneven.cycle("300");
    uneven.instance(1, 0, {{1, 1, "[0,0]", {bridge(10, 2, "[1,5]")}, 20, 1, "[1,5]"}});
    uneven.instance(2, 0, {{1, 1, "[1,1]", {bridge(10, 3, "[2,5]")}, 21, 1, "[2,5]"}});
    QTest::newRow("slots overlapping in the next cycle")
        << uneven.text()
        << std::string("two instances transmit at the same time in successive cycles: flow 1 seq 0 "
                       "slot 0 and flow 2 seq 0 slot 1 at node 1 port 1 (a cycle of 300 us in "
                       "slots of 200 us)");

    // The listener's slot is the start of its own window, 3, while the last bridge sends in slot
    // 1. The two must be equal, because a listener receives in the slot in which the last bridge
    // transmits.
    HsFixture lateListener;
    lateListener.instance(1, 0, {{1, 1, "[0,0]", {bridge(10, 2, "[1,5]")}, 20, 1, "[3,9]"}});
    QTest::newRow("listener after the last bridge")
        << lateListener.text()
        << std::string("a listener receives in another slot than the last bridge transmits: flow 1 "
                       "seq 0 node 20 inport 1 slot 3, last bridge slot 1");
}

void tst_Planning::planCheck()
{
    QFETCH(std::string, hs);
    QFETCH(std::string, violation);

    ScopedWorkingDirectory wd;
    std::filesystem::create_directory("OutputXML");
    std::ofstream("OutputXML/vsk_hs.xml") << hs;
    TraceCapture traces;
    TTPlanner planner;
    // A failed check shares the code -3 with a failed conflict resolution; the reason tells them
    // apart. It runs before the plan is written, so no file may exist afterwards.
    QCOMPARE(planner.run(), -3);
    QCOMPARE(planner.reason, "plan check failed: " + violation);
    QVERIFY(traces.contains("plan check failed: " + violation));
    QVERIFY(!planFileExists());
}

void tst_Planning::unwritablePlan()
{
    ScopedWorkingDirectory wd;
    HsFixture().write();
    // A directory under the plan's name makes opening the file for writing fail. The fixture has
    // to be written first, as that creates the OutputXML folder in which this directory is made.
    std::filesystem::create_directory("OutputXML/vsk_output.xml");
    TTPlanner planner;
    QCOMPARE(planner.run(), -4);
    QVERIFY2(planner.reason.find("vsk_output.xml") != std::string::npos, planner.reason.c_str());
}

void tst_Planning::framesWaitingInSwitches()
{
    // Twelve unicast instances through node 10 (buffernum 1), each waiting one
    // slot longer than the one before, and one multicast instance whose paths
    // share node 11 (buffernum 4, waiting 4) before they part.
    std::vector<TTStreamInstance> planned;
    for (int i = 0; i < 12; ++i) {
        TTStreamInstance instance;
        instance.flowID = uint16_t(i + 1);
        DataPath path;
        path.talkerID = 1;
        path.outport = 1;
        BridgeHop bridge;
        bridge.nodeID = 10;
        bridge.outport = 2;
        bridge.buffernum = 1;
        bridge.rxSlot = 0;
        // The wait is the transmit slot minus the receive slot, here 1 to 12. A wait goes beyond
        // the buffer only when it is larger than buffernum, so 11 of the 12 do.
        bridge.txSlot = 1 + i;
        path.bridges.push_back(bridge);
        instance.paths.push_back(path);
        planned.push_back(instance);
    }
    TTStreamInstance multicast;
    multicast.flowID = 20;
    for (uint16_t branch = 0; branch < 2; ++branch) {
        DataPath path;
        BridgeHop shared;
        shared.nodeID = 11;
        shared.outport = 1;
        shared.buffernum = 4;
        shared.rxSlot = 0;
        shared.txSlot = 4;
        // Copies port and buffernum from the shared hop and then gives each branch its own node.
        // Its wait is 5-4, one slot, and the shared hop waits 4 with a buffernum of 4, so the
        // multicast instance adds nothing to the frames beyond their buffer.
        BridgeHop own = shared;
        own.nodeID = uint16_t(12 + branch);
        own.rxSlot = 4;
        own.txSlot = 5;
        path.bridges = {shared, own};
        multicast.paths.push_back(path);
    }
    planned.push_back(multicast);

    const FrameWaits waits = frameWaits(planned);
    QVERIFY(waits.longest);
    QCOMPARE(longestWaitText(*waits.longest),
             std::string("longest wait in a switch: 12 slots (flow 12 seq 0 at node 10 port 2)"));
    QCOMPARE(waits.beyondBuffer.size(), size_t(11)); // a wait of 1 fits a buffer of 1
    QCOMPARE(
        beyondBufferText(waits.beyondBuffer.front()),
        std::string("flow 2 seq 0 waits 2 slots in switch node 10 port 2, whose buffernum is 1"));
    // The limit cuts in plan order and not by length: flows 2 to 11 are kept and flow 12, which
    // waits longest, is the one that is merely counted. The ten lines are followed by one line for
    // the rest, which makes 11.
    const WaitWarnings first = firstWaitWarnings(waits, 10);
    QCOMPARE(first.frames.size(), size_t(10));
    QCOMPARE(first.frames.back().flowID, uint16_t(11));
    QCOMPARE(first.others, size_t(1));
    const std::vector<std::string> shown = waitWarningLines(first);
    QCOMPARE(shown.size(), size_t(11));
    QCOMPARE(shown.back(),
             std::string("warning: ... and 1 more frames wait longer than their switch's "
                         "buffernum"));
    // A limit of 0 means no limit. There are 11 lines again, but now one per frame and none that
    // sums up a remainder.
    const WaitWarnings all = firstWaitWarnings(waits, 0);
    QCOMPARE(all.others, size_t(0));
    QCOMPARE(waitWarningLines(all).size(), size_t(11));
    // Without instances there is no longest wait, so callers have to test the value before they
    // read it.
    QVERIFY(!frameWaits({}).longest);
}

// A run's outcome gives the fields preprocessing read as 0 before the frames
// that wait too long, each kind cut after its first lines, and those frames
// as records with their switch named as the input names it; the report keeps
// them all, and a plan of the search planner written after the run keeps them
// too. A run from the intermediate file knows no names.
void tst_Planning::warningsOfTheRun()
{
    ScopedWorkingDirectory wd;
    const InputFixture f = longWaitNetwork();
    // The MAC and the MTU of each of the five nodes, and the bandwidth of each
    // of the three links, that are not what they should be: 13 warnings.
    std::string text = f.text();
    for (const auto &[from, to] : {std::pair<std::string, std::string>{"<MTU>1500<", "<MTU>15OO<"},
                                   {"<bandwidth>1000<", "<bandwidth>1 Gbit/s<"},
                                   {"<MAC>\"00:00:00:00:00:0", "<MAC>\"00:00:00:00:00:0:"}}) {
        // The search goes on behind the inserted text. The changed MAC still contains the text
        // searched for, so starting again at the same position would find it forever.
        for (size_t at = text.find(from); at != std::string::npos;
             at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    InputFixture::writeText(text);

    // The phases fill this report through the pointer, so it has to live as long as they are in
    // use, including the search planner's run further down.
    PlanningReport report;
    const PlanningPhases phases = enginePhases(PlannerOptions(), &report);
    const PlanningRunResult run = runPlanning(phases);
    QVERIFY2(run.outcome.code == 0, run.outcome.reason.c_str());
    const std::string waits
        = "warning: flow 2 seq 0 waits 2 slots in switch node 10 port 2, whose buffernum is 1";
    const std::vector<std::string> &input = report.inputWarnings;
    QCOMPARE(input.size(), size_t(13));
    QCOMPARE(input.front(),
             std::string("warning: MAC \"00:00:00:00:00:0:1\" of host \"h1\" is not six "
                         "hexadecimal octets: read as 00:00:00:00:00:00"));
    QCOMPARE(
        input.at(1),
        std::string("warning: MTU \"15OO\" of host \"h1\" is not a decimal number: read as 0"));
    QCOMPARE(input.back(),
             std::string("warning: bandwidth \"1 Gbit/s\" of the link from \"h3\" to \"s1\" is not "
                         "a decimal number: read as 0"));
    // Of the 13 field warnings the first 10 are listed and the remaining 3 become one line. The
    // frame that waits is added after that line, because each kind is cut on its own.
    std::vector<std::string> expected(input.begin(), input.begin() + WarningLines);
    expected.push_back("warning: ... and 3 more warnings of the input file's fields");
    const std::vector<std::string> fields = expected;
    expected.push_back(waits);
    QCOMPARE(run.outcome.warnings, expected);
    QCOMPARE(inputFieldWarnings(run.outcome), fields);
    // The outcome carries the waiting frames twice, as text among the warnings and as records. The
    // record has the switch's name s1, while the text gives the node number, 10.
    QCOMPARE(run.outcome.frameWaits.frames.size(), size_t(1));
    QCOMPARE(run.outcome.frameWaits.others, size_t(0));
    const FrameWait &wait = run.outcome.frameWaits.frames.front();
    QCOMPARE(beyondBufferText(wait), waits.substr(std::string("warning: ").size()));
    QCOMPARE(wait.nodeName, std::string("s1"));
    std::vector<std::string> every = input;
    every.push_back(waits);
    QCOMPARE(everyWarning(report), every);

    // Uses the phases of the run above, so the warnings collected in the report by then are
    // available to the second plan. Writing is a separate step that the trial hands back, and it
    // is checked to be present before it is called.
    const SearchTrial trial = phases.trySearch();
    QVERIFY2(trial.outcome.code == 0 && trial.writePlan, trial.outcome.reason.c_str());
    const PhaseOutcome written = trial.writePlan();
    QCOMPARE(written.code, 0);
    QVERIFY(written.warnings.size() > WarningLines);
    // Compares the listed field warnings and their closing line, WarningLines + 1 in all. What
    // follows them depends on the slots the search planner chose and is not fixed here.
    QVERIFY(std::equal(
        expected.begin(), expected.begin() + WarningLines + 1, written.warnings.begin()));
    QCOMPARE(inputFieldWarnings(written), fields);
    QVERIFY(!written.frameWaits.frames.empty());
    for (const FrameWait &frame : written.frameWaits.frames)
        QCOMPARE(frame.nodeName, std::string("s1"));

    // Starts from the intermediate file left in the working directory, so it has to come after the
    // earlier planning. Field warnings are found while the input file is read and therefore do not
    // occur; the text of the wait stays the same because it uses numbers.
    const PlanningRunResult fromHs
        = runPlanning(enginePhases(PlannerOptions()), {}, RunFrom::IntermediateFile);
    QCOMPARE(fromHs.outcome.warnings, std::vector<std::string>{waits});
    QVERIFY(inputFieldWarnings(fromHs.outcome).empty());
    QCOMPARE(fromHs.outcome.frameWaits.frames.size(), size_t(1));
    QCOMPARE(fromHs.outcome.frameWaits.frames.front().nodeName, std::string());
}

void tst_Planning::slotLength_data()
{
    QTest::addColumn<std::string>("fileText"); // empty: no slotLen
    QTest::addColumn<int>("slotLength");
    // Where flow 2's second instance may start: its period in slots.
    QTest::addColumn<int>("secondStart");
    QTest::addColumn<std::vector<std::string>>("warnings");
    // 500 us are 2.5 slots of 200 us, rounded down to 2, and the remainder of 100 us is the drift
    // in the warning. With slots of 20 us the period is exactly 25 slots, so there is no warning.
    QTest::newRow("no slotLen") << std::string() << 200 << 2
                                << std::vector<std::string>{
                                       "warning: flow 2: period 500 us is not a multiple of the "
                                       "slot length 200 us; its instances drift by 100 us per "
                                       "period"};
    QTest::newRow("slotLen 20") << std::string("20") << 20 << 25 << std::vector<std::string>{};
}

// Flows of 1000 and 500 us on h1 -> s1 -> h2, planned and exported: the plan
// and its schedules are in slots of the network's length.
void tst_Planning::slotLength()
{
    QFETCH(std::string, fileText);
    QFETCH(int, slotLength);
    QFETCH(int, secondStart);
    QFETCH(std::vector<std::string>, warnings);

    ScopedWorkingDirectory wd;
    InputFixture f;
    if (!fileText.empty())
        f.slotLen(fileText);
    f.host("h1", 1).host("h2", 2).switchNode("s1", 10, 4);
    f.link("h1", 1, "s1", 1).link("s1", 2, "h2", 1).virtualLink(1, {"h1,s1,h2"});
    f.flow(1, 1000, 1, "h1", "[0,1000]", {{"h2", "[0,1000]"}});
    f.flow(2, 500, 1, "h1", "[0,500]", {{"h2", "[0,500]"}});
    f.write();

    PlanningReport report;
    const PlanningRunResult run = runPlanning(enginePhases(PlannerOptions(), &report));
    QVERIFY2(run.outcome.code == 0, run.outcome.reason.c_str());
    QCOMPARE(int(report.slotLen), slotLength);
    QCOMPARE(run.outcome.warnings, warnings);

    PlanFile plan;
    std::string reason;
    QVERIFY2(readPlanFile("OutputXML/vsk_output.xml", plan, reason) == 0, reason.c_str());
    QCOMPARE(int(plan.slotLen), slotLength);
    QCOMPARE(plan.schedCycle, uint32_t(1000));
    // The cycle is 1000 us, the common multiple of both periods. Flow 1 has one instance in it and
    // flow 2 has two, and the last of the three is flow 2 seq 1.
    QCOMPARE(plan.instances.size(), size_t(3));
    const PlanInstance &second = plan.instances.at(2);
    QCOMPARE(second.flowID, 2);
    QCOMPARE(second.seq, 1);
    QVERIFY(second.talker.txslotID >= secondStart);

    PortSchedules schedules;
    std::string warning;
    QCOMPARE(
        readPortSchedules(
            "OutputXML/vsk_output.xml", "ResourceXML/vsk_input.xml", schedules, reason, warning),
        0);
    QCOMPARE(schedules.slotUs, int64_t(slotLength));
    // 1000 us make 5 slots of 200 us or 50 slots of 20 us.
    QCOMPARE(schedules.slotCount, int64_t(1000 / slotLength));
    size_t entries = 0;
    for (const NodeSchedule &node : schedules.nodes) {
        for (const PortSchedule &port : node.ports) {
            for (const auto *list : {&port.send, &port.receive}) {
                for (const ScheduleEntry &e : *list) {
                    // A slot number may lie beyond the cycle, so its start is taken modulo 1000
                    // us: slot 6 of 200 us starts at 1200 and is listed at 200. The end is the
                    // start plus one slot and is not wrapped, so it can be 1000.
                    QCOMPARE(e.startUs, int64_t(e.slot) * slotLength % 1000);
                    QCOMPARE(e.endUs, e.startUs + slotLength);
                    ++entries;
                }
            }
        }
    }
    // The frame is sent by h1, received and sent on by s1 and received by h2, four entries for
    // each of the 3 instances. The count also makes sure that the loops above did not pass over
    // empty lists.
    QCOMPARE(entries, size_t(3 * 4)); // each instance sent twice and received twice
}

// Warnings of flows that do not fit the slot length come after the fields read
// as 0 and before the frames that wait, cut after their first lines.
void tst_Planning::slotWarningsOfTheRun()
{
    ScopedWorkingDirectory wd;
    InputFixture f = longWaitNetwork();
    // Adds 12 flows from h3, which together with the network's flow 3 makes 13 flows over the link
    // that is slowed down below.
    for (int flow = 11; flow <= 22; ++flow)
        f.flow(flow, 20000, 2, "h3", "[0,20000]", {{"h2", "[0,20000]"}});
    std::string text = f.text();
    text.replace(text.find("<MTU>1500<"), 10, "<MTU>15OO<");
    // 848 bits at 1 Mbps on the link from h3 take 848 us.
    text.replace(text.rfind("<bandwidth>1000<"), 16, "<bandwidth>1<");
    InputFixture::writeText(text);

    PlanningReport report;
    const PlanningRunResult run = runPlanning(enginePhases(PlannerOptions(), &report));
    QVERIFY2(run.outcome.code == 0, run.outcome.reason.c_str());
    const auto frame = [](int flow) {
        return "warning: flow " + std::to_string(flow)
               + ": a frame of 64 bytes and 42 of Ethernet overhead takes 848 us at 1 Mbps on the "
                 "link from \"h3\" to \"s1\", longer than the slot length 200 us";
    };
    const std::string field
        = "warning: MTU \"15OO\" of host \"h1\" is not a decimal number: read as 0";
    std::vector<std::string> every{field};
    std::vector<std::string> first{field};
    for (int flow : {3, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}) {
        every.push_back(frame(flow));
        // The list already holds the field warning, so allowing a size up to WarningLines lets in
        // ten of the 13 frame warnings. The other 3 go into the closing line, and the field
        // warning does not use up any of the ten places.
        if (first.size() <= WarningLines)
            first.push_back(frame(flow));
    }
    first.push_back("warning: ... and 3 more warnings of the slot length");
    QCOMPARE(inputFieldWarnings(run.outcome), first);
    QVERIFY(!run.outcome.frameWaits.frames.empty());
    // The report keeps the waits uncut, so a limit of 0 gives a line for each of them. They come
    // last in everyWarning, after the warnings of the fields and of the slot length.
    const std::vector<std::string> waits = waitWarningLines(firstWaitWarnings(report.waits, 0));
    QCOMPARE(report.inputWarnings, every);
    every.insert(every.end(), waits.begin(), waits.end());
    QCOMPARE(everyWarning(report), every);
}

// Provides a main with a core application and no GUI, so the tests run without a display. The moc
// output is included after it because the class with Q_OBJECT is defined in a source file and not
// in a header.
QTEST_GUILESS_MAIN(tst_Planning)
#include "tst_planning.moc"
