// How files are written and found: the replacing writer (nothing cut off,
// nothing written through a link, nothing left behind), the removal of an
// earlier run's files, and a planning run whose working folder is gone or has
// too long a path.

#include "core/replacingfile.h"
#include "core/resultcodes.h"
#include "core/workingfiles.h"
#include "enginetestsupport.h"
#include "filefaults.h"
#include "inputfixture.h"
#include "io/outputxml.h"
#include "plan/planningrun.h"

#include <QtTest>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

using namespace vivivu;
namespace fs = std::filesystem;

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(vivivu::ReplacingFile::LinkAtTarget)
Q_DECLARE_METATYPE(vivivu::RunFrom)
Q_DECLARE_METATYPE(vivivu::Phase)

namespace {

using Link = ReplacingFile::LinkAtTarget;

// h1 -> s1 -> h2 with one flow: a network that plans.
void writeSmallNetwork()
{
    InputFixture f;
    f.host("h1", 1).host("h2", 2).switchNode("s1", 10);
    f.link("h1", 1, "s1", 1).link("s1", 2, "h2", 1).virtualLink(1, {"h1,s1,h2"});
    f.flow(1, 1000, 1, "h1", "[0,1000]", {{"h2", "[0,1000]"}});
    f.write();
}

std::string systemText(std::errc error)
{
    return std::make_error_code(error).message();
}

} // namespace

class tst_WorkingFiles : public QObject
{
    Q_OBJECT

private slots:
    void failedWriteKeepsEarlierFile_data();
    void failedWriteKeepsEarlierFile();
    void linkAtTarget_data();
    void linkAtTarget();
    void temporaryBesideTargetUntilCommit();
    void replacementKeepsPermissions();
    void runReplacesLinksStandingAsWorkingFiles();
    void failedRunLeavesNoCutOffFile_data();
    void failedRunLeavesNoCutOffFile();
    void deletedWorkingFolder_data();
    void deletedWorkingFolder();
    void workingFolderPathTooLong_data();
    void workingFolderPathTooLong();
};

void tst_WorkingFiles::failedWriteKeepsEarlierFile_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<std::string>("target");
    QTest::addColumn<std::string>("error");
    QTest::newRow("file-size limit")
        << "limit" << std::string("out.txt") << systemText(std::errc::file_too_large);
    QTest::newRow("target is a folder")
        << "folder" << std::string("out.txt") << systemText(std::errc::is_a_directory);
    QTest::newRow("no such folder")
        << "" << std::string("missing/out.txt") << systemText(std::errc::no_such_file_or_directory);
    QTest::newRow("unwritable folder") << "unwritable" << std::string("locked/out.txt")
                                       << systemText(std::errc::permission_denied);
}

// Whatever fails, at whichever step, the earlier file stays as it was, the
// system's reason is given, and no temporary file is left.
void tst_WorkingFiles::failedWriteKeepsEarlierFile()
{
    QFETCH(QString, fault);
    QFETCH(std::string, target);
    QFETCH(std::string, error);
    ScopedWorkingDirectory cwd;
    if (fault == QLatin1String("folder")) {
        fs::create_directories(target + "/inside");
    } else if (fault == QLatin1String("unwritable")) {
        fs::create_directory("locked");
        writeFileBytes(target, "earlier");
        fs::permissions("locked", fs::perms::owner_read | fs::perms::owner_exec);
        if (::access("locked", W_OK) == 0) {
            fs::permissions("locked", fs::perms::owner_all);
            QSKIP("this user writes into any folder");
        }
    } else if (fault == QLatin1String("limit")) {
        writeFileBytes(target, "earlier");
    }
    const QString folder = QString::fromStdString(fs::path(target).parent_path().string());
    const QStringList before = entriesOf(folder.isEmpty() ? QStringLiteral(".") : folder);

    bool committed = true;
    std::string reason;
    {
        FileSizeLimit limit(fault == QLatin1String("limit") ? 64 : RLIM_INFINITY);
        ReplacingFile file(target);
        file.write(std::string(40, 'a'));
        file.write(std::string(40, 'b'));
        committed = file.commit();
        reason = file.error();
    }
    std::error_code ignored;
    fs::permissions("locked", fs::perms::owner_all, ignored);

    QVERIFY(!committed);
    QCOMPARE(reason, error);
    QCOMPARE(entriesOf(folder.isEmpty() ? QStringLiteral(".") : folder), before);
    if (fault == QLatin1String("folder"))
        QVERIFY(fs::is_directory(target + "/inside"));
    else if (!fault.isEmpty())
        QCOMPARE(fileBytes(target), std::string("earlier"));
}

void tst_WorkingFiles::linkAtTarget_data()
{
    QTest::addColumn<std::string>("leadsTo"); // what the link at the target names
    QTest::addColumn<bool>("exists");         // whether that file exists
    QTest::addColumn<Link>("link");
    QTest::newRow("replaced: link to a file") << std::string("other.txt") << true << Link::Replace;
    QTest::newRow("replaced: dangling link") << std::string("other.txt") << false << Link::Replace;
    QTest::newRow("followed: link to a file") << std::string("other.txt") << true << Link::Follow;
    QTest::newRow("followed: dangling link") << std::string("other.txt") << false << Link::Follow;
    QTest::newRow("followed: relative link into a folder")
        << std::string("sub/other.txt") << true << Link::Follow;
}

// A working file never writes through a link: the link itself is replaced, and
// what it named stays as it was. A path the user chose through a link means the
// file it leads to; the link stays.
void tst_WorkingFiles::linkAtTarget()
{
    QFETCH(std::string, leadsTo);
    QFETCH(bool, exists);
    QFETCH(Link, link);
    ScopedWorkingDirectory cwd;
    fs::create_directory("sub");
    if (exists)
        writeFileBytes(leadsTo, "other");
    // The link sits in a folder of its own, so that a relative name resolves
    // from there.
    fs::create_directory("links");
    fs::create_symlink(fs::path("..") / leadsTo, "links/target.txt");

    std::string error;
    QVERIFY(replaceFileWith("links/target.txt", "new", error, link));

    if (link == Link::Replace) {
        QVERIFY(!fs::is_symlink("links/target.txt"));
        QCOMPARE(fileBytes("links/target.txt"), std::string("new"));
        QCOMPARE(fs::exists(leadsTo), exists);
        if (exists)
            QCOMPARE(fileBytes(leadsTo), std::string("other"));
    } else {
        QVERIFY(fs::is_symlink("links/target.txt"));
        QCOMPARE(fileBytes(leadsTo), std::string("new"));
    }
    QCOMPARE(entriesOf("links"), QStringList{"target.txt"});
    QCOMPARE(entriesOf("sub"),
             leadsTo == "sub/other.txt" ? QStringList{"other.txt"} : QStringList());
}

// The bytes go to a temporary file beside the target, which an object that
// goes without committing removes.
void tst_WorkingFiles::temporaryBesideTargetUntilCommit()
{
    ScopedWorkingDirectory cwd;
    writeFileBytes("out.txt", "earlier");
    // The name a temporary file once had, planted as a link to another file.
    writeFileBytes("other.txt", "other");
    fs::create_symlink("other.txt", "out.txt.tmp");
    {
        ReplacingFile file("out.txt");
        QVERIFY(file.write("new"));
        const QStringList during = entriesOf(".");
        QCOMPARE(during.size(), 4);
        QVERIFY(during[3].startsWith("out.txt.tmp-"));
        QCOMPARE(fileBytes("out.txt"), std::string("earlier"));
    }
    QCOMPARE(entriesOf("."), (QStringList{"other.txt", "out.txt", "out.txt.tmp"}));
    QCOMPARE(fileBytes("out.txt"), std::string("earlier"));
    QCOMPARE(fileBytes("other.txt"), std::string("other"));
}

// A private file stays private when it is replaced; a new file gets what the
// process's mask leaves.
void tst_WorkingFiles::replacementKeepsPermissions()
{
    ScopedWorkingDirectory cwd;
    writeFileBytes("private.txt", "earlier");
    fs::permissions("private.txt", fs::perms::owner_read | fs::perms::owner_write);
    std::string error;
    QVERIFY(replaceFileWith("private.txt", "new", error));
    QCOMPARE(fs::status("private.txt").permissions(),
             fs::perms::owner_read | fs::perms::owner_write);

    const mode_t mask = ::umask(0);
    ::umask(mask);
    QVERIFY(replaceFileWith("new.txt", "new", error));
    QCOMPARE(fs::status("new.txt").permissions(), fs::perms(0666 & ~mask) & fs::perms::all);
}

// Links standing as the intermediate and plan files, dangling or not, are
// removed before the run, which then writes its own files in the working
// folder and nothing where the links led.
void tst_WorkingFiles::runReplacesLinksStandingAsWorkingFiles()
{
    ScopedWorkingDirectory cwd;
    writeSmallNetwork();
    fs::create_directories("OutputXML");
    fs::create_directories("elsewhere");
    writeFileBytes("elsewhere/earlier.xml", "earlier plan");
    fs::create_symlink(fs::absolute("elsewhere/earlier.xml"), "OutputXML/vsk_hs.xml");
    fs::create_symlink(fs::absolute("elsewhere/plan.xml"), "OutputXML/vsk_output.xml");

    const PlanningRunResult result = runPlanning(enginePhases({}));
    QCOMPARE(result.outcome.code, 0);
    QVERIFY(fs::is_regular_file(fs::symlink_status("OutputXML/vsk_hs.xml")));
    QVERIFY(fs::is_regular_file(fs::symlink_status("OutputXML/vsk_output.xml")));
    QCOMPARE(entriesOf("elsewhere"), QStringList{"earlier.xml"});
    QCOMPARE(fileBytes("elsewhere/earlier.xml"), std::string("earlier plan"));
}

void tst_WorkingFiles::failedRunLeavesNoCutOffFile_data()
{
    QTest::addColumn<RunFrom>("from");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<std::string>("file"); // the one the failing phase writes
    QTest::newRow("intermediate file, file-size limit")
        << RunFrom::InputFile << "limit" << std::string(HsFileName);
    QTest::newRow("plan file, file-size limit")
        << RunFrom::IntermediateFile << "limit" << std::string(OutputFileName);
    QTest::newRow("intermediate file, unwritable folder")
        << RunFrom::InputFile << "unwritable" << std::string(HsFileName);
    QTest::newRow("plan file, unwritable folder")
        << RunFrom::IntermediateFile << "unwritable" << std::string(OutputFileName);
}

// A phase that cannot write its file ends with -4 and leaves neither a cut-off
// file nor a temporary one behind.
void tst_WorkingFiles::failedRunLeavesNoCutOffFile()
{
    QFETCH(RunFrom, from);
    QFETCH(QString, fault);
    QFETCH(std::string, file);
    ScopedWorkingDirectory cwd;
    writeSmallNetwork();
    if (from == RunFrom::IntermediateFile) {
        const PlanningRunResult prepared = runPlanning(enginePhases({}));
        QCOMPARE(prepared.outcome.code, 0);
        fs::remove("OutputXML/vsk_output.xml");
    }
    const QStringList before = entriesOf("OutputXML");
    if (fault == QLatin1String("unwritable")) {
        fs::create_directories("OutputXML");
        fs::permissions("OutputXML", fs::perms::owner_read | fs::perms::owner_exec);
        if (::access("OutputXML", W_OK) == 0) {
            fs::permissions("OutputXML", fs::perms::owner_all);
            QSKIP("this user writes into any folder");
        }
    }

    PlanningRunResult result;
    {
        FileSizeLimit limit(fault == QLatin1String("limit") ? 200 : RLIM_INFINITY);
        result = runPlanning(enginePhases({}), {}, from);
    }
    std::error_code ignored;
    fs::permissions("OutputXML", fs::perms::owner_all, ignored);

    QCOMPARE(result.outcome.code, int(WriteError));
    QVERIFY2(result.outcome.reason.find("cannot write ") == 0, result.outcome.reason.c_str());
    QVERIFY(!fs::exists(fs::symlink_status("OutputXML/" + file)));
    QStringList expected = before;
    expected.removeAll(QString::fromStdString(file));
    QCOMPARE(entriesOf("OutputXML"), expected);
}

void tst_WorkingFiles::deletedWorkingFolder_data()
{
    QTest::addColumn<RunFrom>("from");
    QTest::addColumn<Phase>("phase");
    QTest::newRow("from the input file") << RunFrom::InputFile << Phase::Preprocessing;
    QTest::newRow("from an intermediate file") << RunFrom::IntermediateFile << Phase::Planning;
}

// In a folder deleted under it, a run refuses at once with -2 and says why;
// the phases and readers on their own say the same instead of looking for the
// files at the root.
void tst_WorkingFiles::deletedWorkingFolder()
{
    QFETCH(RunFrom, from);
    QFETCH(Phase, phase);
    ScopedWorkingDirectory cwd;
    DeletedWorkingFolder gone;
    const std::string why = "the working folder cannot be determined: "
                            + systemText(std::errc::no_such_file_or_directory);
    int phasesRun = 0;
    const EnginePhase counted = [&phasesRun] {
        ++phasesRun;
        return PhaseOutcome();
    };
    const PlanningRunResult result = runPlanning({counted, counted, {}}, {}, from);
    QCOMPARE(result.outcome.code, int(FileNotFound));
    QCOMPARE(result.outcome.reason, why);
    QCOMPARE(result.phase, phase);
    QCOMPARE(phasesRun, 0);

    const PlanningPhases engine = enginePhases({});
    const PhaseOutcome direct = from == RunFrom::InputFile ? engine.preprocess() : engine.plan();
    QCOMPARE(direct.code, int(FileNotFound));
    QCOMPARE(direct.reason, why);
    PlanFile plan;
    std::string reason;
    QCOMPARE(readPlanFile(workingPath(OutputFolder) + '/' + OutputFileName, plan, reason),
             int(FileNotFound));
    QCOMPARE(reason, why);
}

void tst_WorkingFiles::workingFolderPathTooLong_data()
{
    QTest::addColumn<RunFrom>("from");
    QTest::addColumn<std::string>("missing"); // below the working folder
    QTest::newRow("input folder") << RunFrom::InputFile << std::string("/ResourceXML");
    QTest::newRow("intermediate file")
        << RunFrom::IntermediateFile << std::string("/OutputXML/vsk_hs.xml");
}

// A working folder the system cannot reach by its path is said to be too
// long, not missing.
void tst_WorkingFiles::workingFolderPathTooLong()
{
    QFETCH(RunFrom, from);
    QFETCH(std::string, missing);
    ScopedWorkingDirectory cwd;
    LongWorkingFolder deep;
    std::string reason;
    QCOMPARE(workingFolder(reason), deep.path());

    const PlanningRunResult result = runPlanning(enginePhases({}), {}, from);
    QCOMPARE(result.outcome.code, int(FileNotFound));
    QCOMPARE(result.outcome.reason, "path too long: " + deep.path() + missing);
}

QTEST_GUILESS_MAIN(tst_WorkingFiles)
#include "tst_workingfiles.moc"
