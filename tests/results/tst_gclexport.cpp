// The result dock's gate control list export: the action beside the schedule
// export, the dialog's fields and their refusals, and the files written from
// the plan shown, the same as vivivu-gcl writes from the same files.

#include "gclexport.h"
#include "gclexportdialog.h"
#include "guitestsupport.h"
#include "plan/planningrun.h"
#include "planmodel.h"
#include "resultview.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

namespace {

// The campus example planned in the working directory and read into `model`.
void planCampus(PlanModel &model)
{
    // The paths are relative, so the caller needs a TestWorkspace first. The folder must not exist
    // yet: mkdir() returns false for an existing one, and copy() does not overwrite.
    QVERIFY(QDir().mkdir(QStringLiteral("ResourceXML")));
    QVERIFY(QFile::copy(QStringLiteral(VIVIVU_EXAMPLES_DIR "/campus/ResourceXML/vsk_input.xml"),
                        QStringLiteral("ResourceXML/vsk_input.xml")));
    const vivivu::PlanningRunResult run
        = vivivu::runPlanning(vivivu::enginePhases(vivivu::PlannerOptions()));
    // Code 0 is success; otherwise the planner's own reason becomes the failure message.
    QVERIFY2(run.outcome.code == 0, run.outcome.reason.c_str());
    // The run leaves its result in OutputXML, and the model learns of it only through this parse,
    // which sets hasPlan.
    model.parse_vsk_output();
    QVERIFY(model.hasPlan);
}

// What a user would enter in the dialog, with values it accepts unchanged. The data rows fill it
// by position, so the order of the members matters.
struct Fields
{
    // The index in the format box, also cast to vivivu::GclFormat when the expected file is built;
    // the box and the enum must keep the same order.
    int format = 0;
    QString ttClasses = QStringLiteral("7");
    QString guardBand = QStringLiteral("auto");
    QString baseTime = QStringLiteral("0");
    QString interfaceMap;
};

void fill(GclExportDialog &dialog, const Fields &fields)
{
    // The edits are reached by object name, and findChild() returns null for an unknown name, so
    // these names have to change together with the dialog's.
    dialog.findChild<QComboBox *>(QStringLiteral("gclFormatBox"))->setCurrentIndex(fields.format);
    dialog.findChild<QLineEdit *>(QStringLiteral("gclTtClassEdit"))->setText(fields.ttClasses);
    dialog.findChild<QLineEdit *>(QStringLiteral("gclGuardBandEdit"))->setText(fields.guardBand);
    dialog.findChild<QLineEdit *>(QStringLiteral("gclBaseTimeEdit"))->setText(fields.baseTime);
    dialog.findChild<QLineEdit *>(QStringLiteral("gclInterfaceMapEdit"))
        ->setText(fields.interfaceMap);
}

QByteArray fileContents(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Lets Fields travel through a QVariant as a test column. The macro specialises a Qt template, so
// it stands outside the namespace and before the first addColumn<Fields>().
Q_DECLARE_METATYPE(Fields)

class TestGclExport : public QObject
{
    Q_OBJECT

private slots:
    void actionFollowsThePlan();
    void dialogFields_data();
    void dialogFields();
    void exportFromTheDock_data();
    void exportFromTheDock();
};

// Enabled exactly while a plan is shown.
void TestGclExport::actionFollowsThePlan()
{
    TestWorkspace workspace;
    PlanModel model;
    ResultView view(model);
    QAction *gcl = view.findChild<QAction *>(QStringLiteral("actionExportGcl"));
    QVERIFY(gcl);
    QCOMPARE(gcl->text(), QStringLiteral("导出门控列表"));
    QVERIFY(!gcl->isEnabled());
    // The plan arrives after the view was built on the same model; updateNodeInfo() then makes the
    // view take note of it.
    planCampus(model);
    view.updateNodeInfo();
    QVERIFY(gcl->isEnabled());
    // With the output gone, parsing again leaves the model without a plan, so the action must go
    // back to disabled and not keep its earlier state.
    QVERIFY(QDir(QStringLiteral("OutputXML")).removeRecursively());
    model.parse_vsk_output();
    view.updateNodeInfo();
    QVERIFY(!gcl->isEnabled());
}

void TestGclExport::dialogFields_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QString>("problem"); // the start of the box's text; empty: accepted

    QTest::newRow("defaults") << Fields() << QString();
    // Several classes are separated by commas, and the base time may have a decimal part.
    QTest::newRow("two classes, a guard band in ns, a base time")
        << Fields{1, QStringLiteral("7,6"), QStringLiteral("5000"), QStringLiteral("10.5"), {}}
        << QString();
    // Classes run from 0 to 7, so 8 is the first value refused. Each refused row spoils a single
    // field, which leaves no doubt about which one the box has to name.
    QTest::newRow("a class beyond 7")
        << Fields{0, QStringLiteral("8"), QStringLiteral("auto"), QStringLiteral("0"), {}}
        << QStringLiteral("时间触发流量类：'8' is not a whole number from 0 to 7");
    QTest::newRow("a class given twice")
        << Fields{0, QStringLiteral("7,7"), QStringLiteral("auto"), QStringLiteral("0"), {}}
        << QStringLiteral("时间触发流量类：time-triggered class 7 is given twice");
    // The guard band is auto or a bare number, without a unit. Just the field's label is compared
    // here, so the wording after it may change.
    QTest::newRow("a guard band with a unit")
        << Fields{0, QStringLiteral("7"), QStringLiteral("5us"), QStringLiteral("0"), {}}
        << QStringLiteral("保护带：");
    QTest::newRow("a base time in words")
        << Fields{0, QStringLiteral("7"), QStringLiteral("auto"), QStringLiteral("now"), {}}
        << QStringLiteral("基准时间：");
    QTest::newRow("no such interface map")
        << Fields{0,
                  QStringLiteral("7"),
                  QStringLiteral("auto"),
                  QStringLiteral("0"),
                  QStringLiteral("absent.csv")}
        << QStringLiteral("接口映射文件：absent.csv: no such file");
}

// A field that cannot be used keeps the dialog open with a box naming it.
void TestGclExport::dialogFields()
{
    QFETCH(Fields, fields);
    QFETCH(QString, problem);

    TestWorkspace workspace;
    GclExportDialog dialog;
    fill(dialog, fields);
    // The dialog is shown before accept() so that its visibility tells the outcomes apart:
    // acceptance hides it, refusal leaves it open.
    dialog.show();
    MessageRecorder boxes;
    dialog.accept();
    // A refused accept() does not set a result, so result() still has its initial 0, which equals
    // QDialog::Rejected.
    QCOMPARE(dialog.result(), problem.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(dialog.isVisible(), !problem.isEmpty());
    QCOMPARE(boxes.messages().size(), problem.isEmpty() ? 0 : 1);
    if (!problem.isEmpty()) {
        QCOMPARE(boxes.messages().first().title, QStringLiteral("导出门控列表"));
        QVERIFY2(boxes.messages().first().text.startsWith(problem),
                 qPrintable(boxes.messages().first().text));
    }
}

void TestGclExport::exportFromTheDock_data()
{
    QTest::addColumn<Fields>("fields");
    QTest::addColumn<QString>("answer"); // the file dialog's; empty: cancelled
    QTest::addColumn<QString>("file");   // written; empty: none
    QTest::addColumn<QString>("box");    // the text of the one box; empty: none

    // The campus plan needs two classes to keep its order, so the rows that get as far as a file
    // start from these fields.
    const Fields twoClasses{
        0, QStringLiteral("7,6"), QStringLiteral("auto"), QStringLiteral("0"), {}};
    Fields csv = twoClasses;
    csv.format = 3;
    Fields taprio = twoClasses;
    taprio.format = 2;

    QTest::newRow("YANG JSON") << twoClasses << "lists.json"
                               << "lists.json" << QStringLiteral("门控列表已导出：");
    QTest::newRow("CSV, the extension added") << csv << "lists"
                                              << "lists.csv" << QStringLiteral("门控列表已导出：");
    // This format writes one file per node, so the answer is a folder, and the file of node s1
    // stands for the rest.
    QTest::newRow("taprio, a folder of node files")
        << taprio << "tc"
        << "tc/s1.tc" << QStringLiteral("门控列表已导出：");
    // The default fields hold class 7 alone. The dialog accepts them, and the refusal comes later,
    // when the lists are built for this plan.
    QTest::newRow("one class cannot keep the order: refused before asking for a file")
        << Fields() << QString() << QString() << QStringLiteral("无法导出门控列表");
    // Cancelling is silent: no box, no file and no signal.
    QTest::newRow("file dialog cancelled") << twoClasses << QString() << QString() << QString();
    // The folder missing is not created by the test, so the file cannot be opened for writing.
    QTest::newRow("unwritable") << twoClasses << "missing/lists.json" << QString()
                                << QStringLiteral("无法写入：");
}

// The files are those vivivu-gcl writes for the plan, though a failed run has
// removed the working files since.
void TestGclExport::exportFromTheDock()
{
    QFETCH(Fields, fields);
    QFETCH(QString, answer);
    QFETCH(QString, file);
    QFETCH(QString, box);

    TestWorkspace workspace;
    PlanModel model;
    planCampus(model);
    // Plan and input are read here for the expected text, before the folders are removed; after
    // that the view has just the model to export from.
    vivivu::PlanFile plan;
    vivivu::InputFileTexts input;
    std::string reason;
    QCOMPARE(vivivu::readPlanFile("OutputXML/vsk_output.xml", plan, reason), 0);
    QCOMPARE(vivivu::readInputFile("ResourceXML/vsk_input.xml", input, reason), 0);
    QVERIFY(QDir(QStringLiteral("OutputXML")).removeRecursively());
    QVERIFY(QDir(QStringLiteral("ResourceXML")).removeRecursively());
    if (answer == QLatin1String("tc"))
        QVERIFY(QDir().mkdir(answer));

    ResultView view(model);
    view.show();
    view.updateNodeInfo();
    QSignalSpy exported(&view, &ResultView::gclExported);
    // An empty answer is passed on as it is, because filePath() of an empty name gives the
    // directory itself and would no longer mean cancelled.
    PromptAnswers prompts({answer.isEmpty() ? QString() : QDir::current().filePath(answer)});
    MessageRecorder boxes;
    // The dialog is filled and confirmed the first time; when it comes back
    // after a refusal, cancelled.
    int dialogsShown = 0;
    // trigger() does not return while the modal dialog is open, so the dialog has to be answered
    // from a timer that fires inside its event loop.
    QTimer dialogAnswer;
    connect(&dialogAnswer, &QTimer::timeout, this, [&] {
        // While no dialog is open, or another kind of window is the modal one, the cast gives null
        // and the next tick, 10 ms later, tries again.
        auto *dialog = qobject_cast<GclExportDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("导出门控列表"));
        if (dialogsShown++ == 0) {
            fill(*dialog, fields);
            dialog->accept();
        } else {
            // After a refusal the dialog has to come back with the classes entered, not the
            // defaults, so that they can be corrected.
            QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("gclTtClassEdit"))->text(),
                     fields.ttClasses);
            dialog->reject();
        }
    });
    dialogAnswer.start(10);
    view.findChild<QAction *>(QStringLiteral("actionExportGcl"))->trigger();

    const bool refused = box == QStringLiteral("无法导出门控列表");
    // A refused export shows the dialog twice, first confirmed and then cancelled, and does not
    // reach the file dialog; the other rows show each once.
    QCOMPARE(dialogsShown, refused ? 2 : 1);
    QCOMPARE(prompts.dialogs.size(), refused ? 0 : 1);
    QCOMPARE(boxes.messages().size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QVERIFY2(boxes.messages().first().text.startsWith(box),
                 qPrintable(boxes.messages().first().text));
    // The refusal has to name the port where the order breaks.
    if (refused)
        QVERIFY(boxes.messages().first().text.contains(QStringLiteral("s1 (node 11) port 3")));
    // The signal is sent for a written file only, not after a cancel or a failed write.
    QCOMPARE(exported.count(), file.isEmpty() ? 0 : 1);
    if (file.isEmpty())
        return;
    QVERIFY(QFileInfo::exists(file));
    GclSettings settings;
    settings.format = vivivu::GclFormat(fields.format);
    // Fixed, because the rows that reach this point all enter 7,6; the other options stay at their
    // defaults, matching auto and 0.
    settings.options.ttClasses = {7, 6};
    vivivu::GateControlLists lists;
    QCOMPARE(vivivu::buildGateControlLists(
                 plan, vivivu::gclNetworkOf(input), {}, settings.options, lists, reason),
             0);
    const std::vector<vivivu::NodeGclFile> files = vivivu::gclFilesByNode(lists, settings.format);
    vivivu::GatePorts ports;
    // The ports are taken by reference since their addresses are kept: they point into lists,
    // which must stay unchanged until gclText() has run. For taprio just the ports of s1 count, as
    // its file holds one node; the other formats put all ports in one file.
    for (const vivivu::PortGateList &port : lists.ports) {
        if (settings.format != vivivu::GclFormat::Taprio || port.nodeName == "s1")
            ports.push_back(&port);
    }
    // The comparison is byte for byte, so line ends and the order of ports count too.
    QCOMPARE(fileContents(file),
             QByteArray::fromStdString(vivivu::gclText(lists, settings.format, ports)));
}

QTEST_MAIN(TestGclExport)
#include "tst_gclexport.moc"
