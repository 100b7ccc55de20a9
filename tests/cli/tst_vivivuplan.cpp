// The command-line planner as a script uses it: exit status, summary line,
// messages and reasons (or one JSON object), the removal of an earlier run's
// files, and the options.

#include "enginetestsupport.h"
#include "inputfixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <sys/resource.h>

#include <filesystem>
#include <fstream>

Q_DECLARE_METATYPE(std::string)

namespace {

namespace fs = std::filesystem;

// Rows carry these values as int, so QFETCH needs no metatype for the enum; the tests cast back
// with Network(network) before calling prepare().
enum class Network {
    None,
    Multicast,
    UnreasonableWindow,
    UnknownNode,
    Crowded,
    LongWait,
    Overloaded,
    DriftingPeriod
};

// Puts the input into the current directory under relative names such as "ResourceXML", so a
// ScopedWorkingDirectory must exist before the call. The small two-host network in `f` reaches the
// disk only for cases that break out of the switch; cases that return have supplied their own
// input, or none.
void prepare(Network network)
{
    InputFixture f;
    f.host("h1", 1).host("h2", 2).switchNode("s1", 10, 4);
    f.link("h1", 1, "s1", 1).link("s1", 2, "h2", 1);
    switch (network) {
    case Network::None:
        return;
    case Network::Multicast:
        fs::copy(fixturePath("multicast/ResourceXML"), "ResourceXML");
        return;
    // The talker may send anywhere in [0,1000], but the listener's window already closes at 200.
    // Preprocessing refuses this with -3, before any planner runs.
    case Network::UnreasonableWindow:
        f.virtualLink(1, {"h1,s1,h2"}).flow(1, 1000, 1, "h1", "[0,1000]", {{"h2", "[0,200]"}});
        break;
    // The path goes through s9, while the nodes added above are h1, h2 and s1.
    case Network::UnknownNode:
        f.virtualLink(1, {"h1,s9,h2"});
        break;
    // Periods 500 and 1000 give a cycle of 1000 us with 2 + 1 = 3 instances. The rows vary the
    // slot length: at 200 only flow 1 drifts (500 = 2 x 200 + 100), at 100 neither does, at 300
    // both do.
    case Network::DriftingPeriod:
        f.virtualLink(1, {"h1,s1,h2"}).flow(1, 500, 1, "h1", "[0,500]", {{"h2", "[0,500]"}});
        f.flow(2, 1000, 1, "h1", "[0,1000]", {{"h2", "[0,1000]"}});
        break;
    case Network::Overloaded: { // three frames in the talker's two slots
        // A fresh fixture, because these hosts take an explicit third argument that the ones
        // already in `f` lack. With slots of 200 us the window [0,400] covers slots 0 and 1, so
        // three flows of one frame each cannot all leave h1, whichever planner tries.
        InputFixture o;
        o.host("h1", 1, 4).host("h2", 2, 4).switchNode("s1", 10, 4);
        o.link("h1", 1, "s1", 1).link("s1", 2, "h2", 1).virtualLink(1, {"h1,s1,h2"});
        for (int flow = 1; flow <= 3; ++flow)
            o.flow(flow, 2000, 1, "h1", "[0,400]", {{"h2", "[0,2000]"}});
        o.write();
        return;
    }
    // The conflict-resolution planner fails on this example with -3 while the search planner plans
    // it, so rows can tell from the outcome which of the two ran.
    case Network::Crowded:
        fs::copy(std::string(VIVIVU_EXAMPLES_DIR) + "/line-tight/ResourceXML", "ResourceXML");
        return;
    case Network::LongWait:
        longWaitNetwork().write();
        return;
    }
    f.write();
}

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// A process whose address space is limited, so that planning runs out of memory.
class LimitedProcess : public QProcess
{
public:
    // A limit of 0 means that none is set, which is what plan() passes by default.
    explicit LimitedProcess(rlim_t bytes)
        : bytes(bytes)
    {}

protected:
    // QProcess calls this in the child between fork and exec. The limit therefore binds the
    // planner, which inherits it through exec, and leaves the test process alone. Code here runs
    // in a freshly forked process and should stay as small as a single system call.
    void setupChildProcess() override
    {
        if (bytes > 0) {
            // Soft and hard limit are both set to the same value, so the program cannot simply
            // raise the soft one again.
            const rlimit limit{bytes, bytes};
            setrlimit(RLIMIT_AS, &limit);
        }
    }

private:
    rlim_t bytes;
};

// Waits for a process that has been started and collects its results. QProcess drains both pipes
// into its buffers while waiting, so a long trace on stderr cannot block the program before the
// output is read here.
Run finished(QProcess &process)
{
    process.waitForFinished(60000);
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// Starts the program directly, without a shell, so each list element arrives as one argument
// exactly as written. The rows with an empty option value or an empty directory depend on this.
Run plan(const QStringList &arguments, rlim_t memory = 0)
{
    LimitedProcess process(memory);
    process.start(QStringLiteral(VIVIVU_PLAN_PROGRAM), arguments);
    return finished(process);
}

// The program with its stdout redirected by the shell: ">/dev/full" (every
// write fails as on a full disk) or ">&-" (closed).
// Runs vivivu-plan from /bin/sh, after the shell command `before` and with
// the redirection `after`.
Run planInShell(const QString &before, const QString &after, const QStringList &arguments)
{
    // With sh -c, the first word after the script becomes $0 and the rest "$@", so program path
    // and arguments need no quoting. `before` has to end with its own separator, as in "ulimit -f
    // 1 && ". The exec replaces the shell, so the exit status and stderr that are read back are
    // the program's own.
    QProcess process;
    process.start(QStringLiteral("/bin/sh"),
                  QStringList{QStringLiteral("-c"),
                              before + QStringLiteral("exec \"$0\" \"$@\" ") + after,
                              QStringLiteral(VIVIVU_PLAN_PROGRAM)}
                      + arguments);
    return finished(process);
}

Run planWithStdout(const QString &redirection, const QStringList &arguments)
{
    return planInShell(QString(), redirection, arguments);
}

} // namespace

// Qt Test calls each name_data() slot first and then runs name() once per row; fileSizeLimit() and
// outOfMemory() have no table and run once. Each test starts the built program as a child process,
// so nothing carries over between rows except files.
class tst_VivivuPlan : public QObject
{
    Q_OBJECT

private slots:
    void run_data();
    void run();
    void planningOnly_data();
    void planningOnly();
    void json_data();
    void json();
    void unwritableStandardOutput_data();
    void unwritableStandardOutput();
    void fileSizeLimit();
    void outOfMemory();
    void workingDirectoryMustExist_data();
    void workingDirectoryMustExist();
};

void tst_VivivuPlan::run_data()
{
    // `out` and `err` are searched for as substrings, so an empty string matches whatever the
    // stream holds; json() is the test that demands an empty stderr. `planWritten` has no effect
    // in rows that expect 64.
    QTest::addColumn<int>("network");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<bool>("planWritten");

    // The whole summary line is expected here, newline included. The cycle of 2000 us divided by
    // the slot length of 200 us gives the 10 slots.
    QTest::newRow("plans")
        << int(Network::Multicast) << QStringList() << 0
        << QStringLiteral("planned 2 flows, 3 instances, cluster cycle 2000 us, 10 slots of 200 "
                          "us, 5 ports, 1 iterations; longest wait in a switch: 2 slots (flow 5 "
                          "seq 0 at node 11 port 3)\n")
        << QString() << true;
    // The same cycle in slots of 20 us: 2000 / 20 = 100. The expected text stops before the
    // counters, since the search planner reports placements where the other one reports
    // iterations.
    QTest::newRow("slot length given")
        << int(Network::Multicast)
        << QStringList{QStringLiteral("--slot-length"),
                       QStringLiteral("20"),
                       QStringLiteral("--planner"),
                       QStringLiteral("search")}
        << 0
        << QStringLiteral("planned 2 flows, 3 instances, cluster cycle 2000 us, 100 slots of 20 "
                          "us, ")
        << QString() << true;
    // 500 us is two slots of 200 us and 100 us over, hence the drift of 100. It is a warning only:
    // the status stays 0 and the plan is written. Flow 2 is not named, as 1000 is exactly five
    // slots.
    QTest::newRow("a period that is not a whole number of slots")
        << int(Network::DriftingPeriod) << QStringList() << 0
        << QStringLiteral("planned 2 flows, 3 instances, cluster cycle 1000 us, 5 slots of 200 us")
        << QStringLiteral("warning: flow 1: period 500 us is not a multiple of the slot length "
                          "200 us; its instances drift by 100 us per period\n")
        << true;
    // 500 and 1000 are both multiples of 100, so the cycle of 1000 us splits into 10 slots without
    // a remainder.
    QTest::newRow("a slot length that fits the period")
        << int(Network::DriftingPeriod)
        << QStringList{QStringLiteral("--slot-length"), QStringLiteral("100")} << 0
        << QStringLiteral("cluster cycle 1000 us, 10 slots of 100 us") << QString() << true;
    // Zero, a value just above a million, a negative one, a number with a unit and an empty
    // string: each must end with 64 and be quoted back in the message, the empty one as ''.
    for (const char *length : {"0", "1000001", "-20", "20us", ""}) {
        QTest::addRow("slot length '%s' refused", length)
            << int(Network::Multicast)
            << QStringList{QStringLiteral("--slot-length"), QString::fromLatin1(length)} << 64
            << QString()
            << QStringLiteral("invalid value '%1' for --slot-length").arg(QLatin1String(length))
            << false;
    }
    // The intermediate file already carries its own slotLen, so a run that starts from it has no
    // step left in which the option could apply.
    QTest::newRow("slot length of an intermediate file")
        << int(Network::Multicast)
        << QStringList{QStringLiteral("--phase"),
                       QStringLiteral("planning"),
                       QStringLiteral("--slot-length"),
                       QStringLiteral("20")}
        << 64 << QString() << QStringLiteral("--slot-length needs preprocessing") << false;
    // The wait of 2 slots exceeds a buffernum of 1, yet the plan is accepted: status 0, the file
    // is written, and only the warning tells. The same wait appears in the summary, so both texts
    // have to name the same flow, node and port.
    QTest::newRow("a frame waits longer than its switch buffers")
        << int(Network::LongWait) << QStringList() << 0
        << QStringLiteral("; longest wait in a switch: 2 slots (flow 2 seq 0 at node 10 port 2)\n")
        << QStringLiteral("warning: flow 2 seq 0 waits 2 slots in switch node 10 port 2, whose "
                          "buffernum is 1\n")
        << true;
    // The expected text ends just before the folder's path, which differs on every run because the
    // working directory is a temporary one.
    QTest::newRow("no input")
        << int(Network::None) << QStringList() << 2 << QString()
        << QStringLiteral(
               "preprocessing failed (-2): 找不到vsk_input.xml文件 (cannot find the input "
               "file)\n  reason: there is no folder ")
        << false;
    QTest::newRow("refused input") << int(Network::UnknownNode) << QStringList() << 1 << QString()
                                   << QStringLiteral("names unknown node \"s9\"") << false;
    // Shares status 3 with a planning conflict. The phase named in the message is what tells the
    // two apart.
    QTest::newRow("unreasonable window")
        << int(Network::UnreasonableWindow) << QStringList() << 3 << QString()
        << QStringLiteral("preprocessing failed (-3): 输入的时间窗口不合理") << false;
    // Even though the explanation finds that the other planner would succeed, the run still counts
    // as failed: status 3 and no plan file.
    QTest::newRow("conflict, explained")
        << int(Network::Crowded) << QStringList{QStringLiteral("--explain")} << 3 << QString()
        << QStringLiteral("the search planner finds a plan") << false;
    // The same network as the row above, now planned, which shows that --planner really switches
    // the algorithm.
    QTest::newRow("search planner")
        << int(Network::Crowded)
        << QStringList{QStringLiteral("--planner"), QStringLiteral("search")} << 0
        << QStringLiteral(" placements; longest wait in a switch: ") << QString() << true;
    QTest::newRow("conflict-resolution planner by name")
        << int(Network::Crowded)
        << QStringList{QStringLiteral("--planner"), QStringLiteral("conflict")} << 3 << QString()
        << QStringLiteral("planning failed (-3)") << false;
    // "literal" has to stay accepted and give the same outcome as "conflict", so that scripts
    // using it keep working.
    QTest::newRow("earlier name of the conflict-resolution planner")
        << int(Network::Crowded)
        << QStringList{QStringLiteral("--planner"), QStringLiteral("literal")} << 3 << QString()
        << QStringLiteral("planning failed (-3)") << false;
    QTest::newRow("unknown planner")
        << int(Network::Multicast)
        << QStringList{QStringLiteral("--planner"), QStringLiteral("greedy")} << 64 << QString()
        << QStringLiteral("invalid value 'greedy' for --planner") << false;
    // "preprocessing" is a phase name in the JSON output, but not a value the option takes;
    // "planning" is accepted.
    QTest::newRow("unknown phase")
        << int(Network::Multicast)
        << QStringList{QStringLiteral("--phase"), QStringLiteral("preprocessing")} << 64
        << QString() << QStringLiteral("invalid value 'preprocessing' for --phase") << false;
    QTest::newRow("unknown option")
        << int(Network::Multicast) << QStringList{QStringLiteral("-x")} << 64 << QString()
        << QStringLiteral("unknown argument '-x'") << false;
    // Limits whose nanoseconds the clock cannot count, once taken for a
    // deadline long past.
    for (const char *limit : {"1e10", "inf"}) {
        // Read as seconds, 1e10 is 1e19 ns, more than the 9.22e18 or so that a signed 64-bit count
        // can hold. The search must then run to its plan rather than stop at once.
        QTest::addRow("time limit %s: no limit", limit)
            << int(Network::Crowded)
            << QStringList{QStringLiteral("--planner"),
                           QStringLiteral("search"),
                           QStringLiteral("--time-limit"),
                           QString::fromLatin1(limit)}
            << 0 << QStringLiteral(" placements; longest wait in a switch: ") << QString() << true;
    }
    // The network is one the search planner can plan, so the refusal can come only from the limit.
    // Note that "nan" is refused while "inf" above is accepted.
    for (const char *limit : {"nan", "0", "-1", "10s", ""}) {
        QTest::addRow("time limit '%s' refused", limit)
            << int(Network::Crowded)
            << QStringList{QStringLiteral("--planner"),
                           QStringLiteral("search"),
                           QStringLiteral("--time-limit"),
                           QString::fromLatin1(limit)}
            << 64 << QString()
            << QStringLiteral("invalid value '%1' for --time-limit").arg(QLatin1String(limit))
            << false;
    }
    // --json comes first on the command line, and still the usage error is expected as ordinary
    // text on stderr instead of an object.
    QTest::newRow("unknown option, in plain text with --json")
        << int(Network::Multicast) << QStringList{QStringLiteral("--json"), QStringLiteral("-x")}
        << 64 << QString() << QStringLiteral("unknown argument '-x'") << false;
    // The trace goes to stderr, which keeps stdout at the single summary line that run() counts.
    QTest::newRow("trace") << int(Network::Multicast) << QStringList{QStringLiteral("--verbose")}
                           << 0 << QStringLiteral("planned")
                           << QStringLiteral("TTPlanning end----------") << true;
}

void tst_VivivuPlan::run()
{
    QFETCH(int, network);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(bool, planWritten);

    // Must come before prepare() and the relative paths below, all of which resolve against the
    // current directory.
    ScopedWorkingDirectory wd;
    prepare(Network(network));
    // An earlier run's files never survive into this one.
    fs::create_directory("OutputXML");
    // The word "earlier" marks these files as stale. It lets the checks at the end tell a leftover
    // from a file this run wrote under the same name.
    std::ofstream("OutputXML/vsk_hs.xml") << "earlier";
    std::ofstream("OutputXML/vsk_output.xml") << "earlier";

    const Run result = plan(QStringList{QStringLiteral("-C"), wd.path()} + options);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.out.contains(out), qPrintable(result.out));
    QVERIFY2(result.err.contains(err), qPrintable(result.err));
    // Rows such as "planned" match only part of the line, so the newline count is what catches
    // extra output on stdout after a success.
    if (exitCode == 0)
        QCOMPARE(result.out.count(QLatin1Char('\n')), 1);
    // A command line refused with 64 is not held to the removal of old files, so nothing is
    // checked there. For the other statuses the intermediate file may be gone or rewritten, but
    // may not keep the old text.
    if (exitCode != 64) {
        QCOMPARE(fs::exists("OutputXML/vsk_output.xml"), planWritten);
        QVERIFY(fileBytes("OutputXML/vsk_hs.xml") != "earlier");
    }
}

void tst_VivivuPlan::planningOnly_data()
{
    QTest::addColumn<QString>("hs"); // the intermediate file's text; empty: none
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    // The same line as in the "plans" row of run_data(): planning from the stored intermediate
    // file has to give the same result as a full run on the input.
    const QString planned = QStringLiteral(
        "planned 2 flows, 3 instances, cluster cycle 2000 us, 10 slots of 200 us, 5 ports, 1 "
        "iterations; longest wait in a switch: 2 slots (flow 5 seq 0 at node 11 port 3)\n");
    const std::string multicast = fileBytes(fixturePath("multicast/expected/vsk_hs.xml"));
    QTest::newRow("conflict-resolution planner")
        << QString::fromStdString(multicast) << QStringList() << 0 << planned << QString();
    QTest::newRow("search planner")
        << QString::fromStdString(multicast)
        << QStringList{QStringLiteral("--planner"), QStringLiteral("search")} << 0
        << QStringLiteral(" placements; longest wait") << QString();
    // An empty `hs` means the file is not created at all, which planningOnly() tells apart from a
    // file with content by isEmpty().
    QTest::newRow("no intermediate file")
        << QString() << QStringList() << 2 << QString()
        << QStringLiteral(
               "planning failed (-2): 找不到vsk_hs.xml文件 (cannot find the intermediate "
               "file)");
    std::string noSlots = multicast;
    // 22 is the length of "<slotLen>200</slotLen>" (9 + 3 + 10), and has to change with the
    // searched text. If the fixture no longer holds that text, find() returns npos and replace()
    // throws, so the row cannot silently use an unchanged file.
    noSlots.replace(noSlots.find("<slotLen>200</slotLen>"), 22, "<slotLen>0</slotLen>");
    QTest::newRow("refused intermediate file")
        << QString::fromStdString(noSlots) << QStringList() << 1 << QString()
        << QStringLiteral("slotLen \"0\" is not from 1 to 4294967295 microseconds");
}

// Plans an intermediate file prepared elsewhere: no input file is read, the
// intermediate file stays as it was, and only an earlier plan file goes.
void tst_VivivuPlan::planningOnly()
{
    QFETCH(QString, hs);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // prepare() is deliberately absent here: without a ResourceXML folder, a run that looked for
    // its input would fail as in the "no input" row.
    ScopedWorkingDirectory wd;
    fs::create_directory("OutputXML");
    // Binary mode and the UTF-8 round trip keep the bytes as they are, which the byte comparison
    // after the run relies on.
    if (!hs.isEmpty())
        std::ofstream("OutputXML/vsk_hs.xml", std::ios::binary) << hs.toStdString();
    std::ofstream("OutputXML/vsk_output.xml") << "earlier";

    const Run result = plan(
        QStringList{
            QStringLiteral("-C"), wd.path(), QStringLiteral("--phase"), QStringLiteral("planning")}
        + options);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.out.contains(out), qPrintable(result.out));
    QVERIFY2(result.err.contains(err), qPrintable(result.err));
    // In the row without an intermediate file both sides are empty, so this also shows that the
    // program did not create one with content.
    QCOMPARE(fileBytes("OutputXML/vsk_hs.xml"), hs.toStdString());
    // The file written above exists before the run, so after a failure this proves its removal.
    // After a success existence alone would not prove that it is new; for the default planner the
    // comparison below does.
    QCOMPARE(fs::exists("OutputXML/vsk_output.xml"), exitCode == 0);
    // The stored plan is the result of the default planner, so it is compared only in the
    // successful row without options. The search planner may place frames differently and is
    // checked by its summary alone.
    if (exitCode == 0 && options.isEmpty()) {
        const std::string diff = firstXmlDifference(
            "OutputXML/vsk_output.xml", fixturePath("multicast/expected/vsk_output.xml"));
        QVERIFY2(diff.empty(), diff.c_str());
    }
}

void tst_VivivuPlan::json_data()
{
    QTest::addColumn<int>("network");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    // The object's members; "reason" is compared as a part of the reason.
    QTest::addColumn<QString>("expected");
    // Stricter than in run(): an empty string here requires stderr to be empty.
    QTest::addColumn<QString>("err");

    const QString json = QStringLiteral("--json");
    // Line breaks and indentation inside the raw string do not matter, since both sides are parsed
    // before they are compared.
    QTest::newRow("plans") << int(Network::Multicast) << QStringList{json} << 0
                           << QStringLiteral(
                                  R"({"result": 0, "phase": "planning", "message": "规划成功",
                                  "reason": "", "warnings": [],
                                  "summary": {"flows": 2, "instances": 3, "cycle_us": 2000,
                                              "slot_us": 200, "slots": 10, "ports": 5,
                                              "iterations": 1}})")
                           << QString();
    // 500 - 300 = 200 and 1000 - 3 x 300 = 100 are the two drifts. The cycle is not a whole number
    // of slots either: 1000 / 300 is rounded down to 3. The warnings are expected inside the
    // object and no longer on stderr.
    QTest::newRow("slot length given, a period's warning")
        << int(Network::DriftingPeriod)
        << QStringList{json, QStringLiteral("--slot-length"), QStringLiteral("300")} << 0
        << QStringLiteral(R"({"result": 0, "phase": "planning", "message": "规划成功",
                             "reason": "",
                             "warnings": ["warning: flow 1: period 500 us is not a multiple of the slot length 300 us; its instances drift by 200 us per period",
                                          "warning: flow 2: period 1000 us is not a multiple of the slot length 300 us; its instances drift by 100 us per period"],
                             "summary": {"flows": 2, "instances": 3, "cycle_us": 1000,
                                         "slot_us": 300, "slots": 3, "ports": 2,
                                         "iterations": 1}})")
        << QString();
    // The \" in the raw string is JSON's own escape, so after parsing the reason holds plain
    // quotes. A failure has the members "reason" and "failure" but neither "warnings" nor
    // "summary"; "failure" is null when there is no proof to report.
    QTest::newRow("refused input, quotes in the reason")
        << int(Network::UnknownNode) << QStringList{json} << 1
        << QStringLiteral(R"({"result": -1, "phase": "preprocessing",
                             "message": "vsk_input.xml文件解析错误，请检查文件格式",
                             "reason": "names unknown node \"s9\"", "failure": null})")
        << QString();
    QTest::newRow("no input") << int(Network::None) << QStringList{json} << 2
                              << QStringLiteral(R"({"result": -2, "phase": "preprocessing",
                                                   "message": "找不到vsk_input.xml文件",
                                                   "reason": "there is no folder ",
                                                   "failure": null})")
                              << QString();
    // Three instances against the two slots 0..1 at h1's only port. "flow" and "seq" are null
    // because the overload belongs to the port and not to one instance; the instances involved are
    // listed instead.
    const QString proof = QStringLiteral(R"({
        "result": -3, "phase": "planning", "message": "冲突消解失败，规划终止",
        "reason": "port overload at node 1 port 1: 3 instances need slots 0..1",
        "failure": {"kind": "port_overload", "flow": null, "seq": null, "node": 1, "port": 1,
                    "window": [0, 1],
                    "instances": [{"flow": 1, "seq": 0}, {"flow": 2, "seq": 0},
                                  {"flow": 3, "seq": 0}]}})");
    QTest::newRow("a proof") << int(Network::Overloaded)
                             << QStringList{json,
                                            QStringLiteral("--planner"),
                                            QStringLiteral("search")}
                             << 3 << proof << QString();
    // With a single expected member, json() skips the comparison of the member names and looks at
    // "result" alone.
    QTest::newRow("trace on stderr")
        << int(Network::Multicast) << QStringList{json, QStringLiteral("--verbose")} << 0
        << QStringLiteral(R"({"result": 0})") << QStringLiteral("TTPlanning end----------");
}

// One object on stdout, with the members of success or failure; stderr empty
// unless the trace is asked for.
void tst_VivivuPlan::json()
{
    QFETCH(int, network);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    QFETCH(QString, err);

    ScopedWorkingDirectory wd;
    prepare(Network(network));
    const Run result = plan(QStringList{QStringLiteral("-C"), wd.path()} + options);
    QCOMPARE(result.exitCode, exitCode);
    // Needed besides the substring check, which an empty `err` would pass with any text on stderr.
    if (err.isEmpty())
        QCOMPARE(result.err, QString());
    QVERIFY2(result.err.contains(err), qPrintable(result.err));

    QJsonParseError error;
    // The parser reports an error for text after the end of the object, so a second object or a
    // stray summary line on stdout fails the next check.
    const QJsonDocument document = QJsonDocument::fromJson(result.out.toUtf8(), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(result.out));
    QVERIFY(result.out.endsWith(QLatin1String("}\n")));
    const QJsonObject actual = document.object();
    const QJsonObject members = QJsonDocument::fromJson(expected.toUtf8()).object();
    // A typing error in a row's expected JSON would parse to an empty object, and the loop below
    // would then check nothing.
    QVERIFY(!members.isEmpty());
    // Both key lists come back sorted, so the order in which the program writes its members is
    // free, but a missing or an additional one fails.
    if (members.size() > 1)
        QCOMPARE(actual.keys(), members.keys());
    // An absent member yields an undefined value, which is not equal to null, so "failure": null
    // has to be really present. For "reason" an empty expectation matches any text.
    for (auto member = members.begin(); member != members.end(); ++member) {
        const QJsonValue value = actual.value(member.key());
        if (member.key() == QLatin1String("reason"))
            QVERIFY2(value.toString().contains(member.value().toString()),
                     qPrintable(value.toString()));
        else
            QVERIFY2(value == member.value(),
                     qPrintable(member.key() + QLatin1String(": ") + result.out));
    }
}

void tst_VivivuPlan::unwritableStandardOutput_data()
{
    QTest::addColumn<QString>("redirection");
    QTest::addColumn<int>("network");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");

    // Writes to /dev/full fail with ENOSPC, writes to a closed descriptor with EBADF. The two
    // expected messages differ only in the system's text for these errors.
    const QString full = QStringLiteral(">/dev/full");
    const QString closed = QStringLiteral(">&-");
    const QString json = QStringLiteral("--json");
    const QString noSpace = QStringLiteral(
        "vivivu-plan: cannot write to the standard output: No space left on device\n");
    const QString noStdout
        = QStringLiteral("vivivu-plan: cannot write to the standard output: Bad file descriptor\n");
    QTest::newRow("summary line, full")
        << full << int(Network::Multicast) << QStringList() << 4 << noSpace;
    QTest::newRow("summary line, closed")
        << closed << int(Network::Multicast) << QStringList() << 4 << noStdout;
    QTest::newRow("JSON outcome, full")
        << full << int(Network::Multicast) << QStringList{json} << 4 << noSpace;
    QTest::newRow("JSON outcome, closed")
        << closed << int(Network::Multicast) << QStringList{json} << 4 << noStdout;
    // Status 4 replaces only a success. Here the refused input keeps its 1, although the failed
    // write is still reported on stderr.
    QTest::newRow("a failure keeps its status")
        << full << int(Network::UnknownNode) << QStringList{json} << 1 << noSpace;
    // Needs no network, since --help plans nothing; the usage text itself is the output that gets
    // lost.
    QTest::newRow("usage") << full << int(Network::None) << QStringList{QStringLiteral("--help")}
                           << 4 << noSpace;
}

// An outcome that never reached its reader is not a success; the plan file the
// run wrote stays.
void tst_VivivuPlan::unwritableStandardOutput()
{
    QFETCH(QString, redirection);
    QFETCH(int, network);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QString, err);

    ScopedWorkingDirectory wd;
    prepare(Network(network));
    const Run result
        = planWithStdout(redirection, QStringList{QStringLiteral("-C"), wd.path()} + options);
    QCOMPARE(result.exitCode, exitCode);
    // Compared in full, unlike in run(): the write error must be the only thing on stderr.
    QCOMPARE(result.err, err);
    // Only the Multicast rows get as far as a plan; the other two networks must not leave one.
    QCOMPARE(fs::exists("OutputXML/vsk_output.xml"), network == int(Network::Multicast));
}

// Under a shell's file-size limit the program is not killed: the write fails,
// the run says so with 4, and neither a cut-off file nor a temporary stays.
void tst_VivivuPlan::fileSizeLimit()
{
    ScopedWorkingDirectory wd;
    prepare(Network::Multicast);
    // ulimit -f counts in blocks, so the limit is about a kilobyte at most, less than the output
    // needs. Exceeding it raises SIGXFSZ, which by default kills a process; only if the signal
    // does not do that can the write return the "File too large" error expected below.
    const Run result = planInShell(
        QStringLiteral("ulimit -f 1 && "), QString(), QStringList{QStringLiteral("-C"), wd.path()});
    QCOMPARE(result.exitCode, 4);
    QVERIFY2(result.err.contains(QStringLiteral("File too large")), qPrintable(result.err));
    // is_empty() throws if the folder does not exist, so this also requires that the run created
    // OutputXML.
    QVERIFY(fs::is_empty("OutputXML"));
}

void tst_VivivuPlan::outOfMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    // The check for the sanitizer happens at compile time, so a build with it reports the test as
    // skipped and not as passed.
    QSKIP("the address sanitizer needs more address space than the limit leaves");
#endif
    // One flow of 2000 instances to 50 listeners: a 95 MB intermediate file,
    // which planning cannot read within 100 MB.
    ScopedWorkingDirectory wd;
    // h0 is node 1 on port 1 of s1. The loop gives listener i the node number and the switch port
    // 1 + i, that is 2 to 51, which leaves port 1 to the talker and stays clear of the switch's
    // number 1000.
    InputFixture f;
    f.host("h0", 1, 4).switchNode("s1", 1000, 4).link("h0", 1, "s1", 1);
    std::vector<std::string> paths;
    std::vector<ListenerSpec> listeners;
    for (int i = 1; i <= 50; ++i) {
        const std::string name = "h" + std::to_string(i);
        f.host(name, 1 + i, 4).link("s1", 1 + i, name, 1);
        paths.push_back("h0,s1," + name);
        listeners.push_back({name, "[0,1000]"});
    }
    f.virtualLink(1, paths);
    f.flow(1, 200, 1, "h0", "[0,200]", listeners);
    // This flow is here for its period: the cycle becomes 400000 us, so the first flow with its
    // period of 200 us has 400000 / 200 = 2000 instances, each with 50 listeners.
    f.flow(2, 400000, 1, "h0", "[200,400]", listeners);
    f.write();

    // Both planners run on the same input in the same folder, and each must report the shortage as
    // an ordinary failure with status 1. The limit 100 << 20 is 104857600 bytes; it has to let
    // preprocessing finish, because the expected message names planning.
    for (const char *planner : {"conflict", "search"}) {
        const Run result = plan({QStringLiteral("-C"),
                                 wd.path(),
                                 QStringLiteral("--planner"),
                                 QString::fromLatin1(planner)},
                                100 << 20);
        QCOMPARE(result.exitCode, 1);
        QVERIFY2(result.err.contains(QStringLiteral(
                     "planning failed (-1): 内存不足，无法规划此网络 (not enough memory to plan "
                     "this network)")),
                 qPrintable(result.err));
    }
}

void tst_VivivuPlan::workingDirectoryMustExist_data()
{
    QTest::addColumn<QString>("directory");
    // A missing directory and an empty name are both usage errors (64). The message quotes the
    // name as given, so the second row expects ''.
    QTest::newRow("missing") << QStringLiteral("/nonexistent/vivivu");
    QTest::newRow("empty") << QString();
}

void tst_VivivuPlan::workingDirectoryMustExist()
{
    QFETCH(QString, directory);
    const Run result = plan({QStringLiteral("-C"), directory});
    QCOMPARE(result.exitCode, 64);
    QVERIFY(
        result.err.contains(QStringLiteral("cannot work in '") + directory + QLatin1Char('\'')));
}

// Builds a main() on QCoreApplication, so the tests run without a display. The .moc file has to be
// included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_VivivuPlan)
#include "tst_vivivuplan.moc"
