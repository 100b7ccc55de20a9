// The files the editor writes: a project opened, edited, planned and saved
// gives the input, plan and project bytes recorded in fixtures/.

#include "diagramitem.h"
#include "diagramscene.h"
#include "plan/planningrun.h"
#include "projectstream.h"
#include "projectworkflow.h"
#include "vlinkfloweditor.h"
#include "vlinkflowlists.h"
#include "vlinkflowtestsupport.h"
#include "vskinputgenerator.h"

#include <QFile>
#include <QtTest>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The editor of the main window, without the window: the topology, the lists,
// their editor and the project workflow, opened on a project file.
struct Editor
{
    explicit Editor(const QString &projectPath)
        : network({}, {})
        , vLinkFlow(lists, &network.window)
        , workflow(
              *network.window.getScence(),
              lists,
              vLinkFlow,
              {{},
               [this](const QList<FileVLineInfo> &v) { vLinkFlow.addVLineItemByProjectFile(v); },
               [this](const QList<FlowInfo> &f) {
                   vLinkFlow.addFlowItemByProjectFile(f);
               }})
    {
        PromptAnswers answers({projectPath});
        workflow.handleActionOpenProject(nullptr);
    }

    DiagramScene &scene() { return *network.window.getScence(); }
    DiagramItem *node(const QString &name) { return DiagramScene::nodesByName().value(name); }

    // Selects the node alone and has the window restack it.
    void restack(const QString &name, bool toFront)
    {
        scene().clearSelection();
        node(name)->setSelected(true);
        if (toFront)
            network.window.bringToFront();
        else
            network.window.sendToBack();
    }

    Network network;
    VLinkFlowLists lists;
    VLinkFlowEditor vLinkFlow;
    ProjectWorkflow workflow;
};

// The input written from the editor, the plan made from it and the project
// saved, as the program's files.
struct WrittenFiles
{
    QByteArray input;
    QByteArray plan;
    QByteArray project;
};

WrittenFiles writeAndPlan(Editor &editor, const TestWorkspace &cwd)
{
    WrittenFiles files;
    QString reason;
    if (!generate_vsk_input(editor.scene(), editor.lists, &reason))
        qWarning() << "input not written:" << reason;
    files.input = fileBytes(cwd.filePath(QStringLiteral("ResourceXML/vsk_input.xml")));
    const vivivu::PlanningRunResult run = vivivu::runPlanning(vivivu::enginePhases({}));
    if (run.outcome.code != 0)
        qWarning() << "planning ended with" << run.outcome.code;
    files.plan = fileBytes(cwd.filePath(QStringLiteral("OutputXML/vsk_output.xml")));
    const QString projectPath = cwd.filePath(QStringLiteral("saved.rypro"));
    if (!ProjectWorkflow::writeProject(projectPath, editor.workflow.projectData(), &reason))
        qWarning() << "project not written:" << reason;
    files.project = fileBytes(projectPath);
    return files;
}

// Compares with the recorded file; a missing one is written from `actual`
// beside the fixtures, to be looked at and committed, and fails the test.
bool matchesFixture(const QByteArray &actual, const QString &name)
{
    const QString path = QStringLiteral(DOCUMENT_FIXTURES "/") + name;
    if (!QFile::exists(path)) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(actual);
        qWarning() << "no recorded" << name << ": wrote what was found";
        return false;
    }
    return actual == fileBytes(path);
}

const QString CampusProject = QStringLiteral(VIVIVU_SOURCE_DIR "/examples/campus/campus.rypro");

} // namespace

class TestDocument : public QObject
{
    Q_OBJECT

private slots:
    void filesWritten_data();
    void filesWritten();
};

void TestDocument::filesWritten_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("restacked");
    QTest::newRow("campus as opened") << "campus" << false;
    QTest::newRow("campus restacked") << "restacked" << true;
}

void TestDocument::filesWritten()
{
    QFETCH(QString, fixture);
    QFETCH(bool, restacked);
    TestWorkspace cwd;
    MessageRecorder boxes;
    Editor editor(CampusProject);
    QVERIFY(editor.node(QStringLiteral("h1")));
    if (restacked) {
        // Two nodes over one another, each restacked, so that the stacking
        // order differs from the order they were added in.
        editor.node(QStringLiteral("h2"))->setPos(editor.node(QStringLiteral("s1"))->pos());
        editor.node(QStringLiteral("h3"))->setPos(editor.node(QStringLiteral("s1"))->pos());
        editor.restack(QStringLiteral("h2"), false);
        editor.restack(QStringLiteral("s1"), true);
        editor.restack(QStringLiteral("h3"), false);
    }
    const WrittenFiles files = writeAndPlan(editor, cwd);
    QVERIFY(!files.input.isEmpty());
    QVERIFY(!files.plan.isEmpty());
    QVERIFY(matchesFixture(files.input, fixture + QStringLiteral("/vsk_input.xml")));
    QVERIFY(matchesFixture(files.plan, fixture + QStringLiteral("/vsk_output.xml")));
    QVERIFY(matchesFixture(files.project, fixture + QStringLiteral("/saved.rypro")));
    QCOMPARE(boxes.messages().size(), 0);
}

QTEST_MAIN(TestDocument)
#include "tst_document.moc"
