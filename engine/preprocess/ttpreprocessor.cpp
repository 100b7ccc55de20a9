#include "preprocess/ttpreprocessor.h"

#include "core/resultcodes.h"
#include "core/tracesink.h"
#include "core/workingfiles.h"
#include "io/hsxml.h"
#include "preprocess/inputmodel.h"

#include <algorithm>
#include <limits>
#include <sstream>

namespace vivivu {

namespace {

// Window arithmetic is signed 32-bit; computing in 64 bits and narrowing keeps
// the wrap-around of 32-bit arithmetic without undefined behaviour.
int32_t i32(int64_t value)
{
    return static_cast<int32_t>(value);
}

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

int TTPreprocessor::run()
{
    *this = TTPreprocessor();
    if (const int r = readInputXml(*this))
        return r;
    calcClusterCycle(*this);
    trace("clusterCycle:", clusterCycle);
    if (const int r = checkClusterCycle(*this))
        return r;
    if (const int r = checkTimeWindows(*this))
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
    for (const TTFlow &flow : pre.flows) {
        const uint64_t count = pre.clusterCycle / flow.period;
        if (count > MaxInstancesPerFlow)
            return refuse("flow " + std::to_string(flow.flowID) + " has " + std::to_string(count)
                          + " instances in the cluster cycle of " + std::to_string(pre.clusterCycle)
                          + " microseconds; at most 65536 are possible");
        total += count;
    }
    if (total > MaxInstances)
        return refuse("the flows have " + std::to_string(total)
                      + " instances in the cluster cycle of " + std::to_string(pre.clusterCycle)
                      + " microseconds; at most " + std::to_string(MaxInstances)
                      + " can be planned");
    return Success;
}

int checkTimeWindows(TTPreprocessor &pre)
{
    const int64_t B = pre.bufferBound;

    // Listener narrowing: at least one slot and at most B slots per switch.
    for (TTFlow &flow : pre.flows) {
        for (DataPath &path : flow.paths) {
            const int64_t n = int64_t(path.bridges.size());
            path.rxWin.end = std::min(path.rxWin.end, i32(path.txWin.end + B * n));
            path.rxWin.start = std::max(path.rxWin.start, i32(path.txWin.start + n));
        }
    }

    // Talker window, tightened by every listener of the flow.
    for (TTFlow &flow : pre.flows) {
        if (flow.paths.empty())
            continue;
        int32_t S = std::numeric_limits<int32_t>::min();
        int32_t E = std::numeric_limits<int32_t>::max();
        for (const DataPath &path : flow.paths) {
            const int64_t n = int64_t(path.bridges.size());
            S = std::max(S, std::max(path.txWin.start, i32(path.rxWin.start - B * n)));
            E = std::min(E, std::min(path.txWin.end, i32(path.rxWin.end - n)));
        }
        if (E < S) {
            trace(S, E);
            trace("TIMEWINDOW_UNREASONABLE");
            pre.reason = "flow " + std::to_string(flow.flowID)
                         + ": the talker window narrowed by its listeners is empty (slots "
                         + std::to_string(S) + " to " + std::to_string(E) + ")";
            return Unschedulable;
        }
        for (DataPath &path : flow.paths) {
            path.txWin.start = S;
            path.txWin.end = E;
        }
    }

    // Bridge windows along each path.
    for (TTFlow &flow : pre.flows) {
        for (DataPath &path : flow.paths) {
            const SlotWindow r = path.rxWin;
            const SlotWindow t = path.txWin;
            const int64_t n = int64_t(path.bridges.size());
            for (int64_t i = 0; i < n; ++i) {
                SlotWindow &win = path.bridges[size_t(i)].win;
                const int64_t after = n - 1 - i;
                if (i == 0) {
                    win.start = std::max(i32(r.start - B * after), i32(t.start + 1));
                    win.end = std::min(i32(r.end - after), i32(t.end + B));
                } else {
                    const SlotWindow &previous = path.bridges[size_t(i - 1)].win;
                    win.start = std::max(i32(r.start - B * after), i32(previous.start + 1));
                    win.end = std::min(i32(r.end - after), i32(previous.end + 4));
                }
            }
        }
    }

    // A switch hop shared by several paths of a flow: the hop of each path is
    // narrowed by the same hop of the paths from it onward.
    for (TTFlow &flow : pre.flows) {
        for (size_t p = 0; p < flow.paths.size(); ++p) {
            for (BridgeHop &b : flow.paths[p].bridges) {
                for (size_t q = p; q < flow.paths.size(); ++q) {
                    for (const BridgeHop &c : flow.paths[q].bridges) {
                        if (c.nodeID != b.nodeID || c.outport != b.outport)
                            continue;
                        b.win.end = std::min(b.win.end, c.win.end);
                        b.win.start = std::max(b.win.start, c.win.start);
                    }
                }
            }
        }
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
        const uint32_t periodSlots = flow.period / SlotLength;
        for (uint64_t seq = 0; seq < count; ++seq) {
            const int32_t shift = i32(int64_t(seq) * periodSlots);
            const auto shifted = [shift](SlotWindow &w) {
                w.start = i32(int64_t(w.start) + shift);
                w.end = i32(int64_t(w.end) + shift);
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
    hs.slotLen = SlotLength;
    hs.schedCycle = static_cast<uint32_t>(pre.clusterCycle);
    // The list is lent to the file record and taken back, not copied.
    hs.instances = std::move(pre.TTStreamInstanceList);
    const int written = writeHsFile(file, hs, pre.reason);
    pre.TTStreamInstanceList = std::move(hs.instances);
    return written;
}

} // namespace vivivu
