// The gate control list export of the command-line programs: vivivu-gcl on an
// existing plan and vivivu-plan --gcl after a run, their exit statuses and
// reasons, and every format of real plans checked by the standard's models
// (yanglint through validate-gcl) and by Linux tc's parser (check-taprio). A
// missing tool fails the check.

#include "enginetestsupport.h"
#include "networkgenerator.h"

#include <QProcess>
#include <QtTest>

#include <filesystem>

// Lets a std::string travel in a QVariant, which the `example` test column needs. The macro has to
// stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(std::string)

namespace {

namespace fs = std::filesystem;

// How far prepare() takes the network before the program under test runs: the input alone, input
// and plan, a plan whose input was deleted again, or just the empty folder.
enum class Start { Input, Planned, PlannedNoInput, Nothing };

// What one run leaves behind. An exit code of -1 means that the program gave none: it did not
// start, did not finish in time or crashed.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end inside `directory`, against which its relative arguments resolve. The
// -1 returned on trouble matches none of the exit codes the tests expect, so a missing program
// fails a test instead of passing for a refusal.
Run runProgram(const QString &program, const QString &directory, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(directory);
    process.start(program, arguments);
    // Also false when the program could not be started, in which case errorString() carries the
    // reason into the failure message.
    if (!process.waitForFinished(120000))
        return {-1, {}, QStringLiteral("did not finish: ") + process.errorString()};
    // After a crash exitCode() means nothing, so the exit status is asked first.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

const QString PlanProgram = QStringLiteral(VIVIVU_PLAN_PROGRAM);
const QString GclProgram = QStringLiteral(VIVIVU_GCL_PROGRAM);

// The network "net" in `directory`: an example, or a generated mesh when
// `example` is empty.
void prepare(const QString &directory, const std::string &example, Start start)
{
    // Made for each start, Nothing included, because run() later puts its interface map into this
    // folder.
    const fs::path net = fs::path(directory.toStdString()) / "net";
    fs::create_directories(net);
    if (start == Start::Nothing)
        return;
    // The seed and sizes are fixed, so a failure on the mesh can be repeated with the same
    // specification.
    if (example.empty()) {
        vivivu::netgen::NetworkSpec spec;
        spec.seed = 3;
        spec.topology = vivivu::netgen::Topology::Mesh;
        spec.switches = 5;
        spec.hostsPerSwitch = 3;
        spec.flows = 30;
        spec.multicastFraction = 0.5;
        QVERIFY(vivivu::netgen::writeNetwork(spec, net.string()));
    } else {
        // Without copy options this creates the target folder and copies the files directly in it,
        // not subfolders. It throws if the copy fails.
        fs::copy(std::string(VIVIVU_EXAMPLES_DIR) + "/" + example + "/ResourceXML",
                 net / "ResourceXML");
    }
    if (start == Start::Input)
        return;
    // The search planner's first plan: on campus two frames reach s1 in one
    // slot and leave its port 3 in two, in no certain order, which one class
    // cannot keep (the plan of least latency needs no second class).
    const Run planned = runProgram(
        PlanProgram, directory, {"-C", "net", "--planner", "search", "--objective", "feasible"});
    QVERIFY2(planned.exitCode == 0, qPrintable(planned.err));
    // The input can go only now, since the planner run above needed it. What remains is a plan
    // without the network it was made for.
    if (start == Start::PlannedNoInput)
        fs::remove_all(net / "ResourceXML");
}

// Runs one of the checking tools on `file`, named relative to `directory`, and puts the tool's own
// output into the failure message. A failure returns from this helper alone: the test is marked
// failed, and the caller goes on to the next file.
void verifyChecked(const QString &tool, const QString &directory, const QString &file)
{
    const Run checked = runProgram(QStringLiteral(VIVIVU_YANG_KIT "/") + tool, directory, {file});
    QVERIFY2(checked.exitCode == 0,
             qPrintable(tool + ' ' + file + ": " + checked.out + checked.err));
}

} // namespace

class tst_VivivuGcl : public QObject
{
    Q_OBJECT

private slots:
    void run_data();
    void run();
    void everyFormatChecked_data();
    void everyFormatChecked();
};

void tst_VivivuGcl::run_data()
{
    QTest::addColumn<QString>("program");
    // Held as int because Start is not declared as a metatype; run() casts it back.
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");     // on stderr, or on stdout after success
    QTest::addColumn<QStringList>("written"); // relative to the starting directory
    QTest::addColumn<bool>("planned");        // a plan file is there afterwards

    const QString gcl = GclProgram;
    const QString plan = PlanProgram;
    const int input = int(Start::Input);
    const int planned = int(Start::Planned);

    // The message stops at the bracket, so the port count is pinned here and the number of entries
    // is left open.
    QTest::newRow("gcl, YANG JSON beside the caller, not in -C")
        << gcl << planned << QStringList{"-C", "net", "--tt-class", "7,6", "out.json"} << 0
        << "gate control lists of 15 ports (" << QStringList{"out.json"} << true;
    // An extension of .txt settles no format, as the row "gcl, no format" shows, so here --format
    // has to decide.
    QTest::newRow("gcl, the format named, any extension")
        << gcl << planned
        << QStringList{"-C", "net", "--tt-class", "7,6", "--format", "csv", "lists.txt"} << 0
        << "written to 1 file, lists.txt" << QStringList{"lists.txt"} << true;
    // For taprio OUT names a folder, not a file. Of its 8 files, one switch's and one host's are
    // looked for.
    QTest::newRow("gcl, taprio: a folder of node files")
        << gcl << planned
        << QStringList{"-C", "net", "--tt-class", "7,6", "--format", "taprio", "tc"} << 0
        << "written to 8 files, tc" << QStringList{"tc/s1.tc", "tc/h1.tc"} << true;
    // The same plan as in the rows above, but without --tt-class 7,6, so the frames that meet at
    // port 3 cannot be told apart by class.
    QTest::newRow("gcl, frames out of order in one class: refused")
        << gcl << planned << QStringList{"-C", "net", "out.json"} << 1
        << "vivivu-gcl: refused: s1 (node 11) port 3: frames flow 1 seq 0" << QStringList() << true;
    QTest::newRow("gcl, a limit of the device: refused")
        << gcl << planned
        << QStringList{"-C", "net", "--tt-class", "7,6", "--max-entries", "4", "out.json"} << 1
        << "gate control entries, more than the device's 4" << QStringList() << true;
    // The map calls port 1 of h1, h2, h4 and s1 alike eth0, which cannot stand in a single file
    // for the whole network. Its path is relative to the caller, not to -C.
    QTest::newRow("gcl, one interface name for all: one file refused")
        << gcl << planned
        << QStringList{"-C", "net", "--tt-class", "7,6", "--interfaces", "net/eth0.csv", "out.json"}
        << 1 << "are both named eth0" << QStringList() << true;
    // The same map is accepted here, because the name needs to be unique only within one node's
    // file. No OUT is given: --per-node is enough.
    QTest::newRow("gcl, one interface name for all: a file per node")
        << gcl << planned
        << QStringList{"-C",
                       "net",
                       "--tt-class",
                       "7,6",
                       "--interfaces",
                       "net/eth0.csv",
                       "--format",
                       "yang-xml",
                       "--per-node",
                       "nodes"}
        << 0 << "written to 8 files" << QStringList{"nodes/s1.xml", "nodes/h4.xml"} << true;
    QTest::newRow("gcl, no plan") << gcl << input << QStringList{"-C", "net", "out.json"} << 2
                                  << "cannot read the plan (-2)" << QStringList() << false;
    // The plan is still there, so exit status 2 comes from the missing input; the row above covers
    // the reverse.
    QTest::newRow("gcl, no input")
        << gcl << int(Start::PlannedNoInput) << QStringList{"-C", "net", "out.json"} << 2
        << "cannot read the input (-2)" << QStringList() << true;
    // The folder `no` does not exist. The classes are given so that the refusal for frame order,
    // exit status 1, does not get in the way of the write error.
    QTest::newRow("gcl, unwritable file")
        << gcl << planned << QStringList{"-C", "net", "--tt-class", "7,6", "no/out.json"} << 4
        << "cannot write" << QStringList() << true;
    QTest::newRow("gcl, no format") << gcl << planned << QStringList{"-C", "net", "out.txt"} << 64
                                    << "no --format given" << QStringList() << true;
    // No -C in this row and the next two, so no plan lies where the program would look. Expecting
    // 64 rather than 2 shows that the options are judged before the plan is read.
    QTest::newRow("gcl, unknown format")
        << gcl << planned << QStringList{"--format", "yaml", "out.json"} << 64
        << "invalid value 'yaml' for --format" << QStringList() << true;
    // Four classes are numbered 0 to 3. The time-triggered class was not given, and its default of
    // 7 falls outside them.
    QTest::newRow("gcl, a class the port does not have")
        << gcl << planned << QStringList{"--classes", "4", "out.json"} << 64
        << "time-triggered class 7 is not one of the 4 traffic classes" << QStringList() << true;
    QTest::newRow("gcl, no interface map")
        << gcl << planned << QStringList{"--interfaces", "absent.csv", "out.json"} << 64
        << "absent.csv: no such file" << QStringList() << true;
    QTest::newRow("gcl, no OUT") << gcl << planned << QStringList{"-C", "net"} << 64
                                 << "no OUT given" << QStringList() << true;
    // The same 15 ports as vivivu-gcl reports, this time with the entries counted and the line
    // compared to its end.
    QTest::newRow("plan --gcl after the run")
        << plan << input << QStringList{"-C", "net", "--gcl", "out.xml", "--tt-class", "7,6"} << 0
        << "gate control lists of 15 ports (81 entries) written to 1 file, out.xml\n"
        << QStringList{"out.xml"} << true;
    // Exit status 1 concerns the export alone: planning has succeeded by then, and its plan file
    // must still be there.
    QTest::newRow("plan --gcl refused after the run: the plan stays")
        << plan << input << QStringList{"-C", "net", "--gcl", "out.xml"} << 1
        << "vivivu-plan: refused: s1 (node 11) port 3" << QStringList() << true;
    // `planned` is false: a bad export option has to be found before any time is spent on
    // planning, so no plan file may appear.
    QTest::newRow("plan --gcl with a bad option: refused before planning")
        << plan << input << QStringList{"-C", "net", "--gcl", "out.json", "--guard-band", "-5"}
        << 64 << "invalid value '-5' for --guard-band" << QStringList() << false;
    QTest::newRow("plan, a gate control list option without --gcl")
        << plan << input << QStringList{"-C", "net", "--tt-class", "6"} << 64
        << "gate control list options need --gcl OUT" << QStringList() << false;
}

void tst_VivivuGcl::run()
{
    QFETCH(QString, program);
    QFETCH(int, start);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QStringList, written);
    QFETCH(bool, planned);

    QTemporaryDir directory;
    prepare(directory.path(), "campus", Start(start));
    // Written after prepare(), which creates the folder. A line reads node, port, interface name;
    // rows without --interfaces ignore the file.
    writeFileBytes((directory.path() + "/net/eth0.csv").toStdString(),
                   "h1,1,eth0\nh2,1,eth0\nh4,1,eth0\ns1,1,eth0\ns1,2,eth1\ns1,3,eth2\n");
    const Run run = runProgram(program, directory.path(), arguments);
    QVERIFY2(run.exitCode == exitCode, qPrintable(run.out + run.err));
    // The message is looked for on the stream that fits the outcome, so a reason printed to stdout
    // fails the row.
    QVERIFY2((exitCode == 0 ? run.out : run.err).contains(message), qPrintable(run.out + run.err));
    for (const QString &file : written)
        QVERIFY2(QFileInfo::exists(directory.path() + '/' + file), qPrintable(file));
    // A refused or failed export must not leave a file behind that could be taken for a result.
    if (exitCode != 0)
        QVERIFY(!QFileInfo::exists(directory.path() + "/out.json"));
    // Checked in both directions: the plan must exist where the row says so and must be absent
    // otherwise.
    QCOMPARE(QFileInfo::exists(directory.path() + "/net/OutputXML/vsk_output.xml"), planned);
}

void tst_VivivuGcl::everyFormatChecked_data()
{
    QTest::addColumn<std::string>("example");
    QTest::addColumn<QStringList>("options");

    QTest::newRow("campus") << std::string("campus") << QStringList{"--tt-class", "7,6"};
    // With 4 classes the highest is 3, so the list starts there instead of at 7.
    QTest::newRow("line-tight, base time, 4 classes")
        << std::string("line-tight")
        << QStringList{"--classes", "4", "--tt-class", "3,2,1", "--base-time", "1700000000.25"};
    // The empty name makes prepare() generate the mesh instead of copying an example.
    QTest::newRow("generated mesh, device limits") << std::string()
                                                   << QStringList{"--tt-class",
                                                                  "7,6,5,4",
                                                                  "--max-entries",
                                                                  "64",
                                                                  "--tick",
                                                                  "8",
                                                                  "--max-interval",
                                                                  "100000000"};
}

void tst_VivivuGcl::everyFormatChecked()
{
    QFETCH(std::string, example);
    QFETCH(QStringList, options);

    QTemporaryDir directory;
    prepare(directory.path(), example, Start::Planned);
    // A failed check inside prepare() returns from prepare() only. Without this test the exports
    // would run on a network that is only half set up.
    if (QTest::currentTestFailed())
        return;
    for (const QString out : {"lists.json", "lists.xml", "tc"}) {
        // The extensions .json and .xml select their formats; the folder name tc has none, so
        // taprio is named.
        const QStringList format
            = out == QLatin1String("tc") ? QStringList{"--format", "taprio"} : QStringList();
        // One run is asked for both shapes, the whole network in `out` and one file per node in a
        // folder of its own, so the three rounds do not overwrite each other.
        const Run run = runProgram(GclProgram,
                                   directory.path(),
                                   QStringList{"-C", "net", "--per-node", "nodes-" + out, out}
                                       + format + options);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    }
    verifyChecked("validate-gcl", directory.path(), "lists.json");
    verifyChecked("validate-gcl", directory.path(), "lists.xml");
    int checkedFiles = 0;
    // `tc` is listed beside the per-node folders because taprio output is a folder of node files
    // in either shape.
    for (const QString folder : {"nodes-lists.json", "nodes-lists.xml", "tc", "nodes-tc"}) {
        const QDir dir(directory.path() + '/' + folder);
        for (const QString &file : dir.entryList(QDir::Files)) {
            // The suffix picks the checker: .tc files go to the tc parser, the YANG files to the
            // models.
            const bool taprio = file.endsWith(QLatin1String(".tc"));
            verifyChecked(taprio ? "check-taprio" : "validate-gcl", dir.path(), file);
            ++checkedFiles;
        }
    }
    // A missing or empty folder lists no files, and the loops would then pass without having
    // checked anything.
    QVERIFY(checkedFiles > 0);
}

QTEST_GUILESS_MAIN(tst_VivivuGcl)
#include "tst_vivivugcl.moc"
