// The engine's planner against the plain reference loop: on generated networks
// (and on their intermediate files with randomly disturbed windows) both must
// give the same result code, the same plan file and the same trace.
//
// VIVIVU_REFERENCE_SEEDS=N runs N seeds per row instead of the default.

#include "core/porthops.h"
#include "enginetestsupport.h"
#include "networkgenerator.h"
#include "plan/ttplanner.h"
#include "preprocess/ttpreprocessor.h"
#include "referenceplanner.h"

#include <QtTest>

#include <tinyxml2.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

using namespace vivivu;
using netgen::NetworkSpec;

// QVariant must know NetworkSpec before a data row can hold it; addColumn and QFETCH below both
// rely on this.
Q_DECLARE_METATYPE(NetworkSpec)

namespace {

// Moves the bounds of about a third of the windows by up to two slots, which
// makes empty, negative and out-of-table windows that the planning rules must
// survive.
std::string disturbWindows(const std::string &hs, uint32_t seed)
{
    // The result depends only on the text and the seed, so a failing seed and variant can be
    // replayed. Elements are walked with an explicit stack, and only the text of window elements
    // changes.
    tinyxml2::XMLDocument doc;
    doc.Parse(hs.c_str());
    std::mt19937 random(seed);
    std::vector<tinyxml2::XMLElement *> stack{doc.RootElement()};
    while (!stack.empty()) {
        tinyxml2::XMLElement *e = stack.back();
        stack.pop_back();
        for (tinyxml2::XMLElement *c = e->FirstChildElement(); c; c = c->NextSiblingElement())
            stack.push_back(c);
        const std::string name = e->Name();
        // The name is tested first, so a random number is drawn only for windows, and other
        // elements do not shift the sequence.
        if ((name != "schedtxwin" && name != "schedrxwin") || random() % 3 != 0)
            continue;
        int start = 0, end = 0;
        std::sscanf(e->GetText(), "[%d,%d]", &start, &end);
        // Each bound moves on its own by -2 to 2 slots, so [4,5] can become [6,3], which ends
        // before it starts, and [0,1] can become [-2,1].
        start += int(random() % 5) - 2;
        end += int(random() % 5) - 2;
        e->SetText(("[" + std::to_string(start) + "," + std::to_string(end) + "]").c_str());
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    return printer.CStr();
}

// What one planner run leaves to compare. A code of 0 means the run succeeded.
struct Outcome
{
    int code = 0;
    std::string plan;
    std::vector<std::string> trace;
};

// Takes the planner as a callable, so that both go through the same steps, each with a new
// TTPlanner and its own trace capture.
template<typename Plan>
Outcome planWith(Plan plan)
{
    // Both planners write to this path. A plan left by the previous run would otherwise be taken
    // for the output of a run that wrote none.
    std::filesystem::remove("OutputXML/vsk_output.xml");
    Outcome outcome;
    TraceCapture capture;
    TTPlanner planner;
    outcome.code = plan(planner);
    outcome.plan = fileBytes("OutputXML/vsk_output.xml");
    outcome.trace = capture.lines();
    return outcome;
}

// Compares both planners on the intermediate file in the working directory;
// an empty text when they agree.
std::string compareOnIntermediateFile(int &successes)
{
    const Outcome fast = planWith([](TTPlanner &p) { return p.run(); });
    const Outcome reference = planWith([](TTPlanner &p) { return runReferencePlanner(p); });
    // The checks go from the coarsest to the finest, and the first difference found is the one
    // reported.
    if (fast.code != reference.code)
        return "result " + std::to_string(fast.code) + ", reference "
               + std::to_string(reference.code);
    if (fast.plan != reference.plan)
        return "the plan files differ";
    // Compares only the common length, so the first differing line is named even when one trace is
    // also longer. Length alone is checked afterwards.
    for (size_t i = 0; i < std::min(fast.trace.size(), reference.trace.size()); ++i) {
        if (fast.trace[i] != reference.trace[i])
            return "trace line " + std::to_string(i) + ": \"" + fast.trace[i] + "\", reference \""
                   + reference.trace[i] + "\"";
    }
    if (fast.trace.size() != reference.trace.size())
        return "the traces differ in length";
    // Two planners that fail with the same code, plan and trace also agree, but do not count as a
    // success.
    successes += fast.code == 0;
    return {};
}

// An unset or empty variable gives the row's default. Text that is not a number gives 0, so
// sameAsReference compares nothing and fails its closing check.
int seedCount(int byDefault)
{
    const QByteArray configured = qgetenv("VIVIVU_REFERENCE_SEEDS");
    return configured.isEmpty() ? byDefault : configured.toInt();
}

} // namespace

class tst_PlannerReference : public QObject
{
    Q_OBJECT

private slots:
    void sameAsReference_data();
    void sameAsReference();
    void sameResolutionAtOnePort();
};

void tst_PlannerReference::sameAsReference_data()
{
    QTest::addColumn<NetworkSpec>("spec");
    QTest::addColumn<int>("seeds");
    using netgen::PeriodSet;
    using netgen::Topology;
    using netgen::WindowPolicy;
    // Leaves the seed out, since sameAsReference sets it anew for each network.
    const auto spec = [](Topology topology,
                         int switches,
                         int hosts,
                         int flows,
                         WindowPolicy windows,
                         PeriodSet periods,
                         double multicast) {
        NetworkSpec s;
        s.topology = topology;
        s.switches = switches;
        s.hostsPerSwitch = hosts;
        s.flows = flows;
        s.windows = windows;
        s.periods = periods;
        s.multicastFraction = multicast;
        return s;
    };
    QTest::newRow("single switch, wide windows")
        << spec(Topology::SingleSwitch, 1, 6, 12, WindowPolicy::Wide, PeriodSet::Harmonic, 0.3)
        << 40;
    QTest::newRow("line, tight windows")
        << spec(Topology::Line, 3, 3, 10, WindowPolicy::Tight, PeriodSet::NonHarmonic, 0.3) << 40;
    QTest::newRow("line, wide windows")
        << spec(Topology::Line, 2, 6, 14, WindowPolicy::Wide, PeriodSet::NonHarmonic, 0.3) << 40;
    QTest::newRow("ring, multicast")
        << spec(Topology::Ring, 4, 4, 8, WindowPolicy::Wide, PeriodSet::Harmonic, 0.6) << 40;
    QTest::newRow("mesh, tight windows")
        << spec(Topology::Mesh, 6, 2, 16, WindowPolicy::Tight, PeriodSet::Harmonic, 0.3) << 30;
    QTest::newRow("medium single switch")
        << spec(Topology::SingleSwitch, 1, 16, 60, WindowPolicy::Wide, PeriodSet::Harmonic, 0.2)
        << 6;
    QTest::newRow("medium ring") << spec(
        Topology::Ring, 6, 6, 60, WindowPolicy::Wide, PeriodSet::Harmonic, 0.2)
                                 << 6;
}

void tst_PlannerReference::sameAsReference()
{
    QFETCH(NetworkSpec, spec);
    QFETCH(int, seeds);

    int compared = 0, planned = 0;
    for (int seed = 1; seed <= seedCount(seeds); ++seed) {
        // The planners and the preprocessor use relative paths, so this must stand before any file
        // is written. Being inside the loop, it gives each seed its own scope.
        ScopedWorkingDirectory wd;
        spec.seed = uint32_t(seed);
        std::string error;
        QVERIFY2(netgen::writeNetwork(spec, ".", nullptr, &error), error.c_str());
        // A generated network that the preprocessor turns down is skipped, not failed. The check
        // on compared after the loop catches a row where that happened to every seed.
        if (TTPreprocessor().run() != 0)
            continue;
        const std::string hs = fileBytes("OutputXML/vsk_hs.xml");
        for (uint32_t variant = 0; variant < 3; ++variant) {
            // Variant 0 is the preprocessor's own file. Variants 1 and 2 each start from the text
            // kept in hs, so disturbances do not add up. Seed 3 disturbs with 22 and 23, and no
            // two seeds share a value.
            if (variant > 0)
                writeFileBytes("OutputXML/vsk_hs.xml",
                               disturbWindows(hs, uint32_t(seed) * 7 + variant));
            const std::string diff = compareOnIntermediateFile(planned);
            const std::string where = "seed " + std::to_string(seed) + " variant "
                                      + std::to_string(variant) + ": " + diff;
            QVERIFY2(diff.empty(), where.c_str());
            ++compared;
        }
    }
    QVERIFY(compared > 0);
    qInfo("%d intermediate files compared, %d planned", compared, planned);
}

// Random ports, crowded enough that the look-ahead rules apply often, with
// empty windows, windows outside the table and multicast instances that pass
// the port on two paths: both resolutions give the same result, trace and
// slots.
void tst_PlannerReference::sameResolutionAtOnePort()
{
    // A fixed seed gives the same 4000 ports on every run, so the round number in a failure
    // message is enough to find the case again.
    std::mt19937 random(13);
    int succeeded = 0, lookAheads = 0;
    for (int round = 0; round < 4000; ++round) {
        // Odd rounds contend for the talker's port 1:1, even rounds for the switch port 10:2.
        const bool talkerPort = round % 2;
        const int32_t maxSlot = int32_t(4 + random() % 24);
        std::vector<TTStreamInstance> instances(1 + random() % 12);
        for (size_t i = 0; i < instances.size(); ++i) {
            TTStreamInstance &instance = instances[i];
            instance.flowID = uint16_t(i + 1);
            const size_t paths = random() % 4 == 0 ? 2 : 1;
            for (size_t p = 0; p < paths; ++p) {
                // Starts run from -1 to maxSlot + 1 and ends from start - 1 to start + 4. With
                // maxSlot 10, a start of 11 may come with an end of 10, an empty window.
                const int32_t start = int32_t(random() % uint32_t(maxSlot + 3)) - 1;
                const SlotWindow w
                    = SlotWindow::fromStartEnd(start, start - 1 + int32_t(random() % 6));
                DataPath path;
                // In a switch round each instance has its own talker, so only the switch port is
                // shared. The hop not under test gets a fixed window.
                path.talkerID = talkerPort ? 1 : uint16_t(100 + i);
                path.outport = 1;
                path.txWin = talkerPort ? w : SlotWindow::fromStartEnd(0, 0);
                BridgeHop bridge;
                bridge.nodeID = 10;
                bridge.outport = 2;
                bridge.win = talkerPort ? SlotWindow::fromStartEnd(1, 1) : w;
                path.bridges.push_back(bridge);
                path.listenerID = uint16_t(200 + p);
                instance.paths.push_back(path);
            }
        }
        // Copied before either resolution runs, as each works on its own instances through
        // pointers. Neither vector may grow or be reassigned after portOf has taken those
        // pointers.
        std::vector<TTStreamInstance> copies = instances;
        const auto portOf = [&](std::vector<TTStreamInstance> &list) {
            PortToResolve port;
            port.nodeID = talkerPort ? 1 : 10;
            port.outport = talkerPort ? 1 : 2;
            for (TTStreamInstance &instance : list) {
                port.instances.push_back(&instance);
                // Every path built above passes this port, so a hop is there to dereference. Entry
                // i of hops belongs to entry i of instances.
                port.hops.push_back(*findHop(instance, port.nodeID, port.outport));
            }
            return port;
        };
        PortToResolve engine = portOf(instances);
        PortToResolve plain = portOf(copies);
        std::vector<std::string> engineTrace, plainTrace;
        std::string reason;
        int engineResult, plainResult;
        {
            // The block ends this capture before the second one starts, which keeps the two traces
            // apart.
            TraceCapture capture;
            engineResult = conflictResolve(engine, maxSlot, reason);
            engineTrace = capture.lines();
        }
        {
            TraceCapture capture;
            plainResult = plainConflictResolve(plain, maxSlot);
            plainTrace = capture.lines();
        }
        const std::string where = "round " + std::to_string(round);
        QVERIFY2(engineResult == plainResult, where.c_str());
        QVERIFY2(engineTrace == plainTrace, where.c_str());
        for (size_t i = 0; i < instances.size(); ++i) {
            for (size_t p = 0; p < instances[i].paths.size(); ++p) {
                // Index -1 names the talker's hop and 0 the first bridge. Checking each path, not
                // just the hop handed to the resolver, also covers the second path of a multicast
                // instance.
                const HopRef hop{uint32_t(p), talkerPort ? -1 : 0};
                QVERIFY2(hopWindow(instances[i], hop) == hopWindow(copies[i], hop), where.c_str());
            }
        }
        succeeded += engineResult == 0;
        for (const std::string &line : engineTrace)
            lookAheads += line.rfind("temptxslot", 0) == 0;
    }
    qInfo("%d ports resolved, %d tentative reservations", succeeded, lookAheads);
    // Agreement would mean little if nearly all ports failed or the look-ahead never ran, so both
    // must occur more than 500 times.
    QVERIFY(succeeded > 500 && lookAheads > 500);
}

QTEST_GUILESS_MAIN(tst_PlannerReference)
#include "tst_plannerreference.moc"
