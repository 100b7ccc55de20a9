#pragma once

// The content of the flow dock: the "添加" and "删除" buttons and `flowTable`,
// which shows the flows of a VLinkFlowLists row for row and follows its
// changes. The lists are only referred to.

#include "tablepanel.h"

class VLinkFlowLists;

class FlowTablePanel : public TablePanel
{
    Q_OBJECT

public:
    explicit FlowTablePanel(const VLinkFlowLists &lists, QWidget *parent = nullptr);

private:
    void insertFlowRow(int row);
    // The cells of a row that is there.
    void fillFlowRow(int row);
    void removeFlowRows(const QList<int> &rows);
    void fillRows();
    // The send window and the destinations of the row, from its flow.
    void showWindows(int row);

    const VLinkFlowLists &lists;
};
