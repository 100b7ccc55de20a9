#pragma once

// The content of the virtual-link dock: the "添加" and "删除" buttons and
// `vLineTable`, which shows the virtual links of a VLinkFlowLists row for row
// (a VLineTableModel) and follows its changes. A row's path list reports the
// path chosen, with the row it stands in when it is chosen. The lists are only
// referred to.

#include "tablepanel.h"

class VLinkFlowLists;

class VLineTablePanel : public TablePanel
{
    Q_OBJECT

public:
    explicit VLineTablePanel(const VLinkFlowLists &lists, QWidget *parent = nullptr);

signals:
    // Choosing an entry of a row's path list, also the one already shown.
    void pathChosen(int row, int index);
};
