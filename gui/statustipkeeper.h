#pragma once

// Keeps what the program last said in a main window's status bar while the
// pointer passes over actions. The toolkit shows an action's status tip there
// and clears the bar when the pointer leaves, which would take away a planning
// run's or an export's message; with the keeper the message comes back
// instead. Made for the window and owned by it, as its event filter.

#include <QObject>
#include <QString>

class QMainWindow;

class StatusTipKeeper : public QObject
{
public:
    explicit StatusTipKeeper(QMainWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMainWindow *window;
    // The last message that was not a status tip.
    QString kept;
    // True while the keeper itself puts a text into the bar.
    bool showingTip = false;
};
