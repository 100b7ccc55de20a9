/*
 * Builds a small topology from short text entries and drives its window as a user would, for tests
 * of links and flows. A Network turns the entries into file records, lets the document load them
 * into the window's scene and then keeps a table from name to node, which its lookups and renames
 * share. Renaming runs through the edit dialog, found among the top-level widgets once the window
 * has opened it. A failed QVERIFY in these void helpers leaves only the helper itself, so the
 * calling code carries on.
 */
#include "vlinkflowtestsupport.h"

#include "arrow.h"
#include "diagramitem.h"
#include "diagramscene.h"
#include "topologytestsupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

Network::Network(const QStringList &nodeEntries, const QStringList &linkEntries)
    : document(*window.getScence(), lists)
{
    QList<FileNodeInfo> nodeRecords;
    int column = 0;
    for (const QString &entry : nodeEntries) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        // A kind other than "s", or none at all, makes a host, since value(1) gives an empty
        // string when there is no colon.
        const auto type
            = parts.value(1) == QLatin1String("s") ? DiagramItem::Switch : DiagramItem::Host;
        // Nodes stand in one row: "a:h", "b:s" put a at (0, 100) and b at (200, 100).
        nodeRecords.append(nodeRecord(parts.at(0), type, QPointF(200 * column++, 100)));
    }
    QList<FileArrowInfo> linkRecords;
    for (const QString &entry : linkEntries) {
        // Only the first two parts are used, so a node name must not contain a dash.
        const QStringList ends = entry.split(QLatin1Char('-'));
        linkRecords.append(linkRecord(ends.at(0), ends.at(1), entry));
    }
    document.loadDrawing(nodeRecords, linkRecords);
    // Taken after loading, when the nodes exist; renameNode has to move its entry by itself.
    nodes = DiagramScene::nodesByName();
}

DiagramItem *Network::node(const QString &name) const
{
    return nodes.value(name);
}

QList<Arrow *> Network::linksBetween(const QString &a, const QString &b) const
{
    // Links count in both directions, so asking for a and b also finds "b-a". `a` must name a
    // known node, as its links are read without a check.
    QList<Arrow *> links;
    const QList<Arrow *> all = node(a)->arrows();
    for (Arrow *link : all) {
        if ((link->startNode() == node(a) && link->endNode() == node(b))
            || (link->startNode() == node(b) && link->endNode() == node(a)))
            links.append(link);
    }
    return links;
}

void Network::deleteSelection(const QList<QGraphicsItem *> &items)
{
    window.getScence()->clearSelection();
    for (QGraphicsItem *item : items)
        item->setSelected(true);
    window.deleteItem();
}

void Network::renameNode(const QString &from, const QString &to)
{
    DiagramItem *target = node(from);
    QVERIFY2(target, qPrintable(from));
    ::renameNode(window, target, to);
    nodes.remove(from);
    nodes.insert(to, target);
}

void renameNode(TopologyWindow &window, DiagramItem *node, const QString &name)
{
    window.getScence()->clearSelection();
    node->setSelected(true);
    window.editItem();
    // The search starts when editItem has returned, so the dialog must open without blocking.
    QWidget *dialog = nullptr;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *candidate : windows) {
        if (candidate->objectName() == QLatin1String("editItemWindow") && candidate->isVisible())
            dialog = candidate;
    }
    QVERIFY(dialog);
    lineEdit(dialog, "lineEdit_nodeName")->setText(name);
    click(dialog, "confirmButton");
    processDeferredDeletes();
}

QPushButton *button(const QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QLatin1String(name));
}

QLineEdit *lineEdit(const QWidget *dialog, const char *name)
{
    return dialog->findChild<QLineEdit *>(QLatin1String(name));
}

QComboBox *comboBox(const QWidget *dialog, const char *name)
{
    return dialog->findChild<QComboBox *>(QLatin1String(name));
}

QStringList entries(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts.append(box->itemText(i));
    return texts;
}

void click(const QWidget *dialog, const char *name)
{
    QPushButton *target = button(dialog, name);
    QVERIFY2(target, name);
    QTest::mouseClick(target, Qt::LeftButton);
}

void pressEscape(QWidget *dialog)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // Delivered at once to the dialog itself, whatever has the focus; the event can live on the
    // stack because sendEvent does not take it over.
    QCoreApplication::sendEvent(dialog, &press);
}

void processDeferredDeletes()
{
    // Objects given to deleteLater wait for an event loop to delete them; the null receiver covers
    // all objects of this thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

FlowInfo ttFlow(const QString &id,
                const QString &vLineId,
                const QString &talker,
                const QString &sendHigh,
                const QList<DstNodeInfo> &listeners)
{
    FlowInfo flow;
    flow.flowType = "TT";
    flow.flowId = id;
    flow.flowPeriod = "1000";
    flow.flowSize = "64";
    flow.vLineId = vLineId;
    flow.srcNode = talker;
    flow.sendWindowLow = "0";
    flow.sendWindowHigh = sendHigh;
    flow.dstNodes = listeners;
    return flow;
}
