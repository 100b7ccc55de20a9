#pragma once

// The content of the result dock "规划结果": tool bars for import and export
// (and for the export of the plan as per-port schedules and as gate control
// lists), the choice between send and receive control tables, the cycle and
// slot lengths, the plan's worst and mean latency, the network the plan came
// from and whether it is out of date; below them the planned nodes under a
// box that filters them by name, the control table of the selected node and
// the flows of the selected port. It shows the plan model it is given, which
// its owner keeps and refreshes; every refresh rebuilds the views from the
// model, they keep nothing of their own.

#include <QMainWindow>

class FlowListWindow;
class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class TimeSlotInfo;
struct PlanModel;

class ResultView : public QMainWindow
{
    Q_OBJECT

public:
    ResultView(const PlanModel &model, QWidget *parent = nullptr);

    // The labels and the node list of the chosen direction, then the first
    // node the filter leaves shown, its table and its first port's flows.
    void updateNodeInfo();
    // The control table of the selected node, then its first port's flows.
    void updateDadaInfo();
    // The flows of the port in the table's current row.
    void updateFlowList();
    // The cycle and slot lengths, the worst and mean latency of the plan's
    // paths, the plan's network and, while the plan is out of date, the hint
    // that says so.
    void updateInfoBarText();
    // Shows the send (0) or receive (1) views and rebuilds them.
    void changeStackedWidgetPage(int index);

signals:
    void importRequested();
    void exportRequested();
    // The schedules were written to the file.
    void schedulesExported(const QString &path);
    // The gate control lists were written to the file or folder.
    void gclExported(const QString &path);

private:
    // Shows the nodes whose name contains the filter's text, in any case. A
    // selected node that stays shown stays selected; otherwise the first one
    // shown is selected, or none.
    void filterNodes();
    bool isSend() const;
    TimeSlotInfo *table() const;
    FlowListWindow *flowList() const;

    const PlanModel &model;
    QAction *exportSchedulesAction = nullptr;
    QAction *exportGclAction = nullptr;
    QAction *outdatedAction = nullptr;
    QComboBox *flowTableType;
    QLabel *schedCycleLabel;
    QLabel *slotLenLabel;
    QLabel *planOriginLabel;
    QLabel *latencyLabel;
    QLabel *planOutdatedLabel;
    QLineEdit *nodeFilter;
    QListWidget *nodeInfoWidget;
    QStackedWidget *stackedWidget;
    TimeSlotInfo *timeSlotInfoSend;
    TimeSlotInfo *timeSlotInfoRcv;
    FlowListWindow *flowListWindowSend;
    FlowListWindow *flowListWindowRcv;
};

// The dock "规划结果" over a ResultView of `model`, a child of `mainWindow`;
// the view is the dock's widget.
QDockWidget *createResultDock(QMainWindow *mainWindow, const PlanModel &model);
