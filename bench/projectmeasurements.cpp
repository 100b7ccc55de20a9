// A project of real size: the grid network of the editor benchmarks with 500
// virtual links (talker host, switch, listener host along grid links) and
// 2,000 flows, four per virtual link. Saving and opening it, and the input
// generation of the planning entry beside the engine's writing of the
// intermediate file for the same network. Two large projects on the same grid
// are opened into shown tables: 100,000 flows over the 500 virtual links, and
// 10,000 virtual links (the grid's paths over and over) with a flow each.

#include "viewmeasurement.h"

#include "diagramscene.h"
#include "flowtablepanel.h"
#include "gridnetwork.h"
#include "networkdocument.h"
#include "plan/planningrun.h"
#include "preprocess/ttpreprocessor.h"
#include "projectworkflow.h"
#include "prompts.h"
#include "topologywindow.h"
#include "vlinetablepanel.h"
#include "vlinkfloweditor.h"
#include "vlinkflowlists.h"
#include "vskinputgenerator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// How many virtual links a project has and how many flows each of them carries.
struct ProjectSize
{
    int vLines;
    int flowsPerVLine;
};

const ProjectSize RealSize{500, 4};
const ProjectSize ManyFlows{500, 200};
const ProjectSize ManyVLines{10000, 1};

double elapsedMs(const QElapsedTimer &timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Paths along grid links through the switches (every fifth node): from the
// host right of a switch to the one left of it and back, and from the host
// right of it down through the switch below to the host right of that one.
// Beyond the grid's paths the virtual links take them again from the first.
QList<FileVLineInfo> gridVLines(int count)
{
    QList<QList<int>> paths;
    for (int s = 0; s < NodeCount; s += 5) {
        if (s % Columns > 0) {
            paths.append({s + 1, s, s - 1});
            paths.append({s - 1, s, s + 1});
        }
        if (s + Columns < NodeCount)
            paths.append({s + 1, s, s + Columns, s + Columns + 1});
    }
    QList<FileVLineInfo> vLines;
    for (int i = 0; i < count; ++i) {
        QStringList names;
        for (int node : paths[i % paths.size()])
            names.append(gridNodeName(node));
        vLines.append({QString::number(i + 1), {names}});
    }
    return vLines;
}

// Periods of 1000 us doubled up to 8000 us, in turn.
QList<FlowInfo> gridFlows(const QList<FileVLineInfo> &vLines, int flowsPerVLine)
{
    QList<FlowInfo> flows;
    for (const FileVLineInfo &vLine : vLines) {
        for (int k = 0; k < flowsPerVLine; ++k) {
            const int period = 1000 << (k % 4);
            FlowInfo flow;
            flow.flowType = QStringLiteral("TT");
            flow.flowId = QString::number(flows.size() + 1);
            flow.flowPeriod = QString::number(period);
            flow.flowSize = QStringLiteral("64");
            flow.vLineId = vLine.vLineId;
            flow.srcNode = vLine.paths.first().first();
            flow.sendWindowLow = QStringLiteral("0");
            flow.sendWindowHigh = QString::number(period / 2);
            flow.dstNodes.append(
                {vLine.paths.first().last(), QStringLiteral("0"), QString::number(period)});
            flows.append(flow);
        }
    }
    return flows;
}

struct ProjectEditor
{
    ProjectEditor()
        : document(*window.getScence(), lists)
        , vLinkFlow(document, &window)
        , workflow(
              document,
              vLinkFlow,
              {{},
               [this](const QList<FileVLineInfo> &v) { vLinkFlow.addVLineItemByProjectFile(v); },
               [this](const QList<FlowInfo> &f) {
                   vLinkFlow.addFlowItemByProjectFile(f);
               }})
    {}

    void fill(ProjectSize size = RealSize)
    {
        QList<FileNodeInfo> nodes = gridNodes();
        for (FileNodeInfo &node : nodes)
            node.bufferNum = QStringLiteral("4");
        document.loadDrawing(nodes, gridLinks());
        const QList<FileVLineInfo> vLines = gridVLines(size.vLines);
        vLinkFlow.addVLineItemByProjectFile(vLines);
        vLinkFlow.addFlowItemByProjectFile(gridFlows(vLines, size.flowsPerVLine));
    }

    // Both tables made and shown, as the main window shows its docks.
    void showTables()
    {
        vLinePanel.reset(vLinkFlow.createVLinePanel());
        flowPanel.reset(vLinkFlow.createFlowPanel());
        vLinePanel->show();
        flowPanel->show();
    }

    TopologyWindow window;
    VLinkFlowLists lists;
    NetworkDocument document;
    VLinkFlowEditor vLinkFlow;
    ProjectWorkflow workflow;
    std::unique_ptr<QWidget> vLinePanel;
    std::unique_ptr<QWidget> flowPanel;
};

double saveProject()
{
    QTemporaryDir dir;
    ProjectEditor editor;
    editor.fill();
    QElapsedTimer timer;
    timer.start();
    const bool saved = ProjectWorkflow::writeProject(
        dir.filePath(QStringLiteral("p.rypro")), editor.workflow.projectData(), nullptr);
    const double ms = elapsedMs(timer);
    if (!saved)
        std::fprintf(stderr, "project-save: not written\n");
    return ms;
}

// Opens the project at `path` in the editor as the user does, timed until the
// widgets the tables let go of are gone (the event loop deletes them right
// after the open); `what` names the measurement when the lists did not load.
double
timedOpen(ProjectEditor &editor, const QString &path, const char *what, ProjectSize size = RealSize)
{
    Prompts::setFileDialogHandler([&path](const FileDialogRequest &) { return path; });
    QElapsedTimer timer;
    timer.start();
    editor.workflow.handleActionOpenProject(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const double ms = elapsedMs(timer);
    Prompts::setFileDialogHandler({});
    if (editor.lists.flowInfoList().size() != size.vLines * size.flowsPerVLine
        || editor.lists.vLineInfoList().size() != size.vLines)
        std::fprintf(stderr, "%s: the lists were not loaded\n", what);
    return ms;
}

double openProject()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.rypro"));
    {
        ProjectEditor source;
        source.fill();
        ProjectWorkflow::writeProject(path, source.workflow.projectData(), nullptr);
    }
    ProjectEditor editor;
    return timedOpen(editor, path, "project-open");
}

// The project opened over itself in an editor that shows it in both tables, as
// when a user opens one project after another: until the widgets the tables
// let go of are gone, which the event loop does right after the open.
double reopenProject()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.rypro"));
    ProjectEditor editor;
    editor.fill();
    ProjectWorkflow::writeProject(path, editor.workflow.projectData(), nullptr);
    editor.showTables();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return timedOpen(editor, path, "project-reopen");
}

// A large project opened into an editor fresh from start, its tables shown and
// empty, as the main window is when it opens its first project: timed until
// the window answers again, the events the open left behind handled (layouts,
// deletions) and both tables drawn.
double openLargeProject(ProjectSize size, const char *what)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.rypro"));
    {
        ProjectEditor source;
        source.fill(size);
        ProjectWorkflow::writeProject(path, source.workflow.projectData(), nullptr);
    }
    ProjectEditor editor;
    editor.showTables();
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    const double openMs = timedOpen(editor, path, what, size);
    QCoreApplication::processEvents();
    editor.vLinePanel->repaint();
    editor.flowPanel->repaint();
    const double ms = elapsedMs(timer);
    std::fprintf(stderr, "%s: %.0f ms of it in the open itself\n", what, openMs);
    return ms;
}

// Runs in a temporary working directory.
template<typename Body>
double inWorkingDirectory(Body &&body)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    const double ms = body();
    QDir::setCurrent(previous);
    return ms;
}

double generateInput()
{
    return inWorkingDirectory([] {
        ProjectEditor editor;
        editor.fill();
        QElapsedTimer timer;
        timer.start();
        const bool written = generate_vsk_input(*editor.window.getScence(), editor.lists);
        const double ms = elapsedMs(timer);
        if (!written)
            std::fprintf(stderr, "generate-input: not written\n");
        return ms;
    });
}

double writeIntermediate()
{
    return inWorkingDirectory([] {
        ProjectEditor editor;
        editor.fill();
        generate_vsk_input(*editor.window.getScence(), editor.lists);
        vivivu::TTPreprocessor pre;
        if (pre.run() != 0) {
            std::fprintf(stderr, "write-intermediate: %s\n", pre.reason.c_str());
            return 0.0;
        }
        QElapsedTimer timer;
        timer.start();
        vivivu::writeHsXml(pre);
        return elapsedMs(timer);
    });
}

} // namespace

bool writeLargeFlowProject(const QString &path)
{
    ProjectEditor source;
    source.fill(ManyFlows);
    return ProjectWorkflow::writeProject(path, source.workflow.projectData(), nullptr);
}

QVector<ViewMeasurement> projectMeasurements()
{
    return {
        {QStringLiteral("project-save-1000"), saveProject},
        {QStringLiteral("project-open-1000"), openProject},
        {QStringLiteral("project-reopen-1000"), reopenProject},
        {QStringLiteral("project-open-flows-100000"),
         [] {
             return openLargeProject(ManyFlows, "project-open-flows-100000");
         }},
        {QStringLiteral("project-open-vlinks-10000"),
         [] {
             return openLargeProject(ManyVLines, "project-open-vlinks-10000");
         }},
        {QStringLiteral("generate-input-1000"), generateInput},
        {QStringLiteral("write-intermediate-1000"), writeIntermediate},
    };
}
