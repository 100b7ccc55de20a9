// Gate control lists: exact lists of small ports (guard bands, folding,
// merging, the cycle's end), the order of the time-triggered queues, the
// device limits and the option texts, interface names, and real plans whose
// lists give back every slot and fit every frame.

#include "core/workingfiles.h"
#include "enginetestsupport.h"
#include "gcl/gatecontrollist.h"
#include "gcl/gclfiles.h"
#include "gcl/gclnetwork.h"
#include "gcl/interfacemap.h"
#include "io/inputxml.h"
#include "io/outputxml.h"
#include "networkgenerator.h"
#include "plan/planningrun.h"

#include <QtTest>

#include <filesystem>
#include <map>
#include <set>

using namespace vivivu;

// Checks the lists that buildGateControlLists makes, from small hand-written plans and from
// networks planned in full. Plan and network helpers feed the builder, and the tests compare its
// entries, queue classes or refusal text with the values of each data row. Lists of real plans
// have no expected text, so they are judged by rebuilding the slot usage from their entries and
// comparing it with the frames of the port. Option texts, interface names and interface maps are
// tested on their own parsers. The tests that use files work in the current directory, so their
// ScopedWorkingDirectory has to exist before the first file is written.
Q_DECLARE_METATYPE(std::string)

namespace {

namespace fs = std::filesystem;

using Entries = std::vector<std::pair<int, int64_t>>; // gate states, interval

// A bridge hop's txSlots at node 2 port 2; the talker's own port sends in rx.
struct Hop
{
    // Slot in which the talker sends and, equally, in which the switch receives; bridgePlan writes
    // it to both places.
    int32_t rx = 0;
    // Slot in which the switch sends the frame on; it may lie past the cycle, as 12 does in a
    // cycle of 10 slots.
    int32_t tx = 0;
};

// Each hop a flow of its own from host 10 + i through switch 2 port 2; the
// links run at `mbps`.
PlanFile bridgePlan(const std::vector<Hop> &hops, uint32_t cycleUs = 2000)
{
    // Slot length and cycle are in microseconds: 2000 / 200 gives 10 slots, which the lists hold
    // as 200000 ns each in a cycle of 2000000 ns.
    PlanFile plan;
    plan.schedCycle = cycleUs;
    plan.slotLen = 200;
    for (size_t i = 0; i < hops.size(); ++i) {
        PlanInstance instance;
        instance.flowID = int32_t(i + 1);
        // Separate hosts and separate receiving ports (i + 3) keep the flows apart until they meet
        // in the queue of node 2 port 2, the only place where their order can clash. network()
        // gives a rate to hosts 10 to 19 only, so a plan of more than ten hops needs more rates
        // there.
        instance.talker = {int32_t(10 + i), 1, hops[i].rx};
        instance.bridges.push_back({2, int32_t(i + 3), hops[i].rx, 2, hops[i].tx});
        plan.instances.push_back(instance);
    }
    return plan;
}

// One talker, host 1 port 1, sending in the txSlots given.
PlanFile talkerPlan(const std::vector<int32_t> &txSlots)
{
    PlanFile plan;
    plan.schedCycle = 2000;
    plan.slotLen = 200;
    for (size_t i = 0; i < txSlots.size(); ++i) {
        PlanInstance instance;
        // All instances belong to one flow and differ by seq, so the frames share one port and the
        // result has a single list.
        instance.flowID = 1;
        instance.seq = int32_t(i);
        instance.talker = {1, 1, txSlots[i]};
        plan.instances.push_back(instance);
    }
    return plan;
}

// Rates for the ports both plan helpers send from: node 1 port 1 for talkerPlan, node 2 port 2 and
// the hosts' port 1 for bridgePlan. Only nodes 1 and 2 get names; perNodeFiles relies on the hosts
// having none.
GclNetwork network(int64_t mbps)
{
    GclNetwork net;
    net.names.nodes[1] = {true, "talker"};
    net.names.nodes[2] = {false, "sw"};
    net.bandwidthMbps[{1, 1}] = mbps;
    net.bandwidthMbps[{2, 2}] = mbps;
    for (int32_t host = 10; host < 20; ++host)
        net.bandwidthMbps[{host, 1}] = mbps;
    return net;
}

// The pointer leads into lists.ports, so it holds only while that vector lives unchanged; null
// means the port has no list.
const PortGateList *portAt(const GateControlLists &lists, int32_t node, int32_t port)
{
    for (const PortGateList &p : lists.ports) {
        if (p.node == node && p.port == port)
            return &p;
    }
    return nullptr;
}

// What every list must be: entries from 0, each where the one before ends,
// adding up to the cycle.
void verifyCoversCycle(const GateControlLists &lists)
{
    // A failing QCOMPARE or QVERIFY returns from this helper only. The test is marked as failed,
    // but the caller runs on.
    for (const PortGateList &port : lists.ports) {
        int64_t at = 0;
        for (const GateEntry &e : port.entries) {
            // The start is compared with the running sum, so a gap and an overlap both fail here,
            // at the first entry that is off.
            QCOMPARE(e.startNs, at);
            QVERIFY(e.intervalNs > 0);
            at += e.intervalNs;
        }
        QCOMPARE(at, lists.cycleNs);
    }
}

// Drops the start times to keep the expected rows short; verifyCoversCycle checks those against
// the intervals.
Entries entriesOf(const PortGateList &port)
{
    Entries entries;
    for (const GateEntry &e : port.entries)
        entries.push_back({e.gates, e.intervalNs});
    return entries;
}

// Plans a network in the current directory and builds its lists.
void planAndBuild(const std::string &example,
                  const std::string &ttClasses,
                  GateControlLists &lists,
                  InputFileTexts &input)
{
    // Takes the whole way from input files through planning to the lists. Its checks return from
    // this function only, so a caller has to ask QTest::currentTestFailed() before it uses lists
    // or input.
    PlannerOptions planner;
    planner.kind = PlannerKind::Search;
    if (example.empty()) {
        netgen::NetworkSpec spec;
        // A fixed seed asks for the same network on each run, so that a failure can be repeated.
        spec.seed = 11;
        spec.topology = netgen::Topology::Mesh;
        spec.switches = 6;
        spec.hostsPerSwitch = 3;
        spec.flows = 40;
        spec.multicastFraction = 0.4;
        QVERIFY(netgen::writeNetwork(spec, QDir::currentPath().toStdString()));
    } else {
        // Copies the files of the example folder into InputFolder, a path relative to the current
        // directory; without a recursive option, subfolders are not copied.
        fs::copy(std::string(VIVIVU_EXAMPLES_DIR) + "/" + example + "/ResourceXML", InputFolder);
    }
    const PlanningRunResult result = runPlanning(enginePhases(planner));
    QVERIFY2(result.outcome.code == 0, result.outcome.reason.c_str());
    PlanFile plan;
    std::string reason;
    // The plan is read back from the written output file and not taken from memory, so the lists
    // rest on what a user of the planner would have.
    QCOMPARE(readPlanFile(workingPath(OutputFolder) + '/' + OutputFileName, plan, reason), 0);
    QCOMPARE(readInputFile(workingPath(InputFolder) + '/' + InputFileName, input, reason), 0);
    GclOptions options;
    // Set high so that a long list of a real plan is not refused for its number of entries;
    // deviceLimits tests that refusal.
    options.maxEntries = 100000;
    QVERIFY(parseTtClasses(ttClasses, options, reason));
    QVERIFY2(buildGateControlLists(plan, gclNetworkOf(input), {}, options, lists, reason) == 0,
             reason.c_str());
}

} // namespace

// Needed for types that pass through addColumn and QFETCH; it has to stand outside the unnamed
// namespace and after the types. The alias Entries also keeps the comma of the pair out of the
// macro's argument. The columns of std::vector<int32_t> use the declaration of std::vector<int>,
// int32_t being int here.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(std::vector<Hop>)
Q_DECLARE_METATYPE(std::vector<int>)

class tst_GateControlList : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the functions by name: it runs the one ending in _data first, then calls the
    // test once for each row. Renaming one of a pair without the other parts them.
    void listsOfOnePort_data();
    void listsOfOnePort();
    void queueOrder_data();
    void queueOrder();
    void deviceLimits_data();
    void deviceLimits();
    void optionTexts_data();
    void optionTexts();
    void interfaceNames_data();
    void interfaceNames();
    void interfaceMapFaults_data();
    void interfaceMapFaults();
    void listsGiveBackThePlan_data();
    void listsGiveBackThePlan();
    void perNodeFiles();
};

void tst_GateControlList::listsOfOnePort_data()
{
    QTest::addColumn<std::vector<int32_t>>("txSlots");
    QTest::addColumn<int64_t>("mbps");
    QTest::addColumn<std::string>("guardBand");
    QTest::addColumn<int64_t>("tick");
    QTest::addColumn<int>("classes");
    QTest::addColumn<Entries>("expected");

    // The automatic guard band at 1000 Mbit/s is 12336 ns, the time 1542 bytes take (1542 * 8 bits
    // at 1 bit per ns). Slot 1 starts at 200000 ns, so the other gates close at 200000 - 12336 =
    // 187664 ns. Mask 0x7f opens classes 0 to 6, 0x00 none, and 0x80 class 7 alone.
    QTest::newRow("txSlots 1 and 4 at 1 Gbit/s")
        << std::vector<int32_t>{1, 4} << int64_t(1000) << std::string("auto") << int64_t(1) << 8
        << Entries{{0x7f, 187664},
                   {0x00, 12336},
                   {0x80, 200000},
                   {0x7f, 387664},
                   {0x00, 12336},
                   {0x80, 200000},
                   {0x7f, 1000000}};
    // With 10 slots in the cycle, 14 becomes 4 and 21 becomes 1, so the list has to equal that of
    // the row above, although the slots come in the other order.
    QTest::newRow("txSlots past the cycle fold into it")
        << std::vector<int32_t>{14, 21} << int64_t(1000) << std::string("auto") << int64_t(1) << 8
        << Entries{{0x7f, 187664},
                   {0x00, 12336},
                   {0x80, 200000},
                   {0x7f, 387664},
                   {0x00, 12336},
                   {0x80, 200000},
                   {0x7f, 1000000}};
    // Slots 2 and 3 fill 400000 to 800000 ns without a break. One guard band at 387664 ns serves
    // both, and the order in which the plan names them has no effect.
    QTest::newRow("neighbouring txSlots are one window")
        << std::vector<int32_t>{3, 2} << int64_t(1000) << std::string("auto") << int64_t(1) << 8
        << Entries{{0x7f, 387664}, {0x00, 12336}, {0x80, 400000}, {0x7f, 1200000}};
    // The window opens at 0, so its guard band belongs before the cycle's start and lands at the
    // end: 2000000 - 12336 = 1987664 ns, which leaves 1787664 ns open after the window.
    QTest::newRow("a window at the start is guarded at the cycle's end")
        << std::vector<int32_t>{0} << int64_t(1000) << std::string("auto") << int64_t(1) << 8
        << Entries{{0x80, 200000}, {0x7f, 1787664}, {0x00, 12336}};
    // The guard band before slot 1 would start at 200000 - 300000 = -100000 ns, so 100000 ns of it
    // move to the cycle's end. The one before slot 3 would reach back to 300000 ns, into the
    // window of slot 1, and is cut to the gap from 400000 to 600000 ns.
    QTest::newRow("a guard band longer than a gap closes all of it, and wraps")
        << std::vector<int32_t>{1, 3} << int64_t(1000) << std::string("300000") << int64_t(1) << 8
        << Entries{{0x00, 200000},
                   {0x80, 200000},
                   {0x00, 200000},
                   {0x80, 200000},
                   {0x7f, 1100000},
                   {0x00, 100000}};
    QTest::newRow("no guard band")
        << std::vector<int32_t>{1, 4} << int64_t(1000) << std::string("0") << int64_t(1) << 8
        << Entries{{0x7f, 200000}, {0x80, 200000}, {0x7f, 400000}, {0x80, 200000}, {0x7f, 1000000}};
    // No gap is left for a guard band, so the ten slots merge into one entry as long as the cycle.
    QTest::newRow("every slot used")
        << std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9} << int64_t(1000)
        << std::string("auto") << int64_t(1) << 8 << Entries{{0x80, 2000000}};
    // 12336 bits at 0.1 bit per ns take 123360 ns, so the other gates close at 200000 - 123360 =
    // 76640 ns.
    QTest::newRow("100 Mbit/s: a guard band ten times as long")
        << std::vector<int32_t>{1} << int64_t(100) << std::string("auto") << int64_t(1) << 8
        << Entries{{0x7f, 76640}, {0x00, 123360}, {0x80, 200000}, {0x7f, 1600000}};
    // 12336 ns go up to 13000 ns, the next multiple of 1000, which puts the boundary at 187000 ns.
    // Rounding down would leave a guard band shorter than the time it has to cover.
    QTest::newRow("the automatic guard band is rounded up to the tick")
        << std::vector<int32_t>{1} << int64_t(1000) << std::string("auto") << int64_t(1000) << 8
        << Entries{{0x7f, 187000}, {0x00, 13000}, {0x80, 200000}, {0x7f, 1600000}};
    // Class 3 of 0 to 3 is the time-triggered one, giving mask 0x08, and 0x07 opens the three
    // others; no bit above the class count may be set.
    QTest::newRow("four classes, the third time-triggered")
        << std::vector<int32_t>{1} << int64_t(1000) << std::string("auto") << int64_t(1) << 4
        << Entries{{0x07, 187664}, {0x00, 12336}, {0x08, 200000}, {0x07, 1600000}};
}

void tst_GateControlList::listsOfOnePort()
{
    QFETCH(std::vector<int32_t>, txSlots);
    QFETCH(int64_t, mbps);
    QFETCH(std::string, guardBand);
    QFETCH(int64_t, tick);
    QFETCH(int, classes);
    QFETCH(Entries, expected);

    GclOptions options;
    std::string reason;
    QVERIFY(parseGuardBand(guardBand, options, reason));
    options.tickNs = tick;
    options.classes = classes;
    // The highest class is time-triggered: 7 of eight classes (0x80), 3 of four (0x08).
    options.ttClasses = {classes - 1};
    GateControlLists lists;
    QVERIFY2(buildGateControlLists(talkerPlan(txSlots), network(mbps), {}, options, lists, reason)
                 == 0,
             reason.c_str());
    QCOMPARE(lists.ports.size(), size_t(1));
    QCOMPARE(entriesOf(lists.ports.front()), expected);
    verifyCoversCycle(lists);
}

void tst_GateControlList::queueOrder_data()
{
    QTest::addColumn<std::vector<Hop>>("hops");
    QTest::addColumn<std::string>("ttClasses");
    QTest::addColumn<std::vector<int>>("expectedClasses"); // empty: refused
    QTest::addColumn<std::string>("reasonPart");

    QTest::newRow("in the order they came") << std::vector<Hop>{{0, 2}, {1, 3}} << std::string("7")
                                            << std::vector<int>{7, 7} << std::string();
    // Flow 1 arrives first but is sent in slot 4, after flow 2 in slot 2. A queue gives frames out
    // in the order they came, so a single class cannot keep this plan.
    QTest::newRow("overtaking, one class")
        << std::vector<Hop>{{0, 4}, {1, 2}} << std::string("7") << std::vector<int>()
        << std::string("sw (node 2) port 2: frames flow 1 seq 0 (received in slot 0, sent in "
                       "slot 4) and flow 2 seq 0 (received in slot 1, sent in slot 2) would "
                       "leave in another order");
    // The same hops are accepted once each frame has a queue of its own; the first frame gets the
    // first class listed.
    QTest::newRow("overtaking, two classes")
        << std::vector<Hop>{{0, 4}, {1, 2}} << std::string("7,6") << std::vector<int>{7, 6}
        << std::string();
    // The send slots 1 and 2 differ, but both frames are received in slot 0 on different ports, so
    // which one is queued first is open. That is enough to refuse one shared class.
    QTest::newRow("arriving in one slot")
        << std::vector<Hop>{{0, 1}, {0, 2}} << std::string("7") << std::vector<int>()
        << std::string("arrive in one slot, in no certain order");
    // The plan repeats every 10 slots: flow 2 of the next cycle arrives in 11 and leaves in 13,
    // after flow 1 with 8 and 12, so the order holds.
    QTest::newRow("in order across the cycle's end")
        << std::vector<Hop>{{8, 12}, {1, 3}} << std::string("7") << std::vector<int>{7, 7}
        << std::string();
    // Flow 2 of the next cycle again arrives in 11 and leaves in 13, but flow 1, there since slot
    // 8, leaves only in 14. Comparing the slots within one cycle alone would miss this.
    QTest::newRow("overtaking across the cycle's end")
        << std::vector<Hop>{{8, 14}, {1, 3}} << std::string("7") << std::vector<int>()
        << std::string("would leave in another order");
    // Any two of the three frames overtake each other (0 to 6, 1 to 5, 2 to 4), so no two can
    // share a class and two classes cannot hold them.
    QTest::newRow("three overtaking each other, two classes")
        << std::vector<Hop>{{0, 6}, {1, 5}, {2, 4}} << std::string("7,6") << std::vector<int>()
        << std::string("the time-triggered classes 7,6 are not enough");
    QTest::newRow("three overtaking each other, three classes")
        << std::vector<Hop>{{0, 6}, {1, 5}, {2, 4}} << std::string("7,6,5")
        << std::vector<int>{7, 6, 5} << std::string();
}

void tst_GateControlList::queueOrder()
{
    QFETCH(std::vector<Hop>, hops);
    QFETCH(std::string, ttClasses);
    QFETCH(std::vector<int>, expectedClasses);
    QFETCH(std::string, reasonPart);

    GclOptions options;
    // Without guard bands the lists have only windows and open gaps, and the rows depend on queue
    // order alone.
    options.guardBandNs = 0;
    std::string reason;
    QVERIFY(parseTtClasses(ttClasses, options, reason));
    GateControlLists lists;
    const int r
        = buildGateControlLists(bridgePlan(hops), network(1000), {}, options, lists, reason);
    // The reason is matched in part, so a row can name just the words that tell this refusal from
    // others.
    if (expectedClasses.empty()) {
        QCOMPARE(r, -1);
        QVERIFY2(reason.find(reasonPart) != std::string::npos, reason.c_str());
        return;
    }
    QVERIFY2(r == 0, reason.c_str());
    const PortGateList *port = portAt(lists, 2, 2);
    QVERIFY(port);
    // frameClass runs parallel to frames: the entry at index i is the class of the frame at index
    // i. The loop below relies on that and on the rows naming classes in the same order.
    QCOMPARE(port->frameClass, expectedClasses);
    // Each frame's slot opens its own class and no other time-triggered one.
    for (size_t i = 0; i < port->frames.size(); ++i) {
        // Folds the send slot into the cycle as the list does: slot 12 gives 2400000 % 2000000 =
        // 400000 ns.
        const int64_t start = (int64_t(port->frames[i].txSlot) * lists.slotNs) % lists.cycleNs;
        const auto entry
            = std::find_if(port->entries.begin(), port->entries.end(), [&](const GateEntry &e) {
                  // The end is excluded, so a slot that starts on a boundary finds the entry that
                  // begins there and not the one that ends there.
                  return e.startNs <= start && start < e.startNs + e.intervalNs;
              });
        QVERIFY(entry != port->entries.end());
        int ttGates = 0;
        for (const int tc : options.ttClasses)
            ttGates |= entry->gates & (1 << tc);
        // Comparing the whole time-triggered mask, and not one bit, also catches a second
        // time-triggered gate left open, which could let a frame of another queue out in this
        // slot.
        QCOMPARE(ttGates, 1 << expectedClasses[i]);
    }
    verifyCoversCycle(lists);
}

void tst_GateControlList::deviceLimits_data()
{
    QTest::addColumn<std::string>("option");
    QTest::addColumn<int64_t>("value");
    QTest::addColumn<std::string>("reasonPart"); // empty: accepted

    // The list of txSlots 1 and 4: seven entries, 12,336 to 1,000,000 ns.
    QTest::newRow("as many entries as the device takes")
        << std::string("max-entries") << int64_t(7) << std::string();
    QTest::newRow("one entry more than the device takes")
        << std::string("max-entries") << int64_t(6)
        << std::string("talker (node 1) port 1: 7 gate control entries, more than the device's 6");
    // The limits are tried in pairs, one value just met and one just missed: 12336 ns is the
    // shortest interval of this list, so 12337 refuses it.
    QTest::newRow("a guard band below the least interval")
        << std::string("min-interval") << int64_t(12337)
        << std::string("entry 1 (from 187664 ns, 12336 ns) is shorter than the device's least "
                       "interval of 12337 ns");
    QTest::newRow("the least interval met")
        << std::string("min-interval") << int64_t(12336) << std::string();
    // Entry 6 is the open rest after slot 4, from 1000000 to 2000000 ns. Entries are counted from
    // 0, so it is the seventh and last.
    QTest::newRow("an interval beyond the longest")
        << std::string("max-interval") << int64_t(999999)
        << std::string("entry 6 (from 1000000 ns, 1000000 ns) is longer");
    QTest::newRow("the longest interval met")
        << std::string("max-interval") << int64_t(1000000) << std::string();
    // 187664 is no multiple of 1000.
    QTest::newRow("a boundary off the tick")
        << std::string("tick") << int64_t(1000)
        << std::string("entry 1 (from 187664 ns, 12336 ns) does not start on the device's tick");
    // All boundaries are multiples of 16: 187664 = 16 * 11729, 787664 = 16 * 49229, and the slot
    // edges are multiples of 200000 = 16 * 12500.
    QTest::newRow("every boundary on the tick")
        << std::string("tick") << int64_t(16) << std::string();
}

void tst_GateControlList::deviceLimits()
{
    QFETCH(std::string, option);
    QFETCH(int64_t, value);
    QFETCH(std::string, reasonPart);

    GclOptions options;
    options.guardBandNs = 12336; // given, so that the tick does not round it
    if (option == "max-entries")
        options.maxEntries = value;
    else if (option == "min-interval")
        options.minIntervalNs = value;
    else if (option == "max-interval")
        options.maxIntervalNs = value;
    else
        options.tickNs = value;
    GateControlLists lists;
    std::string reason;
    const int r
        = buildGateControlLists(talkerPlan({1, 4}), network(1000), {}, options, lists, reason);
    if (reasonPart.empty()) {
        QVERIFY2(r == 0, reason.c_str());
        QCOMPARE(lists.ports.front().entries.size(), size_t(7));
    } else {
        QCOMPARE(r, -1);
        QVERIFY2(reason.find(reasonPart) != std::string::npos, reason.c_str());
        // A refusal must leave no ports behind, so that a caller cannot go on with half a result.
        QVERIFY(lists.ports.empty());
    }
}

void tst_GateControlList::optionTexts_data()
{
    QTest::addColumn<std::string>("option");
    QTest::addColumn<std::string>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int64_t>("first");  // seconds, guard band or first class
    QTest::addColumn<int64_t>("second"); // nanoseconds or class count

    QTest::newRow("base time in whole seconds") << std::string("base") << std::string("1700000000")
                                                << true << int64_t(1700000000) << int64_t(0);
    // The fraction is scaled to nanoseconds, so .5 means 500000000 and not 5.
    QTest::newRow("base time with a fraction")
        << std::string("base") << std::string("12.5") << true << int64_t(12) << int64_t(500000000);
    QTest::newRow("base time to the nanosecond")
        << std::string("base") << std::string("0.000000001") << true << int64_t(0) << int64_t(1);
    // A tenth digit is finer than a nanosecond and is refused, not rounded away.
    QTest::newRow("base time with ten fraction digits")
        << std::string("base") << std::string("1.0000000001") << false << int64_t(0) << int64_t(0);
    QTest::newRow("negative base time")
        << std::string("base") << std::string("-1") << false << int64_t(0) << int64_t(0);
    QTest::newRow("base time without a fraction after the point")
        << std::string("base") << std::string("3.") << false << int64_t(0) << int64_t(0);
    QTest::newRow("guard band auto")
        << std::string("guard") << std::string("auto") << true << int64_t(-1) << int64_t(0);
    QTest::newRow("guard band in ns")
        << std::string("guard") << std::string("5000") << true << int64_t(5000) << int64_t(0);
    QTest::newRow("guard band with a unit")
        << std::string("guard") << std::string("5us") << false << int64_t(0) << int64_t(0);
    QTest::newRow("two time-triggered classes")
        << std::string("classes") << std::string("7,6") << true << int64_t(7) << int64_t(2);
    QTest::newRow("a class beyond 7")
        << std::string("classes") << std::string("8") << false << int64_t(0) << int64_t(0);
    QTest::newRow("an empty class")
        << std::string("classes") << std::string("7,") << false << int64_t(0) << int64_t(0);
}

void tst_GateControlList::optionTexts()
{
    QFETCH(std::string, option);
    QFETCH(std::string, text);
    QFETCH(bool, valid);
    QFETCH(int64_t, first);
    QFETCH(int64_t, second);

    GclOptions options;
    std::string reason;
    bool parsed = false;
    if (option == "base") {
        parsed = parseBaseTime(text, options, reason);
        if (valid) {
            QCOMPARE(options.baseSeconds, first);
            QCOMPARE(options.baseNanoseconds, second);
        }
    } else if (option == "guard") {
        // Starts from a set value, because "auto" has to clear it: a parser that left the option
        // alone would give 1 here instead of -1.
        options.guardBandNs = 1;
        parsed = parseGuardBand(text, options, reason);
        // An empty option stands for the automatic guard band and shows as -1, which the "auto"
        // row expects.
        if (valid)
            QCOMPARE(options.guardBandNs.value_or(-1), first);
    } else {
        parsed = parseTtClasses(text, options, reason);
        if (valid) {
            QCOMPARE(int64_t(options.ttClasses.front()), first);
            QCOMPARE(int64_t(options.ttClasses.size()), second);
        }
    }
    QCOMPARE(parsed, valid);
    // A reason is given if and only if the text is refused.
    QCOMPARE(reason.empty(), valid);
}

void tst_GateControlList::interfaceNames_data()
{
    QTest::addColumn<std::string>("nodeName");
    QTest::addColumn<int32_t>("port");
    QTest::addColumn<std::string>("expected");
    QTest::addColumn<bool>("cut");

    QTest::newRow("short") << std::string("sw1") << 3 << std::string("sw1-p3") << false;
    QTest::newRow("exactly 15 bytes")
        << std::string("switch-abc") << 12 << std::string("switch-abc-p12") << false;
    // The suffix -p12 takes 4 of the 15 bytes, so 11 bytes of the node's name remain. Cutting the
    // end of the whole name instead would lose the port and make ports of one node alike.
    QTest::newRow("too long: the node's name is cut, the port kept")
        << std::string("distribution-switch") << 12 << std::string("distributio-p12") << true;
    // Each of these characters takes 3 bytes in UTF-8: four of them and -p1 make 12 + 3 = 15
    // bytes, and the fifth no longer fits.
    QTest::newRow("cut before a character of several bytes")
        << std::string("交换机一号") << 1 << std::string("交换机一-p1") << true;
    // A node without a name is called by its identifier, 7 in the call below.
    QTest::newRow("no name") << std::string() << 2 << std::string("node7-p2") << false;
    QTest::newRow("named in the map") << std::string("core") << 1 << std::string("swp1") << false;
}

void tst_GateControlList::interfaceNames()
{
    QFETCH(std::string, nodeName);
    QFETCH(int32_t, port);
    QFETCH(std::string, expected);
    QFETCH(bool, cut);

    InterfaceMap map;
    // Only the row with node core and port 1 finds this entry; the other rows get a name built
    // from node and port.
    map.names[{"core", 1}] = "swp1";
    const InterfaceName name = interfaceNameOf(map, nodeName, 7, port);
    QCOMPARE(name.name, expected);
    QCOMPARE(name.cut, cut);
    QVERIFY(name.name.size() <= LinuxInterfaceNameBytes);
}

void tst_GateControlList::interfaceMapFaults_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("reasonPart"); // empty: read

    // Must be read as two entries: the comment and the empty line are skipped, and the blanks
    // around fields and the carriage return are dropped.
    QTest::newRow("comments, blanks and spaces")
        << std::string("# node,port,interface\n\n sw1 , 2 , swp2 \r\nsw1,3,GigabitEthernet1/0/3\n")
        << std::string();
    QTest::newRow("two fields") << std::string("sw1,2\n") << std::string("line 1: not node,port");
    QTest::newRow("port not a number")
        << std::string("sw1,2,swp2\nsw1,x,swp3\n") << std::string("line 2: port 'x'");
    QTest::newRow("blank in the name")
        << std::string("sw1,2,sw p2\n") << std::string("line 1: interface name 'sw p2'");
    // Two names for one port are refused at the second line, so neither silently wins.
    QTest::newRow("a port listed twice") << std::string("sw1,2,swp2\nsw1,2,swp3\n")
                                         << std::string("line 2: node sw1 port 2 is listed before");
}

void tst_GateControlList::interfaceMapFaults()
{
    QFETCH(std::string, text);
    QFETCH(std::string, reasonPart);

    ScopedWorkingDirectory here;
    writeFileBytes("map.csv", text);
    InterfaceMap map;
    std::string reason;
    const int r = readInterfaceMap("map.csv", map, reason);
    if (reasonPart.empty()) {
        QVERIFY2(r == 0, reason.c_str());
        QCOMPARE(map.names.size(), size_t(2));
        QCOMPARE(map.names.at({"sw1", 2}), std::string("swp2"));
        QCOMPARE(map.names.at({"sw1", 3}), std::string("GigabitEthernet1/0/3"));
    } else {
        QCOMPARE(r, -1);
        QVERIFY2(reason.find(reasonPart) != std::string::npos, reason.c_str());
        // The entry of a good first line must not remain either when a later line is refused.
        QVERIFY(map.names.empty());
    }
    // A file that is not there gives -2, apart from the -1 of a file with a fault in it.
    QCOMPARE(readInterfaceMap("absent.csv", map, reason), -2);
}

void tst_GateControlList::listsGiveBackThePlan_data()
{
    QTest::addColumn<std::string>("example");
    QTest::addColumn<std::string>("ttClasses");

    QTest::newRow("campus example") << std::string("campus") << std::string("7,6");
    QTest::newRow("line-tight example") << std::string("line-tight") << std::string("7,6,5,4");
    QTest::newRow("generated mesh, multicast") << std::string() << std::string("7,6,5,4");
}

// From each list alone: the open time-triggered windows hold exactly the txSlots
// the port sends in, and every frame (its size and 42 bytes of header, tag,
// preamble and gap) fits its window at the link's rate.
void tst_GateControlList::listsGiveBackThePlan()
{
    QFETCH(std::string, example);
    QFETCH(std::string, ttClasses);

    ScopedWorkingDirectory here;
    GateControlLists lists;
    InputFileTexts input;
    planAndBuild(example, ttClasses, lists, input);
    // A failed check in planAndBuild ends only that function; without this return the test would
    // go on with empty or partial lists.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!lists.ports.empty());
    verifyCoversCycle(lists);
    std::map<int32_t, int64_t> sizeOfFlow;
    for (const FlowTexts &flow : input.flows)
        sizeOfFlow[std::stoi(flow.flowID)] = std::stoll(flow.size);
    int ttGates = 0;
    for (const int tc : lists.options.ttClasses)
        ttGates |= 1 << tc;
    // The slots are counted from the lists themselves, so the check below does not depend on the
    // cycle named in the plan.
    const int64_t slotCount = lists.cycleNs / lists.slotNs;
    for (const PortGateList &port : lists.ports) {
        // Per slot of the cycle, the time-triggered gates open throughout it.
        std::vector<int> openInSlot(size_t(slotCount), ttGates);
        // The two vectors ask different things: openInSlot keeps the gates open for the whole
        // slot, partlyOpen notes a time-triggered gate open for any part of it. Together they
        // catch windows that are too short and windows that run over into an unused slot.
        std::vector<bool> partlyOpen(size_t(slotCount), false);
        for (const GateEntry &e : port.entries) {
            for (int64_t s = 0; s < slotCount; ++s) {
                // Clips the entry to the slot. An entry from 200000 to 600000 ns gives 200000 to
                // 400000 in slot 1, but from = to = 600000 in slot 3, so merely touching a slot
                // does not count.
                const int64_t from = std::max(e.startNs, s * lists.slotNs);
                const int64_t to = std::min(e.startNs + e.intervalNs, (s + 1) * lists.slotNs);
                if (from >= to)
                    continue;
                // A gate stays set only if each entry that overlaps the slot has it open; one
                // closed stretch clears it for good.
                openInSlot[size_t(s)] &= e.gates;
                if (e.gates & ttGates)
                    partlyOpen[size_t(s)] = true;
            }
        }
        std::set<int64_t> sent;
        for (size_t i = 0; i < port.frames.size(); ++i) {
            // In C++ the remainder takes the sign of the dividend, so the cycle is added before
            // the second remainder: -2 gives slot 8, and 12 gives slot 2.
            const int64_t slot = ((port.frames[i].txSlot % slotCount) + slotCount) % slotCount;
            sent.insert(slot);
            QVERIFY2(openInSlot[size_t(slot)] & (1 << port.frameClass[i]),
                     gatePortName(port).c_str());
            // at() throws for a flow that the input does not name, so a plan that does not match
            // its input cannot pass with a size of 0.
            const int64_t bits = (sizeOfFlow.at(port.frames[i].flow) + 42) * 8;
            QVERIFY(port.bandwidthMbps > 0);
            // Bits * 1000 / Mbit/s gives ns: a size of 1500 makes 1542 * 8 = 12336 bits, or 12336
            // ns at 1000 Mbit/s, well within a slot of 200000 ns.
            QVERIFY2(bits * 1000 / port.bandwidthMbps <= lists.slotNs, gatePortName(port).c_str());
        }
        // Works in both directions: a used slot without an open window fails, and so does a window
        // in a slot where nothing is sent.
        for (int64_t s = 0; s < slotCount; ++s)
            QCOMPARE(partlyOpen[size_t(s)], sent.count(s) == 1);
    }
}

void tst_GateControlList::perNodeFiles()
{
    GateControlLists lists;
    std::string reason;
    GclNetwork net = network(1000);
    net.names.nodes[2].name = "a/b";
    GclOptions options;
    // Two classes are needed, as these hops overtake each other and one class would be refused
    // before any file is made.
    options.ttClasses = {7, 6};
    QCOMPARE(buildGateControlLists(bridgePlan({{0, 4}, {1, 2}}), net, {}, options, lists, reason),
             0);
    std::vector<std::string> names;
    // Three ports on three nodes send here: the switch and the two talkers, hence three files. The
    // inner loop checks that no file mixes the ports of different nodes.
    for (const NodeGclFile &file : gclFilesByNode(lists, GclFormat::Taprio)) {
        names.push_back(file.fileName);
        for (const PortGateList *port : file.ports)
            QCOMPARE(port->node, file.ports.front()->node);
    }
    // The unnamed hosts by identifier; a slash kept out of the file name.
    QCOMPARE(names, (std::vector<std::string>{"a_b.tc", "node10.tc", "node11.tc"}));
}

// Runs the test without creating an application object, so a test added here cannot count on one,
// for instance for an event loop.
QTEST_APPLESS_MAIN(tst_GateControlList)
#include "tst_gatecontrollist.moc"
