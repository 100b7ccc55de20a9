// The planning driver: every result code of both phases gives its box and final
// status text, no file of an earlier run survives a run, a second start during a
// run is ignored, a long run shows a progress dialog whose Cancel stops a
// search, a failure of the drawn network is described and the search
// planner's trial offered, the frames that wait too long are worded in
// Chinese, and the real engine runs through the main window.

#include "apptestsupport.h"
#include "core/resultcodes.h"
#include "mainwindow.h"
#include "planningdriver.h"
#include "startup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QThread>
#include <QTimer>

namespace {

// Each test builds a PlanningDriver from a factory that hands it three functions: preprocessing,
// planning and a search trial. It then runs the driver in a temporary workspace with a
// MessageRecorder standing in for the boxes. What a phase returns travels through the driver into
// the return code, the status bar and the recorded box, and the tests compare those three. The
// fake phases also note what they see while running, which proves the order of steps inside a run.
// The last test replaces the fakes with the main window and real input files.
const QString Preprocessing = QStringLiteral("vivivu 预处理");
const QString Planning = QStringLiteral("vivivu 流量规划");
const QString PreprocessingBusy = QStringLiteral("调度算法预处理中...");
const QString PreprocessingDone = QStringLiteral("调度算法预处理完毕");
const QString PlanningBusy = QStringLiteral("调度算法规划中...");
const QString PlanningDone = QStringLiteral("调度算法规划完毕");
// Both names are relative. The tests write them through the workspace and look them up with QFile
// directly, so the current directory has to be the workspace's folder for both to mean the same
// file.
const QString HsFile = QStringLiteral("OutputXML/vsk_hs.xml");
const QString PlanFile = QStringLiteral("OutputXML/vsk_output.xml");

// One run with its expected result. In the rows where preprocessing fails, planningCode is 0 and
// goes unused, because the planning phase must not start.
struct OutcomeRow
{
    int preprocessingCode;
    int planningCode;
    QMessageBox::Icon icon;
    QString title;
    QString text;
    // Texts in the order the status bar announces them; the comparison is exact, so an additional
    // or cleared message in between fails the row.
    QStringList statusTexts;
};

// What a fake phase saw when it ran.
struct PhaseCall
{
    QString statusText;
    bool hsFileExisted;
    bool planFileExisted;
};

// The code is written into the reason so that the box's details show which phase they came from:
// -3 gives "reason for -3", while 0 gives an empty reason and so expects empty details.
vivivu::PhaseOutcome fakeOutcome(int code)
{
    return {code, code == 0 ? std::string() : "reason for " + std::to_string(code)};
}

// A phase that notes what it saw and returns `code`.
vivivu::EnginePhase fakePhase(const QStatusBar &statusBar, QVector<PhaseCall> &calls, int code)
{
    // The status bar and the list are captured by reference and must outlive the driver's run; the
    // code is copied. The files are looked up when the phase is called, not when it is built, so
    // the note shows what the driver did beforehand.
    return [&statusBar, &calls, code] {
        calls.append({statusBar.currentMessage(), QFile::exists(HsFile), QFile::exists(PlanFile)});
        return fakeOutcome(code);
    };
}

// A talker H1, a switch SW1 and a listener H2 in a row, with one flow. The %1 is filled in with
// the data path, so the same text serves as a plannable network or, with a node the topology
// lacks, as a refused one.
const QString MinimalInput
    = QStringLiteral(R"(<vsk_input xmlns="urn:ietf:params:xml:ns:yang:vsk_input">
<topology>
<hosts>
<host><hostname>"H1"</hostname><nodeID>0</nodeID><opts><MAC>"00:00:00:00:00:01"</MAC><MTU>1500</MTU><buffernum>0</buffernum></opts></host>
<host><hostname>"H2"</hostname><nodeID>2</nodeID><opts><MAC>"00:00:00:00:00:03"</MAC><MTU>1500</MTU><buffernum>0</buffernum></opts></host>
</hosts>
<switches>
<switch><switchname>"SW1"</switchname><nodeID>1</nodeID><opts><MAC>"00:00:00:00:00:02"</MAC><portnum>8</portnum><MTU>1500</MTU><buffernum>4</buffernum></opts></switch>
</switches>
<links>
<link><srcnode>"H1"</srcnode><dstnode>"SW1"</dstnode><srcport>0</srcport><dstport>1</dstport><opts><bandwidth>1000</bandwidth></opts></link>
<link><srcnode>"SW1"</srcnode><dstnode>"H2"</dstnode><srcport>2</srcport><dstport>0</dstport><opts><bandwidth>1000</bandwidth></opts></link>
</links>
</topology>
<virtuallinks>
<virtuallink><vlid>1</vlid><datapath>"%1"</datapath></virtuallink>
</virtuallinks>
<flows>
<flow><type>"TT"</type><flowID>7</flowID><period>1000</period><size>64</size><vlid>1</vlid><talker><name>"H1"</name><txwin>[0,400]</txwin></talker><listeners><listener><name>"H2"</name><rxwin>[0,1000]</rxwin></listener></listeners></flow>
</flows>
</vsk_input>
)");

// Two talkers whose frames meet in SW1, which buffers one: a frame of flow 2
// waits two slots there.
const QString WaitingInput
    = QStringLiteral(R"(<vsk_input xmlns="urn:ietf:params:xml:ns:yang:vsk_input">
<topology>
<hosts>
<host><hostname>"H1"</hostname><nodeID>1</nodeID><opts><MAC>"00:00:00:00:00:01"</MAC><MTU>1500</MTU><buffernum>4</buffernum></opts></host>
<host><hostname>"H2"</hostname><nodeID>2</nodeID><opts><MAC>"00:00:00:00:00:02"</MAC><MTU>1500</MTU><buffernum>4</buffernum></opts></host>
<host><hostname>"H3"</hostname><nodeID>3</nodeID><opts><MAC>"00:00:00:00:00:03"</MAC><MTU>1500</MTU><buffernum>4</buffernum></opts></host>
</hosts>
<switches>
<switch><switchname>"SW1"</switchname><nodeID>10</nodeID><opts><MAC>"00:00:00:00:00:0A"</MAC><portnum>8</portnum><MTU>1500</MTU><buffernum>1</buffernum></opts></switch>
<switch><switchname>"SW2"</switchname><nodeID>11</nodeID><opts><MAC>"00:00:00:00:00:0B"</MAC><portnum>8</portnum><MTU>1500</MTU><buffernum>4</buffernum></opts></switch>
</switches>
<links>
<link><srcnode>"H1"</srcnode><dstnode>"SW1"</dstnode><srcport>1</srcport><dstport>1</dstport><opts><bandwidth>1000</bandwidth></opts></link>
<link><srcnode>"SW1"</srcnode><dstnode>"H2"</dstnode><srcport>2</srcport><dstport>1</dstport><opts><bandwidth>1000</bandwidth></opts></link>
<link><srcnode>"H3"</srcnode><dstnode>"SW1"</dstnode><srcport>1</srcport><dstport>3</dstport><opts><bandwidth>1000</bandwidth></opts></link>
</links>
</topology>
<virtuallinks>
<virtuallink><vlid>1</vlid><datapath>"H1,SW1,H2"</datapath></virtuallink>
<virtuallink><vlid>2</vlid><datapath>"H3,SW1,H2"</datapath></virtuallink>
</virtuallinks>
<flows>
<flow><type>"TT"</type><flowID>3</flowID><period>2000</period><size>64</size><vlid>2</vlid><talker><name>"H3"</name><txwin>[200,400]</txwin></talker><listeners><listener><name>"H2"</name><rxwin>[0,600]</rxwin></listener></listeners></flow>
<flow><type>"TT"</type><flowID>1</flowID><period>2000</period><size>64</size><vlid>1</vlid><talker><name>"H1"</name><txwin>[0,400]</txwin></talker><listeners><listener><name>"H2"</name><rxwin>[0,2000]</rxwin></listener></listeners></flow>
<flow><type>"TT"</type><flowID>2</flowID><period>2000</period><size>64</size><vlid>1</vlid><talker><name>"H1"</name><txwin>[0,400]</txwin></talker><listeners><listener><name>"H2"</name><rxwin>[0,2000]</rxwin></listener></listeners></flow>
</flows>
</vsk_input>
)");

// A wait beyond a buffer of 4.
vivivu::FrameWait frameWait(uint16_t flowID, const std::string &nodeName)
{
    // In order: the flow, sequence number 0, node 10, port 2, a wait of 5 slots, a buffer of 4 and
    // the node's name. The expected texts further down repeat these numbers, so change both
    // together.
    return {flowID, 0, 10, 2, 5, 4, nodeName};
}

// A driver whose runs all use `phases`, whatever the options.
PlanningDriver::PhaseFactory fixed(const vivivu::PlanningPhases &phases)
{
    // The phases are copied into the factory, so it may outlive the argument, which is often a
    // temporary. References captured inside the phases themselves are not extended by that copy.
    return [phases](const vivivu::PlannerOptions &) {
        return phases;
    };
}

// A planning failure for the tests that go on to the search trial. The tests expect its code to
// come out of a run as -3 when no other plan is taken.
vivivu::PhaseOutcome noFreeSlot()
{
    vivivu::PhaseOutcome outcome(vivivu::Unschedulable,
                                 "flow 5 seq 0 at node 9 port 1: no free slot");
    // Only the kind is set; flow, node and port appear in the reason text alone. A test that wants
    // a Chinese sentence must therefore supply it through showFailure.
    outcome.failure.kind = vivivu::FailureKind::NoFreeSlot;
    return outcome;
}

} // namespace

// QTest stores the values of a data row in QVariant, which needs these types declared. The macro
// has to stand at global scope, after the type and before the first addColumn or QFETCH that uses
// it.
Q_DECLARE_METATYPE(OutcomeRow)
Q_DECLARE_METATYPE(std::vector<vivivu::FrameWait>)

class TestPlanningDriver : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls this once before the first test, so the identity is set before any driver or
    // main window exists.
    void initTestCase() { setApplicationIdentity(); }

    void outcome_data()
    {
        QTest::addColumn<OutcomeRow>("row");
        // A phase that fails still announces its end, so the done text of preprocessing closes
        // this list; no planning text may follow it.
        const QStringList stopped{PreprocessingBusy, PreprocessingDone};
        const QStringList planned{PreprocessingBusy, PreprocessingDone, PlanningBusy, PlanningDone};
        const auto warning = QMessageBox::Warning;
        QTest::newRow("preprocessing: no input file")
            << OutcomeRow{-2, 0, warning, Preprocessing, "找不到vsk_input.xml文件", stopped};
        QTest::newRow("preprocessing: unreadable input") << OutcomeRow{
            -1, 0, warning, Preprocessing, "vsk_input.xml文件解析错误，请检查文件格式", stopped};
        QTest::newRow("preprocessing: unreasonable window")
            << OutcomeRow{-3, 0, warning, Preprocessing, "输入的时间窗口不合理", stopped};
        QTest::newRow("preprocessing: cannot write")
            << OutcomeRow{-4,
                          0,
                          warning,
                          Preprocessing,
                          "无法写入vsk_hs.xml文件，请检查OutputXML文件夹的权限",
                          stopped};
        QTest::newRow("planning: success")
            << OutcomeRow{0, 0, QMessageBox::Information, Planning, "规划成功", planned};
        QTest::newRow("planning: no intermediate file")
            << OutcomeRow{0, -2, warning, Planning, "找不到vsk_hs.xml文件", planned};
        QTest::newRow("planning: unreadable intermediate file") << OutcomeRow{
            0, -1, warning, Planning, "vsk_hs.xml文件解析错误，请检查文件格式", planned};
        QTest::newRow("planning: conflicts unresolved")
            << OutcomeRow{0, -3, warning, Planning, "冲突消解失败，规划终止", planned};
        QTest::newRow("planning: cannot write")
            << OutcomeRow{0,
                          -4,
                          warning,
                          Planning,
                          "无法写入vsk_output.xml文件，请检查OutputXML文件夹的权限",
                          planned};
    }

    // Runs both fake phases with the row's codes and checks the one box, the sequence of status
    // texts and what each phase saw when it started.
    void outcome()
    {
        QFETCH(OutcomeRow, row);
        TestWorkspace workspace;
        // Without these leftovers the later checks that the files are absent would pass even if
        // the driver removed nothing.
        workspace.writeFile(HsFile, "stale");
        workspace.writeFile(PlanFile, "stale");
        MessageRecorder boxes;
        QStatusBar statusBar;
        // The spy has to be connected before the run, or the first busy text would be missed.
        QSignalSpy statusTexts(&statusBar, &QStatusBar::messageChanged);
        QVector<PhaseCall> preprocessingCalls;
        QVector<PhaseCall> planningCalls;
        // The third function is left empty, so there is no search trial. That is why the row with
        // planning code -3 expects a single box whose details are just the phase's reason.
        PlanningDriver driver(
            fixed({fakePhase(statusBar, preprocessingCalls, row.preprocessingCode),
                   fakePhase(statusBar, planningCalls, row.planningCode),
                   {}}));

        // The first phase to fail decides the result: codes -2 and 0 give -2, codes 0 and -3 give
        // -3, and 0 with 0 gives 0.
        const int failingCode
            = row.preprocessingCode != 0 ? row.preprocessingCode : row.planningCode;
        QCOMPARE(driver.run(statusBar, {}), failingCode);

        QCOMPARE(boxes.messages().size(), 1);
        const MessageRequest &box = boxes.messages().first();
        QCOMPARE(box.icon, row.icon);
        QCOMPARE(box.title, row.title);
        QCOMPARE(box.text, row.text);
        QCOMPARE(box.details, QString::fromStdString(fakeOutcome(failingCode).reason));
        QCOMPARE(box.parent, nullptr);

        QStringList shown;
        // The first argument of messageChanged is the new text; collecting it from each signal
        // gives the whole history, not just the text left at the end.
        for (const QList<QVariant> &signal : statusTexts)
            shown << signal.first().toString();
        QCOMPARE(shown, row.statusTexts);
        QCOMPARE(statusBar.currentMessage(), row.statusTexts.last());

        QCOMPARE(preprocessingCalls.size(), 1);
        // The busy text must already be set when the phase starts, so that the user sees it during
        // the work and not after it.
        QCOMPARE(preprocessingCalls.first().statusText, PreprocessingBusy);
        QVERIFY(!preprocessingCalls.first().hsFileExisted);
        QVERIFY(!preprocessingCalls.first().planFileExisted);
        // A failed preprocessing must keep planning from being called at all.
        QCOMPARE(planningCalls.size(), row.preprocessingCode == 0 ? 1 : 0);
        if (!planningCalls.isEmpty())
            QCOMPARE(planningCalls.first().statusText, PlanningBusy);
        // The fake phases write nothing, so a plan file found here after a failure could only be
        // the stale one.
        if (failingCode != 0)
            QVERIFY(!QFile::exists(PlanFile));
    }

    // An input the editor wrote is not of a wrong format when preprocessing
    // refuses it: the box says the input is invalid, the reason tells why.
    void editorInputRefused()
    {
        TestWorkspace workspace;
        MessageRecorder boxes;
        QStatusBar statusBar;
        QVector<PhaseCall> calls;
        // An empty planning function is enough here, since the -1 from preprocessing ends the run
        // before planning.
        PlanningDriver driver(fixed({fakePhase(statusBar, calls, -1), {}, {}}));
        PlanningDriver::Request request;
        // Setting this function is what tells the driver that the input comes from the editor: the
        // same code -1 without it gives the text about a wrong file format. The empty sentence it
        // returns must not add a line to the details.
        request.showFailure = [](const vivivu::FailureRecord &) {
            return QString();
        };

        QCOMPARE(driver.run(statusBar, request), -1);
        QCOMPARE(boxes.texts(), QStringList{Preprocessing + "|规划输入无效"});
        QCOMPARE(boxes.messages().first().details, QString::fromStdString(fakeOutcome(-1).reason));
    }

    void earlierFilesAreRemoved_data()
    {
        QTest::addColumn<QString>("standing"); // what stands under both names
        QTest::addColumn<bool>("removed");
        QTest::newRow("file") << QStringLiteral("file") << true;
        QTest::newRow("link to an earlier plan") << QStringLiteral("link") << true;
        QTest::newRow("folder") << QStringLiteral("folder") << false;
    }

    // What stands under the names of the intermediate and plan files is gone
    // before the first phase starts, a link to an earlier plan included (the
    // file it points at stays); only a folder is left alone.
    void earlierFilesAreRemoved()
    {
        QFETCH(QString, standing);
        QFETCH(bool, removed);
        TestWorkspace workspace;
        // The link's target lies outside OutputXML, so the test can tell removing the link from
        // removing the file behind it.
        workspace.writeFile(QStringLiteral("elsewhere/plan.xml"), "earlier plan");
        const QString earlierPlan = workspace.filePath(QStringLiteral("elsewhere/plan.xml"));
        const QStringList names{HsFile, PlanFile};
        // Neither a link nor a folder could be made under the two names if their parent folder
        // were missing.
        QVERIFY(QDir().mkpath(QStringLiteral("OutputXML")));
        for (const QString &name : names) {
            if (standing == QLatin1String("file"))
                workspace.writeFile(name, "earlier");
            else if (standing == QLatin1String("link"))
                QVERIFY(QFile::link(earlierPlan, name));
            else
                QVERIFY(QDir().mkpath(name));
        }
        // QFileInfo::exists follows a link and is false when its target is gone, so isSymLink is
        // asked as well; otherwise a dangling link would count as removed.
        const auto standingNames = [&names] {
            QStringList found;
            for (const QString &name : names) {
                if (QFileInfo::exists(name) || QFileInfo(name).isSymLink())
                    found << name;
            }
            return found;
        };
        MessageRecorder boxes;
        QStatusBar statusBar;
        QStringList atPreprocessing;
        // Preprocessing notes what still stands and then fails with -1, so planning does not run
        // and nothing can be written under the names before the second look.
        PlanningDriver driver(fixed({[&] {
                                         atPreprocessing = standingNames();
                                         return fakeOutcome(-1);
                                     },
                                     [] { return fakeOutcome(0); },
                                     {}}));

        QCOMPARE(driver.run(statusBar, {}), -1);
        // For a folder both names are expected to remain, in the order of the list; for a file or
        // a link the expected list is empty.
        QCOMPARE(atPreprocessing, removed ? QStringList() : names);
        QCOMPARE(standingNames(), removed ? QStringList() : names);
        QVERIFY(QFile::exists(earlierPlan));
    }

    // A start request delivered while the status texts are being painted.
    void startDuringRunIsIgnored()
    {
        TestWorkspace workspace;
        MessageRecorder boxes;
        QStatusBar statusBar;
        int preprocessingRuns = 0;
        int nestedResult = 0;
        // The phases are built before the driver exists, so they reach it through this pointer,
        // which must be set before the first run.
        PlanningDriver *driverInUse = nullptr;
        // The phase runs on the worker; the second start reaches the
        // driver through the window's events, as a click would.
        PlanningDriver driver(
            fixed({[&] {
                       // Only the first run asks for a nested start; the later run must complete
                       // plainly. The blocking call waits until the window's thread has handled
                       // the request, so it would deadlock if the phase ran on that same thread or
                       // if the driver stopped handling events during a phase.
                       ++preprocessingRuns;
                       if (preprocessingRuns == 1)
                           QMetaObject::invokeMethod(
                               &statusBar,
                               [&] { nestedResult = driverInUse->run(statusBar, {}); },
                               Qt::BlockingQueuedConnection);
                       return vivivu::PhaseOutcome{};
                   },
                   [] { return vivivu::PhaseOutcome{}; },
                   {}}));
        driverInUse = &driver;

        QCOMPARE(driver.run(statusBar, {}), 0);
        QCOMPARE(nestedResult, PlanningDriver::AlreadyRunning);
        QCOMPARE(preprocessingRuns, 1);
        // The ignored start must not show a box of its own, so the one box belongs to the outer
        // run.
        QCOMPARE(boxes.messages().size(), 1);

        // The guard ends with the run.
        QCOMPARE(driver.run(statusBar, {}), 0);
        QCOMPARE(preprocessingRuns, 2);
    }

    void cancelStopsASearch_data()
    {
        QTest::addColumn<bool>("escape"); // Esc on the dialog instead of its button
        QTest::newRow("Cancel button") << false;
        QTest::newRow("Esc") << true;
    }

    // A search that runs until cancelled: the progress dialog appears, asking
    // for a cancel does nothing while preprocessing runs, and during the search
    // it ends the run cancelled, without a box.
    void cancelStopsASearch()
    {
        QFETCH(bool, escape);
        TestWorkspace workspace;
        MessageRecorder boxes;
        QStatusBar statusBar;
        vivivu::PlannerOptions seen;
        // Starts as the opposite of what is expected: the test fails if the dialog was never seen
        // while preprocessing ran, not just if its button was enabled.
        bool cancellableWhilePreprocessing = true;
        bool cancelledWhilePreprocessing = false;
        // This factory is written out instead of using fixed() because the phases need the cancel
        // flag that arrives with the options of the run.
        PlanningDriver driver([&](const vivivu::PlannerOptions &options) {
            seen = options;
            vivivu::PlanningPhases phases;
            // The options are copied into the phase, as the reference ends with the factory call.
            // The copies still share one cancel flag, since they reach it through a pointer.
            phases.preprocess = [&, options] {
                // Long enough for the dialog to appear and for the poll, every 10 ms, to try a
                // cancel while preprocessing is still at work. A dialog that came up later than
                // this would fail the test.
                QThread::msleep(400);
                cancelledWhilePreprocessing = options.cancel->load();
                return vivivu::PhaseOutcome{};
            };
            phases.plan = [options] {
                vivivu::PhaseOutcome outcome;
                // Nothing but the flag ends this loop, so a cancel that does not reach the options
                // shows up as a test that hangs.
                while (!options.cancel->load())
                    QThread::msleep(5);
                // The outcome carries a failure code and the cancelled mark together; the run must
                // report the cancel and show no box for the failure.
                outcome.code = vivivu::Unschedulable;
                outcome.cancelled = true;
                return outcome;
            };
            return phases;
        });
        QTimer poll;
        connect(&poll, &QTimer::timeout, &statusBar, [&] {
            // The button is looked up at each tick because the dialog comes up only during the
            // run. The search starts from the status bar, so the dialog has to be among its
            // descendants.
            auto *button = statusBar.findChild<QPushButton *>(QStringLiteral("cancelPlanning"));
            if (!button || !button->isVisible())
                return;
            // The status text tells which phase is running; the button's state is noted only
            // during preprocessing.
            if (statusBar.currentMessage() == PreprocessingBusy)
                cancellableWhilePreprocessing = button->isEnabled();
            // The attempt is made in both phases on purpose. During preprocessing a click on the
            // disabled button has no effect, and Esc, which goes to the dialog itself and not to
            // the button, must be ignored as well.
            if (escape)
                QTest::keyClick(button->window(), Qt::Key_Escape);
            else
                button->click();
        });
        poll.start(10);

        PlanningDriver::Request request;
        // The request's search flag must reach the factory as the Search planner kind, which is
        // checked through the copied options after the run.
        request.search = true;
        QCOMPARE(driver.run(statusBar, request), PlanningDriver::Cancelled);
        QCOMPARE(seen.kind, vivivu::PlannerKind::Search);
        QVERIFY(!cancellableWhilePreprocessing);
        QVERIFY(!cancelledWhilePreprocessing);
        QCOMPARE(statusBar.currentMessage(), QStringLiteral("已取消"));
        QVERIFY(boxes.messages().isEmpty());
    }

    // After conflict resolution fails: on the drawn network the failure's
    // sentence comes first; the search planner's trial either offers its plan
    // (taken or not) or adds its proof, for an input file chosen on disk too.
    void searchTrialAfterAFailure_data()
    {
        QTest::addColumn<int>("trialCode");
        QTest::addColumn<bool>("take");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("details");
        const QString failed = Planning + "|冲突消解失败，规划终止";
        // The first line is the sentence from showFailure, the second the engine's own reason. The
        // second half of the test cuts the first line off, so the line break between them matters.
        const QString details = "流 5 序号 0 在节点 SW9 端口 1 无空闲时隙（窗口 [36,36] 时隙）\n"
                                "flow 5 seq 0 at node 9 port 1: no free slot";
        // Declining the offer leaves the failure's code -3 and its one box. Taking it turns the
        // code into 0 and adds the success box after the first.
        QTest::newRow("plan found, not taken")
            << 0 << false << -3 << QStringList{failed} << details;
        QTest::newRow("plan found and taken")
            << 0 << true << 0 << QStringList{failed, Planning + "|规划成功"} << details;
        QTest::newRow("proof") << -3 << false << -3 << QStringList{failed}
                               << details
                                      + "\n搜索规划器证明不存在可行方案：port overload\n"
                                        "涉及的实例：流 1 序号 0，流 2 序号 0\n"
                                        "2 instances need 1 slot";
    }

    // Runs the same driver twice, first with showFailure set and then with an empty request. The
    // counters are not reset in between, so the second half expects accumulated values.
    void searchTrialAfterAFailure()
    {
        QFETCH(int, trialCode);
        QFETCH(bool, take);
        QFETCH(int, code);
        QFETCH(QStringList, boxes);
        QFETCH(QString, details);
        TestWorkspace workspace;
        MessageRecorder recorder;
        // Decides how the recorder answers a box that offers an action: true takes the search
        // planner's plan, false leaves it.
        recorder.chooseAction = take;
        QStatusBar statusBar;
        int planWrites = 0;
        const vivivu::PlanningPhases phases{
            [] { return vivivu::PhaseOutcome{}; },
            [] { return noFreeSlot(); },
            [&] {
                vivivu::SearchTrial trial;
                trial.outcome.code = trialCode;
                // A successful trial hands over a function that writes the plan instead of writing
                // it at once, so that nothing is written unless the offer is taken.
                if (trialCode == 0) {
                    trial.writePlan = [&] {
                        ++planWrites;
                        return vivivu::PhaseOutcome{};
                    };
                } else {
                    // Each field ends up in a different place in the details: the reason follows
                    // the sentence about the proof, the pairs {1, 0} and {2, 0} become flow and
                    // sequence number, and the explanation closes the text.
                    trial.outcome.reason = "port overload";
                    trial.outcome.failure.kind = vivivu::FailureKind::PortOverload;
                    trial.outcome.failure.instances = {{1, 0}, {2, 0}};
                    trial.explanation = {"2 instances need 1 slot"};
                }
                return trial;
            }};
        PlanningDriver driver(fixed(phases));
        QVector<vivivu::FailureKind> described;
        PlanningDriver::Request request;
        request.showFailure = [&](const vivivu::FailureRecord &failure) {
            described << failure.kind;
            return QStringLiteral("流 5 序号 0 在节点 SW9 端口 1 无空闲时隙（窗口 [36,36] 时隙）");
        };

        QCOMPARE(driver.run(statusBar, request), code);
        QCOMPARE(recorder.texts(), boxes);
        const MessageRequest &failure = recorder.messages().first();
        QCOMPARE(failure.details, details);
        QCOMPARE(failure.icon, QMessageBox::Warning);
        // A trial that proved there is no plan has nothing to offer, so the box must carry no
        // action.
        const QString offer = trialCode == 0 ? QStringLiteral("使用搜索规划器重新规划") : QString();
        QCOMPARE(failure.action, offer);
        QCOMPARE(planWrites, take ? 1 : 0);
        // In the proof row the trial fails with PortOverload, yet only the failure of planning may
        // be passed to showFailure.
        QCOMPARE(described, QVector<vivivu::FailureKind>{vivivu::FailureKind::NoFreeSlot});

        // A run of an input file from elsewhere describes nothing on the
        // drawing; the search planner tries it all the same.
        recorder.clear();
        QCOMPARE(driver.run(statusBar, {}), code);
        QCOMPARE(recorder.texts(), boxes);
        QCOMPARE(recorder.messages().first().action, offer);
        // Skips everything up to the first line break, so the expected text now begins with "flow
        // 5 seq 0". The proof's lines, where there are some, stay.
        QCOMPARE(recorder.messages().first().details,
                 details.mid(details.indexOf(QLatin1Char('\n')) + 1));
        // The recorder still takes the offer after clear(), so a second plan is written: 1 from
        // the first run and 1 from this one.
        QCOMPARE(planWrites, take ? 2 : 0);
        QCOMPARE(described.size(), 1);
    }

    // The success box gives the input's field warnings as they are and the
    // frames that wait too long in Chinese, with the cut of the warnings,
    // after a planning run and after writing the search trial's plan alike.
    void frameWaitsInTheSuccessBox_data()
    {
        QTest::addColumn<QStringList>("fieldWarnings");
        QTest::addColumn<std::vector<vivivu::FrameWait>>("frames");
        QTest::addColumn<int>("others");
        QTest::addColumn<QString>("details");
        const QString fieldWarning
            = QStringLiteral("warning: MTU \"15OO\" of host \"h1\" is not a decimal number: "
                             "read as 0");
        const QString sw2
            = QStringLiteral("流 3 序号 0 在交换机 sw2 端口 2 等待 5 个时隙，超过其缓冲数 4");
        QTest::newRow("named switch after a field warning")
            << QStringList{fieldWarning} << std::vector<vivivu::FrameWait>{frameWait(3, "sw2")} << 0
            << fieldWarning + '\n' + sw2;
        // With no name known, the text falls back to the node's number, here 10.
        QTest::newRow("run from an intermediate file")
            << QStringList() << std::vector<vivivu::FrameWait>{frameWait(3, {})} << 0
            << QStringLiteral("流 3 序号 0 在交换机节点 10 端口 2 等待 5 个时隙，超过其缓冲数 4");
        // Filling in the name first and further values afterwards with chained QString::arg calls
        // would replace the %2 inside the name. The name has to come out unchanged.
        QTest::newRow("name that looks like a placeholder")
            << QStringList() << std::vector<vivivu::FrameWait>{frameWait(3, "sw%2")} << 0
            << QStringLiteral("流 3 序号 0 在交换机 sw%2 端口 2 等待 5 个时隙，超过其缓冲数 4");
        // Two frames are listed and 7 more are only counted, which gives the closing line. With a
        // count of 0, as in the other rows, that line must be missing.
        QTest::newRow("more frames than are shown")
            << QStringList{fieldWarning}
            << std::vector<vivivu::FrameWait>{frameWait(3, "sw2"), frameWait(4, "sw2")} << 7
            << fieldWarning + '\n' + sw2 + '\n'
                   + QStringLiteral(
                       "流 4 序号 0 在交换机 sw2 端口 2 等待 5 个时隙，超过其缓冲数 4\n"
                       "…及其他 7 个帧在交换机中等待的时隙超过其缓冲数");
        QTest::newRow("only field warnings")
            << QStringList{fieldWarning} << std::vector<vivivu::FrameWait>() << 0 << fieldWarning;
    }

    // Sends one and the same outcome through both ways to a success box: as the result of
    // planning, and as the result of writing the search trial's plan.
    void frameWaitsInTheSuccessBox()
    {
        QFETCH(QStringList, fieldWarnings);
        QFETCH(std::vector<vivivu::FrameWait>, frames);
        QFETCH(int, others);
        QFETCH(QString, details);
        // As the engine's phases make it: the English lines of both kinds in
        // `warnings`, the frames beside them.
        vivivu::PhaseOutcome planned;
        for (const QString &line : fieldWarnings)
            planned.warnings.push_back(line.toStdString());
        planned.frameWaits = {frames, size_t(others)};
        // These English lines are in the warnings, but the expected details do not contain them.
        // The driver has to leave them out and word the frames itself, while keeping the field
        // warnings.
        for (const std::string &line : vivivu::waitWarningLines(planned.frameWaits))
            planned.warnings.push_back(line);
        TestWorkspace workspace;
        MessageRecorder boxes;
        QStatusBar statusBar;

        PlanningDriver driver(
            fixed({[] { return vivivu::PhaseOutcome{}; }, [planned] { return planned; }, {}}));
        QCOMPARE(driver.run(statusBar, {}), 0);
        QCOMPARE(boxes.texts(), QStringList{Planning + "|规划成功"});
        QCOMPARE(boxes.messages().first().details, details);

        // The search planner's plan, written after conflict resolution failed.
        boxes.clear();
        boxes.chooseAction = true;
        // Planning fails here and the trial's outcome keeps its default code, which has to count
        // as a plan found; the warnings then come from writePlan alone.
        PlanningDriver searching(fixed({[] { return vivivu::PhaseOutcome{}; },
                                        [] { return noFreeSlot(); },
                                        [planned] {
                                            vivivu::SearchTrial trial;
                                            trial.writePlan = [planned] {
                                                return planned;
                                            };
                                            return trial;
                                        }}));
        QCOMPARE(searching.run(statusBar, {}), 0);
        // The failure box with the offer comes first, so the details with the waiting frames are
        // checked on the last box.
        QCOMPARE(boxes.texts().size(), 2);
        QCOMPARE(boxes.messages().last().details, details);
    }

    void realEngine_data()
    {
        QTest::addColumn<QString>("input"); // null: no ResourceXML folder
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("detailsMention");

        QTest::newRow("plannable network")
            << MinimalInput.arg(QStringLiteral("H1,SW1,H2")) << 0 << "规划成功" << QString();
        // The input is read from a file and not from the editor, so code -1 gives the text about
        // the format; the details must still name the unknown node.
        QTest::newRow("data path through an unknown node")
            << MinimalInput.arg(QStringLiteral("H1,SW9,H2")) << -1
            << "vsk_input.xml文件解析错误，请检查文件格式"
            << "SW9";
        QTest::newRow("frame waiting longer than its switch buffers")
            << WaitingInput << 0 << "规划成功"
            << "流 2 序号 0 在交换机 SW1 端口 2 等待 2 个时隙，超过其缓冲数 1";
        QTest::newRow("no input folder")
            << QString() << -2 << "找不到vsk_input.xml文件" << QString();
    }

    // Places the input where the engine reads it and starts the run through the main window, with
    // no fake phases involved.
    void realEngine()
    {
        QFETCH(QString, input);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, detailsMention);
        TestWorkspace workspace;
        // A null string means that no file and no folder are made. An empty but non-null string
        // would still write a file and lead to a different failure.
        if (!input.isNull())
            workspace.writeFile(QStringLiteral("ResourceXML/vsk_input.xml"), input.toUtf8());
        MessageRecorder boxes;
        MainWindow window({});

        QCOMPARE(window.callAlgorithm(), code);
        QCOMPARE(boxes.messages().size(), 1);
        QCOMPARE(boxes.messages().first().text, text);
        // An empty mention is contained in any text, so the rows without one check nothing here.
        // On a failure the actual details are printed.
        QVERIFY2(boxes.messages().first().details.contains(detailsMention),
                 qPrintable(boxes.messages().first().details));
        // A plan file must exist exactly when the run succeeded.
        QCOMPARE(QFile::exists(PlanFile), code == 0);
    }
};

// Makes a QApplication, which the widgets in these tests need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestPlanningDriver)
#include "tst_planningdriver.moc"
