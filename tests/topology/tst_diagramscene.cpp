// The scene without its window: numbering, label styles, deletion with its
// announcements, and the rebuild from project records.

#include "arrow.h"
#include "diagramscene.h"
#include "topologytestsupport.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Each test slot builds its own scene, so the slots do not depend on their order. The directory
// behind nodesByName() is static, though, and outlives a single scene, which is why several tests
// look at it after loads, deletions and destruction. A slot ending in _data supplies the rows for
// the slot of the same name.
class TestDiagramScene : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSignalSpy stores signal arguments as variants and needs these pointer types registered
        // before a spy is made on a signal that carries them.
        qRegisterMetaType<DiagramItem *>();
        qRegisterMetaType<Arrow *>();
    }

    // Bottom of the stacking order first; equal values in insertion order;
    // links do not count.
    void renumberNodeIds()
    {
        DiagramScene scene(nullptr, nullptr);
        VLinkFlowLists lists;
        NetworkDocument document(scene, lists);
        QList<DiagramItem *> nodes;
        for (int i = 0; i < 3; ++i)
            nodes.append(placeNode(&scene, DiagramItem::Host, QPointF(100 + 200 * i, 100)));
        // The link lies at -1000, below the nodes. Were it counted, the first node would get 1
        // instead of 0.
        joinNodes(&scene, nodes[0], nodes[1]);

        document.renumberNodeIds();
        QCOMPARE(nodes[0]->nodeId, QStringLiteral("0"));
        QCOMPARE(nodes[1]->nodeId, QStringLiteral("1"));
        QCOMPARE(nodes[2]->nodeId, QStringLiteral("2"));

        // Raising the first node and lowering the third turns the order round: -0.1, 0, 0.1 gives
        // the third node 0, the second 1 and the first 2.
        nodes[0]->setZValue(0.1);
        nodes[2]->setZValue(-0.1);
        document.renumberNodeIds();
        QCOMPARE(nodes[2]->nodeId, QStringLiteral("0"));
        QCOMPARE(nodes[1]->nodeId, QStringLiteral("1"));
        QCOMPARE(nodes[0]->nodeId, QStringLiteral("2"));
    }

    void buildByProjectFile()
    {
        DiagramScene scene(nullptr, nullptr);
        QFont font;
        font.setPointSize(20);
        // The styles are set before the load, so the checks below show that items made later take
        // them over from the scene.
        scene.setLabelFont(font);
        scene.setTextColor(Qt::blue);
        scene.setLineColor(Qt::red);
        QSignalSpy inserted(&scene, &DiagramScene::itemInserted);
        VLinkFlowLists lists;
        NetworkDocument document(scene, lists);

        FileNodeInfo es1 = nodeRecord(QStringLiteral("es1"), DiagramItem::Host, QPointF(10, 20));
        // The stored identifiers 7 and 9 differ from the 0 and 1 that numbering gives, so a load
        // that kept them would be noticed.
        es1.nodeId = QStringLiteral("7");
        es1.nodeMac = QStringLiteral("00:11");
        // Built from an empty literal, the string is empty without being null. The fields left
        // alone in the record are null, and the load has to keep the two apart.
        es1.mtu = QString(QLatin1String("")); // empty, not null
        FileNodeInfo sw1 = nodeRecord(QStringLiteral("sw1"), DiagramItem::Switch, QPointF(300, 20));
        sw1.nodeId = QStringLiteral("9");
        sw1.portNum = QStringLiteral("8");
        sw1.bufferNum = QStringLiteral("64");
        FileArrowInfo link = linkRecord(QStringLiteral("sw1"), QStringLiteral("es1"), "l1");
        link.srcPort = QStringLiteral("2");
        link.dstPort = QStringLiteral("1");
        link.bandWidth = QStringLiteral("1000");

        document.loadDrawing({es1, sw1}, {link});

        // Two nodes and one link were loaded, so a count of 2 means the link did not emit the
        // signal.
        QCOMPARE(inserted.count(), 2);
        const QList<DiagramItem *> nodes = nodesOf(&scene);
        QCOMPARE(nodes.size(), 2);
        // Both nodes have the same stacking value, so they come back in the order of the records.
        DiagramItem *host = nodes[0];
        DiagramItem *sw = nodes[1];
        QCOMPARE(host->diagramType(), DiagramItem::Host);
        QCOMPARE(sw->diagramType(), DiagramItem::Switch);
        // Stored identifiers do not survive: the nodes are numbered as loaded.
        QCOMPARE(host->nodeId, QStringLiteral("0"));
        QCOMPARE(sw->nodeId, QStringLiteral("1"));
        QCOMPARE(host->pos(), QPointF(10, 20));
        QCOMPARE(host->nodeMac, QStringLiteral("00:11"));
        QVERIFY(host->portNum.isNull());
        QVERIFY(host->bufferNum.isNull());
        // QCOMPARE treats a null and an empty string as equal, so both properties are checked by
        // hand.
        QVERIFY(!host->mtu.isNull() && host->mtu.isEmpty());
        QCOMPARE(sw->portNum, QStringLiteral("8"));
        QCOMPARE(sw->bufferNum, QStringLiteral("64"));
        QCOMPARE(host->labelFont(), font);
        QCOMPARE(host->labelHeight(), QFontMetrics(font).height());
        QCOMPARE(host->labelColor(), QColor(Qt::blue));

        const QList<Arrow *> links = linksOf(&scene);
        QCOMPARE(links.size(), 1);
        Arrow *arrow = links[0];
        // The link starts at the switch although the switch was loaded second: its ends are found
        // by name, not by record order.
        QCOMPARE(arrow->startNode(), sw);
        QCOMPARE(arrow->endNode(), host);
        QCOMPARE(arrow->linkName, QStringLiteral("l1"));
        QCOMPARE(arrow->srcNodeName, QStringLiteral("sw1"));
        QCOMPARE(arrow->dstNodeName, QStringLiteral("es1"));
        QCOMPARE(arrow->srcPort, QStringLiteral("2"));
        QCOMPARE(arrow->dstPort, QStringLiteral("1"));
        QCOMPARE(arrow->bandWidth, QStringLiteral("1000"));
        QCOMPARE(arrow->zValue(), -1000.0);
        QCOMPARE(arrow->lineColor(), QColor(Qt::red));
        QCOMPARE(arrow->labelColor(), QColor(Qt::blue));
        QCOMPARE(arrow->labelHeight(), QFontMetrics(font).height());
        // The line joins the icon centres, not the item positions, which lie at the origin of each
        // item.
        QCOMPARE(arrow->line(), QLineF(iconCentreInScene(sw), iconCentreInScene(host)));
        QCOMPARE(sw->arrows(), QList<Arrow *>{arrow});
        QCOMPARE(host->arrows(), QList<Arrow *>{arrow});

        QCOMPARE(DiagramScene::nodesByName().value(QStringLiteral("es1")), host);
        QCOMPARE(DiagramScene::nodesByName().value(QStringLiteral("sw1")), sw);
    }

    // Links whose ends are not two distinct nodes of the records are left
    // out, with a trace.
    void badLinkRecords_data()
    {
        QTest::addColumn<QStringList>("nodeNames"); // a null entry: an unnamed node
        QTest::addColumn<QString>("src");
        QTest::addColumn<QString>("dst");
        const QString noName;
        QTest::newRow("missing source") << QStringList{"a", "b"} << "x"
                                        << "b";
        QTest::newRow("missing destination") << QStringList{"a", "b"} << "a"
                                             << "x";
        // The name is found, but both ends turn out to be one node.
        QTest::newRow("same node at both ends") << QStringList{"a", "b"} << "a"
                                                << "a";
        // Two nodes exist, yet a name leads to only one of them, so this link also has the same
        // node at both ends.
        QTest::newRow("two nodes of one name") << QStringList{"a", "a"} << "a"
                                               << "a";
        QTest::newRow("unnamed nodes") << QStringList{noName, noName} << noName << noName;
    }

    void badLinkRecords()
    {
        QFETCH(QStringList, nodeNames);
        QFETCH(QString, src);
        QFETCH(QString, dst);
        DiagramScene scene(nullptr, nullptr);
        QList<FileNodeInfo> nodes;
        // The size is read before the record is appended, so the two nodes stand at x = 0 and x =
        // 200.
        for (const QString &name : qAsConst(nodeNames))
            nodes.append(nodeRecord(name, DiagramItem::Host, QPointF(200 * nodes.size(), 0)));

        // An expected message that never comes fails the test. Registering the pattern twice
        // therefore demands one trace for each of the two identical link records.
        for (int record = 0; record < 2; ++record)
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^skipping link")));
        scene.buildByProjectFile(nodes, {linkRecord(src, dst), linkRecord(src, dst)});

        QVERIFY(linksOf(&scene).isEmpty());
        const QList<DiagramItem *> loaded = nodesOf(&scene);
        QCOMPARE(loaded.size(), nodeNames.size());
        // A link that is left out must not stay registered with a node, or the node would hold a
        // pointer to nothing on the scene.
        for (const DiagramItem *node : loaded)
            QVERIFY(node->arrows().isEmpty());
    }

    void laterNodeOfOneNameWins()
    {
        DiagramScene scene(nullptr, nullptr);
        scene.buildByProjectFile(
            {nodeRecord("a"), nodeRecord("a", DiagramItem::Switch), nodeRecord("b")},
            {linkRecord("a", "b"), linkRecord("b", "a")});

        const QList<DiagramItem *> nodes = nodesOf(&scene);
        QCOMPARE(DiagramScene::nodesByName().value("a"), nodes[1]);
        // One link leaves the later node and one arrives at it; both resolve the name to that
        // node.
        QCOMPARE(nodes[1]->arrows().size(), 2);
        QVERIFY(nodes[0]->arrows().isEmpty());
    }

    // A rebuild announces every item it throws away and the directory holds
    // only the new nodes; deleted or destroyed nodes leave it too.
    void nodesByNameHoldsLiveNodesOnly()
    {
        // Both objects are on the heap so that the test can destroy them itself, the document
        // before the scene it refers to.
        auto scene = std::make_unique<DiagramScene>(nullptr, nullptr);
        VLinkFlowLists lists;
        auto document = std::make_unique<NetworkDocument>(*scene, lists);
        document->loadDrawing({nodeRecord("a"), nodeRecord("b"), nodeRecord("c")},
                              {linkRecord("a", "b"), linkRecord("b", "c")});
        // The spies are made after the first load, so they count only what the second load throws
        // away: three nodes and two links.
        QSignalSpy nodesGone(scene.get(), &DiagramScene::nodeAboutToBeDeleted);
        QSignalSpy linksGone(scene.get(), &DiagramScene::linkAboutToBeDeleted);

        document->loadDrawing({nodeRecord("x"), nodeRecord("y")}, {linkRecord("x", "y")});
        QCOMPARE(nodesGone.count(), 3);
        QCOMPARE(linksGone.count(), 2);
        QCOMPARE(DiagramScene::nodesByName().keys().size(), 2);

        DiagramItem *x = DiagramScene::nodesByName().value("x");
        // Deleting x also takes the link from x to y, which raises the links from 2 to 3 and the
        // nodes from 3 to 4.
        document->deleteItems({x}, {});
        QCOMPARE(linksGone.count(), 3);
        QCOMPARE(nodesGone.count(), 4);
        QVERIFY(!DiagramScene::nodesByName().contains("x"));

        // Renamed after the load, it still leaves.
        DiagramItem *y = DiagramScene::nodesByName().value("y");
        // The name is written straight into the node, so the directory still has it under y.
        // Removal must not depend on the current name.
        y->nodeName = QStringLiteral("renamed");
        document->deleteItems({y}, {});
        QVERIFY(DiagramScene::nodesByName().isEmpty());

        document->loadDrawing({nodeRecord("z")}, {});
        // Here nothing is deleted one by one. The static directory must be emptied by the
        // destruction itself, or it would keep a pointer to a dead node.
        document.reset();
        scene.reset();
        QVERIFY(DiagramScene::nodesByName().isEmpty());
    }

    // Links go before the node they hang on, each announced once.
    void deleteNodeAnnouncesLinksFirst()
    {
        DiagramScene scene(nullptr, nullptr);
        VLinkFlowLists lists;
        NetworkDocument document(scene, lists);
        DiagramItem *a = placeNode(&scene, DiagramItem::Switch, QPointF(300, 300));
        DiagramItem *b = placeNode(&scene, DiagramItem::Host, QPointF(100, 100));
        DiagramItem *c = placeNode(&scene, DiagramItem::Host, QPointF(500, 100));
        // The node to be deleted is the start of one link and the end of the other, so both
        // directions are covered.
        Arrow *ab = joinNodes(&scene, a, b);
        Arrow *ca = joinNodes(&scene, c, a);
        QStringList order;
        connect(&scene, &DiagramScene::linkAboutToBeDeleted, this, [&](Arrow *link) {
            // Anything other than the expected items is recorded as a question mark and makes the
            // comparison of the order fail.
            order << (link == ab ? "ab" : link == ca ? "ca" : "?");
            // The announcement comes while the link is still on the scene, so a listener may still
            // use it.
            QVERIFY(link->scene() == &scene);
        });
        connect(&scene, &DiagramScene::nodeAboutToBeDeleted, this, [&](DiagramItem *node) {
            order << (node == a ? "a" : "?");
            QVERIFY(node->arrows().isEmpty());
        });

        document.deleteItems({a}, {});

        QCOMPARE(order, (QStringList{"ab", "ca", "a"}));
        QVERIFY(b->arrows().isEmpty());
        QVERIFY(c->arrows().isEmpty());
        // Only b and c remain. The scene's list includes child items, so this also shows that
        // nodes have none.
        QCOMPARE(scene.items().size(), 2);
    }

    // Font and text colour reach every label at once; the line colour only
    // a link selected first, and the links made later.
    void labelStyles()
    {
        DiagramScene scene(nullptr, nullptr);
        scene.buildByProjectFile({nodeRecord("a"),
                                  nodeRecord("b", DiagramItem::Switch, QPointF(300, 0)),
                                  nodeRecord("c", DiagramItem::Host, QPointF(0, 300))},
                                 {linkRecord("a", "b"), linkRecord("a", "c")});
        const QList<DiagramItem *> nodes = nodesOf(&scene);
        const QList<Arrow *> links = linksOf(&scene);
        QFont font;
        font.setPointSize(24);
        font.setItalic(true);

        // The items already exist here, so these calls must restyle them and not just set defaults
        // for later ones.
        scene.setLabelFont(font);
        scene.setTextColor(Qt::red);
        for (const DiagramItem *node : nodes) {
            QCOMPARE(node->labelFont(), font);
            QCOMPARE(node->labelHeight(), QFontMetrics(font).height());
            QCOMPARE(node->labelColor(), QColor(Qt::red));
        }
        for (const Arrow *link : links) {
            QCOMPARE(link->labelFont(), font);
            QCOMPARE(link->labelHeight(), QFontMetrics(font).height());
            QCOMPARE(link->labelColor(), QColor(Qt::red));
        }

        // With only a node selected, the new line colour must leave both links black.
        nodes[0]->setSelected(true);
        scene.setLineColor(Qt::blue);
        QCOMPARE(links[0]->lineColor(), QColor(Qt::black));
        QCOMPARE(links[1]->lineColor(), QColor(Qt::black));

        scene.clearSelection();
        links[1]->setSelected(true);
        scene.setLineColor(Qt::yellow);
        QCOMPARE(links[0]->lineColor(), QColor(Qt::black));
        QCOMPARE(links[1]->lineColor(), QColor(Qt::yellow));
        // The scene also remembers the colour, for the links made later.
        QCOMPARE(scene.lineColor(), QColor(Qt::yellow));
    }
};

// QTEST_MAIN supplies main() and the application object that fonts and graphics items need. The
// moc file is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestDiagramScene)
#include "tst_diagramscene.moc"
