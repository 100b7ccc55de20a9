#pragma once

// Draws a control table's cell that carries a bar style sheet as that bar: a
// progress bar a quarter filled, over the whole cell whether it is selected,
// current or under the mouse, exactly as a bar widget with that style sheet
// placed over the cell would show itself; a bar whose instance moved in the
// last run gets a dashed frame inside the cell. Every other cell is drawn as
// usual.
// The table that shows the cells owns the delegate.

#include <QHash>
#include <QStyledItemDelegate>

class BarTemplate;

class SlotBarDelegate : public QStyledItemDelegate
{
public:
    explicit SlotBarDelegate(QWidget *table);

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    const BarTemplate &barTemplate(const QString &sheet) const;

    QWidget *table;
    // One hidden bar per style sheet, a child of the table so that it inherits
    // the table's style sheet as a bar widget in the table would. There are at
    // most as many as the palette has colours.
    mutable QHash<QString, BarTemplate *> templates;
};
