// The importers: each format's small hand-made network gives exactly its
// expected input file, the converted TAS_Benchmark instances give the input
// files converted by hand, the automatic slot length, and each refusal names
// the file, the place in it and the field.

#include "enginetestsupport.h"
#include "import/importer.h"
#include "import/slotlengthchoice.h"
#include "io/inputxml.h"

#include <QtTest>

#include <optional>

using namespace vivivu;

// QFETCH and addColumn pass values through QVariant, so each of these types has to be registered
// before its first use. The macro has to stand at global scope, which is why it comes before the
// unnamed namespace.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<std::string>)
Q_DECLARE_METATYPE(std::vector<int64_t>)

namespace {

// The search goes on after the inserted text, never inside it. The "framesPerPeriod" row of
// refusals_data() needs this, because its replacement begins with the very text it replaces and a
// search from the same place would never end. The text to replace must not be empty, since an
// empty one is found at every position.
std::string replaceAll(std::string text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The name also works as a switch: refusals() compares a row's file name with it and, when they
// match, adds StreamsFile to the request. A tsnkit row that should reach the reading of its
// topology must use exactly this name.
constexpr const char *TopologyFile = "topo.csv";
constexpr const char *StreamsFile = "streams.csv";

std::string importFixture(const std::string &name)
{
    return fixturePath("import/" + name);
}

// The input file an import writes, as bytes; empty with a failure when the import is refused.
std::string importedFileBytes(const ImportRequest &request, ImportReport &report)
{
    const ImportOutcome outcome = importNetwork(request);
    // The report is handed out before the result is looked at, so a caller has it after a refusal
    // too.
    report = outcome.report;
    if (outcome.result != 0) {
        // The reason goes to the test log, because the caller's comparison would otherwise show
        // only that an empty text differs from the expected file.
        qWarning("%s", outcome.reason.c_str());
        return {};
    }
    std::string reason;
    // The path is relative, so the caller must hold a ScopedWorkingDirectory while this runs.
    if (writeInputFile("vsk_input.xml", outcome.input, reason) != 0)
        return {};
    return fileBytes("vsk_input.xml");
}

// Flattens the renames into texts that QCOMPARE can compare as one vector. The order of the report
// is kept, so the comparison checks order and count as well as names.
std::vector<std::string> renames(const ImportReport &report)
{
    std::vector<std::string> lines;
    for (const NodeRename &rename : report.renames)
        lines.push_back(rename.from + " -> " + rename.to);
    return lines;
}

} // namespace

// Qt Test calls a slot ending in _data first to fill a table, then calls the slot of the same name
// without the suffix once per row. The last two slots have no table and run once. The pairing is
// by name alone, so both must be renamed together.
class tst_Import : public QObject
{
    Q_OBJECT

private slots:
    void handMadeNetworks_data();
    void handMadeNetworks();
    void convertedInstances_data();
    void convertedInstances();
    void slotLengthChoice_data();
    void slotLengthChoice();
    void refusals_data();
    void refusals();
    void byteOrderMark();
    void parallelSwitchLinks();
};

void tst_Import::handMadeNetworks_data()
{
    // The values streamed into a row must match the columns in number, order and exact type, and
    // so must the QFETCH calls. An empty vector in the last two columns is itself a check: nothing
    // may be renamed or left out.
    QTest::addColumn<std::vector<std::string>>("files");
    QTest::addColumn<std::string>("expected");
    QTest::addColumn<std::vector<std::string>>("renamed");
    QTest::addColumn<std::vector<std::string>>("unexpressed");

    // A multicast tree, two frames per period, windows that round inward, names
    // with a comma and a quote and a duplicate, an older-schema stream, and two
    // streams the grid cannot express (their identifiers are not used up).
    QTest::newRow("tas") << std::vector<std::string>{importFixture("tas-multicast.json")}
                         << importFixture("tas-multicast.xml")
                         << std::vector<std::string>{"A,1 -> A_1", "B\"q -> B_q", "S1 -> S1_2"}
                         << std::vector<std::string>{"fractional-period", "no-whole-microsecond"};
    // Given streams first: the two files are told apart by their headers. The
    // route to 5 ties between switches 3 and 2, listed in that order: 2 wins.
    QTest::newRow("tsnkit") << std::vector<std::string>{importFixture("tsnkit-streams.csv"),
                                                        importFixture("tsnkit-topology.csv")}
                            << importFixture("tsnkit.xml") << std::vector<std::string>{}
                            << std::vector<std::string>{};
    // Hops out of order, a publish-subscribe flow routed on shortest paths,
    // units in ms and ns, defaults of the source device and of the switch.
    QTest::newRow("tsnsched") << std::vector<std::string>{importFixture("tsnsched.json")}
                              << importFixture("tsnsched.xml") << std::vector<std::string>{}
                              << std::vector<std::string>{};
}

void tst_Import::handMadeNetworks()
{
    QFETCH(std::vector<std::string>, files);
    QFETCH(std::string, expected);
    QFETCH(std::vector<std::string>, renamed);
    QFETCH(std::vector<std::string>, unexpressed);
    ScopedWorkingDirectory working;
    ImportRequest request;
    // Only the files are set. Format and slot length keep their defaults, so these rows also cover
    // telling the format from the content.
    request.files = files;
    ImportReport report;
    // This comparison has to come first, since evaluating it runs the import and fills the report
    // read below. A failing QCOMPARE returns from the function, so the checks on the report run
    // only once the bytes agree.
    QCOMPARE(importedFileBytes(request, report), fileBytes(expected));
    QCOMPARE(renames(report), renamed);
    std::vector<std::string> streams;
    // Only the identifiers of the streams left out are compared, in the order of the report.
    for (const UnexpressedStream &stream : report.unexpressed)
        streams.push_back(stream.stream);
    QCOMPARE(streams, unexpressed);
}

void tst_Import::convertedInstances_data()
{
    QTest::addColumn<std::string>("name");
    // A slot that divides all periods divides their greatest common divisor. For 1000 = 2^3 * 5^3
    // the divisors go from 10 straight to 20; 10000 = 2^4 * 5^4 has 16 as its first from 13 on;
    // 1500 = 2^2 * 3 * 5^3 has 15.
    QTest::addColumn<int64_t>("autoSlotLength");
    // The smallest slot of at least 13 us (a full frame at 1 Gbit/s) that
    // divides the periods: 1 and 2 ms give 20; 20, 50 and 100 ms give 16; 1.5
    // and 3 ms give 15.
    const std::pair<const char *, int64_t> instances[] = {{"Instance161", 20},
                                                          {"Instance3", 20},
                                                          {"Instance380", 20},
                                                          {"Instance701", 20},
                                                          {"Instance777", 16},
                                                          {"instance1000", 15}};
    // The row name is also the stem of the .json and .xml fixtures, so its spelling counts,
    // including the small first letter of the last one.
    for (const auto &[name, slotLength] : instances)
        QTest::newRow(name) << std::string(name) << slotLength;
}

// The instances were converted by hand at 200 us slots (no slotLen): the
// importer must map every node, port, path and window the same way.
void tst_Import::convertedInstances()
{
    QFETCH(std::string, name);
    QFETCH(int64_t, autoSlotLength);
    ScopedWorkingDirectory working;
    ImportRequest request;
    request.files = {importFixture("tas-benchmark/" + name + ".json")};
    request.format = ImportFormat::Tas;
    // The slot length is fixed to that of the hand conversion; an automatic one would change the
    // windows and the bytes could not match.
    request.settings.slotLengthUs = 200;
    ImportReport report;
    QCOMPARE(importedFileBytes(request, report),
             fileBytes(importFixture("tas-benchmark/" + name + ".xml")));

    // An empty optional asks the importer to choose. The rest of the request stays the same, so
    // any difference in the second import comes from the slot length alone.
    request.settings.slotLengthUs.reset();
    const ImportOutcome automatic = importNetwork(request);
    QCOMPARE(automatic.report.slotLengthUs, autoSlotLength);
    // The chosen length must also reach the input itself, as text, and not just the report.
    QCOMPARE(automatic.input.slotLen, std::optional<std::string>(std::to_string(autoSlotLength)));
}

void tst_Import::slotLengthChoice_data()
{
    // A frame's time is (frameBytes + 42) * 8 / slowestMbps microseconds. The expected slot is the
    // smallest common divisor of the periods that is at least that long. Where none is, holdsFrame
    // is false and the row still expects a slot length: for periods 300 and 500 a 1500-byte frame
    // takes 123.36 us at 100 Mbps, and the expected slot is their largest common divisor, 100.
    QTest::addColumn<std::vector<int64_t>>("periodsUs");
    QTest::addColumn<int64_t>("frameBytes");
    QTest::addColumn<int64_t>("slowestMbps");
    QTest::addColumn<int64_t>("slotLength");
    QTest::addColumn<bool>("holdsFrame");

    // 1542 + 42 bytes take 12.672 us at 1 Gbit/s: 13 does not divide 1000, 20 does.
    QTest::newRow("full frames at 1 Gbit/s") << std::vector<int64_t>{1000, 2000} << int64_t(1542)
                                             << int64_t(1000) << int64_t(20) << true;
    // 500 us periods: 20 divides them too, 25 would as well but is larger.
    QTest::newRow("500 us periods")
        << std::vector<int64_t>{500, 1000} << int64_t(1542) << int64_t(1000) << int64_t(20) << true;
    // A frame exactly filling 1 us: 83 + 42 bytes are 1000 bits.
    QTest::newRow("frame of exactly one slot")
        << std::vector<int64_t>{7} << int64_t(83) << int64_t(1000) << int64_t(1) << true;
    // 84 + 42 bytes are 1008 bits, or 1.008 us, so a slot of 1 no longer holds the frame. The only
    // other divisor of 7 is 7 itself, so the slot jumps from 1 to 7.
    QTest::newRow("one bit more") << std::vector<int64_t>{7} << int64_t(84) << int64_t(1000)
                                  << int64_t(7) << true;
    // Periods 300 and 500 share only 100, and a frame needs 124 us at 100 Mbps.
    QTest::newRow("no slot holds the frame")
        << std::vector<int64_t>{300, 500} << int64_t(1500) << int64_t(100) << int64_t(100) << false;
    // A speed of 0 gives no transmission time to fit and must not end in a division by zero. The
    // smallest divisor, 1, is expected and counts as holding the frame.
    QTest::newRow("no link speed")
        << std::vector<int64_t>{1000, 1500} << int64_t(1500) << int64_t(0) << int64_t(1) << true;
    // A prime period beyond the largest slot: only 1 divides it within range.
    QTest::newRow("period of a large prime")
        << std::vector<int64_t>{1000003} << int64_t(1500) << int64_t(1000) << int64_t(1) << false;
    // Without periods there is nothing to divide, and the expected length is a fixed 200.
    QTest::newRow("no streams") << std::vector<int64_t>{} << int64_t(0) << int64_t(1000)
                                << int64_t(200) << true;
}

void tst_Import::slotLengthChoice()
{
    QFETCH(std::vector<int64_t>, periodsUs);
    QFETCH(int64_t, frameBytes);
    QFETCH(int64_t, slowestMbps);
    QFETCH(int64_t, slotLength);
    QFETCH(bool, holdsFrame);
    const SlotLengthChoice choice = chooseSlotLength(periodsUs, frameBytes, slowestMbps);
    QCOMPARE(choice.us, slotLength);
    QCOMPARE(choice.holdsLargestFrame, holdsFrame);
    // Unlike the reason of a refusal, this one is filled for every choice, good or bad. Its
    // wording is left open.
    QVERIFY(!choice.reason.empty());
}

void tst_Import::refusals_data()
{
    // The reason column holds only the beginning of the expected text, so a row may stop before
    // details it does not want to pin down. JSON places are written as a path from $, CSV places
    // as the line number and the column name.
    QTest::addColumn<std::string>("fileName");
    QTest::addColumn<std::string>("content");
    QTest::addColumn<std::string>("reason");

    // A sound network shared by the TAS rows: T reaches L through the bridge S, over Link0-1/P and
    // then Link1-1/P. It is a fragment without its outer braces, which tasWith() adds, so that
    // each row varies only its streams.
    const std::string tasNodes = R"("nodes": [{"name": "T", "isBridge": false},
                 {"name": "L", "isBridge": false}, {"name": "S", "isBridge": true}],
        "links/ports": [{"name": "Link0-1/P", "source": "T", "destination": "S", "transmissionRate": 0.125},
                        {"name": "Link1-1/P", "source": "S", "destination": "L", "transmissionRate": 0.125}])";
    const auto tasWith = [&](const std::string &stream) {
        return "{" + tasNodes + R"(, "streams": [)" + stream + "]}";
    };
    // A stream without a fault. It is the base of the crowded row, and it stands before a faulty
    // stream to show that the reason counts to $.streams[1].
    const std::string goodStream = R"({"name": "s", "period": 1000, "maxFrameSize": 64,
        "talker": "T", "listeners": ["L"], "path": ["Link0-1/P", "Link1-1/P"]})";
    // The line break after the bracket puts the stray comma on the second line, which the reason
    // must name.
    QTest::newRow("tas: not JSON")
        << std::string("t.json") << std::string("{\"links/ports\": [\n,]}")
        << std::string("t.json:2: not JSON");
    // A number beyond the range of a double is no parse error of the JSON
    // reader's but a range error: refused all the same.
    QTest::newRow("tas: a number beyond any range")
        << std::string("t.json") << tasWith(R"({"name": "s", "period": 1e999})")
        << std::string("t.json: not JSON: ");
    QTest::newRow("tas: node without isBridge")
        << std::string("t.json")
        << std::string(R"({"nodes": [{"name": "T"}], "links/ports": [], "streams": []})")
        << std::string("t.json: $.nodes[0].isBridge: missing");
    QTest::newRow("tas: port name without its direction")
        << std::string("t.json")
        << std::string(
               R"({"nodes": [{"name": "T", "isBridge": false}, {"name": "S", "isBridge": true}],
               "links/ports": [{"name": "Link0-3/P", "source": "T", "destination": "S",
                                "transmissionRate": 0.125}], "streams": []})")
        << std::string("t.json: $.links/ports[0].name: \"Link0-3/P\" is not of the form");
    QTest::newRow("tas: unknown port in a path")
        << std::string("t.json")
        << tasWith(R"({"name": "s", "period": 1000, "maxFrameSize": 64, "talker": "T",
                       "listeners": ["L"], "path": ["Link0-1/P", "Link9-1/P"]})")
        << std::string(
               "t.json: $.streams[0].path[1]: \"Link9-1/P\" names no port of $.links/ports");
    // Link1-1/P leaves S, but S is reached only by the hop listed after it, so the first entry of
    // the path is the one blamed.
    QTest::newRow("tas: hops out of order")
        << std::string("t.json")
        << tasWith(R"({"name": "s", "period": 1000, "maxFrameSize": 64, "talker": "T",
                       "listeners": ["L"], "path": ["Link1-1/P", "Link0-1/P"]})")
        << std::string("t.json: $.streams[0].path[0]: \"Link1-1/P\" leaves a node that the "
                       "earlier hops do not reach");
    QTest::newRow("tas: listener off the path")
        << std::string("t.json")
        << tasWith(R"({"name": "s", "period": 1000, "maxFrameSize": 64, "talker": "T",
                       "listeners": ["L"], "path": ["Link0-1/P"]})")
        << std::string(
               "t.json: $.streams[0].listeners[0]: \"L\" is not reached by the stream's path");
    QTest::newRow("tas: listener twice")
        << std::string("t.json")
        << tasWith(R"({"name": "s", "period": 1000, "maxFrameSize": 64, "talker": "T",
                       "listeners": ["L", "L"], "path": ["Link0-1/P", "Link1-1/P"]})")
        << std::string("t.json: $.streams[0].listeners[1]: \"L\" is listed twice");
    // 16 streams of the most frames per period a stream may have.
    std::string crowded = goodStream;
    // The count starts at 1 because the text already holds one stream. All 16 are needed: 15 *
    // 65536 = 983040 would stay below the limit of 1000000, while 16 * 65536 = 1048576 passes it.
    for (int i = 1; i < 16; ++i)
        crowded += ", " + goodStream;
    QTest::newRow("tas: more flows than a network can plan")
        << std::string("t.json")
        << tasWith(replaceAll(
               crowded, R"("period": 1000,)", R"("period": 1000, "framesPerPeriod": 65536,)"))
        << std::string("t.json: the streams have 1048576 frames per period, more than the 1000000");
    // The second stream also lacks its frame size, listeners and path; the row expects the period
    // to be what is named.
    QTest::newRow("tas: period as text")
        << std::string("t.json")
        << tasWith(goodStream + R"(, {"name": "x", "talker": "T", "period": "1000"})")
        << std::string("t.json: $.streams[1].period: is string, not a number");
    QTest::newRow("tas: unknown talker")
        << std::string("t.json")
        << tasWith(R"({"name": "s", "period": 1000, "maxFrameSize": 64, "talker": "Q"})")
        << std::string("t.json: $.streams[0].talker: \"Q\" names no node of $.nodes");

    QTest::newRow("tsnkit: rate not a number")
        << std::string("topo.csv")
        << std::string("link,q_num,rate,t_proc,t_prop\n\"(0, 1)\",8,1,0,0\n\"(1, 2)\",8,1e,0,0\n")
        << std::string("topo.csv:3: rate: \"1e\" is not a number");
    // 2e6 is well-formed, so this is refused for its range and not for its spelling.
    QTest::newRow("tsnkit: rate beyond any link")
        << std::string("topo.csv")
        << std::string("link,q_num,rate,t_proc,t_prop\n\"(0, 1)\",8,2e6,0,0\n")
        << std::string("topo.csv:2: rate: is more than 1000000 bit/ns");
    QTest::newRow("tsnkit: an expression is not a number")
        << std::string("topo.csv")
        << std::string("link,q_num,rate,t_proc,t_prop\n\"(0, 1)\",8,__import__('os'),0,0\n")
        << std::string("topo.csv:2: rate: \"__import__('os')\" is not a number");
    // The open quote takes in the rest of the file, line break included, yet the reason must name
    // the line where it was opened.
    QTest::newRow("tsnkit: quote left open")
        << std::string("topo.csv")
        << std::string("link,q_num,rate,t_proc,t_prop\n\"(0, 1),8,1,0,0\n")
        << std::string("topo.csv:2: a quote is never closed");
    QTest::newRow("tsnkit: a field short")
        << std::string("topo.csv")
        << std::string("link,q_num,rate,t_proc,t_prop\n\"(0, 1)\",8,1,0\n")
        << std::string("topo.csv:2: record: 4 fields, expected 5");
    // The name must differ from TopologyFile, or refusals() would add the streams file whose
    // absence this row is about.
    QTest::newRow("tsnkit: one file")
        << std::string("t.csv") << std::string("link,q_num,rate,t_proc,t_prop\n")
        << std::string("t.csv: a tsnkit network is two files, its "
                       "topology and its streams");

    // The counterpart of tasNodes for TSNsched: devices a and b on the two ports of switch s,
    // again without the outer braces.
    const std::string tsnschedNodes = R"("devices": [{"name": "a"}, {"name": "b"}],
        "switches": [{"name": "s", "ports": [{"connectsTo": "a"}, {"connectsTo": "b"}]}])";
    QTest::newRow("tsnsched: port to nowhere")
        << std::string("n.json")
        << std::string(R"({"devices": [{"name": "a"}], "switches": [{"name": "s",
               "ports": [{"connectsTo": "z"}]}], "flows": []})")
        << std::string(
               "n.json: $.switches[0].ports[0].connectsTo: \"z\" names no device or switch");
    QTest::newRow("tsnsched: unknown unit")
        << std::string("n.json")
        << "{" + tsnschedNodes + R"(, "flows": [{"name": "f", "sourceDevice": "a",
               "endDevices": ["b"], "packetSize": 64, "packetPeriodicity": 1,
               "packetPeriodicityUnit": "fortnight"}]})"
        << std::string("n.json: $.flows[0].packetPeriodicityUnit: \"fortnight\" is not a unit "
                       "this import knows");
    QTest::newRow("tsnsched: no period anywhere")
        << std::string("n.json")
        << "{" + tsnschedNodes + R"(, "flows": [{"name": "f", "sourceDevice": "a",
               "endDevices": ["b"], "packetSize": 64}]})"
        << std::string("n.json: $.flows[0].packetPeriodicity: missing (and no "
                       "defaultPacketPeriodicity of its source device)");
    // The only hop ends at s, one short of the end device b.
    QTest::newRow("tsnsched: hops that miss the end device")
        << std::string("n.json")
        << "{" + tsnschedNodes + R"(, "flows": [{"name": "f", "sourceDevice": "a",
               "endDevices": ["b"], "packetSize": 64, "packetPeriodicity": 100,
               "hops": [{"currentNodeName": "a", "nextNodeName": "s"}]}]})"
        << std::string("n.json: $.flows[0].hops: the hops do not reach b");

    QTest::newRow("unknown format") << std::string("x.txt") << std::string("hello\n")
                                    << std::string("x.txt: not a TAS_Benchmark instance, a tsnkit "
                                                   "CSV file or a TSNsched input (give the format "
                                                   "with --format)");
}

void tst_Import::refusals()
{
    QFETCH(std::string, fileName);
    QFETCH(std::string, content);
    QFETCH(std::string, reason);
    ScopedWorkingDirectory working;
    writeFileBytes(fileName, content);
    ImportRequest request;
    request.files = {fileName};
    // A topology goes with a streams file that is fine: the topology is read first.
    if (fileName == TopologyFile) {
        // The header alone makes a valid file with no streams, so any refusal must come from the
        // topology.
        writeFileBytes(StreamsFile, "stream,src,dst,size,period,deadline,jitter\n");
        request.files.push_back(StreamsFile);
    }
    const ImportOutcome outcome = importNetwork(request);
    QCOMPARE(outcome.result, -1);
    // Only as much of the reason is compared as the row gives. A shorter reason is no error for
    // substr() and simply compares unequal. As QString, both texts are printed when they differ.
    QCOMPARE(QString::fromStdString(outcome.reason.substr(0, reason.size())),
             QString::fromStdString(reason));
}

// Files saved with a UTF-8 byte order mark read as without: tsnkit's headers
// are still found.
void tst_Import::byteOrderMark()
{
    ScopedWorkingDirectory working;
    // The three bytes that encode U+FEFF in UTF-8. Left in place, they would become part of the
    // first column name, and the header would match neither kind of file.
    const std::string mark = "\xEF\xBB\xBF";
    writeFileBytes("topology.csv", mark + fileBytes(importFixture("tsnkit-topology.csv")));
    writeFileBytes("streams.csv", mark + fileBytes(importFixture("tsnkit-streams.csv")));
    ImportRequest request;
    request.files = {"streams.csv", "topology.csv"};
    ImportReport report;
    // The expected file is that of the "tsnkit" row, where the fixtures have no mark added, so the
    // mark may not change a single byte of the output.
    QCOMPARE(importedFileBytes(request, report), fileBytes(importFixture("tsnkit.xml")));
}

// Both switches list each of their two links: two links, not three or four.
void tst_Import::parallelSwitchLinks()
{
    ScopedWorkingDirectory working;
    // Switch s lists a, t and t; switch t lists s, s and b. The two parallel links thus appear as
    // four port entries, two on each side, that have to be paired off. The empty list of flows
    // must not cause a refusal.
    writeFileBytes("n.json", R"({"devices": [{"name": "a"}, {"name": "b"}],
        "switches": [{"name": "s", "ports": [{"connectsTo": "a"}, {"connectsTo": "t"}, {"connectsTo": "t"}]},
                     {"name": "t", "ports": [{"connectsTo": "s"}, {"connectsTo": "s"}, {"connectsTo": "b"}]}],
        "flows": []})");
    ImportRequest request;
    request.files = {"n.json"};
    const ImportOutcome outcome = importNetwork(request);
    QCOMPARE(outcome.result, 0);
    // The six port entries make four links: a to s, two between s and t, and t to b. Taking the
    // parallel pair for one link would give three, and a link per entry six.
    QCOMPARE(outcome.input.links.size(), size_t(4));
    // Each switch keeps one port per entry, and the counts are texts. The indexes rely on the
    // switches coming out in the order of the file, s before t.
    QCOMPARE(outcome.input.switches.at(0).portnum, std::string("3"));
    QCOMPARE(outcome.input.switches.at(1).portnum, std::string("3"));
}

// Supplies main() with a QCoreApplication, so the tests need no display. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Import)
#include "tst_import.moc"
