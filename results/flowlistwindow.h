#pragma once

// The flows of one port of one node: a header line naming the node and the
// port, and a tile per flow and slot it uses there, in the flow's colour,
// painted by ItemDelegate. The result dock has one under each control table and
// refills it whenever a port is selected. The window owns its item model; the
// tiles hold no reference to the plan.

#include "nodeinfoxml.h"

#include <QMainWindow>
#include <QStandardItemModel>

#include <cstdint>
#include <map>
#include <memory>

namespace Ui {
class FlowListWindow;
}

class ItemDelegate;

class FlowListWindow : public QMainWindow
{
    Q_OBJECT

public:
    enum Direction { Send = 0, Receive = 1 };

    explicit FlowListWindow(QWidget *parent = nullptr);
    ~FlowListWindow() override;

    // Shows the tiles of the node's port in `slotMap` (the send or the receive
    // map, as `direction` says): flows in ascending order, and within a flow its
    // slots in ascending order. A node or port the map lacks shows none. The
    // header names the node by `nodeName`, or by its identifier when the name
    // is empty. Each tile also gives its flow's worst latency from
    // `flowLatencies` (by flow identifier; "无" for a flow it lacks).
    void showPortFlows(const NodeInfo_Xml &slotMap,
                       int node,
                       const QString &nodeName,
                       int port,
                       int direction,
                       const std::map<int32_t, int64_t> &flowLatencies);
    // Removes every tile; the header says that no port is selected.
    void clear();

    const QStandardItemModel &model() const { return itemModel; }
    QString headerText() const;

private:
    std::unique_ptr<Ui::FlowListWindow> ui;
    QStandardItemModel itemModel;
    ItemDelegate *delegate;
};
