#pragma once

// The virtual links of a VLinkFlowLists as the rows of `vLineTable`: the
// identifier and the switch hops as texts, a summary of each data path as the
// list column. The summaries name the paths' nodes as they are named when
// shown. Follows the lists' changes; the lists are only referred to.

#include "entrylisttablemodel.h"

class VLinkFlowLists;

class VLineTableModel : public EntryListTableModel
{
    Q_OBJECT

public:
    explicit VLineTableModel(const VLinkFlowLists &lists, QObject *parent = nullptr);

private:
    int storedRows() const override;
    QString cellText(int row, int column) const override;
    QStringList entries(int row) const override;

    const VLinkFlowLists &lists;
};
