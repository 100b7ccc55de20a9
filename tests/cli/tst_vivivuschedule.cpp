// The schedule export of the command-line programs as a script uses it:
// vivivu-plan --schedule after a run, vivivu-schedule on an existing plan, the
// file named relative to the starting directory, exit statuses and messages,
// and the plan file kept when the schedules cannot be written.

#include "enginetestsupport.h"
#include "schedule/schedulefiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The state of the network folder "net" before the program runs.
enum class Start {
    Input,   // only the multicast network's input file
    Planned, // input and its plan
    PlannedNoInput,
    Crowded, // an input the conflict-resolution planner gives up on
    // The two states below are plan files written by hand: one is not well-formed XML, the other
    // is well-formed but has a slot length of 0.
    MalformedPlan,
    ZeroSlotPlan,
};

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// `redirection`, when given, is the shell's for the program's stdout:
// ">/dev/full" (every write fails as on a full disk) or ">&-" (closed).
Run runProgram(const char *program,
               const QString &directory,
               const QStringList &arguments,
               const QString &redirection = QString())
{
    QProcess process;
    // Sets the directory of the child only; the test process stays where it is. Relative file
    // names on the command line resolve against this directory, while -C names the network folder
    // inside it, and the tests depend on the difference.
    process.setWorkingDirectory(directory);
    // Through the shell the program path becomes $0 and the arguments "$@", so they need no
    // quoting. The exec leaves the program's own exit status to be read.
    if (redirection.isEmpty())
        process.start(QString::fromUtf8(program), arguments);
    else
        process.start(QStringLiteral("/bin/sh"),
                      QStringList{QStringLiteral("-c"),
                                  QStringLiteral("exec \"$0\" \"$@\" ") + redirection,
                                  QString::fromUtf8(program)}
                          + arguments);
    process.waitForFinished(60000);
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

const char *programPath(const QString &name)
{
    // Every name other than "plan" selects vivivu-schedule, so a misspelt name in a row is not
    // noticed here.
    return name == QLatin1String("plan") ? VIVIVU_PLAN_PROGRAM : VIVIVU_SCHEDULE_PROGRAM;
}

// Returns void because QCOMPARE leaves the function with a plain return when it fails.
void prepare(const QString &directory, Start start)
{
    const fs::path net = fs::path(directory.toStdString()) / "net";
    // Has to come first: the copies below create ResourceXML itself but not the folder above it.
    fs::create_directories(net);
    // Leaves before the multicast input is copied, since both inputs go to the same ResourceXML.
    // The Crowded label in the switch is there only to cover the enumerator.
    if (start == Start::Crowded) {
        fs::copy(std::string(VIVIVU_EXAMPLES_DIR) + "/line-tight/ResourceXML", net / "ResourceXML");
        return;
    }
    fs::copy(fixturePath("multicast/ResourceXML"), net / "ResourceXML");
    const fs::path plan = net / "OutputXML" / "vsk_output.xml";
    switch (start) {
    case Start::Input:
    case Start::Crowded:
        return;
    case Start::Planned:
    case Start::PlannedNoInput: {
        // The plan comes from the real planner and not from a stored file, so rows that start from
        // Planned need a working vivivu-plan as well. For PlannedNoInput the input has to be
        // deleted afterwards, because planning reads it.
        const Run planned = runProgram(VIVIVU_PLAN_PROGRAM, directory, {"-C", "net"});
        QCOMPARE(planned.exitCode, 0);
        if (start == Start::PlannedNoInput)
            fs::remove_all(net / "ResourceXML");
        return;
    }
    case Start::MalformedPlan:
    case Start::ZeroSlotPlan:
        fs::create_directories(plan.parent_path());
        // The first text never closes its root element and fails in the parser. The second one
        // parses, so the slot length itself has to be rejected.
        std::ofstream(plan) << (start == Start::MalformedPlan
                                    ? "<vsk_output>"
                                    : "<vsk_output><schedCycle>1000</schedCycle><slotLen>0"
                                      "</slotLen><flows/></vsk_output>");
        return;
    }
}

} // namespace

class tst_VivivuSchedule : public QObject
{
    Q_OBJECT

private slots:
    void run_data();
    void run();
    void unwritableStandardOutput_data();
    void unwritableStandardOutput();
    void bothProgramsWriteTheSameFile_data();
    void bothProgramsWriteTheSameFile();
};

void tst_VivivuSchedule::run_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // on stderr, or on stdout after success
    QTest::addColumn<QString>("written"); // relative to the starting directory; empty: none
    QTest::addColumn<bool>("planStays");

    const QString plan = QStringLiteral("plan");
    const QString schedule = QStringLiteral("schedule");
    const QString written = QStringLiteral("schedules of 5 nodes, ");

    // The expected path is out.json and not net/out.json: the schedule file belongs to the
    // caller's directory even though -C moves the planning into net.
    QTest::newRow("plan, JSON beside the caller, not in -C")
        << plan << int(Start::Input) << QStringList{"-C", "net", "--schedule", "out.json"} << 0
        << written + "8 ports (8 send, 8 receive entries) written to out.json\n"
        << "out.json" << true;
    // The extension is recognised in any case and kept as typed, so out.CSV leads to
    // out-latency.CSV. The options also stand in the opposite order to the row above, which must
    // not change where the file goes.
    QTest::newRow("plan, CSV, and its latency file beside it")
        << plan << int(Start::Input) << QStringList{"--schedule", "out.CSV", "-C", "net"} << 0
        << written
               + "8 ports (8 send, 8 receive entries) written to out.CSV, the latency of its "
                 "paths to out-latency.CSV\n"
        << "out.CSV" << true;
    // Starts with a finished plan on purpose. A normal run removes the earlier plan file, so
    // finding it afterwards shows that the name was checked before that step.
    QTest::newRow("plan, other extension refused before anything is removed")
        << plan << int(Start::Planned) << QStringList{"-C", "net", "--schedule", "out.txt"} << 64
        << "vivivu-plan: cannot write schedules to 'out.txt': the file name must end in .json or "
           ".csv\n"
        << QString() << true;
    // The folder "no" does not exist. Planning has already succeeded by then, so its result is
    // kept and only the status reports the failed export.
    QTest::newRow("plan, unwritable file: exit 4, plan stays")
        << plan << int(Start::Input) << QStringList{"-C", "net", "--schedule", "no/out.json"} << 4
        << "vivivu-plan: cannot write the schedules (-4): cannot write " << QString() << true;
    QTest::newRow("plan, failed run writes nothing")
        << plan << int(Start::Crowded) << QStringList{"-C", "net", "--schedule", "out.json"} << 3
        << "planning failed (-3)" << QString() << false;

    QTest::newRow("schedule, JSON")
        << schedule << int(Start::Planned) << QStringList{"-C", "net", "out.json"} << 0 << written
        << "out.json" << true;
    // Names and vlids come from the input, which is gone here. This is still a success with status
    // 0; the warning appears on stderr, where run() also looks after a success.
    QTest::newRow("schedule, without input names stay empty")
        << schedule << int(Start::PlannedNoInput) << QStringList{"-C", "net", "out.csv"} << 0
        << "vivivu-schedule: warning: no node names or vlids: "
        << "out.csv" << true;
    // The plan is absent afterwards simply because there never was one; the exporter must not
    // create it.
    QTest::newRow("schedule, no plan")
        << schedule << int(Start::Input) << QStringList{"-C", "net", "out.json"} << 2
        << "vivivu-schedule: cannot read the plan (-2): " << QString() << false;
    // A plan that cannot be read stays on disk. Unlike the planner, the exporter leaves files in
    // OutputXML alone.
    QTest::newRow("schedule, malformed plan")
        << schedule << int(Start::MalformedPlan) << QStringList{"-C", "net", "out.json"} << 1
        << "vivivu-schedule: cannot read the plan (-1): " << QString() << true;
    QTest::newRow("schedule, slot length zero")
        << schedule << int(Start::ZeroSlotPlan) << QStringList{"-C", "net", "out.json"} << 1
        << "vsk_output.xml: slotLen 0 is not positive\n"
        << QString() << true;
    QTest::newRow("schedule, other extension")
        << schedule << int(Start::Planned) << QStringList{"-C", "net", "out.xml"} << 64
        << "the file name must end in .json or .csv" << QString() << true;
    QTest::newRow("schedule, no FILE")
        << schedule << int(Start::Planned) << QStringList{"-C", "net"} << 64 << "no FILE given"
        << QString() << true;
    // The first free argument is taken as the file, so the second one is what the message calls
    // unknown.
    QTest::newRow("schedule, two FILEs")
        << schedule << int(Start::Planned) << QStringList{"a.json", "b.json"} << 64
        << "unknown argument 'b.json'" << QString() << true;
    QTest::newRow("schedule, no such DIR")
        << schedule << int(Start::Planned) << QStringList{"-C", "nowhere", "out.json"} << 64
        << "cannot work in 'nowhere'" << QString() << true;
}

void tst_VivivuSchedule::run()
{
    QFETCH(QString, program);
    QFETCH(int, start);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QFETCH(QString, written);
    QFETCH(bool, planStays);

    QTemporaryDir dir;
    prepare(dir.path(), Start(start));
    const fs::path root = dir.path().toStdString();
    const Run result = runProgram(programPath(program), dir.path(), arguments);
    QCOMPARE(result.exitCode, exitCode);
    // After a success the text may be on either stream, since the confirmation goes to stdout and
    // the warning to stderr. After a failure it must be on stderr.
    QVERIFY2((exitCode == 0 ? result.out + result.err : result.err).contains(message),
             qPrintable(result.out + result.err));

    QStringList files;
    // Searches the whole tree, so a schedule written into net by mistake shows up with its folder
    // in the path, and a temporary file left behind shows up as well. The latency file begins with
    // "out-" and not "out.", so it is not in this list and is checked separately below.
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (name.find("out.") == 0 || name.find(".tmp") != std::string::npos)
            files.append(QString::fromStdString(fs::relative(entry.path(), root).string()));
    }
    QCOMPARE(files, written.isEmpty() ? QStringList() : QStringList{written});
    // A CSV file has the latency of the paths beside it; JSON holds them.
    const bool csv = written.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive);
    const std::string latency = vivivu::latencyCsvPath(written.toStdString());
    // Works in both directions: a CSV export must have the latency file and a JSON export must
    // not. Rows that write nothing skip the lookup, as there is no name to derive it from.
    QCOMPARE(!written.isEmpty() && fs::exists(root / latency), csv);
    // rfind() with position 0 can match only at the start, so this compares the beginning of the
    // header line.
    if (csv)
        QVERIFY(fileBytes((root / latency).string()).rfind("flow,seq,listener,", 0) == 0);
    QCOMPARE(fs::exists(root / "net/OutputXML/vsk_output.xml"), planStays);
}

void tst_VivivuSchedule::unwritableStandardOutput_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("redirection");
    QTest::addColumn<QString>("err");

    const QString full = QStringLiteral(">/dev/full");
    // All rows export CSV to out.csv, because the test checks for that file's header. The
    // preparing run of the planner has its stdout intact; only the run under test is redirected.
    QTest::newRow("schedule, full")
        << QStringLiteral("schedule") << int(Start::Planned) << QStringList{"-C", "net", "out.csv"}
        << full
        << "vivivu-schedule: cannot write to the standard output: No space left on device\n";
    QTest::newRow("schedule, closed")
        << QStringLiteral("schedule") << int(Start::Planned) << QStringList{"-C", "net", "out.csv"}
        << QStringLiteral(">&-")
        << "vivivu-schedule: cannot write to the standard output: Bad file descriptor\n";
    QTest::newRow("plan --schedule, full")
        << QStringLiteral("plan") << int(Start::Input)
        << QStringList{"-C", "net", "--schedule", "out.csv"} << full
        << "vivivu-plan: cannot write to the standard output: No space left on device\n";
}

// The line that says the schedules were written is lost: exit 4, though the
// file is complete and stays with the plan.
void tst_VivivuSchedule::unwritableStandardOutput()
{
    QFETCH(QString, program);
    QFETCH(int, start);
    QFETCH(QStringList, arguments);
    QFETCH(QString, redirection);
    QFETCH(QString, err);

    QTemporaryDir dir;
    prepare(dir.path(), Start(start));
    const fs::path root = dir.path().toStdString();
    const Run result = runProgram(programPath(program), dir.path(), arguments, redirection);
    QCOMPARE(result.exitCode, 4);
    // Compared in full, so the write error must be the only message on stderr.
    QCOMPARE(result.err, err);
    QVERIFY(fileBytes(root / "out.csv").rfind("node,node_name,", 0) == 0);
    QVERIFY(fs::exists(root / "net/OutputXML/vsk_output.xml"));
}

void tst_VivivuSchedule::bothProgramsWriteTheSameFile_data()
{
    QTest::addColumn<QString>("extension");
    QTest::newRow("JSON") << QStringLiteral(".json");
    QTest::newRow("CSV") << QStringLiteral(".csv");
}

void tst_VivivuSchedule::bothProgramsWriteTheSameFile()
{
    QFETCH(QString, extension);
    QTemporaryDir dir;
    prepare(dir.path(), Start::Input);
    const QString planned = QStringLiteral("planned") + extension;
    const QString exported = QStringLiteral("exported") + extension;
    // The order matters: this run leaves its plan in net, and the second program reads that same
    // plan to export it again.
    QCOMPARE(
        runProgram(VIVIVU_PLAN_PROGRAM, dir.path(), {"-C", "net", "--schedule", planned}).exitCode,
        0);
    QCOMPARE(runProgram(VIVIVU_SCHEDULE_PROGRAM, dir.path(), {"-C", "net", exported}).exitCode, 0);
    const fs::path root = dir.path().toStdString();
    const std::string bytes = fileBytes(root / planned.toStdString());
    // One of the two patterns fits each format. Without this check two files that both lack the
    // node names, as after an export without input, would compare equal and pass.
    QVERIFY(bytes.find("\"name\": \"s1\"") != std::string::npos
            || bytes.find(",s1,") != std::string::npos);
    // Byte for byte, so the order of entries and the formatting have to agree as well as the
    // values.
    QCOMPARE(fileBytes(root / exported.toStdString()), bytes);
}

// No display is needed, as main() is built on QCoreApplication. The .moc include below supplies
// the meta-object code for the class defined in this source file.
QTEST_GUILESS_MAIN(tst_VivivuSchedule)
#include "tst_vivivuschedule.moc"
