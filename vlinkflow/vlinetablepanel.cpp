/*
 * Sets up the table panel with a VLineTableModel and passes its chosen entries on as pathChosen().
 */
#include "vlinetablepanel.h"

#include "vlinetablemodel.h"

VLineTablePanel::VLineTablePanel(const VLinkFlowLists &lists, QWidget *parent)
    : TablePanel(
        QStringLiteral("vLineTable"), new VLineTableModel(lists), {64, 64, 108, 64}, parent)
{
    connect(this, &TablePanel::entryChosen, this, &VLineTablePanel::pathChosen);
}
