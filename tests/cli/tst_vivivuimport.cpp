// The importer on the command line as a script uses it: the exit status for
// each outcome, nothing written when the input is refused or the options are
// wrong, the report as JSON, and the input file in -C's folder.

#include "enginetestsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// `out` stays as raw bytes because the JSON parser takes it that way; `err` is text, for
// searching.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Runs the importer in the test's current directory. Without -C its result is expected in
// ResourceXML there, so a test has to set up its working directory before calling this.
Run runImport(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(VIVIVU_IMPORT_PROGRAM), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(),
            process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

// The rows build this path before exitStatus() makes its ScopedWorkingDirectory, and the importer
// opens it afterwards, so the path has to hold in both places.
QString fixture(const char *name)
{
    return QString::fromStdString(fixturePath(std::string("import/") + name));
}

// Stands for the result of a previous import. It is recognisable by its content, so a test can
// tell whether the file was replaced or left alone.
const char *const EarlierInput = "<vsk_input>earlier</vsk_input>\n";

} // namespace

class tst_VivivuImport : public QObject
{
    Q_OBJECT

private slots:
    void exitStatus_data();
    void exitStatus();
    void jsonReport();
    void examplesAsShipped_data();
    void examplesAsShipped();
};

void tst_VivivuImport::exitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    // 0 is imported, 1 is input refused, 4 is a result that cannot be written and 64 is a wrong
    // call.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("stderrHas");

    QTest::newRow("imported") << QStringList{fixture("tsnsched.json")} << 0 << QString();
    QTest::newRow("format given") << QStringList{QStringLiteral("--format"),
                                                 QStringLiteral("tas"),
                                                 fixture("tas-multicast.json")}
                                  << 0 << QString();
    // The first row imports this same file without --format, so the refusal comes from the format
    // named: it is followed even where it does not fit the content.
    QTest::newRow("refused: wrong format given")
        << QStringList{QStringLiteral("--format"), QStringLiteral("tas"), fixture("tsnsched.json")}
        << 1 << QStringLiteral("$.nodes: missing");
    QTest::newRow("refused: no such file")
        << QStringList{QStringLiteral("missing.json")} << 1 << QStringLiteral("missing.json");
    // exitStatus() puts a plain file where the folder blocked/ResourceXML would have to go. The
    // input itself is good, so the import gets as far as writing.
    QTest::newRow("cannot write: ResourceXML is a file")
        << QStringList{QStringLiteral("-C"), QStringLiteral("blocked"), fixture("tsnsched.json")}
        << 4 << QStringLiteral("ResourceXML");
    QTest::newRow("slot length 0") << QStringList{QStringLiteral("--slot-length"),
                                                  QStringLiteral("0"),
                                                  fixture("tsnsched.json")}
                                   << 64 << QStringLiteral("--slot-length");
    // The length is in microseconds: 1000000 would be exactly one second, and this is the first
    // value above it. The row before covers the lower end.
    QTest::newRow("slot length beyond a second") << QStringList{QStringLiteral("--slot-length"),
                                                                QStringLiteral("1000001"),
                                                                fixture("tsnsched.json")}
                                                 << 64 << QStringLiteral("--slot-length");
    QTest::newRow("unknown format")
        << QStringList{QStringLiteral("--format"), QStringLiteral("csv"), fixture("tsnsched.json")}
        << 64 << QStringLiteral("unknown format");
    QTest::newRow("buffernum not a number") << QStringList{QStringLiteral("--buffernum"),
                                                           QStringLiteral("-1"),
                                                           fixture("tsnsched.json")}
                                            << 64 << QStringLiteral("--buffernum");
    QTest::newRow("project not named .rypro") << QStringList{QStringLiteral("--project"),
                                                             QStringLiteral("net.pro"),
                                                             fixture("tsnsched.json")}
                                              << 64 << QStringLiteral(".rypro");
    QTest::newRow("no file") << QStringList{QStringLiteral("--json")} << 64
                             << QStringLiteral("no FILE");
    // Two files are accepted, as for a tsnkit network with its streams and topology; the third is
    // one too many whatever it holds.
    QTest::newRow("three files") << QStringList{fixture("tsnkit-streams.csv"),
                                                fixture("tsnkit-topology.csv"),
                                                fixture("tsnsched.json")}
                                 << 64 << QStringLiteral("unknown argument");
    // A missing folder for -C is a wrong call, 64, whereas a missing input file above is refused
    // with 1.
    QTest::newRow("no such folder")
        << QStringList{QStringLiteral("-C"), QStringLiteral("nowhere"), fixture("tsnsched.json")}
        << 64 << QStringLiteral("nowhere");
}

void tst_VivivuImport::exitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, stderrHas);
    ScopedWorkingDirectory working;
    // An earlier result has to be in place before the run; otherwise a refused import that writes
    // nothing could not be told from one that destroys the old file.
    fs::create_directory("ResourceXML");
    writeFileBytes("ResourceXML/vsk_input.xml", EarlierInput);
    fs::create_directory("blocked");
    writeFileBytes("blocked/ResourceXML", "a file where the folder would go");

    const Run run = runImport(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // Rows with an empty `stderrHas` pass here whatever stderr holds.
    QVERIFY2(run.err.contains(stderrHas), qPrintable(run.err));
    const std::string written = fileBytes("ResourceXML/vsk_input.xml");
    if (exitCode == 0) {
        QVERIFY(run.out.startsWith("imported "));
        // rfind() from position 0 tests for a prefix. EarlierInput begins the same way, so the
        // second comparison is what shows that the file was replaced.
        QVERIFY(written.rfind("<vsk_input", 0) == 0 && written != EarlierInput);
    } else {
        // In the row that uses -C blocked this file is not the target, so the plain file in the
        // way is compared too: neither may change.
        QCOMPARE(written, std::string(EarlierInput));
        QCOMPARE(fileBytes("blocked/ResourceXML"), std::string("a file where the folder would go"));
    }
}

void tst_VivivuImport::jsonReport()
{
    // Unlike exitStatus(), no ResourceXML folder is made here, so the file check further down also
    // shows that the importer creates it.
    ScopedWorkingDirectory working;
    const Run run = runImport({QStringLiteral("-C"),
                               QStringLiteral("."),
                               QStringLiteral("--json"),
                               fixture("tas-multicast.json")});
    QCOMPARE(run.exitCode, 0);
    const QJsonObject report = QJsonDocument::fromJson(run.out).object();
    // The default of -1 keeps a missing status, or output that is not JSON, from passing as 0.
    QCOMPARE(report.value(QStringLiteral("status")).toInt(-1), 0);
    QCOMPARE(report.value(QStringLiteral("format")).toString(), QStringLiteral("tas"));
    QCOMPARE(
        report.value(QStringLiteral("slot_length")).toObject().value(QStringLiteral("us")).toInt(),
        125);
    QCOMPARE(
        report.value(QStringLiteral("summary")).toObject().value(QStringLiteral("flows")).toInt(),
        4);
    QCOMPARE(report.value(QStringLiteral("renames")).toArray().size(), 3);
    const QJsonArray unexpressed = report.value(QStringLiteral("unexpressed")).toArray();
    QCOMPARE(unexpressed.size(), 2);
    QCOMPARE(unexpressed.at(0).toObject().value(QStringLiteral("stream")).toString(),
             QStringLiteral("fractional-period"));
    QVERIFY(fs::is_regular_file("ResourceXML/vsk_input.xml"));

    // With --json a refusal is reported on stdout as well, with the exit code repeated as `status`
    // and the cause as `reason`.
    const Run refused = runImport({QStringLiteral("--json"), QStringLiteral("missing.json")});
    QCOMPARE(refused.exitCode, 1);
    const QJsonObject failure = QJsonDocument::fromJson(refused.out).object();
    QCOMPARE(failure.value(QStringLiteral("status")).toInt(), 1);
    QVERIFY(failure.value(QStringLiteral("reason"))
                .toString()
                .contains(QStringLiteral("missing.json")));
}

void tst_VivivuImport::examplesAsShipped_data()
{
    // The folder below the examples directory; `sources` are file names within it, passed to the
    // importer in the order given here.
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("sources");
    QTest::newRow("tas") << QStringLiteral("import-tas")
                         << QStringList{QStringLiteral("ring.json")};
    QTest::newRow("tsnkit") << QStringLiteral("import-tsnkit")
                            << QStringList{QStringLiteral("topology.csv"),
                                           QStringLiteral("streams.csv")};
    QTest::newRow("tsnsched") << QStringLiteral("import-tsnsched")
                              << QStringList{QStringLiteral("network.json")};
}

// Each shipped example is what importing its source gives today.
void tst_VivivuImport::examplesAsShipped()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, sources);
    ScopedWorkingDirectory working;
    const QString example = QStringLiteral(VIVIVU_EXAMPLES_DIR "/") + folder;
    QStringList arguments;
    for (const QString &source : sources)
        arguments.append(example + QLatin1Char('/') + source);
    // No options are passed, so the shipped files have to be what the importer's defaults produce.
    QCOMPARE(runImport(arguments).exitCode, 0);
    // Compared byte for byte: a change in the layout of the written XML fails here too, even if
    // its meaning is the same, and the shipped examples then have to be imported anew.
    QCOMPARE(fileBytes("ResourceXML/vsk_input.xml"),
             fileBytes((example + QStringLiteral("/ResourceXML/vsk_input.xml")).toStdString()));
}

QTEST_GUILESS_MAIN(tst_VivivuImport)
#include "tst_vivivuimport.moc"
