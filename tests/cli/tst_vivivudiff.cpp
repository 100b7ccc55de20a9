// vivivu-diff as a script uses it: the exit status says equal, differ,
// unreadable or a wrong call, and the comparison of two known plans is
// printed exactly, as lines and as JSON.

#include "enginetestsupport.h"
#include "io/outputxml.h"

#include <QProcess>
#include <QtTest>

#include <fstream>

using namespace vivivu;

namespace {

// What one run of the program leaves behind. The -1 is overwritten by diff(), which fills in all
// three members.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// The child inherits the test's working directory, so names such as a.xml resolve there. The plans
// therefore have to be written before this is called.
Run diff(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(VIVIVU_DIFF_PROGRAM), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(),
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// a.xml: the multicast network's plan; b.xml: the same with flow 5's second
// branch out of switch 11 two slots later.
void writePlans()
{
    PlanFile plan;
    std::string reason;
    QCOMPARE(readPlanFile(fixturePath("multicast/expected/vsk_output.xml"), plan, reason), 0);
    QCOMPARE(writePlanFile("a.xml", plan, reason), 0);
    // A reference into `plan`, not a copy: edits through it change what the second writePlanFile()
    // stores, so a.xml has to be written first.
    PlanInstance &flow5 = plan.instances.at(0);
    // Pins the fixture's order. If its instances or bridges were rearranged, the test would stop
    // here rather than shift some other flow.
    QCOMPARE(flow5.flowID, 5);
    QCOMPARE(flow5.bridges.at(2).outport, 3);
    // Slot 3 becomes 5 on the way out of the switch, and the second listener's arrival moves along
    // with it. At 200 us a slot that is 2 x 200 = 400 us more, which gives the 800 us -> 1200 us
    // expected below.
    flow5.bridges[2].txslotID = 5;
    flow5.listeners.at(1).rxslotID = 5;
    QCOMPARE(writePlanFile("b.xml", plan, reason), 0);
    // The root element is never closed, so this is not well-formed XML.
    std::ofstream("broken.xml") << "<vsk_output>";
}

} // namespace

class tst_VivivuDiff : public QObject
{
    Q_OBJECT

private slots:
    void exitStatus_data();
    void exitStatus();
};

void tst_VivivuDiff::exitStatus_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // exactly
    QTest::addColumn<QString>("err"); // a part

    const QString a = QStringLiteral("a.xml");
    const QString b = QStringLiteral("b.xml");
    QTest::newRow("a plan with itself")
        << QStringList{a, a} << 0 << QStringLiteral("the plans are equal\n") << QString();
    QTest::newRow("two plans") << QStringList{a, b} << 1
                               << QStringLiteral("node 11 port 3\n"
                                                 "  moved   flow 5 seq 0 from slot 3 to 5\n"
                                                 "latency of flow 5: 800 us -> 1200 us\n"
                                                 "ports touched: 1, instances added: 0, "
                                                 "removed: 0, moved: 1\n")
                               << QString();
    // The same difference as in the row above. Lists without entries are still expected, as [],
    // and the text ends in a newline because stdout is compared whole.
    QTest::newRow("as JSON") << QStringList{QStringLiteral("--json"), a, b} << 1
                             << QStringLiteral(R"({
  "equal": false,
  "cycle_us": [2000, 2000],
  "slot_us": [200, 200],
  "ports": [
    {
      "node": 11,
      "port": 3,
      "added": [],
      "removed": [],
      "moved": [
        {"flow": 5, "seq": 0, "from": 3, "to": 5}
      ]
    }
  ],
  "ports_touched": 1,
  "instances_moved": 1,
  "latency": [
    {"flow": 5, "before_us": 800, "after_us": 1200}
  ]
}
)") << QString();
    // The first plan is readable, yet stdout has to stay empty: nothing is printed before both
    // files are read.
    QTest::newRow("a missing file") << QStringList{a, QStringLiteral("none.xml")} << 2 << QString()
                                    << QStringLiteral("cannot read none.xml: there is no file");
    QTest::newRow("a malformed file") << QStringList{QStringLiteral("broken.xml"), a} << 2
                                      << QString() << QStringLiteral("cannot read broken.xml");
    QTest::newRow("one file") << QStringList{a} << 64 << QString()
                              << QStringLiteral("two plan files are needed");
    // Two names are accepted, so the third is reported as unknown although a.xml exists.
    QTest::newRow("three files") << QStringList{a, b, a} << 64 << QString()
                                 << QStringLiteral("unknown argument 'a.xml'");
    QTest::newRow("unknown option") << QStringList{a, b, QStringLiteral("--all")} << 64 << QString()
                                    << QStringLiteral("unknown argument '--all'");
}

void tst_VivivuDiff::exitStatus()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    ScopedWorkingDirectory wd;
    writePlans();
    const Run result = diff(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QCOMPARE(result.out, out);
    // An empty `err` is contained in any string, so rows that leave it empty do not constrain
    // stderr.
    QVERIFY2(result.err.contains(err), qPrintable(result.err));
}

QTEST_GUILESS_MAIN(tst_VivivuDiff)
#include "tst_vivivudiff.moc"
