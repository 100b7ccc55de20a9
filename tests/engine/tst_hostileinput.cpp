// The engine under hostile and extreme input: inputs that once crashed, hung,
// exhausted the memory or gave a wrong result, as a user's tools or a damaged
// file would present them. Each ends with a documented result code and a
// reason a user can act on, for both planners. Small ones are written here as
// files; large ones are generated.

#include "enginetestsupport.h"
#include "hsfixture.h"
#include "io/inputxml.h"
#include "io/outputxml.h"
#include "plan/ttplanner.h"
#include "preprocess/ttpreprocessor.h"

#include <QtTest>

#include <filesystem>
#include <fstream>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

using namespace vivivu;

namespace {

struct Expected
{
    int code = 0;
    std::string reason; // a part of the reason; empty after success
};

struct Case
{
    // Writes the working files: an input file, or only an intermediate file.
    std::function<void()> write;
    bool fromIntermediate = false;
    Expected preprocessing; // when the case starts from the input file
    Expected conflictResolution;
    Expected search;
};

constexpr int32_t Largest = std::numeric_limits<int32_t>::max();

std::string window(int64_t start, int64_t end)
{
    return "[" + std::to_string(start) + "," + std::to_string(end) + "]";
}

HsBridge bridge(int node, int outport, const std::string &win)
{
    return HsBridge{node, 1, outport, win};
}

void writeInput(const InputFileTexts &input)
{
    std::filesystem::create_directories("ResourceXML");
    std::string reason;
    if (writeInputFile("ResourceXML/vsk_input.xml", input, reason) != 0)
        qFatal("cannot write the input: %s", reason.c_str());
}

HostTexts host(const std::string &name, int id)
{
    return {name, std::to_string(id), "00:00:00:00:00:01", "1500", "4"};
}

SwitchTexts switchNode(const std::string &name, int id, int buffernum)
{
    return {name, std::to_string(id), "00:00:00:00:00:02", "8", "1500", std::to_string(buffernum)};
}

LinkTexts link(const std::string &a, int aPort, const std::string &b, int bPort)
{
    return {a, b, std::to_string(aPort), std::to_string(bPort), "1000"};
}

FlowTexts flow(int id,
               const std::string &period,
               int vlid,
               const std::string &talker,
               WindowBoundTexts txwin,
               std::vector<ListenerTexts> listeners)
{
    FlowTexts f;
    f.type = "TT";
    f.flowID = std::to_string(id);
    f.period = period;
    f.size = "64";
    f.vlid = std::to_string(vlid);
    f.talkerName = talker;
    f.txwin = std::move(txwin);
    f.listeners = std::move(listeners);
    return f;
}

// h1 -> s0 -> s1 -> ... -> h2 through `switches` switches with the buffer
// count given, as virtual link 1.
InputFileTexts line(int switches, int buffernum)
{
    InputFileTexts input;
    input.hosts = {host("h1", 1), host("h2", 2)};
    std::vector<std::string> path{"h1"};
    for (int i = 0; i < switches; ++i) {
        const std::string name = "s" + std::to_string(i);
        input.switches.push_back(switchNode(name, 10 + i, buffernum));
        input.links.push_back(link(path.back(), path.size() == 1 ? 1 : 2, name, 1));
        path.push_back(name);
    }
    input.links.push_back(link(path.back(), 2, "h2", 1));
    path.push_back("h2");
    input.virtualLinks.push_back({"1", {path}});
    return input;
}

// h0 -> s1 -> h1 as virtual link 1, and on it one flow per entry: its period
// and its talker's and listener's windows, in microseconds.
struct FlowSpec
{
    std::string period;
    WindowBoundTexts txwin;
    WindowBoundTexts rxwin;
};

InputFileTexts onePath(const std::vector<FlowSpec> &flows, int listeners = 1)
{
    InputFileTexts input;
    input.hosts.push_back(host("h0", 1));
    input.switches.push_back(switchNode("s1", 1000, 4));
    input.links.push_back(link("h0", 1, "s1", 1));
    VirtualLinkTexts vl{"1", {}};
    for (int i = 1; i <= listeners; ++i) {
        const std::string name = "h" + std::to_string(i);
        input.hosts.push_back(host(name, 1 + i));
        input.links.push_back(link("s1", 1 + i, name, 1));
        vl.datapaths.push_back({"h0", "s1", name});
    }
    input.virtualLinks.push_back(vl);
    for (size_t f = 0; f < flows.size(); ++f) {
        std::vector<ListenerTexts> to;
        for (int i = 1; i <= listeners; ++i)
            to.push_back({"h" + std::to_string(i), flows[f].rxwin});
        input.flows.push_back(flow(int(f + 1), flows[f].period, 1, "h0", flows[f].txwin, to));
    }
    return input;
}

// A figure of /proc/self/status in bytes ("VmRSS", "VmHWM"); -1 without it.
long long statusBytes(const std::string &name)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, name.size() + 1, name + ":") == 0)
            return std::stoll(line.substr(name.size() + 1)) * 1024;
    }
    return -1;
}

// How much resident memory reading the input file adds at its peak, measured
// in a child process whose high-water mark starts at what it holds; -1 when
// the system cannot tell.
long long inputReadingPeak(size_t &flowsRead)
{
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        long long figures[2] = {-1, 0};
        if (std::ofstream("/proc/self/clear_refs") << "5") {
            const long long before = statusBytes("VmRSS");
            InputFileTexts input;
            std::string reason;
            if (readInputFile("ResourceXML/vsk_input.xml", input, reason) == 0)
                figures[0] = statusBytes("VmHWM") - before;
            figures[1] = (long long)input.flows.size();
        }
        _exit(write(fds[1], figures, sizeof figures) == sizeof figures ? 0 : 1);
    }
    close(fds[1]);
    long long figures[2] = {-1, 0};
    const bool got = read(fds[0], figures, sizeof figures) == sizeof figures;
    close(fds[0]);
    waitpid(child, nullptr, 0);
    flowsRead = size_t(figures[1]);
    return got ? figures[0] : -1;
}

} // namespace

Q_DECLARE_METATYPE(Case)
Q_DECLARE_METATYPE(std::function<void()>)
Q_DECLARE_METATYPE(std::string)

class tst_HostileInput : public QObject
{
    Q_OBJECT

private slots:
    void endsWithAReason_data();
    void endsWithAReason();
    void longTextsQuotedInPart_data();
    void longTextsQuotedInPart();
    void fuzzFindings_data();
    void fuzzFindings();
    void flowsOfOtherTypesCostOnlyTheirText();
};

void tst_HostileInput::endsWithAReason_data()
{
    QTest::addColumn<Case>("c");

    // B times the bridges of the path passes 2^31: the windows must not wrap.
    QTest::newRow("a buffer bound beyond 32 bits along a long path")
        << Case{[] {
                    InputFileTexts input = line(32770, 65535);
                    input.flows.push_back(
                        flow(1, "10000000", 1, "h1", {"0", "1000"}, {{"h2", {"0", "10000000"}}}));
                    writeInput(input);
                },
                false,
                {0, ""},
                {0, ""},
                {0, ""}};

    // A slot table to the largest slot number, once laid out in full.
    QTest::newRow("two instances at the largest slot") << Case{
        [] {
            HsFixture hs;
            const std::string top = window(Largest, Largest);
            for (int flow = 1; flow <= 2; ++flow)
                hs.instance(flow, 0, {{1, 1, top, {bridge(10, 2, top)}, 19 + flow, 1, top}});
            hs.write();
        },
        true,
        {},
        {-3, "the search for a free slot in its window [2147483647,2147483647] ran past the last"},
        {-3, "impossible even alone"}};

    QTest::newRow("one window over every slot number")
        << Case{[] {
                    HsFixture hs;
                    const std::string all = window(0, Largest);
                    hs.instance(1, 0, {{1, 1, all, {bridge(10, 2, all)}, 20, 1, all}});
                    hs.write();
                },
                true,
                {},
                {-3, "plan check failed: a bridge transmits before the slot after it receives"},
                {0, ""}};

    const FlowSpec everySlot{"2147483647", {"0", "2147483647"}, {"0", "2147483647"}};
    QTest::newRow("200 flows with windows over every slot number")
        << Case{[everySlot] { writeInput(onePath(std::vector<FlowSpec>(200, everySlot))); },
                false,
                {0, ""},
                {0, ""},
                {0, ""}};

    // 1000 talkers with two flows each near the largest slot: a thousand
    // iterations, each of which once laid out a slot table to that slot.
    QTest::newRow("2000 flows from 1000 talkers near the largest slot")
        << Case{[] {
                    InputFileTexts input;
                    input.hosts.push_back(host("hL", 1));
                    input.switches.push_back(switchNode("s1", 5000, 4));
                    input.links.push_back(link("s1", 1, "hL", 1));
                    for (int i = 0; i < 1000; ++i) {
                        const std::string name = "h" + std::to_string(i);
                        input.hosts.push_back(host(name, 2 + i));
                        input.links.push_back(link(name, 1, "s1", 2 + i));
                        input.virtualLinks.push_back({std::to_string(1 + i), {{name, "s1", "hL"}}});
                        for (int k = 0; k < 2; ++k)
                            input.flows.push_back(flow(1 + 2 * i + k,
                                                       "2147483600",
                                                       1 + i,
                                                       name,
                                                       {"2147000000", "2147483647"},
                                                       {{"hL", {"2147000000", "2147483647"}}}));
                    }
                    writeInput(input);
                },
                false,
                {0, ""},
                {0, ""},
                {0, ""}};

    // One virtual link of 50 paths: 65,537 instances would write an
    // intermediate file of gigabytes.
    QTest::newRow("more hops than can be planned") << Case{
        [] {
            writeInput(onePath(
                {{"200", {"0", "200"}, {"0", "1000"}}, {"13107200", {"200", "400"}, {"0", "1000"}}},
                50));
        },
        false,
        {-1,
         "the 65537 instances of the flows have 9830550 hops on their paths (talkers, bridges and "
         "listeners); at most 1000000 can be planned"},
        {},
        {}};

    // Conflict resolution at one port of 16,385 instances: once a scan of
    // every later instance for each.
    QTest::newRow("16385 instances at one port")
        << Case{[] {
                    writeInput(onePath({{"200", {"0", "200"}, {"0", "800"}},
                                        {"3276800", {"0", "200"}, {"0", "800"}}}));
                },
                false,
                {0, ""},
                {-3, "flow 2 seq 0 at node 1 port 1: no free slot in its window [0,0]"},
                {-3, "port overload at node 1 port 1: 2 instances need slots 0..0"}};

    // The reason of an overload: once quadratic in the instances at the port.
    QTest::newRow("32769 instances overloading one port")
        << Case{[] {
                    writeInput(onePath({{"200", {"0", "200"}, {"0", "800"}},
                                        {"200", {"0", "200"}, {"0", "800"}},
                                        {"3276800", {"0", "200"}, {"0", "800"}}}));
                },
                false,
                {0, ""},
                {-3, "no free slot in its window"},
                {-3, "port overload at node 1 port 1: 32769 instances need slots 0..16383"}};

    // Narrowing a hop shared by the paths of a flow: once quadratic in the
    // length of the path.
    QTest::newRow("a path of 60000 switches")
        << Case{[] {
                    InputFileTexts input = line(60000, 4);
                    input.flows.push_back(
                        flow(1, "100000000", 1, "h1", {"0", "1000"}, {{"h2", {"0", "100000000"}}}));
                    writeInput(input);
                },
                false,
                {0, ""},
                {0, ""},
                {0, ""}};

    // The talker at the largest slot: the frame has no later slot to move on to.
    QTest::newRow("a talker at the largest slot") << Case{
        [] {
            HsFixture hs;
            const std::string top = window(Largest, Largest);
            hs.instance(1, 0, {{1, 1, top, {bridge(10, 2, top)}, 20, 1, top}});
            hs.instance(
                2, 0, {{1, 1, window(Largest - 1, Largest), {bridge(10, 3, top)}, 21, 1, top}});
            hs.write();
        },
        true,
        {},
        {-3, "plan check failed: a bridge transmits before the slot after it receives"},
        {-3, "impossible even alone"}};

    // Windows that end at the largest slot number, and a slot table that
    // reaches it.
    QTest::newRow("windows ending at the largest slot")
        << Case{[] {
                    HsFixture hs;
                    hs.cycle("4294967295");
                    for (int flow = 1; flow <= 2; ++flow)
                        hs.instance(flow,
                                    0,
                                    {{1,
                                      1,
                                      window(Largest - 7, Largest - 3),
                                      {bridge(10, 2, window(Largest - 6, Largest))},
                                      19 + flow,
                                      1,
                                      window(Largest - 6, Largest)}});
                    hs.write();
                },
                true,
                {},
                {0, ""},
                {0, ""}};

    // Once planned without a reason by the one planner and searched for
    // minutes by the other.
    QTest::newRow("a path through one port twice")
        << Case{[] {
                    HsFixture hs;
                    for (int seq = 0; seq < 1001; ++seq)
                        hs.instance(1,
                                    seq,
                                    {{1,
                                      1,
                                      "[0,1000000]",
                                      {bridge(10, 2, "[1,1000000]"),
                                       bridge(11, 2, "[2,1000000]"),
                                       bridge(10, 2, "[3,1000000]")},
                                      20,
                                      1,
                                      "[4,1000000]"}});
                    hs.write();
                },
                true,
                {},
                {-1, "flow 1 seq 0: a path passes node 10 port 2 twice"},
                {-1, "flow 1 seq 0: a path passes node 10 port 2 twice"}};

    // With B = 1 the two paths reach listener 20 one bridge apart, so its two
    // last bridges cannot transmit in one slot; propagation once closed in on
    // that one slot per round across windows of two billion slots.
    QTest::newRow("paths that cannot meet at their listener") << Case{
        [] {
            HsFixture hs;
            const std::string wide = "[0,2000000000]";
            for (int seq = 0; seq < 20; ++seq)
                hs.instance(
                    1,
                    seq,
                    {{1, 1, wide, {bridge(10, 2, wide)}, 20, 1, wide, 1},
                     {1, 1, wide, {bridge(11, 2, wide), bridge(12, 2, wide)}, 20, 1, wide, 1}});
            hs.write();
        },
        true,
        {},
        {-3, "plan check failed: "},
        {-3,
         "instances are impossible even alone, e.g. flow 1 seq 0: its windows are incompatible"}};

    QTest::newRow("a window bound beyond 32 bits") << Case{
        [] {
            HsFixture hs;
            hs.instance(1, 0, {{1, 1, "[0,4294967296]", {bridge(10, 2, "[1,9]")}, 20, 1, "[1,9]"}});
            hs.write();
        },
        true,
        {},
        {-1, "flow 1 seq 0: a talker schedtxwin \"[0,4294967296]\" does not fit the slot numbers"},
        {-1, "does not fit the slot numbers"}};
}

void tst_HostileInput::endsWithAReason()
{
    QFETCH(Case, c);
    ScopedWorkingDirectory wd;
    c.write();
    if (!c.fromIntermediate) {
        TTPreprocessor pre;
        QCOMPARE(pre.run(), c.preprocessing.code);
        QVERIFY2(pre.reason.find(c.preprocessing.reason) != std::string::npos, pre.reason.c_str());
        QCOMPARE(pre.reason.empty(), c.preprocessing.code == 0);
        if (c.preprocessing.code != 0)
            return;
    }
    for (const auto &[kind, expected] :
         {std::pair{PlannerKind::ConflictResolution, c.conflictResolution},
          std::pair{PlannerKind::Search, c.search}}) {
        std::filesystem::remove("OutputXML/vsk_output.xml");
        TTPlanner planner;
        planner.options.kind = kind;
        const int code = planner.run();
        const std::string what
            = (kind == PlannerKind::Search ? "search: " : "conflict resolution: ") + planner.reason;
        QVERIFY2(code == expected.code, what.c_str());
        QVERIFY2(planner.reason.find(expected.reason) != std::string::npos, what.c_str());
        QVERIFY2(planner.reason.empty() == (expected.code == 0), what.c_str());
        QCOMPARE(std::filesystem::exists("OutputXML/vsk_output.xml"), expected.code == 0);
    }
}

void tst_HostileInput::longTextsQuotedInPart_data()
{
    QTest::addColumn<std::function<void()>>("write");
    QTest::addColumn<std::string>("reason");

    // Once the whole path was joined into the reason of every unknown name:
    // twelve minutes for a million of them.
    std::string path = "h1";
    for (int i = 0; i < 1000000; ++i)
        path += ",n" + std::to_string(i);
    QTest::newRow("a data path of a million unknown nodes") << std::function<void()>([] {
        InputFileTexts input = line(1, 4);
        std::vector<std::string> &names = input.virtualLinks.front().datapaths.front();
        names.erase(names.begin() + 1, names.end());
        for (int i = 0; i < 1000000; ++i)
            names.push_back("n" + std::to_string(i));
        writeInput(input);
    }) << "virtual link 1: data path \"" + path.substr(0, 200) + "…\" names unknown node \"n0\"";

    // Two bytes of UTF-8 apiece: the quote ends after 200 of them, not inside one.
    std::string name;
    for (int i = 0; i < 2000000; ++i)
        name += "ü";
    const auto characters = [&name](size_t count) {
        return name.substr(0, 2 * count);
    };
    QTest::newRow("a node name of four megabytes in a data path")
        << std::function<void()>([name] {
               InputFileTexts input = line(1, 4);
               input.virtualLinks.front().datapaths.front().at(1) = name;
               writeInput(input);
           })
        << "virtual link 1: data path \"h1," + characters(197) + "…\" names unknown node \""
               + characters(200) + "…\"";
    QTest::newRow("a host name of four megabytes") << std::function<void()>([name] {
        InputFileTexts input = line(1, 4);
        input.hosts.front().hostname = name;
        input.hosts.back().nodeID = input.hosts.front().nodeID;
        writeInput(input);
    }) << "two nodes have nodeID 1: host \"" + characters(200) + "…\" and host \"h2\"";
    QTest::newRow("a window text of a megabyte") << std::function<void()>([] {
        InputFileTexts input = line(1, 4);
        input.flows.push_back(flow(1,
                                   "1000",
                                   1,
                                   "h1",
                                   {std::string(1000000, 'x') + "]", "1000"},
                                   {{"h2", {"0", "1000"}}}));
        writeInput(input);
    }) << "flow 1: talker window \"[" + std::string(199, 'x') + "…\" is not of the form [lo,hi]";
    QTest::newRow("a period of a million digits")
        << std::function<void()>([] {
               InputFileTexts input = line(1, 4);
               input.flows.push_back(flow(
                   1, std::string(1000000, '9'), 1, "h1", {"0", "1000"}, {{"h2", {"0", "1000"}}}));
               writeInput(input);
           })
        << "flow 1: period \"" + std::string(200, '9')
               + "…\" is out of range (1 to 4294967295 microseconds)";
}

// A reason quotes at most 200 characters of a name, path or number text, so
// that a text of megabytes still gives a message a person can read.
void tst_HostileInput::longTextsQuotedInPart()
{
    QFETCH(std::function<void()>, write);
    QFETCH(std::string, reason);
    ScopedWorkingDirectory wd;
    write();
    TTPreprocessor pre;
    QCOMPARE(pre.run(), -1);
    QCOMPARE(pre.reason, reason);
}

// What the fuzz targets found, kept as their files: each must end with a
// documented result and a reason, and a plan that reads back.
void tst_HostileInput::fuzzFindings_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("fromIntermediate");
    int rows = 0;
    for (const bool intermediate : {false, true}) {
        const QDir dir(QString::fromStdString(
            fixturePath(intermediate ? "fuzz/intermediatefile" : "fuzz/inputfile")));
        const QStringList files = dir.entryList(QDir::Files, QDir::Name);
        for (const QString &name : files) {
            QTest::newRow(qPrintable(name)) << dir.filePath(name) << intermediate;
            ++rows;
        }
    }
    if (rows == 0)
        QSKIP("no fuzz findings kept");
}

void tst_HostileInput::fuzzFindings()
{
    QFETCH(QString, file);
    QFETCH(bool, fromIntermediate);
    ScopedWorkingDirectory wd;
    const std::string target
        = fromIntermediate ? "OutputXML/vsk_hs.xml" : "ResourceXML/vsk_input.xml";
    std::filesystem::create_directories(std::filesystem::path(target).parent_path());
    std::filesystem::copy_file(file.toStdString(), target);
    if (!fromIntermediate) {
        TTPreprocessor pre;
        const int code = pre.run();
        QVERIFY2(code <= 0 && code >= -4, pre.reason.c_str());
        QCOMPARE(pre.reason.empty(), code == 0);
        if (code != 0)
            return;
    }
    for (const PlannerKind kind : {PlannerKind::ConflictResolution, PlannerKind::Search}) {
        std::filesystem::remove("OutputXML/vsk_output.xml");
        TTPlanner planner;
        planner.options.kind = kind;
        planner.options.timeLimitSeconds = 2;
        const int code = planner.run();
        QVERIFY2(code <= 0 && code >= -4, planner.reason.c_str());
        QCOMPARE(planner.reason.empty(), code == 0);
        if (code != 0)
            continue;
        PlanFile plan;
        std::string reason;
        QCOMPARE(readPlanFile("OutputXML/vsk_output.xml", plan, reason), 0);
        QCOMPARE(plan.instances.size(), planner.TTStreamInstanceList.size());
    }
}

// Only time-triggered flows are planned: tens of thousands of other flows once
// cost their whole document, more than ten times the file.
void tst_HostileInput::flowsOfOtherTypesCostOnlyTheirText()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer keeps freed memory resident");
#endif
    ScopedWorkingDirectory wd;
    InputFileTexts input = onePath({{"1000", {"0", "200"}, {"400", "1000"}}});
    FlowTexts other = input.flows.front();
    other.type = "RC";
    input.flows.resize(60000, other);
    input.flows.front().type = "TT";
    writeInput(input);
    const auto fileBytes = (long long)std::filesystem::file_size("ResourceXML/vsk_input.xml");

    size_t flowsRead = 0;
    const long long peak = inputReadingPeak(flowsRead);
    if (peak < 0)
        QSKIP("the system does not tell a process's peak memory");
    QVERIFY2(peak < 2 * fileBytes,
             qPrintable(QStringLiteral("reading a file of %1 MB took %2 MB")
                            .arg(fileBytes >> 20)
                            .arg(peak >> 20)));
    QCOMPARE(flowsRead, size_t(1));
}

QTEST_GUILESS_MAIN(tst_HostileInput)
#include "tst_hostileinput.moc"
