/*
 * Supplies the shared panel with a flow model and eight widths, one per column.
 */
#include "flowtablepanel.h"

#include "flowtablemodel.h"

FlowTablePanel::FlowTablePanel(const VLinkFlowLists &lists, QWidget *parent)
    : TablePanel(QStringLiteral("flowTable"),
                 new FlowTableModel(lists),
                 {64, 64, 108, 108, 108, 108, 108, 108},
                 parent)
{}
