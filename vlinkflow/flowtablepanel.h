#pragma once

// The content of the flow dock: the "添加" and "删除" buttons and `flowTable`,
// which shows the flows of a VLinkFlowLists row for row (a FlowTableModel)
// and follows its changes. The lists are only referred to.

#include "tablepanel.h"

class VLinkFlowLists;

class FlowTablePanel : public TablePanel
{
    Q_OBJECT

public:
    explicit FlowTablePanel(const VLinkFlowLists &lists, QWidget *parent = nullptr);
};
