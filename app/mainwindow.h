#pragma once

// The application's one main window and the root of everything that outlives a
// single operation: the central topology editor, the bottom docks (created on
// first use and then only hidden and shown), the status bar that the planning
// driver reports into, and the window settings. It has no parent; the splash
// creates it and it lives until the process ends.

#include "planningdriver.h"

#include <QMainWindow>
#include <QMap>
#include <QString>

#include <functional>

class QAction;
class QDockWidget;
class TopologyWindow;

class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    // The splash's version map is accepted but not used.
    explicit MainWindow(const QMap<QString, QString> &versionMap, QWidget *parent = nullptr);

public slots:
    // Runs both engine phases and reports the outcome; 0 on success.
    int callAlgorithm();
    void delHsXml();
    void delOutputXml();

    void vLineEditor();
    void flowEditor();
    void dadaInfo();
    void handleActionQuit();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createToolBar();
    void createMenuBar();
    void createStatusBar();
    void restoreWindowSettings();
    void saveWindowSettings();

    QDockWidget *createVLineDock();
    QDockWidget *createFlowDock();
    QDockWidget *createResultDock();
    QDockWidget *createBottomDock(const QString &title, const QString &objectName);
    // True when it has just built the dock.
    bool toggleDock(QDockWidget *&dock, const std::function<QDockWidget *()> &create);
    void giveResultDockRoom();

    TopologyWindow *topologyWindow = nullptr;
    QAction *saveProjectAction = nullptr;
    QAction *importAction = nullptr;
    QAction *exportAction = nullptr;
    QDockWidget *vLineDock = nullptr;
    QDockWidget *flowDock = nullptr;
    QDockWidget *resultDock = nullptr;
    PlanningDriver planningDriver;
};
