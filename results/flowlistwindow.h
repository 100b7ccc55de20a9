#pragma once

// The flows of one port of one node: a tile per flow and slot it uses there,
// in the flow's colour, painted by ItemDelegate. The result dock has one under
// each control table and refills it whenever a port is selected. The window
// owns its item model; the tiles hold no reference to the plan.

#include "nodeinfoxml.h"

#include <QMainWindow>
#include <QStandardItemModel>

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
    // slots in ascending order. A node or port the map lacks shows none.
    void showPortFlows(const NodeInfo_Xml &slotMap, int node, int port, int direction);
    // Removes every tile.
    void clear();

    const QStandardItemModel &model() const { return itemModel; }

private:
    std::unique_ptr<Ui::FlowListWindow> ui;
    QStandardItemModel itemModel;
    ItemDelegate *delegate;
};
