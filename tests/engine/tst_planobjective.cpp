// What the search planner's plan is like beyond feasibility: its latency against
// an exhaustive search of small networks and against the bound it reports, the
// first plan it returns for the feasible objective, and the slots it keeps of an
// earlier plan when the network changed a little or a lot.

#include "enginetestsupport.h"
#include "hsfixture.h"
#include "io/hsxml.h"
#include "io/outputxml.h"
#include "networkgenerator.h"
#include "plan/ttplanner.h"
#include "preprocess/ttpreprocessor.h"
#include "search/searchmodel.h"

#include <QtTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

using namespace vivivu;

Q_DECLARE_METATYPE(HsFixture)
using FlowSet = std::set<int>;
Q_DECLARE_METATYPE(FlowSet)

namespace {

HsBridge bridge(int node, int outport, const std::string &win)
{
    return HsBridge{node, 1, outport, win};
}

// A unicast path from talker `talker` through the bridges to listener 90.
HsPath path(int talker, const std::string &txwin, const std::vector<HsBridge> &bridges)
{
    return HsPath{talker, 1, txwin, bridges, 90, 1, "[0,19]"};
}

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int plan(TTPlanner &planner, PlanObjective objective = PlanObjective::Latency)
{
    std::filesystem::remove("OutputXML/vsk_output.xml");
    planner.options.kind = PlannerKind::Search;
    planner.options.objective = objective;
    return planner.run();
}

struct Totals
{
    uint64_t worst = UINT64_MAX;
    uint64_t total = UINT64_MAX;
    bool operator<(const Totals &o) const
    {
        return worst != o.worst ? worst < o.worst : total < o.total;
    }
};

// The least (worst, total) path latency of any plan of the intermediate file,
// by trying every slot of every hop within its windows: the gaps along each
// instance, distinct positions in the cycle at each port.
Totals exhaustiveOptimum()
{
    HsFile hs;
    std::string reason;
    if (readHsFile("OutputXML/vsk_hs.xml", hs, reason) != 0)
        return {};
    int32_t maxSlot = 0;
    uint16_t buffers = 0;
    for (const TTStreamInstance &instance : hs.instances) {
        for (const DataPath &p : instance.paths) {
            maxSlot = std::max(maxSlot, p.rxWin.end);
            buffers = p.buffernum;
        }
    }
    const SlotCycle cycle(hs.schedCycle, hs.slotLen);
    const SearchModel m = buildSearchModel(hs.instances, maxSlot, buffers, cycle);
    std::vector<int32_t> slot(m.hopCount());
    Totals best;
    const std::function<void(uint32_t)> assign = [&](uint32_t hop) {
        if (hop == m.hopCount()) {
            Totals t{0, 0};
            size_t next = 0;
            for (const TTStreamInstance &instance : hs.instances) {
                for (const DataPath &p : instance.paths) {
                    const uint32_t first = m.occurrence[next];
                    next += 1 + p.bridges.size();
                    const uint64_t length
                        = uint64_t(slot[m.occurrence[next - 1]] - slot[first] + 1);
                    t.worst = std::max(t.worst, length);
                    t.total += length;
                }
            }
            best = std::min(best, t);
            return;
        }
        for (int32_t s = m.range[hop].lo; s <= m.range[hop].hi; ++s) {
            slot[hop] = s;
            bool fits = true;
            for (uint32_t other = 0; fits && other < hop; ++other)
                fits = m.hopPort[other] != m.hopPort[hop] || !cycle.slotsMeet(slot[other], s);
            const uint32_t i = m.hopInstance[hop];
            for (uint32_t g = m.gapBegin[i]; fits && g < m.gapBegin[i + 1]; ++g) {
                const HopGap &gap = m.gaps[g];
                if (std::max(gap.from, gap.to) == hop) {
                    const int64_t d = int64_t(slot[gap.to]) - slot[gap.from];
                    fits = d >= gap.minGap && d <= gap.maxGap;
                }
            }
            if (fits)
                assign(hop + 1);
        }
    };
    assign(0);
    return best;
}

// Every hop's transmit slot in a plan file, by instance and port.
std::map<std::tuple<int, int, int, int>, int> transmitSlots(const std::string &file)
{
    PlanFile plan;
    std::string reason;
    std::map<std::tuple<int, int, int, int>, int> bySlot;
    if (readPlanFile(file, plan, reason) != 0)
        return bySlot;
    for (const PlanInstance &i : plan.instances) {
        bySlot[{i.flowID, i.seq, i.talker.nodeID, i.talker.outport}] = i.talker.txslotID;
        for (const PlanBridge &b : i.bridges)
            bySlot[{i.flowID, i.seq, b.nodeID, b.outport}] = b.txslotID;
    }
    return bySlot;
}

// The flows with a hop whose transmit slot differs between the plans.
std::set<int> flowsThatMoved(const std::string &before, const std::string &after)
{
    std::set<int> moved;
    const auto a = transmitSlots(before), b = transmitSlots(after);
    for (const auto &[key, slot] : b) {
        const auto it = a.find(key);
        if (it != a.end() && it->second != slot)
            moved.insert(std::get<0>(key));
    }
    return moved;
}

// Flows 1 .. `flows` of two instances each through switch 10 to listener 90,
// all wanting the same few slots of port (10, 2); flow 4 through switch
// `flow4Switch` first.
HsFixture crowdedPort(int flows = 3, int flow4Switch = 11)
{
    HsFixture hs;
    for (int flow = 1; flow <= flows; ++flow) {
        for (int seq = 0; seq < 2; ++seq) {
            const auto window = [seq](int from, int to) {
                return "[" + std::to_string(10 * seq + from) + "," + std::to_string(10 * seq + to)
                       + "]";
            };
            hs.instance(flow, seq, {path(flow, window(0, 2), {bridge(10, 2, window(1, 6))})});
        }
    }
    hs.instance(
        4, 0, {path(4, "[0,4]", {bridge(flow4Switch, 3, "[1,8]"), bridge(10, 2, "[2,9]")})});
    return hs;
}

} // namespace

class tst_PlanObjective : public QObject
{
    Q_OBJECT

private slots:
    void reachesTheExhaustiveOptimum_data();
    void reachesTheExhaustiveOptimum();
    void feasibleIsTheFirstPlan();
    void improvesCrowdedNetworks();
    void keepsAnEarlierPlan_data();
    void keepsAnEarlierPlan();
    void keepsNothingOfAnUnreadablePlan();
};

void tst_PlanObjective::reachesTheExhaustiveOptimum_data()
{
    QTest::addColumn<HsFixture>("hs");
    QTest::addColumn<bool>("atTheBound");

    QTest::newRow("two talkers, one bridge port")
        << HsFixture()
               .instance(1, 0, {path(1, "[0,3]", {bridge(10, 2, "[1,6]")})})
               .instance(2, 0, {path(2, "[0,3]", {bridge(10, 2, "[1,6]")})})
        << true;
    // All send in slot 0: the bridge port serves them one after the other.
    QTest::newRow("a port that makes frames wait")
        << HsFixture()
               .instance(1, 0, {path(1, "[0,0]", {bridge(10, 2, "[1,6]")})})
               .instance(2, 0, {path(2, "[0,0]", {bridge(10, 2, "[1,6]")})})
               .instance(3, 0, {path(3, "[0,0]", {bridge(10, 2, "[1,6]")})})
        << false;
    // The worst path goes first: the long path must not be the one that waits.
    QTest::newRow("a long path and short ones share a port")
        << HsFixture()
               .instance(
                   1,
                   0,
                   {path(1,
                         "[0,1]",
                         {bridge(11, 3, "[1,4]"), bridge(12, 3, "[2,5]"), bridge(10, 2, "[3,6]")})})
               .instance(2, 0, {path(2, "[2,3]", {bridge(10, 2, "[3,6]")})})
               .instance(3, 0, {path(3, "[2,3]", {bridge(10, 2, "[3,6]")})})
        << false;
    // Multicast: the two listeners' paths share the talker's and the first
    // switch's slots; a unicast flow contends for one branch.
    QTest::newRow("a multicast tree beside a unicast flow")
        << HsFixture()
               .instance(1,
                         0,
                         {HsPath{1,
                                 1,
                                 "[0,3]",
                                 {bridge(10, 2, "[1,6]"), bridge(11, 3, "[2,8]")},
                                 90,
                                 1,
                                 "[0,19]"},
                          HsPath{1,
                                 1,
                                 "[0,3]",
                                 {bridge(10, 2, "[1,6]"), bridge(12, 3, "[2,8]")},
                                 91,
                                 1,
                                 "[0,19]"}})
               .instance(2, 0, {path(2, "[0,3]", {bridge(11, 3, "[1,6]")})})
        << true;
    QTest::newRow("a crowded port") << crowdedPort(2) << true;
    // The cycle of 5 slots repeats: slots 1 and 6 of a port meet.
    QTest::newRow("a repeating cycle")
        << HsFixture()
               .cycle("1000")
               .instance(1, 0, {path(1, "[0,3]", {bridge(10, 2, "[1,6]")})})
               .instance(2, 0, {path(2, "[0,0]", {bridge(10, 2, "[1,6]")})})
               .instance(3, 0, {path(3, "[3,4]", {bridge(10, 2, "[4,8]")})})
        << true;
}

void tst_PlanObjective::reachesTheExhaustiveOptimum()
{
    QFETCH(HsFixture, hs);
    QFETCH(bool, atTheBound);

    ScopedWorkingDirectory wd;
    hs.write();
    const Totals optimum = exhaustiveOptimum();
    QVERIFY(optimum.worst != UINT64_MAX);

    TTPlanner planner;
    QVERIFY2(plan(planner) == 0, planner.reason.c_str());
    const SearchLatency &figures = planner.searchLatency;
    QVERIFY(figures.measured && figures.improved);
    QCOMPARE(figures.worstSlots, optimum.worst);
    QCOMPARE(figures.totalSlots, optimum.total);
    // The bound is below every plan, and claimed as reached only where it is.
    QVERIFY(figures.worstBound <= optimum.worst && figures.totalBound <= optimum.total);
    QCOMPARE(figures.optimal(), atTheBound);
    QCOMPARE(figures.optimal(),
             figures.worstBound == optimum.worst && figures.totalBound == optimum.total);

    // The same plan on every run.
    const std::string first = readFile("OutputXML/vsk_output.xml");
    TTPlanner again;
    QCOMPARE(plan(again), 0);
    QCOMPARE(readFile("OutputXML/vsk_output.xml"), first);
}

// The feasible objective returns the search's first plan as it always did: a
// plan of a generated network of 25 instances, kept as a fixture.
void tst_PlanObjective::feasibleIsTheFirstPlan()
{
    ScopedWorkingDirectory wd;
    const std::string fixture = std::string(VIVIVU_FIXTURE_DIR) + "/firstplan/";
    std::filesystem::create_directories("OutputXML");
    std::filesystem::copy_file(fixture + "vsk_hs.xml", "OutputXML/vsk_hs.xml");
    TTPlanner planner;
    QVERIFY2(plan(planner, PlanObjective::Feasible) == 0, planner.reason.c_str());
    QCOMPARE(readFile("OutputXML/vsk_output.xml"), readFile(fixture + "vsk_output.xml"));
    QVERIFY(planner.searchLatency.measured && !planner.searchLatency.improved);

    // The latency objective starts from it and ends no worse.
    const uint64_t firstTotal = planner.searchLatency.totalSlots;
    QCOMPARE(plan(planner), 0);
    QVERIFY(planner.searchLatency.totalSlots < firstTotal);
}

// Generated networks crowded enough that instances push others aside: the
// improved plan passes the plan check, is no worse than the first plan, and
// stays at or above the bound.
void tst_PlanObjective::improvesCrowdedNetworks()
{
    int improved = 0;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        ScopedWorkingDirectory wd;
        netgen::NetworkSpec spec;
        spec.seed = seed;
        spec.topology = netgen::Topology::Mesh;
        spec.switches = 6;
        spec.hostsPerSwitch = 4;
        spec.flows = 60;
        spec.multicastFraction = 0.3;
        spec.periods = netgen::PeriodSet::NonHarmonic;
        QVERIFY(netgen::writeNetwork(spec, "."));
        if (TTPreprocessor().run() != 0)
            continue;
        TTPlanner first;
        if (plan(first, PlanObjective::Feasible) != 0)
            continue;
        TTPlanner best;
        const std::string where = "seed " + std::to_string(seed);
        QVERIFY2(plan(best) == 0, (where + ": " + best.reason).c_str());
        const SearchLatency &a = first.searchLatency, &b = best.searchLatency;
        QVERIFY2(b.worstSlots <= a.worstSlots, where.c_str());
        QVERIFY2(b.worstSlots < a.worstSlots || b.totalSlots <= a.totalSlots, where.c_str());
        QVERIFY2(b.worstBound <= b.worstSlots && b.totalBound <= b.totalSlots, where.c_str());
        improved += b.totalSlots < a.totalSlots;
    }
    QVERIFY(improved >= 4);
}

void tst_PlanObjective::keepsAnEarlierPlan_data()
{
    QTest::addColumn<HsFixture>("before");
    QTest::addColumn<HsFixture>("after");
    QTest::addColumn<uint64_t>("kept");
    QTest::addColumn<uint64_t>("moved");
    QTest::addColumn<uint64_t>("fresh");
    QTest::addColumn<bool>("cycleChanged");
    // The flows whose slots may differ between the two plans.
    QTest::addColumn<FlowSet>("mayMove");

    const HsFixture crowded = crowdedPort();
    QTest::newRow("the same network")
        << crowded << crowded << uint64_t(7) << uint64_t(0) << uint64_t(0) << false << FlowSet{};
    QTest::newRow("a flow added where there is room")
        << crowded
        << HsFixture(crowded).instance(5, 0, {path(5, "[0,9]", {bridge(10, 2, "[1,12]")})})
        << uint64_t(7) << uint64_t(0) << uint64_t(1) << false << FlowSet{};
    // Flow 5 can only use slot 1 of port (10, 2), where the earlier plan has
    // flow 1: that one moves, no other.
    const HsFixture twoFlows = HsFixture()
                                   .instance(1, 0, {path(1, "[0,0]", {bridge(10, 2, "[1,4]")})})
                                   .instance(2, 0, {path(2, "[0,0]", {bridge(11, 2, "[1,4]")})});
    QTest::newRow("a flow added that needs a kept slot")
        << twoFlows
        << HsFixture(twoFlows).instance(5, 0, {path(5, "[0,0]", {bridge(10, 2, "[1,1]")})})
        << uint64_t(1) << uint64_t(1) << uint64_t(1) << false << FlowSet{1};
    QTest::newRow("flows removed") << crowded << crowdedPort(1) << uint64_t(3) << uint64_t(0)
                                   << uint64_t(0) << false << FlowSet{};
    // Flow 4 now goes through switch 12: its instance loses its slots.
    QTest::newRow("a path changed") << crowded << crowdedPort(3, 12) << uint64_t(6) << uint64_t(1)
                                    << uint64_t(0) << false << FlowSet{4};
    QTest::newRow("the cycle changed") << crowded << HsFixture(crowded).cycle("8000") << uint64_t(0)
                                       << uint64_t(7) << uint64_t(0) << true << FlowSet{1, 2, 3, 4};
}

void tst_PlanObjective::keepsAnEarlierPlan()
{
    QFETCH(HsFixture, before);
    QFETCH(HsFixture, after);
    QFETCH(uint64_t, kept);
    QFETCH(uint64_t, moved);
    QFETCH(uint64_t, fresh);
    QFETCH(bool, cycleChanged);
    QFETCH(FlowSet, mayMove);

    ScopedWorkingDirectory wd;
    before.write();
    TTPlanner earlier;
    QVERIFY2(plan(earlier) == 0, earlier.reason.c_str());
    std::filesystem::copy_file("OutputXML/vsk_output.xml", "earlier.xml");

    after.write();
    TTPlanner planner;
    planner.options.keepPlanFile = "earlier.xml";
    QVERIFY2(plan(planner) == 0, planner.reason.c_str());
    const KeepFigures &keep = planner.keep;
    QVERIFY(keep.requested);
    QCOMPARE(keep.kept, kept);
    QCOMPARE(keep.moved, moved);
    QCOMPARE(keep.fresh, fresh);
    QCOMPARE(keep.cycleChanged, cycleChanged);
    const std::set<int> flows = flowsThatMoved("earlier.xml", "OutputXML/vsk_output.xml");
    QVERIFY2(std::includes(mayMove.begin(), mayMove.end(), flows.begin(), flows.end()),
             "a flow moved that could keep its slots");
}

// A plan file that is missing or broken keeps nothing; the network is planned
// all the same.
void tst_PlanObjective::keepsNothingOfAnUnreadablePlan()
{
    ScopedWorkingDirectory wd;
    crowdedPort().write();
    std::ofstream("broken.xml") << "<vsk_output><flows>";
    for (const char *file : {"missing.xml", "broken.xml"}) {
        TTPlanner planner;
        planner.options.keepPlanFile = file;
        QVERIFY2(plan(planner) == 0, planner.reason.c_str());
        QVERIFY(!planner.keep.unreadable.empty());
        QCOMPARE(planner.keep.kept, uint64_t(0));
        QCOMPARE(planner.keep.fresh, uint64_t(7));
    }
}

QTEST_GUILESS_MAIN(tst_PlanObjective)
#include "tst_planobjective.moc"
