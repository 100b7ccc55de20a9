// The network generator: determinism, and networks the preprocessing phase
// accepts with the shape the NetworkSpec asks for.

#include "io/inputxml.h"
#include "networkgenerator.h"
#include "preprocess/ttpreprocessor.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace vivivu;
using namespace vivivu::netgen;

// Runs the generator over tables of NetworkSpec values, which have to be a registered metatype to
// travel through the test columns. Usable specs are written to temporary directories, where the
// files are compared byte for byte or handed to the preprocessor, whose hosts, links and paths are
// then checked against the spec and the generator's own summary. Unusable specs have to be refused
// by each entry point alike. The helpers build the specs, read files back and turn a path into a
// list of nodes.
Q_DECLARE_METATYPE(vivivu::netgen::NetworkSpec)

namespace {

// Fields without a parameter here, such as localFraction and buffernum, keep the defaults of
// NetworkSpec. The fixed default seed makes each row give the same network on each run.
NetworkSpec spec(Topology topology,
                 int switches,
                 int hostsPerSwitch,
                 int flows,
                 double multicast,
                 PeriodSet periods,
                 WindowPolicy windows,
                 uint32_t seed = 7)
{
    NetworkSpec s;
    s.seed = seed;
    s.topology = topology;
    s.switches = switches;
    s.hostsPerSwitch = hostsPerSwitch;
    s.flows = flows;
    s.multicastFraction = multicast;
    s.periods = periods;
    s.windows = windows;
    return s;
}

// The networks both tests run on: every topology, period set and window policy,
// from a few instances to a few thousand.
void addSpecRows()
{
    QTest::addColumn<NetworkSpec>("spec");
    using P = PeriodSet;
    using W = WindowPolicy;
    QTest::newRow("single switch, two hosts, one flow")
        << spec(Topology::SingleSwitch, 1, 2, 1, 0.0, P::Harmonic, W::Wide);
    QTest::newRow("single switch, small, multicast")
        << spec(Topology::SingleSwitch, 1, 5, 6, 0.5, P::Harmonic, W::Wide);
    QTest::newRow("line, tight, non-harmonic")
        << spec(Topology::Line, 5, 3, 40, 0.2, P::NonHarmonic, W::Tight);
    QTest::newRow("long line, non-harmonic")
        << spec(Topology::Line, 30, 1, 60, 0.3, P::NonHarmonic, W::Wide);
    QTest::newRow("ring, all multicast")
        << spec(Topology::Ring, 8, 4, 50, 1.0, P::Harmonic, W::Wide);
    QTest::newRow("ring of two switches")
        << spec(Topology::Ring, 2, 2, 10, 0.5, P::NonHarmonic, W::Tight);
    QTest::newRow("mesh, tight, multicast")
        << spec(Topology::Mesh, 12, 5, 300, 0.3, P::Harmonic, W::Tight);
    // spec() takes no local fraction, so it is set on a copy. The value 1.0 also switches on the
    // check in acceptedByPreprocessing() that each path passes exactly one switch.
    NetworkSpec local = spec(Topology::Mesh, 6, 6, 60, 0.5, P::Harmonic, W::Wide);
    local.localFraction = 1.0;
    QTest::newRow("mesh, local traffic") << local;
    QTest::newRow("mesh, a few thousand instances")
        << spec(Topology::Mesh, 6, 40, 800, 0.2, P::Harmonic, W::Wide);
}

// Reads in binary so that comparisons cover the exact bytes. A file that cannot be opened gives an
// empty string, and two such strings would compare equal; callers therefore check for empty text
// first.
std::string fileBytes(const QString &path)
{
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The most switches a shortest path can pass in the topology.
size_t longestShortestPath(const NetworkSpec &s)
{
    switch (s.topology) {
    case Topology::SingleSwitch:
        return 1;
    case Topology::Line:
        return size_t(s.switches);
    case Topology::Ring:
    case Topology::Mesh:
        // Going the shorter way round, the farthest switch is half the ring away, and both ends
        // count: 8 switches give 8 / 2 + 1 = 5, and 2 switches give 2. The mesh is held to the
        // same bound.
        return size_t(s.switches / 2 + 1);
    }
    return 0;
}

// Lists the nodes in travel order. The first entry is the talker and the last the listener, so the
// switches are the entries between them; the tree check depends on this layout.
std::vector<uint16_t> nodesOf(const DataPath &path)
{
    std::vector<uint16_t> nodes{path.talkerID};
    for (const BridgeHop &b : path.bridges)
        nodes.push_back(b.nodeID);
    nodes.push_back(path.listenerID);
    return nodes;
}

} // namespace

class tst_NetworkGenerator : public QObject
{
    Q_OBJECT

private slots:
    void sameSeedSameFile_data() { addSpecRows(); }
    void sameSeedSameFile();
    void sameFileAsEarlierReleases_data();
    void sameFileAsEarlierReleases();
    void acceptedByPreprocessing_data() { addSpecRows(); }
    void acceptedByPreprocessing();
    void unusableSpecs_data();
    void unusableSpecs();
};

void tst_NetworkGenerator::sameSeedSameFile()
{
    QFETCH(NetworkSpec, spec);
    QTemporaryDir first, second, other;
    QVERIFY(writeNetwork(spec, first.path().toStdString()));
    QVERIFY(writeNetwork(spec, second.path().toStdString()));
    // Differs from the first spec in the seed alone, so a difference in the file can only come
    // from the seed.
    NetworkSpec reseeded = spec;
    reseeded.seed += 1;
    QVERIFY(writeNetwork(reseeded, other.path().toStdString()));

    const QString file = QStringLiteral("/ResourceXML/vsk_input.xml");
    const std::string bytes = fileBytes(first.path() + file);
    QVERIFY(!bytes.empty());
    QVERIFY(bytes == fileBytes(second.path() + file));
    // The engine's input reader and writer give the same file back.
    vivivu::InputFileTexts input;
    std::string reason;
    QCOMPARE(vivivu::readInputFile((first.path() + file).toStdString(), input, reason), 0);
    // Goes beside the ResourceXML folder, not into it, so the reseeded network in the same
    // directory is still there for the last comparison.
    QVERIFY(vivivu::writeInputFile((other.path() + "/again.xml").toStdString(), input, reason)
            == 0);
    QVERIFY(bytes == fileBytes(other.path() + "/again.xml"));
    QVERIFY2(bytes != fileBytes(other.path() + file), "the seed changes nothing");
}

// Benchmarks compare figures across releases, so a seed must keep giving the
// very same network file; these were written by an earlier release.
void tst_NetworkGenerator::sameFileAsEarlierReleases_data()
{
    QTest::addColumn<NetworkSpec>("spec");
    QTest::addColumn<QString>("fixture");
    using P = PeriodSet;
    using W = WindowPolicy;
    QTest::newRow("line, tight, non-harmonic")
        << spec(Topology::Line, 5, 3, 40, 0.2, P::NonHarmonic, W::Tight)
        << "line-tight-nonharmonic.xml";
    QTest::newRow("ring of two switches")
        << spec(Topology::Ring, 2, 2, 10, 0.5, P::NonHarmonic, W::Tight) << "ring-two-switches.xml";
    NetworkSpec local = spec(Topology::Mesh, 6, 6, 60, 0.5, P::Harmonic, W::Wide);
    local.localFraction = 1.0;
    QTest::newRow("mesh, local traffic") << local << "mesh-local.xml";
}

void tst_NetworkGenerator::sameFileAsEarlierReleases()
{
    QFETCH(NetworkSpec, spec);
    QFETCH(QString, fixture);
    QTemporaryDir dir;
    QVERIFY(writeNetwork(spec, dir.path().toStdString()));
    // The macro must expand to a string literal, since it is joined with the slash at compile
    // time.
    const std::string expected = fileBytes(QStringLiteral(VIVIVU_GENERATOR_FIXTURES "/") + fixture);
    QVERIFY(!expected.empty());
    QVERIFY(fileBytes(dir.path() + "/ResourceXML/vsk_input.xml") == expected);
}

void tst_NetworkGenerator::acceptedByPreprocessing()
{
    QFETCH(NetworkSpec, spec);
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    // run() takes no directory, so the generated network is made the current one.
    QVERIFY(QDir::setCurrent(dir.path()));
    NetworkSummary summary;
    QVERIFY(writeNetwork(spec, dir.path().toStdString(), &summary));
    TTPreprocessor pre;
    const int result = pre.run();
    // Restored before the result is checked, because a failing QVERIFY2 returns at once and would
    // leave later tests in a directory that is about to be removed.
    QDir::setCurrent(previous);
    QVERIFY2(result == 0, pre.reason.c_str());

    QCOMPARE(pre.hosts.size(), size_t(summary.hosts));
    QCOMPARE(pre.switches.size(), size_t(summary.switches));
    QCOMPARE(pre.flows.size(), size_t(spec.flows));
    QCOMPARE(pre.clusterCycle, uint64_t(summary.clusterCycle));
    QCOMPARE(pre.TTStreamInstanceList.size(), size_t(summary.instances));

    // Ports are numbered per node from 1 without gaps or repeats.
    std::map<uint16_t, std::set<uint16_t>> ports;
    // insert() reports false for a port already in the set, so a source port used by two links of
    // one node fails here.
    for (const LinkInfo &link : pre.links)
        QVERIFY(ports[link.srcnode].insert(link.srcport).second);
    // Without repeats, the highest number equals the count when the ports run from 1 without a
    // gap. Ports 1, 2 and 4 would give 4 against 3 and fail.
    for (const auto &[node, used] : ports)
        QCOMPARE(int(*used.rbegin()), int(used.size()));

    int multicast = 0;
    for (const TTFlow &flow : pre.flows) {
        QVERIFY(!flow.paths.empty() && flow.paths.size() <= 4);
        if (flow.paths.size() > 1)
            ++multicast;
        for (const DataPath &path : flow.paths) {
            QVERIFY(path.bridges.size() <= longestShortestPath(spec));
            if (spec.localFraction == 1.0)
                QCOMPARE(path.bridges.size(), size_t(1));
            // A copy, so sorting it to bring repeated nodes together leaves the path's own order
            // alone.
            std::vector<uint16_t> nodes = nodesOf(path);
            std::sort(nodes.begin(), nodes.end());
            QVERIFY2(std::adjacent_find(nodes.begin(), nodes.end()) == nodes.end(),
                     "a path visits a node twice");
        }
        // The paths of a multicast flow form a tree: where two of them pass the
        // same switch they got there the same way.
        for (const DataPath &a : flow.paths) {
            for (const DataPath &b : flow.paths) {
                const std::vector<uint16_t> na = nodesOf(a), nb = nodesOf(b);
                // Starts after the talker and stops before the listener, so only switches are
                // compared. A path paired with itself passes trivially.
                for (size_t i = 1; i + 1 < na.size(); ++i) {
                    // The search leaves out the end nodes of the other path too; stopping at its
                    // listener means that the switch is not shared.
                    const auto at = std::find(nb.begin() + 1, nb.end() - 1, na[i]);
                    if (at == nb.end() - 1)
                        continue;
                    // A shared switch must stand at the same position with the same nodes before
                    // it. Paths h1,s1,s2,h2 and h1,s3,s2,h4 both have s2 at index 2 but reach it
                    // through different switches, so the prefix comparison fails.
                    QCOMPARE(size_t(at - nb.begin()), i);
                    QVERIFY(std::equal(na.begin(), na.begin() + long(i) + 1, nb.begin()));
                }
            }
        }
    }
    QCOMPARE(multicast, summary.multicastFlows);
    // Only the fractions 0 and 1 fix the count exactly. For values between them the count is held
    // to the summary alone.
    if (spec.multicastFraction == 0.0)
        QCOMPARE(multicast, 0);
    if (spec.multicastFraction == 1.0)
        QCOMPARE(multicast, spec.flows);
}

void tst_NetworkGenerator::unusableSpecs_data()
{
    QTest::addColumn<NetworkSpec>("spec");
    NetworkSpec base;
    // Each row starts again from the default spec, so that no earlier row's bad value carries
    // over.
    NetworkSpec s = base;
    s.hostsPerSwitch = 0;
    QTest::newRow("no hosts") << s;
    s = base;
    s.topology = Topology::SingleSwitch;
    s.hostsPerSwitch = 1;
    QTest::newRow("one host") << s;
    s = base;
    s.switches = 0;
    QTest::newRow("no switches") << s;
    s = base;
    // 100 switches with 700 hosts each make 70000 hosts, more than the 65535 that a 16-bit node
    // number can reach.
    s.switches = 100;
    s.hostsPerSwitch = 700;
    QTest::newRow("more nodes than identifiers") << s;
    s = base;
    // One more than the largest 16-bit number, 65535.
    s.flows = 65536;
    QTest::newRow("more flows than identifiers") << s;
    s = base;
    s.multicastFraction = 1.5;
    QTest::newRow("multicast fraction above 1") << s;
    s = base;
    s.localFraction = -0.1;
    QTest::newRow("negative local fraction") << s;
    s = base;
    s.buffernum = 0;
    QTest::newRow("no buffers") << s;
}

// The same problem text must come from specProblem() and from writeNetwork(), generation must
// yield no hosts, and no input file may be left behind.
void tst_NetworkGenerator::unusableSpecs()
{
    QFETCH(NetworkSpec, spec);
    QVERIFY(!specProblem(spec).empty());
    QVERIFY(generateNetwork(spec).input.hosts.empty());
    QTemporaryDir dir;
    std::string error;
    QVERIFY(!writeNetwork(spec, dir.path().toStdString(), nullptr, &error));
    QCOMPARE(error, specProblem(spec));
    QVERIFY(!QFile::exists(dir.path() + QStringLiteral("/ResourceXML/vsk_input.xml")));
}

QTEST_GUILESS_MAIN(tst_NetworkGenerator)
#include "tst_networkgenerator.moc"
