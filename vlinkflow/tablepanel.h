#pragma once

// What the virtual-link and the flow table have in common: the dock's content
// of a row of "添加" and "删除" buttons above a table that is not edited in
// place, and the centred, non-editable text cells of its rows.

#include <QList>
#include <QStringList>
#include <QWidget>

class QPushButton;
class QTableWidget;

class TablePanel : public QWidget
{
    Q_OBJECT

public:
    QTableWidget *table() const { return myTable; }
    QPushButton *addButton() const { return myAddButton; }
    QPushButton *deleteButton() const { return myDeleteButton; }

    // Every row that one of the table's selected ranges touches, each once.
    QList<int> selectedRows() const;

protected:
    TablePanel(const QString &tableName,
               const QStringList &headers,
               const QList<int> &columnWidths,
               QWidget *parent);

    void setTextCell(int row, int column, const QString &text);
    // Column 0 of every row numbered from 1.
    void renumberRows();
    // The row whose cell in the column holds the widget, or -1.
    int rowOfCellWidget(const QWidget *widget, int column) const;

private:
    QTableWidget *myTable;
    QPushButton *myAddButton;
    QPushButton *myDeleteButton;
};
