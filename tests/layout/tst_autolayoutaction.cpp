// The editor's 自动布局: every node of the drawing moved apart as the network
// layout places it, in one step that undo takes back whole; the drawing stays
// where it began, and a drawing laid out already makes no step.

#include "diagramitem.h"
#include "diagramscene.h"
#include "vlinkflowtestsupport.h"

#include <QAction>
#include <QToolBar>
#include <QUndoStack>
#include <QtTest>

#include <cmath>

namespace {
// The nodes in the scene's stacking order. A test takes this list once and reads all later
// positions through it, so that one index means one node throughout.
QList<DiagramItem *> nodesOf(Network &network)
{
    return network.window.getScence()->stackingOrder().nodes;
}

// Keeps the order of `nodes`, so lists taken before and after the action can be compared index by
// index.
QList<QPointF> positionsOf(const QList<DiagramItem *> &nodes)
{
    QList<QPointF> positions;
    for (const DiagramItem *node : nodes)
        positions.append(node->pos());
    return positions;
}

// Least x and least y are taken separately, so the corner may belong to no node: (5, 1) and (2, 7)
// give (2, 1). An empty list gives (0, 0).
QPointF topLeftOf(const QList<QPointF> &positions)
{
    QPointF corner = positions.value(0);
    for (const QPointF &position : positions)
        corner = QPointF(std::min(corner.x(), position.x()), std::min(corner.y(), position.y()));
    return corner;
}

// Every node a few pixels from the one before, all on top of each other.
void pileUp(const QList<DiagramItem *> &nodes)
{
    for (int index = 0; index < nodes.size(); ++index)
        nodes.at(index)->setPos(40 + 3 * index, 60 + 2 * index);
}
} // namespace

// Qt Test runs nodesApartInOneStep once for each row of the slot with the same name and `_data`;
// the other slots run once.
class TestAutoLayoutAction : public QObject
{
    Q_OBJECT

private slots:
    void nodesApartInOneStep_data();
    void nodesApartInOneStep();
    void laidOutDrawingMakesNoStep();
    void inTheEditorsToolBar();
};

void TestAutoLayoutAction::nodesApartInOneStep_data()
{
    QTest::addColumn<QStringList>("nodes");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QString>("topmost");
    QTest::newRow("star: the switch above its hosts")
        << QStringList{"h1:h", "h2:h", "sw1:s", "h3:h", "h4:h"}
        << QStringList{"h1-sw1", "sw1-h2", "h3-sw1", "sw1-h4"} << QStringLiteral("sw1");
    QTest::newRow("ring of switches with hosts")
        << QStringList{"sw1:s", "sw2:s", "sw3:s", "sw4:s", "h1:h", "h2:h"}
        << QStringList{"sw1-sw2", "sw2-sw3", "sw3-sw4", "sw4-sw1", "h1-sw1", "h2-sw3"} << QString();
    QTest::newRow("two parts and a lone host")
        << QStringList{"sw1:s", "h1:h", "sw2:s", "h2:h", "h3:h"} << QStringList{"sw1-h1", "sw2-h2"}
        << QString();
}

void TestAutoLayoutAction::nodesApartInOneStep()
{
    QFETCH(QStringList, nodes);
    QFETCH(QStringList, links);
    QFETCH(QString, topmost);
    Network network(nodes, links);
    QFont largeLabels;
    largeLabels.setPixelSize(20);
    // Set before the action runs, so the rectangles compared below are those the nodes have with
    // 20-pixel labels.
    network.window.getScence()->setLabelFont(largeLabels);
    const QList<DiagramItem *> items = nodesOf(network);
    // Five nodes start at (40, 60), (43, 62) and so on to (52, 68), so the corner that has to stay
    // is (40, 60).
    pileUp(items);
    const QList<QPointF> before = positionsOf(items);
    QUndoStack &stack = network.document.undoStack();
    // Counted after the setup, so the comparison below sees just what the action pushes.
    const int steps = stack.count();

    network.window.autoLayoutAction()->trigger();

    QCOMPARE(stack.count(), steps + 1);
    const QList<QPointF> after = positionsOf(items);
    QCOMPARE(topLeftOf(after), topLeftOf(before));
    for (int a = 0; a < items.size(); ++a) {
        // A coordinate equals its rounded value only if it is a whole pixel.
        QCOMPARE(after.at(a).x(), std::round(after.at(a).x()));
        QCOMPARE(after.at(a).y(), std::round(after.at(a).y()));
        for (int b = a + 1; b < items.size(); ++b) {
            // Rectangles that merely share an edge do not intersect for QRectF, so nodes may
            // touch. A failure names the pair, as in h1/sw1.
            QVERIFY2(!items.at(a)->sceneBoundingRect().intersects(items.at(b)->sceneBoundingRect()),
                     qPrintable(items.at(a)->nodeName + QLatin1Char('/') + items.at(b)->nodeName));
        }
    }
    // Rows with no single top node leave the name empty and skip this. Scene y grows downwards, so
    // a larger y stands lower.
    if (!topmost.isEmpty()) {
        for (const DiagramItem *node : items) {
            if (node->nodeName != topmost)
                QVERIFY(node->pos().y() > network.node(topmost)->pos().y());
        }
    }

    // The item pointers from the start are read again here, so undo and redo have to move the same
    // items and not replace them.
    stack.undo();
    QCOMPARE(positionsOf(items), before);
    stack.redo();
    QCOMPARE(positionsOf(items), after);
}

void TestAutoLayoutAction::laidOutDrawingMakesNoStep()
{
    Network network({"sw1:s", "h1:h", "h2:h"}, {"sw1-h1", "sw1-h2"});
    QAction *action = network.window.autoLayoutAction();
    action->trigger();
    const QList<QPointF> laidOut = positionsOf(nodesOf(network));
    // Taken after the first run, so it does not matter how many steps that run made, only that the
    // second adds none.
    const int steps = network.document.undoStack().count();
    action->trigger();
    QCOMPARE(network.document.undoStack().count(), steps);
    QCOMPARE(positionsOf(nodesOf(network)), laidOut);
}

void TestAutoLayoutAction::inTheEditorsToolBar()
{
    Network network({}, {});
    QAction *action = network.window.autoLayoutAction();
    QCOMPARE(action->text(), QStringLiteral("自动布局"));
    // One tool bar holding the action is enough; findChildren also searches nested children of the
    // window.
    bool shown = false;
    const QList<QToolBar *> toolBars = network.window.findChildren<QToolBar *>();
    for (const QToolBar *toolBar : toolBars)
        shown = shown || toolBar->actions().contains(action);
    QVERIFY(shown);
    // An empty drawing: nothing to lay out, no step.
    action->trigger();
    QCOMPARE(network.document.undoStack().count(), 0);
}

QTEST_MAIN(TestAutoLayoutAction)
#include "tst_autolayoutaction.moc"
