// What changed from one plan to another: a plan compared with itself (in
// any order of its instances) is equal; two known plans give exactly the
// instances added, removed and moved per port, on either side of the hops,
// and the flows whose worst latency changed.

#include "diff/plandiff.h"
#include "enginetestsupport.h"
#include "io/outputxml.h"

#include <QtTest>

#include <algorithm>

using namespace vivivu;

namespace {

// Sent by node 1 in `tx`, forwarded by switch 10 in `bridgeTx` to `listener`.
PlanInstance instance(int32_t flow, int32_t seq, int32_t tx, int32_t bridgeTx, int32_t listener = 2)
{
    PlanInstance i;
    i.flowID = flow;
    i.seq = seq;
    i.talker = {1, 1, tx};
    i.bridges = {{10, 1, tx, 2, bridgeTx}};
    i.listeners = {{listener, 1, bridgeTx}};
    return i;
}

PlanFile plan(std::vector<PlanInstance> instances, uint32_t cycle = 2000)
{
    PlanFile p;
    p.schedCycle = cycle;
    p.slotLen = 200;
    p.instances = std::move(instances);
    return p;
}

const PlanFile Before = plan({instance(1, 0, 0, 1), instance(2, 0, 3, 4), instance(3, 0, 5, 6)});
// Flow 2 waits two slots longer in the switch, flow 3 is gone, flow 4 new.
const PlanFile After = plan({instance(4, 0, 7, 8), instance(2, 0, 3, 6), instance(1, 0, 0, 1)});

std::string changesText(const std::vector<PortChanges> &ports)
{
    std::string text;
    for (const PortChanges &port : ports) {
        text += std::to_string(port.node) + ":" + std::to_string(port.port);
        for (const InstanceSlot &i : port.added)
            text += " +" + std::to_string(i.flow) + "." + std::to_string(i.seq) + "@"
                    + std::to_string(i.slot);
        for (const InstanceSlot &i : port.removed)
            text += " -" + std::to_string(i.flow) + "." + std::to_string(i.seq) + "@"
                    + std::to_string(i.slot);
        for (const SlotMove &m : port.moved)
            text += " " + std::to_string(m.flow) + "." + std::to_string(m.seq) + ":"
                    + std::to_string(m.from) + ">" + std::to_string(m.to);
        text += "\n";
    }
    return text;
}

} // namespace

class tst_PlanDiff : public QObject
{
    Q_OBJECT

private slots:
    void aPlanWithItself();
    void twoKnownPlans();
    void receiveSide();
    void anotherCycle();
};

void tst_PlanDiff::aPlanWithItself()
{
    PlanFile planned;
    std::string reason;
    QCOMPARE(readPlanFile(fixturePath("multicast/expected/vsk_output.xml"), planned, reason), 0);
    QVERIFY(planned.instances.size() > 1);
    PlanFile reordered = planned;
    std::reverse(reordered.instances.begin(), reordered.instances.end());
    for (const PlanFile *other : {&planned, &reordered}) {
        const PlanDiff diff = diffPlans(planned, *other);
        QVERIFY(diff.equal());
        QVERIFY(diff.ports.empty());
        QVERIFY(portChanges(planned, *other, HopSide::Receive).empty());
        QCOMPARE(diff.movedInstances(), size_t(0));
    }
}

void tst_PlanDiff::twoKnownPlans()
{
    const PlanDiff diff = diffPlans(Before, After);
    QVERIFY(!diff.equal());
    QVERIFY(!diff.headerChanged());
    QCOMPARE(changesText(diff.ports),
             std::string("1:1 +4.0@7 -3.0@5\n"
                         "10:2 +4.0@8 -3.0@6 2.0:4>6\n"));
    QCOMPARE(diff.movedInstances(), size_t(1));
    // Flow 2 from 400 to 800 us; flow 3 only before, flow 4 only after; flow
    // 1 unchanged is not listed.
    QCOMPARE(diff.latency.size(), size_t(3));
    const auto change = [&](size_t i) {
        const FlowLatencyChange &c = diff.latency[i];
        return std::tuple(c.flow, c.beforeUs.value_or(-1), c.afterUs.value_or(-1));
    };
    QCOMPARE(change(0), std::tuple(2, int64_t(400), int64_t(800)));
    QCOMPARE(change(1), std::tuple(3, int64_t(400), int64_t(-1)));
    QCOMPARE(change(2), std::tuple(4, int64_t(-1), int64_t(400)));

    // Backwards, every addition is a removal and every move goes back.
    QCOMPARE(changesText(diffPlans(After, Before).ports),
             std::string("1:1 +3.0@5 -4.0@7\n"
                         "10:2 +3.0@6 -4.0@8 2.0:6>4\n"));
}

// The receive side, which the control tables mark: the switch receives as
// before, the listener two slots later, and a port only one plan uses is
// all additions.
void tst_PlanDiff::receiveSide()
{
    PlanFile after = After;
    after.instances[0].listeners[0].nodeID = 3;
    QCOMPARE(changesText(portChanges(Before, after, HopSide::Receive)),
             std::string("2:1 -3.0@6 2.0:4>6\n"
                         "3:1 +4.0@8\n"
                         "10:1 +4.0@7 -3.0@5\n"));
}

// The same slots in another cycle are another plan.
void tst_PlanDiff::anotherCycle()
{
    const PlanDiff diff = diffPlans(Before, plan(Before.instances, 4000));
    QVERIFY(diff.headerChanged());
    QVERIFY(!diff.equal());
    QVERIFY(diff.ports.empty());
}

QTEST_APPLESS_MAIN(tst_PlanDiff)
#include "tst_plandiff.moc"
