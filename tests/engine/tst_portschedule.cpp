// The plan as per-port schedules: every hop of real plans once as a send and
// once as a receive entry, times and folding, names and vlids from the input,
// the JSON and CSV forms carrying the same entries, the JSON writer's escaping
// and layout, and the refusals.

#include "core/jsonwriter.h"
#include "core/workingfiles.h"
#include "enginetestsupport.h"
#include "filefaults.h"
#include "io/inputxml.h"
#include "io/outputxml.h"
#include "networkgenerator.h"
#include "plan/planningrun.h"
#include "schedule/portschedule.h"
#include "schedule/schedulefiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

using namespace vivivu;

// The data tables below have std::string columns, and QTest::addColumn and QFETCH carry values
// through Qt's metatype system, which must be told of the type first.
Q_DECLARE_METATYPE(std::string)

namespace {

namespace fs = std::filesystem;

// The networks that everyHopOnce plans. The value travels through the test table as a plain int
// and is cast back there, so the enum needs no metatype declaration of its own.
enum class Network { Campus, Multicast, LongCycle, Generated };

std::string planPath()
{
    return workingPath(OutputFolder) + '/' + OutputFileName;
}

std::string inputPath()
{
    return workingPath(InputFolder) + '/' + InputFileName;
}

// Plans the network in the current directory.
void plan(Network network)
{
    // The fixture networks are planned with the default options; just the generated one changes
    // the planner kind below.
    PlannerOptions options;
    switch (network) {
    case Network::Campus:
        fs::copy(std::string(VIVIVU_EXAMPLES_DIR) + "/campus/ResourceXML", InputFolder);
        break;
    case Network::Multicast:
        fs::copy(fixturePath("multicast/ResourceXML"), InputFolder);
        break;
    case Network::LongCycle: {
        // The multicast fixture with periods of 1.5 and 3 billion µs: a cycle
        // beyond the signed 32-bit numbers, the second instance of the shorter
        // flow 7.5 million slots into it.
        fs::copy(fixturePath("multicast/ResourceXML"), InputFolder);
        // The periods are edited in the copied file, never in the fixture folder. Each search text
        // includes the tag and the following "<", so it matches a whole value, and its first
        // occurrence is replaced. If the fixture no longer had such a period, find would give npos
        // and replace would throw std::out_of_range, so the case cannot quietly run with the old
        // periods. The new cycle of 3000000000 lies between 2147483647 and 4294967295: too large
        // for signed 32 bits, still within unsigned ones.
        std::string text = fileBytes(inputPath());
        for (const auto &[from, to] : {std::pair{"<period>2000<", "<period>3000000000<"},
                                       std::pair{"<period>1000<", "<period>1500000000<"}})
            text.replace(text.find(from), std::string(from).size(), to);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the planning run reads it.
        std::ofstream(inputPath(), std::ios::binary | std::ios::trunc) << text;
        break;
    }
    case Network::Generated: {
        netgen::NetworkSpec spec;
        // The whole specification is fixed, so each run asks for the same network. A change here
        // must still give a plan with a bridge that forwards one instance on two outports, because
        // everyHopOnce insists on that; the multicast share serves this.
        spec.seed = 7;
        spec.topology = netgen::Topology::Mesh;
        spec.switches = 5;
        spec.hostsPerSwitch = 3;
        spec.flows = 30;
        spec.multicastFraction = 0.5;
        QVERIFY(netgen::writeNetwork(spec, QDir::currentPath().toStdString()));
        options.kind = PlannerKind::Search;
        break;
    }
    }
    const PlanningRunResult result = runPlanning(enginePhases(options));
    QVERIFY2(result.outcome.code == 0, result.outcome.reason.c_str());
}

using Hop = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>; // node, port, slot, flow, seq

// Every entry as the fields of a CSV row, in the files' order.
QList<QStringList> rowsOf(const PortSchedules &schedules)
{
    // The row order is part of what is compared: nodes and ports as stored, a port's sends before
    // its receives, and the entries as stored. The JSON and CSV rows are compared with this list
    // position by position, so a writer that reorders entries fails even when it loses none.
    QList<QStringList> rows;
    for (const NodeSchedule &node : schedules.nodes) {
        for (const PortSchedule &port : node.ports) {
            // The pairs hold pointers to the two lists, so the entries are walked in place and not
            // copied into the initializer list.
            for (const auto &[direction, entries] :
                 {std::pair{"send", &port.send}, std::pair{"receive", &port.receive}}) {
                for (const ScheduleEntry &e : *entries) {
                    rows.append({QString::number(node.node),
                                 QString::fromStdString(node.name),
                                 QString::fromLatin1(direction),
                                 QString::number(port.port),
                                 QString::number(e.slot),
                                 QString::number(e.startUs),
                                 QString::number(e.endUs),
                                 QString::number(e.flow),
                                 QString::fromStdString(e.vlid),
                                 QString::number(e.seq),
                                 e.folded ? QStringLiteral("true") : QStringLiteral("false")});
                }
            }
        }
    }
    return rows;
}

// The JSON document's entries as CSV rows; its header and kinds checked
// against the records.
QList<QStringList> jsonRows(const std::string &text, const PortSchedules &schedules)
{
    QJsonParseError error;
    // A text that does not parse gives a null document, whose object and arrays read as empty. No
    // rows come back then, and the caller's comparison with the expected rows fails; the warning
    // tells where parsing stopped.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning() << "JSON:" << error.errorString() << "at" << error.offset;
    const QJsonObject root = doc.object();
    if (root.keys()
            != QStringList{QStringLiteral("cycle_us"),
                           QStringLiteral("nodes"),
                           QStringLiteral("slot_us"),
                           QStringLiteral("slots")}
        || root.value(QStringLiteral("cycle_us")).toInt() != schedules.cycleUs
        || root.value(QStringLiteral("slot_us")).toInt() != schedules.slotUs
        || root.value(QStringLiteral("slots")).toInt() != schedules.slotCount)
        qWarning() << "JSON header differs";
    QList<QStringList> rows;
    const QJsonArray nodes = root.value(QStringLiteral("nodes")).toArray();
    for (int n = 0; n < nodes.size(); ++n) {
        const QJsonObject node = nodes.at(n).toObject();
        // The kind is not a CSV column, so the row comparison cannot see it and it is compared
        // here by node position. The size test keeps the index in range if the document lists more
        // nodes than the records.
        if (n < int(schedules.nodes.size())
            && node.value(QStringLiteral("kind")).toString().toStdString()
                   != schedules.nodes[n].kind)
            qWarning() << "JSON kind differs at node" << n;
        const QJsonArray ports = node.value(QStringLiteral("ports")).toArray();
        for (const QJsonValue &portValue : ports) {
            const QJsonObject port = portValue.toObject();
            for (const char *direction : {"send", "receive"}) {
                const QJsonArray entries = port.value(QLatin1String(direction)).toArray();
                for (const QJsonValue &entryValue : entries) {
                    const QJsonObject e = entryValue.toObject();
                    const auto number = [&](const char *key) {
                        return QString::number(e.value(QLatin1String(key)).toInt());
                    };
                    // The fields must stand in the same order and the same text form as in rowsOf,
                    // down to "true" and "false" for the folded flag.
                    rows.append({QString::number(node.value(QStringLiteral("node")).toInt()),
                                 node.value(QStringLiteral("name")).toString(),
                                 QString::fromLatin1(direction),
                                 QString::number(port.value(QStringLiteral("port")).toInt()),
                                 number("slot"),
                                 number("start_us"),
                                 number("end_us"),
                                 number("flow"),
                                 e.value(QStringLiteral("vlid")).toString(),
                                 number("seq"),
                                 e.value(QStringLiteral("folded")).toBool()
                                     ? QStringLiteral("true")
                                     : QStringLiteral("false")});
                }
            }
        }
    }
    return rows;
}

// The rows of an RFC 4180 text with CRLF line ends, the header first.
QList<QStringList> csvRows(const std::string &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    // Parser state that lasts across characters: while it is set, commas and line ends are field
    // text. The field "s1, ""core""" therefore reads as one value, s1, "core", and its comma does
    // not split the row.
    bool quoted = false;
    const QString csv = QString::fromStdString(text);
    for (int i = 0; i < csv.size(); ++i) {
        const QChar c = csv.at(i);
        if (quoted) {
            // Inside quotes, a quote followed by another stands for one literal quote, and the
            // increment skips the second. This test must come before the one for a single quote,
            // which would otherwise end the field at the first of the two.
            if (c == QLatin1Char('"') && i + 1 < csv.size() && csv.at(i + 1) == QLatin1Char('"'))
                field += csv.at(++i);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row.append(field);
            field.clear();
        } else if (c == QLatin1Char('\r') && i + 1 < csv.size()
                   && csv.at(i + 1) == QLatin1Char('\n')) {
            row.append(field);
            rows.append(row);
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // After a final CRLF both row and field are empty. Anything left means that the last row was
    // not ended, and the marker row added here matches no real entry, so the comparison fails. An
    // empty text gives no rows at all, which the caller must check before it takes the header.
    if (!row.isEmpty() || !field.isEmpty())
        rows.append(QStringList{QStringLiteral("<row without CRLF>")});
    return rows;
}

// Builds one instance of a plan by aggregate initialisation, so the arguments follow the order of
// the members of PlanInstance.
PlanInstance instance(int32_t flow,
                      int32_t seq,
                      PlanTalker talker,
                      std::vector<PlanBridge> bridges,
                      std::vector<PlanListener> listeners)
{
    return {flow, seq, talker, std::move(bridges), std::move(listeners)};
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with the suffix _data fills the table for
// the test of the same name. The tests share no members; those that touch files each work in a
// scoped directory of their own, so they do not depend on the order they run in.
class tst_PortSchedule : public QObject
{
    Q_OBJECT

private slots:
    void everyHopOnce_data();
    void everyHopOnce();
    void smallPlan();
    void refusals_data();
    void refusals();
    void formatOfFileName_data();
    void formatOfFileName();
    void fileReplacedOnlyWhenComplete();
    void jsonStrings_data();
    void jsonStrings();
    void jsonLayout();
};

void tst_PortSchedule::everyHopOnce_data()
{
    QTest::addColumn<int>("network");
    QTest::newRow("campus example") << int(Network::Campus);
    QTest::newRow("multicast fixture") << int(Network::Multicast);
    QTest::newRow("multicast fixture, cycle of 3000000000 us") << int(Network::LongCycle);
    QTest::newRow("generated mesh, half multicast") << int(Network::Generated);
}

void tst_PortSchedule::everyHopOnce()
{
    QFETCH(int, network);
    // Must come before plan(), which copies and writes by relative path, and must live to the end
    // of the test, because planPath() and inputPath() are read again below.
    ScopedWorkingDirectory dir;
    plan(Network(network));
    PlanFile planFile;
    InputFileTexts input;
    std::string reason;
    // The plan and the input are also read on their own here, so the expected hops and names come
    // from the files and not from the schedule code under test.
    QCOMPARE(readPlanFile(planPath(), planFile, reason), 0);
    QCOMPARE(readInputFile(inputPath(), input, reason), 0);
    PortSchedules schedules;
    std::string warning;
    QCOMPARE(readPortSchedules(planPath(), inputPath(), schedules, reason, warning), 0);
    QCOMPARE(warning, std::string());

    // What the plan says, hop by hop: a send at every talker's and bridge's
    // outport, a receive at every bridge's and listener's inport (a bridge
    // forwarding on two outports receives once).
    std::vector<Hop> expectedSends;
    // Sends are collected in a vector and receives in a set. Two bridge records of one instance
    // that differ just in their outport are two sends but the same receive, and the set folds them
    // into one. The receives found in the schedules stay in a vector, so an entry listed twice
    // there still fails the comparison.
    std::set<Hop> expectedReceives;
    bool forwardsTwice = false;
    for (const PlanInstance &i : planFile.instances) {
        const PlanTalker &t = i.talker;
        expectedSends.emplace_back(t.nodeID, t.outport, t.txslotID, i.flowID, i.seq);
        for (const PlanBridge &b : i.bridges) {
            expectedSends.emplace_back(b.nodeID, b.outport, b.txslotID, i.flowID, i.seq);
            const Hop receive{b.nodeID, b.inport, b.rxslotID, i.flowID, i.seq};
            // An insert that finds the hop already present means that this bridge took the frame
            // in once and sends it on through a further outport.
            forwardsTwice |= !expectedReceives.insert(receive).second;
        }
        for (const PlanListener &l : i.listeners)
            expectedReceives.emplace(l.nodeID, l.inport, l.rxslotID, i.flowID, i.seq);
    }
    // Without such a bridge the rule of one receive for several sends would go untested, and the
    // test would pass without having shown it.
    QVERIFY2(forwardsTwice, "each network has a bridge that forwards on two outports");

    std::map<int32_t, std::pair<std::string, std::string>> nodeNames; // id → name, kind
    for (const HostTexts &h : input.hosts)
        nodeNames.emplace(std::stoi(h.nodeID), std::pair{h.hostname, "host"});
    for (const SwitchTexts &s : input.switches)
        nodeNames.emplace(std::stoi(s.nodeID), std::pair{s.switchname, "switch"});
    std::map<int32_t, std::string> vlids;
    for (const FlowTexts &f : input.flows)
        vlids.emplace(std::stoi(f.flowID), f.vlid);

    // Compared as 64-bit numbers because the long cycle does not fit in signed 32 bits. With it,
    // 7.5 million slots make 1500000000 µs, so a slot is 200 µs and the cycle has 15 million
    // slots.
    QCOMPARE(schedules.cycleUs, int64_t(planFile.schedCycle));
    QCOMPARE(schedules.slotUs, int64_t(planFile.slotLen));
    QCOMPARE(schedules.slotCount, int64_t(planFile.schedCycle / planFile.slotLen));
    std::vector<Hop> sends;
    std::vector<Hop> receives;
    for (const NodeSchedule &node : schedules.nodes) {
        // The at() lookups here and for the vlid throw for an ID that the input lacks, so a node
        // or flow made up by the schedule cannot pass as one with an empty name.
        QCOMPARE(std::pair(node.name, node.kind), nodeNames.at(node.node));
        for (const PortSchedule &port : node.ports) {
            // A port is listed because something is sent or received on it; one with neither
            // should not appear.
            QVERIFY(!port.send.empty() || !port.receive.empty());
            for (const auto &[entries, hops] :
                 {std::pair{&port.send, &sends}, std::pair{&port.receive, &receives}}) {
                for (size_t k = 0; k < entries->size(); ++k) {
                    const ScheduleEntry &e = (*entries)[k];
                    hops->emplace_back(node.node, port.port, e.slot, e.flow, e.seq);
                    // Widened before the multiplication, since slots past the long cycle start
                    // beyond the signed 32-bit range. The start wraps into the cycle and the flag
                    // records that it did: with 200 µs slots in a cycle of 1000, slot 8 is planned
                    // at 1600, so it starts at 600 and is folded, while slot 3 also starts at 600
                    // and is not.
                    const int64_t planned = int64_t(e.slot) * schedules.slotUs;
                    QCOMPARE(e.startUs, planned % schedules.cycleUs);
                    // The end is the start plus one slot and is not wrapped itself: the last slot
                    // of a cycle of 1000 runs from 800 to 1000, not to 0.
                    QCOMPARE(e.endUs, e.startUs + schedules.slotUs);
                    QCOMPARE(e.folded, planned >= schedules.cycleUs);
                    QCOMPARE(e.vlid, vlids.at(e.flow));
                    if (k > 0) {
                        // Entries are ordered by their time within the cycle, and by planned slot
                        // where two start together, which puts the unfolded one of such a pair
                        // first.
                        const ScheduleEntry &before = (*entries)[k - 1];
                        QVERIFY(std::pair(before.startUs, before.slot)
                                <= std::pair(e.startUs, e.slot));
                    }
                }
            }
        }
    }
    // The schedules are ordered by node, port and time, the expected hops by instance, so both are
    // sorted by the whole tuple before they are compared. The set of expected receives already has
    // that order.
    std::sort(expectedSends.begin(), expectedSends.end());
    std::sort(sends.begin(), sends.end());
    std::sort(receives.begin(), receives.end());
    QVERIFY(sends == expectedSends);
    QVERIFY(receives == std::vector<Hop>(expectedReceives.begin(), expectedReceives.end()));

    const QList<QStringList> rows = rowsOf(schedules);
    QCOMPARE(jsonRows(scheduleJson(schedules), schedules), rows);
    QList<QStringList> csv = csvRows(scheduleCsv(schedules));
    // takeFirst needs a non-empty list. It also removes the header, which leaves just the entries
    // to compare with the rows.
    QVERIFY(!csv.isEmpty());
    QCOMPARE(csv.takeFirst().join(QLatin1Char(',')),
             QStringLiteral("node,node_name,direction,port,slot,start_us,end_us,flow,vlid,seq,"
                            "folded"));
    QCOMPARE(csv, rows);
}

// A hand-made plan of a 5-slot cycle: slots past the cycle fold back, a
// multicast bridge receives once, a node and a flow the input lacks, and a name
// that CSV must quote.
void tst_PortSchedule::smallPlan()
{
    PlanFile plan;
    plan.schedCycle = 1000;
    plan.slotLen = 200;
    // A talker is node, outport and send slot; a bridge is node, inport, receive slot, outport and
    // send slot; a listener is node, inport and receive slot. The two records of node 11 share
    // inport 2 and slot 6, so they give one receive but two sends, on ports 3 and 5.
    plan.instances = {
        instance(7, 0, {1, 1, 6}, {{11, 2, 6, 3, 7}, {11, 2, 6, 5, 2}}, {{2, 1, 8}, {3, 1, 3}}),
        instance(9, 1, {1, 1, 1}, {}, {{20, 1, 5}}),
    };
    // Node 20 and flow 9 are left out on purpose: the plan uses both, so their name and vlid must
    // come out empty, and the node's kind as "unknown", instead of the build being refused.
    ScheduleNames names;
    names.nodes
        = {{1, {true, "h1"}}, {2, {true, "h2"}}, {3, {true, "h3"}}, {11, {false, "s1, \"core\""}}};
    names.vlids = {{7, "4"}};
    PortSchedules schedules;
    std::string reason;
    QCOMPARE(buildPortSchedules(plan, names, schedules, reason), 0);
    QCOMPARE(schedules.slotCount, int64_t(5));
    // The nodes come in ascending order of ID, so the last one is node 20, which has no name
    // entry.
    QCOMPARE(schedules.nodes.back().kind, std::string("unknown"));

    // Traced by hand with 5 slots of 200 µs. On node 1, slot 1 starts at 200 and slot 6 at 1200,
    // which folds to 200 as well; the lower slot goes first. On node 20, slot 5 is planned at
    // exactly 1000, one full cycle, so it starts at 0 and counts as folded.
    const std::string expected = "node,node_name,direction,port,slot,start_us,end_us,flow,vlid,"
                                 "seq,folded\r\n"
                                 "1,h1,send,1,1,200,400,9,,1,false\r\n"
                                 "1,h1,send,1,6,200,400,7,4,0,true\r\n"
                                 "2,h2,receive,1,8,600,800,7,4,0,true\r\n"
                                 "3,h3,receive,1,3,600,800,7,4,0,false\r\n"
                                 "11,\"s1, \"\"core\"\"\",receive,2,6,200,400,7,4,0,true\r\n"
                                 "11,\"s1, \"\"core\"\"\",send,3,7,400,600,7,4,0,true\r\n"
                                 "11,\"s1, \"\"core\"\"\",send,5,2,400,600,7,4,0,false\r\n"
                                 "20,,receive,1,5,0,200,9,,1,true\r\n";
    QCOMPARE(scheduleCsv(schedules), expected);

    // The JSON form of one node, as the README shows it.
    plan.instances = {instance(7, 0, {1, 1, 6}, {}, {})};
    // The same schedules object is filled again. The expected text has node 1 alone, so a build
    // must replace what the object held and not add to it.
    QCOMPARE(buildPortSchedules(plan, names, schedules, reason), 0);
    QCOMPARE(scheduleJson(schedules), std::string(R"({
  "cycle_us": 1000,
  "slot_us": 200,
  "slots": 5,
  "nodes": [
    {
      "node": 1,
      "name": "h1",
      "kind": "host",
      "ports": [
        {
          "port": 1,
          "send": [
            {"slot": 6, "start_us": 200, "end_us": 400, "flow": 7, "vlid": "4", "seq": 0, "folded": true}
          ],
          "receive": []
        }
      ]
    }
  ],
  "flows": []
}
)"));
}

void tst_PortSchedule::refusals_data()
{
    QTest::addColumn<std::string>("planText"); // empty: no plan file
    QTest::addColumn<bool>("withInput");
    QTest::addColumn<int>("code");
    QTest::addColumn<std::string>("reason");
    QTest::addColumn<std::string>("warning");

    // The two numbers are passed as text, so that a row can also give values that the reader must
    // refuse, such as a negative one.
    const auto header = [](const char *cycle, const char *slot) {
        return std::string("<vsk_output><schedCycle>") + cycle + "</schedCycle><slotLen>" + slot
               + "</slotLen><flows/></vsk_output>";
    };
    // The codes tell the cases apart: -2 when there is no plan file, -1 when there is one that
    // cannot be used, 0 when the schedules were read.
    QTest::newRow("no plan file") << std::string() << true << -2 << std::string("vsk_output.xml")
                                  << std::string();
    QTest::newRow("not XML") << std::string("<vsk_output>") << true << -1
                             << std::string("vsk_output.xml") << std::string();
    QTest::newRow("no slot length")
        << std::string("<vsk_output><schedCycle>1000</schedCycle><flows/></vsk_output>") << true
        << -1 << std::string("no schedCycle or slotLen") << std::string();
    // Zero lies within the range that the number reader accepts, as the messages of the next rows
    // show, so it needs a refusal of its own with another text. A cycle of zero, in contrast, is
    // accepted below.
    QTest::newRow("slot length zero") << header("1000", "0") << true << -1
                                      << std::string("slotLen 0 is not positive") << std::string();
    QTest::newRow("slot length negative")
        << header("1000", "-200") << true << -1
        << std::string("slotLen \"-200\" is out of range (0 to 4294967295)") << std::string();
    QTest::newRow("negative cycle")
        << header("-1", "200") << true << -1
        << std::string("schedCycle \"-1\" is out of range (0 to 4294967295)") << std::string();
    QTest::newRow("zero cycle is a plan")
        << header("0", "200") << true << 0 << std::string() << std::string();
    // 4294967295 is the top of the unsigned 32-bit range and must not turn negative on its way
    // into the schedules.
    QTest::newRow("the largest cycle is a plan")
        << header("4294967295", "200") << true << 0 << std::string() << std::string();
    // A missing input file is no refusal: the plan is still read with code 0, and a warning says
    // why names and vlids are absent.
    QTest::newRow("no input: no names") << header("1000", "200") << false << 0 << std::string()
                                        << std::string("no node names or vlids: there is no");
}

void tst_PortSchedule::refusals()
{
    QFETCH(std::string, planText);
    QFETCH(bool, withInput);
    QFETCH(int, code);
    QFETCH(std::string, reason);
    QFETCH(std::string, warning);
    ScopedWorkingDirectory dir;
    if (withInput)
        fs::copy(fixturePath("multicast/ResourceXML"), InputFolder);
    // For an empty text not even the output folder is created, so this row covers a plan whose
    // whole folder is missing.
    if (!planText.empty()) {
        fs::create_directory(OutputFolder);
        std::ofstream(planPath()) << planText;
    }
    PortSchedules schedules;
    schedules.cycleUs = 99;
    std::string actualReason;
    std::string actualWarning;
    QCOMPARE(readPortSchedules(planPath(), inputPath(), schedules, actualReason, actualWarning),
             code);
    // The table gives a part of the message. An empty part is found in any string, so for the
    // accepted plans this line demands nothing.
    QVERIFY2(actualReason.find(reason) != std::string::npos, actualReason.c_str());
    if (code != 0)
        QVERIFY2(actualReason.find(planPath()) != std::string::npos, actualReason.c_str());
    QVERIFY2(actualWarning.find(warning) != std::string::npos, actualWarning.c_str());
    // Needed beside the search above, which an empty expected warning would always pass: this
    // makes an unexpected warning fail.
    QCOMPARE(actualWarning.empty(), warning.empty());
    if (code == -2 || code == 0)
        QVERIFY(schedules.nodes.empty());
}

void tst_PortSchedule::formatOfFileName_data()
{
    QTest::addColumn<std::string>("name");
    QTest::addColumn<int>("format"); // -1: none
    QTest::newRow("json") << std::string("out/plan.json") << int(ScheduleFormat::Json);
    QTest::newRow("csv") << std::string("plan.csv") << int(ScheduleFormat::Csv);
    QTest::newRow("upper case") << std::string("PLAN.JSON") << int(ScheduleFormat::Json);
    QTest::newRow("text") << std::string("plan.txt") << -1;
    QTest::newRow("no extension") << std::string("plan") << -1;
    QTest::newRow("extension without the dot") << std::string("plancsv") << -1;
    QTest::newRow("json inside") << std::string("plan.json.bak") << -1;
}

void tst_PortSchedule::formatOfFileName()
{
    QFETCH(std::string, name);
    QFETCH(int, format);
    // The result is an optional, and -1 stands for none in the table. The rows show that case does
    // not matter, that the dot is required and that the last extension decides.
    const std::optional<ScheduleFormat> actual = scheduleFormatOf(name);
    QCOMPARE(actual ? int(*actual) : -1, format);
}

void tst_PortSchedule::fileReplacedOnlyWhenComplete()
{
    ScopedWorkingDirectory dir;
    PortSchedules schedules;
    schedules.cycleUs = 1000;
    std::string reason;
    // Gives the first write a file with other content to replace, so the comparison shows that
    // nothing of the earlier text remains.
    std::ofstream("plan.csv") << "earlier";
    QCOMPARE(writeScheduleFile("plan.csv", schedules, ScheduleFormat::Csv, reason), 0);
    QCOMPARE(fileBytes("plan.csv"), scheduleCsv(schedules));

    // The folder does not exist and is not created for the caller; the write is refused with -4
    // and the message names the path as it was given.
    QCOMPARE(writeScheduleFile("missing/plan.json", schedules, ScheduleFormat::Json, reason), -4);
    QVERIFY2(reason.find("cannot write missing/plan.json") == 0, reason.c_str());
    // A target that cannot be replaced stays as it was, and no temporary file
    // is left behind.
    fs::create_directories("taken.json/inside");
    // The target is a directory with something in it, which a file cannot take the place of. The
    // listing at the end of the test would show a temporary file left over from this attempt.
    QCOMPARE(writeScheduleFile("taken.json", schedules, ScheduleFormat::Json, reason), -4);
    QVERIFY2(reason.find("cannot write taken.json: ") == 0, reason.c_str());
    QVERIFY(fs::is_directory("taken.json/inside"));

    // A name the user gave through a link means the file it leads to.
    fs::create_symlink("plan.csv", "chosen.csv");
    schedules.cycleUs = 2000;
    QCOMPARE(writeScheduleFile("chosen.csv", schedules, ScheduleFormat::Csv, reason), 0);
    // Moving a finished file onto the link's own name would turn the link into a plain file and
    // leave plan.csv unwritten, so the write has to follow the link first. is_symlink looks at the
    // entry itself and not at its target.
    QVERIFY(fs::is_symlink("chosen.csv"));
    QCOMPARE(fileBytes("plan.csv"), scheduleCsv(schedules));
    // The latency file goes beside the name given, not beside the file it
    // leads to.
    QCOMPARE(
        entriesOf(QStringLiteral(".")),
        (QStringList{
            "chosen-latency.csv", "chosen.csv", "plan-latency.csv", "plan.csv", "taken.json"}));
}

void tst_PortSchedule::jsonStrings_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<std::string>("quoted");
    QTest::addColumn<bool>("validUtf8");
    QTest::newRow("plain") << std::string("h1") << std::string(R"("h1")") << true;
    QTest::newRow("quote and backslash")
        << std::string(R"(a"b\c)") << std::string(R"("a\"b\\c")") << true;
    QTest::newRow("control characters") << std::string("a\nb\tc\r\b\f\x01\x1f")
                                        << std::string(R"("a\nb\tc\r\b\f\u0001\u001f")") << true;
    QTest::newRow("slash and DEL stay")
        << std::string("a/b\x7f") << std::string("\"a/b\x7f\"") << true;
    QTest::newRow("Chinese and 4-byte UTF-8 stay")
        << std::string("交换机\xf0\x9f\x98\x80") << std::string("\"交换机\xf0\x9f\x98\x80\"")
        << true;
    QTest::newRow("stray byte") << std::string("a\xff") << std::string(R"("a\ufffd")") << false;
    // One replacement is written for each bad byte, not one for the sequence: two bytes of a
    // three-byte character give two.
    QTest::newRow("truncated sequence")
        << std::string("\xe4\xb8") << std::string(R"("\ufffd\ufffd")") << false;
    // These two bytes would decode to 0x2F, the slash, which has a one-byte form. UTF-8 forbids
    // the longer spelling, so both bytes are replaced.
    QTest::newRow("overlong form")
        << std::string("\xc0\xaf") << std::string(R"("\ufffd\ufffd")") << false;
    // The bytes would decode to U+D800, a surrogate, which UTF-8 may not carry.
    QTest::newRow("surrogate") << std::string("\xed\xa0\x80")
                               << std::string(R"("\ufffd\ufffd\ufffd")") << false;
    // The bytes would decode to U+110000, one past the last code point.
    QTest::newRow("past U+10FFFF")
        << std::string("\xf4\x90\x80\x80") << std::string(R"("\ufffd\ufffd\ufffd\ufffd")") << false;
}

void tst_PortSchedule::jsonStrings()
{
    QFETCH(std::string, text);
    QFETCH(std::string, quoted);
    QFETCH(bool, validUtf8);
    QCOMPARE(jsonQuoted(text), quoted);
    // A JSON reader gives back the text (with U+FFFD for what was not UTF-8).
    const QJsonDocument doc
        = QJsonDocument::fromJson(QByteArray::fromStdString("[" + quoted + "]"));
    // The quoted text was wrapped in brackets because a QJsonDocument holds an array or an object,
    // not a bare string.
    QVERIFY(doc.isArray());
    const QString read = doc.array().at(0).toString();
    if (validUtf8)
        QCOMPARE(read, QString::fromStdString(text));
    else
        QVERIFY(read.contains(QChar(0xfffd)));
}

void tst_PortSchedule::jsonLayout()
{
    std::ostringstream out;
    JsonWriter json(out);
    json.beginObject();
    json.key("empty");
    json.beginArray();
    json.endArray();
    json.key("list");
    json.beginArray();
    json.number(-1);
    // The inline layout carries over to what is nested inside: the array under "b" is begun
    // without a layout and still stays on the same line.
    json.beginObject(JsonWriter::Layout::Inline);
    json.key("a");
    json.boolean(false);
    json.key("b");
    json.beginArray();
    json.null();
    json.text("x");
    json.endArray();
    json.endObject();
    // An empty object in the block layout closes on the line it was opened on, as the empty array
    // above does.
    json.beginObject();
    json.endObject();
    json.endArray();
    json.endObject();
    json.finish();
    QCOMPARE(out.str(), std::string(R"({
  "empty": [],
  "list": [
    -1,
    {"a": false, "b": [null, "x"]},
    {}
  ]
}
)"));
}

// No QCoreApplication is created; the tests use strings, JSON and files and need no event loop.
// The include after it brings in the meta-object code, which a Q_OBJECT class defined in a source
// file needs.
QTEST_APPLESS_MAIN(tst_PortSchedule)
#include "tst_portschedule.moc"
