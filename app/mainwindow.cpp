/*
 * Connects the drawing, the virtual-link and flow lists, the planner and the docks, and passes
 * many slots on to the object that does the work. A chooser button enters planningEntries, which
 * holds hooks to write the input, run the driver through callAlgorithm and show the plan through
 * showPlan. Later edits of the scene or the lists mark that plan outdated. A run processes events,
 * so slots can be entered while it is on; opening, importing, closing and undo therefore depend on
 * planningDriver.isRunning(). The undo stack's clean state decides the title's `*` and whether
 * unsaved work is asked about.
 */
#include "mainwindow.h"

#include "drawingimage.h"

#include "appidentity.h"
#include "core/resultcodes.h"
#include "core/workingfiles.h"
#include "diagramscene.h"
#include "drawingimage.h"
#include "failuremarks.h"
#include "flowcolorpalette.h"
#include "flowscheduleform.h"
#include "flowtablepanel.h"
#include "networkdocument.h"
#include "planningsettingsdialog.h"
#include "prompts.h"
#include "resultview.h"
#include "statustipkeeper.h"
#include "topologywindow.h"
#include "vlinetablepanel.h"
#include "vlinkfloweditor.h"
#include "vskinputgenerator.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>

namespace {
const QString MaximizedKey = QStringLiteral("app_maximized");
const QString SizeKey = QStringLiteral("app_size");
// Both the minimum size and the size used when none is remembered.
const QSize DefaultSize(800, 600);
} // namespace

// The hooks given to planningEntries and interchange capture `this` and look up topologyWindow
// only when called; it is still null while the initialisers run. The body then builds in order of
// dependence: the scene's window, the document over that scene, the editor over the document, the
// project over both, and the import over the project.
MainWindow::MainWindow(const QMap<QString, QString> & /*versionMap*/, QWidget *parent)
    : QMainWindow(parent)
    , planningDriver(
          [](const vivivu::PlannerOptions &options) { return vivivu::enginePhases(options); })
    , planningEntries({[this] {
                           return prepareVskInputForPlanning(
                               *topologyWindow->getScence(), editorLists, &writtenItems);
                       },
                       [this](PlanningSource source) { return callAlgorithm(source); },
                       [this](const QString &inputFile) { showPlan(false, inputFile); },
                       [this] {
                           return planningDriver.isRunning();
                       }})
    , interchange({[this] { return !planningDriver.isRunning(); },
                   [this](const QString &inputFile) {
                       showPlan(true, inputFile);
                   }})
{
    fillFlowColorPalette();
    createToolBar();
    topologyWindow = new TopologyWindow;
    setCentralWidget(topologyWindow);
    networkDocument = std::make_unique<NetworkDocument>(*topologyWindow->getScence(), editorLists);
    vLinkFlow = std::make_unique<VLinkFlowEditor>(*networkDocument, topologyWindow);
    project = std::make_unique<ProjectWorkflow>(
        *networkDocument,
        *vLinkFlow,
        ProjectWorkflow::Hooks{
            [this] { return !planningDriver.isRunning(); },
            [this](const QList<FileVLineInfo> &vLines) { addVLineItemByProjectFile(vLines); },
            [this](const QList<FlowInfo> &flows) {
                addFlowItemByProjectFile(flows);
            }});
    networkImport = std::make_unique<NetworkImportWorkflow>(*project);
    connect(topologyWindow->getScence(),
            &DiagramScene::drawingEdited,
            this,
            &MainWindow::noteNetworkEdited);
    connect(&editorLists, &VLinkFlowLists::changed, this, &MainWindow::noteNetworkEdited);
    // Comes after the document, the drawing and the editor: the edit menu takes the document's
    // undo stack, the drawing's own actions and a signal of the editor.
    createMenuBar();
    setMinimumSize(DefaultSize);
    createStatusBar();
    connect(&networkDocument->undoStack(),
            &QUndoStack::cleanChanged,
            this,
            &MainWindow::updateWindowTitle);
    // cleanChanged reports changes only, so the first title is set by hand.
    updateWindowTitle();
    restoreWindowSettings();
}

MainWindow::~MainWindow() = default;

// Clears what the last run left on the drawing and in the dock, runs the driver, then settles the
// state by result code. Success removes the failure marks, Cancelled leaves the plan's standing as
// it was, and any other code marks the plan outdated. A call during a run returns AlreadyRunning
// before touching anything.
int MainWindow::callAlgorithm(PlanningSource source)
{
    if (planningDriver.isRunning())
        return PlanningDriver::AlreadyRunning;
    DiagramScene &scene = *topologyWindow->getScence();
    scene.clearFailureMarks();
    PlanningDriver::Request request;
    request.search = FlowScheduleForm::searchPlannerChosen();
    // The marks of moved cells last until the next run.
    if (!planModel.movedSendCells.isEmpty() || !planModel.movedRcvCells.isEmpty()) {
        planModel.movedSendCells.clear();
        planModel.movedRcvCells.clear();
        updateNodeInfo();
    }
    // prepare gets the model while it still holds the plan from before the run, since showPlan
    // overwrites it later. Once the driver returns, runEnded follows for every result code, with
    // true for Success alone.
    request.keepPlanFile = planKeeping.prepare(planModel, FlowScheduleForm::keepPlanChosen(), this);
    // Only a run of the drawing gets this hook: the marks are found through writtenItems, which
    // says nothing about an input file prepared elsewhere.
    if (source == PlanningSource::Editor)
        request.showFailure = [this](const vivivu::FailureRecord &failure) {
            return showFailureOnDrawing(failure);
        };
    // Switched off directly, because the run has not begun and updateUndoAvailability could still
    // find undo allowed.
    undoActions->setEnabled(false);
    const int code = planningDriver.run(*statusBar(), request);
    planKeeping.runEnded(code == vivivu::Success);
    // Recomputed rather than switched on: a dialog may still hold items of the drawing, and then
    // undo must stay off.
    updateUndoAvailability();
    // A plan (the search planner's, taken from the failure box) ends what the
    // marks said.
    if (code == vivivu::Success)
        scene.clearFailureMarks();
    else if (code != PlanningDriver::Cancelled)
        markPlanOutdated();
    return code;
}

QString MainWindow::showFailureOnDrawing(const vivivu::FailureRecord &failure)
{
    // The failure is matched to scene items through the order in which they were written, so the
    // drawing must still hold those items. Undoing a step during the run could break that.
    const FailureMarks marks = failureMarksFor(failure, writtenItems);
    topologyWindow->getScence()->showFailureMarks(marks);
    // An instance impossible even alone may name no node: its path then shows
    // where.
    DiagramItem *shown = marks.node;
    // With no node named and a path A, B, C, the view goes to A; a named node always takes
    // precedence over the path.
    if (!shown && !marks.pathNodes.empty())
        shown = marks.pathNodes.front();
    topologyWindow->revealNode(shown);
    return marks.sentence;
}

void MainWindow::delHsXml()
{
    vivivu::removeOutputFile(vivivu::HsFileName);
}

void MainWindow::delOutputXml()
{
    vivivu::removeOutputFile(vivivu::OutputFileName);
}

void MainWindow::handleActionSaveProject()
{
    project->handleActionSaveProject(this);
    // cleanChanged does not cover this case: saving an unmodified drawing under another name
    // changes the file name in the title but not the clean state.
    updateWindowTitle();
}

void MainWindow::handleActionOpenProject()
{
    // During a run the workflow refuses anyway; nothing to ask about then.
    if (!planningDriver.isRunning() && !mayDiscardChanges())
        return;
    // The view is fitted only after a successful open, so a cancelled or failed one keeps the
    // user's zoom and position.
    if (project->handleActionOpenProject(this))
        topologyWindow->showWholeDrawing();
    updateWindowTitle();
}

void MainWindow::handleActionNewProject()
{
    // The run is tested first, so no save question appears while planning. A cancelled question
    // leaves the drawing and its project as they were.
    if (planningDriver.isRunning() || !mayDiscardChanges())
        return;
    project->newProject();
    updateWindowTitle();
}

void MainWindow::exportDrawingImage()
{
    ::exportDrawingImage(this, *topologyWindow->getScence());
}

void MainWindow::handleActionImportNetwork()
{
    // An import replaces the network, so it passes the same two tests as a new project before its
    // own dialogs begin.
    if (planningDriver.isRunning() || !mayDiscardChanges())
        return;
    if (networkImport->handleActionImportNetwork(this))
        topologyWindow->showWholeDrawing();
    updateWindowTitle();
}

void MainWindow::handleActionPlanningSettings()
{
    if (!planningDriver.isRunning())
        editPlanningSettings(this, *networkDocument);
}

bool MainWindow::mayDiscardChanges()
{
    // Clean means at the last saved or opened step, not free of steps: undoing back to that step
    // makes the question unnecessary again.
    if (networkDocument->undoStack().isClean())
        return true;
    MessageRequest question;
    question.icon = QMessageBox::Question;
    question.parent = this;
    question.title = tr("Vi-Vivu");
    question.text = QStringLiteral("工程已修改，是否保存？");
    switch (Prompts::askSaveDiscardCancel(question)) {
    case SaveChoice::Save:
        // The save's own result is passed on, so backing out of its file dialog also stops the
        // action that asked.
        return project->handleActionSaveProject(this);
    case SaveChoice::Discard:
        return true;
    case SaveChoice::Cancel:
        break;
    }
    return false;
}

void MainWindow::updateWindowTitle()
{
    const QString base
        = tr("Vi-Vivu") + QStringLiteral(" - ") + QString::fromLatin1(AppIdentity::MakerWebAddress);
    const bool modified = !networkDocument->undoStack().isClean();
    QString name = QFileInfo(project->projectFilePath()).fileName();
    if (name.isEmpty() && modified)
        name = QStringLiteral("未保存的绘图");
    setWindowTitle(name.isEmpty() ? base
                                  : name + (modified ? QStringLiteral("*") : QString())
                                        + QStringLiteral(" - ") + base);
}

void MainWindow::flowSchedule()
{
    // While a chooser exists a second request does nothing, so two choosers can't each start a
    // run.
    if (flowScheduleForm)
        return;
    flowScheduleForm = new FlowScheduleForm(this);
    connect(flowScheduleForm,
            &FlowScheduleForm::windowClosed,
            this,
            &MainWindow::delFlowScheduleWindow);
    connect(flowScheduleForm, &FlowScheduleForm::ViVivu, this, &MainWindow::ViVivu);
    connect(
        flowScheduleForm, &FlowScheduleForm::DadaByUserInput, this, &MainWindow::dadaByUserInput);
    flowScheduleForm->setModal(false);
    flowScheduleForm->show();
}

// Called from within the form's closeEvent, so the form is deleted later, once control is back in
// the event loop. The pointer is cleared at once, which lets flowSchedule open a new chooser
// before the old one is gone.
void MainWindow::delFlowScheduleWindow()
{
    if (flowScheduleForm)
        flowScheduleForm->deleteLater();
    flowScheduleForm = nullptr;
}

int MainWindow::ViVivu()
{
    return planningEntries.ViVivu();
}

int MainWindow::dadaByUserInput()
{
    return planningEntries.dadaByUserInput(this);
}

void MainWindow::showImportForm()
{
    interchange.showImportForm();
}

void MainWindow::showOutportForm()
{
    interchange.showOutportForm();
}

void MainWindow::importVskFile(const QString &vskInputFilePath, const QString &vskOutputFilePath)
{
    interchange.importVskFile(vskInputFilePath, vskOutputFilePath);
}

void MainWindow::outportVskFile(const QString &dirPath)
{
    interchange.outportVskFile(dirPath);
}

// Reads the new plan; an existing result dock is refreshed. After an import a
// missing dock is opened, filled from the plan; after a run it fills itself
// when the user opens it. A plan of the drawing is named after the project
// file the drawing was opened from or saved to, a plan of an input file after
// that file.
void MainWindow::showPlan(bool openResultDock, const QString &inputFile)
{
    // The file is read first: markMoves needs the new plan in the model to find which cells moved
    // against the kept one.
    parse_vsk_output();
    const QString moves = planKeeping.markMoves(planModel);
    if (!moves.isEmpty())
        statusBar()->showMessage(moves);
    // An input file takes precedence over the project. A plan of `/w/in.xml` is named `in.xml`; a
    // plan of a drawing never saved gets an empty path and the name 未保存的绘图.
    const QString origin = inputFile.isEmpty() ? project->projectFilePath() : inputFile;
    planModel.originPath = origin.isEmpty() ? QString() : QFileInfo(origin).absoluteFilePath();
    planModel.originName
        = origin.isEmpty() ? QStringLiteral("未保存的绘图") : QFileInfo(origin).fileName();
    // Cleared before the dock is refreshed, so the views are filled from a plan that counts as
    // current. The next edit can then announce itself again.
    planModel.outdated = false;
    if (resultDock)
        updateNodeInfo();
    else if (openResultDock)
        dadaInfo();
}

// Only the first change after a plan refreshes the info bar; later edits return early, so a long
// series of them costs nothing here.
void MainWindow::markPlanOutdated()
{
    if (planModel.outdated)
        return;
    planModel.outdated = true;
    updateInfoBarText();
}

void MainWindow::noteNetworkEdited()
{
    // Tested before markPlanOutdated sets the flag, which would otherwise suppress the message.
    // With no plan there is nothing to announce, though the flag is still set until showPlan
    // clears it.
    if (planModel.hasPlan && !planModel.outdated)
        statusBar()->showMessage(QStringLiteral("网络已修改，规划结果已过期"));
    markPlanOutdated();
}

void MainWindow::vLineEditor()
{
    toggleDock(vLineDock, [this] { return createVLineDock(); });
}

void MainWindow::flowEditor()
{
    toggleDock(flowDock, [this] { return createFlowDock(); });
}

void MainWindow::dadaInfo()
{
    // toggleDock returns true only when it has just built the dock, so the width is shared out
    // once and a width the user sets afterwards survives hiding and showing.
    if (toggleDock(resultDock, [this] { return createResultDock(); }))
        giveResultDockRoom();
}

void MainWindow::handleActionQuit()
{
    close();
}

void MainWindow::parse_vsk_output()
{
    planModel.parse_vsk_output();
}

// The `::` in the body picks the free function; without it the member would call itself.
// exportDrawingImage, generate_vsk_input and createResultDock do the same.
void MainWindow::generateNodesInfo(
    NodeInfo_Xml &nodeInfo, int nodeid, int outport, int flowid, int txslotID)
{
    ::generateNodesInfo(nodeInfo, nodeid, outport, flowid, txslotID);
}

void MainWindow::parse_vsk_input()
{
    planModel.parse_vsk_input();
}

void MainWindow::updateNodeInfo()
{
    // resultView is null until the result dock is first built. A refresh before then can be
    // dropped, because createResultDock fills the view from planModel itself.
    if (resultView)
        resultView->updateNodeInfo();
}

void MainWindow::updateDadaInfo()
{
    if (resultView)
        resultView->updateDadaInfo();
}

void MainWindow::updateFlowList()
{
    if (resultView)
        resultView->updateFlowList();
}

void MainWindow::updateInfoBarText()
{
    if (resultView)
        resultView->updateInfoBarText();
}

void MainWindow::changeStackedWidgetPage(int index)
{
    if (resultView)
        resultView->changeStackedWidgetPage(index);
}

void MainWindow::showVLineEditorForm()
{
    vLinkFlow->showVLineEditorForm();
}

void MainWindow::deleteVLineEditorWindow()
{
    vLinkFlow->deleteVLineEditorWindow();
}

void MainWindow::addVLineEditorTableItem(VLineInfo vLineInfo)
{
    vLinkFlow->addVLineEditorTableItem(vLineInfo);
}

void MainWindow::delVLineEditorTableItem()
{
    vLinkFlow->delVLineEditorTableItem();
}

void MainWindow::showVLineWindow(int row, int index)
{
    vLinkFlow->showVLineWindow(row, index);
}

void MainWindow::delShowVLineWindow()
{
    vLinkFlow->delShowVLineWindow();
}

void MainWindow::showFlowEditorWindow()
{
    vLinkFlow->showFlowEditorWindow();
}

void MainWindow::deleteFlowEditorWindow()
{
    vLinkFlow->deleteFlowEditorWindow();
}

void MainWindow::addFlowEditorTableItem(FlowInfo flowInfo)
{
    vLinkFlow->addFlowEditorTableItem(flowInfo);
}

void MainWindow::delFlowEditorTableItem()
{
    vLinkFlow->delFlowEditorTableItem();
}

void MainWindow::addVLineItemByProjectFile(QList<FileVLineInfo> vLineInfoList)
{
    // The dock comes first: building it makes vLinkFlow create the panel whose rows the next call
    // replaces. An open dock in front is left alone.
    openDock(vLineDock, [this] { return createVLineDock(); });
    vLinkFlow->addVLineItemByProjectFile(vLineInfoList);
}

void MainWindow::addFlowItemByProjectFile(QList<FlowInfo> flowInfoList)
{
    // If the virtual-link dock is already there, a newly built flow dock is tabbed onto it.
    openDock(flowDock, [this] { return createFlowDock(); });
    vLinkFlow->addFlowItemByProjectFile(flowInfoList);
}

bool MainWindow::generate_vsk_input()
{
    return ::generate_vsk_input(*topologyWindow->getScence(), editorLists);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The run's worker still writes the working files and its outcome is
    // still to be shown; the window stays until the run has ended.
    if (planningDriver.isRunning() || !mayDiscardChanges()) {
        event->ignore();
        return;
    }
    // Saved only once closing is certain; a refused close writes no settings.
    saveWindowSettings();
    event->accept();
}

void MainWindow::createToolBar()
{
    auto *toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("Toolbar"));
    // The entry that shows and hides the tool bar in the window's context menu.
    toolBar->setWindowTitle(QStringLiteral("工具栏"));
    toolBar->setIconSize(QSize(40, 40));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);

    // Adds a button and returns its action, so each entry can be connected in the same statement.
    const auto addEntry = [toolBar](const char *icon, const QString &text) {
        return toolBar->addAction(QIcon(QString::fromLatin1(icon)), text);
    };
    connect(addEntry(":/icons/icons8/icon-start.png", QStringLiteral("虚链路配置")),
            &QAction::triggered,
            this,
            &MainWindow::vLineEditor);
    connect(addEntry(":/icons/icons8/icon-analysis.png", QStringLiteral("流量配置")),
            &QAction::triggered,
            this,
            &MainWindow::flowEditor);
    connect(addEntry(":/icons/icons8/icon-param.png", QStringLiteral("调度规划")),
            &QAction::triggered,
            this,
            &MainWindow::flowSchedule);
    connect(addEntry(":/icons/icons8/icon-flow.png", QStringLiteral("规划结果")),
            &QAction::triggered,
            this,
            &MainWindow::dadaInfo);

    toolBar->setStyleSheet(QStringLiteral("padding:6px;"));
    // An expanding empty widget after the last button takes up the spare length and keeps the
    // buttons together at the start of the bar.
    auto *spacer = new QWidget(toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    toolBar->addWidget(spacer);
    toolBar->setMovable(true);
    addToolBar(Qt::LeftToolBarArea, toolBar);
}

void MainWindow::createMenuBar()
{
    auto *menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("Menubar"));
    QMenu *fileMenu = menuBar->addMenu(QStringLiteral("文件"));

    // Ctrl+N is the import's.
    QAction *newProjectAction = fileMenu->addAction(QStringLiteral("新建工程"));
    connect(newProjectAction, &QAction::triggered, this, &MainWindow::handleActionNewProject);
    QAction *openProjectAction = fileMenu->addAction(QStringLiteral("打开工程"));
    openProjectAction->setShortcut(QKeySequence::Open);
    saveProjectAction = fileMenu->addAction(QStringLiteral("保存工程"));
    saveProjectAction->setShortcut(QKeySequence::Save);
    connect(openProjectAction, &QAction::triggered, this, &MainWindow::handleActionOpenProject);
    connect(saveProjectAction, &QAction::triggered, this, &MainWindow::handleActionSaveProject);
    connect(fileMenu->addAction(QStringLiteral("导入网络…")),
            &QAction::triggered,
            this,
            &MainWindow::handleActionImportNetwork);
    // Import and export stay enabled during a run; the hook given to interchange tells it when one
    // is on.
    importAction = fileMenu->addAction(QStringLiteral("导入vsk规范"));
    importAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    exportAction = fileMenu->addAction(QStringLiteral("导出vsk规范"));
    exportAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+M")));
    connect(importAction, &QAction::triggered, this, &MainWindow::showImportForm);
    connect(exportAction, &QAction::triggered, this, &MainWindow::showOutportForm);
    QAction *imageAction = fileMenu->addAction(QStringLiteral("导出图片"));
    connect(imageAction, &QAction::triggered, this, &MainWindow::exportDrawingImage);
    connect(fileMenu->addAction(QStringLiteral("规划设置")),
            &QAction::triggered,
            this,
            &MainWindow::handleActionPlanningSettings);
    QAction *quitAction = fileMenu->addAction(QStringLiteral("退出"));
    quitAction->setShortcut(QKeySequence::Quit);
    connect(quitAction, &QAction::triggered, this, &MainWindow::handleActionQuit);
    createEditMenu(*menuBar);

    setMenuBar(menuBar);
}

// The stack's own actions name the step they take ("撤销 移动节点") and follow
// whether there is one; the group disables both on top of that.
void MainWindow::createEditMenu(QMenuBar &menuBar)
{
    QMenu *editMenu = menuBar.addMenu(QStringLiteral("编辑"));
    QUndoStack &stack = networkDocument->undoStack();
    QAction *undoAction = stack.createUndoAction(this, QStringLiteral("撤销"));
    undoAction->setShortcut(QKeySequence::Undo);
    QAction *redoAction = stack.createRedoAction(this, QStringLiteral("重做"));
    redoAction->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Shift+Z")), QKeySequence(QStringLiteral("Ctrl+Y"))});
    editMenu->addAction(undoAction);
    editMenu->addAction(redoAction);
    editMenu->addSeparator();
    // A null entry in this list stands for a separator, so it must be tested before being added as
    // an action.
    const QList<QAction *> editorActions = topologyWindow->editMenuActions();
    for (QAction *action : editorActions) {
        if (action)
            editMenu->addAction(action);
        else
            editMenu->addSeparator();
    }
    undoActions = new QActionGroup(this);
    // The group serves only as a common switch for undo and redo; it is not a choice between them.
    undoActions->setExclusive(false);
    undoActions->addAction(undoAction);
    undoActions->addAction(redoAction);
    // A dialog that opens or closes can change the answer without any run, so the editor's signal
    // triggers the same recomputation as the end of a run.
    connect(vLinkFlow.get(),
            &VLinkFlowEditor::drawingDialogsChanged,
            this,
            &MainWindow::updateUndoAvailability);
}

void MainWindow::updateUndoAvailability()
{
    // Both conditions must hold: no run is on and no dialog holds drawing items. An undo could
    // otherwise remove an item that one of them still refers to.
    undoActions->setEnabled(!planningDriver.isRunning() && !vLinkFlow->holdsDrawingItems());
}

void MainWindow::createStatusBar()
{
    auto *bar = new QStatusBar(this);
    bar->setContentsMargins(4, 4, 4, 4);
    bar->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));
    auto *logo = new QLabel(bar);
    logo->setPixmap(QPixmap(QStringLiteral(":/icons/logo_blue.png")));
    logo->setScaledContents(true);
    logo->setMaximumSize(100, 25);
    bar->addPermanentWidget(logo);
    setStatusBar(bar);
    new StatusTipKeeper(this);
}

void MainWindow::restoreWindowSettings()
{
    QSettings settings;
    // Resized first even when maximised, so that leaving the maximised state
    // returns to the remembered size rather than the minimum.
    resize(settings.value(SizeKey, DefaultSize).toSize());
    // Without a stored value the window starts unmaximised.
    if (settings.value(MaximizedKey, false).toBool())
        showMaximized();
}

void MainWindow::saveWindowSettings()
{
    QSettings settings;
    // The state is stored on each accepted close, the size only when not maximised. A window last
    // closed at 1200 by 900 and then closed maximised keeps 1200 by 900 as the size to return to.
    settings.setValue(MaximizedKey, isMaximized());
    if (!isMaximized())
        settings.setValue(SizeKey, size());
    settings.sync();
}

// Makes the dock and gives it the content to own, but neither places nor shows it; toggleDock does
// both. Null content becomes an empty widget, so the dock has a widget in either case.
QDockWidget *
MainWindow::createBottomDock(const QString &title, const QString &objectName, QWidget *content)
{
    auto *dock = new QDockWidget(title, this);
    dock->setObjectName(objectName);
    if (content)
        content->setParent(dock);
    dock->setWidget(content ? content : new QWidget(dock));
    return dock;
}

QDockWidget *MainWindow::createVLineDock()
{
    return createBottomDock(QStringLiteral("虚链路配置"),
                            QStringLiteral("VLineEditorDock"),
                            vLinkFlow->createVLinePanel());
}

QDockWidget *MainWindow::createFlowDock()
{
    return createBottomDock(
        QStringLiteral("流量配置"), QStringLiteral("FlowEditorDock"), vLinkFlow->createFlowPanel());
}

// Filled from the plan model before the dock rule adds it to the window.
QDockWidget *MainWindow::createResultDock()
{
    QDockWidget *dock = ::createResultDock(this, planModel);
    // The dock owns the view and is only ever hidden by this window, so the pointer can be kept
    // beside it.
    resultView = qobject_cast<ResultView *>(dock->widget());
    // The view only asks; the dialogs opened are the same ones the file menu opens.
    connect(resultView, &ResultView::importRequested, this, &MainWindow::showImportForm);
    connect(resultView, &ResultView::exportRequested, this, &MainWindow::showOutportForm);
    connect(resultView, &ResultView::schedulesExported, this, [this](const QString &path) {
        statusBar()->showMessage(QStringLiteral("时刻表已导出：%1").arg(path));
    });
    connect(resultView, &ResultView::gclExported, this, [this](const QString &path) {
        statusBar()->showMessage(QStringLiteral("门控列表已导出：%1").arg(path));
    });
    resultView->updateNodeInfo();
    return dock;
}

// A new result dock takes half the window's width from the editor docks beside
// it: the toolkit would leave it only its minimum width, too little for its
// title. Alone in the dock area it spans the area anyway.
void MainWindow::giveResultDockRoom()
{
    // Of two tabbed editor docks the one in front: the one behind keeps the
    // width it had when it was last in front.
    QDockWidget *editor = nullptr;
    // A docked, visible editor qualifies. The flow dock replaces the virtual-link dock only if
    // that one has an empty visible region, meaning it lies behind the flow dock's tab. Docks not
    // yet built are null and are skipped.
    for (QDockWidget *candidate : {vLineDock, flowDock}) {
        if (candidate && candidate->isVisible() && !candidate->isFloating()
            && dockWidgetArea(candidate) == Qt::BottomDockWidgetArea
            && (!editor || editor->visibleRegion().isEmpty()))
            editor = candidate;
    }
    if (!editor)
        return;
    // Lays the new dock out now, so that the two widths share out the room the
    // two docks have together.
    layout()->activate();
    // The sum of both widths is kept and the result dock gets half the window, rounded up. In a
    // window 1201 wide with docks of 900 and 301, room is 1201 and half is 601, which leaves the
    // editor 600.
    const int room = editor->width() + resultDock->width();
    const int half = (width() + 1) / 2;
    resizeDocks({editor, resultDock}, {room - half, half}, Qt::Horizontal);
}

// A dock that first opens takes at most a third of the window's height: the
// toolkit gives it its preferred height, which leaves the drawing above it a
// strip.
void MainWindow::leaveRoomForEditor(QDockWidget *dock)
{
    // A dock just added has no final height yet; activating the layout makes height() below the
    // real one.
    layout()->activate();
    // In a window 900 high the limit is 300: a dock of 450 shrinks to 300, while one of 200 keeps
    // its height.
    const int third = height() / 3;
    if (dock->height() > third)
        resizeDocks({dock}, {third}, Qt::Vertical);
}

// One rule for all three docks: the first use builds and shows the dock, later
// uses hide a visible dock and bring a hidden one back into the dock area. A
// dock behind another tab counts as hidden and comes to the front: the toolkit
// keeps it visible but moves it out of its parent's view.
bool MainWindow::toggleDock(QDockWidget *&dock, const std::function<QDockWidget *()> &create)
{
    if (!dock) {
        // `dock` refers to the member itself, so this assignment also fills vLineDock, flowDock or
        // resultDock. The tab test below relies on that: whichever editor dock is built second
        // finds both set, while the result dock equals resultDock and is never tabbed with them.
        dock = create();
        addDockWidget(Qt::BottomDockWidgetArea, dock);
        dock->show();
        // The two editor docks share one tabbed area, the flow dock always
        // stacked onto the virtual-link dock.
        if (dock != resultDock && vLineDock && flowDock)
            tabifyDockWidget(vLineDock, flowDock);
        // Measured after the tabbing, when the dock has its final place.
        leaveRoomForEditor(dock);
        return true;
    }
    if (dock->isVisible() && !dock->visibleRegion().isEmpty()) {
        dock->hide();
        return false;
    }
    // A hidden dock may have been floating; it returns to the dock area before it is shown, and
    // raise() brings it in front of its tab neighbour.
    dock->setFloating(false);
    dock->show();
    dock->raise();
    return false;
}

void MainWindow::openDock(QDockWidget *&dock, const std::function<QDockWidget *()> &create)
{
    // Uses the opposite of toggleDock's test for a dock in view, so the call below can build or
    // reveal the dock but never hide it.
    if (!dock || !dock->isVisible() || dock->visibleRegion().isEmpty())
        toggleDock(dock, create);
}
