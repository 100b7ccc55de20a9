// Import and export of the interchange files: the two dialogs, the copy rules
// and the workflow the main window hands its commands to.

#include "apptestsupport.h"
#include "filefaults.h"
#include "importvskform.h"
#include "interchangeworkflow.h"
#include "outportvskform.h"
#include "vskfilecopy.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Gives "<missing>" when the file cannot be opened, so that a comparison tells an absent file from
// an empty one. A folder standing in the file's place gives the same answer.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The click is delivered before the function returns, so callers can check its effects on the next
// line. A missing button is recorded as a failure, but QVERIFY returns from this helper only and
// the caller runs on.
void click(QWidget *dialog, const char *buttonName)
{
    auto *button = dialog->findChild<QPushButton *>(QString::fromLatin1(buttonName));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
}

// Looks for a line edit, then a label, then a button of that name. If there is none, the result is
// a text such as "<no button_import>", which makes the failed comparison name the widget.
QString text(QWidget *dialog, const char *name)
{
    if (auto *edit = dialog->findChild<QLineEdit *>(QString::fromLatin1(name)))
        return edit->text();
    if (auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(name)))
        return label->text();
    if (auto *button = dialog->findChild<QPushButton *>(QString::fromLatin1(name)))
        return button->text();
    return QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// The smallest plan the plan reader takes.
const QByteArray ValidPlan = "<vsk_output><schedCycle>1000</schedCycle><slotLen>200</slotLen>"
                             "<flows/></vsk_output>";

// Lets a dialog that closed itself go.
void processDeletes()
{
    // An object passed to deleteLater() is destroyed once control is back in the event loop, which
    // does not happen inside a test function. Asking for this event type by name delivers the
    // pending deletions now, for all objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// Covers three layers: the forms, driven by clicks and watched through their signals; the
// `VskFiles` copy functions, called directly; and `InterchangeWorkflow`, judged by the boxes it
// raises, the files it leaves and the callbacks it makes. A slot ending in `_data` fills the table
// for the slot of the same name, which then runs once per row.
class TestInterchange : public QObject
{
    Q_OBJECT

private slots:
    void importDialog();
    void importDialogNeedsBothPaths();
    void exportDialog();
    void importCopies_data();
    void importCopies();
    void importKeepsWorkingFilesWritable();
    void exportAsksBeforeReplacing();
    void workflowAsksBeforeReplacing();
    void workflowWarnsAndShowsPlan_data();
    void workflowWarnsAndShowsPlan();
    void workflowNeedsWorkingFolder();
    void workflowWaitsForPlanningRun();
};

void TestInterchange::importDialog()
{
    TestWorkspace workspace;
    // The QPointer turns null when the form is destroyed, which is how the end of the test sees
    // that the form deleted itself.
    QPointer<ImportVskForm> form = new ImportVskForm;
    QCOMPARE(form->objectName(), QStringLiteral("ImportForm"));
    QCOMPARE(form->windowTitle(), QStringLiteral("导入Vsk规范"));
    QCOMPARE(text(form, "label_inputPath"), QStringLiteral("vsk_input.xml路径："));
    QCOMPARE(text(form, "label_outputPath"), QStringLiteral("vsk_output.xml路径:"));
    QCOMPARE(text(form, "button_selectInput"), QStringLiteral("选择文件"));
    QCOMPARE(text(form, "button_import"), QStringLiteral("确认导入"));
    QCOMPARE(text(form, "button_cancel"), QStringLiteral("取消导入"));

    // The second answer is a cancelled dialog, which empties the field again.
    PromptAnswers answers({QStringLiteral("/a/vsk_input.xml"),
                           QString(),
                           QStringLiteral("/b/vsk_output.xml"),
                           QStringLiteral("/c/vsk_input.xml")});
    click(form, "button_selectInput");
    QCOMPARE(text(form, "lineEdit_inputPath"), QStringLiteral("/a/vsk_input.xml"));
    click(form, "button_selectInput");
    QCOMPARE(text(form, "lineEdit_inputPath"), QString());
    click(form, "button_selectOutput");
    // Two picks of the input and one of the plan so far. The fourth answer, "/c/vsk_input.xml", is
    // still waiting and fills the emptied input field below.
    QCOMPARE(answers.dialogs.size(), 3);
    QCOMPARE(answers.dialogs[0].caption, QStringLiteral("导入vsk_input.xml"));
    QCOMPARE(answers.dialogs[0].filter, QStringLiteral("vsk_input(vsk_input.xml)"));
    QCOMPARE(answers.dialogs[2].caption, QStringLiteral("导入vsk_output.xml"));
    QCOMPARE(answers.dialogs[2].filter, QStringLiteral("vsk_output(vsk_output.xml)"));
    QVERIFY(answers.dialogs[0].nonNative);
    QCOMPARE(answers.dialogs[0].kind, FileDialogRequest::OpenFile);

    click(form, "button_selectInput");
    // The spy has to exist before the click, as it records only what is emitted after its
    // creation.
    QSignalSpy imported(form.data(), &ImportVskForm::signal_importVskFile);
    click(form, "button_import");
    QCOMPARE(imported.size(), 1);
    // The signal carries the input path first and the plan path second. The input is the latest
    // pick, not the "/a" path chosen at the start.
    QCOMPARE(imported[0][0].toString(), QStringLiteral("/c/vsk_input.xml"));
    QCOMPARE(imported[0][1].toString(), QStringLiteral("/b/vsk_output.xml"));
    processDeletes();
    QVERIFY(!form);
}

// Confirming with the plan path still empty emits nothing, yet the form closes and deletes itself
// just as after a full import. Cancelling ends the same way.
void TestInterchange::importDialogNeedsBothPaths()
{
    QPointer<ImportVskForm> form = new ImportVskForm;
    PromptAnswers answers({QStringLiteral("/a/vsk_input.xml")});
    click(form, "button_selectInput");
    QSignalSpy imported(form.data(), &ImportVskForm::signal_importVskFile);
    click(form, "button_import");
    QCOMPARE(imported.size(), 0);
    processDeletes();
    QVERIFY(!form);

    QPointer<ImportVskForm> cancelled = new ImportVskForm;
    click(cancelled, "button_cancel");
    processDeletes();
    QVERIFY(!cancelled);
}

// The same course as for the import form, but with a single path: a folder is picked instead of a
// file, and the signal hands it on unchanged.
void TestInterchange::exportDialog()
{
    QPointer<OutportVskForm> form = new OutportVskForm;
    QCOMPARE(form->objectName(), QStringLiteral("OutportVskForm"));
    QCOMPARE(form->windowTitle(), QStringLiteral("导出Vsk规范"));
    QCOMPARE(text(form, "label_outportPath"), QStringLiteral("vsk规范导出路径:"));
    QCOMPARE(text(form, "button_selectOutportPath"), QStringLiteral("选择导出文件夹"));
    QCOMPARE(text(form, "button_outport"), QStringLiteral("确认导出"));
    QCOMPARE(text(form, "button_cancel"), QStringLiteral("取消导出"));

    PromptAnswers answers({QStringLiteral("/export/here")});
    click(form, "button_selectOutportPath");
    QCOMPARE(answers.dialogs.size(), 1);
    QCOMPARE(answers.dialogs[0].kind, FileDialogRequest::ExistingDirectory);
    QCOMPARE(answers.dialogs[0].caption, QStringLiteral("请选择导出Vsk规范的文件夹路径"));
    QCOMPARE(answers.dialogs[0].directory, QStringLiteral("./"));
    QVERIFY(answers.dialogs[0].nonNative);
    QSignalSpy exported(form.data(), &OutportVskForm::signal_outportVskFile);
    click(form, "button_outport");
    QCOMPARE(exported.size(), 1);
    QCOMPARE(exported[0][0].toString(), QStringLiteral("/export/here"));
    processDeletes();
    QVERIFY(!form);
}

// Each row is one call of `importInto` on a workspace whose working files hold "old input" and
// "old plan". Taken together the rows pin down that the two files are replaced as a pair: if
// either copy cannot be made, the other working file keeps its old bytes.
void TestInterchange::importCopies_data()
{
    QTest::addColumn<QString>("input"); // relative to the workspace; "" for none
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("taken"); // the working file whose place is a folder, if any
    QTest::addColumn<bool>("limited");  // files may grow to 32 bytes only
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("failed");          // the file the outcome names
    QTest::addColumn<QByteArray>("workingInput"); // afterwards
    QTest::addColumn<QByteArray>("workingPlan");
    using O = VskFiles::CopyOutcome;
    // `none` has to match what `contents()` returns for a file it cannot open; the rows with a
    // folder in a working file's place expect it there.
    const QByteArray oldIn("old input"), oldPlan("old plan"), none("<missing>");
    const QString inputFile = QStringLiteral("ResourceXML/vsk_input.xml");
    const QString planFile = QStringLiteral("OutputXML/vsk_output.xml");
    QTest::newRow("both copied") << "elsewhere/vsk_input.xml"
                                 << "elsewhere/vsk_output.xml"
                                 << "" << false << int(O::Copied) << "" << QByteArray("new input")
                                 << QByteArray("new plan");
    // Relative to the workspace these are the working files themselves, so there is nothing to
    // copy and no file is named as failed.
    QTest::newRow("own files as sources")
        << inputFile << planFile << "" << false << int(O::NothingDone) << "" << oldIn << oldPlan;
    // The test links "link" to ResourceXML, so this path differs in its text but leads to the
    // working input. The plan comes from elsewhere and could be copied, yet one source that is
    // already the working file stops the whole import.
    QTest::newRow("own input reached through a link")
        << "link/vsk_input.xml"
        << "elsewhere/vsk_output.xml"
        << "" << false << int(O::NothingDone) << "" << oldIn << oldPlan;
    QTest::newRow("an empty path") << "elsewhere/vsk_input.xml"
                                   << ""
                                   << "" << false << int(O::NothingDone) << "" << oldIn << oldPlan;
    // The plan of this row is readable. It must still not be copied, or the working plan would no
    // longer belong to the working input.
    QTest::newRow("missing input changes nothing")
        << "elsewhere/missing.xml"
        << "elsewhere/vsk_output.xml"
        << "" << false << int(O::Unreadable) << "elsewhere/missing.xml" << oldIn << oldPlan;
    QTest::newRow("missing plan changes neither file")
        << "elsewhere/vsk_input.xml"
        << "elsewhere/missing.xml"
        << "" << false << int(O::Unreadable) << "elsewhere/missing.xml" << oldIn << oldPlan;
    // Here the input could be written, but it has to read "old input" afterwards, because the plan
    // that goes with it found no place.
    QTest::newRow("plan's place is a folder: the input stays")
        << "elsewhere/vsk_input.xml"
        << "elsewhere/vsk_output.xml" << planFile << false << int(O::NotWritten) << planFile
        << oldIn << none;
    QTest::newRow("input's place is a folder: the plan stays")
        << "elsewhere/vsk_input.xml"
        << "elsewhere/vsk_output.xml" << inputFile << false << int(O::NotWritten) << inputFile
        << none << oldPlan;
    // The source plan has 100 bytes and the limit is 32, so writing it fails part of the way. The
    // 9 bytes of "new input" fit, which leaves the plan as the one file to fail; both old contents
    // must survive, with no shortened plan left behind.
    QTest::newRow("plan cut off by a file-size limit")
        << "elsewhere/vsk_input.xml"
        << "elsewhere/large.xml"
        << "" << true << int(O::NotWritten) << planFile << oldIn << oldPlan;
}

void TestInterchange::importCopies()
{
    QFETCH(QString, input);
    QFETCH(QString, plan);
    QFETCH(QString, taken);
    QFETCH(bool, limited);
    QFETCH(int, outcome);
    QFETCH(QString, failed);
    QFETCH(QByteArray, workingInput);
    QFETCH(QByteArray, workingPlan);
    TestWorkspace workspace;
    workspace.writeFile(QStringLiteral("ResourceXML/vsk_input.xml"), "old input");
    workspace.writeFile(QStringLiteral("OutputXML/vsk_output.xml"), "old plan");
    workspace.writeFile(QStringLiteral("elsewhere/vsk_input.xml"), "new input");
    workspace.writeFile(QStringLiteral("elsewhere/vsk_output.xml"), "new plan");
    workspace.writeFile(QStringLiteral("elsewhere/large.xml"), QByteArray(100, 'p'));
    QVERIFY(QFile::link(workspace.filePath(QStringLiteral("ResourceXML")),
                        workspace.filePath(QStringLiteral("link"))));
    // Puts a folder where the working file was. The entry inside keeps it from being empty, so a
    // plain removal of the folder cannot clear the way. The relative name works because the
    // workspace is the current directory.
    if (!taken.isEmpty()) {
        QVERIFY(QFile::remove(taken));
        QVERIFY(QDir().mkpath(taken + QStringLiteral("/inside")));
    }
    // Taken after the set-up and compared again at the end, so that a temporary or backup file
    // left behind by the import shows up as a difference.
    const QStringList inputFolder = entriesOf(QStringLiteral("ResourceXML"));
    const QStringList planFolder = entriesOf(QStringLiteral("OutputXML"));
    // An empty name must stay empty: `filePath("")` would yield the workspace folder itself, and
    // the row for an empty path would test something else.
    const auto path = [&](const QString &relative) {
        return relative.isEmpty() ? QString() : workspace.filePath(relative);
    };

    // Declared outside the block so that the size limit's object is gone before the checks run,
    // while the result outlives it. RLIM_INFINITY stands for no limit in the rows that do not ask
    // for one.
    VskFiles::CopyOutcome result;
    {
        FileSizeLimit limit(limited ? 32 : RLIM_INFINITY);
        result = VskFiles::importInto(QDir::currentPath(), path(input), path(plan));
    }
    QCOMPARE(int(result.kind), outcome);
    // A row that names no failed file expects an empty path here, and the next check ties the
    // reason to it: there is a reason exactly when a file is named.
    QCOMPARE(result.path, path(failed));
    QCOMPARE(result.reason.isEmpty(), failed.isEmpty());
    QCOMPARE(contents(QStringLiteral("ResourceXML/vsk_input.xml")), workingInput);
    QCOMPARE(contents(QStringLiteral("OutputXML/vsk_output.xml")), workingPlan);
    QCOMPARE(entriesOf(QStringLiteral("ResourceXML")), inputFolder);
    QCOMPARE(entriesOf(QStringLiteral("OutputXML")), planFolder);
}

// The source is readable by its owner but not writable. A copy that took over those permissions
// would leave a working input that could not be written to later. The workspace starts without
// ResourceXML and OutputXML, so the import also has to create both folders.
void TestInterchange::importKeepsWorkingFilesWritable()
{
    TestWorkspace workspace;
    workspace.writeFile(QStringLiteral("elsewhere/vsk_input.xml"), "new input");
    workspace.writeFile(QStringLiteral("elsewhere/vsk_output.xml"), "new plan");
    const QString source = workspace.filePath(QStringLiteral("elsewhere/vsk_input.xml"));
    QFile::setPermissions(source, QFile::ReadOwner);
    const VskFiles::CopyOutcome result
        = VskFiles::importInto(QDir::currentPath(),
                               source,
                               workspace.filePath(QStringLiteral("elsewhere/vsk_output.xml")));
    QCOMPARE(int(result.kind), int(VskFiles::CopyOutcome::Copied));
    QVERIFY(QFile::permissions(QStringLiteral("ResourceXML/vsk_input.xml")) & QFile::WriteOwner);
}

// The steps build on each other: "first" is an export to a new folder, while "second" is exported
// to three times, and each check relies on what the earlier export left there.
void TestInterchange::exportAsksBeforeReplacing()
{
    TestWorkspace workspace;
    workspace.writeFile(QStringLiteral("ResourceXML/vsk_input.xml"), "input");
    // No plan yet: only the input goes out.
    QCOMPARE(
        int(VskFiles::exportFrom(QDir::currentPath(), workspace.filePath(QStringLiteral("first")))
                .kind),
        int(VskFiles::CopyOutcome::Copied));
    QCOMPARE(contents(QStringLiteral("first/ResourceXML/vsk_input.xml")), QByteArray("input"));
    QVERIFY(!QFile::exists(QStringLiteral("first/OutputXML/vsk_output.xml")));
    // The plan's folder is made even though there is no plan to put in it.
    QVERIFY(QDir(QStringLiteral("first/OutputXML")).exists());

    workspace.writeFile(QStringLiteral("OutputXML/vsk_output.xml"), "plan");
    workspace.writeFile(QStringLiteral("second/ResourceXML/vsk_input.xml"), "kept");
    // Called without a function to ask, the export leaves an existing file alone ("kept") but
    // still writes the plan, which was not there yet.
    VskFiles::exportFrom(QDir::currentPath(), workspace.filePath(QStringLiteral("second")));
    QCOMPARE(contents(QStringLiteral("second/ResourceXML/vsk_input.xml")), QByteArray("kept"));
    QCOMPARE(contents(QStringLiteral("second/OutputXML/vsk_output.xml")), QByteArray("plan"));

    // Asked about each file already there: No keeps it, Yes replaces it.
    workspace.writeFile(QStringLiteral("OutputXML/vsk_output.xml"), "new plan");
    QStringList asked;
    // Builds the function that `exportFrom` asks. `yes` is copied into the inner lambda because it
    // is gone once the outer one returns; `asked` is held by reference, so the questions of both
    // exports gather in one list.
    const auto answer = [&asked](bool yes) {
        return [&asked, yes](const QString &path) {
            asked << path;
            return yes;
        };
    };
    const QString second = workspace.filePath(QStringLiteral("second"));
    VskFiles::exportFrom(QDir::currentPath(), second, answer(false));
    // One question per existing file, the input before the plan.
    QCOMPARE(asked, (QStringList{VskFiles::inputFileIn(second), VskFiles::planFileIn(second)}));
    QCOMPARE(contents(QStringLiteral("second/OutputXML/vsk_output.xml")), QByteArray("plan"));
    VskFiles::exportFrom(QDir::currentPath(), second, answer(true));
    // Two questions from the export answered No and two from this one: the earlier answers are not
    // remembered.
    QCOMPARE(asked.size(), 4);
    QCOMPARE(contents(QStringLiteral("second/ResourceXML/vsk_input.xml")), QByteArray("input"));
    QCOMPARE(contents(QStringLiteral("second/OutputXML/vsk_output.xml")), QByteArray("new plan"));
}

// The workspace has no plan, so only the input can collide and a single question is expected.
// PromptAnswers answers it with No, and the file in the target folder must keep its bytes.
void TestInterchange::workflowAsksBeforeReplacing()
{
    TestWorkspace workspace;
    workspace.writeFile(QStringLiteral("ResourceXML/vsk_input.xml"), "input");
    workspace.writeFile(QStringLiteral("out/ResourceXML/vsk_input.xml"), "another network's");
    // Both callbacks are left empty, so the workflow must manage without them.
    InterchangeWorkflow workflow({});
    PromptAnswers answers({}, false);
    workflow.outportVskFile(workspace.filePath(QStringLiteral("out")));
    QCOMPARE(answers.questions.size(), 1);
    QCOMPARE(answers.questions[0].title, QStringLiteral("导出Vsk规范"));
    QCOMPARE(answers.questions[0].text,
             QStringLiteral("%1 已存在。要替换它吗？")
                 .arg(workspace.filePath(QStringLiteral("out/ResourceXML/vsk_input.xml"))));
    QCOMPARE(contents(QStringLiteral("out/ResourceXML/vsk_input.xml")),
             QByteArray("another network's"));
}

// The workspace's path is known only once the test runs, so the expected texts say WORKSPACE and
// the test puts the real path in. In `details`, "*" accepts any text that is not empty; anything
// else must match exactly.
void TestInterchange::workflowWarnsAndShowsPlan_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("text"); // the box's; "" for none
    QTest::addColumn<QString>("details");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QByteArray>("plan"); // the plan imported
    // Taken from the system rather than spelled out, so the expected text follows the platform's
    // wording of the error.
    const QString isAFolder = qt_error_string(EISDIR);
    QTest::newRow("import") << "import"
                            << ""
                            << "" << 1 << ValidPlan;
    QTest::newRow("import of a missing file")
        << "import missing"
        << QStringLiteral("无法读取文件：%1").arg(QStringLiteral("WORKSPACE/elsewhere/missing.xml"))
        << qt_error_string(ENOENT) << 0 << ValidPlan;
    QTest::newRow("import into a plan's place taken by a folder")
        << "import taken"
        << QStringLiteral("无法写入文件：%1")
               .arg(QStringLiteral("WORKSPACE/OutputXML/vsk_output.xml"))
        << isAFolder << 0 << ValidPlan;
    QTest::newRow("export") << "export"
                            << ""
                            << "" << 0 << ValidPlan;
    QTest::newRow("export into a plan's place taken by a folder")
        << "export taken"
        << QStringLiteral("无法写入文件：%1")
               .arg(QStringLiteral("WORKSPACE/out/OutputXML/vsk_output.xml"))
        << isAFolder << 0 << ValidPlan;
    const QString damaged = QStringLiteral("导入的规划文件无法读取：%1")
                                .arg(QStringLiteral("WORKSPACE/elsewhere/vsk_output.xml"));
    // The first 40 bytes end just before the ">" of "</schedCycle>", so the plan breaks off in the
    // middle of a tag.
    QTest::newRow("import of a cut-off plan")
        << "import damaged" << damaged << "*" << 0 << ValidPlan.left(40);
    QTest::newRow("import of an empty plan")
        << "import damaged" << damaged << "*" << 0 << QByteArray();
    // The length is passed because the data contains zero bytes, at which a constructor measuring
    // the literal itself would stop.
    QTest::newRow("import of a picture") << "import damaged" << damaged << "*" << 0
                                         << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // Well-formed XML this time, refused for its value: "<slotLen>200" becomes "<slotLen>0". The
    // change is made on a copy, as replace() works in place and `ValidPlan` is shared by the other
    // rows.
    QTest::newRow("import of a plan with slots of 0 us")
        << "import damaged" << damaged << "slotLen 0" << 0
        << QByteArray(ValidPlan).replace("<slotLen>200", "<slotLen>0");
}

// The box a command gives names the file that could not be read or written
// and, in its details, why.
void TestInterchange::workflowWarnsAndShowsPlan()
{
    QFETCH(QString, command);
    QFETCH(QString, text);
    QFETCH(QString, details);
    QFETCH(int, shown);
    QFETCH(QByteArray, plan);
    TestWorkspace workspace;
    workspace.writeFile(QStringLiteral("ResourceXML/vsk_input.xml"), "working input");
    workspace.writeFile(QStringLiteral("OutputXML/vsk_output.xml"), "working plan");
    workspace.writeFile(QStringLiteral("elsewhere/vsk_input.xml"), "input");
    workspace.writeFile(QStringLiteral("elsewhere/vsk_output.xml"), plan);
    // The two "taken" commands need a folder in the plan's place, here among the working files and
    // below in the export target. "import damaged" needs no step of its own, since its bad bytes
    // are already in the `plan` column.
    if (command == QLatin1String("import taken")) {
        QVERIFY(QFile::remove(QStringLiteral("OutputXML/vsk_output.xml")));
        QVERIFY(QDir().mkpath(QStringLiteral("OutputXML/vsk_output.xml/inside")));
    }
    if (command == QLatin1String("export taken"))
        QVERIFY(QDir().mkpath(QStringLiteral("out/OutputXML/vsk_output.xml")));
    // The input file each shown plan was imported with.
    QStringList plansShown;
    // The first callback stays empty; the second is called with an input file's path when a plan
    // is to be shown.
    InterchangeWorkflow workflow({{}, [&plansShown](const QString &inputFile) {
                                      plansShown.append(inputFile);
                                  }});
    MessageRecorder boxes;
    const QString source = workspace.filePath(command == QLatin1String("import missing")
                                                  ? QStringLiteral("elsewhere/missing.xml")
                                                  : QStringLiteral("elsewhere/vsk_input.xml"));
    if (command.startsWith(QLatin1String("import")))
        workflow.importVskFile(source,
                               workspace.filePath(QStringLiteral("elsewhere/vsk_output.xml")));
    else
        workflow.outportVskFile(workspace.filePath(QStringLiteral("out")));

    QCOMPARE(plansShown.size(), shown);
    // The path handed over is the one the user picked, not that of the working copy.
    if (shown)
        QCOMPARE(plansShown.constFirst(), source);
    // A command that succeeds must raise no box at all, and the remaining checks are about the
    // box.
    if (text.isEmpty()) {
        QCOMPARE(boxes.messages().size(), 0);
        return;
    }
    QCOMPARE(boxes.messages().size(), 1);
    QCOMPARE(boxes.messages()[0].title,
             command.startsWith(QLatin1String("import")) ? QStringLiteral("导入xml")
                                                         : QStringLiteral("导出Vsk规范"));
    QCOMPARE(boxes.messages()[0].text,
             QString(text).replace(QStringLiteral("WORKSPACE"), workspace.path()));
    // "*": any reason, as the plan reader words it.
    if (details == QLatin1String("*"))
        QVERIFY(!boxes.messages()[0].details.isEmpty());
    else
        QCOMPARE(boxes.messages()[0].details, details);
    QCOMPARE(boxes.messages()[0].icon, QMessageBox::Warning);
    // The input is fine in these rows, but a plan that cannot be read must keep both working files
    // as they were.
    if (command == QLatin1String("import damaged")) {
        QCOMPARE(contents(QStringLiteral("ResourceXML/vsk_input.xml")),
                 QByteArray("working input"));
        QCOMPARE(contents(QStringLiteral("OutputXML/vsk_output.xml")), QByteArray("working plan"));
    }
}

// Without a working directory neither command touches a file: a box says why.
void TestInterchange::workflowNeedsWorkingFolder()
{
    TestWorkspace workspace;
    workspace.writeFile(QStringLiteral("elsewhere/vsk_input.xml"), "input");
    workspace.writeFile(QStringLiteral("elsewhere/vsk_output.xml"), ValidPlan);
    const QStringList before = entriesOf(workspace.path());
    int shown = 0;
    InterchangeWorkflow workflow({{}, [&shown](const QString &) {
                                      ++shown;
                                  }});
    MessageRecorder boxes;
    {
        // The block limits the time without a working directory to the two commands. The paths
        // passed are absolute, so the source files can still be reached and the missing directory
        // is the one thing in the way.
        DeletedWorkingFolder gone;
        workflow.importVskFile(workspace.filePath(QStringLiteral("elsewhere/vsk_input.xml")),
                               workspace.filePath(QStringLiteral("elsewhere/vsk_output.xml")));
        workflow.outportVskFile(workspace.filePath(QStringLiteral("out")));
    }
    QCOMPARE(shown, 0);
    // One box for each command, in the order of the calls; the first does not silence the second.
    QCOMPARE(boxes.texts(),
             (QStringList{QStringLiteral("导入xml|无法确定工作目录"),
                          QStringLiteral("导出Vsk规范|无法确定工作目录")}));
    QCOMPARE(
        boxes.messages()[0].details,
        QStringLiteral("the working folder cannot be determined: %1").arg(qt_error_string(ENOENT)));
    // Also shows that the export did not create its "out" folder.
    QCOMPARE(entriesOf(workspace.path()), before);
}

// The workflow asks its first callback whether it may go on. While that says no, importing,
// exporting and opening the form all do nothing: no file changes, no folder appears and no plan is
// shown.
void TestInterchange::workflowWaitsForPlanningRun()
{
    TestWorkspace workspace;
    workspace.writeFile(QStringLiteral("elsewhere/vsk_input.xml"), "input");
    workspace.writeFile(QStringLiteral("elsewhere/vsk_output.xml"), ValidPlan);
    workspace.writeFile(QStringLiteral("ResourceXML/vsk_input.xml"), "working");
    bool running = true;
    int shown = 0;
    InterchangeWorkflow workflow({[&running] { return !running; },
                                  [&shown](const QString &) {
                                      ++shown;
                                  }});
    workflow.importVskFile(workspace.filePath(QStringLiteral("elsewhere/vsk_input.xml")),
                           workspace.filePath(QStringLiteral("elsewhere/vsk_output.xml")));
    workflow.outportVskFile(workspace.filePath(QStringLiteral("out")));
    workflow.showImportForm();
    QCOMPARE(contents(QStringLiteral("ResourceXML/vsk_input.xml")), QByteArray("working"));
    QVERIFY(!QDir(QStringLiteral("out")).exists());
    // The import form is application modal, so it would turn up here if it had been opened.
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(shown, 0);

    // The callback holds `running` by reference, so the same workflow object is allowed to go on
    // from here.
    running = false;
    workflow.showImportForm();
    // The form is looked up among the application's top-level widgets. The cast gives null if the
    // last of them is of another type, and the check below then fails.
    QPointer<QWidget> form
        = QApplication::topLevelWidgets().isEmpty()
              ? nullptr
              : qobject_cast<ImportVskForm *>(QApplication::topLevelWidgets().last());
    QVERIFY(form);
    QVERIFY(form->isVisible());
    QCOMPARE(form->windowModality(), Qt::ApplicationModal);
    // Closing the window by itself, without either button, must also lead to its deletion.
    form->close();
    processDeletes();
    QVERIFY(!form);
}

// Supplies main() with the application object the widgets need. The .moc file has to be included
// after it because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(TestInterchange)
#include "tst_interchange.moc"
