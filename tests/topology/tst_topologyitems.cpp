// Nodes and links on their own: records, link lists, geometry, the port label
// boxes and what a link draws.

#include "arrow.h"
#include "diagramitem.h"
#include "topologytestsupport.h"

#include <QFontMetrics>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {
// The pixels of the scene's rectangle as drawn, on white.
QImage render(QGraphicsScene &scene, const QRectF &rect)
{
    // One scene unit becomes one pixel, so for a rectangle that starts at (0, 0), as in
    // linkDrawing, pixel (x, y) of the image is scene point (x, y).
    QImage image(rect.size().toSize(), QImage::Format_ARGB32);
    // A QImage built from a size alone holds undefined pixels, so it is filled before anything is
    // painted on it.
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), rect.size()), rect);
    return image;
}

// Counts over the half-open range from fromX up to but not including toX, so 200 to 400 can give
// at most 200. The limits accept pure red (255, 0, 0) but not red half blended with white (255,
// 128, 128), so faint antialiased edges do not count.
int redPixelsInRow(const QImage &image, int y, int fromX, int toX)
{
    int count = 0;
    for (int x = fromX; x < toX; ++x) {
        const QColor color = image.pixelColor(x, y);
        count += color.red() > 200 && color.green() < 80 && color.blue() < 80;
    }
    return count;
}

// The same count down a column, for links that run vertically; toY is excluded as well.
int redPixelsInColumn(const QImage &image, int x, int fromY, int toY)
{
    int count = 0;
    for (int y = fromY; y < toY; ++y) {
        const QColor color = image.pixelColor(x, y);
        count += color.red() > 200 && color.green() < 80 && color.blue() < 80;
    }
    return count;
}
} // namespace

// Qt Test runs each private slot as a test, once per row where a slot of the same name ending in
// _data supplies a table. The class holds no data: every test builds its own nodes or scene, so
// the tests do not depend on their order. Placement says where a port label lies relative to the
// point at which the link crosses the node's edge.
class TestTopologyItems : public QObject
{
    Q_OBJECT

    enum Placement { AboveRight, BelowRight, BelowLeft, BelowName };

private slots:
    void newNode_data()
    {
        QTest::addColumn<int>("diagramType");
        QTest::addColumn<QSize>("iconSize");
        QTest::addColumn<QPointF>("iconCentre");
        // The expected centres are whole numbers, (size - 1) / 2 with the remainder dropped: (88 -
        // 1) / 2 = 43 and (77 - 1) / 2 = 38 for the host, 55 and 41 for the switch.
        QTest::newRow("host") << int(DiagramItem::Host) << QSize(88, 77) << QPointF(43, 38);
        QTest::newRow("switch") << int(DiagramItem::Switch) << QSize(112, 84) << QPointF(55, 41);
        // The value 7 is cast to the enumeration to show that a kind without an icon still gives a
        // usable node, with an empty icon and its label strip.
        QTest::newRow("unknown kind: empty icon") << 7 << QSize(0, 0) << QPointF(0, 0);
    }

    void newNode()
    {
        QFETCH(int, diagramType);
        QFETCH(QSize, iconSize);
        QFETCH(QPointF, iconCentre);
        const DiagramItem node(DiagramItem::DiagramType(diagramType), nullptr);

        // Own item types start at QGraphicsItem::UserType, which is 65536; the node's type is that
        // plus 15, the link's below that plus 4.
        QCOMPARE(node.type(), 65551);
        QCOMPARE(int(node.diagramType()), diagramType);
        QCOMPARE(node.iconSize(), iconSize);
        QCOMPARE(node.iconCentre(), iconCentre);
        QCOMPARE(node.labelHeight(), 15);
        // Half a pixel of margin on each side of the icon, and 15 for the label strip under it: a
        // host gives 88 + 1 = 89 wide and 77 + 1 + 15 = 93 high.
        QCOMPARE(node.boundingRect(),
                 QRectF(-0.5, -0.5, iconSize.width() + 1, iconSize.height() + 1 + 15));
        QVERIFY(node.flags() & QGraphicsItem::ItemIsMovable);
        QVERIFY(node.flags() & QGraphicsItem::ItemIsSelectable);
        // Qt reports position changes to itemChange() for items with this flag and leaves them out
        // for others.
        QVERIFY(node.flags() & QGraphicsItem::ItemSendsGeometryChanges);
        // isNull() is stricter than isEmpty(): a field set to "" would fail here, so the records
        // of a new node must be untouched.
        for (const QString *text : {&node.nodeName,
                                    &node.nodeId,
                                    &node.nodeMac,
                                    &node.portNum,
                                    &node.mtu,
                                    &node.bufferNum})
            QVERIFY(text->isNull());
    }

    void newLink()
    {
        // The nodes are declared before the link and so outlive it, since locals are destroyed in
        // reverse order.
        DiagramItem a(DiagramItem::Host, nullptr);
        DiagramItem b(DiagramItem::Switch, nullptr);
        // The names are set before the link is built because the link is expected to carry them
        // straight after construction, with no further call.
        a.nodeName = QStringLiteral("es1");
        b.nodeName = QStringLiteral("sw1");
        const Arrow link(&a, &b, nullptr);

        QCOMPARE(link.type(), 65540);
        QCOMPARE(link.srcNodeName, QStringLiteral("es1"));
        QCOMPARE(link.dstNodeName, QStringLiteral("sw1"));
        QVERIFY(link.linkName.isNull() && link.srcPort.isNull() && link.dstPort.isNull()
                && link.bandWidth.isNull());
        QCOMPARE(link.lineColor(), QColor(Qt::black));
        QVERIFY(link.flags() & QGraphicsItem::ItemIsSelectable);
        // A link takes its place from its two nodes, so it may be selected but not dragged by
        // itself.
        QVERIFY(!(link.flags() & QGraphicsItem::ItemIsMovable));
        QCOMPARE(link.pen().width(), 2);
        QCOMPARE(link.pen().capStyle(), Qt::RoundCap);
        QCOMPARE(link.pen().joinStyle(), Qt::RoundJoin);
    }

    void linkLists()
    {
        QGraphicsScene scene;
        DiagramItem *a = placeNode(&scene, DiagramItem::Host, QPointF(100, 100));
        DiagramItem *b = placeNode(&scene, DiagramItem::Host, QPointF(400, 100));
        DiagramItem *c = placeNode(&scene, DiagramItem::Host, QPointF(400, 400));
        Arrow *ab = joinNodes(&scene, a, b);
        Arrow *ca = joinNodes(&scene, c, a);

        // The list holds links that start at the node as well as those that end there, in the
        // order in which they were joined.
        QCOMPARE(a->arrows(), (QList<Arrow *>{ab, ca}));
        QVERIFY(a->hasLinkTo(b) && b->hasLinkTo(a));
        QVERIFY(a->hasLinkTo(c) && c->hasLinkTo(a));
        QVERIFY(!b->hasLinkTo(c));

        // joinNodes has already put the link into b's list. Adding it a second time must not leave
        // a second entry behind, which the single removal below would expose.
        b->addArrow(ab);
        b->removeArrow(ab);
        QVERIFY(b->arrows().isEmpty());
    }

    // The link's own line, and so its bounding rectangle and hit shape, is
    // where the link is drawn once a node has moved.
    void linkFollowsMovedNode()
    {
        QGraphicsScene scene;
        DiagramItem *a = placeNode(&scene, DiagramItem::Host, QPointF(100, 100));
        DiagramItem *b = placeNode(&scene, DiagramItem::Switch, QPointF(400, 100));
        Arrow *link = joinNodes(&scene, a, b);
        QCOMPARE(link->line(), QLineF(100, 100, 400, 100));

        // The position is the item's origin, not its icon centre, so the node is moved by an
        // offset: the centre goes from (400, 100) to (450, 400).
        b->setPos(b->pos() + QPointF(50, 300));

        QCOMPARE(link->line(), QLineF(100, 100, 450, 400));
        QCOMPARE(link->line(), link->centreLine());
        // The line's own bounds, (100, 100) to (450, 400), widened by 51 on every side: 100 - 51 =
        // 49, 450 + 51 = 501, 400 + 51 = 451.
        QCOMPARE(link->boundingRect(), QRectF(QPointF(49, 49), QPointF(501, 451)));
        // The middle of the new line, far from the old one at y = 100, so the scene finds the link
        // there just when its index has followed the move.
        QVERIFY(scene.items(QPointF(275, 250)).contains(link));
    }

    // The label strip grows with the font, and the scene learns of the larger
    // rectangle (a click on the lower part of the name finds the node).
    void labelStripFollowsFont()
    {
        // Small index cells, so that a stale entry misses the grown strip.
        QGraphicsScene scene(0, 0, 200, 200);
        scene.setBspTreeDepth(10);
        // With its icon centre at (43, 38) the host has its origin at (0, 0); the icon ends at y =
        // 77 and the label strip starts there.
        DiagramItem *node = placeNode(&scene, DiagramItem::Host, QPointF(43, 38));
        QCOMPARE(scene.items(QPointF(43, 38)).size(), 1); // builds the index
        QFont font;
        font.setPointSize(28);
        const int height = QFontMetrics(font).height();
        // A precondition for the search below, which looks at y = 102 to 104. The default strip of
        // 15 ends near 92, while one of more than 30 reaches past 107.
        QVERIFY(height > 30);

        node->setLabelFont(font);

        QCOMPARE(node->labelHeight(), height);
        QCOMPARE(node->boundingRect().height(), 77 + 1 + height);
        QVERIFY(
            scene.items(QRectF(0, 77 + 25, 88, 2), Qt::IntersectsItemBoundingRect).contains(node));
    }

    // Host A has its icon centre at (100, 100), so its edges run along
    // y = 62, x = 144, y = 138 and x = 56; B is a host whose centre lies in
    // the given direction. Each label sits at its own node's crossing and is
    // as wide as its own text.
    void portLabels_data()
    {
        QTest::addColumn<QPointF>("bCentre");
        QTest::addColumn<QPoint>("srcCrossing");
        QTest::addColumn<int>("srcPlacement");
        QTest::addColumn<QPoint>("dstCrossing");
        QTest::addColumn<int>("dstPlacement");
        QTest::addColumn<QString>("srcPort");
        // B's lower edge is 38 below its centre, so the link enters it at y = -200 + 38 = -162.
        // That end leaves B downwards and therefore goes under B's name.
        QTest::newRow("straight up: above the point, to its right")
            << QPointF(100, -200) << QPoint(100, 62) << int(AboveRight) << QPoint(100, -162)
            << int(BelowName) << "12";
        // Leaving downwards, the label goes under the node's name, not over it.
        QTest::newRow("straight down") << QPointF(100, 400) << QPoint(100, 138) << int(BelowName)
                                       << QPoint(100, 362) << int(AboveRight) << "12";
        QTest::newRow("to the right") << QPointF(400, 100) << QPoint(144, 100) << int(BelowRight)
                                      << QPoint(356, 100) << int(BelowLeft) << "12";
        QTest::newRow("to the left: below the point, to its left")
            << QPointF(-200, 100) << QPoint(56, 100) << int(BelowLeft) << QPoint(-156, 100)
            << int(BelowRight) << "12";
        // The empty text has width 0, so the source box is expected at its usual place with no
        // width, while the other box is unchanged.
        QTest::newRow("empty source port keeps the destination label")
            << QPointF(-200, 100) << QPoint(56, 100) << int(BelowLeft) << QPoint(-156, 100)
            << int(BelowRight) << QString();
    }

    void portLabels()
    {
        QFETCH(QPointF, bCentre);
        QFETCH(QPoint, srcCrossing);
        QFETCH(int, srcPlacement);
        QFETCH(QPoint, dstCrossing);
        QFETCH(int, dstPlacement);
        QFETCH(QString, srcPort);
        QGraphicsScene scene;
        DiagramItem *a = placeNode(&scene, DiagramItem::Host, QPointF(100, 100));
        DiagramItem *b = placeNode(&scene, DiagramItem::Host, bCentre);
        Arrow *link = joinNodes(&scene, a, b);
        link->srcPort = srcPort;
        link->dstPort = QStringLiteral("1234");
        // Widths are measured with the link's own font, because the pixels a text takes depend on
        // the fonts of the machine.
        const QFontMetrics metrics(link->labelFont());
        // Builds the expected box from a crossing point. BelowLeft ends at the point, so the width
        // is subtracted; BelowName skips one strip of 15 for the node's name. Straight down, the
        // source crossing (100, 138) thus gives a box whose top is at 153. BelowRight takes the
        // default branch.
        auto box = [](QPoint point, int placement, int width) {
            const int height = 15;
            switch (placement) {
            case AboveRight:
                return QRect(point.x(), point.y() - height, width, height);
            case BelowLeft:
                return QRect(point.x() - width, point.y(), width, height);
            case BelowName:
                return QRect(point.x(), point.y() + height, width, height);
            default:
                return QRect(point, QSize(width, height));
            }
        };

        const Arrow::PortLabels labels = link->portLabels();

        QVERIFY(labels.shown);
        QCOMPARE(labels.srcBox, box(srcCrossing, srcPlacement, metrics.horizontalAdvance(srcPort)));
        QCOMPARE(labels.dstBox,
                 box(dstCrossing, dstPlacement, metrics.horizontalAdvance(link->dstPort)));
        // Guards the comparison above: with a font that measured nothing, two empty boxes would
        // agree and prove little.
        QVERIFY(labels.dstBox.width() > 0);
    }

    // The other centre inside this node's edge rectangle: no crossing at
    // this end, so no labels at all.
    void noLabelsWithoutCrossing()
    {
        QGraphicsScene scene;
        DiagramItem *a = placeNode(&scene, DiagramItem::Switch, QPointF(100, 100));
        // B is 40 right of and 20 below the switch's centre, less than half of its 112 by 84 icon,
        // so the line never leaves the switch. Both ports are given text, so missing text cannot
        // be the reason for hidden labels.
        DiagramItem *b = placeNode(&scene, DiagramItem::Host, QPointF(140, 120));
        Arrow *link = joinNodes(&scene, a, b);
        link->srcPort = QStringLiteral("1");
        link->dstPort = QStringLiteral("2");
        QVERIFY(!link->portLabels().shown);
    }

    // A red link from (100, 100) to B: what is drawn along the line and 4
    // pixels beside it, half way between the nodes.
    void linkDrawing_data()
    {
        QTest::addColumn<QPointF>("bCentre");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("lineDrawn");
        QTest::addColumn<bool>("sideLinesDrawn");
        QTest::newRow("horizontal") << QPointF(500, 100) << false << true << false;
        QTest::newRow("horizontal, selected: lines above and below")
            << QPointF(500, 100) << true << true << true;
        QTest::newRow("vertical, selected: lines left and right")
            << QPointF(100, 500) << true << true << true;
        // The centres are 30 and 10 apart while a host icon is 88 by 77. The rows without a line
        // are selected, so that the dashed side lines must be missing too.
        QTest::newRow("icons overlap: nothing") << QPointF(130, 110) << true << false << false;
        QTest::newRow("same place: nothing") << QPointF(100, 100) << true << false << false;
    }

    void linkDrawing()
    {
        QFETCH(QPointF, bCentre);
        QFETCH(bool, selected);
        QFETCH(bool, lineDrawn);
        QFETCH(bool, sideLinesDrawn);
        // The fixed rectangle keeps the scene from growing with its items, so the image is 600 by
        // 600 and its pixels match scene coordinates.
        QGraphicsScene scene(0, 0, 600, 600);
        DiagramItem *a = placeNode(&scene, DiagramItem::Host, QPointF(100, 100));
        DiagramItem *b = placeNode(&scene, DiagramItem::Host, bCentre);
        Arrow *link = joinNodes(&scene, a, b);
        link->setLineColor(Qt::red);
        link->setSelected(selected);
        const bool vertical = bCentre.x() == 100 && bCentre.y() != 100;

        const QImage image = render(scene, scene.sceneRect());

        if (!lineDrawn) {
            // With no line there is no known place to look, so the whole picture is searched for
            // stray red.
            int red = 0;
            for (int y = 0; y < 600; ++y)
                red += redPixelsInRow(image, y, 0, 600);
            QCOMPARE(red, 0);
            return;
        }
        // The offset is measured across the line, and the range 200 to 400 runs along it. It is
        // clear of both icons: horizontally A ends at 144 and B starts at 456.
        auto count = [&](int offset) {
            return vertical ? redPixelsInColumn(image, 100 + offset, 200, 400)
                            : redPixelsInRow(image, 100 + offset, 200, 400);
        };
        QVERIFY(count(0) > 190);
        if (sideLinesDrawn) {
            // Dashed: many pixels, but not all.
            for (int offset : {-4, 4}) {
                QVERIFY2(count(offset) > 60 && count(offset) < 190,
                         qPrintable(QString::number(offset)));
            }
        } else {
            QCOMPARE(count(-4), 0);
            QCOMPARE(count(4), 0);
        }
        // Nothing may be drawn 8 pixels out, selected or not, which bounds the spread of the side
        // lines.
        QCOMPARE(count(-8), 0);
        QCOMPARE(count(8), 0);
    }
};

// Supplies main() with a QApplication, which fonts and graphics items need. The .moc file is
// included below because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestTopologyItems)
#include "tst_topologyitems.moc"
