#pragma once

// The flows of a VLinkFlowLists as the rows of `flowTable`: type, identifier,
// period, size, virtual link and send window as texts, the destinations with
// their receive windows as the list column. Follows the lists' changes; the
// lists are only referred to.

#include "entrylisttablemodel.h"

class VLinkFlowLists;

class FlowTableModel : public EntryListTableModel
{
    Q_OBJECT

public:
    explicit FlowTableModel(const VLinkFlowLists &lists, QObject *parent = nullptr);

private:
    int storedRows() const override;
    QString cellText(int row, int column) const override;
    QStringList entries(int row) const override;

    const VLinkFlowLists &lists;
};
