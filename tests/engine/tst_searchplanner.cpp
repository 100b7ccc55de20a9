// The search planner: small networks that show why the conflict-resolution planner gives
// up and what the search does instead (a plan, or a proof with its reason),
// the all-different propagation and the cheapest placement of an instance
// against brute force, the step limit, cancelling and progress reports,
// determinism, and both planners on generated networks.

#include "enginetestsupport.h"
#include "hsfixture.h"
#include "inputfixture.h"
#include "io/hsxml.h"
#include "networkgenerator.h"
#include "plan/plancheck.h"
#include "plan/planningrun.h"
#include "plan/ttplanner.h"
#include "preprocess/ttpreprocessor.h"
#include "search/alldifferentbounds.h"
#include "search/hopplacement.h"
#include "search/overloadfinder.h"
#include "search/searchdeadline.h"
#include "search/searchmodel.h"
#include "search/searchpropagation.h"

#include <QtTest>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>

using namespace vivivu;

Q_DECLARE_METATYPE(std::string)

namespace {

HsBridge bridge(int node, int outport, const std::string &win)
{
    return HsBridge{node, 1, outport, win};
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeHs(const std::string &text)
{
    std::filesystem::create_directories("OutputXML");
    std::ofstream("OutputXML/vsk_hs.xml", std::ios::binary) << text;
}

int planWith(TTPlanner &planner, PlannerKind kind)
{
    std::filesystem::remove("OutputXML/vsk_output.xml");
    planner.options.kind = kind;
    return planner.run();
}

// The rules of the model the search plans in: the plan check's, and every
// bridge transmitting at most B slots after it receives. Empty when all hold.
std::string brokenRule(const TTPlanner &planned)
{
    TTPlanner asRead;
    if (readHsXml(asRead) != 0)
        return "the intermediate file cannot be read again";
    const std::string violation = checkPlan(planned.TTStreamInstanceList,
                                            asRead.TTStreamInstanceList,
                                            planned.maxSlot,
                                            SlotCycle(planned.schedCycle, planned.slotLen));
    if (!violation.empty())
        return violation;
    for (const TTStreamInstance &instance : planned.TTStreamInstanceList) {
        for (const DataPath &path : instance.paths) {
            for (const BridgeHop &hop : path.bridges) {
                if (hop.txSlot - hop.rxSlot > planned.bufferBound)
                    return "flow " + std::to_string(instance.flowID) + " waits "
                           + std::to_string(hop.txSlot - hop.rxSlot) + " slots at node "
                           + std::to_string(hop.nodeID);
            }
        }
    }
    return {};
}

// Ranges that some assignment of distinct slots gives each of its values, by
// trying every value of every range; empty when there is no assignment.
std::vector<SlotRange> bruteForceBounds(const std::vector<SlotRange> &ranges)
{
    // Earliest deadline first decides whether distinct slots exist.
    const auto assignable = [](std::vector<SlotRange> r) {
        std::sort(
            r.begin(), r.end(), [](const SlotRange &a, const SlotRange &b) { return a.hi < b.hi; });
        std::vector<int32_t> taken;
        for (const SlotRange &x : r) {
            int32_t s = x.lo;
            while (std::find(taken.begin(), taken.end(), s) != taken.end())
                ++s;
            if (s > x.hi)
                return false;
            taken.push_back(s);
        }
        return true;
    };
    std::vector<SlotRange> narrowed;
    for (size_t i = 0; i < ranges.size(); ++i) {
        SlotRange kept{INT32_MAX, INT32_MIN};
        for (int32_t v = ranges[i].lo; v <= ranges[i].hi; ++v) {
            std::vector<SlotRange> fixed = ranges;
            fixed[i] = {v, v};
            if (assignable(fixed))
                kept = {std::min(kept.lo, v), std::max(kept.hi, v)};
        }
        if (kept.lo > kept.hi)
            return {};
        narrowed.push_back(kept);
    }
    return narrowed;
}

// The most overloaded interval by trying every pair of a start and an end:
// the largest excess, then the shortest, then the earliest.
IntervalOverload bruteForceOverload(const std::vector<SlotInterval> &intervals, int64_t maxLength)
{
    IntervalOverload best;
    int64_t bestExcess = 0;
    for (const SlotInterval &a : intervals) {
        for (const SlotInterval &b : intervals) {
            const int64_t first = a.lo, last = b.hi, length = last - first + 1;
            if (length < 1 || length > maxLength)
                continue;
            uint64_t inside = 0;
            for (const SlotInterval &i : intervals)
                inside += i.lo >= first && i.hi <= last;
            const int64_t excess = int64_t(inside) - length;
            const int64_t bestLength = best.last - best.first + 1;
            if (excess > bestExcess
                || (excess == bestExcess && excess > 0
                    && (length < bestLength || (length == bestLength && first < best.first)))) {
                bestExcess = excess;
                best = {first, last, inside};
            }
        }
    }
    return best;
}

// One instance of two paths with random windows, a window a little later at
// each hop: the paths share the talker and part after the first bridge, or
// part after the talker and meet again.
TTStreamInstance randomInstance(std::mt19937 &random, bool meeting)
{
    const auto window = [&random](int32_t position) {
        const int32_t start = position + int32_t(random() % 3);
        return SlotWindow::fromStartEnd(start, start + int32_t(random() % 4));
    };
    const auto hop = [&](uint16_t node, int32_t position) {
        BridgeHop b;
        b.nodeID = node;
        b.outport = 1;
        b.win = window(position);
        return b;
    };
    DataPath first;
    first.talkerID = 1;
    first.outport = 1;
    first.txWin = window(0);
    first.bridges = {hop(10, 1), hop(11, 2)};
    first.listenerID = 20;
    first.rxWin = {9, 0};
    DataPath second = first;
    second.listenerID = 21;
    if (meeting) {
        second.bridges[0] = hop(12, 1);
        second.bridges[1].win = window(2);
    } else {
        second.bridges[1] = hop(13, 2);
    }
    TTStreamInstance instance;
    instance.paths = {first, second};
    return instance;
}

// With B = 1 and two slots per talker, the flows pairwise need different
// talker slots (at node 1, and through equal delays at nodes 12 and 13): an
// odd cycle with two slots, which no bound on a single port refutes, so the
// repair search goes on until a limit stops it.
void writeOddCycle()
{
    HsFixture hs;
    hs.instance(1, 0, {{1, 1, "[0,1]", {bridge(12, 2, "[1,2]")}, 20, 1, "[1,2]", 1}});
    hs.instance(
        2,
        0,
        {{1, 1, "[0,1]", {bridge(11, 2, "[1,2]"), bridge(13, 2, "[2,3]")}, 21, 1, "[2,3]", 1}});
    hs.instance(
        3,
        0,
        {{2, 1, "[0,1]", {bridge(12, 2, "[1,2]"), bridge(13, 2, "[2,3]")}, 21, 1, "[2,3]", 1}});
    hs.write();
}

// Writes and preprocesses a generated network of 30 flows that the search
// plans; what went wrong, or an empty text.
std::string writeMeshNetwork()
{
    netgen::NetworkSpec spec;
    spec.seed = 3;
    spec.topology = netgen::Topology::Mesh;
    spec.switches = 5;
    spec.hostsPerSwitch = 3;
    spec.flows = 30;
    spec.multicastFraction = 0.4;
    std::string error;
    if (!netgen::writeNetwork(spec, ".", nullptr, &error))
        return error;
    TTPreprocessor pre;
    return pre.run() == 0 ? std::string() : "preprocessing: " + pre.reason;
}

// The least total cost of the instance's hops over every placement within
// their ranges and gaps; UINT64_MAX when there is none.
uint64_t bruteForceCost(const SearchModel &model, const std::vector<std::vector<uint64_t>> &cost)
{
    std::vector<int32_t> slot(model.hopCount());
    uint64_t best = UINT64_MAX;
    const std::function<void(size_t, uint64_t)> visit = [&](size_t hop, uint64_t spent) {
        if (hop == model.hopCount()) {
            for (const HopGap &gap : model.gaps) {
                const int32_t d = slot[gap.to] - slot[gap.from];
                if (d < gap.minGap || d > gap.maxGap)
                    return;
            }
            best = std::min(best, spent);
            return;
        }
        for (int32_t s = model.range[hop].lo; s <= model.range[hop].hi; ++s) {
            slot[hop] = s;
            visit(hop + 1, spent + cost[hop][size_t(s - model.range[hop].lo)]);
        }
    };
    visit(0, 0);
    return best;
}

} // namespace

class tst_SearchPlanner : public QObject
{
    Q_OBJECT

private slots:
    void smallNetworks_data();
    void smallNetworks();
    void repeatingCycleFromTheInput_data();
    void repeatingCycleFromTheInput();
    void allDifferentAgreesWithBruteForce();
    void overloadAgreesWithBruteForce();
    void cheapestPlacementAgreesWithBruteForce();
    void givesUpAtTheLimits();
    void deadlineOfALimit_data();
    void deadlineOfALimit();
    void cancelledThroughTheFlag_data();
    void cancelledThroughTheFlag();
    void reportsProgressWhilePlacing();
    void samePlanEveryRun();
    void bothPlannersOnGeneratedNetworks();
};

void tst_SearchPlanner::smallNetworks_data()
{
    QTest::addColumn<std::string>("hs");
    QTest::addColumn<int>("conflictResolutionResult");
    QTest::addColumn<int>("search");
    QTest::addColumn<std::string>("reason"); // of the search planner; empty when it plans

    // Z holds slot 1, A takes 2 (the first free slot of [1,3]) and no look-ahead
    // rule sees that B, whose window starts later and ends earlier, needs it.
    HsFixture narrowerLater;
    narrowerLater.instance(1, 0, {{1, 1, "[1,1]", {bridge(10, 2, "[2,9]")}, 20, 1, "[2,9]"}});
    narrowerLater.instance(2, 0, {{1, 1, "[1,3]", {bridge(10, 3, "[2,9]")}, 21, 1, "[2,9]"}});
    narrowerLater.instance(3, 0, {{1, 1, "[2,2]", {bridge(10, 4, "[3,9]")}, 22, 1, "[3,9]"}});
    QTest::newRow("a later, narrower window") << narrowerLater.text() << -3 << 0 << std::string();

    // With B = 1 a bridge transmits right after its talker. The talker port is
    // resolved first and gives flow 1 slot 0, so its bridge needs slot 1 at
    // node 10, which flow 3 must have; the plan gives flow 1 the talker's slot 1.
    HsFixture starved;
    starved.instance(1, 0, {{1, 1, "[0,1]", {bridge(10, 2, "[1,2]")}, 20, 1, "[1,2]", 1}});
    starved.instance(2, 0, {{1, 1, "[0,1]", {bridge(11, 2, "[1,2]")}, 21, 1, "[1,2]", 1}});
    starved.instance(3, 0, {{2, 1, "[0,0]", {bridge(10, 2, "[1,1]")}, 20, 1, "[1,1]", 1}});
    QTest::newRow("earlier commitments starve a later port")
        << starved.text() << -3 << 0 << std::string();

    // Paths share the talker and node 10, then part for nodes 11 and 12. Other
    // flows hold slots 2 and 3 at node 11 and slots 4 and 5 at node 12, so
    // node 10 must transmit in slot 2, the one slot that reaches both branches
    // within B = 2 (node 11 then in slot 4, node 12 in slot 3).
    HsFixture tree;
    tree.instance(
        1,
        0,
        {{1, 1, "[0,3]", {bridge(10, 2, "[1,4]"), bridge(11, 2, "[2,5]")}, 20, 1, "[2,5]", 2},
         {1, 1, "[0,3]", {bridge(10, 2, "[1,4]"), bridge(12, 2, "[2,5]")}, 21, 1, "[2,5]", 2}});
    for (int slot = 2; slot <= 5; ++slot) {
        const std::string at = "[" + std::to_string(slot) + "," + std::to_string(slot) + "]";
        const std::string before
            = "[" + std::to_string(slot - 1) + "," + std::to_string(slot - 1) + "]";
        const int node = slot <= 3 ? 11 : 12;
        tree.instance(slot, 0, {{slot + 1, 1, before, {bridge(node, 2, at)}, node + 9, 1, at, 2}});
    }
    QTest::newRow("multicast tree") << tree.text() << -3 << 0 << std::string();

    // Two paths that part after the talker and meet again at node 12.
    HsFixture meeting;
    meeting.instance(
        1,
        0,
        {{1, 1, "[0,2]", {bridge(10, 2, "[1,4]"), bridge(12, 2, "[2,6]")}, 20, 1, "[2,6]", 2},
         {1, 2, "[0,2]", {bridge(11, 2, "[1,4]"), bridge(12, 2, "[2,6]")}, 20, 1, "[2,6]", 2}});
    meeting.instance(2, 0, {{3, 1, "[2,2]", {bridge(12, 2, "[3,3]")}, 20, 1, "[3,3]", 2}});
    QTest::newRow("paths that meet again") << meeting.text() << 0 << 0 << std::string();

    // Two paths reach listener 20 inport 1 from nodes 10 and 11, which must
    // then transmit in the same slot.
    HsFixture oneListener;
    oneListener.instance(1,
                         0,
                         {{1, 1, "[0,1]", {bridge(10, 2, "[1,2]")}, 20, 1, "[1,3]"},
                          {1, 2, "[1,1]", {bridge(11, 2, "[2,5]")}, 20, 1, "[1,3]"}});
    QTest::newRow("one listener reached through two bridges")
        << oneListener.text() << -3 << 0 << std::string();

    HsFixture crowded;
    for (int flow = 1; flow <= 3; ++flow)
        crowded.instance(
            flow, 0, {{1, 1, "[0,1]", {bridge(10, flow + 1, "[1,9]")}, 19 + flow, 1, "[1,9]"}});
    QTest::newRow("more instances than slots")
        << crowded.text() << -3 << -3
        << std::string("port overload at node 1 port 1: 3 instances need slots 0..1");

    // Flow 1 holds slot 0 at the talker port, so flow 2 leaves it in slot 1 and
    // needs slot 2 at node 10 port 3, which flow 3 holds.
    HsFixture squeezed;
    squeezed.instance(1, 0, {{1, 1, "[0,0]", {bridge(10, 2, "[1,9]")}, 20, 1, "[1,9]"}});
    squeezed.instance(2, 0, {{1, 1, "[0,1]", {bridge(10, 3, "[1,2]")}, 21, 1, "[1,9]"}});
    squeezed.instance(3, 0, {{2, 1, "[1,1]", {bridge(10, 3, "[2,2]")}, 21, 1, "[2,2]"}});
    QTest::newRow("squeezed out by other instances")
        << squeezed.text() << -3 << -3
        << std::string("flow 2 seq 0 has no slot left at node 1 port 1: the other instances at "
                       "its ports need every slot its windows allow");

    HsFixture emptyWindow;
    emptyWindow.instance(1, 0, {{1, 1, "[0,3]", {bridge(10, 2, "[5,4]")}, 20, 1, "[5,9]"}});
    emptyWindow.instance(2, 0, {{1, 1, "[0,3]", {bridge(10, 3, "[1,9]")}, 21, 1, "[1,9]"}});
    QTest::newRow("an empty window")
        << emptyWindow.text() << -3 << -3
        << std::string("flow 1 seq 0 is impossible even alone: its window [5,4] at node 10 port 2 "
                       "(path 1) is empty");

    HsFixture outside;
    outside.instance(1, 0, {{1, 1, "[-3,-1]", {bridge(10, 2, "[1,9]")}, 20, 1, "[1,9]"}});
    QTest::newRow("a window before the slot table")
        << outside.text() << -3 << -3
        << std::string("flow 1 seq 0 is impossible even alone: its window [-3,-1] at node 1 port "
                       "1 (path 1) lies outside the slot table 0..9");

    HsFixture apart;
    apart.instance(1,
                   0,
                   {{1, 1, "[0,0]", {bridge(10, 2, "[1,2]")}, 20, 1, "[1,9]"},
                    {1, 1, "[0,0]", {bridge(10, 2, "[3,4]")}, 20, 1, "[1,9]"}});
    QTest::newRow("windows of a shared hop that do not meet")
        << apart.text() << -3 << -3
        << std::string("flow 1 seq 0 is impossible even alone: its windows [1,2] at node 10 port "
                       "2 (path 1) and [3,4] at node 10 port 2 (path 2) do not meet");

    // The frame leaves the talker in slot 0 and must leave node 10 in slot 3:
    // three slots in the bridge, with room for two. The conflict-resolution planner does
    // not hold frames to B and plans it.
    HsFixture tooLong;
    tooLong.instance(1, 0, {{1, 1, "[0,0]", {bridge(10, 2, "[3,3]")}, 20, 1, "[3,9]", 2}});
    tooLong.instance(2, 0, {{2, 1, "[0,0]", {bridge(10, 3, "[3,3]")}, 21, 1, "[3,9]", 2}});
    QTest::newRow("a bridge that cannot hold the frame that long")
        << tooLong.text() << 0 << -3
        << std::string(
               "2 instances are impossible even alone, e.g. flow 1 seq 0: its windows "
               "are incompatible along a path: no slot is left at node 1 port 1 when a frame "
               "spends 1 to 2 slots in each bridge (B = 2)");

    // The plan repeats: slot 20 of a 20-slot cycle transmits when slot 0 of
    // the next cycle does.
    HsFixture onePosition;
    onePosition.instance(1, 0, {{1, 1, "[0,0]", {bridge(10, 2, "[1,4]")}, 20, 1, "[1,4]"}});
    onePosition.instance(2, 0, {{1, 1, "[20,20]", {bridge(10, 3, "[21,24]")}, 21, 1, "[21,24]"}});
    QTest::newRow("two instances on one position of the cycle")
        << onePosition.text() << -3 << -3
        << std::string("port overload in the repeating cycle at node 1 port 1: 2 instances need "
                       "the 1 position 0 of the cycle of 4000 us (20 slots; slots that differ by a "
                       "multiple of 20 transmit at the same time)");

    HsFixture laterPosition;
    laterPosition.instance(1, 0, {{1, 1, "[0,0]", {bridge(10, 2, "[1,4]")}, 20, 1, "[1,4]"}});
    laterPosition.instance(2, 0, {{1, 1, "[20,21]", {bridge(10, 3, "[21,25]")}, 21, 1, "[21,25]"}});
    QTest::newRow("a free position one slot later")
        << laterPosition.text() << -3 << 0 << std::string();

    HsFixture shortCycle; // 2 slots to a cycle, 3 instances at the talker port
    shortCycle.cycle("400");
    for (int flow = 1; flow <= 3; ++flow) {
        const std::string tx
            = "[" + std::to_string(flow - 1) + "," + std::to_string(flow - 1) + "]";
        shortCycle.instance(
            flow, 0, {{1, 1, tx, {bridge(10, flow + 1, "[3,6]")}, 19 + flow, 1, "[3,6]"}});
    }
    QTest::newRow("more instances than the cycle has slots")
        << shortCycle.text() << -3 << -3
        << std::string("port overload in the repeating cycle at node 1 port 1: 3 instances "
                       "transmit there, but the cycle of 400 us has room for 2 slots of 200 us");

    // 500 us in slots of 200 us: slot 2 starts 100 us before slot 0 of the
    // next cycle and overlaps it; slot 4 starts at 300 us and does not.
    HsFixture uneven;
    uneven.cycle("500");
    uneven.instance(1, 0, {{1, 1, "[0,0]", {bridge(10, 2, "[1,4]")}, 20, 1, "[1,4]"}});
    uneven.instance(2, 0, {{1, 1, "[2,4]", {bridge(10, 3, "[3,9]")}, 21, 1, "[3,9]"}});
    QTest::newRow("a slot length that does not divide the cycle")
        << uneven.text() << -3 << 0 << std::string();

    // Both paths leave the talker through one port: one transmission, which a
    // cycle of one slot has room for.
    HsFixture oneSlotCycle;
    oneSlotCycle.cycle("200");
    oneSlotCycle.instance(1,
                          0,
                          {{1, 1, "[0,0]", {bridge(10, 2, "[1,4]")}, 20, 1, "[1,4]"},
                           {1, 1, "[0,0]", {bridge(10, 3, "[1,4]")}, 21, 1, "[1,4]"}});
    QTest::newRow("a multicast instance in a cycle of one slot")
        << oneSlotCycle.text() << 0 << 0 << std::string();

    HsFixture noBuffer;
    noBuffer.instance(1, 0, {{1, 1, "[0,3]", {bridge(10, 2, "[1,9]")}, 20, 1, "[1,9]", 0}});
    QTest::newRow("no buffer at all")
        << noBuffer.text() << 0 << -3
        << std::string("flow 1 seq 0 is impossible even alone: the buffer bound B is 0 (the talker "
                       "buffernum of the last path), so no bridge can transmit a frame after it "
                       "receives it");
}

void tst_SearchPlanner::smallNetworks()
{
    QFETCH(std::string, hs);
    QFETCH(int, conflictResolutionResult);
    QFETCH(int, search);
    QFETCH(std::string, reason);

    ScopedWorkingDirectory wd;
    writeHs(hs);
    TTPlanner conflictResolution;
    QCOMPARE(planWith(conflictResolution, PlannerKind::ConflictResolution),
             conflictResolutionResult);

    TTPlanner planner;
    QCOMPARE(planWith(planner, PlannerKind::Search), search);
    QCOMPARE(QString::fromStdString(planner.reason), QString::fromStdString(reason));
    QCOMPARE(std::filesystem::exists("OutputXML/vsk_output.xml"), search == 0);
    if (search == 0) {
        const std::string broken = brokenRule(planner);
        QVERIFY2(broken.empty(), broken.c_str());
    } else {
        QVERIFY(!planner.explanation.empty());
    }

    // The trial the desktop program makes after conflict resolution fails
    // finds the same, writes nothing, and writes the same plan when asked.
    const std::string searchPlan = readFile("OutputXML/vsk_output.xml");
    std::filesystem::remove("OutputXML/vsk_output.xml");
    const SearchTrial trial = enginePhases(PlannerOptions()).trySearch();
    QCOMPARE(trial.outcome.code, search);
    QCOMPARE(QString::fromStdString(trial.outcome.reason), QString::fromStdString(reason));
    QCOMPARE(trial.explanation, planner.explanation);
    QVERIFY(trial.outcome.failure.kind == planner.failure.kind);
    QVERIFY(!std::filesystem::exists("OutputXML/vsk_output.xml"));
    QCOMPARE(bool(trial.writePlan), search == 0);
    if (trial.writePlan) {
        QCOMPARE(trial.writePlan().code, 0);
        QCOMPARE(readFile("OutputXML/vsk_output.xml"), searchPlan);
    }
}

void tst_SearchPlanner::repeatingCycleFromTheInput_data()
{
    QTest::addColumn<std::string>("secondTalkerWindow");
    QTest::addColumn<std::string>("searchReason"); // empty when the search plans
    QTest::addColumn<int>("secondTalkerSlot");
    // Two 2000 us flows from h1: a cycle of 10 slots, in which the second
    // flow's slot 10 is the first flow's slot 0.
    QTest::newRow("one slot a cycle later")
        << std::string("[2000,2200]")
        << std::string("port overload in the repeating cycle at node 1 port 1: 2 instances need "
                       "the 1 position 0 of the cycle of 2000 us (10 slots; slots that differ by a "
                       "multiple of 10 transmit at the same time)")
        << 0;
    QTest::newRow("two slots a cycle later") << std::string("[2000,2400]") << std::string() << 11;
}

void tst_SearchPlanner::repeatingCycleFromTheInput()
{
    QFETCH(std::string, secondTalkerWindow);
    QFETCH(std::string, searchReason);
    QFETCH(int, secondTalkerSlot);

    ScopedWorkingDirectory wd;
    InputFixture f;
    f.host("h1", 1, 4).host("h2", 2, 4).switchNode("s1", 10, 4);
    f.link("h1", 1, "s1", 1).link("s1", 2, "h2", 1).virtualLink(1, {"h1,s1,h2"});
    f.flow(1, 2000, 1, "h1", "[0,200]", {{"h2", "[0,4000]"}});
    f.flow(2, 2000, 1, "h1", secondTalkerWindow, {{"h2", "[0,4000]"}});
    f.write();
    QCOMPARE(TTPreprocessor().run(), 0);

    TTPlanner conflictResolution;
    QCOMPARE(planWith(conflictResolution, PlannerKind::ConflictResolution), -3);
    QCOMPARE(conflictResolution.reason,
             std::string("plan check failed: two instances transmit at the same time in successive "
                         "cycles: flow 1 seq 0 slot 0 and flow 2 seq 0 slot 10 at node 1 port 1 (a "
                         "cycle of 2000 us in slots of 200 us)"));

    TTPlanner search;
    QCOMPARE(planWith(search, PlannerKind::Search), searchReason.empty() ? 0 : -3);
    QCOMPARE(search.reason, searchReason);
    if (searchReason.empty()) {
        QCOMPARE(search.TTStreamInstanceList.at(1).paths.at(0).txSlot, secondTalkerSlot);
        const std::string broken = brokenRule(search);
        QVERIFY2(broken.empty(), broken.c_str());
    } else {
        QVERIFY(!search.explanation.empty());
    }
}

void tst_SearchPlanner::allDifferentAgreesWithBruteForce()
{
    std::mt19937 random(7);
    AllDifferentBounds allDifferent;
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<SlotRange> ranges(1 + random() % 8);
        for (SlotRange &r : ranges) {
            r.lo = int32_t(random() % 12);
            r.hi = r.lo + int32_t(random() % 5);
        }
        const std::vector<SlotRange> expected = bruteForceBounds(ranges);
        std::vector<SlotRange> narrowed = ranges;
        const bool assignable = allDifferent.narrow(narrowed);
        QCOMPARE(assignable, !expected.empty());
        if (!assignable) {
            ++refused;
            const SlotOverload overload = findOverload(ranges);
            QVERIFY(int64_t(overload.count) > int64_t(overload.last) - overload.first + 1);
            continue;
        }
        QCOMPARE(findOverload(ranges).count, 0u);
        for (size_t i = 0; i < ranges.size(); ++i) {
            QCOMPARE(narrowed[i].lo, expected[i].lo);
            QCOMPARE(narrowed[i].hi, expected[i].hi);
        }
    }
    QVERIFY(refused > 100);
}

void tst_SearchPlanner::overloadAgreesWithBruteForce()
{
    std::mt19937 random(5);
    int overloaded = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<SlotInterval> intervals(1 + random() % 9);
        for (SlotInterval &i : intervals) {
            i.lo = int64_t(random() % 8) - 2;
            i.hi = i.lo + int64_t(random() % 4);
        }
        const int64_t maxLength
            = round % 3 ? int64_t(1 + random() % 6) : std::numeric_limits<int64_t>::max();
        const IntervalOverload expected = bruteForceOverload(intervals, maxLength);
        const IntervalOverload found = findMostOverloaded(intervals, maxLength);
        QCOMPARE(found.count, expected.count);
        QCOMPARE(found.first, expected.first);
        QCOMPARE(found.last, expected.last);
        overloaded += expected.count > 0;
    }
    QVERIFY(overloaded > 500);
}

void tst_SearchPlanner::cheapestPlacementAgreesWithBruteForce()
{
    std::mt19937 random(11);
    HopPlacement placement;
    TieBreakRandom ties;
    int placed[2] = {0, 0}; // forests, paths that meet again
    for (int round = 0; round < 2000; ++round) {
        const bool meeting = round % 2;
        SearchModel model
            = buildSearchModel({randomInstance(random, meeting)}, 9, uint16_t(1 + random() % 3));
        QCOMPARE(bool(model.forest[0]), !meeting);
        bool possible = true;
        for (const SlotRange &r : model.range)
            possible = possible && r.lo <= r.hi;
        uint32_t emptyHop = 0;
        if (!possible || !Propagation(model).narrowInstance(0, emptyHop))
            continue;

        std::vector<std::vector<uint64_t>> cost(model.hopCount());
        std::vector<uint64_t> table;
        for (uint32_t hop = 0; hop < model.hopCount(); ++hop) {
            for (uint32_t s = 0; s < model.width(hop); ++s)
                cost[hop].push_back(random() % 4);
            table.insert(table.end(), cost[hop].begin(), cost[hop].end());
        }
        const uint64_t cheapest = bruteForceCost(model, cost);
        QCOMPARE(uint32_t(placement.layout(model, 0).back()), uint32_t(table.size()));
        std::vector<int32_t> chosen(model.hopCount());
        QCOMPARE(placement.place(model, 0, table, ties, chosen), cheapest != UINT64_MAX);
        if (cheapest == UINT64_MAX)
            continue;
        uint64_t spent = 0;
        for (uint32_t hop = 0; hop < model.hopCount(); ++hop) {
            QVERIFY(chosen[hop] >= model.range[hop].lo && chosen[hop] <= model.range[hop].hi);
            spent += cost[hop][size_t(chosen[hop] - model.range[hop].lo)];
        }
        for (const HopGap &gap : model.gaps) {
            QVERIFY(chosen[gap.to] - chosen[gap.from] >= gap.minGap);
            QVERIFY(chosen[gap.to] - chosen[gap.from] <= gap.maxGap);
        }
        QCOMPARE(spent, cheapest);
        ++placed[meeting];
    }
    qInfo("placed %d forests and %d other shapes", placed[0], placed[1]);
    QVERIFY(placed[0] > 100 && placed[1] > 100);
}

void tst_SearchPlanner::givesUpAtTheLimits()
{
    ScopedWorkingDirectory wd;
    writeOddCycle();

    TTPlanner planner;
    planner.options.stepLimit = 500;
    QCOMPARE(planWith(planner, PlannerKind::Search), -3);
    QVERIFY2(planner.reason.rfind("no plan found within the limit: ", 0) == 0,
             planner.reason.c_str());
    QVERIFY(planner.reason.find("after 500 placements (step limit)") != std::string::npos);
    QCOMPARE(planner.iterations, uint64_t(500));
    QVERIFY(!planner.explanation.empty());
    QVERIFY(!std::filesystem::exists("OutputXML/vsk_output.xml"));

    // The time limit holds from the start of the search, propagation included.
    TTPlanner noTime;
    noTime.options.timeLimitSeconds = 0;
    QCOMPARE(planWith(noTime, PlannerKind::Search), -3);
    QCOMPARE(noTime.reason,
             std::string("no plan found within the limit: the time limit of 0 s ran out while the "
                         "search narrowed each instance along its paths, before it placed any "
                         "instance"));
    QCOMPARE(noTime.iterations, uint64_t(0));
}

void tst_SearchPlanner::deadlineOfALimit_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<bool>("passedAtOnce");
    QTest::newRow("zero") << 0.0 << true;
    QTest::newRow("negative") << -1.0 << true;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << true;
    QTest::newRow("ten seconds") << 10.0 << false;
    QTest::newRow("a day") << 86400.0 << false;
    // More nanoseconds than the clock counts: converted as they stand, they
    // wrapped around to a deadline long past.
    QTest::newRow("beyond the clock's range") << 1e10 << false;
    QTest::newRow("the largest number") << std::numeric_limits<double>::max() << false;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false;
}

void tst_SearchPlanner::deadlineOfALimit()
{
    QFETCH(double, seconds);
    QFETCH(bool, passedAtOnce);
    const SearchDeadline deadline(seconds);
    QCOMPARE(deadline.passed(), passedAtOnce);
}

void tst_SearchPlanner::cancelledThroughTheFlag_data()
{
    QTest::addColumn<bool>("setBeforeTheRun");
    // Seen by the first look of the search, before any propagation.
    QTest::newRow("set before the run") << true;
    // Seen before the first placement.
    QTest::newRow("set from the first progress report") << false;
}

void tst_SearchPlanner::cancelledThroughTheFlag()
{
    QFETCH(bool, setBeforeTheRun);
    ScopedWorkingDirectory wd;
    const std::string written = writeMeshNetwork();
    QVERIFY2(written.empty(), written.c_str());

    std::atomic<bool> cancel{setBeforeTheRun};
    std::vector<uint64_t> reports;
    TTPlanner planner;
    planner.options.kind = PlannerKind::Search;
    planner.options.cancel = &cancel;
    planner.options.progress = [&](uint64_t placements) {
        reports.push_back(placements);
        cancel = true;
    };
    QCOMPARE(planner.run(), -3);
    QVERIFY(planner.cancelled);
    QCOMPARE(planner.reason, std::string("planning cancelled"));
    QVERIFY(planner.failure.kind == FailureKind::None);
    QVERIFY(planner.explanation.empty());
    QCOMPARE(planner.iterations, uint64_t(0));
    QCOMPARE(reports, setBeforeTheRun ? std::vector<uint64_t>() : std::vector<uint64_t>{0});
    QVERIFY(!std::filesystem::exists("OutputXML/vsk_output.xml"));

    // run() resets `cancelled`: with the flag down the same planner plans.
    cancel = false;
    planner.options.progress = nullptr;
    QCOMPARE(planner.run(), 0);
    QVERIFY(!planner.cancelled);
    QVERIFY(std::filesystem::exists("OutputXML/vsk_output.xml"));

    // The planning run passes it on, and leaves no plan behind.
    cancel = true;
    const PlanningRunResult run
        = runPlanning(enginePhases(planner.options), {}, RunFrom::IntermediateFile);
    QCOMPARE(run.outcome.code, -3);
    QVERIFY(run.outcome.cancelled);
    QCOMPARE(run.outcome.reason, std::string("planning cancelled"));
    QVERIFY(run.outcome.failure.kind == FailureKind::None);
    QVERIFY(!std::filesystem::exists("OutputXML/vsk_output.xml"));
}

void tst_SearchPlanner::reportsProgressWhilePlacing()
{
    ScopedWorkingDirectory wd;
    writeOddCycle();
    TTPlanner planner;
    planner.options.stepLimit = 3000;
    std::vector<uint64_t> reports;
    planner.options.progress = [&reports](uint64_t placements) {
        reports.push_back(placements);
    };
    QCOMPARE(planWith(planner, PlannerKind::Search), -3);
    QCOMPARE(planner.iterations, uint64_t(3000));
    QCOMPARE(reports, (std::vector<uint64_t>{0, 1024, 2048}));
    QVERIFY(!planner.cancelled);

    // Conflict resolution never reports.
    reports.clear();
    QCOMPARE(planWith(planner, PlannerKind::ConflictResolution), -3);
    QVERIFY(reports.empty());
}

void tst_SearchPlanner::samePlanEveryRun()
{
    ScopedWorkingDirectory wd;
    const std::string written = writeMeshNetwork();
    QVERIFY2(written.empty(), written.c_str());

    std::vector<std::string> plans;
    for (int run = 0; run < 2; ++run) {
        TTPlanner planner;
        QVERIFY2(planWith(planner, PlannerKind::Search) == 0, planner.reason.c_str());
        plans.push_back(readFile("OutputXML/vsk_output.xml"));
    }
    QVERIFY(!plans[0].empty());
    QCOMPARE(plans[0], plans[1]);

    // Planning without writing leaves no plan file.
    TTPlanner checkOnly;
    checkOnly.options.writePlan = false;
    QCOMPARE(planWith(checkOnly, PlannerKind::Search), 0);
    QVERIFY(!std::filesystem::exists("OutputXML/vsk_output.xml"));
}

void tst_SearchPlanner::bothPlannersOnGeneratedNetworks()
{
    using netgen::Topology;
    using netgen::WindowPolicy;
    struct Shape
    {
        Topology topology;
        int switches, hosts, flows;
        WindowPolicy windows;
        double multicast;
    };
    const Shape shapes[] = {
        {Topology::SingleSwitch, 1, 8, 16, WindowPolicy::Wide, 0.0},
        {Topology::Line, 3, 3, 10, WindowPolicy::Tight, 0.3},
        {Topology::Ring, 4, 4, 16, WindowPolicy::Wide, 0.0},
        {Topology::Mesh, 6, 2, 16, WindowPolicy::Tight, 0.3},
    };
    int compared = 0;
    for (const Shape &shape : shapes) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            ScopedWorkingDirectory wd;
            netgen::NetworkSpec spec;
            spec.seed = seed;
            spec.topology = shape.topology;
            spec.switches = shape.switches;
            spec.hostsPerSwitch = shape.hosts;
            spec.flows = shape.flows;
            spec.windows = shape.windows;
            spec.multicastFraction = shape.multicast;
            QVERIFY(netgen::writeNetwork(spec, "."));
            if (TTPreprocessor().run() != 0)
                continue;
            TTPlanner conflictPlan;
            if (planWith(conflictPlan, PlannerKind::ConflictResolution) != 0)
                continue;
            TTPlanner search;
            const int code = planWith(search, PlannerKind::Search);
            const std::string where = "seed " + std::to_string(seed) + ": " + search.reason;
            // The conflict-resolution plan may let a frame wait longer than B, which the
            // search never does; only a plan within B proves that one exists.
            if (brokenRule(conflictPlan).empty())
                QVERIFY2(code == 0, where.c_str());
            if (code == 0) {
                const std::string broken = brokenRule(search);
                QVERIFY2(broken.empty(), (where + broken).c_str());
                ++compared;
            }
        }
    }
    QVERIFY(compared > 20);
    qInfo("%d networks planned by both planners", compared);
}

QTEST_GUILESS_MAIN(tst_SearchPlanner)
#include "tst_searchplanner.moc"
