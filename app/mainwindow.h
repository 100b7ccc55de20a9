#pragma once

// The application's one main window and the root of everything that outlives a
// single operation: the central topology editor, the bottom docks (created on
// first use and then only hidden and shown), the status bar that the planning
// driver reports into, the plan model that the result dock shows, and the
// window settings. It has no parent; the splash creates it and it lives until
// the process ends.

#include "inputitems.h"
#include "interchangeworkflow.h"
#include "networkimportworkflow.h"
#include "plankeeping.h"
#include "planmodel.h"
#include "planningdriver.h"
#include "planningentries.h"
#include "projectworkflow.h"
#include "vlinkflowlists.h"

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class FlowScheduleForm;
class NetworkDocument;
class QAction;
class QActionGroup;
class QDockWidget;
class QMenuBar;
class ResultView;
class TopologyWindow;
class VLinkFlowEditor;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The splash's version map is accepted but not used.
    explicit MainWindow(const QMap<QString, QString> &versionMap, QWidget *parent = nullptr);
    ~MainWindow() override;

public slots:
    // Runs both engine phases on the working input file, with the planner the
    // chooser's check box chose, and reports the outcome; 0 on success. A run
    // of the drawn network shows a failure on the drawing.
    int callAlgorithm(PlanningSource source = PlanningSource::InputFile);
    void delHsXml();
    void delOutputXml();

    void vLineEditor();
    void flowEditor();
    void dadaInfo();
    void handleActionQuit();

    void handleActionSaveProject();
    void handleActionOpenProject();
    void handleActionNewProject();
    void exportDrawingImage();
    void handleActionImportNetwork();
    void handleActionPlanningSettings();

    void flowSchedule();
    void delFlowScheduleWindow();
    // The planning entries; each returns the run's result code, or
    // PlanningEntries::NotRun.
    int ViVivu();
    int dadaByUserInput();

    void showImportForm();
    void showOutportForm();
    void importVskFile(const QString &vskInputFilePath, const QString &vskOutputFilePath);
    void outportVskFile(const QString &dirPath);

    // The plan model: read from the plan file after a run or an import; the
    // callers then refresh the result dock.
    void parse_vsk_output();
    void
    generateNodesInfo(NodeInfo_Xml &nodeInfo, int nodeid, int outport, int flowid, int txslotID);
    void parse_vsk_input();

    // The result dock's views, when the dock exists.
    void updateNodeInfo();
    void updateDadaInfo();
    void updateFlowList();
    void updateInfoBarText();
    void changeStackedWidgetPage(int index);

    // The virtual-link and flow docks and their dialogs, handed over to the
    // editor of the virtual links and flows.
    void showVLineEditorForm();
    void deleteVLineEditorWindow();
    void addVLineEditorTableItem(VLineInfo vLineInfo);
    void delVLineEditorTableItem();
    void showVLineWindow(int row, int index);
    void delShowVLineWindow();
    void showFlowEditorWindow();
    void deleteFlowEditorWindow();
    void addFlowEditorTableItem(FlowInfo flowInfo);
    void delFlowEditorTableItem();
    // Opening a project: the topology first, then these two, each opening its
    // dock and replacing its list and rows.
    void addVLineItemByProjectFile(QList<FileVLineInfo> vLineInfoList);
    void addFlowItemByProjectFile(QList<FlowInfo> flowInfoList);

    // Writes ResourceXML/vsk_input.xml from the editor; false when it could
    // not be written.
    bool generate_vsk_input();

public:
    VLinkFlowLists &vLinkFlowLists() { return editorLists; }
    VLinkFlowEditor *vLinkFlowEditor() const { return vLinkFlow.get(); }
    NetworkDocument &document() const { return *networkDocument; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createToolBar();
    void createMenuBar();
    void createEditMenu(QMenuBar &menuBar);
    // Undo and redo wait while a run plans the network as it is and while a
    // dialog holds items of the drawing.
    void updateUndoAvailability();
    // The project's file name, with a `*` while the document differs from
    // the last save or open; the plain title for a fresh, unedited drawing.
    void updateWindowTitle();
    // Asks whether to save a document with unsaved changes before they are
    // set aside; false when the user cancels, or the save did not complete.
    bool mayDiscardChanges();
    void createStatusBar();
    void restoreWindowSettings();
    void saveWindowSettings();

    QDockWidget *createVLineDock();
    QDockWidget *createFlowDock();
    QDockWidget *createResultDock();
    // A dock of the bottom area showing `content`, or an empty widget.
    QDockWidget *
    createBottomDock(const QString &title, const QString &objectName, QWidget *content = nullptr);
    // True when it has just built the dock.
    bool toggleDock(QDockWidget *&dock, const std::function<QDockWidget *()> &create);
    // Builds the dock as toggleDock does, or brings it back if it is hidden.
    void openDock(QDockWidget *&dock, const std::function<QDockWidget *()> &create);
    void giveResultDockRoom();
    void leaveRoomForEditor(QDockWidget *dock);
    // Reads the new plan, planned or imported from `inputFile` (empty for the
    // drawing), and shows it as the current one.
    void showPlan(bool openResultDock, const QString &inputFile);
    // The network changed since the plan shown was made; the dock says so.
    void markPlanOutdated();
    // The network was edited: a plan shown goes out of date, and the status
    // bar says so when it newly does.
    void noteNetworkEdited();
    // Marks the failure on the drawing, by the items the last run's input was
    // written from; the sentence that describes it.
    QString showFailureOnDrawing(const vivivu::FailureRecord &failure);

    TopologyWindow *topologyWindow = nullptr;
    // vLineInfoList and flowInfoList, and what edits them; the editor goes
    // first, while the lists and the scene it refers to are still there.
    VLinkFlowLists editorLists;
    // The drawing's items in order and the steps that edited them; it goes
    // before the scene it holds.
    std::unique_ptr<NetworkDocument> networkDocument;
    std::unique_ptr<VLinkFlowEditor> vLinkFlow;
    // The scene items in the order the last planning run's input was written.
    InputItems writtenItems;
    QAction *saveProjectAction = nullptr;
    QAction *importAction = nullptr;
    QAction *exportAction = nullptr;
    QActionGroup *undoActions = nullptr;
    QDockWidget *vLineDock = nullptr;
    QDockWidget *flowDock = nullptr;
    QDockWidget *resultDock = nullptr;
    ResultView *resultView = nullptr;
    PlanningDriver planningDriver;
    PlanModel planModel;
    PlanKeeping planKeeping;
    PlanningEntries planningEntries;
    InterchangeWorkflow interchange;
    std::unique_ptr<ProjectWorkflow> project;
    std::unique_ptr<NetworkImportWorkflow> networkImport;
    QPointer<FlowScheduleForm> flowScheduleForm;
};
