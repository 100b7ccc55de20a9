#pragma once

// Draws the list column of a dock table as a closed drop-down list showing
// the row's current entry, and makes a real one (a QComboBox of the row's
// entries) when the view opens the cell for editing. Choosing an entry in it,
// also the one already shown, is reported with the cell it stands in then; the
// drop-down list goes as soon as its popup closes. Nothing is written back to
// the model: the owner of the table decides what a choice does.

#include <QStyledItemDelegate>

class EntryListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent,
                          const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor,
                      QAbstractItemModel *model,
                      const QModelIndex &index) const override;

protected:
    // Keeps the list open while its own popup takes the focus.
    bool eventFilter(QObject *editor, QEvent *event) override;

signals:
    void entryChosen(const QModelIndex &index, int entry);
};
