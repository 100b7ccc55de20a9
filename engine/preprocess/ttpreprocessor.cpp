#include "preprocess/ttpreprocessor.h"

#include "core/resultcodes.h"
#include "core/tracesink.h"
#include "core/workingfiles.h"
#include "io/hsxml.h"
#include "preprocess/inputmodel.h"
#include "preprocess/inputpositions.h"
#include "preprocess/slotwarnings.h"

#include <algorithm>
#include <limits>
#include <sstream>
#include <unordered_map>

namespace vivivu {

namespace {

// Window arithmetic runs in 64 bits (B times the bridges of a path alone can
// pass 2^31). A result outside the 32-bit slot numbers that the files carry is
// noted, and the flow is refused.
class SlotNumbers
{
public:
    int32_t operator()(int64_t value)
    {
        if (value < std::numeric_limits<int32_t>::min()
            || value > std::numeric_limits<int32_t>::max()) {
            outside = true;
            return value < 0 ? std::numeric_limits<int32_t>::min()
                             : std::numeric_limits<int32_t>::max();
        }
        return static_cast<int32_t>(value);
    }

    // Refuses the flow when a bound fell outside; 0 otherwise.
    int check(TTPreprocessor &pre, const TTFlow &flow)
    {
        if (!outside)
            return Success;
        const std::string why = "flow " + std::to_string(flow.flowID)
                                + ": its windows reach beyond the slot numbers -2147483648.."
                                  "2147483647 that the files can carry";
        trace("INPUT_XML_PARSE_ERR:", why);
        pre.reason = why;
        return ParseError;
    }

private:
    bool outside = false;
};

void traceSequence(const std::vector<uint64_t> &values)
{
    if (!traceEnabled())
        return;
    std::ostringstream out;
    out << "vector(";
    for (size_t i = 0; i < values.size(); ++i)
        out << (i ? ", " : "") << values[i];
    out << ')';
    traceLine(out.str());
}

// The flow's talker window, narrowed to [S, E] with E < S: the record names
// the talker, and its outport when all paths leave by one.
void recordWindowFailure(TTPreprocessor &pre, const TTFlow &flow, int64_t S, int64_t E)
{
    FailureRecord &record = pre.failure;
    record.kind = FailureKind::Window;
    record.flow = flow.flowID;
    record.node = flow.paths.front().talkerID;
    record.port = flow.paths.front().outport;
    for (const DataPath &path : flow.paths) {
        if (path.outport != record.port)
            record.port = -1;
    }
    // E may lie below the 32-bit slot numbers (a listener window's end less its
    // bridges); the record keeps the lowest slot number then.
    const auto slot = [](int64_t s) {
        return int32_t(std::clamp<int64_t>(
            s, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
    };
    record.window = SlotWindow::fromStartEnd(slot(S), slot(E));
    addFailurePaths(record, flow.paths);
    InputPositions(pre.hosts, pre.switches, pre.topologyIndex).resolve(record);
}

uint64_t gcd(uint64_t a, uint64_t b)
{
    while (b != 0) {
        const uint64_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

} // namespace

int TTPreprocessor::run(std::optional<uint32_t> slotLength)
{
    *this = TTPreprocessor();
    if (const int r = readInputXml(*this, slotLength))
        return r;
    slotWarnings = slotLengthWarnings(*this);
    calcClusterCycle(*this);
    trace("clusterCycle:", clusterCycle);
    if (const int r = checkClusterCycle(*this))
        return r;
    if (const int r = checkTimeWindows(*this))
        return r;
    if (const int r = checkInstanceWindows(*this))
        return r;
    generateInstances(*this);
    traceInstanceList(TTStreamInstanceList);
    return writeHsXml(*this);
}

uint32_t calcClusterCycle(TTPreprocessor &pre)
{
    constexpr uint64_t Limit = std::numeric_limits<uint32_t>::max();
    std::vector<uint64_t> sequence;
    sequence.reserve(pre.flows.size());
    for (const TTFlow &flow : pre.flows)
        sequence.push_back(flow.period);

    // Every value of the pairwise rounds below divides the lcm of all periods,
    // and the last round's value is that lcm. So without a trace to show the
    // rounds, one pass over the periods gives the same cycle, and the same
    // refusal when it exceeds 32 bits.
    if (!traceEnabled()) {
        uint64_t cycle = sequence.empty() ? 0 : sequence.front();
        for (size_t i = 1; i < sequence.size() && cycle <= Limit; ++i)
            cycle = cycle / gcd(cycle, sequence[i]) * sequence[i];
        pre.clusterCycle = cycle;
        return static_cast<uint32_t>(cycle);
    }

    traceSequence(sequence);
    // The first value above 32 bits is kept as the cycle for checkClusterCycle
    // to refuse.
    while (sequence.size() > 1) {
        for (size_t i = 0; i + 1 < sequence.size(); ++i) {
            const uint64_t a = sequence[i];
            const uint64_t b = sequence[i + 1];
            sequence[i] = a / gcd(a, b) * b;
            if (sequence[i] > Limit) {
                pre.clusterCycle = sequence[i];
                return 0;
            }
        }
        sequence.pop_back();
        traceSequence(sequence);
    }
    pre.clusterCycle = sequence.empty() ? 0 : sequence.front();
    return static_cast<uint32_t>(pre.clusterCycle);
}

int checkClusterCycle(TTPreprocessor &pre)
{
    const auto refuse = [&pre](std::string why) {
        trace("INPUT_XML_PARSE_ERR:", why);
        pre.reason = std::move(why);
        return ParseError;
    };
    if (pre.clusterCycle > std::numeric_limits<uint32_t>::max())
        return refuse("the cluster cycle of the flow periods exceeds 4294967295 microseconds");
    uint64_t total = 0;
    uint64_t hops = 0;
    for (const TTFlow &flow : pre.flows) {
        const uint64_t count = pre.clusterCycle / flow.period;
        if (count > MaxInstancesPerFlow)
            return refuse("flow " + std::to_string(flow.flowID) + " has " + std::to_string(count)
                          + " instances in the cluster cycle of " + std::to_string(pre.clusterCycle)
                          + " microseconds; at most 65536 are possible");
        total += count;
        uint64_t perInstance = 0;
        for (const DataPath &path : flow.paths)
            perInstance += path.bridges.size() + 2;
        hops += count * perInstance;
    }
    if (total > MaxInstances)
        return refuse("the flows have " + std::to_string(total)
                      + " instances in the cluster cycle of " + std::to_string(pre.clusterCycle)
                      + " microseconds; at most " + std::to_string(MaxInstances)
                      + " can be planned");
    if (hops > MaxHops)
        return refuse("the " + std::to_string(total) + " instances of the flows have "
                      + std::to_string(hops)
                      + " hops on their paths (talkers, bridges and listeners); at most "
                      + std::to_string(MaxHops) + " can be planned");
    return Success;
}

int checkTimeWindows(TTPreprocessor &pre)
{
    const int64_t B = pre.bufferBound;

    // Listener narrowing: at least one slot and at most B slots per switch.
    for (TTFlow &flow : pre.flows) {
        SlotNumbers fit;
        for (DataPath &path : flow.paths) {
            const int64_t n = int64_t(path.bridges.size());
            path.rxWin.end = fit(std::min<int64_t>(path.rxWin.end, path.txWin.end + B * n));
            path.rxWin.start = fit(std::max<int64_t>(path.rxWin.start, path.txWin.start + n));
        }
        if (const int r = fit.check(pre, flow))
            return r;
    }

    // Talker window, tightened by every listener of the flow.
    for (TTFlow &flow : pre.flows) {
        if (flow.paths.empty())
            continue;
        int64_t S = std::numeric_limits<int32_t>::min();
        int64_t E = std::numeric_limits<int32_t>::max();
        for (const DataPath &path : flow.paths) {
            const int64_t n = int64_t(path.bridges.size());
            S = std::max({S, int64_t(path.txWin.start), path.rxWin.start - B * n});
            E = std::min({E, int64_t(path.txWin.end), path.rxWin.end - n});
        }
        if (E < S) {
            trace(S, E);
            trace("TIMEWINDOW_UNREASONABLE");
            pre.reason = "flow " + std::to_string(flow.flowID)
                         + ": the talker window narrowed by its listeners is empty (slots "
                         + std::to_string(S) + " to " + std::to_string(E) + ")";
            recordWindowFailure(pre, flow, S, E);
            return Unschedulable;
        }
        // Both lie within the talker window, which is 32-bit.
        for (DataPath &path : flow.paths) {
            path.txWin.start = int32_t(S);
            path.txWin.end = int32_t(E);
        }
    }

    // Bridge windows along each path.
    for (TTFlow &flow : pre.flows) {
        SlotNumbers fit;
        for (DataPath &path : flow.paths) {
            const SlotWindow r = path.rxWin;
            const SlotWindow t = path.txWin;
            const int64_t n = int64_t(path.bridges.size());
            for (int64_t i = 0; i < n; ++i) {
                SlotWindow &win = path.bridges[size_t(i)].win;
                const int64_t after = n - 1 - i;
                if (i == 0) {
                    win.start = fit(std::max<int64_t>(r.start - B * after, t.start + int64_t(1)));
                    win.end = fit(std::min<int64_t>(r.end - after, t.end + B));
                } else {
                    const SlotWindow &previous = path.bridges[size_t(i - 1)].win;
                    win.start
                        = fit(std::max<int64_t>(r.start - B * after, previous.start + int64_t(1)));
                    win.end = fit(std::min<int64_t>(r.end - after, previous.end + int64_t(4)));
                }
            }
        }
        if (const int r = fit.check(pre, flow))
            return r;
    }

    // A switch hop shared by several paths of a flow: the hop of each path is
    // narrowed by the same hop of the paths from it onward. The bridges a path
    // narrows come before the paths they are narrowed by, and intersection
    // neither depends on order nor changes a window twice, so each hop of path
    // p ends as the intersection of its windows over paths p onward (and over
    // the hop's repeats within a path): one pass from the last path back.
    std::unordered_map<uint32_t, SlotWindow> onward;
    for (TTFlow &flow : pre.flows) {
        onward.clear();
        for (size_t p = flow.paths.size(); p-- > 0;) {
            std::vector<BridgeHop> &bridges = flow.paths[p].bridges;
            for (const BridgeHop &b : bridges) {
                const uint32_t key = uint32_t(b.nodeID) << 16 | b.outport;
                const auto [it, fresh] = onward.emplace(key, b.win);
                if (!fresh) {
                    it->second.end = std::min(it->second.end, b.win.end);
                    it->second.start = std::max(it->second.start, b.win.start);
                }
            }
            for (BridgeHop &b : bridges)
                b.win = onward.at(uint32_t(b.nodeID) << 16 | b.outport);
        }
    }
    return Success;
}

int checkInstanceWindows(TTPreprocessor &pre)
{
    for (const TTFlow &flow : pre.flows) {
        const uint64_t count = pre.clusterCycle / flow.period;
        const int64_t shift = count == 0 ? 0 : int64_t(count - 1) * (flow.period / pre.slotLen);
        SlotNumbers fit;
        const auto shifted = [&](const SlotWindow &w) {
            fit(int64_t(w.start) + shift);
            fit(int64_t(w.end) + shift);
        };
        for (const DataPath &path : flow.paths) {
            shifted(path.txWin);
            for (const BridgeHop &bridge : path.bridges)
                shifted(bridge.win);
            shifted(path.rxWin);
        }
        if (const int r = fit.check(pre, flow))
            return r;
    }
    return Success;
}

void generateInstances(TTPreprocessor &pre)
{
    size_t total = 0;
    for (const TTFlow &flow : pre.flows)
        total += size_t(pre.clusterCycle / flow.period);
    pre.TTStreamInstanceList.reserve(total);

    for (const TTFlow &flow : pre.flows) {
        const uint64_t count = pre.clusterCycle / flow.period;
        const uint32_t periodSlots = flow.period / pre.slotLen;
        for (uint64_t seq = 0; seq < count; ++seq) {
            // Fits: checkInstanceWindows saw the last instance's windows.
            const int64_t shift = int64_t(seq) * periodSlots;
            const auto shifted = [shift](SlotWindow &w) {
                w.start = int32_t(w.start + shift);
                w.end = int32_t(w.end + shift);
            };
            TTStreamInstance instance;
            instance.flowID = flow.flowID;
            instance.vlid = flow.vlid;
            instance.size = flow.size;
            instance.period = periodSlots;
            instance.seq = static_cast<uint16_t>(seq);
            instance.paths = flow.paths;
            for (DataPath &path : instance.paths) {
                shifted(path.txWin);
                for (BridgeHop &bridge : path.bridges)
                    shifted(bridge.win);
                shifted(path.rxWin);
            }
            pre.TTStreamInstanceList.push_back(std::move(instance));
        }
    }
}

void traceInstanceList(const std::vector<TTStreamInstance> &instances)
{
    if (!traceEnabled())
        return;
    trace("print TTStreamInstanceList");
    for (const TTStreamInstance &instance : instances) {
        trace("flowID:", instance.flowID);
        trace("seq:", instance.seq);
        for (const DataPath &path : instance.paths) {
            trace("  talker  :", path.talkerID, path.outport);
            trace("    talker schedtxwin:", path.txWin.start, path.txWin.end);
            for (const BridgeHop &bridge : path.bridges) {
                trace("  bridge  :", bridge.nodeID, bridge.outport);
                trace("    bridge schedtxwin:", bridge.win.start, bridge.win.end);
            }
            trace("  listener:", path.listenerID, path.inport);
            trace("    listener schedrxwin:", path.rxWin.start, path.rxWin.end);
        }
    }
    trace("-----------------------");
    trace("");
}

int writeHsXml(TTPreprocessor &pre)
{
    const std::string file = outputFilePath(HsFileName, pre.reason);
    if (file.empty())
        return WriteError;
    HsFile hs;
    hs.slotLen = pre.slotLen;
    hs.schedCycle = static_cast<uint32_t>(pre.clusterCycle);
    // The list is lent to the file record and taken back, not copied.
    hs.instances = std::move(pre.TTStreamInstanceList);
    const int written = writeHsFile(file, hs, pre.reason);
    pre.TTStreamInstanceList = std::move(hs.instances);
    return written;
}

} // namespace vivivu
