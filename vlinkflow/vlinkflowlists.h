#pragma once

// The virtual links and flows of the current work: two ordered lists, the only
// store of them, with the settings the network is planned with. The main
// window holds one; the tables show it row for row, the dialogs hand their
// finished records to it, the input generation and the project file read it.
// Every change is announced, so that the tables keep row i showing entry i,
// and then announced once more as a change of any kind.

#include "planningsettings.h"
#include "vlinkflowrecords.h"

#include <QList>
#include <QObject>

class DiagramItem;

class VLinkFlowLists : public QObject
{
    Q_OBJECT

public:
    explicit VLinkFlowLists(QObject *parent = nullptr);

    const QList<VLineInfo> &vLineInfoList() const { return vLines; }
    const QList<FlowInfo> &flowInfoList() const { return flows; }

    void appendVLine(const VLineInfo &vLine);
    // Removes the entries at the rows given (in any order, repeats allowed).
    void removeVLines(const QList<int> &rows);
    void setVLines(const QList<VLineInfo> &vLineInfoList);

    void appendFlow(const FlowInfo &flow);
    void removeFlows(const QList<int> &rows);
    void setFlows(const QList<FlowInfo> &flowInfoList);

    const PlanningSettings &planningSettings() const { return settings; }
    // Announced only when they differ from the current ones.
    void setPlanningSettings(const PlanningSettings &planningSettings);

    // Whether a stored data path passes the node.
    bool usesNode(const DiagramItem *node) const;
    // Every stored data path, in list order.
    QList<VLineItems> dataPaths() const;

    // A node was renamed: every virtual link whose paths pass the node is
    // announced as changed (its path texts show the name); every flow whose
    // virtual link (the first one with the flow's identifier) starts at the
    // node takes the new name as its source, and each destination whose path
    // ends at it takes it as well. Receive windows stay.
    void followNodeRename(const DiagramItem *node);
    // Drops the stored paths through a node that is leaving the scene, and a
    // virtual link left without paths.
    void dropPathsThrough(const DiagramItem *node);

signals:
    void vLineAppended(int row);
    // Rows in descending order, each once.
    void vLinesRemoved(const QList<int> &rows);
    void vLinesReset();
    void vLineChanged(int row);
    void flowAppended(int row);
    void flowsRemoved(const QList<int> &rows);
    void flowsReset();
    void flowChanged(int row);
    void planningSettingsChanged();
    // After each of the above.
    void changed();

private:
    QList<VLineInfo> vLines;
    QList<FlowInfo> flows;
    PlanningSettings settings;
};

// The rows in descending order, each once, without those outside [0, count).
QList<int> descendingRows(const QList<int> &rows, int count);
