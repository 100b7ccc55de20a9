#pragma once

// Shared helpers of the virtual-link and flow tests: a small network built the
// way a project is opened, and ways to reach the dialogs and their widgets the
// way a user does.

#include "guitestsupport.h"
#include "networkdocument.h"
#include "topologywindow.h"
#include "vlinkflowlists.h"
#include "vlinkflowrecords.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QString>
#include <QStringList>
#include <QVector>

class Arrow;
class DiagramItem;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// A topology window whose scene holds the nodes and links described, as
// "name:kind" (h host, s switch) and "a-b" (a link from a to b), built through
// the document's loading: nodes in the order given, each one above the
// previous in the stacking order.
struct Network
{
    Network(const QStringList &nodes, const QStringList &links);

    DiagramItem *node(const QString &name) const;
    // The links between two nodes, in the order of the first one's links.
    QList<Arrow *> linksBetween(const QString &a, const QString &b) const;
    // Selects exactly these items and asks the window to delete them.
    void deleteSelection(const QList<QGraphicsItem *> &items);
    // Renames the node in its property dialog, as the user does.
    void renameNode(const QString &from, const QString &to);

    TopologyWindow window;
    VLinkFlowLists lists;
    NetworkDocument document;
    QHash<QString, DiagramItem *> nodes;
};

// A time-triggered flow of 64 bytes every 1000 us, sent in [0, sendHigh].
FlowInfo ttFlow(const QString &id,
                const QString &vLineId,
                const QString &talker,
                const QString &sendHigh,
                const QList<DstNodeInfo> &listeners);

// Renames the node in its property dialog, opened by the window as the user
// opens it.
void renameNode(TopologyWindow &window, DiagramItem *node, const QString &name);

QPushButton *button(const QWidget *dialog, const char *name);
QLineEdit *lineEdit(const QWidget *dialog, const char *name);
QComboBox *comboBox(const QWidget *dialog, const char *name);
QStringList entries(const QComboBox *box);
// Clicks the named push button of the dialog.
void click(const QWidget *dialog, const char *name);
// Sends Esc to the dialog as the keyboard would.
void pressEscape(QWidget *dialog);

// The one open top-level window of the class, or null.
template<typename Dialog>
Dialog *openDialog()
{
    Dialog *found = nullptr;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *dialog = qobject_cast<Dialog *>(window)) {
            if (dialog->isVisible())
                found = dialog;
        }
    }
    return found;
}

// Lets deferred deletions happen.
void processDeferredDeletes();
