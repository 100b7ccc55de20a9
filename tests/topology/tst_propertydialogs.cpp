// The node and link dialogs: what they show, what confirming writes back, how
// they close, and how the editor window opens, reuses and drops them.

#include "arrow.h"
#include "diagramscene.h"
#include "edititemwindow.h"
#include "editlinewindow.h"
#include "topologytestsupport.h"

#include <QApplication>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// Searches the whole widget tree under the dialog by object name. A name that does not exist gives
// null, and the tests use the result without checking, so renaming a field in the form breaks them
// here.
QLineEdit *field(const QWidget &dialog, const char *name)
{
    return dialog.findChild<QLineEdit *>(QLatin1String(name));
}

QPushButton *button(const QWidget &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(QLatin1String(name));
}

// The link dialog has no parent, so searching the editor window's children would not find it. The
// list of top-level widgets includes hidden ones, so a dialog closed with Esc is found as well.
// The first match is returned, which is enough as long as one link dialog exists at a time.
EditLineWindow *findLinkDialog()
{
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (auto *dialog = qobject_cast<EditLineWindow *>(window))
            return dialog;
    }
    return nullptr;
}

// A host a and a switch s joined by a>s, and a host b joined by s>b.
struct SmallNetwork
{
    SmallNetwork()
    {
        // The order of the records matters: all three nodes have equal stacking values, so a, s
        // and b are numbered 0, 1 and 2, and the tests below rely on those identifiers.
        editor.document.loadDrawing({hostAt("a", QPointF(100, 100)),
                                     nodeRecord("s", DiagramItem::Switch, QPointF(300, 300)),
                                     hostAt("b", QPointF(600, 100))},
                                    {linkRecord("a", "s", "up"), linkRecord("s", "b", "down")});
        const QList<DiagramItem *> nodes = nodesOf(editor.scene());
        a = nodes[0];
        s = nodes[1];
        b = nodes[2];
        // a and b have one link each, so the first is the right one. s has both and would leave
        // the choice to their order.
        up = a->arrows().constFirst();
        down = b->arrows().constFirst();
    }

    void select(QGraphicsItem *item)
    {
        // The window's edit and delete actions work on the selection, so the previous one is
        // cleared to leave exactly one item.
        editor.scene()->clearSelection();
        item->setSelected(true);
    }

    // The scene inside the editor holds the items; the pointers below only refer to them and must
    // not be used once a test has deleted the item or loaded another drawing.
    ShownEditor editor;
    DiagramItem *a = nullptr;
    DiagramItem *s = nullptr;
    DiagramItem *b = nullptr;
    Arrow *up = nullptr;
    Arrow *down = nullptr;
};
} // namespace

// The first tests build a dialog themselves and check what it shows and writes; the later ones go
// through the editor window to check how it opens, reuses and drops its dialogs. The two kinds
// behave differently: the node dialog is a child of the window and is destroyed after closing,
// while the link dialog is a top-level widget that is hidden and kept.
class TestPropertyDialogs : public QObject
{
    Q_OBJECT

private slots:
    void nodeDialogShowsNode_data()
    {
        // The type travels as an int and is cast back to the enumeration in the test.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("portRowShown");
        QTest::newRow("host: no port count") << int(DiagramItem::Host) << false;
        QTest::newRow("switch") << int(DiagramItem::Switch) << true;
    }

    void nodeDialogShowsNode()
    {
        QFETCH(int, type);
        QFETCH(bool, portRowShown);
        // The node belongs to no scene and is declared before the dialog, so it outlives the
        // dialog that points to it.
        DiagramItem node(DiagramItem::DiagramType(type), nullptr);
        node.nodeName = QStringLiteral("n1");
        node.nodeId = QStringLiteral("4");
        node.nodeMac = QStringLiteral("aa:bb");
        // The port count is set for the host too: its field is still filled, only the row around
        // it is hidden.
        node.portNum = QStringLiteral("8");
        node.mtu = QStringLiteral("1500");
        node.bufferNum = QStringLiteral("32");

        EditItemWindow dialog(nullptr, &node);

        QCOMPARE(dialog.objectName(), QStringLiteral("editItemWindow"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("节点编辑"));
        QCOMPARE(dialog.size(), QSize(363, 369));
        QCOMPARE(field(dialog, "lineEdit_nodeName")->text(), QStringLiteral("n1"));
        QCOMPARE(field(dialog, "lineEdit_nodeId")->text(), QStringLiteral("4"));
        QVERIFY(field(dialog, "lineEdit_nodeId")->isReadOnly());
        QCOMPARE(field(dialog, "lineEdit_nodeMac")->text(), QStringLiteral("aa:bb"));
        QCOMPARE(field(dialog, "lineEdit_portNum")->text(), QStringLiteral("8"));
        QCOMPARE(field(dialog, "lineEdit_mtu")->text(), QStringLiteral("1500"));
        QCOMPARE(field(dialog, "lineEdit_bufferNum")->text(), QStringLiteral("32"));
        // The dialog is never shown here, so isVisible() would be false in both rows. isHidden()
        // reports whether the row itself was explicitly hidden.
        QCOMPARE(!dialog.findChild<QWidget *>(QStringLiteral("widget_portNum"))->isHidden(),
                 portRowShown);
        QCOMPARE(button(dialog, "confirmButton")->text(), QStringLiteral("确认"));
        QCOMPARE(button(dialog, "cancelButton")->text(), QStringLiteral("取消"));
    }

    // Every way of closing announces it; only confirming writes, and then
    // the repaint comes after the close.
    void nodeDialogCloses_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("written");
        QTest::newRow("confirm") << "confirm" << true;
        QTest::newRow("Enter in a field") << "Enter" << true;
        QTest::newRow("cancel") << "cancel" << false;
        QTest::newRow("Esc") << "Esc" << false;
        QTest::newRow("window frame") << "close" << false;
    }

    void nodeDialogCloses()
    {
        QFETCH(QString, how);
        QFETCH(bool, written);
        SmallNetwork net;
        DiagramItem &node = *net.s;
        node.nodeName = QStringLiteral("old");
        // This dialog is made without the window, so closing it leaves the object alive; the test
        // reads it afterwards and deletes it at the end.
        auto *dialog = new EditItemWindow(nullptr, &node);
        QPointer<EditItemWindow> guard(dialog);
        // One list receives both signals, so it shows their order and not just their number.
        QStringList signalOrder;
        connect(dialog, &EditItemWindow::windowClosed, this, [&] { signalOrder << "closed"; });
        connect(dialog, &EditItemWindow::updateGraphics, this, [&] { signalOrder << "update"; });
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Both fields are changed before every way of closing, so a cancel that wrote anything
        // would show up in the node.
        field(*dialog, "lineEdit_nodeName")->setText(QStringLiteral("new"));
        field(*dialog, "lineEdit_mtu")->setText(QStringLiteral("9000"));

        // The keys go to a field and not to the dialog, which shows that they also work while the
        // user is typing. The remaining row closes the widget directly, as the window frame does.
        if (how == QLatin1String("confirm"))
            QTest::mouseClick(button(*dialog, "confirmButton"), Qt::LeftButton);
        else if (how == QLatin1String("cancel"))
            QTest::mouseClick(button(*dialog, "cancelButton"), Qt::LeftButton);
        else if (how == QLatin1String("Esc"))
            QTest::keyClick(field(*dialog, "lineEdit_mtu"), Qt::Key_Escape);
        else if (how == QLatin1String("Enter"))
            QTest::keyClick(field(*dialog, "lineEdit_mtu"), Qt::Key_Return);
        else
            dialog->close();

        QVERIFY(!dialog->isVisible());
        // The close is announced before the repaint is asked for; a listener may depend on the
        // dialog being gone by then.
        QCOMPARE(signalOrder, (written ? QStringList{"closed", "update"} : QStringList{"closed"}));
        QCOMPARE(node.nodeName, written ? QStringLiteral("new") : QStringLiteral("old"));
        QCOMPARE(node.mtu, written ? QStringLiteral("9000") : QString());
        delete dialog;
    }

    // The identifier is the scene's and may change while the dialog is open;
    // untouched texts stay as they were, null included; a host keeps its
    // stored port count.
    void confirmWritesOnlyWhatIsTyped()
    {
        SmallNetwork net;
        net.a->portNum = QStringLiteral("2");
        EditItemWindow dialog(nullptr, net.a);
        // Raised to 1, a lies above s and b, so renumbering gives s 0, b 1 and a 2. The dialog was
        // filled while a still had 0.
        net.a->setZValue(1);
        net.editor.document.renumberNodeIds();
        QCOMPARE(net.a->nodeId, QStringLiteral("2"));

        field(dialog, "lineEdit_bufferNum")->setText(QStringLiteral("16"));
        // The slot is called directly; the dialog need not be shown for confirming to write.
        dialog.confirmButtonClicked();

        // Had the dialog written its identifier field back, the node would have 0 again.
        QCOMPARE(net.a->nodeId, QStringLiteral("2"));
        // The port row is hidden for a host, and the stored value must survive the confirmation
        // all the same.
        QCOMPARE(net.a->portNum, QStringLiteral("2"));
        QCOMPARE(net.a->bufferNum, QStringLiteral("16"));
        // Checked with isNull() because an empty text written back would compare equal to a null
        // one.
        QVERIFY(net.a->nodeMac.isNull());
        QVERIFY(net.a->mtu.isNull());
    }

    // A rename reaches the links at both ends of the node and is announced
    // through the scene; the link dialog then shows the new name.
    void renameReachesLinks()
    {
        SmallNetwork net;
        QSignalSpy renamed(net.editor.scene(), &DiagramScene::nodeRenamed);
        // s is the end of one link and the start of the other, so one rename has to change a
        // destination name and a source name.
        net.select(net.s);
        net.editor.window.editItem();
        auto *dialog = net.editor.window.findChild<EditItemWindow *>();
        QVERIFY(dialog && dialog->isVisible());

        field(*dialog, "lineEdit_nodeName")->setText(QStringLiteral("core"));
        QTest::mouseClick(button(*dialog, "confirmButton"), Qt::LeftButton);

        QCOMPARE(net.up->srcNodeName, QStringLiteral("a"));
        QCOMPARE(net.up->dstNodeName, QStringLiteral("core"));
        QCOMPARE(net.down->srcNodeName, QStringLiteral("core"));
        QCOMPARE(net.down->dstNodeName, QStringLiteral("b"));
        QCOMPARE(renamed.count(), 1);
        // The signal carries the node and the name it had before, so a listener can find entries
        // kept under the old name.
        QCOMPARE(renamed[0][0].value<DiagramItem *>(), net.s);
        QCOMPARE(renamed[0][1].toString(), QStringLiteral("s"));

        net.select(net.down);
        net.editor.window.editLine();
        // The text joins the node's name and its identifier: s, now called core, has 1, and b has
        // 2.
        QCOMPARE(field(*findLinkDialog(), "lineEdit_srcNode")->text(),
                 QStringLiteral("core(节点id:1)"));
        QCOMPARE(field(*findLinkDialog(), "lineEdit_dstNode")->text(),
                 QStringLiteral("b(节点id:2)"));
    }

    void linkDialog()
    {
        SmallNetwork net;
        // Only these two values are set; the destination port stays null, so the test can tell
        // later whether cancelling wrote it.
        net.up->srcPort = QStringLiteral("1");
        net.up->bandWidth = QStringLiteral("100");
        EditLineWindow dialog(nullptr, net.up);
        QCOMPARE(dialog.objectName(), QStringLiteral("EditLineWindow"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("链路编辑"));
        QCOMPARE(dialog.size(), QSize(323, 288));
        QCOMPARE(field(dialog, "lineEdit_vLineName")->text(), QStringLiteral("up"));
        QCOMPARE(field(dialog, "lineEdit_srcNode")->text(), QStringLiteral("a(节点id:0)"));
        QCOMPARE(field(dialog, "lineEdit_dstNode")->text(), QStringLiteral("s(节点id:1)"));
        QVERIFY(field(dialog, "lineEdit_srcNode")->isReadOnly());
        QVERIFY(field(dialog, "lineEdit_dstNode")->isReadOnly());
        QCOMPARE(field(dialog, "lineEdit_srcPort")->text(), QStringLiteral("1"));
        QCOMPARE(field(dialog, "lineEdit_bandWidth")->text(), QStringLiteral("100"));

        // Tab order: the six fields, confirm, cancel.
        QStringList order;
        QWidget *widget = field(dialog, "lineEdit_vLineName");
        // The focus chain is a ring that also runs through labels and containers. The inner loop
        // skips those, so eight steps list just the fields and buttons; a missing one would make
        // the list start again from the front.
        for (int i = 0; i < 8; ++i, widget = widget->nextInFocusChain()) {
            while (!qobject_cast<QLineEdit *>(widget) && !qobject_cast<QPushButton *>(widget))
                widget = widget->nextInFocusChain();
            order << widget->objectName();
        }
        QCOMPARE(order,
                 (QStringList{"lineEdit_vLineName",
                              "lineEdit_srcNode",
                              "lineEdit_dstNode",
                              "lineEdit_srcPort",
                              "lineEdit_dstPort",
                              "lineEdit_bandWidth",
                              "confirmButton",
                              "cancelButton"}));

        // setText() changes even a read-only field. The names checked at the end show that
        // confirming does not write this text to the link.
        field(dialog, "lineEdit_srcNode")->setText(QStringLiteral("typed over"));
        field(dialog, "lineEdit_dstPort")->setText(QStringLiteral("7"));
        field(dialog, "lineEdit_bandWidth")->setText(QStringLiteral("1000"));
        // Cancelling leaves the link alone but does not reset the fields, so the bandwidth typed
        // above is still there when the dialog is shown again.
        QTest::mouseClick(button(dialog, "cancelButton"), Qt::LeftButton);
        QCOMPARE(net.up->bandWidth, QStringLiteral("100"));
        QVERIFY(net.up->dstPort.isNull());

        QSignalSpy update(&dialog, &EditLineWindow::updateGraphics);
        dialog.show();
        field(dialog, "lineEdit_dstPort")->setText(QStringLiteral("7"));
        // Enter in a field confirms.
        QTest::keyClick(field(dialog, "lineEdit_dstPort"), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(update.count(), 1);
        QCOMPARE(net.up->dstPort, QStringLiteral("7"));
        // This value was typed before the cancel and not again afterwards; confirming takes
        // whatever the field holds.
        QCOMPARE(net.up->bandWidth, QStringLiteral("1000"));
        QCOMPARE(net.up->srcNodeName, QStringLiteral("a"));
        QCOMPARE(net.up->dstNodeName, QStringLiteral("s"));
    }

    // Ctrl+E opens the dialog of the item selected; editing another node
    // while it is open shows that node in the same dialog; after Esc the next
    // one opens.
    void windowOpensNodeDialogOnce()
    {
        SmallNetwork net;
        net.select(net.a);
        // The shortcut needs an active window with the view in focus, which the editor's
        // constructor arranges.
        QTest::keyClick(net.editor.view(), Qt::Key_E, Qt::ControlModifier);
        // The guarded pointer becomes null when the dialog is destroyed, which the test waits for
        // below.
        QPointer<EditItemWindow> first = net.editor.window.findChild<EditItemWindow *>();
        QVERIFY(first && first->isVisible());
        QCOMPARE(first->node(), net.a);

        net.select(net.b);
        net.editor.window.editItem();
        // A single dialog is left and the pointer taken earlier is still valid, so the second node
        // was loaded into the dialog already open.
        QCOMPARE(net.editor.window.findChildren<EditItemWindow *>().size(), 1);
        QCOMPARE(first->node(), net.b);
        QCOMPARE(field(*first, "lineEdit_nodeName")->text(), net.b->nodeName);
        net.select(net.a);
        net.editor.window.editItem();
        QCOMPARE(first->node(), net.a);

        QTest::keyClick(first.data(), Qt::Key_Escape);
        // The dialog may be destroyed only after control returns to the event loop, so the check
        // is repeated while events are processed.
        QTRY_VERIFY(first.isNull());

        // The dialog took the activation. Without giving it back to the editor and its view, the
        // next shortcut might not arrive.
        net.editor.window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&net.editor.window));
        net.editor.view()->setFocus();
        QTest::keyClick(net.editor.view(), Qt::Key_E, Qt::ControlModifier);
        auto *second = net.editor.window.findChild<EditItemWindow *>();
        QVERIFY(second && second->isVisible());
        QCOMPARE(second->node(), net.a);
    }

    // One link dialog, loaded again with each link.
    void windowReusesLinkDialog()
    {
        SmallNetwork net;
        net.select(net.up);
        QTest::keyClick(net.editor.view(), Qt::Key_E, Qt::ControlModifier);
        EditLineWindow *dialog = findLinkDialog();
        QVERIFY(dialog && dialog->isVisible());
        QVERIFY(!dialog->parentWidget());
        QCOMPARE(field(*dialog, "lineEdit_vLineName")->text(), QStringLiteral("up"));

        net.select(net.down);
        net.editor.window.editLine();
        // Comparing pointers shows that the dialog was reused and not replaced by a similar one.
        QCOMPARE(findLinkDialog(), dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(field(*dialog, "lineEdit_vLineName")->text(), QStringLiteral("down"));

        field(*dialog, "lineEdit_srcPort")->setText(QStringLiteral("3"));
        QTest::mouseClick(button(*dialog, "confirmButton"), Qt::LeftButton);
        QCOMPARE(net.down->srcPort, QStringLiteral("3"));
        // The dialog was first opened for the other link. Confirming must write to the link loaded
        // last and leave the earlier one untouched.
        QVERIFY(net.up->srcPort.isNull());

        net.select(net.up);
        net.editor.window.editLine();
        QCOMPARE(findLinkDialog(), dialog);
        // The 3 typed for the other link must be gone: loading a link whose port is null clears
        // the field.
        QCOMPARE(field(*dialog, "lineEdit_srcPort")->text(), QString());

        // Esc only hides it; the next edit shows it again.
        QTest::keyClick(field(*dialog, "lineEdit_srcPort"), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        net.select(net.down);
        net.editor.window.editLine();
        // Unlike the node dialog, the link dialog survives Esc as the same object, so the pointer
        // found earlier stays usable.
        QCOMPARE(findLinkDialog(), dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(field(*dialog, "lineEdit_srcPort")->text(), QStringLiteral("3"));
    }

    // A dialog whose item goes closes with it and writes nothing afterwards;
    // the window can open the next one.
    void dialogGoesWithItem_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("node deleted") << "node";
        QTest::newRow("link deleted") << "link";
        QTest::newRow("link deleted with its node") << "end node";
        QTest::newRow("project loaded") << "load";
    }

    void dialogGoesWithItem()
    {
        QFETCH(QString, what);
        SmallNetwork net;
        // Both dialogs are opened at once, the node dialog for s and the link dialog for the link
        // that ends at s. Deleting s thus has to close both, while deleting the link closes only
        // one.
        net.select(net.s);
        net.editor.window.editItem();
        QPointer<EditItemWindow> nodeDialog = net.editor.window.findChild<EditItemWindow *>();
        net.select(net.up);
        net.editor.window.editLine();
        EditLineWindow *lineDialog = findLinkDialog();
        QVERIFY(nodeDialog && nodeDialog->isVisible() && lineDialog->isVisible());

        if (what == QLatin1String("node") || what == QLatin1String("end node")) {
            net.select(net.s);
            net.editor.window.deleteItem();
        } else if (what == QLatin1String("link")) {
            net.select(net.up);
            net.editor.window.deleteItem();
        } else {
            // Loading a drawing with the single node x replaces the old network, and the items of
            // both dialogs go with it.
            net.editor.document.loadDrawing({nodeRecord("x")}, {});
        }

        QVERIFY(!lineDialog->isVisible());
        QVERIFY(!lineDialog->link());
        // Confirming is called on a dialog without a link. It must do nothing, since writing would
        // reach into an item that has been removed.
        lineDialog->confirmButtonClicked();
        if (what == QLatin1String("link")) {
            // The node dialog belongs to a node that is still there.
            QVERIFY(nodeDialog && nodeDialog->isVisible());
            return;
        }
        // The node dialog is destroyed, not just hidden, and that may take a turn of the event
        // loop.
        QTRY_VERIFY(nodeDialog.isNull());

        // The lowest remaining node is a after a deletion and x after the load. Opening a dialog
        // for it shows that the window has let go of the old one.
        DiagramItem *next = nodesOf(net.editor.scene()).constFirst();
        net.select(next);
        net.editor.window.editItem();
        auto *dialog = net.editor.window.findChild<EditItemWindow *>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->node(), next);
    }
};

QTEST_MAIN(TestPropertyDialogs)
#include "tst_propertydialogs.moc"
