#pragma once

// The paging controls of a control table whose cycle has more slots than one
// window of columns: a button to the previous window, the slots shown out of
// how many, a button to the next window. Shown beside the table's horizontal
// scroll bar, which owns it, and only while the cycle has more than one window.

#include <QWidget>

class QLabel;
class QToolButton;

class SlotWindowBar : public QWidget
{
    Q_OBJECT

public:
    explicit SlotWindowBar(QWidget *parent = nullptr);

    // Window `window` of `windows`, showing slots `first` to `last` of a cycle
    // of `slotCount`; hidden when there is one window or none.
    void showWindow(int window, int windows, qint64 first, qint64 last, qint64 slotCount);

signals:
    void previousRequested();
    void nextRequested();

private:
    QToolButton *previous;
    QLabel *range;
    QToolButton *next;
};
