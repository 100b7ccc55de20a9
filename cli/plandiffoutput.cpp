/*
 * Renders one PlanDiff in two forms, as lines for a reader and as a single JSON object. Both
 * public functions only read the diff, build their result in a string stream and return it, so
 * printing is left to the caller. Entries keep the order of the diff's own lists; nothing is
 * sorted here. The text leaves out a cycle or slot length that did not change, while the JSON
 * object has the same keys for every diff.
 */
#include "plandiffoutput.h"

#include "core/jsonwriter.h"

#include <optional>
#include <sstream>

namespace {

using vivivu::JsonWriter;

std::string instanceText(int32_t flow, int32_t seq)
{
    return "flow " + std::to_string(flow) + " seq " + std::to_string(seq);
}

// A side without a latency reads "none", so flow 3 going from 250 to no value ends in "250 us ->
// none".
std::string latencyText(const std::optional<int64_t> &us)
{
    return us ? std::to_string(*us) + " us" : std::string("none");
}

// The pointer to member lets one loop sum either the added or the removed lists. It counts entries
// per port: an instance added on two ports gives 2. Moves have another element type and cannot be
// summed here; their figure comes from movedInstances().
size_t count(const vivivu::PlanDiff &diff,
             std::vector<vivivu::InstanceSlot> vivivu::PortChanges::*list)
{
    size_t n = 0;
    for (const vivivu::PortChanges &port : diff.ports)
        n += (port.*list).size();
    return n;
}

// The position in the array is all that tells the two values apart: before comes first, after
// second. A cycle going from 1000 to 2000 becomes the array 1000, 2000.
void pair(JsonWriter &json, const char *key, int64_t before, int64_t after)
{
    json.key(key);
    json.beginArray(JsonWriter::Layout::Inline);
    json.number(before);
    json.number(after);
    json.endArray();
}

void instanceSlots(JsonWriter &json, const char *key, const std::vector<vivivu::InstanceSlot> &list)
{
    json.key(key);
    json.beginArray();
    for (const vivivu::InstanceSlot &instance : list) {
        json.beginObject(JsonWriter::Layout::Inline);
        json.key("flow");
        json.number(instance.flow);
        json.key("seq");
        json.number(instance.seq);
        json.key("slot");
        json.number(instance.slot);
        json.endObject();
    }
    json.endArray();
}

// The test is for presence, not value, so a latency of 0 is written as the number 0. A missing one
// still gets its key, with null, which lets a script read both keys in each entry.
void latencyOrNull(JsonWriter &json, const char *key, const std::optional<int64_t> &us)
{
    json.key(key);
    if (us)
        json.number(*us);
    else
        json.null();
}

} // namespace

std::string planDiffText(const vivivu::PlanDiff &diff)
{
    std::ostringstream out;
    for (const vivivu::PortChanges &port : diff.ports) {
        out << "node " << port.node << " port " << port.port << '\n';
        for (const vivivu::InstanceSlot &added : port.added)
            out << "  added   " << instanceText(added.flow, added.seq) << " in slot " << added.slot
                << '\n';
        for (const vivivu::InstanceSlot &removed : port.removed)
            out << "  removed " << instanceText(removed.flow, removed.seq) << " from slot "
                << removed.slot << '\n';
        for (const vivivu::SlotMove &move : port.moved)
            out << "  moved   " << instanceText(move.flow, move.seq) << " from slot " << move.from
                << " to " << move.to << '\n';
    }
    // Cycle and slot length belong to the whole plan, so they follow the ports and appear only
    // when they differ.
    if (diff.cycleBefore != diff.cycleAfter)
        out << "cycle " << diff.cycleBefore << " us -> " << diff.cycleAfter << " us\n";
    if (diff.slotLenBefore != diff.slotLenAfter)
        out << "slot length " << diff.slotLenBefore << " us -> " << diff.slotLenAfter << " us\n";
    for (const vivivu::FlowLatencyChange &change : diff.latency)
        out << "latency of flow " << change.flow << ": " << latencyText(change.beforeUs) << " -> "
            << latencyText(change.afterUs) << '\n';
    // equal() alone chooses the last line; the counts are not consulted for it.
    if (diff.equal()) {
        out << "the plans are equal\n";
    } else {
        // Two ports with one added entry each, and nothing else, give "ports touched: 2, instances
        // added: 2, removed: 0, moved: 0".
        out << "ports touched: " << diff.ports.size()
            << ", instances added: " << count(diff, &vivivu::PortChanges::added)
            << ", removed: " << count(diff, &vivivu::PortChanges::removed)
            << ", moved: " << diff.movedInstances() << '\n';
    }
    return out.str();
}

std::string planDiffJson(const vivivu::PlanDiff &diff)
{
    std::ostringstream out;
    JsonWriter json(out);
    json.beginObject();
    json.key("equal");
    json.boolean(diff.equal());
    // Both pairs are written even when their two values are the same, unlike in the text form.
    pair(json, "cycle_us", diff.cycleBefore, diff.cycleAfter);
    pair(json, "slot_us", diff.slotLenBefore, diff.slotLenAfter);
    json.key("ports");
    json.beginArray();
    for (const vivivu::PortChanges &port : diff.ports) {
        json.beginObject();
        json.key("node");
        json.number(port.node);
        json.key("port");
        json.number(port.port);
        instanceSlots(json, "added", port.added);
        instanceSlots(json, "removed", port.removed);
        json.key("moved");
        json.beginArray();
        for (const vivivu::SlotMove &move : port.moved) {
            json.beginObject(JsonWriter::Layout::Inline);
            json.key("flow");
            json.number(move.flow);
            json.key("seq");
            json.number(move.seq);
            json.key("from");
            json.number(move.from);
            json.key("to");
            json.number(move.to);
            json.endObject();
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.key("ports_touched");
    // size() is unsigned; the cast passes the signed 64-bit type that the writer is also given for
    // the cycle and the latencies.
    json.number(int64_t(diff.ports.size()));
    json.key("instances_moved");
    json.number(int64_t(diff.movedInstances()));
    json.key("latency");
    json.beginArray();
    for (const vivivu::FlowLatencyChange &change : diff.latency) {
        json.beginObject(JsonWriter::Layout::Inline);
        json.key("flow");
        json.number(change.flow);
        latencyOrNull(json, "before_us", change.beforeUs);
        latencyOrNull(json, "after_us", change.afterUs);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    // The writer puts its output into `out`, so it is finished before the string is taken;
    // anything it wrote later would be missing from the result.
    json.finish();
    return out.str();
}
