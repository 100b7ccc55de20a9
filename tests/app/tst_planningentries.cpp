// The planning entries: the chooser behind "调度规划" and the two ways a run
// starts, with the working input file prepared first.

#include "apptestsupport.h"
#include "core/resultcodes.h"
#include "diagramscene.h"
#include "diff/plandiff.h"
#include "filefaults.h"
#include "flowscheduleform.h"
#include "io/outputxml.h"
#include "mainwindow.h"
#include "planningentries.h"
#include "topologywindow.h"

#include <QCheckBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

namespace {

// Yields "<missing>" for a file that cannot be opened, so a comparison tells an absent file from
// an empty one. Relative paths resolve against the current folder.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Entries over recorded hooks: the run's result is `code`.
struct FakeRun
{
    // Handed back by the run hook as it stands; the tests expect 0 to lead to a shown plan and -3
    // to show none.
    int code = 0;
    bool running = false;
    int runs = 0;
    int shown = 0;
    // The input file each shown plan names: empty for the drawing.
    QStringList shownInputs;
    // Stays empty until a run happens, so it compares equal to the empty `planned` of the rows
    // where none should run.
    QByteArray inputSeen;
    QVector<PlanningSource> sources;

    // The hooks capture `this`, so the FakeRun must outlive the entries built from it and must not
    // be moved or copied in between.
    PlanningEntries entries()
    {
        return PlanningEntries({[] { return true; },
                                [this](PlanningSource source) {
                                    ++runs;
                                    sources << source;
                                    // Read at the moment the run starts, so the test sees what was
                                    // put in place before it rather than what is left afterwards.
                                    inputSeen
                                        = contents(QStringLiteral("ResourceXML/vsk_input.xml"));
                                    return code;
                                },
                                [this](const QString &inputFile) {
                                    ++shown;
                                    shownInputs << inputFile;
                                },
                                [this] {
                                    return running;
                                }});
    }
};

// Opens the chooser through the window's own entry and returns the first form found among its
// children, or null. A closed form still waiting for its deferred deletion is a child too, so
// tests that reopen the chooser flush that deletion first.
FlowScheduleForm *openChooser(MainWindow &window)
{
    window.flowSchedule();
    return window.findChild<FlowScheduleForm *>();
}

} // namespace

// Covers the chooser form, PlanningEntries alone over FakeRun's hooks, and both entries through a
// MainWindow with real planning runs. Each test creates its TestWorkspace before the window or
// entries, because the input and output files are named relative to the current folder.
class TestPlanningEntries : public QObject
{
    Q_OBJECT

private slots:
    void chooserLooksAsItShould();
    void chooserOpensOnceAndActsOnItsFirstClick();
    void escapeClosesTheChooser();
    void plannerChoiceIsRemembered();
    void keepPlanIsRememberedForTheSearchPlanner();
    void aKeepingRunCountsTheMovedInstances();
    // Qt Test calls the slot with the _data suffix first and then runs the test of the same name
    // once per row.
    void chosenInputFile_data();
    void chosenInputFile();
    void withoutWorkingFolder_data();
    void withoutWorkingFolder();
    void planShownWhenTheDockOpensLater();
    void failedRunShowsNothing();
    void nothingStartsDuringARun();
    void failedRunOffersTheSearchPlan();
};

void TestPlanningEntries::chooserLooksAsItShould()
{
    TestWorkspace workspace;
    MainWindow window({});
    FlowScheduleForm *form = openChooser(window);
    QVERIFY(form);
    QCOMPARE(form->objectName(), QStringLiteral("FlowScheduleForm"));
    QCOMPARE(form->windowTitle(), QStringLiteral("调度规划"));
    QCOMPARE(form->parentWidget(), &window);
    // Being modeless, the chooser leaves the main window usable while it is up.
    QVERIFY(!form->isModal());
    QVERIFY(form->isVisible());
    QCOMPARE(form->findChild<QLabel *>()->text(), QStringLiteral("调度规划方式："));
    QCOMPARE(form->findChild<QPushButton *>(QStringLiteral("VIVivuButton"))->text(),
             QStringLiteral("使用VI_Vivu的配置进行调度规划"));
    QCOMPARE(form->findChild<QPushButton *>(QStringLiteral("DadaByUserInputButton"))->text(),
             QStringLiteral("导入外部XML作为算法输入进行调度规划"));
}

// Asking for the chooser twice must leave one form, and a click must count once even if another
// button is pressed while the first signal is still being handled.
void TestPlanningEntries::chooserOpensOnceAndActsOnItsFirstClick()
{
    TestWorkspace workspace;
    MessageRecorder boxes; // the run finds no input and says so
    MainWindow window({});
    // A QPointer turns null when the form is destroyed, which lets the end of the test check the
    // deletion without touching a dangling pointer.
    QPointer<FlowScheduleForm> form = openChooser(window);
    window.flowSchedule();
    QCOMPARE(window.findChildren<FlowScheduleForm *>().size(), 1);

    QSignalSpy chosen(form.data(), &FlowScheduleForm::ViVivu);
    QSignalSpy other(form.data(), &FlowScheduleForm::DadaByUserInput);
    QSignalSpy closed(form.data(), &FlowScheduleForm::windowClosed);
    // A second click arriving while the first one's run processes events.
    connect(form.data(), &FlowScheduleForm::ViVivu, form.data(), [&form] {
        // mouseClick delivers its events synchronously, so this click lands inside the emission of
        // ViVivu, before the outer click has returned.
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("DadaByUserInputButton")),
                          Qt::LeftButton);
        // The form has to stay up while handlers of its signal run; closing comes after them.
        QCOMPARE(form->isVisible(), true);
    });
    QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("VIVivuButton")),
                      Qt::LeftButton);
    // One ViVivu, no DadaByUserInput and one windowClosed: the nested click was swallowed and did
    // not close the form a second time.
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(other.size(), 0);
    QCOMPARE(closed.size(), 1);
    // The test never returns to an event loop here, so the form's deferred deletion has to be
    // delivered by hand; a null receiver means every object.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!form);
    // With the old form gone, the window must create a new one instead of holding on to the
    // deleted one.
    QVERIFY(openChooser(window));
}

// Escape has to take the same way out as a button: windowClosed once, then deletion, after which
// the chooser can be opened again.
void TestPlanningEntries::escapeClosesTheChooser()
{
    TestWorkspace workspace;
    MainWindow window({});
    QPointer<FlowScheduleForm> form = openChooser(window);
    QSignalSpy closed(form.data(), &FlowScheduleForm::windowClosed);
    QTest::keyClick(form.data(), Qt::Key_Escape);
    QCOMPARE(closed.size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!form);
    QVERIFY(openChooser(window));
}

// The check box writes the "planner" setting as soon as it is toggled, and a new form reads it
// back. With nothing chosen yet, the box is clear and conflict resolution applies.
void TestPlanningEntries::plannerChoiceIsRemembered()
{
    TestWorkspace workspace;
    MainWindow window({});
    FlowScheduleForm *form = openChooser(window);
    auto *box = form->findChild<QCheckBox *>(QStringLiteral("searchPlannerCheckBox"));
    QCOMPARE(box->text(), QStringLiteral("使用搜索规划器"));
    QVERIFY(!box->isChecked());
    QVERIFY(!FlowScheduleForm::searchPlannerChosen());

    box->setChecked(true);
    // Checked before the form closes, so the choice cannot depend on how the chooser is left.
    QCOMPARE(QSettings().value(QStringLiteral("planner")).toString(), QStringLiteral("search"));
    form->close();
    // Without this flush the reopened chooser could be the old form, whose box is checked anyway,
    // and the test would prove nothing about the stored value.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form = openChooser(window);
    // The earlier `box` died with its form, so it has to be looked up again.
    box = form->findChild<QCheckBox *>(QStringLiteral("searchPlannerCheckBox"));
    QVERIFY(box->isChecked());
    QVERIFY(FlowScheduleForm::searchPlannerChosen());

    box->setChecked(false);
    // Clearing the box stores "conflict" explicitly instead of removing the key.
    QCOMPARE(QSettings().value(QStringLiteral("planner")).toString(), QStringLiteral("conflict"));
    QVERIFY(!FlowScheduleForm::searchPlannerChosen());
}

// 保留上次规划 is remembered under "keep_plan" and counts only with the
// search planner: its box is disabled while conflict resolution is chosen.
void TestPlanningEntries::keepPlanIsRememberedForTheSearchPlanner()
{
    TestWorkspace workspace;
    MainWindow window({});
    FlowScheduleForm *form = openChooser(window);
    auto *search = form->findChild<QCheckBox *>(QStringLiteral("searchPlannerCheckBox"));
    auto *keep = form->findChild<QCheckBox *>(QStringLiteral("keepPlanCheckBox"));
    QCOMPARE(keep->text(), QStringLiteral("保留上次规划"));
    QVERIFY(!keep->isChecked());
    QVERIFY(!keep->isEnabled());

    search->setChecked(true);
    QVERIFY(keep->isEnabled());
    keep->setChecked(true);
    QCOMPARE(QSettings().value(QStringLiteral("keep_plan")).toBool(), true);
    QVERIFY(FlowScheduleForm::keepPlanChosen());
    search->setChecked(false);
    QVERIFY(!keep->isEnabled());
    // The box is still checked here, but keepPlanChosen() also requires the search planner, so it
    // answers false.
    QVERIFY(!FlowScheduleForm::keepPlanChosen());
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    form = openChooser(window);
    keep = form->findChild<QCheckBox *>(QStringLiteral("keepPlanCheckBox"));
    // The tick survived in the settings although it did not count when the form closed.
    QVERIFY(keep->isChecked());
    QVERIFY(!keep->isEnabled());
    // The search planner goes on first, so that the false answer below can come only from the
    // cleared keep box.
    form->findChild<QCheckBox *>(QStringLiteral("searchPlannerCheckBox"))->setChecked(true);
    keep->setChecked(false);
    QCOMPARE(QSettings().value(QStringLiteral("keep_plan")).toBool(), false);
    QVERIFY(!FlowScheduleForm::keepPlanChosen());
}

// A run of the search planner that keeps the plan of conflict resolution
// shown before it: the status bar counts the instances whose slots differ
// between the two plans, and the kept plan's file does not outlast the run.
void TestPlanningEntries::aKeepingRunCountsTheMovedInstances()
{
    TestWorkspace workspace;
    MessageRecorder boxes;
    MainWindow window({});
    const QString input = QStringLiteral(VIVIVU_EXAMPLES_DIR "/campus/ResourceXML/vsk_input.xml");
    {
        PromptAnswers answer({input});
        QCOMPARE(window.dadaByUserInput(), 0);
    }
    // Read now, because the next run writes its plan to the same output path.
    vivivu::PlanFile shown;
    std::string reason;
    QCOMPARE(vivivu::readPlanFile("OutputXML/vsk_output.xml", shown, reason), 0);
    // A baseline: the message is absent after a run that keeps nothing, so finding it later shows
    // that the keeping run put it there.
    QVERIFY(!window.statusBar()->currentMessage().startsWith(QStringLiteral("已保留上次规划")));

    // Set directly, without a chooser: the entries take the planner from the settings when a run
    // starts.
    QSettings().setValue(QStringLiteral("planner"), QStringLiteral("search"));
    QSettings().setValue(QStringLiteral("keep_plan"), true);
    {
        PromptAnswers answer({input});
        QCOMPARE(window.dadaByUserInput(), 0);
    }
    vivivu::PlanFile planned;
    QCOMPARE(vivivu::readPlanFile("OutputXML/vsk_output.xml", planned, reason), 0);
    // The expected count is worked out from the two plan files rather than fixed, so the test
    // holds whichever slots the search planner picks, including the case where nothing moves.
    const size_t moved = vivivu::diffPlans(shown, planned).movedInstances();
    QCOMPARE(window.statusBar()->currentMessage(),
             moved == 0 ? QStringLiteral("已保留上次规划，没有实例移动")
                        : QStringLiteral("已保留上次规划，%1 个实例移动了时隙").arg(moved));
    QVERIFY(!QFile::exists(QStringLiteral("OutputXML/vsk_kept.xml")));

    // When the shown plan cannot be written for the planner, a box says so and
    // the run plans without keeping it.
    QVERIFY(QDir().mkpath(QStringLiteral("OutputXML/vsk_kept.xml/inside")));
    // The recorder still holds the boxes of the earlier runs, so the new ones are found from this
    // index: the warning at `before`, the success at `before + 1`.
    const int before = boxes.messages().size();
    {
        PromptAnswers answer({input});
        QCOMPARE(window.dadaByUserInput(), 0);
    }
    QCOMPARE(boxes.messages().size(), before + 2);
    QCOMPARE(boxes.messages()[before].title, QStringLiteral("保留上次规划"));
    QCOMPARE(boxes.messages()[before].text, QStringLiteral("无法保存上次规划，本次规划不保留它"));
    QVERIFY(!boxes.messages()[before].details.isEmpty());
    QCOMPARE(boxes.messages()[before + 1].text, QStringLiteral("规划成功"));
    // keep_plan is still set, yet the message must not claim that a plan was kept when it could
    // not be saved.
    QVERIFY(!window.statusBar()->currentMessage().startsWith(QStringLiteral("已保留上次规划")));
}

void TestPlanningEntries::chosenInputFile_data()
{
    QTest::addColumn<QString>("chosen"); // relative to the workspace; "" cancels
    QTest::addColumn<bool>("taken");     // the working input's place is a folder
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("planned"); // what the run found; "" when none ran
    QTest::addColumn<QString>("warning");    // of the one box, %1 the workspace; "" for none
    // The working input held "working" beforehand; finding "chosen" during the run shows that the
    // file was copied over it first.
    QTest::newRow("another file") << "elsewhere/vsk_input.xml" << false << 0 << QByteArray("chosen")
                                  << "";
    // Source and destination are the same file here, and its content must survive the import.
    QTest::newRow("the working input itself")
        << "ResourceXML/vsk_input.xml" << false << 0 << QByteArray("working") << "";
    QTest::newRow("cancelled") << "" << false << int(PlanningEntries::NotRun) << QByteArray() << "";
    QTest::newRow("missing file") << "elsewhere/missing.xml" << false
                                  << int(PlanningEntries::NotRun) << QByteArray()
                                  << "无法读取文件：%1/elsewhere/missing.xml";
    // The chosen file is readable in this row, so the failure comes from writing the working
    // input, and the warning names that path instead of the chosen one.
    QTest::newRow("the working input's place is a folder")
        << "elsewhere/vsk_input.xml" << true << int(PlanningEntries::NotRun) << QByteArray()
        << "无法写入文件：%1/ResourceXML/vsk_input.xml";
}

void TestPlanningEntries::chosenInputFile()
{
    QFETCH(QString, chosen);
    QFETCH(bool, taken);
    QFETCH(int, result);
    QFETCH(QByteArray, planned);
    QFETCH(QString, warning);
    TestWorkspace workspace;
    // The inner folder keeps the one in the file's place from being empty, so it cannot simply be
    // removed to make room.
    if (taken)
        QVERIFY(QDir().mkpath(QStringLiteral("ResourceXML/vsk_input.xml/inside")));
    else
        workspace.writeFile(QStringLiteral("ResourceXML/vsk_input.xml"), "working");
    workspace.writeFile(QStringLiteral("elsewhere/vsk_input.xml"), "chosen");
    FakeRun run;
    PlanningEntries entries = run.entries();
    MessageRecorder boxes;
    // A null path stands for the user cancelling the dialog.
    PromptAnswers answer({chosen.isEmpty() ? QString() : workspace.filePath(chosen)});
    QWidget parent;

    QCOMPARE(entries.dadaByUserInput(&parent), result);
    QCOMPARE(answer.dialogs.size(), 1);
    QCOMPARE(answer.dialogs[0].caption, QStringLiteral("导入xml"));
    QCOMPARE(answer.dialogs[0].filter, QStringLiteral("vsk_input(vsk_input.xml)"));
    QCOMPARE(answer.dialogs[0].parent, &parent);
    QCOMPARE(run.runs, planned.isEmpty() ? 0 : 1);
    QCOMPARE(run.inputSeen, planned);
    QCOMPARE(run.shown, run.runs);
    // The plan is shown with the path the user chose, not with that of the working copy the run
    // read.
    QCOMPARE(run.shownInputs, run.shown ? QStringList{workspace.filePath(chosen)} : QStringList());
    // The vector is filled to `run.runs` elements, so it expects one InputFile after a run and an
    // empty list otherwise.
    QCOMPARE(run.sources, QVector<PlanningSource>(run.runs, PlanningSource::InputFile));
    QCOMPARE(boxes.messages().size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty()) {
        QCOMPARE(boxes.messages()[0].title, QStringLiteral("导入xml"));
        QCOMPARE(boxes.messages()[0].text, warning.arg(workspace.path()));
        QVERIFY(!boxes.messages()[0].details.isEmpty());
    }
    // A cancelled or unreadable choice must leave the previous working input as it was. The
    // `taken` row has a folder there and nothing to compare.
    if (planned.isEmpty() && !taken)
        QCOMPARE(contents(QStringLiteral("ResourceXML/vsk_input.xml")), QByteArray("working"));
    // No temporary or backup file may stay beside the working input, whether the import succeeded
    // or failed.
    QCOMPARE(QDir(QStringLiteral("ResourceXML")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("vsk_input.xml")});
}

void TestPlanningEntries::withoutWorkingFolder_data()
{
    QTest::addColumn<bool>("fromEditor");
    QTest::newRow("the drawn network") << true;
    QTest::newRow("a chosen input file") << false;
}

// Started in a folder deleted under the program, either entry ends in the
// run's own box for a missing file, whose details say why; nothing is asked
// for and nothing is written.
void TestPlanningEntries::withoutWorkingFolder()
{
    QFETCH(bool, fromEditor);
    TestWorkspace workspace;
    MessageRecorder boxes;
    // An answer is ready although no dialog is expected, so the zero count below means the entry
    // never asked.
    PromptAnswers answer({workspace.filePath(QStringLiteral("elsewhere/vsk_input.xml"))});
    MainWindow window({});
    int result = 0;
    {
        // Scoped to the call alone, after the window has been built and before the checks.
        DeletedWorkingFolder gone;
        result = fromEditor ? window.ViVivu() : window.dadaByUserInput();
    }
    // FileNotFound rather than NotRun: the failure is reported by the run itself, not by the step
    // that prepares its input.
    QCOMPARE(result, int(vivivu::FileNotFound));
    QCOMPARE(answer.dialogs.size(), 0);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("vivivu 预处理|找不到vsk_input.xml文件")});
    QVERIFY2(boxes.messages()[0].details.contains(
                 QStringLiteral("the working folder cannot be determined: %1")
                     .arg(qt_error_string(ENOENT))),
             qPrintable(boxes.messages()[0].details));
    QCOMPARE(entriesOf(workspace.path()), QStringList());
}

// A real run of the bundled example from a chosen file, with the result dock
// never opened: the dock opened afterwards shows the new plan.
void TestPlanningEntries::planShownWhenTheDockOpensLater()
{
    TestWorkspace workspace;
    MessageRecorder boxes;
    MainWindow window({});
    PromptAnswers answer({QStringLiteral(VIVIVU_EXAMPLES_DIR "/campus/ResourceXML/vsk_input.xml")});
    QCOMPARE(window.dadaByUserInput(), 0);
    QCOMPARE(boxes.messages().size(), 1);
    QCOMPARE(boxes.messages()[0].text, QStringLiteral("规划成功"));
    // The run must not create the dock itself; dadaInfo() below does, and has to pick up the plan
    // made before it existed.
    QVERIFY(!window.findChild<QDockWidget *>(QStringLiteral("ResultDock")));

    window.dadaInfo();
    auto *nodes = window.findChild<QListWidget *>();
    QVERIFY(nodes);
    QCOMPARE(nodes->count(), 8); // the talkers h1-h4, h6 and the switches s1-s3
}

// A failing code comes back to the caller unchanged and the show hook is not called. ViVivu() also
// has to name the editor as its source.
void TestPlanningEntries::failedRunShowsNothing()
{
    TestWorkspace workspace;
    FakeRun run;
    run.code = -3;
    PlanningEntries entries = run.entries();
    QCOMPARE(entries.ViVivu(), -3);
    QCOMPARE(run.runs, 1);
    QCOMPARE(run.sources, QVector<PlanningSource>{PlanningSource::Editor});
    QCOMPARE(run.shown, 0);
}

// Both entries must refuse before doing anything; for the chosen file that means before the dialog
// opens, hence no recorded dialogs despite the ready answer.
void TestPlanningEntries::nothingStartsDuringARun()
{
    TestWorkspace workspace;
    FakeRun run;
    run.running = true;
    PlanningEntries entries = run.entries();
    PromptAnswers answer({QStringLiteral("/anything/vsk_input.xml")});
    QCOMPARE(entries.ViVivu(), int(PlanningEntries::NotRun));
    QCOMPARE(entries.dadaByUserInput(nullptr), int(PlanningEntries::NotRun));
    QCOMPARE(run.runs, 0);
    QCOMPARE(answer.dialogs.size(), 0);
}

// The bundled network that conflict resolution cannot plan, opened as a
// project and planned from the editor: the failure is marked on the drawing
// and described first in the box, which offers the search planner's plan;
// taking it ends the run as a success, with the plan shown and the marks gone.
void TestPlanningEntries::failedRunOffersTheSearchPlan()
{
    TestWorkspace workspace;
    MessageRecorder boxes;
    MainWindow window({});
    PromptAnswers answer({QStringLiteral(VIVIVU_EXAMPLES_DIR "/line-tight/line-tight.rypro")});
    window.handleActionOpenProject();
    // Drops whatever opening the project reported, so that index 0 below is the planning box.
    boxes.clear();
    const DiagramScene &scene = *window.findChild<TopologyWindow *>()->getScence();

    const QString sentence
        = QStringLiteral("流 5 序号 0 在节点 s3 端口 1 无空闲时隙（窗口 [36,36] 时隙）");
    // The offered action is not taken in this first run, so the conflict failure stays the result.
    QCOMPARE(window.ViVivu(), -3);
    QCOMPARE(boxes.texts(), QStringList{QStringLiteral("vivivu 流量规划|冲突消解失败，规划终止")});
    QCOMPARE(boxes.messages()[0].action, QStringLiteral("使用搜索规划器重新规划"));
    // Only the first line of the details is compared; the same sentence has to appear as the
    // marked node's tool tip.
    QCOMPARE(boxes.messages()[0].details.section(QLatin1Char('\n'), 0, 0), sentence);
    const FailureMarks &marks = scene.failureMarks();
    QVERIFY(marks.node && marks.link);
    QCOMPARE(marks.node->nodeName, QStringLiteral("s3"));
    QCOMPARE(marks.node->toolTip(), sentence);
    QVERIFY(!marks.pathNodes.empty());
    // A failed run must leave no output file that could pass for a plan.
    QVERIFY(!QFile::exists(QStringLiteral("OutputXML/vsk_output.xml")));

    boxes.clear();
    // From here on the recorder presses the offered action, so the second run goes on to the
    // search planner.
    boxes.chooseAction = true;
    // The result is that of the replanning, although the failure box came first, as the order of
    // the two texts below shows.
    QCOMPARE(window.ViVivu(), 0);
    QCOMPARE(boxes.texts(),
             (QStringList{QStringLiteral("vivivu 流量规划|冲突消解失败，规划终止"),
                          QStringLiteral("vivivu 流量规划|规划成功")}));
    QVERIFY(QFile::exists(QStringLiteral("OutputXML/vsk_output.xml")));
    QVERIFY(scene.failureMarks().empty());
    window.dadaInfo();
    QVERIFY(window.findChild<QListWidget *>()->count() > 0);
}

QTEST_MAIN(TestPlanningEntries)
#include "tst_planningentries.moc"
