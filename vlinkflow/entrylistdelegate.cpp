#include "entrylistdelegate.h"

#include "entrylisttablemodel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QTimer>

#include <functional>

namespace {
// A drop-down list that tells when its popup has closed, chosen or not, and
// whether a loss of focus belongs to its popup.
class CellComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;

    std::function<void()> popupHidden;

    // While the popup opens (making its window may hand the focus to whatever
    // window the system activates meanwhile) and while it is shown.
    bool popupHasFocus() const { return opening || view()->isVisible(); }

    void showPopup() override
    {
        opening = true;
        QComboBox::showPopup();
        opening = false;
    }

    void hidePopup() override
    {
        QComboBox::hidePopup();
        if (popupHidden)
            popupHidden();
    }

private:
    bool opening = false;
};
} // namespace

void EntryListDelegate::paint(QPainter *painter,
                              const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The cell's background first, selected or alternating, as for any cell.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);

    QStyleOptionComboBox box;
    box.QStyleOption::operator=(option);
    box.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    box.currentText = index.data(Qt::DisplayRole).toString();
    box.editable = false;
    box.frame = true;
    painter->save();
    style->drawComplexControl(QStyle::CC_ComboBox, &box, painter, widget);
    style->drawControl(QStyle::CE_ComboBoxLabel, &box, painter, widget);
    painter->restore();
}

QWidget *EntryListDelegate::createEditor(QWidget *parent,
                                         const QStyleOptionViewItem &,
                                         const QModelIndex &index) const
{
    auto *box = new CellComboBox(parent);
    // The interface makes this const; the editor's choices are the delegate's
    // to report all the same.
    auto *self = const_cast<EntryListDelegate *>(this);
    const QPersistentModelIndex cell(index);
    connect(box, QOverload<int>::of(&QComboBox::activated), self, [self, cell](int entry) {
        if (cell.isValid())
            emit self->entryChosen(cell, entry);
    });
    // Closing once the current event is done: a click in the popup hides it
    // before the entry is reported.
    box->popupHidden = [self, box] {
        QTimer::singleShot(0, box, [self, box] { emit self->closeEditor(box); });
    };
    return box;
}

void EntryListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box)
        return;
    box->clear();
    box->addItems(index.data(EntryListTableModel::EntriesRole).toStringList());
    box->setCurrentIndex(index.data(Qt::EditRole).toInt());
}

bool EntryListDelegate::eventFilter(QObject *editor, QEvent *event)
{
    const auto *box = dynamic_cast<const CellComboBox *>(editor);
    if (event->type() == QEvent::FocusOut && box && box->popupHasFocus())
        return false;
    return QStyledItemDelegate::eventFilter(editor, event);
}

void EntryListDelegate::setModelData(QWidget *, QAbstractItemModel *, const QModelIndex &) const
{
    // Choices are reported as they are made.
}
