// The editor window driven as a user drives it: tool buttons, clicks and drags
// on the canvas, keys, menus and tool-bar controls.

#include "arrow.h"
#include "diagramscene.h"
#include "drawingimage.h"
#include "edititemwindow.h"
#include "editlinewindow.h"
#include "failuremarks.h"
#include "guitestsupport.h"
#include "topologytestsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDockWidget>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGraphicsView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QWheelEvent>

namespace {
// Nodes of the gesture tables, by the centres of their icons.
const QPointF A(100, 100);
const QPointF B(500, 100);
const QPointF C(500, 500);

// Turns a word of a gesture table into a scene point. Any name not listed, such as "empty", falls
// through to a point where the gesture tests put nothing, so a misspelt name also means empty
// canvas.
QPointF namedPoint(const QString &name)
{
    if (name == QLatin1String("A"))
        return A;
    if (name == QLatin1String("B"))
        return B;
    if (name == QLatin1String("C"))
        return C;
    // The middle of (500, 100) and (500, 500) is (500, 300), well away from both icons.
    if (name == QLatin1String("BC"))
        return (B + C) / 2;   // on the link between B and C
    return QPointF(300, 700); // empty canvas
}

// The way back from namedPoint: a node is known by the place of its icon centre, so this works for
// nodes that have not been moved off A, B or C. A node anywhere else becomes "?", which makes the
// comparison fail readably.
QString nameOf(const DiagramItem *node)
{
    const QPointF centre = iconCentreInScene(node);
    for (const QString &name : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}) {
        if (namedPoint(name) == centre)
            return name;
    }
    return QStringLiteral("?");
}

// Writes each link as start>end, so direction counts. The result is sorted, and the tables must
// list their expected links in the same order: "A>B", "B>C", "C>A".
QStringList linkNames(const QGraphicsScene *scene)
{
    QStringList names;
    const QList<Arrow *> links = linksOf(scene);
    for (const Arrow *link : links)
        names << nameOf(link->startNode()) + QLatin1Char('>') + nameOf(link->endNode());
    names.sort();
    return names;
}

// The index counts the bar's actions, separators included, and must be within the list. The result
// is null when the widget at that place is not a tool button.
QToolButton *toolButtonAt(QToolBar *bar, int index)
{
    return qobject_cast<QToolButton *>(bar->widgetForAction(bar->actions().at(index)));
}

// The last combo box of the tool bar: the size box after the font box.
QComboBox *lastComboBoxIn(QToolBar *bar)
{
    // A font box is a combo box as well, so the loop does not stop at the first match but lets
    // later ones overwrite it. It stays null for a bar without any.
    QComboBox *found = nullptr;
    const QList<QAction *> actions = bar->actions();
    for (QAction *action : actions) {
        if (auto *box = qobject_cast<QComboBox *>(bar->widgetForAction(action)))
            found = box;
    }
    return found;
}

// Triggers the menu entry with exactly this text, as choosing it would, without opening the menu.
// If no entry matches, nothing happens and the caller's colour check fails.
void chooseColor(QToolButton *button, const QString &text)
{
    const QList<QAction *> entries = button->menu()->actions();
    for (QAction *entry : entries) {
        if (entry->text() == text)
            entry->trigger();
    }
}
} // namespace

// The class has no data members: each test builds its own editor, so mode, selection and undo
// history start afresh. Most gestures are given in scene coordinates and turned into events for
// the view by helpers such as clickAt and dragFromTo; the results are read from the scene.
class TestTopologyWindow : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test. Without the animation a menu is in place as soon as it
    // opens, which matters to contextMenus, where its position is read and it is closed at once.
    void initTestCase() { QApplication::setEffectEnabled(Qt::UI_AnimateMenu, false); }

    void insertNode_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QPointF>("pos");
        // The position is the icon's top left corner for a click at (100, 100): the host's centre
        // offset (43, 38) gives (57, 62), the switch's (55, 41) gives (45, 59).
        QTest::newRow("host") << int(DiagramItem::Host) << QPointF(57, 62);
        QTest::newRow("switch") << int(DiagramItem::Switch) << QPointF(45, 59);
    }

    // One click of a node button, one click on the canvas: one node whose
    // icon centre is the clicked point, then back to the pointer.
    void insertNode()
    {
        QFETCH(int, type);
        QFETCH(QPointF, pos);
        ShownEditor editor;
        QAbstractButton *nodeButton = editor.nodeButton(DiagramItem::DiagramType(type));
        // The spy must exist before the click, or the insertion would go uncounted.
        QSignalSpy inserted(editor.scene(), &DiagramScene::itemInserted);

        QTest::mouseClick(nodeButton, Qt::LeftButton);
        QVERIFY(nodeButton->isChecked());
        QCOMPARE(editor.scene()->mode(), DiagramScene::InsertNode);
        clickAt(editor.view(), QPointF(100, 100));

        QCOMPARE(inserted.count(), 1);
        const QList<DiagramItem *> nodes = nodesOf(editor.scene());
        QCOMPARE(nodes.size(), 1);
        QCOMPARE(int(nodes[0]->diagramType()), type);
        QCOMPARE(nodes[0]->pos(), pos);
        QCOMPARE(nodes[0]->nodeId, QStringLiteral("0"));
        QCOMPARE(nodes[0]->nodeName, type == DiagramItem::Host ? "h1" : "sw1");
        QVERIFY(nodes[0]->isSelected());
        QVERIFY(!nodeButton->isChecked());
        QVERIFY(editor.pointerButton(DiagramScene::MoveItem)->isChecked());
        QCOMPARE(editor.scene()->mode(), DiagramScene::MoveItem);
        QCOMPARE(nodes[0]->labelFont().pointSize(), 10);

        // A second click, on empty canvas: it inserts nothing, because the button is good for one
        // node, and it clears the selection as an ordinary click does.
        clickAt(editor.view(), QPointF(600, 400));
        QCOMPARE(nodesOf(editor.scene()).size(), 1);
        QVERIFY(!nodes[0]->isSelected());
    }

    void insertedNodeNames_data()
    {
        QTest::addColumn<QStringList>("names"); // of the nodes already drawn
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("first host") << QStringList{"sw1"} << int(DiagramItem::Host) << "h1";
        // With 1 and 3 taken, 2 is the lowest number left; the node without a name takes none.
        QTest::newRow("least free number")
            << QStringList{"h1", "h3", ""} << int(DiagramItem::Host) << "h2";
        // All nodes placed in advance are hosts, whatever they are called. So "sw1" and "sw2"
        // block their numbers by name alone, and "h3" does not block "sw3".
        QTest::newRow("after the taken ones")
            << QStringList{"sw2", "h3", "sw1"} << int(DiagramItem::Switch) << "sw3";
    }

    // A drawn node is named at once with a name no other node has, so that
    // its links find it again when the project is reopened.
    void insertedNodeNames()
    {
        QFETCH(QStringList, names);
        QFETCH(int, type);
        QFETCH(QString, name);
        ShownEditor editor;
        // The row starts at x = 300 and is 150 apart, which keeps it clear of the click at (100,
        // 100).
        for (int i = 0; i < names.size(); ++i)
            placeNode(editor.scene(), DiagramItem::Host, QPointF(300 + 150 * i, 300))->nodeName
                = names.at(i);

        const DiagramItem *node
            = editor.insertNode(DiagramItem::DiagramType(type), QPointF(100, 100));

        QVERIFY(node);
        QCOMPARE(node->nodeName, name);
    }

    void leaveInsertMode_data()
    {
        QTest::addColumn<bool>("linkPointer"); // else the host button
        QTest::addColumn<bool>("escape");      // else a second click on the button
        QTest::newRow("host button clicked again") << false << false;
        QTest::newRow("Esc after the host button") << false << true;
        // The link pointer has a row for Esc alone; a second click on the button is tried with the
        // host button.
        QTest::newRow("Esc while drawing links") << true << true;
    }

    // Leaving insert mode: the next click on the canvas selects, it inserts
    // nothing and draws nothing.
    void leaveInsertMode()
    {
        QFETCH(bool, linkPointer);
        QFETCH(bool, escape);
        ShownEditor editor;
        QAbstractButton *button = linkPointer ? editor.pointerButton(DiagramScene::InsertLink)
                                              : editor.nodeButton(DiagramItem::Host);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(button->isChecked());
        if (escape)
            QTest::keyClick(editor.view()->viewport(), Qt::Key_Escape);
        else
            QTest::mouseClick(button, Qt::LeftButton);

        QCOMPARE(editor.scene()->mode(), DiagramScene::MoveItem);
        QVERIFY(!button->isChecked());
        QVERIFY(editor.pointerButton(DiagramScene::MoveItem)->isChecked());
        // The mode and the buttons could look right while the press still inserted, so an actual
        // click on the canvas settles it.
        clickAt(editor.view(), QPointF(100, 100));
        QVERIFY(nodesOf(editor.scene()).isEmpty());
    }

    // The insert press goes on to the ordinary handling: the new node moves
    // with the pointer before the button is released.
    void insertedNodeDragsAtOnce()
    {
        ShownEditor editor;
        QTest::mouseClick(editor.nodeButton(DiagramItem::Host), Qt::LeftButton);
        // The drag is sent in single steps rather than by dragFromTo, since the press itself
        // creates the node that the following moves carry along.
        pressAt(editor.view(), QPointF(100, 100));
        moveTo(editor.view(), QPointF(200, 150));
        moveTo(editor.view(), QPointF(300, 200));
        releaseAt(editor.view(), QPointF(300, 200));

        const QList<DiagramItem *> nodes = nodesOf(editor.scene());
        QCOMPARE(nodes.size(), 1);
        // The node was created with its icon centre under the pointer, so after the drag the
        // centre lies exactly at the release point.
        QCOMPARE(iconCentreInScene(nodes[0]), QPointF(300, 200));
    }

    void otherButtonsIgnored_data()
    {
        QTest::addColumn<int>("button");
        QTest::newRow("right") << int(Qt::RightButton);
        QTest::newRow("middle") << int(Qt::MiddleButton);
    }

    void otherButtonsIgnored()
    {
        QFETCH(int, button);
        ShownEditor editor;
        QTest::mouseClick(editor.nodeButton(DiagramItem::Switch), Qt::LeftButton);
        clickAt(editor.view(), QPointF(100, 100), Qt::MouseButton(button));
        QVERIFY(nodesOf(editor.scene()).isEmpty());
        // The wrong button does not use up the insertion: the editor still waits for a left click.
        QCOMPARE(editor.scene()->mode(), DiagramScene::InsertNode);
    }

    // Each row draws the link B>C first, then its own gestures with the line
    // pointer, which stays on between them.
    void drawLinks_data()
    {
        QTest::addColumn<QStringList>("gestures");
        QTest::addColumn<QStringList>("links");
        // The expected lists include the link B>C drawn beforehand, so an ineffective gesture
        // leaves just that one.
        QTest::newRow("node to node") << QStringList{"A>B"} << QStringList{"A>B", "B>C"};
        QTest::newRow("several in a row")
            << QStringList{"A>B", "C>A"} << QStringList{"A>B", "B>C", "C>A"};
        QTest::newRow("from empty canvas") << QStringList{"empty>A"} << QStringList{"B>C"};
        QTest::newRow("onto empty canvas") << QStringList{"A>empty"} << QStringList{"B>C"};
        QTest::newRow("onto a link") << QStringList{"A>BC"} << QStringList{"B>C"};
        QTest::newRow("back onto the same node") << QStringList{"A>A"} << QStringList{"B>C"};
        // Two nodes can have one link between them in either direction. The second gesture is
        // dropped and the first link keeps its direction, hence "A>B" and no "B>A".
        QTest::newRow("again, the other way")
            << QStringList{"A>B", "B>A"} << QStringList{"A>B", "B>C"};
        QTest::newRow("again, the same way")
            << QStringList{"A>B", "A>B"} << QStringList{"A>B", "B>C"};
    }

    void drawLinks()
    {
        QFETCH(QStringList, gestures);
        QFETCH(QStringList, links);
        ShownEditor editor;
        editor.insertNode(DiagramItem::Host, A);
        editor.insertNode(DiagramItem::Switch, B);
        editor.insertNode(DiagramItem::Host, C);
        editor.drawLink(B, C);

        // The pointer is chosen once, before the loop; the mode check after each gesture shows
        // that it stays on, also after a gesture that drew nothing.
        QTest::mouseClick(editor.pointerButton(DiagramScene::InsertLink), Qt::LeftButton);
        for (const QString &gesture : qAsConst(gestures)) {
            const QStringList ends = gesture.split(QLatin1Char('>'));
            dragFromTo(editor.view(), namedPoint(ends[0]), namedPoint(ends[1]));
            QCOMPARE(editor.scene()->mode(), DiagramScene::InsertLink);
        }

        QCOMPARE(linkNames(editor.scene()), links);
        // Only nodes and links are left: no rubber line.
        QCOMPARE(editor.scene()->items().size(), 3 + links.size());
        for (Arrow *link : linksOf(editor.scene())) {
            // Both ends must list the link, otherwise moving or deleting one of the nodes would
            // miss it.
            QVERIFY(link->startNode()->arrows().contains(link));
            QVERIFY(link->endNode()->arrows().contains(link));
            // Far below the stacking values around 0 that nodes use, so that links run under the
            // icons.
            QCOMPARE(link->zValue(), -1000.0);
            QVERIFY(link->srcPort.isNull() && link->bandWidth.isNull());
        }
    }

    // Dragging a node takes its links along; the other nodes stay.
    void dragNodeWithLinks()
    {
        ShownEditor editor;
        DiagramItem *a = editor.insertNode(DiagramItem::Switch, A);
        DiagramItem *b = editor.insertNode(DiagramItem::Host, B);
        DiagramItem *c = editor.insertNode(DiagramItem::Host, C);
        // The switch is the start of one link and the end of the other, so the drag covers both
        // ends of a line.
        editor.drawLink(A, B);
        editor.drawLink(C, A);

        dragFromTo(editor.view(), A, QPointF(300, 400));

        QCOMPARE(iconCentreInScene(a), QPointF(300, 400));
        QCOMPARE(iconCentreInScene(b), B);
        QCOMPARE(iconCentreInScene(c), C);
        for (const Arrow *link : a->arrows())
            QCOMPARE(link->line(), link->centreLine());
        // The loop above would also pass over an empty list, so the number of links is checked
        // separately.
        QCOMPARE(a->arrows().size(), 2);
    }

    // A rubber line ends with the release even when a project was loaded or
    // the pointer chosen while it was drawn.
    void rubberLineInterrupted_data()
    {
        QTest::addColumn<bool>("rebuild");
        QTest::newRow("project loaded") << true;
        QTest::newRow("pointer chosen") << false;
    }

    void rubberLineInterrupted()
    {
        QFETCH(bool, rebuild);
        ShownEditor editor;
        editor.insertNode(DiagramItem::Host, A);
        editor.insertNode(DiagramItem::Host, B);
        QTest::mouseClick(editor.pointerButton(DiagramScene::InsertLink), Qt::LeftButton);
        // Press and move without a release leave a rubber line in the scene while the drawing or
        // the mode changes underneath.
        pressAt(editor.view(), A);
        moveTo(editor.view(), QPointF(300, 100));

        if (rebuild) {
            // Replaces the whole drawing with two new hosts at the same points, although the
            // button is still down. The link pointer is chosen again, so the release comes in link
            // mode, where a stale start node would matter.
            editor.document.loadDrawing({hostAt("x", A), hostAt("y", B)}, {});
            QTest::mouseClick(editor.pointerButton(DiagramScene::InsertLink), Qt::LeftButton);
        } else {
            QTest::mouseClick(editor.pointerButton(DiagramScene::MoveItem), Qt::LeftButton);
        }
        moveTo(editor.view(), B);
        releaseAt(editor.view(), B);

        // The two hosts are all that may be left: the rubber line is gone, and no link was made
        // even though the release lies on a node.
        QCOMPARE(editor.scene()->items().size(), 2);
        QVERIFY(linksOf(editor.scene()).isEmpty());
    }

    // Hosts at A, B, C and a switch S joined to all three; the selection is
    // deleted with the Delete key in the view.
    void deleteSelection_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QStringList>("nodesLeft");
        QTest::addColumn<QStringList>("linksLeft");
        QTest::newRow("switch with three links")
            << QStringList{"S"} << QStringList{"A", "B", "C"} << QStringList{};
        // The link would go with its switch anyway; selecting both shows that it is dealt with
        // once.
        QTest::newRow("switch and one of its links")
            << QStringList{"S", "S>B"} << QStringList{"A", "B", "C"} << QStringList{};
        // Deleting a link leaves both its nodes and the other links of the switch alone.
        QTest::newRow("one link") << QStringList{"S>B"} << QStringList{"A", "B", "C", "S"}
                                  << QStringList{"A>S", "S>C"};
        QTest::newRow("a host: the rest renumbered")
            << QStringList{"A"} << QStringList{"B", "C", "S"} << QStringList{"S>B", "S>C"};
    }

    void deleteSelection()
    {
        QFETCH(QStringList, selected);
        QFETCH(QStringList, nodesLeft);
        QFETCH(QStringList, linksLeft);
        ShownEditor editor;
        QMap<QString, DiagramItem *> nodes;
        nodes["A"] = editor.insertNode(DiagramItem::Host, A);
        nodes["B"] = editor.insertNode(DiagramItem::Host, B);
        nodes["C"] = editor.insertNode(DiagramItem::Host, C);
        nodes["S"] = editor.insertNode(DiagramItem::Switch, QPointF(300, 300));
        // The editor has named the nodes h1, h2 and so on; the table's letters replace those
        // names. The links are found through their nodes, so they can be drawn afterwards.
        for (auto it = nodes.cbegin(); it != nodes.cend(); ++it)
            it.value()->nodeName = it.key();
        editor.drawLink(A, QPointF(300, 300));
        editor.drawLink(QPointF(300, 300), B);
        editor.drawLink(QPointF(300, 300), C);
        auto linkName = [](const Arrow *link) {
            return link->startNode()->nodeName + QLatin1Char('>') + link->endNode()->nodeName;
        };
        // Inserting a node selects it, so the selection is emptied before the row's own is made.
        editor.scene()->clearSelection();
        // A table entry is either a node's name or a link's start>end, and the two forms cannot be
        // confused because node names here are single letters.
        for (const QString &name : qAsConst(selected)) {
            if (nodes.contains(name))
                nodes[name]->setSelected(true);
            for (Arrow *link : linksOf(editor.scene())) {
                if (linkName(link) == name)
                    link->setSelected(true);
            }
        }

        QTest::keyClick(editor.view(), Qt::Key_Delete);

        QStringList names;
        QStringList ids;
        for (const DiagramItem *node : nodesOf(editor.scene())) {
            names << node->nodeName;
            ids << node->nodeId;
            // The survivors must not keep a pointer to a deleted link. contains() compares
            // addresses, so a stale pointer is found without being followed.
            for (Arrow *link : node->arrows())
                QVERIFY(linksOf(editor.scene()).contains(link));
        }
        // The names are compared unsorted: the remaining nodes must keep their order, and the
        // identifiers below must follow it.
        QCOMPARE(names, nodesLeft);
        // Identifiers run from 0 without gaps. After A is deleted from A, B, C, S the rest hold 0,
        // 1 and 2.
        QStringList expectedIds;
        for (int i = 0; i < nodesLeft.size(); ++i)
            expectedIds << QString::number(i);
        QCOMPARE(ids, expectedIds);
        names.clear();
        for (const Arrow *link : linksOf(editor.scene()))
            names << linkName(link);
        names.sort();
        QCOMPARE(names, linksLeft);
    }

    // A refused deletion deletes nothing, not even the selected links.
    void deletionRefused()
    {
        ShownEditor editor;
        DiagramItem *a = editor.insertNode(DiagramItem::Host, A);
        DiagramItem *b = editor.insertNode(DiagramItem::Host, B);
        editor.insertNode(DiagramItem::Host, C);
        editor.drawLink(B, C);
        QList<DiagramItem *> asked;
        // The check receives the nodes about to go and refuses by returning false. The list is
        // stored for the comparison below.
        editor.scene()->setNodeDeletionCheck([&](const QList<DiagramItem *> &nodes) {
            asked = nodes;
            return false;
        });
        editor.scene()->clearSelection();
        a->setSelected(true);
        b->setSelected(true);
        linksOf(editor.scene()).constFirst()->setSelected(true);

        editor.window.deleteItem();

        // The selected link is not part of the question, and neither is C, which is merely at the
        // end of that link.
        QCOMPARE(asked.size(), 2);
        QVERIFY(asked.contains(a) && asked.contains(b));
        QCOMPARE(nodesOf(editor.scene()).size(), 3);
        QCOMPARE(linksOf(editor.scene()).size(), 1);
    }

    // The editor's keys act where it has the focus, not in a table beside
    // it in the main window.
    void keysStayInTheEditor()
    {
        QMainWindow mainWindow;
        auto *editor = new TopologyWindow;
        // The main window takes ownership of the editor, as it does of the dock, so neither is
        // deleted by hand.
        mainWindow.setCentralWidget(editor);
        VLinkFlowLists lists;
        // The document works on the scene inside the editor. It is declared after the main window
        // and so is destroyed before the window takes the editor with it.
        NetworkDocument document(*editor->getScence(), lists);
        auto *dock = new QDockWidget;
        auto *field = new QTableWidget(3, 3);
        dock->setWidget(field);
        mainWindow.addDockWidget(Qt::BottomDockWidgetArea, dock);
        mainWindow.resize(1200, 900);
        mainWindow.show();
        mainWindow.activateWindow();
        // Keyboard focus takes effect in an active window, so the focus changes below depend on
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(&mainWindow));
        editor->view()->centerOn(0, 0);
        document.loadDrawing({nodeRecord("a")}, {});
        nodesOf(editor->getScence()).constFirst()->setSelected(true);

        // The node stays selected in the scene, so a shortcut valid for the whole window would
        // delete it although the key went to the table.
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Delete);
        QCOMPARE(nodesOf(editor->getScence()).size(), 1);

        // The same key and the same selection, now with the focus in the view: this time the node
        // goes. That shows the first half did not pass for want of a selection.
        editor->view()->setFocus();
        QTest::keyClick(editor->view(), Qt::Key_Delete);
        QVERIFY(nodesOf(editor->getScence()).isEmpty());
    }

    // Stacking alone keeps the identifiers; the next insertion numbers the
    // nodes in the new order.
    void renumberingFollowsStacking()
    {
        ShownEditor editor;
        DiagramItem *a = editor.insertNode(DiagramItem::Host, A);
        // 40 px beside a host that is 88 wide, so the two overlap and a has something to be raised
        // above.
        DiagramItem *b = editor.insertNode(DiagramItem::Host, A + QPointF(40, 0));
        DiagramItem *c = editor.insertNode(DiagramItem::Host, C);
        QCOMPARE(a->nodeId + b->nodeId + c->nodeId, QStringLiteral("012"));

        editor.scene()->clearSelection();
        a->setSelected(true);
        QTest::keyClick(editor.view(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        // One step of 0.1 above b, which lies at 0. The identifiers in the next check are still
        // those of the insertion.
        QCOMPARE(a->zValue(), 0.1);
        QCOMPARE(a->nodeId + b->nodeId + c->nodeId, QStringLiteral("012"));

        // The insertion renumbers by stacking: b, c and the new node lie at 0 and keep their
        // order, and the raised a comes last, as 3.
        DiagramItem *d = editor.insertNode(DiagramItem::Host, B);
        QCOMPARE(b->nodeId + c->nodeId + d->nodeId + a->nodeId, QStringLiteral("0123"));
    }

    void stacking_data()
    {
        QTest::addColumn<bool>("toFront");
        QTest::addColumn<QList<qreal>>("overlapping"); // stacking values of nodes under it
        QTest::addColumn<qreal>("result");
        // The result is the highest value underneath plus 0.1, so 0.5 gives 0.6. The next row
        // swaps the two nodes to show that their order does not matter.
        QTest::newRow("to the top over 0 and 0.5") << true << QList<qreal>{0, 0.5} << 0.6;
        QTest::newRow("to the top over 0.5 and 0") << true << QList<qreal>{0.5, 0} << 0.6;
        // Not -0.5 + 0.1 = -0.4: the top starts from 0, which is already above the overlapping
        // node.
        QTest::newRow("to the top over -0.5") << true << QList<qreal>{-0.5} << 0.0;
        // With nothing overlapping, the node falls back to 0 from the 0.3 it is given below.
        QTest::newRow("to the bottom, isolated") << false << QList<qreal>{} << 0.0;
        // The mirror case, one step below the lowest: -0.3 - 0.1 = -0.4.
        QTest::newRow("to the bottom under 0 and -0.3") << false << QList<qreal>{0, -0.3} << -0.4;
    }

    void stacking()
    {
        QFETCH(bool, toFront);
        QFETCH(QList<qreal>, overlapping);
        QFETCH(qreal, result);
        ShownEditor editor;
        QList<FileNodeInfo> records{nodeRecord("top", DiagramItem::Switch, QPointF(100, 100))};
        for (int i = 0; i < overlapping.size(); ++i)
            records << nodeRecord(
                QString::number(i), DiagramItem::Host, QPointF(120 + 20 * i, 110));
        // Does not overlap the moved node and so must not count. If its 0 did, the row over -0.5
        // would give 0.1 instead of 0.
        records << nodeRecord("far", DiagramItem::Host, QPointF(600, 600));
        editor.document.loadDrawing(records, {});
        // The list is taken before any stacking value changes, so index 0 is the node to move and
        // index i + 1 belongs to value i of the row.
        const QList<DiagramItem *> nodes = nodesOf(editor.scene());
        for (int i = 0; i < overlapping.size(); ++i)
            nodes[i + 1]->setZValue(overlapping[i]);
        // A value of its own that appears in no result, so a node that was not restacked is
        // noticed.
        nodes[0]->setZValue(0.3);
        editor.scene()->clearSelection();
        nodes[0]->setSelected(true);

        toFront ? editor.window.bringToFront() : editor.window.sendToBack();

        QCOMPARE(nodes[0]->zValue(), result);
    }

    // A link first in the selection is not lifted above the nodes.
    void stackingIgnoresLinks()
    {
        ShownEditor editor;
        editor.document.loadDrawing({nodeRecord("a"), nodeRecord("b", DiagramItem::Host, B)},
                                    {linkRecord("a", "b")});
        Arrow *link = linksOf(editor.scene()).constFirst();
        // The link is the whole selection here, so neither command has a node to work on and the
        // link must keep its place under the nodes.
        link->setSelected(true);
        editor.window.bringToFront();
        editor.window.sendToBack();
        QCOMPARE(link->zValue(), -1000.0);
    }

    void fontControls()
    {
        ShownEditor editor;
        editor.document.loadDrawing({nodeRecord("a"), nodeRecord("b", DiagramItem::Host, B)},
                                    {linkRecord("a", "b")});
        QToolBar *fontBar = editor.toolBar(QStringLiteral("Font"));
        QVERIFY(fontBar);
        // The font bar holds a font box too, and the size box is the later one.
        auto *sizeBox = lastComboBoxIn(fontBar);
        QVERIFY(sizeBox);
        QCOMPARE(sizeBox->count(), 11);
        QCOMPARE(sizeBox->itemText(0), QStringLiteral("8"));
        QCOMPARE(sizeBox->itemText(10), QStringLiteral("28"));
        QCOMPARE(sizeBox->currentText(), QStringLiteral("10"));

        // Picking an entry of the list takes effect at once, unlike the typed size further down.
        // Bold is added through its key, so both settings must end up in one font.
        sizeBox->setCurrentIndex(sizeBox->findText(QStringLiteral("20")));
        QTest::keyClick(editor.view(), Qt::Key_B, Qt::ControlModifier);

        const QFont font = editor.scene()->labelFont();
        QCOMPARE(font.pointSize(), 20);
        QVERIFY(font.bold());
        QVERIFY(!font.italic());
        for (const DiagramItem *node : nodesOf(editor.scene())) {
            QCOMPARE(node->labelFont(), font);
            // The label strip has to be measured anew with the larger font, not merely drawn with
            // it.
            QCOMPARE(node->labelHeight(), QFontMetrics(font).height());
        }
        QCOMPARE(linksOf(editor.scene()).constFirst()->labelFont(), font);

        // A typed size counts once entered.
        sizeBox->lineEdit()->selectAll();
        QTest::keyClicks(sizeBox->lineEdit(), QStringLiteral("15"));
        // The field already reads 15 here, but the labels keep 20 until Return is pressed.
        QCOMPARE(editor.scene()->labelFont().pointSize(), 20);
        QTest::keyClick(sizeBox->lineEdit(), Qt::Key_Return);
        QCOMPARE(editor.scene()->labelFont().pointSize(), 15);
    }

    void colorButtons()
    {
        ShownEditor editor;
        editor.document.loadDrawing({hostAt("a", A), hostAt("b", B), hostAt("c", C)},
                                    {linkRecord("a", "b"), linkRecord("b", "c")});
        QToolBar *colorBar = editor.toolBar(QStringLiteral("Color"));
        QToolButton *textButton = toolButtonAt(colorBar, 0);
        QToolButton *lineButton = toolButtonAt(colorBar, 1);
        QStringList entries;
        for (const QAction *entry : textButton->menu()->actions())
            entries << entry->text();
        // Black, red, blue and yellow, in this order; black is the entry marked as default.
        QCOMPARE(entries, (QStringList{"黑色", "红色", "蓝色", "黄色"}));
        QCOMPARE(textButton->menu()->defaultAction()->text(), QStringLiteral("黑色"));
        // Keeps the first two links, so that the link drawn at the end can be told apart as the
        // one not in this list.
        const QList<Arrow *> links = linksOf(editor.scene());

        // The text colour goes to every node and link although none of them was selected, while
        // the line colour below goes to the selection.
        chooseColor(textButton, QStringLiteral("红色"));
        for (const DiagramItem *node : nodesOf(editor.scene()))
            QCOMPARE(node->labelColor(), QColor(Qt::red));
        for (const Arrow *link : links)
            QCOMPARE(link->labelColor(), QColor(Qt::red));

        links[0]->setSelected(true);
        chooseColor(lineButton, QStringLiteral("红色"));
        QCOMPARE(links[0]->lineColor(), QColor(Qt::red));
        QCOMPARE(links[1]->lineColor(), QColor(Qt::black));

        // The button repeats the colour last chosen.
        editor.scene()->clearSelection();
        // With nothing selected the choice changes no link; it is merely remembered for the button
        // and for links drawn later.
        chooseColor(lineButton, QStringLiteral("蓝色"));
        links[1]->setSelected(true);
        // The click lands near the button's left edge, away from the arrow that opens the menu, so
        // the button itself acts and applies blue.
        QTest::mouseClick(lineButton, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QCOMPARE(links[1]->lineColor(), QColor(Qt::blue));
        QCOMPARE(links[0]->lineColor(), QColor(Qt::red));

        // Later links take it too.
        editor.scene()->clearSelection();
        editor.drawLink(A, C);
        QCOMPARE(linksOf(editor.scene()).size(), 3);
        for (const Arrow *link : linksOf(editor.scene())) {
            // Neither of the old links, so this is the one just drawn between A and C, which
            // starts out in the remembered blue.
            if (link != links[0] && link != links[1])
                QCOMPARE(link->lineColor(), QColor(Qt::blue));
        }
    }

    void scaleDoesNotAccumulate()
    {
        ShownEditor editor;
        auto *scaleBox = lastComboBoxIn(editor.toolBar(QStringLiteral("Pointer type")));
        QCOMPARE(scaleBox->currentText(), QStringLiteral("100%"));
        scaleBox->setCurrentText(QStringLiteral("150%"));
        QCOMPARE(editor.view()->transform().m11(), 1.5);
        // Each choice is measured from the original size. Applied on top of the 150 % before, it
        // would give 1.5 * 0.5 = 0.75.
        scaleBox->setCurrentText(QStringLiteral("50%"));
        QCOMPARE(editor.view()->transform().m11(), 0.5);
        QCOMPARE(editor.view()->transform().m22(), 0.5);
        scaleBox->setCurrentText(QStringLiteral("100%"));
        // Back at 100 % the transform is the identity again, with no remainder from the steps in
        // between.
        QCOMPARE(editor.view()->transform(), QTransform());
    }

    // Scrolled only for a node out of sight, which then lies in the middle.
    void revealNode()
    {
        ShownEditor editor;
        QGraphicsView *view = editor.view();
        // The part of the scene now showing in the viewport, computed anew at each call because
        // the view scrolls in between.
        const auto visible = [view] {
            return view->mapToScene(view->viewport()->rect()).boundingRect();
        };
        const auto scrolled = [view] {
            return QPoint(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
        };
        DiagramItem *near = placeNode(editor.scene(), DiagramItem::Host, QPointF(150, 150));
        DiagramItem *far = placeNode(editor.scene(), DiagramItem::Switch, QPointF(4000, 3000));
        DiagramScene otherScene(nullptr, nullptr);
        // At the same coordinates as the distant node but in another scene, so its scene alone can
        // tell that it must be ignored.
        DiagramItem *elsewhere = placeNode(&otherScene, DiagramItem::Host, QPointF(4000, 3000));
        const QPoint start = scrolled();
        // A precondition: were the distant node in sight already, the call below would have no
        // reason to scroll.
        QVERIFY(!visible().intersects(far->sceneBoundingRect()));

        // Three calls that must leave the scroll bars alone: a node already visible, no node at
        // all, and a node of another scene.
        editor.window.revealNode(near);
        editor.window.revealNode(nullptr);
        editor.window.revealNode(elsewhere);
        QCOMPARE(scrolled(), start);

        editor.window.revealNode(far);
        QVERIFY(visible().contains(far->sceneBoundingRect()));
        // The scroll bars move by whole pixels, so the middle is met to within less than 2 px. The
        // node is far enough from the scene's edge for the view to centre on it.
        const QPointF offCentre = visible().center() - far->sceneBoundingRect().center();
        QVERIFY2(offCentre.manhattanLength() < 2, qPrintable(QString::number(offCentre.x())));
    }

    void backgrounds_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("image");
        QTest::newRow("blue grid") << "蓝色网格"
                                   << ":/images/background1.png";
        QTest::newRow("white grid") << "白色网格"
                                    << ":/images/background2.png";
        QTest::newRow("grey grid") << "灰色网格"
                                   << ":/images/background3.png";
        // The plain background is a picture like the others, so this row too expects a texture and
        // not an empty brush.
        QTest::newRow("no grid") << "无网格"
                                 << ":/images/background4.png";
    }

    void backgrounds()
    {
        QFETCH(QString, button);
        QFETCH(QString, image);
        ShownEditor editor;
        QCOMPARE(editor.scene()->backgroundBrush().style(), Qt::NoBrush);
        // Another background is chosen first, so each row replaces one that is set. For the button
        // without a grid, the blue grid takes this part.
        QAbstractButton *other = editor.backgroundButton(button == QStringLiteral("无网格")
                                                             ? QStringLiteral("蓝色网格")
                                                             : QStringLiteral("无网格"));
        QTest::mouseClick(other, Qt::LeftButton);

        QTest::mouseClick(editor.backgroundButton(button), Qt::LeftButton);

        QVERIFY(editor.backgroundButton(button)->isChecked());
        QVERIFY(!other->isChecked());
        const QBrush brush = editor.scene()->backgroundBrush();
        QCOMPARE(brush.style(), Qt::TexturePattern);
        // Pixmaps have no comparison by content, so both are turned into images.
        QCOMPARE(brush.texture().toImage(), QPixmap(image).toImage());
    }

    // A right click selects only the clicked item and opens its menu at the
    // pointer.
    void contextMenus_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QStringList>("entries");
        // Near the top left, so that the menu fits the screen where it opens.
        QTest::newRow("node") << QPointF(260, 60) << QStringList{"编辑节点", "删除"};
        // (160, 60) is the middle of the link from (60, 60) to (260, 60), clear of both icons.
        QTest::newRow("link") << QPointF(160, 60) << QStringList{"编辑链路", "删除"};
    }

    void contextMenus()
    {
        QFETCH(QPointF, at);
        QFETCH(QStringList, entries);
        ShownEditor editor;
        editor.document.loadDrawing({hostAt("a", QPointF(60, 60)),
                                     hostAt("b", QPointF(260, 60)),
                                     hostAt("c", QPointF(60, 260))},
                                    {linkRecord("a", "b")});
        // Everything is selected beforehand, so the right click has to reduce the selection to the
        // item it hits.
        for (DiagramItem *node : nodesOf(editor.scene()))
            node->setSelected(true);
        QStringList shown;
        QPoint menuPos;
        // The menu runs its own event loop while the event below is being handled, so the test
        // could not go on until it closes. The timer is set beforehand and fires inside that loop,
        // where it reads the menu and closes it.
        QTimer::singleShot(0, this, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // A failure here leaves just the lambda; the list then stays empty and the comparison
            // after the event fails as well.
            QVERIFY(menu);
            for (const QAction *action : menu->actions())
                shown << action->text();
            menuPos = menu->pos();
            menu->close();
        });

        const QPoint pos = editor.view()->mapFromScene(at);
        const QPoint globalPos = editor.view()->viewport()->mapToGlobal(pos);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, globalPos);
        QApplication::sendEvent(editor.view()->viewport(), &event);

        QCOMPARE(shown, entries);
        QCOMPARE(menuPos, globalPos);
        const QList<QGraphicsItem *> selection = editor.scene()->selectedItems();
        QCOMPARE(selection.size(), 1);
        // The one selected item must be the clicked one: the point, in the item's own coordinates,
        // lies within its shape.
        QVERIFY(selection.constFirst()->contains(selection.constFirst()->mapFromScene(at)));
    }

    // Ctrl and the wheel zoom in steps, held within 10 % and 400 %; the
    // scale box shows the zoom however it was reached, and a typed one
    // counts once entered.
    void zoom()
    {
        ShownEditor editor;
        DrawingView *view = editor.window.view();
        auto *scaleBox = lastComboBoxIn(editor.toolBar(QStringLiteral("Pointer type")));
        // Sends wheel events straight to the viewport. Qt counts 120 for one notch of an ordinary
        // wheel, positive away from the user, so negative notches zoom out.
        const auto wheel = [view](int notches, Qt::KeyboardModifiers modifiers) {
            const QPoint at(100, 100);
            QWheelEvent event(at,
                              view->viewport()->mapToGlobal(at),
                              QPoint(),
                              QPoint(0, 120 * notches),
                              Qt::NoButton,
                              modifiers,
                              Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(view->viewport(), &event);
        };
        wheel(1, Qt::ControlModifier);
        // One notch from 100 % gives 115 %, and the view's transform and the scale box must agree
        // with it.
        QCOMPARE(view->zoom(), 115);
        QCOMPARE(view->transform().m11(), 1.15);
        QCOMPARE(scaleBox->currentText(), QStringLiteral("115%"));
        // More notches than it takes to reach the upper limit; the surplus must be dropped. The 40
        // in the other direction do the same for the lower one.
        for (int i = 0; i < 20; ++i)
            wheel(1, Qt::ControlModifier);
        QCOMPARE(view->zoom(), 400);
        for (int i = 0; i < 40; ++i)
            wheel(-1, Qt::ControlModifier);
        QCOMPARE(view->zoom(), 10);
        QCOMPARE(scaleBox->currentText(), QStringLiteral("10%"));
        // Without Ctrl the wheel scrolls.
        wheel(-3, Qt::NoModifier);
        QCOMPARE(view->zoom(), 10);

        // The percent sign may be left out when typing; the box puts it back once the value is
        // accepted.
        scaleBox->lineEdit()->setText(QStringLiteral("250"));
        QTest::keyClick(scaleBox->lineEdit(), Qt::Key_Return);
        QCOMPARE(view->zoom(), 250);
        QCOMPARE(scaleBox->currentText(), QStringLiteral("250%"));
        // A value beyond the limit is brought down to 400, and the box shows what was applied, not
        // what was typed.
        scaleBox->lineEdit()->setText(QStringLiteral("999"));
        QTest::keyClick(scaleBox->lineEdit(), Qt::Key_Return);
        QCOMPARE(view->zoom(), 400);
        QCOMPARE(scaleBox->currentText(), QStringLiteral("400%"));
    }

    // Ctrl+F opens the search box; typing selects and centres the first node
    // whose name holds the text, Enter the next, round to the first again.
    void findNode()
    {
        ShownEditor editor;
        // "EDGE2" is in capitals to show that letter case does not matter, and it lies far out of
        // sight, so finding it has to scroll the view.
        const QList<QPair<QString, QPointF>> nodes{{QStringLiteral("core"), A},
                                                   {QStringLiteral("edge1"), B},
                                                   {QStringLiteral("h3"), C},
                                                   {QStringLiteral("EDGE2"), QPointF(4000, 3000)}};
        QList<DiagramItem *> made;
        for (const auto &entry : nodes) {
            made << placeNode(editor.scene(), DiagramItem::Host, entry.second);
            made.constLast()->nodeName = entry.first;
        }
        QToolBar *findBar = editor.toolBar(QStringLiteral("Find"));
        QVERIFY(!findBar->isVisible());
        QTest::keyClick(editor.view(), Qt::Key_F, Qt::ControlModifier);
        auto *box = findBar->findChild<QLineEdit *>();
        QVERIFY(findBar->isVisible());
        // Focus may arrive through the event loop, so the check is repeated for a while instead of
        // being made once.
        QTRY_VERIFY(box->hasFocus());

        // Gives the name of the single selected node, or else the number of selected items, so a
        // failed comparison shows "0" or "2". The cast holds because this scene contains nodes and
        // no links.
        const auto selectedName = [&editor] {
            const QList<QGraphicsItem *> selection = editor.scene()->selectedItems();
            return selection.size() == 1
                       ? static_cast<DiagramItem *>(selection.constFirst())->nodeName
                       : QString::number(selection.size());
        };
        const auto inSight = [&editor](const DiagramItem *node) {
            const QGraphicsView *view = editor.view();
            return view->mapToScene(view->viewport()->rect())
                .boundingRect()
                .contains(node->sceneBoundingRect().center());
        };
        // The letters arrive one by one, and each narrows the search: "e" alone is also in "core",
        // while "ed" first matches "edge1".
        QTest::keyClicks(box, QStringLiteral("edge"));
        QCOMPARE(selectedName(), QStringLiteral("edge1"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(selectedName(), QStringLiteral("EDGE2"));
        QVERIFY(inSight(made.at(3)));
        // "EDGE2" was the last match, so the search starts again from the first.
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(selectedName(), QStringLiteral("edge1"));
        QVERIFY(inSight(made.at(1)));
        // The box now holds "edgex", which no name contains. The last find stays selected, and the
        // box changes its style as a sign.
        QTest::keyClicks(box, QStringLiteral("x"));
        QCOMPARE(selectedName(), QStringLiteral("edge1"));
        QVERIFY(!box->styleSheet().isEmpty());

        // Esc hides the bar and returns the focus to the view, so the editor's keys work again
        // without a click.
        QTest::keyClick(box, Qt::Key_Escape);
        QVERIFY(!findBar->isVisible());
        QTRY_VERIFY(editor.view()->hasFocus());
    }

    // Ctrl+A selects every node and link; a double click opens the dialog of
    // what it hits.
    void doubleClickAndSelectAll()
    {
        ShownEditor editor;
        editor.insertNode(DiagramItem::Host, A);
        editor.insertNode(DiagramItem::Switch, B);
        editor.drawLink(A, B);
        editor.scene()->clearSelection();
        editor.view()->setFocus();
        QTest::keyClick(editor.view(), Qt::Key_A, Qt::ControlModifier);
        // Two nodes and the link between them.
        QCOMPARE(editor.scene()->selectedItems().size(), 3);
        editor.scene()->clearSelection();

        QTest::mouseDClick(editor.view()->viewport(),
                           Qt::LeftButton,
                           Qt::NoModifier,
                           editor.view()->mapFromScene(A));
        // The node's dialog is found as a child of the editor window; the link's dialog below is
        // looked up among all top-level windows of the application.
        auto *nodeDialog = editor.window.findChild<EditItemWindow *>();
        QVERIFY(nodeDialog && nodeDialog->isVisible());
        nodeDialog->close();

        // The middle of the link, (300, 100), lies on neither icon, so the double click hits the
        // link itself.
        QTest::mouseDClick(editor.view()->viewport(),
                           Qt::LeftButton,
                           Qt::NoModifier,
                           editor.view()->mapFromScene((A + B) / 2));
        EditLineWindow *linkDialog = nullptr;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<EditLineWindow *>(window))
                linkDialog = dialog;
        }
        QVERIFY(linkDialog && linkDialog->isVisible());
        linkDialog->close();
    }

    // The arrow keys move the selected nodes by 1 px, with Shift by 10 px;
    // a run of presses is one step.
    void nudges()
    {
        ShownEditor editor;
        DiagramItem *a = editor.insertNode(DiagramItem::Host, A);
        DiagramItem *b = editor.insertNode(DiagramItem::Host, B);
        QUndoStack &stack = editor.document.undoStack();
        // Inserting the nodes may have filled the stack already, so steps are counted from here.
        const int steps = stack.count();
        const QPointF aAt = a->pos();
        const QPointF bAt = b->pos();
        editor.scene()->clearSelection();
        a->setSelected(true);
        b->setSelected(true);
        editor.view()->setFocus();
        QTest::keyClick(editor.view(), Qt::Key_Right);
        QTest::keyClick(editor.view(), Qt::Key_Right);
        QTest::keyClick(editor.view(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(editor.view(), Qt::Key_Left, Qt::ShiftModifier);
        // Two steps right and a long one left give 1 + 1 - 10 = -8 across; the long step down
        // gives 10.
        QCOMPARE(a->pos(), aAt + QPointF(-8, 10));
        QCOMPARE(b->pos(), bAt + QPointF(-8, 10));
        // Four presses in three directions, with and without Shift, still merge into a single
        // step.
        QCOMPARE(stack.count(), steps + 1);
        QCOMPARE(stack.undoText(), QStringLiteral("移动节点"));
        // One undo brings both nodes back to where they stood before the first press.
        stack.undo();
        QCOMPARE(a->pos(), aAt);
        QCOMPARE(b->pos(), bAt);
    }

    // The pointer picks a link up to 8 px from its line, and a node on its
    // name and on the transparent corners of its icon.
    void pickAreas_data()
    {
        QTest::addColumn<QPointF>("at");
        QTest::addColumn<QString>("picked");
        QTest::newRow("on the link") << (A + B) / 2 << "link";
        // The link runs along y = 100, so the offsets of 7 and 12 straddle the reach of 8.
        QTest::newRow("7 px beside the link") << (A + B) / 2 + QPointF(0, 7) << "link";
        QTest::newRow("12 px beside the link") << (A + B) / 2 + QPointF(0, 12) << "nothing";
        // In the host's own coordinates this is (43, 85): below the icon, which ends at 77, and
        // inside the 15 px strip that follows it.
        QTest::newRow("the name under the icon") << A + QPointF(0, 47) << "node";
        // The node's own point (0, 1), at the very corner of the icon. It must count although the
        // picture is transparent there.
        QTest::newRow("the icon's transparent corner") << A + QPointF(-43, -37) << "node";
    }

    void pickAreas()
    {
        QFETCH(QPointF, at);
        QFETCH(QString, picked);
        ShownEditor editor;
        editor.insertNode(DiagramItem::Host, A);
        editor.insertNode(DiagramItem::Host, B);
        editor.drawLink(A, B);
        // Inserting and drawing may leave items selected, so what is selected after the click
        // comes from the click.
        editor.scene()->clearSelection();
        clickAt(editor.view(), at);
        const QList<QGraphicsItem *> selection = editor.scene()->selectedItems();
        const QString found = selection.isEmpty()                             ? "nothing"
                              : selection.constFirst()->type() == Arrow::Type ? "link"
                                                                              : "node";
        QCOMPARE(found, picked);
    }

    // Ctrl+C and Ctrl+V: the copies of the nodes and of the link between
    // them, named apart, 20 px on from the last paste while the pointer is
    // not over the drawing, under it when it is; Ctrl+X takes the nodes.
    void copyAndPaste()
    {
        ShownEditor editor;
        DiagramItem *a = editor.insertNode(DiagramItem::Host, A);
        DiagramItem *b = editor.insertNode(DiagramItem::Switch, B);
        DiagramItem *c = editor.insertNode(DiagramItem::Host, C);
        editor.drawLink(A, B);
        // This link has one end outside the later selection and so must not be copied.
        editor.drawLink(B, C);
        QUndoStack &stack = editor.document.undoStack();
        // Puts the pointer outside the viewport, above and to the left of it, so that the pastes
        // go by offset and not by pointer.
        QCursor::setPos(editor.view()->viewport()->mapToGlobal(QPoint(-50, -50)));
        editor.scene()->clearSelection();
        a->setSelected(true);
        b->setSelected(true);
        editor.view()->setFocus();
        QTest::keyClick(editor.view(), Qt::Key_C, Qt::ControlModifier);
        const int steps = stack.count();
        QTest::keyClick(editor.view(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(editor.view(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(stack.count(), steps + 2);
        // Three objects: the two nodes and the link between them.
        QCOMPARE(stack.undoText(), QStringLiteral("粘贴 3 个对象"));

        const QList<DiagramItem *> nodes = editor.document.nodes();
        // Three nodes drawn, and two more for each of the two pastes.
        QCOMPARE(nodes.size(), 7);
        QStringList names;
        for (const DiagramItem *node : nodes)
            names << node->nodeName + QLatin1Char('=') + node->nodeId;
        // Copies take the original's name with the next free number: h1_2 first, and h1_3 once
        // h1_2 exists. Identifiers continue after those of the drawing.
        QCOMPARE(names,
                 (QStringList{"h1=0", "sw1=1", "h2=2", "h1_2=3", "sw1_2=4", "h1_3=5", "sw1_3=6"}));
        QCOMPARE(nodes.at(3)->pos(), a->pos() + QPointF(20, 20));
        // The offset grows with each paste, so the second set does not cover the first.
        QCOMPARE(nodes.at(5)->pos(), a->pos() + QPointF(40, 40));
        // The two links drawn and one from each paste.
        QCOMPARE(linksOf(editor.scene()).size(), 4);
        QVERIFY(nodes.at(3)->hasLinkTo(nodes.at(4)));
        // The copied switch is joined to the copied host alone, not to C as its original is.
        QCOMPARE(nodes.at(4)->arrows().size(), 1);
        QVERIFY(nodes.at(5)->isSelected() && nodes.at(6)->isSelected() && !a->isSelected());

        // Under the pointer: the copies' middle where it points.
        const QPointF pointer(1200, 900);
        // The view has to scroll first; mapping the scene point before that would put the cursor
        // in the wrong place.
        editor.view()->centerOn(pointer);
        QCursor::setPos(
            editor.view()->viewport()->mapToGlobal(editor.view()->mapFromScene(pointer)));
        QTest::keyClick(editor.view(), Qt::Key_V, Qt::ControlModifier);
        QRectF pasted;
        for (const QGraphicsItem *item : editor.scene()->selectedItems())
            pasted |= item->sceneBoundingRect();
        // The middle of everything just pasted, which is what is selected now. The small tolerance
        // allows for the cursor standing on whole pixels.
        QVERIFY(QLineF(pasted.center(), pointer).length() < 2);

        // Cut and pasted back, a node keeps its name, now free again.
        editor.scene()->clearSelection();
        c->setSelected(true);
        QTest::keyClick(editor.view(), Qt::Key_X, Qt::ControlModifier);
        // The cut node has left the scene but can still be read through its pointer.
        QVERIFY(!c->scene());
        // Back outside the viewport, so the last paste goes by offset again.
        QCursor::setPos(editor.view()->viewport()->mapToGlobal(QPoint(-50, -50)));
        QTest::keyClick(editor.view(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editor.document.nodes().constLast()->nodeName, QStringLiteral("h2"));
    }

    // The picture of the drawing: every item at 100 % on white, in the kind
    // of the file's extension, the selection neither drawn nor lost.
    void drawingImages_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("start");
        // Each row gives the bytes with which a file of its kind begins. The escape \x89 ends
        // before the P, which is not a hexadecimal digit, so the text has four bytes.
        QTest::newRow("png") << "net.png" << QByteArray("\x89PNG");
        QTest::newRow("svg, letter case aside") << "net.SVG" << QByteArray("<?xml");
        QTest::newRow("pdf") << "net.pdf" << QByteArray("%PDF");
    }

    void drawingImages()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, start);
        ShownEditor editor;
        // A scene without items has no picture, and empty data says so.
        QVERIFY(drawingImage(*editor.scene(), DrawingImageKind::Png).isEmpty());
        DiagramItem *a = editor.insertNode(DiagramItem::Host, A);
        editor.insertNode(DiagramItem::Switch, B);
        editor.drawLink(A, B);
        editor.scene()->clearSelection();
        a->setSelected(true);

        TestWorkspace workspace;
        // Stands in for the user at the file prompt and has to exist while the export asks for a
        // name.
        PromptAnswers answer({workspace.filePath(fileName)});
        QVERIFY(exportDrawingImage(&editor.window, *editor.scene()));
        QFile file(workspace.filePath(fileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith(start));
        // The export may put the selection aside while it draws but has to restore it.
        QVERIFY(a->isSelected());
        if (start.startsWith("\x89PNG")) {
            const QImage image = QImage::fromData(bytes);
            const QRectF items = editor.scene()->itemsBoundingRect();
            // The picture covers the bounds of all items plus a margin of 10 on each side, rounded
            // outwards to whole pixels.
            QCOMPARE(image.size(), items.adjusted(-10, -10, 10, 10).toAlignedRect().size());
            // This pixel lies in the margin, where nothing is drawn, so it shows the background.
            QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
            // The selection is not drawn: the picture is that of the drawing
            // with nothing selected.
            editor.scene()->clearSelection();
            // The file was written with a node selected, this picture is made with nothing
            // selected, and the two must match pixel by pixel.
            QCOMPARE(image, QImage::fromData(drawingImage(*editor.scene(), DrawingImageKind::Png)));
            // The marks of a failure are, while they are shown.
            FailureMarks marks;
            // A node, a link and a sentence are marked, and the picture must now differ from the
            // one exported before.
            marks.node = a;
            marks.link = linksOf(editor.scene()).constFirst();
            marks.sentence = QStringLiteral("h1 fails");
            editor.scene()->showFailureMarks(marks);
            QVERIFY(image
                    != QImage::fromData(drawingImage(*editor.scene(), DrawingImageKind::Png)));
        }
    }

    // A drawing too large for a PNG picture is refused with a box, not
    // written as an empty file; as SVG it is written.
    void drawingTooLargeForPng()
    {
        ShownEditor editor;
        editor.insertNode(DiagramItem::Host, A);
        // Far outside the scene's 5000 by 5000 rectangle. The picture follows the items, so it
        // would need about 12000 by 9000 pixels, over a hundred million.
        placeNode(editor.scene(), DiagramItem::Host, QPointF(12000, 9000));
        TestWorkspace workspace;
        MessageRecorder boxes;
        {
            // The block ends these answers before the ones for the SVG file are set up.
            PromptAnswers answer({workspace.filePath(QStringLiteral("big.png"))});
            QVERIFY(!exportDrawingImage(&editor.window, *editor.scene()));
        }
        // The refusal leaves no file behind, not even an empty one.
        QVERIFY(!QFile::exists(workspace.filePath(QStringLiteral("big.png"))));
        QCOMPARE(boxes.messages().size(), 1);
        // The single message has to name SVG, the format that does work for this drawing.
        QVERIFY(boxes.messages().constFirst().text.contains(QStringLiteral("SVG")));
        PromptAnswers answer({workspace.filePath(QStringLiteral("big.svg"))});
        QVERIFY(exportDrawingImage(&editor.window, *editor.scene()));
        QVERIFY(QFileInfo(workspace.filePath(QStringLiteral("big.svg"))).size() > 0);
    }

    // A name without a known extension gets that of the kind chosen.
    void drawingImageExtension()
    {
        ShownEditor editor;
        editor.insertNode(DiagramItem::Host, A);
        TestWorkspace workspace;
        PromptAnswers answer({workspace.filePath(QStringLiteral("net"))});
        // The name typed has no extension, so the filter chosen in the prompt decides: "net"
        // becomes "net.svg".
        answer.filter = QStringLiteral("SVG 图片 (*.svg)");
        QVERIFY(exportDrawingImage(&editor.window, *editor.scene()));
        QVERIFY(QFile::exists(workspace.filePath(QStringLiteral("net.svg"))));
    }

    void actions()
    {
        ShownEditor editor;
        QToolBar *editBar = editor.toolBar(QStringLiteral("Edit"));
        QVERIFY(editBar);
        QStringList texts;
        QStringList shortcuts;
        QStringList tips;
        // Texts, shortcuts and tips are collected in step, so the same index in the three lists
        // means the same action.
        for (const QAction *action : editBar->actions()) {
            texts << action->text();
            shortcuts << action->shortcut().toString();
            tips << action->statusTip();
        }
        QCOMPARE(texts, (QStringList{"删除", "置于顶层", "置于底层", "适应窗口", "自动布局"}));
        // The last two actions, fitting the window and the automatic layout, have no shortcut, and
        // empty strings hold their places.
        QCOMPARE(shortcuts, (QStringList{"Del", "Ctrl+Shift+F", "Ctrl+T", "", ""}));
        QCOMPARE(tips,
                 (QStringList{"删除拓扑节点",
                              "将拓扑节点置于顶层",
                              "将拓扑节点置于底层",
                              "显示整个拓扑",
                              "按网络结构自动排列全部拓扑节点"}));
        QStringList bars;
        // findChildren goes through the children in the order in which they were added, so the
        // expected list also fixes the order in which the bars are created.
        for (const QToolBar *bar : editor.window.findChildren<QToolBar *>())
            bars << bar->windowTitle();
        QCOMPARE(bars, (QStringList{"Pointer type", "Edit", "Font", "Color", "Find"}));
        QCOMPARE(editor.window.windowTitle(), QStringLiteral("拓扑构建工具"));
        // A fixed drawing area that does not grow with its items; revealNode relies on it having
        // room around (4000, 3000).
        QCOMPARE(editor.scene()->sceneRect(), QRectF(0, 0, 5000, 5000));
    }
};

QTEST_MAIN(TestTopologyWindow)
#include "tst_topologywindow.moc"
