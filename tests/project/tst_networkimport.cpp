// An imported network in the editor: the drawing, virtual links and flows
// give back exactly the imported input file, the nodes are laid out apart, the
// document is new and unsaved, and 导入网络… shows the report or, for a refused
// file, the reason with the editor left as it was.

#include "diagramitem.h"
#include "diagramscene.h"
#include "guitestsupport.h"
#include "importedproject.h"
#include "networkimportworkflow.h"
#include "projecteditor.h"
#include "vskinputgenerator.h"

#include "import/importer.h"
#include "io/inputxml.h"

#include <QProcess>
#include <QtTest>

#include <fstream>
#include <sstream>

namespace {

// The directory macro has to be a string literal, because the compiler joins it with the text
// beside it.
QString fixture(const char *name)
{
    return QStringLiteral(VIVIVU_FIXTURE_DIR "/import/") + QLatin1String(name);
}

// The input as the bytes of the file written for it, so two inputs are compared in their final
// form. Each call overwrites check.xml in the current directory, which is why the content is
// returned and not the path.
std::string inputFileBytes(const vivivu::InputFileTexts &input)
{
    std::string reason;
    // The reason is returned in place of the bytes, so a failed write shows up in the output of
    // the comparison.
    if (vivivu::writeInputFile("check.xml", input, reason) != 0)
        return reason;
    // Binary, so that line endings are compared as written.
    std::ifstream in("check.xml", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

class tst_NetworkImport : public QObject
{
    Q_OBJECT

private slots:
    void drawingGivesTheImportedInput_data();
    void drawingGivesTheImportedInput();
    void projectOfTheCommandLine();
    void importFromTheMenu();
    void refusedFileLeavesTheEditor();
};

void tst_NetworkImport::drawingGivesTheImportedInput_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::newRow("tas") << QStringList{fixture("tas-multicast.json")};
    // One import made of two files, which is why the column is a list.
    QTest::newRow("tsnkit") << QStringList{fixture("tsnkit-topology.csv"),
                                           fixture("tsnkit-streams.csv")};
    QTest::newRow("tsnsched") << QStringList{fixture("tsnsched.json")};
    QTest::newRow("TAS_Benchmark instance") << QStringList{fixture("tas-benchmark/Instance3.json")};
}

void tst_NetworkImport::drawingGivesTheImportedInput()
{
    QFETCH(QStringList, files);
    TestWorkspace workspace;
    // Starts with a node of its own, which loading has to replace: left in the drawing, it would
    // be counted among the nodes and their places below.
    ProjectEditor editor({QStringLiteral("old:h")}, {});
    vivivu::ImportRequest request;
    for (const QString &file : files)
        request.files.push_back(file.toStdString());
    const vivivu::ImportOutcome outcome = vivivu::importNetwork(request);
    // Stops here on a refused import, before outcome.input is used.
    QCOMPARE(outcome.result, 0);

    editor.workflow.loadUnsaved(importedProject(outcome.input));
    // A stack that is not clean and an empty path together make the project new and unsaved.
    QVERIFY(!editor.network.document.undoStack().isClean());
    QVERIFY(editor.workflow.projectFilePath().isEmpty());

    // Generated afresh from the scene and the lists, so anything lost on the way into the editor
    // is missing from the bytes compared next.
    const vivivu::InputFileTexts drawn
        = vskInputTexts(*editor.network.window.getScence(), editor.lists);
    QCOMPARE(inputFileBytes(drawn), inputFileBytes(outcome.input));

    // Equal positions fall together in the set, so its size matches the number of nodes only if no
    // two share a point.
    QSet<QPair<qreal, qreal>> places;
    const QList<DiagramItem *> nodes = editor.network.document.nodes();
    for (const DiagramItem *node : nodes)
        places.insert({node->pos().x(), node->pos().y()});
    QCOMPARE(places.size(), nodes.size());
}

// vivivu-import --project writes a project that opens as the input file it
// wrote beside it, slot length included.
void tst_NetworkImport::projectOfTheCommandLine()
{
    TestWorkspace workspace;
    QProcess importer;
    // The importer inherits the current directory, so its relative net.rypro is the file opened
    // below through QDir::current().
    importer.start(
        QStringLiteral(VIVIVU_IMPORT_PROGRAM),
        {QStringLiteral("--project"), QStringLiteral("net.rypro"), fixture("tas-multicast.json")});
    // Waits up to a minute; the exit code means something only once the process has ended.
    QVERIFY(importer.waitForFinished(60000));
    QCOMPARE(importer.exitCode(), 0);

    ProjectEditor editor({}, {});
    // Has to exist before the action runs, as it supplies the path that the open dialog would ask
    // for.
    PromptAnswers answers({QDir::current().filePath(QStringLiteral("net.rypro"))});
    editor.workflow.handleActionOpenProject(nullptr);
    QCOMPARE(editor.network.document.nodes().size(), 6);
    vivivu::InputFileTexts written;
    std::string reason;
    // The input file the importer wrote is the reference; the editor's side is generated from the
    // opened project.
    QCOMPARE(vivivu::readInputFile("ResourceXML/vsk_input.xml", written, reason), 0);
    QCOMPARE(inputFileBytes(vskInputTexts(*editor.network.window.getScence(), editor.lists)),
             inputFileBytes(written));
}

void tst_NetworkImport::importFromTheMenu()
{
    TestWorkspace workspace;
    ProjectEditor editor({}, {});
    NetworkImportWorkflow import(editor.workflow);
    // tsnkit's streams first: the second dialog asks for its other file.
    PromptAnswers answers({fixture("tsnkit-streams.csv"), fixture("tsnkit-topology.csv")});
    MessageRecorder boxes;
    QVERIFY(import.handleActionImportNetwork(nullptr));
    QCOMPARE(answers.dialogs.size(), 2);
    QCOMPARE(editor.network.document.nodes().size(), 7);
    QCOMPARE(editor.lists.flowInfoList().size(), 2);
    // A single box carries the whole report: the slot length in its text, what was dropped in its
    // details.
    QCOMPARE(boxes.messages().size(), 1);
    const MessageRequest &box = boxes.messages().at(0);
    QVERIFY2(box.text.contains(QStringLiteral("时隙长度 100 us")), qPrintable(box.text));
    QVERIFY(box.details.contains(QStringLiteral("dropped jitter")));
}

void tst_NetworkImport::refusedFileLeavesTheEditor()
{
    TestWorkspace workspace;
    // The comma before the closing bracket makes this invalid JSON, on the first line, hence
    // broken.json:1 in the details expected below.
    workspace.writeFile(QStringLiteral("broken.json"), "{\"links/ports\": [1,]}");
    ProjectEditor editor({QStringLiteral("h1:h"), QStringLiteral("s1:s")},
                         {QStringLiteral("h1-s1")});
    // Marks the present state as saved, so a step pushed by the refused import would make
    // isClean() fail below.
    editor.network.document.undoStack().setClean();
    NetworkImportWorkflow import(editor.workflow);
    PromptAnswers answers({QDir::current().filePath(QStringLiteral("broken.json"))});
    MessageRecorder boxes;
    // The handler reports the refusal by returning false as well as in the box.
    QVERIFY(!import.handleActionImportNetwork(nullptr));
    QCOMPARE(editor.network.document.nodes().size(), 2);
    QVERIFY(editor.network.document.undoStack().isClean());
    QCOMPARE(boxes.messages().size(), 1);
    QVERIFY(boxes.messages().at(0).text.startsWith(QStringLiteral("网络文件无法导入")));
    QVERIFY2(boxes.messages().at(0).details.contains(QStringLiteral("broken.json:1: not JSON")),
             qPrintable(boxes.messages().at(0).details));
}

QTEST_MAIN(tst_NetworkImport)
#include "tst_networkimport.moc"
