/*
 * Builds the YANG JSON text by streaming keys and values through one JsonWriter into a string
 * stream. gclYangJson opens the outer objects and the interface array, and for each port the
 * helpers add the class table and the gate parameter table inside the open bridge-port object.
 * Each helper closes what it opened, so the nesting rests on matching begin and end calls in
 * order. cycleFraction also serves the XML form for its cycle times.
 */
#include "gcl/gcltexts.h"

#include "core/jsonwriter.h"

#include <sstream>

namespace vivivu {

CycleFraction cycleFraction(int64_t cycleNs)
{
    // In nanoseconds while that fits; a plan's cycle is whole microseconds, and
    // those always fit.
    if (cycleNs <= LargestGateInterval)
        return {cycleNs, 1000000000};
    // The division drops what is below a microsecond, so it is exact only for whole microseconds:
    // 5000000000 ns gives 5000000 / 1000000.
    return {cycleNs / 1000, 1000000};
}

namespace {

void fraction(JsonWriter &json, const char *name, const CycleFraction &f)
{
    json.key(name);
    json.beginObject(JsonWriter::Layout::Inline);
    json.key("numerator");
    json.number(f.numerator);
    json.key("denominator");
    json.number(f.denominator);
    json.endObject();
}

void trafficClassTable(JsonWriter &json, int classes)
{
    json.key("traffic-class");
    json.beginObject();
    json.key("traffic-class-table");
    json.beginObject();
    json.key("number-of-traffic-classes");
    json.number(classes);
    for (int priority = 0; priority < 8; ++priority) {
        json.key("priority" + std::to_string(priority));
        json.number(trafficClassOfPriority(priority, classes));
    }
    json.endObject();
    json.endObject();
}

void gateParameterTable(JsonWriter &json, const GateControlLists &lists, const PortGateList &port)
{
    const GclOptions &options = lists.options;
    json.key("ieee802-dot1q-sched-bridge:gate-parameter-table");
    json.beginObject();
    json.key("gate-enabled");
    json.boolean(true);
    json.key("admin-gate-states");
    // One bit per class, all set, so this state has the gates open: 8 classes give 255, 3 give 7.
    json.number((1 << options.classes) - 1);
    json.key("admin-control-list");
    json.beginObject();
    json.key("gate-control-entry");
    json.beginArray();
    for (size_t i = 0; i < port.entries.size(); ++i) {
        json.beginObject(JsonWriter::Layout::Inline);
        json.key("index");
        json.number(int64_t(i));
        json.key("operation-name");
        json.text("ieee802-dot1q-sched:set-gate-states");
        json.key("gate-states-value");
        json.number(port.entries[i].gates);
        json.key("time-interval-value");
        json.number(port.entries[i].intervalNs);
        json.endObject();
    }
    json.endArray();
    json.endObject();
    fraction(json, "admin-cycle-time", cycleFraction(lists.cycleNs));
    json.key("admin-cycle-time-extension");
    json.number(0);
    json.key("admin-base-time");
    json.beginObject(JsonWriter::Layout::Inline);
    json.key("seconds");
    // RFC 7951 writes 64-bit integers as strings, so the seconds are text while the 32-bit
    // nanoseconds stay a number.
    json.text(std::to_string(options.baseSeconds));
    json.key("nanoseconds");
    json.number(options.baseNanoseconds);
    json.endObject();
    json.key("config-change");
    json.boolean(true);
    json.key("supported-list-max");
    json.number(options.maxEntries);
    json.key("supported-interval-max");
    json.number(options.maxIntervalNs);
    // The plan's own cycle is given as the largest supported one, so this equals admin-cycle-time.
    fraction(json, "supported-cycle-max", cycleFraction(lists.cycleNs));
    json.endObject();
}

} // namespace

std::string gclYangJson(const GateControlLists &lists, const GatePorts &ports)
{
    std::ostringstream out;
    JsonWriter json(out);
    json.beginObject();
    json.key("ietf-interfaces:interfaces");
    json.beginObject();
    json.key("interface");
    json.beginArray();
    for (const PortGateList *port : ports) {
        json.beginObject();
        json.key("name");
        json.text(port->interfaceName);
        json.key("type");
        json.text("iana-if-type:ethernetCsmacd");
        json.key("enabled");
        json.boolean(true);
        // A name carries its module's prefix where the module changes from the parent's; names
        // below without one, such as traffic-class, stay in the bridge module.
        json.key("ieee802-dot1q-bridge:bridge-port");
        json.beginObject();
        trafficClassTable(json, lists.options.classes);
        gateParameterTable(json, lists, *port);
        json.endObject();
        json.endObject();
    }
    json.endArray();
    json.endObject();
    json.endObject();
    json.finish();
    return out.str();
}

} // namespace vivivu
