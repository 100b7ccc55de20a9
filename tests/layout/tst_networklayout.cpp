// The automatic layout: no two nodes' areas overlap, trees stand in layers
// from their centre and lines in a row, graphs with cycles are not forced into layers, the same
// graph gives the same positions, and components stand apart, each laid out
// as it would be alone.

#include "networklayout.h"
#include "nodearea.h"
#include "overlapremoval.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using namespace vivivu;

namespace {
// A node is known by its index in `nodes`, and an edge is a pair of such indices. Nothing checks
// the indices, which lets a test put in ends that are no node.
struct Graph
{
    std::vector<LayoutNode> nodes;
    std::vector<std::pair<int, int>> edges;

    // Returns the new node's index, ready to be used in link().
    int add(bool isSwitch)
    {
        nodes.push_back({isSwitch});
        return int(nodes.size()) - 1;
    }
    void link(int a, int b) { edges.emplace_back(a, b); }
    // `count` hosts, each on a link of its own to `node`.
    void addHosts(int node, int count)
    {
        // The hosts get the next free numbers, one after another, so hosts added after all
        // switches are numbered after them.
        for (int host = 0; host < count; ++host)
            link(node, add(false));
    }
    // The nodes and edges of `other`, after this graph's.
    void append(const Graph &other)
    {
        // Taken before the nodes are inserted: with 3 nodes here, edge 0-1 of `other` becomes 3-4.
        // Taken afterwards, it would point past the nodes just added.
        const int offset = int(nodes.size());
        nodes.insert(nodes.end(), other.nodes.begin(), other.nodes.end());
        for (const auto &edge : other.edges)
            link(edge.first + offset, edge.second + offset);
    }
};

// The switch is node 0 and the hosts are 1 to `hosts`; star(0) is a lone switch.
Graph star(int hosts)
{
    Graph graph;
    graph.addHosts(graph.add(true), hosts);
    return graph;
}

// Switches in a line, or closed into a ring, each with its hosts.
Graph chain(int switches, int hostsEach, bool closed)
{
    // All switches are added before the first host, so they hold the numbers 0 to switches - 1,
    // which the rows of linesStandInOneRow rely on. chain(5, 2, false) has switches 0 to 4 and
    // hosts 5 to 14, with 5 and 6 on switch 0.
    Graph graph;
    for (int s = 0; s < switches; ++s) {
        graph.add(true);
        if (s > 0)
            graph.link(s - 1, s);
    }
    // Meant for three switches or more: with two it repeats the link 0-1, and with one it links
    // the switch to itself.
    if (closed)
        graph.link(switches - 1, 0);
    for (int s = 0; s < switches; ++s)
        graph.addHosts(s, hostsEach);
    return graph;
}

// A full tree of switches with `fanout` children each, hosts on the last level.
Graph switchTree(int fanout, int depth, int hostsEach)
{
    // `depth` counts the levels of switches, the root included: switchTree(3, 3, 2) has 1 + 3 + 9
    // switches and 18 hosts, 31 nodes in all. The root is node 0.
    Graph graph;
    std::vector<int> level{graph.add(true)};
    for (int step = 1; step < depth; ++step) {
        std::vector<int> next;
        for (int parent : level) {
            for (int child = 0; child < fanout; ++child) {
                next.push_back(graph.add(true));
                graph.link(parent, next.back());
            }
        }
        // After the loop `level` holds the deepest switches, the ones that get hosts. With depth 1
        // the loop does not run and the root gets them.
        level = next;
    }
    for (int leaf : level)
        graph.addHosts(leaf, hostsEach);
    return graph;
}

// Numbered row by row, so the left neighbour is node - 1 and the upper one node - columns. Linking
// only to those two makes each link once, and both ends exist by then. grid(25, 20) has 500 nodes
// and 480 + 475 links.
Graph grid(int columns, int rows)
{
    Graph graph;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int node = graph.add(true);
            if (column > 0)
                graph.link(node - 1, node);
            if (row > 0)
                graph.link(node - columns, node);
        }
    }
    return graph;
}

// Each switch links to those added before it, so a pair is linked once: complete(6, 3) has 15
// links between switches and 18 hosts.
Graph complete(int switches, int hostsEach)
{
    Graph graph;
    for (int s = 0; s < switches; ++s) {
        graph.add(true);
        for (int other = 0; other < s; ++other)
            graph.link(other, s);
    }
    for (int s = 0; s < switches; ++s)
        graph.addHosts(s, hostsEach);
    return graph;
}

// Positions are the centres of the areas. Two areas overlap when the centres are closer than half
// the summed sizes on both axes: with widths of 40 and 60, closer than 50 across. The comparison
// is strict, so areas that touch do not overlap.
bool areasOverlap(const Graph &graph, const std::vector<LayoutPosition> &positions, int a, int b)
{
    const NodeExtent first = nodeArea(graph.nodes[a].isSwitch);
    const NodeExtent second = nodeArea(graph.nodes[b].isSwitch);
    return std::abs(positions[a].x - positions[b].x) < (first.width + second.width) / 2
           && std::abs(positions[a].y - positions[b].y) < (first.height + second.height) / 2;
}

// Each node's distance in edges from `root`.
std::vector<int> depthsFrom(const Graph &graph, int root)
{
    // -1 marks a node not reached yet. A depth is set once and not lowered later, which gives the
    // distance where a single path leads to each node, as in the trees passed here.
    std::vector<int> depth(graph.nodes.size(), -1);
    depth[root] = 0;
    // Sweeps over all edges until a sweep reaches nothing new, so the edges may come in any order.
    // Nodes with no path to the root keep -1 and do not hold up the end.
    for (bool grown = true; grown;) {
        grown = false;
        for (const auto &edge : graph.edges) {
            // Each edge is tried in both directions, since its ends are stored in no particular
            // order.
            for (const auto &[from, to] : {edge, std::make_pair(edge.second, edge.first)}) {
                if (depth[from] >= 0 && depth[to] < 0) {
                    depth[to] = depth[from] + 1;
                    grown = true;
                }
            }
        }
    }
    return depth;
}

// The index of the smallest y; y grows downwards. Of several nodes at that height the first is
// returned, so the tests on trees also check that the root's row has no node with a lower number.
int topmost(const std::vector<LayoutPosition> &positions)
{
    return int(
        std::min_element(positions.begin(),
                         positions.end(),
                         [](const LayoutPosition &a, const LayoutPosition &b) { return a.y < b.y; })
        - positions.begin());
}

// Starts inside out, so that the first area added sets all four sides. For an empty range it stays
// that way.
struct Bounds
{
    double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
};

// Covers the nodes from `first` up to but not including `end`, which matches the numbers a
// component gets from Graph::append. Half the area is added on each side because positions are
// centres.
Bounds
areaBounds(const Graph &graph, const std::vector<LayoutPosition> &positions, int first, int end)
{
    Bounds bounds;
    for (int node = first; node < end; ++node) {
        const NodeExtent area = nodeArea(graph.nodes[node].isSwitch);
        bounds.left = std::min(bounds.left, positions[node].x - area.width / 2);
        bounds.right = std::max(bounds.right, positions[node].x + area.width / 2);
        bounds.top = std::min(bounds.top, positions[node].y - area.height / 2);
        bounds.bottom = std::max(bounds.bottom, positions[node].y + area.height / 2);
    }
    return bounds;
}
} // namespace

// Lets QTest::addColumn and QFETCH carry these types in the data rows.
Q_DECLARE_METATYPE(Graph)
Q_DECLARE_METATYPE(std::vector<LayoutPosition>)

class TestNetworkLayout : public QObject
{
    Q_OBJECT

private slots:
    void everyNodeApartOnWholePixels_data();
    void everyNodeApartOnWholePixels();
    void treesStandInLayersFromTheirCentre_data();
    void treesStandInLayersFromTheirCentre();
    void linesStandInOneRow_data();
    void linesStandInOneRow();
    void ringIsLaidOutRound();
    void sameGraphSamePositions_data();
    void sameGraphSamePositions();
    void componentsStandApartAsAlone();
    void spreadingPartsEveryBox_data();
    void spreadingPartsEveryBox();
    void emptyNetwork();
};

void TestNetworkLayout::everyNodeApartOnWholePixels_data()
{
    QTest::addColumn<Graph>("graph");
    QTest::newRow("one host") << Graph{{{false}}, {}};
    QTest::newRow("star of hosts") << star(12);
    QTest::newRow("line of switches") << chain(6, 2, false);
    QTest::newRow("tree of switches") << switchTree(3, 3, 2);
    QTest::newRow("ring") << chain(8, 2, true);
    QTest::newRow("every switch linked to every other") << complete(6, 3);
    QTest::newRow("large mesh") << grid(25, 20);
    QTest::newRow("hosts without links") << Graph{std::vector<LayoutNode>(30), {}};
    Graph odd = chain(4, 1, true);
    // The chain has nodes 0 to 7, so -1 and 99 name no node. 0-0 is a loop, and 1-0 and 0-1 repeat
    // a link that is already there.
    odd.edges.insert(odd.edges.end(), {{0, 0}, {1, 0}, {0, 1}, {-1, 2}, {2, 99}});
    QTest::newRow("loops, repeated links and ends that are no node") << odd;
}

void TestNetworkLayout::everyNodeApartOnWholePixels()
{
    QFETCH(Graph, graph);
    const std::vector<LayoutPosition> positions = layOutNetwork(graph.nodes, graph.edges);
    // A failed QCOMPARE leaves the test, so the loops below index `positions` and `graph.nodes`
    // only when the sizes agree.
    QCOMPARE(positions.size(), graph.nodes.size());
    for (int a = 0; a < int(positions.size()); ++a) {
        QCOMPARE(positions[a].x, std::round(positions[a].x));
        QCOMPARE(positions[a].y, std::round(positions[a].y));
        for (int b = a + 1; b < int(positions.size()); ++b) {
            // The message is built only for a pair that overlaps; the large mesh alone has 124750
            // pairs to go through.
            if (areasOverlap(graph, positions, a, b))
                QFAIL(qPrintable(QStringLiteral("nodes %1 and %2 overlap").arg(a).arg(b)));
        }
    }
}

void TestNetworkLayout::treesStandInLayersFromTheirCentre_data()
{
    QTest::addColumn<Graph>("graph");
    QTest::addColumn<int>("root");
    QTest::newRow("star: the switch on top") << star(5) << 0;
    QTest::newRow("tree of switches: its root") << switchTree(3, 3, 2) << 0;
    // Switch 0 with switches 1, 2, 3 under it, 1 with a branch 4 - 5, hosts
    // at the ends: the longest path runs from 5's host to 2's host.
    Graph branch;
    for (int node = 0; node < 6; ++node)
        branch.add(true);
    branch.edges = {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {4, 5}};
    branch.addHosts(2, 1);
    branch.addHosts(3, 1);
    branch.addHosts(5, 1);
    // The hosts are 6, 7 and 8, so a longest path is 8-5-4-1-0-2-6. It has seven nodes and the
    // fourth is 1, so the root is not 0, although 0 has three switches linked to it as well.
    QTest::newRow("a longer branch: the middle of the longest path") << branch << 1;
    // Node 0 with 1, 2, 3 under it, each with a host, and 1 with a switch 4
    // and its host: the longest path has two middles, 0 and 1.
    Graph even;
    for (int node = 0; node < 5; ++node)
        even.add(true);
    even.edges = {{0, 1}, {0, 2}, {0, 3}, {1, 4}};
    for (int node : {1, 2, 3, 4})
        even.addHosts(node, 1);
    // The hosts are 5 to 8, and 8-4-1-0-2-6 has six nodes with 1 and 0 in the middle. Both are
    // switches, so the lower number decides.
    QTest::newRow("two middles: the lower of two switches") << even << 0;
    // The row above holds its own copy of the graph, so this changes only the next one. With node
    // 0 a host, the other middle, 1, becomes the root.
    even.nodes[0].isSwitch = false;
    QTest::newRow("two middles: the switch rather than a host") << even << 1;
}

void TestNetworkLayout::treesStandInLayersFromTheirCentre()
{
    QFETCH(Graph, graph);
    QFETCH(int, root);
    const std::vector<LayoutPosition> positions = layOutNetwork(graph.nodes, graph.edges);
    QCOMPARE(topmost(positions), root);
    // One row per distance from the root, each row below the one before.
    const std::vector<int> depth = depthsFrom(graph, root);
    std::map<int, double> rowOfDepth;
    for (int node = 0; node < int(positions.size()); ++node) {
        // emplace keeps an entry that is already there, so the first node of a depth sets the
        // row's y and each later one is compared with it.
        const auto row = rowOfDepth.emplace(depth[node], positions[node].y).first;
        QCOMPARE(positions[node].y, row->second);
    }
    // The map is sorted by depth, so neighbouring entries are successive layers. It holds at least
    // the root's row, which makes std::next valid from the start.
    for (auto row = rowOfDepth.begin(); std::next(row) != rowOfDepth.end(); ++row)
        QVERIFY(row->second < std::next(row)->second);
}

void TestNetworkLayout::linesStandInOneRow_data()
{
    QTest::addColumn<Graph>("graph");
    QTest::addColumn<QList<int>>("row");
    Graph hosts;
    for (int host = 0; host < 5; ++host) {
        hosts.add(false);
        // The ends are given higher number first, while the expected row still runs from 0 to 4.
        if (host > 0)
            hosts.link(host, host - 1);
    }
    QTest::newRow("path of hosts") << hosts << QList<int>{0, 1, 2, 3, 4};
    Graph unordered;
    for (int host = 0; host < 4; ++host)
        unordered.add(false);
    unordered.edges = {{2, 0}, {0, 3}, {3, 1}};
    // The links make the path 2-0-3-1. Its ends are 2 and 1, and the row starts at the lower one,
    // giving 1, 3, 0, 2.
    QTest::newRow("path from its end with the lower number") << unordered << QList<int>{1, 3, 0, 2};
    // Only the switches, 0 to 4, belong to the row; the hosts, 5 to 14, are left out and so have
    // to stand below it.
    QTest::newRow("switches in a line with their hosts under them")
        << chain(5, 2, false) << QList<int>{0, 1, 2, 3, 4};
    QTest::newRow("two switches with their hosts") << chain(2, 3, false) << QList<int>{0, 1};
}

void TestNetworkLayout::linesStandInOneRow()
{
    QFETCH(Graph, graph);
    QFETCH(QList<int>, row);
    const std::vector<LayoutPosition> positions = layOutNetwork(graph.nodes, graph.edges);
    const double rowY = positions[row.first()].y;
    for (int index = 1; index < row.size(); ++index) {
        // `row` lists the nodes from left to right: all at one height, each strictly to the right
        // of the one before.
        QCOMPARE(positions[row[index]].y, rowY);
        QVERIFY(positions[row[index]].x > positions[row[index - 1]].x);
    }
    // Nodes missing from `row` must be strictly lower, so a host beside the switches fails. Where
    // the row names every node this checks nothing.
    for (int node = 0; node < int(positions.size()); ++node) {
        if (!row.contains(node))
            QVERIFY(positions[node].y > rowY);
    }
}

void TestNetworkLayout::ringIsLaidOutRound()
{
    // Layers would stretch a ring from its top to its bottom; springs make a
    // round of it, every switch about as far from the middle as the others.
    const Graph ring = chain(12, 0, true);
    const std::vector<LayoutPosition> positions = layOutNetwork(ring.nodes, ring.edges);
    // The middle is the mean of all positions, summed up in shares. With no hosts in this ring,
    // every node belongs on the round and counts alike.
    double x = 0, y = 0;
    for (const LayoutPosition &position : positions) {
        x += position.x / positions.size();
        y += position.y / positions.size();
    }
    std::vector<double> distances;
    for (const LayoutPosition &position : positions)
        distances.push_back(std::hypot(position.x - x, position.y - y));
    const auto [nearest, farthest] = std::minmax_element(distances.begin(), distances.end());
    // Allows a spread of 30 percent: with the nearest switch at 100, the farthest has to be below
    // 130.
    QVERIFY2(*farthest < 1.3 * *nearest,
             qPrintable(QStringLiteral("%1 to %2").arg(*nearest).arg(*farthest)));
}

void TestNetworkLayout::sameGraphSamePositions_data()
{
    QTest::addColumn<Graph>("graph");
    QTest::newRow("tree") << switchTree(3, 3, 2);
    QTest::newRow("small mesh") << complete(5, 2);
    QTest::newRow("large mesh") << grid(25, 20);
    QTest::newRow("large ring with hosts") << chain(150, 3, true);
}

void TestNetworkLayout::sameGraphSamePositions()
{
    QFETCH(Graph, graph);
    const std::vector<LayoutPosition> first = layOutNetwork(graph.nodes, graph.edges);
    // Another graph in between, so that state left behind would show.
    layOutNetwork(complete(4, 1).nodes, complete(4, 1).edges);
    const std::vector<LayoutPosition> second = layOutNetwork(graph.nodes, graph.edges);
    for (std::size_t node = 0; node < first.size(); ++node) {
        QCOMPARE(second[node].x, first[node].x);
        QCOMPARE(second[node].y, first[node].y);
    }
}

void TestNetworkLayout::componentsStandApartAsAlone()
{
    const std::vector<Graph> parts{switchTree(2, 3, 1), chain(6, 1, true), star(0)};
    Graph whole;
    std::vector<int> starts;
    for (const Graph &part : parts) {
        starts.push_back(int(whole.nodes.size()));
        whole.append(part);
    }
    // The closing entry gives the last part an end as well. The parts have 11, 12 and 1 nodes, so
    // `starts` is 0, 11, 23, 24.
    starts.push_back(int(whole.nodes.size()));
    const std::vector<LayoutPosition> positions = layOutNetwork(whole.nodes, whole.edges);

    for (std::size_t index = 0; index < parts.size(); ++index) {
        // The same shape as on its own, only moved.
        const std::vector<LayoutPosition> alone
            = layOutNetwork(parts[index].nodes, parts[index].edges);
        const int start = starts[index];
        for (std::size_t node = 0; node < alone.size(); ++node) {
            // Measured from each part's own first node, so that where the part was moved to drops
            // out and only its shape is compared.
            QCOMPARE(positions[start + node].x - positions[start].x, alone[node].x - alone[0].x);
            QCOMPARE(positions[start + node].y - positions[start].y, alone[node].y - alone[0].y);
        }
        // Side by side, in their order.
        if (index > 0) {
            const Bounds before = areaBounds(whole, positions, starts[index - 1], start);
            const Bounds here = areaBounds(whole, positions, start, starts[index + 1]);
            // Strictly greater, so a gap has to remain between a part and the one before it.
            QVERIFY(here.left > before.right);
            // Holds exactly when here.top is not below before.bottom, so a part may not be placed
            // underneath the one before it.
            QCOMPARE(here.top, std::min(here.top, before.bottom));
        }
    }
}

void TestNetworkLayout::spreadingPartsEveryBox_data()
{
    QTest::addColumn<std::vector<LayoutPosition>>("centres");
    QTest::addColumn<bool>("spread");
    QTest::newRow("apart already: left as they are")
        << std::vector<LayoutPosition>{{0, 0}, {200, 0}, {0, 300}} << false;
    QTest::newRow("three on one spot")
        << std::vector<LayoutPosition>{{5, 5}, {5, 5}, {5, 5}} << true;
    QTest::newRow("side by side, too close")
        << std::vector<LayoutPosition>{{0, 0}, {50, 0}, {100, 10}} << true;
    QTest::newRow("crowded diagonal")
        << std::vector<LayoutPosition>{{0, 0}, {10, 12}, {20, 24}, {30, 36}} << true;
}

void TestNetworkLayout::spreadingPartsEveryBox()
{
    QFETCH(std::vector<LayoutPosition>, centres);
    QFETCH(bool, spread);
    Graph graph;
    std::vector<NodeExtent> boxes;
    for (std::size_t node = 0; node < centres.size(); ++node) {
        // Odd nodes are switches, so boxes of both kinds meet. `graph` and `boxes` have to agree,
        // as areasOverlap takes its sizes from the graph and spreadApart from the boxes.
        graph.add(node % 2 == 1);
        boxes.push_back(nodeArea(node % 2 == 1));
    }
    // spreadApart works on `centres` in place, so the old positions are kept for the comparison at
    // the end.
    const std::vector<LayoutPosition> before = centres;
    spreadApart(centres, boxes);
    for (int a = 0; a < int(centres.size()); ++a) {
        for (int b = a + 1; b < int(centres.size()); ++b)
            QVERIFY(!areasOverlap(graph, centres, a, b));
    }
    // Compared exactly, without tolerance: centres that are apart already have to come back
    // unchanged, not merely close to where they were.
    const bool moved = !std::equal(
        centres.begin(),
        centres.end(),
        before.begin(),
        [](const LayoutPosition &p, const LayoutPosition &q) { return p.x == q.x && p.y == q.y; });
    QCOMPARE(moved, spread);
}

void TestNetworkLayout::emptyNetwork()
{
    // With no nodes, both ends of the edge 0-1 name nothing, and the result still has to be empty.
    QVERIFY(layOutNetwork({}, {{0, 1}}).empty());
}

// Runs under QCoreApplication, since the layout is plain computation and needs no window system.
QTEST_GUILESS_MAIN(TestNetworkLayout)
#include "tst_networklayout.moc"
