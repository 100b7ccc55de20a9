// The latency of a plan's paths: the slots a path takes, a path that crosses
// the end of the cycle, the listeners of a multicast instance at different
// depths, the figures a run reports (the mean over paths, the worst first),
// and the two forms the schedules export gives them.

#include "latency/pathlatency.h"
#include "schedule/portschedule.h"
#include "schedule/schedulefiles.h"

#include <QtTest>

using namespace vivivu;

Q_DECLARE_METATYPE(std::string)

namespace {

// An instance of `flow` sent by node 1 in `tx`, over a switch, to each
// listener (node, receive slot).
PlanInstance
instance(int32_t flow, int32_t seq, int32_t tx, std::vector<std::pair<int32_t, int32_t>> listeners)
{
    PlanInstance i;
    i.flowID = flow;
    i.seq = seq;
    i.talker = {1, 1, tx};
    i.bridges = {{10, 1, tx, 2, tx + 1}};
    for (const auto &[node, rx] : listeners)
        i.listeners.push_back({node, 1, rx});
    return i;
}

// A 10-slot cycle of 200 us slots.
PlanFile plan(std::vector<PlanInstance> instances)
{
    PlanFile p;
    p.schedCycle = 2000;
    p.slotLen = 200;
    p.instances = std::move(instances);
    return p;
}

std::string pathsText(const std::vector<PathLatency> &paths)
{
    std::string text;
    for (const PathLatency &path : paths)
        text += pathLatencyText(path) + "\n";
    return text;
}

} // namespace

class tst_Latency : public QObject
{
    Q_OBJECT

private slots:
    void ofOnePath_data();
    void ofOnePath();
    void multicastListenersAtDifferentDepths();
    void figures_data();
    void figures();
    void exportForms();
    void latencyFileName_data();
    void latencyFileName();
};

void tst_Latency::ofOnePath_data()
{
    QTest::addColumn<int>("tx");
    QTest::addColumn<int>("rx");
    QTest::addColumn<uint>("cycle");
    QTest::addColumn<uint>("slot");
    QTest::addColumn<qint64>("us");

    QTest::newRow("from the send slot to the end of the receive slot")
        << 1 << 3 << 2000u << 200u << qint64(600);
    QTest::newRow("talker and listener on one link: one slot")
        << 4 << 4 << 2000u << 200u << qint64(200);
    QTest::newRow("across the cycle's end") << 8 << 1 << 2000u << 200u << qint64(800);
    QTest::newRow("received the slot before it was sent: a whole cycle")
        << 5 << 4 << 2000u << 200u << qint64(2000);
    QTest::newRow("slots past the cycle, in order: no cycle added")
        << 12 << 14 << 2000u << 200u << qint64(600);
    QTest::newRow("a cycle that is no multiple of the slot")
        << 4 << 0 << 1100u << 200u << qint64(500);
    QTest::newRow("a cycle of 0 does not repeat: nothing added")
        << 3 << 1 << 0u << 200u << qint64(-200);
    QTest::newRow("slots no plan reaches saturate")
        << std::numeric_limits<int32_t>::min() << std::numeric_limits<int32_t>::max() << 4294967295u
        << 4294967295u << std::numeric_limits<qint64>::max();
}

void tst_Latency::ofOnePath()
{
    QFETCH(int, tx);
    QFETCH(int, rx);
    QFETCH(uint, cycle);
    QFETCH(uint, slot);
    QFETCH(qint64, us);
    QCOMPARE(qint64(pathLatencyUs(tx, rx, cycle, slot)), us);
}

// One instance, three listeners: one behind the switch, one a switch deeper,
// one so deep that its receive slot crossed the cycle's end. Each is a path
// of its own, measured from the talker's slot.
void tst_Latency::multicastListenersAtDifferentDepths()
{
    PlanInstance deep = instance(3, 1, 7, {{2, 8}, {4, 9}, {5, 1}});
    deep.bridges.push_back({11, 1, 8, 2, 9});
    const std::vector<PathLatency> paths = pathLatencies(plan({deep}));
    QCOMPARE(pathsText(paths),
             std::string("flow 3 seq 1 to node 2: 400 us (slots 7 to 8)\n"
                         "flow 3 seq 1 to node 4: 600 us (slots 7 to 9)\n"
                         "flow 3 seq 1 to node 5: 1000 us (slots 7 to 1)\n"));
    QCOMPARE(worstLatencyByFlow(paths), (std::map<int32_t, int64_t>{{3, 1000}}));
}

void tst_Latency::figures_data()
{
    QTest::addColumn<int>("instances"); // how many unicast instances of flow 1 beside flow 2
    QTest::addColumn<std::string>("summary");
    QTest::addColumn<std::string>("worst");

    // Flow 2 reaches two listeners, 400 and 1000 us; the mean is over the
    // three paths, not the two instances (which would give 600).
    QTest::newRow("mean over paths")
        << 1 << std::string("latency: max 1000 us, mean 533.3 us")
        << std::string("flow 2 seq 0 to node 3: 1000 us (slots 2 to 6)\n"
                       "flow 2 seq 0 to node 2: 400 us (slots 2 to 3)\n"
                       "flow 1 seq 0 to node 2: 200 us (slots 0 to 0)\n");
    // Ties keep flow, seq and listener order; only the ten worst are kept.
    std::string tenWorst = "flow 2 seq 0 to node 3: 1000 us (slots 2 to 6)\n"
                           "flow 2 seq 0 to node 2: 400 us (slots 2 to 3)\n";
    for (int seq = 0; seq < 8; ++seq)
        tenWorst += "flow 1 seq " + std::to_string(seq) + " to node 2: 200 us (slots 0 to 0)\n";
    QTest::newRow("the ten worst")
        << 12 << std::string("latency: max 1000 us, mean 271.4 us") << tenWorst;
}

void tst_Latency::figures()
{
    QFETCH(int, instances);
    QFETCH(std::string, summary);
    QFETCH(std::string, worst);
    std::vector<PlanInstance> list;
    for (int seq = 0; seq < instances; ++seq)
        list.push_back(instance(1, seq, 0, {{2, 0}}));
    list.push_back(instance(2, 0, 2, {{2, 3}, {3, 6}}));
    const LatencyFigures figures = latencyFigures(pathLatencies(plan(list)));
    QCOMPARE(figures.paths, size_t(instances + 2));
    QCOMPARE(latencySummaryText(figures), summary);
    QCOMPARE(pathsText(figures.worst), worst);

    // A plan whose instances reach no listener has no latency to tell.
    PlanInstance silent = instance(1, 0, 0, {});
    const LatencyFigures none = latencyFigures(pathLatencies(plan({silent})));
    QCOMPARE(latencySummaryText(none), std::string("latency: no paths"));
    QVERIFY(none.worst.empty());
}

// The schedules carry each flow's paths: in the JSON document under "flows",
// and as the rows of the latency file. A flow without a listener has none.
void tst_Latency::exportForms()
{
    ScheduleNames names;
    names.vlids = {{2, "8"}};
    PortSchedules schedules;
    std::string reason;
    QCOMPARE(buildPortSchedules(plan({instance(2, 1, 8, {{3, 1}}),
                                      instance(2, 0, 2, {{3, 6}, {2, 3}}),
                                      instance(4, 0, 0, {})}),
                                names,
                                schedules,
                                reason),
             0);
    QCOMPARE(latencyCsv(schedules),
             std::string("flow,seq,listener,tx_slot,rx_slot,latency_us\r\n"
                         "2,0,2,2,3,400\r\n"
                         "2,0,3,2,6,1000\r\n"
                         "2,1,3,8,1,800\r\n"));
    const std::string json = scheduleJson(schedules);
    const std::string flows = R"(  "flows": [
    {
      "flow": 2,
      "vlid": "8",
      "worst_us": 1000,
      "paths": [
        {"seq": 0, "listener": 2, "tx_slot": 2, "rx_slot": 3, "latency_us": 400},
        {"seq": 0, "listener": 3, "tx_slot": 2, "rx_slot": 6, "latency_us": 1000},
        {"seq": 1, "listener": 3, "tx_slot": 8, "rx_slot": 1, "latency_us": 800}
      ]
    }
  ]
}
)";
    QVERIFY2(json.size() > flows.size()
                 && json.compare(json.size() - flows.size(), flows.size(), flows) == 0,
             json.c_str());

    // A CSV export writes the latency file first, beside it; JSON only itself.
    const std::vector<ScheduleFileText> csvFiles
        = scheduleFiles("out/plan.csv", schedules, ScheduleFormat::Csv);
    QCOMPARE(csvFiles.size(), size_t(2));
    QCOMPARE(csvFiles[0].path, std::string("out/plan-latency.csv"));
    QCOMPARE(csvFiles[0].text, latencyCsv(schedules));
    QCOMPARE(csvFiles[1].text, scheduleCsv(schedules));
    const std::vector<ScheduleFileText> jsonFiles
        = scheduleFiles("plan.json", schedules, ScheduleFormat::Json);
    QCOMPARE(jsonFiles.size(), size_t(1));
    QCOMPARE(jsonFiles[0].text, json);
}

void tst_Latency::latencyFileName_data()
{
    QTest::addColumn<std::string>("csv");
    QTest::addColumn<std::string>("latency");
    QTest::newRow("beside it") << std::string("/tmp/net/plan.csv")
                               << std::string("/tmp/net/plan-latency.csv");
    QTest::newRow("the extension's case kept")
        << std::string("PLAN.CSV") << std::string("PLAN-latency.CSV");
    QTest::newRow("a dot in a folder's name")
        << std::string("a.b/c.csv") << std::string("a.b/c-latency.csv");
}

void tst_Latency::latencyFileName()
{
    QFETCH(std::string, csv);
    QFETCH(std::string, latency);
    QCOMPARE(latencyCsvPath(csv), latency);
}

QTEST_APPLESS_MAIN(tst_Latency)
#include "tst_latency.moc"
