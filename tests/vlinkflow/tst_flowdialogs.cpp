// The dialogs that compose a flow: what the flow editor offers for the chosen
// virtual link, its confirm checks in their order, and the receive window
// editor.

#include "adddstnodeform.h"
#include "diagramitem.h"
#include "floweditorform.h"
#include "vlinkflowtestsupport.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// Turns node names into the items of one path, in the given order: the first is the talker, the
// last the destination.
VLineItems path(const Network &network, const QStringList &names)
{
    VLineItems items;
    for (const QString &name : names)
        items.append(network.node(name));
    return items;
}

// h1 talks over s1 to h2 and h3.
struct FlowFixture
{
    FlowFixture()
        : network({"h1", "s1:s", "h2", "h3"}, {"h1-s1", "s1-h2", "s1-h3"})
    {
        // The first and third path both end at h2, so a destination list that merged equal names
        // would show two entries instead of three.
        vLines.append(VLineInfo{"vl1",
                                {path(network, {"h1", "s1", "h2"}),
                                 path(network, {"h1", "s1", "h3"}),
                                 path(network, {"h1", "s1", "h2"})}});
        vLines.append(VLineInfo{"vl2", {path(network, {"h2", "s1", "h3"})}});
        // The same identifier again: the first one's paths count.
        vLines.append(VLineInfo{"vl1", {path(network, {"h3", "s1", "h1"})}});
    }

    // Declared before the virtual links, which are built from its nodes.
    Network network;
    QList<VLineInfo> vLines;
};

// Enters a window the way a user does: choose the destination, open the window editor, type,
// confirm. The index counts the entries of the destination box, so the flow needs at least index +
// 1 paths.
void setReceiveWindow(FlowEditorForm &editor, int index, const QString &low, const QString &high)
{
    comboBox(&editor, "comboBox_dstNode")->setCurrentIndex(index);
    click(&editor, "addDstButton");
    auto *window = editor.addDstNodeForm();
    // A failure here leaves only this helper. The test that called it goes on with its next line.
    QVERIFY(window);
    lineEdit(window, "lineEdit_rcvWindowLow")->setText(low);
    lineEdit(window, "lineEdit_rcvWindowHigh")->setText(high);
    click(window, "confirmButton");
    // The confirmed window is deleted later by the event loop. Only one can be open at a time, so
    // it must be gone before the next call opens another.
    processDeferredDeletes();
}

// The defaults form a complete flow that passes every check, so a row of confirmChecks changes
// only what it is about.
struct Entry
{
    QString flowId = "7";
    QString period = "1000";
    QString size = "64";
    QString sendLow = "0";
    QString sendHigh = "500";
    QStringList receive{"100", "900", "200", "800"}; // low and high of destinations 0 and 1
    bool vLine = true;                               // false: the editor is given no virtual link
};

void fill(FlowEditorForm &editor, const Entry &entry)
{
    lineEdit(&editor, "lineEdit_flowId")->setText(entry.flowId);
    lineEdit(&editor, "lineEdit_flowPeriod")->setText(entry.period);
    lineEdit(&editor, "lineEdit_flowSize")->setText(entry.size);
    lineEdit(&editor, "lineEdit_sendWindowLow")->setText(entry.sendLow);
    lineEdit(&editor, "lineEdit_sendWindowHigh")->setText(entry.sendHigh);
    // Without a virtual link there are no destinations, and the button would open no window editor
    // to type into.
    if (entry.vLine) {
        setReceiveWindow(editor, 0, entry.receive.at(0), entry.receive.at(1));
        setReceiveWindow(editor, 1, entry.receive.at(2), entry.receive.at(3));
    }
}
} // namespace

// Needed for the type to serve as a test data column. It has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Entry)

class TestFlowDialogs : public QObject
{
    Q_OBJECT

private slots:
    void editorOffersVirtualLinks()
    {
        FlowFixture fixture;
        FlowEditorForm editor(fixture.vLines);
        QCOMPARE(editor.objectName(), QStringLiteral("flowEditorWindow"));
        QCOMPARE(editor.windowTitle(), QStringLiteral("流量添加"));
        // The box lists the virtual links as given, with the repeated identifier twice.
        QCOMPARE(entries(comboBox(&editor, "comboBox_vLineId")),
                 (QStringList{"vl1", "vl2", "vl1"}));
        QVERIFY(!comboBox(&editor, "comboBox_vLineId")->isEditable());
        QCOMPARE(entries(comboBox(&editor, "comboBox_flowType")), (QStringList{"TT", "RC", "BE"}));
        QCOMPARE(comboBox(&editor, "comboBox_flowType")->currentText(), QStringLiteral("TT"));
        QVERIFY(lineEdit(&editor, "lineEdit_srcNode")->isReadOnly());
        QCOMPARE(button(&editor, "addDstButton")->text(), QStringLiteral("编辑接收窗口"));

        // For each path its last node, in path order, also twice the same.
        QCOMPARE(lineEdit(&editor, "lineEdit_srcNode")->text(), QStringLiteral("h1"));
        QCOMPARE(entries(comboBox(&editor, "comboBox_dstNode")), (QStringList{"h2", "h3", "h2"}));
        // There is an entry for each path from the start, before any receive window has been
        // entered.
        QCOMPARE(editor.flow().dstNodes.size(), 3);
    }

    // Keyboard focus walks the fields in the order they are filled in.
    void focusOrder()
    {
        FlowFixture fixture;
        FlowEditorForm editor(fixture.vLines);
        editor.show();
        // Focus belongs to the active window only. Tabbing before that could find no focus widget.
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        // The first name comes again at the end, to show that Tab wraps round after the cancel
        // button.
        const QStringList expected{"comboBox_flowType",
                                   "lineEdit_flowId",
                                   "lineEdit_flowPeriod",
                                   "lineEdit_flowSize",
                                   "lineEdit_sendWindowLow",
                                   "lineEdit_sendWindowHigh",
                                   "comboBox_dstNode",
                                   "addDstButton",
                                   "confirmButton",
                                   "cancelButton",
                                   "comboBox_flowType"};
        QStringList visited;
        // The name is noted before Tab is pressed, so the first entry is where the focus starts
        // without any key.
        for (int i = 0; i < expected.size(); ++i) {
            visited.append(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                       : QString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(visited, expected);
    }

    void destinationsFollowTheVirtualLink()
    {
        FlowFixture fixture;
        FlowEditorForm editor(fixture.vLines);
        QComboBox *vLine = comboBox(&editor, "comboBox_vLineId");
        // Sets a window for h3 first, so that its loss after the changes of virtual link can be
        // seen.
        setReceiveWindow(editor, 1, "10", "20");
        QCOMPARE(editor.flow().dstNodes.at(1).rcvWindowLow, QStringLiteral("10"));

        vLine->setCurrentIndex(1);
        QCOMPARE(lineEdit(&editor, "lineEdit_srcNode")->text(), QStringLiteral("h2"));
        QCOMPARE(entries(comboBox(&editor, "comboBox_dstNode")), QStringList{"h3"});

        // Back to the first link by its namesake: its paths, windows gone.
        vLine->setCurrentIndex(2);
        // The third entry's own path runs from h3 to h1. The source h1 shows that the paths are
        // looked up by identifier, where the first "vl1" wins, and not by place in the box.
        QCOMPARE(lineEdit(&editor, "lineEdit_srcNode")->text(), QStringLiteral("h1"));
        QCOMPARE(entries(comboBox(&editor, "comboBox_dstNode")), (QStringList{"h2", "h3", "h2"}));
        for (const DstNodeInfo &dst : editor.flow().dstNodes)
            QVERIFY(dst.rcvWindowLow.isEmpty() && dst.rcvWindowHigh.isEmpty());
    }

    void receiveWindowEditor()
    {
        FlowFixture fixture;
        FlowEditorForm editor(fixture.vLines);
        editor.show();
        // Index 1 is h3, so the name checked below comes from the chosen entry and not from the
        // first.
        comboBox(&editor, "comboBox_dstNode")->setCurrentIndex(1);
        click(&editor, "addDstButton");
        AddDstNodeForm *window = editor.addDstNodeForm();
        QVERIFY(window && window->isVisible());
        QVERIFY(window->isModal());
        QCOMPARE(window->objectName(), QStringLiteral("AddDstNodeForm"));
        QCOMPARE(window->windowTitle(), QStringLiteral("目的端添加窗口"));
        QCOMPARE(lineEdit(window, "lineEdit_dstNodeName")->text(), QStringLiteral("h3"));
        QVERIFY(lineEdit(window, "lineEdit_dstNodeName")->isReadOnly());
        click(&editor, "addDstButton"); // one at a time
        QCOMPARE(editor.addDstNodeForm(), window);

        lineEdit(window, "lineEdit_rcvWindowLow")->setText("5");
        lineEdit(window, "lineEdit_rcvWindowHigh")->setText("6");
        click(window, "cancelButton");
        processDeferredDeletes();
        QVERIFY(!editor.addDstNodeForm());
        // Null and not just empty: cancelling must not write anything, not even an empty text,
        // into the flow.
        QVERIFY(editor.flow().dstNodes.at(1).rcvWindowLow.isNull());

        setReceiveWindow(editor, 1, "5", "6");
        const DstNodeInfo &dst = editor.flow().dstNodes.at(1);
        QCOMPARE(dst.dstNode, QStringLiteral("h3"));
        QCOMPARE(dst.rcvWindowLow, QStringLiteral("5"));
        QCOMPARE(dst.rcvWindowHigh, QStringLiteral("6"));

        // Shown again with what was entered.
        click(&editor, "addDstButton");
        // The texts come from the flow, since the window that took them has been deleted.
        QCOMPARE(lineEdit(editor.addDstNodeForm(), "lineEdit_rcvWindowLow")->text(),
                 QStringLiteral("5"));
        // The flow editor's closing takes its window editor along.
        editor.close();
        // Checked without processing deferred deletes first, so the window editor must be given up
        // in the closing itself.
        QVERIFY(!editor.addDstNodeForm());
    }

    void noDestinationNoWindowEditor()
    {
        // An editor without virtual links, thus without source and destinations.
        FlowEditorForm editor{QList<VLineInfo>()};
        QVERIFY(lineEdit(&editor, "lineEdit_srcNode")->text().isEmpty());
        QCOMPARE(comboBox(&editor, "comboBox_dstNode")->count(), 0);
        click(&editor, "addDstButton");
        QVERIFY(!editor.addDstNodeForm());
        // Looks among the open dialogs too, in case one was shown that the editor does not report.
        QVERIFY(!openDialog<AddDstNodeForm>());
    }

    void confirmChecks_data()
    {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<QString>("message");

        const Entry full;
        // Reset to the full entry before each row. Most rows clear two texts that are checked one
        // after the other, and the message must be that of the first, which fixes the order:
        // identifier, period, length, virtual link, send window, receive windows.
        Entry e = full;
        QTest::newRow("all given") << full << "";
        e.flowId.clear();
        e.period.clear();
        QTest::newRow("identifier before period") << e << "流标识必须为非空值。";
        e = full;
        e.period.clear();
        e.size.clear();
        QTest::newRow("period before size") << e << "周期必须为非空值。";
        e = full;
        e.size.clear();
        e.sendLow.clear();
        QTest::newRow("size before send window") << e << "消息长度必须为非空值。";
        e = full;
        // The editor then gets an empty list, and the cleared send window below must not be
        // reported before the missing link.
        e.vLine = false;
        e.sendLow.clear();
        QTest::newRow("no virtual link, before send window") << e << "虚链路ID必须为非空值。";
        e = full;
        e.sendLow.clear();
        // Element 0 is the first destination's low end. With the send window missing as well, the
        // send window is reported.
        e.receive[0].clear();
        QTest::newRow("send window low, before receive") << e << "源端发送窗口必须为非空值。";
        e = full;
        e.sendHigh.clear();
        QTest::newRow("send window high") << e << "源端发送窗口必须为非空值。";
        e = full;
        e.receive[0].clear();
        QTest::newRow("first destination's low") << e << "目的端接收窗口必须为非空值。";
        e = full;
        // Element 3 is the second destination's high end, so the check has to go through all
        // destinations and both ends.
        e.receive[3].clear();
        QTest::newRow("second destination's high") << e << "目的端接收窗口必须为非空值。";
        e = full;
        // Confirming asks only whether a text is empty. A blank and letters pass and are sent on
        // as typed.
        e.flowId = " ";
        e.period = "abc";
        QTest::newRow("blanks and letters are texts") << e << "";
    }

    void confirmChecks()
    {
        QFETCH(Entry, entry);
        QFETCH(QString, message);
        FlowFixture fixture;
        // Two destinations, so that the second one's window is checked too.
        fixture.vLines[0].dataPaths.removeLast();
        MessageRecorder log;
        FlowEditorForm editor(entry.vLine ? fixture.vLines : QList<VLineInfo>());
        editor.show();
        // Connected before the confirm click, because a spy sees only what is emitted after it is
        // made.
        QSignalSpy sent(&editor, &FlowEditorForm::sendFlowInfo);
        QSignalSpy closed(&editor, &FlowEditorForm::windowClosed);
        // RC, because TT is the default and would not show that the choice reaches the flow.
        comboBox(&editor, "comboBox_flowType")->setCurrentIndex(1);
        fill(editor, entry);

        click(&editor, "confirmButton");

        if (!message.isEmpty()) {
            // The recorded text is the box's title and message, joined by a bar. The list has one
            // entry, so a second missing text brings no second box.
            QCOMPARE(log.texts(), QStringList{QStringLiteral("添加流量错误提示|") + message});
            QCOMPARE(log.messages().at(0).icon, QMessageBox::Information);
            QCOMPARE(sent.count(), 0);
            QCOMPARE(closed.count(), 0);
            QVERIFY(editor.isVisible());
            // After a refusal the editor stays open with what was typed, so that only the missing
            // text has to be added. The high end of the first window is not cleared in any row and
            // must be kept too.
            QCOMPARE(lineEdit(&editor, "lineEdit_flowPeriod")->text(), entry.period);
            if (entry.vLine)
                QCOMPARE(editor.flow().dstNodes.at(0).rcvWindowHigh, entry.receive.at(1));
            return;
        }
        QVERIFY(log.messages().isEmpty());
        QCOMPARE(sent.count(), 1);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!editor.isVisible());
        // The flow as the signal carries it, which is all that a receiver gets when the editor
        // closes.
        const auto flow = sent.at(0).at(0).value<FlowInfo>();
        QCOMPARE(flow.flowType, QStringLiteral("RC"));
        QCOMPARE(flow.flowId, entry.flowId);
        QCOMPARE(flow.flowPeriod, entry.period);
        QCOMPARE(flow.flowSize, entry.size);
        QCOMPARE(flow.vLineId, QStringLiteral("vl1"));
        QCOMPARE(flow.srcNode, QStringLiteral("h1"));
        QCOMPARE(flow.sendWindowLow, entry.sendLow);
        QCOMPARE(flow.sendWindowHigh, entry.sendHigh);
        QCOMPARE(flow.dstNodes.size(), 2);
        QCOMPARE(flow.dstNodes.at(0).dstNode, QStringLiteral("h2"));
        QCOMPARE(flow.dstNodes.at(0).rcvWindowLow, entry.receive.at(0));
        QCOMPARE(flow.dstNodes.at(0).rcvWindowHigh, entry.receive.at(1));
        QCOMPARE(flow.dstNodes.at(1).dstNode, QStringLiteral("h3"));
        QCOMPARE(flow.dstNodes.at(1).rcvWindowLow, entry.receive.at(2));
        QCOMPARE(flow.dstNodes.at(1).rcvWindowHigh, entry.receive.at(3));
    }

    // Enter in a field confirms, as the button does.
    void enterConfirms()
    {
        FlowFixture fixture;
        // fill() gives receive windows to two destinations only. With the third path left in, its
        // empty window would be reported and nothing sent.
        fixture.vLines[0].dataPaths.removeLast();
        MessageRecorder log;
        FlowEditorForm editor(fixture.vLines);
        editor.show();
        QSignalSpy sent(&editor, &FlowEditorForm::sendFlowInfo);
        fill(editor, Entry());
        // Pressed in a field in the middle of the form, so confirming does not depend on the focus
        // being on the button.
        QTest::keyClick(lineEdit(&editor, "lineEdit_flowPeriod"), Qt::Key_Return);
        QVERIFY(log.messages().isEmpty());
        // Once only: the key must not confirm both through the field and through the button.
        QCOMPARE(sent.count(), 1);
    }
};

QTEST_MAIN(TestFlowDialogs)
#include "tst_flowdialogs.moc"
