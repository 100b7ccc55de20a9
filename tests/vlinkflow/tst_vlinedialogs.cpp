// The dialogs that compose a virtual link: the node picker's candidates, the
// composer and the editor driven through their buttons, their confirm steps
// and the way the chain of dialogs closes.

#include "adddstnodeform.h"
#include "addvlineform.h"
#include "diagramitem.h"
#include "floweditorform.h"
#include "showvlineinfoform.h"
#include "vlineeditorform.h"
#include "vlinenodeselectform.h"
#include "vlinkflowtestsupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {
// Turns the picker's nodes into names, so they can be compared with the texts in its box.
QStringList names(const QList<DiagramItem *> &nodes)
{
    QStringList result;
    for (const DiagramItem *node : nodes)
        result.append(node->nodeName);
    return result;
}

// Picks the entry of the open picker and confirms it.
void pick(int index)
{
    // openDialog finds the picker without its owner's help. If there is none, QVERIFY leaves this
    // helper, not the test that called it.
    auto *picker = openDialog<VLineNodeSelectForm>();
    QVERIFY(picker);
    // On an empty box index 0 selects nothing, and confirming then sends nothing.
    // emptyPathIsDropped relies on this.
    comboBox(picker, "comboBox_vLineNode")->setCurrentIndex(index);
    click(picker, "confirmButton");
}

// Presses the composer's button and reads the picker it opens. The picker stays open afterwards,
// so a caller goes on with pick() or cancels it.
QStringList offered(AddVLineForm *composer)
{
    click(composer, "addNodeButton");
    auto *picker = openDialog<VLineNodeSelectForm>();
    // A missing picker yields a text no node has, so the comparison fails visibly and is not
    // mistaken for an empty candidate list.
    return picker ? entries(comboBox(picker, "comboBox_vLineNode")) : QStringList{"no picker"};
}

// Counts the dialog's announcements of its closing.
template<typename Dialog>
std::unique_ptr<QDialog> watched(Dialog *dialog, int &closed)
{
    // A template, because windowClosed belongs to each dialog class and QDialog has no such
    // signal. The lambda holds a reference to the counter, so the counter must outlive the dialog.
    QObject::connect(dialog, &Dialog::windowClosed, [&closed] { ++closed; });
    // Takes ownership. Deleting through the base class works because QDialog's destructor is
    // virtual.
    return std::unique_ptr<QDialog>(dialog);
}

QString shownPath(const AddVLineForm *composer)
{
    return lineEdit(composer, "lineEdit_vLineInfo")->text();
}
} // namespace

class TestVLineDialogs : public QObject
{
    Q_OBJECT

private slots:
    void pickerCandidates_data()
    {
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QString>("previous"); // "-" for first-node mode
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("expected");

        // Three hosts around one switch. The last link is written "c-s", from host to switch,
        // while "s-b" runs the other way, so both directions are covered.
        const QStringList star{"a", "s:s", "b", "c"};
        const QStringList starLinks{"a-s", "s-b", "c-s"};
        // The expected order is that of the nodes given, h2, h1, h3, not the alphabetical one. h1
        // and h3 have no links and are offered all the same.
        QTest::newRow("first node: hosts from the bottom up, switches left out")
            << QStringList{"h2", "s1:s", "h1", "h3"} << QStringList{"h2-s1"} << "-"
            << "" << QStringList{"h2", "h1", "h3"};
        // A path has to start at a host, so two switches leave nothing to choose, linked or not.
        QTest::newRow("first node: no host")
            << QStringList{"s1:s", "s2:s"} << QStringList{"s1-s2"} << "-"
            << "" << QStringList{};
        // An empty previous name stands for a path of one node, where no neighbour has to be left
        // out.
        QTest::newRow("next node: the other ends in link order, either direction")
            << star << starLinks << ""
            << "s" << QStringList{"a", "b", "c"};
        // From s the links lead to a, b and c. The path came from a, so b and c remain.
        QTest::newRow("next node: the previous node left out") << star << starLinks << "a"
                                                               << "s" << QStringList{"b", "c"};
        // The only link of a leads back to s, where the path came from, so it cannot go on.
        QTest::newRow("next node: only the previous node beyond") << star << starLinks << "s"
                                                                  << "a" << QStringList{};
        QTest::newRow("next node: a node without links")
            << QStringList{"a", "b"} << QStringList{} << ""
            << "a" << QStringList{};
        // Both "a-s" and "s-a" touch a and each adds its other end, s. The link "s-b" does not
        // touch a and adds nothing.
        QTest::newRow("next node: parallel links offer their node twice")
            << QStringList{"a", "s:s", "b"} << QStringList{"a-s", "s-a", "s-b"} << ""
            << "a" << QStringList{"s", "s"};
        // A ring of a, s and t. At s, coming from a, only the link to t is left, and t is offered
        // although it is a switch.
        QTest::newRow("next node: a switch may end a path, nodes of the path come again")
            << QStringList{"a", "s:s", "t:s"} << QStringList{"a-s", "s-t", "t-a"} << "a"
            << "s" << QStringList{"t"};
    }

    void pickerCandidates()
    {
        QFETCH(QStringList, nodes);
        QFETCH(QStringList, links);
        QFETCH(QString, previous);
        QFETCH(QString, current);
        QFETCH(QStringList, expected);
        Network network(nodes, links);

        // The constructor depends on the row: the window alone offers starting nodes, a previous
        // and a current node offer neighbours. Hence a pointer that is filled in below.
        std::unique_ptr<VLineNodeSelectForm> picker;
        if (previous == QLatin1String("-"))
            picker = std::make_unique<VLineNodeSelectForm>(&network.window);
        else
            picker = std::make_unique<VLineNodeSelectForm>(network.node(previous),
                                                           network.node(current));

        QCOMPARE(picker->objectName(), QStringLiteral("vLineNodeSelectForm"));
        QCOMPARE(picker->windowTitle(), QStringLiteral("虚链路节点添加"));
        QCOMPARE(entries(comboBox(picker.get(), "comboBox_vLineNode")), expected);
        // The box and the candidate list must agree entry by entry, because the chosen entry
        // stands for the node that is sent.
        QCOMPARE(names(picker->candidates()), expected);

        // The entry shown is the node sent; an empty list sends nothing.
        QSignalSpy sent(picker.get(), &VLineNodeSelectForm::sendItem);
        QSignalSpy closed(picker.get(), &VLineNodeSelectForm::windowClosed);
        picker->show();
        // Picks the last entry, so that a picker sending its first one regardless would fail. With
        // nothing expected the index is -1, which means no selection.
        comboBox(picker.get(), "comboBox_vLineNode")->setCurrentIndex(expected.size() - 1);
        click(picker.get(), "confirmButton");
        // Confirming closes the picker in both cases, also when there was nothing to send.
        QCOMPARE(closed.count(), 1);
        QCOMPARE(sent.count(), expected.isEmpty() ? 0 : 1);
        if (!expected.isEmpty())
            QCOMPARE(sent.at(0).at(0).value<DiagramItem *>()->nodeName, expected.constLast());
    }

    // A user composing two paths of one virtual link: the first from an empty
    // start, the second from the talker the composer fills in.
    void composingPaths()
    {
        Network network({"h1", "s1:s", "h2", "h3"}, {"h1-s1", "s1-h2", "s1-h3"});
        VLineEditorForm editor(&network.window);
        editor.show();
        QCOMPARE(editor.objectName(), QStringLiteral("vLineEditorForm"));
        QCOMPARE(editor.windowTitle(), QStringLiteral("虚链路添加"));

        click(&editor, "addVLineButton");
        AddVLineForm *composer = editor.addVLineForm();
        QVERIFY(composer && composer->isVisible());
        QCOMPARE(composer->windowTitle(), QStringLiteral("单条数据路径配置"));
        QVERIFY(lineEdit(composer, "lineEdit_vLineInfo")->isReadOnly());
        QCOMPARE(shownPath(composer), QStringLiteral("{}"));

        // The path is empty, so the picker offers starting nodes: the three hosts without s1.
        QCOMPARE(offered(composer), (QStringList{"h1", "h2", "h3"}));
        // A second press while the picker is open opens nothing more.
        VLineNodeSelectForm *picker = composer->nodeSelectForm();
        click(composer, "addNodeButton");
        QCOMPARE(composer->nodeSelectForm(), picker);
        pick(0);
        QCOMPARE(shownPath(composer), QStringLiteral("{h1}"));
        // A closed picker is destroyed only when deferred deletes are processed. After that the
        // composer's pointer to it must be null.
        processDeferredDeletes();
        QVERIFY(!composer->nodeSelectForm());

        // The path is {h1}, and the only link of h1 leads to s1.
        QCOMPARE(offered(composer), QStringList{"s1"});
        pick(0);
        // The picker before this one has closed but its deferred delete has not been forced, and a
        // new one opens nevertheless. From s1 the links lead to h1, h2 and h3, less h1, the
        // previous node.
        QCOMPARE(offered(composer), (QStringList{"h2", "h3"}));
        pick(1);
        QCOMPARE(shownPath(composer), QStringLiteral("{h1->s1->h3}"));

        // The last node goes, whichever was shown last; an empty path stays so.
        click(composer, "delNodeButton");
        QCOMPARE(shownPath(composer), QStringLiteral("{h1->s1}"));
        // With h3 gone the path ends at s1 again, with h1 before it, so the same two nodes are
        // offered as before.
        QCOMPARE(offered(composer), (QStringList{"h2", "h3"}));
        pick(0);
        // Hands the path to the editor, which lists it, and closes the composer.
        click(composer, "confirmButton");
        QVERIFY(!composer->isVisible());
        QCOMPARE(entries(comboBox(&editor, "comboBox_VLineInfo")), QStringList{"{h1->s1->h2}"});
        processDeferredDeletes();
        QVERIFY(!editor.addVLineForm());

        // The next path starts at the talker and goes on to its neighbours.
        click(&editor, "addVLineButton");
        // Fetched anew, because the first composer was destroyed above and the old pointer is
        // stale.
        composer = editor.addVLineForm();
        QCOMPARE(shownPath(composer), QStringLiteral("{h1}"));
        QCOMPARE(offered(composer), QStringList{"s1"});
        // Cancelling the picker leaves the path at {h1}.
        click(openDialog<VLineNodeSelectForm>(), "cancelButton");
        // With the talker taken off, the talker is all a new start may be.
        click(composer, "delNodeButton");
        // The first press removed h1. This one meets an empty path and must change nothing.
        click(composer, "delNodeButton");
        QCOMPARE(shownPath(composer), QStringLiteral("{}"));
        // All paths of one virtual link start at the same talker. The first path has fixed it as
        // h1, so h2 and h3 are not offered here.
        QCOMPARE(offered(composer), QStringList{"h1"});
        pick(0);
        click(composer, "confirmButton");
        // A path of a single node is accepted and added after the first.
        QCOMPARE(entries(comboBox(&editor, "comboBox_VLineInfo")),
                 (QStringList{"{h1->s1->h2}", "{h1}"}));
        // The path added last becomes the current one.
        QCOMPARE(comboBox(&editor, "comboBox_VLineInfo")->currentIndex(), 1);
        QCOMPARE(editor.dataPaths().size(), 2);
        QCOMPARE(editor.dataPaths().at(1), VLineItems{network.node("h1")});
    }

    void emptyPathIsDropped()
    {
        // A network with only a switch has no node a path could start from.
        Network network({"s1:s"}, {});
        AddVLineForm composer(&network.window, VLineInfo());
        composer.show();
        QSignalSpy sent(&composer, &AddVLineForm::sendItems);
        QCOMPARE(offered(&composer), QStringList{});
        // Confirms the empty picker: it closes without sending a node, so the path stays empty.
        pick(0);
        QCOMPARE(shownPath(&composer), QStringLiteral("{}"));
        click(&composer, "delNodeButton");
        QCOMPARE(shownPath(&composer), QStringLiteral("{}"));
        click(&composer, "confirmButton");
        // Confirming an empty path closes the composer but hands nothing to its owner.
        QCOMPARE(sent.count(), 0);
        QVERIFY(!composer.isVisible());
    }

    void deletingCurrentPath()
    {
        // No links are needed, because the paths below have one node each and go straight to the
        // editor's slot, past the composer.
        Network network({"a", "b", "c"}, {});
        VLineEditorForm editor(&network.window);
        QComboBox *paths = comboBox(&editor, "comboBox_VLineInfo");
        click(&editor, "delVLineButton"); // nothing to delete
        QCOMPARE(paths->count(), 0);

        for (const char *name : {"a", "b", "c"})
            editor.rcvItems(VLineItems{network.node(QLatin1String(name))});
        QCOMPARE(paths->currentIndex(), 2);
        // The middle one of three: deleting the first or the last by mistake would leave a
        // different pair than {a} and {c}.
        paths->setCurrentIndex(1);
        click(&editor, "delVLineButton");
        QCOMPARE(entries(paths), (QStringList{"{a}", "{c}"}));
        // The box and the stored paths must lose the same entry, or a later choice would mean the
        // wrong path.
        QCOMPARE(editor.dataPaths(),
                 (QList<VLineItems>{VLineItems{network.node("a")}, VLineItems{network.node("c")}}));
    }

    void editorConfirm_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("paths");
        QTest::addColumn<QString>("message");

        // Both inputs are missing and only the identifier is reported.
        QTest::newRow("no identifier, checked first") << "" << 0 << "虚链路Id必须为非空值。";
        QTest::newRow("no identifier") << "" << 1 << "虚链路Id必须为非空值。";
        // Two blanks are not an empty text, so the check moves on to the paths and finds none.
        QTest::newRow("blanks are an identifier, but no path")
            << "  " << 0 << "虚链路信息必须为非空值。";
        QTest::newRow("identifier and path") << "vl 1" << 2 << "";
    }

    void editorConfirm()
    {
        QFETCH(QString, id);
        QFETCH(int, paths);
        QFETCH(QString, message);
        Network network({"a", "b"}, {"a-b"});
        MessageRecorder log;
        VLineEditorForm editor(&network.window);
        editor.show();
        QSignalSpy sent(&editor, &VLineEditorForm::sendVLineInfo);
        QSignalSpy closed(&editor, &VLineEditorForm::windowClosed);
        const VLineItems path{network.node("a"), network.node("b")};
        for (int i = 0; i < paths; ++i)
            editor.rcvItems(path);
        lineEdit(&editor, "lineEdit_VLineId")->setText(id);

        click(&editor, "confirmButton");

        // The editor closes whether or not the input was accepted, unlike the flow editor, which
        // stays open after a message.
        QCOMPARE(closed.count(), 1);
        QVERIFY(!editor.isVisible());
        if (message.isEmpty()) {
            QVERIFY(log.messages().isEmpty());
            QCOMPARE(sent.count(), 1);
            const auto vLine = sent.at(0).at(0).value<VLineInfo>();
            QCOMPARE(vLine.vLineId, id);
            // The same path given twice is sent twice: duplicates are not merged.
            QCOMPARE(vLine.dataPaths, (QList<VLineItems>{path, path}));
        } else {
            QCOMPARE(sent.count(), 0);
            QCOMPARE(log.texts(), QStringList{QStringLiteral("添加虚链路错误提示|") + message});
            QCOMPARE(log.messages().at(0).icon, QMessageBox::Information);
            // The message box has no parent, so it does not disappear along with an editor that is
            // closing.
            QVERIFY(!log.messages().at(0).parent);
        }
    }

    // Each dialog closes its child before it announces its own closing, and
    // an owner opens a new child once the old one has announced it.
    void closingTheChain()
    {
        Network network({"a", "b"}, {"a-b"});
        // QPointer turns null when its dialog is destroyed, which lets the test tell a hidden
        // dialog from a deleted one.
        QPointer<VLineEditorForm> editor = new VLineEditorForm(&network.window);
        editor->show();
        click(editor, "addVLineButton");
        QPointer<AddVLineForm> composer = editor->addVLineForm();
        click(composer, "addNodeButton");
        QPointer<VLineNodeSelectForm> picker = composer->nodeSelectForm();
        QVERIFY(picker);

        QStringList order;
        connect(picker, &VLineNodeSelectForm::windowClosed, [&] { order << "picker"; });
        connect(composer, &AddVLineForm::windowClosed, [&] { order << "composer"; });
        connect(editor, &VLineEditorForm::windowClosed, [&] { order << "editor"; });
        // Only the outermost dialog is told to close. The other two must follow from it, and the
        // signals arrive from the innermost outwards.
        click(editor, "cancelButton");
        QCOMPARE(order, (QStringList{"picker", "composer", "editor"}));
        // Still before the deferred deletes are processed: all three are hidden but must exist,
        // since they are used here.
        QVERIFY(!picker->isVisible() && !composer->isVisible() && !editor->isVisible());
        processDeferredDeletes();
        QVERIFY(!picker);
        QVERIFY(!composer);
        // Deleting a null QPointer does nothing, so this line holds whether or not the editor has
        // deleted itself by now.
        delete editor;
    }

    // Esc goes through the close event like the window frame's close, so the
    // owner hears of it and opens a new dialog next time.
    void escapeCloses_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("virtual-link editor") << 0;
        QTest::newRow("path composer") << 1;
        QTest::newRow("node picker") << 2;
        QTest::newRow("path details") << 3;
        QTest::newRow("flow editor") << 4;
        QTest::newRow("receive window editor") << 5;
    }

    void escapeCloses()
    {
        QFETCH(int, which);
        Network network({"a"}, {});
        FlowInfo flow;
        // The receive window editor gets a pointer to the flow and the index 0, so the flow needs
        // one destination.
        flow.dstNodes.append(DstNodeInfo{"a", {}, {}});
        // The flow and the counter are declared before the dialog and so destroyed after it, while
        // the dialog and the connection refer to them.
        int closed = 0;
        std::unique_ptr<QDialog> dialog;
        switch (which) {
        case 0:
            dialog = watched(new VLineEditorForm(&network.window), closed);
            break;
        case 1:
            dialog = watched(new AddVLineForm(&network.window, VLineInfo()), closed);
            break;
        case 2:
            dialog = watched(new VLineNodeSelectForm(&network.window), closed);
            break;
        case 3:
            dialog = watched(new ShowVLineInfoForm(VLineItems{network.node("a")}), closed);
            break;
        case 4:
            dialog = watched(new FlowEditorForm(QList<VLineInfo>()), closed);
            break;
        case 5:
            dialog = watched(new AddDstNodeForm(&flow, 0), closed);
            break;
        }
        dialog->show();
        // The key press has to reach a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        pressEscape(dialog.get());
        // Exactly one: Esc must not announce the closing twice, nor hide the dialog without
        // announcing it.
        QCOMPARE(closed, 1);
        QVERIFY(!dialog->isVisible());
    }

    void escapedComposerCanBeOpenedAgain()
    {
        Network network({"a"}, {});
        VLineEditorForm editor(&network.window);
        editor.show();
        click(&editor, "addVLineButton");
        AddVLineForm *first = editor.addVLineForm();
        pressEscape(first);
        // Removes the escaped composer, so the one found below can only be a new one.
        processDeferredDeletes();
        click(&editor, "addVLineButton");
        // If the editor had not heard of the closing, it would still take the first composer as
        // open and ignore the press.
        QVERIFY(editor.addVLineForm());
        QVERIFY(editor.addVLineForm()->isVisible());
    }

    void detailShowsPathText_data()
    {
        QTest::addColumn<QStringList>("names"); // talker, switch, listener
        QTest::addColumn<QString>("text");
        QTest::newRow("plain names") << QStringList{"h1", "sw1", "h2"} << "{h1->sw1->h2}";
        // Names are free text: markup in one is shown as typed, not rendered.
        QTest::newRow("names that look like markup")
            << QStringList{"<b>h1</b>", "sw<br>1", "h&amp;2"} << "{<b>h1</b>->sw<br>1->h&amp;2}";
    }

    void detailShowsPathText()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, text);
        // Only the middle name gets ":s". There are no links, because the dialog is handed its
        // path as a list of nodes and does not search for one.
        Network network({names.at(0), names.at(1) + ":s", names.at(2)}, {});
        ShowVLineInfoForm detail(VLineItems{
            network.node(names.at(0)), network.node(names.at(1)), network.node(names.at(2))});
        QCOMPARE(detail.objectName(), QStringLiteral("ShowVLineInfoForm"));
        QCOMPARE(detail.windowTitle(), QStringLiteral("虚链路详细信息"));
        QCOMPARE(detail.size(), QSize(400, 300));
        // The expected text keeps "<b>", "<br>" and "&amp;" letter by letter. Only the braces and
        // arrows are added to the names.
        QCOMPARE(detail.text(), text);
    }
};

// This defines a main of its own, so this test is a separate program from the other one.
QTEST_MAIN(TestVLineDialogs)
#include "tst_vlinedialogs.moc"
