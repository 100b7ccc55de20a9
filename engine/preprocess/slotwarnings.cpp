/*
 * Finds flows that can be planned but sit badly with the slot length, and words a warning for each
 * case. slotLengthWarnings walks the flows of a model already built, adding first the period
 * warning and then the frame warning, so a flow gives at most two lines. The model is only read,
 * and its slotLen must not be 0, as periods are divided by it.
 */
#include "preprocess/slotwarnings.h"

#include "core/reasonwording.h"
#include "core/warninglines.h"
#include "preprocess/ttpreprocessor.h"

#include <unordered_map>

namespace vivivu {

namespace {

using NodeNames = std::unordered_map<uint16_t, std::string>;

// A duration of `nanoseconds` in microseconds, with the decimals it needs.
std::string microsecondsText(uint64_t nanoseconds)
{
    std::string text = std::to_string(nanoseconds / 1000);
    if (const uint64_t fraction = nanoseconds % 1000) {
        std::string digits = std::to_string(fraction);
        // Zeros lost in the conversion are put back before the trailing ones go: 123040 ns leaves
        // 40, which becomes 040 and then 04, giving 123.04.
        digits.insert(0, 3 - digits.size(), '0');
        while (digits.back() == '0')
            digits.pop_back();
        text += '.' + digits;
    }
    return text;
}

std::string periodWarning(const TTFlow &flow, uint32_t slotLen)
{
    // The drift is the remainder: a period of 500 us with slots of 200 us gives 100 us per period.
    return "warning: flow " + std::to_string(flow.flowID) + ": period "
           + std::to_string(flow.period) + " us is not a multiple of the slot length "
           + std::to_string(slotLen) + " us; its instances drift by "
           + std::to_string(flow.period % slotLen) + " us per period";
}

// The first link of the flow's paths, from the talker on, at whose bandwidth
// the frame takes longer than a slot; empty when it fits everywhere.
std::string frameWarning(const TTPreprocessor &pre, const TTFlow &flow, const NodeNames &names)
{
    // Widened to 64 bits before the sum, so the products below have room.
    const uint64_t bits = (uint64_t(flow.size) + EthernetOverheadBytes) * 8;
    const auto nodeName = [&names](uint16_t node) {
        const auto found = names.find(node);
        return found == names.end() ? std::to_string(node) : quotedText(found->second);
    };
    for (const DataPath &path : flow.paths) {
        std::vector<uint16_t> nodes{path.talkerID};
        for (const BridgeHop &bridge : path.bridges)
            nodes.push_back(bridge.nodeID);
        nodes.push_back(path.listenerID);
        for (size_t i = 0; i + 1 < nodes.size(); ++i) {
            // The last link between the two nodes is also the one that decided the ports of the
            // path, so the bandwidth belongs to the same entry.
            const long index = pre.topologyIndex.lastLink(nodes[i], nodes[i + 1]);
            if (index < 0)
                continue;
            // Bandwidth is 0 when its text was no number or out of range; such a link is skipped,
            // which also keeps the division below from dividing by 0. The comparison multiplies
            // instead of dividing, so nothing is rounded: slots of 200 us at 100 Mbps hold exactly
            // 20000 bits.
            const uint64_t megabits = pre.links[size_t(index)].bandwidth;
            // bits / megabits is the time in microseconds.
            if (megabits == 0 || bits <= uint64_t(pre.slotLen) * megabits)
                continue;
            // Rounded up to the next nanosecond, so the time shown is never equal to the slot
            // length it is said to exceed: 3008 bits at 3000 Mbps give 1003 ns.
            const uint64_t nanoseconds = (bits * 1000 + megabits - 1) / megabits;
            return "warning: flow " + std::to_string(flow.flowID) + ": a frame of "
                   + std::to_string(flow.size) + " bytes and "
                   + std::to_string(EthernetOverheadBytes) + " of Ethernet overhead takes "
                   + microsecondsText(nanoseconds) + " us at " + std::to_string(megabits)
                   + " Mbps on the link from " + nodeName(nodes[i]) + " to "
                   + nodeName(nodes[i + 1]) + ", longer than the slot length "
                   + std::to_string(pre.slotLen) + " us";
        }
    }
    return {};
}

} // namespace

std::vector<std::string> slotLengthWarnings(const TTPreprocessor &pre)
{
    // Built once for all flows; a node without an entry would appear by its number.
    NodeNames names;
    for (const HostInfo &host : pre.hosts)
        names.emplace(host.nodeID, host.hostname);
    for (const SwitchInfo &sw : pre.switches)
        names.emplace(sw.nodeID, sw.switchname);

    std::vector<std::string> warnings;
    for (const TTFlow &flow : pre.flows) {
        if (flow.period % pre.slotLen != 0)
            warnings.push_back(periodWarning(flow, pre.slotLen));
        std::string frame = frameWarning(pre, flow, names);
        if (!frame.empty())
            warnings.push_back(std::move(frame));
    }
    return warnings;
}

std::vector<std::string> firstSlotWarnings(const std::vector<std::string> &warnings, size_t lines)
{
    return firstWarningLines(warnings, lines, "of the slot length");
}

} // namespace vivivu
