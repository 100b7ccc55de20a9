/*
 * Turns one JSON text into the nodes, links and streams of an ImportedNetwork. Devices are read
 * first, then switches, ports and flows, because each stage looks up names and node numbers that
 * the earlier ones stored in shared tables. A failure ends the reading and leaves its reason in
 * the JsonFields member, from which the entry function copies it; the network may by then be
 * partly filled. Values taken from defaults are gathered in a set along the way and reach the
 * report only when the whole reading has succeeded.
 */
#include "import/tsnschedreader.h"

#include "import/jsonfields.h"
#include "import/nodenames.h"
#include "import/shortestroutes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

namespace vivivu {

namespace {

using nlohmann::json;

// Stands in when neither a port nor its switch gives a speed. It is already in Mbps and so passes
// through no unit table.
constexpr int64_t DefaultPortSpeedMbps = 1000;

// Nanoseconds per unit of a time field.
const std::map<std::string, double> TimeUnits{
    {"ns", 1}, {"us", 1e3}, {"µs", 1e3}, {"ms", 1e6}, {"s", 1e9}};
// Mbps per unit of a port speed.
const std::map<std::string, double> SpeedUnits{{"byte/us", 8},
                                               {"bytes/us", 8},
                                               {"bit/us", 1},
                                               {"bits/us", 1},
                                               {"byte/ns", 8000},
                                               {"bit/ns", 1000},
                                               {"Mbps", 1},
                                               {"Gbps", 1000},
                                               {"Mbit/s", 1},
                                               {"Gbit/s", 1000}};
// Bytes per unit of a packet size.
const std::map<std::string, double> SizeUnits{
    {"byte", 1}, {"bytes", 1}, {"B", 1}, {"bit", 0.125}, {"bits", 0.125}};

// A value in the file and where it is.
struct JsonPlace
{
    // Null means that there is no such place. scaled() tests this for the fallback only, so its
    // first place must have an object.
    const json *object = nullptr;
    std::string path;
};

// A field with a unit: its …Unit field names the unit, and a source device or
// switch may give a default… value for it.
struct ScaledField
{
    // The unit field's name is built from this key even when the value comes from the fallback: a
    // defaultPortSpeed of a switch is scaled by the portSpeedUnit of that switch.
    const char *key;
    const char *fallbackKey;
    const std::map<std::string, double> &units;
    const char *defaultUnit;
};

// A portSpeed of 125 without a unit is 125 byte/us, and the factor 8 makes it 1000 Mbps.
const ScaledField PortSpeed{"portSpeed", "defaultPortSpeed", SpeedUnits, "byte/us"};
const ScaledField PacketPeriodicity{
    "packetPeriodicity", "defaultPacketPeriodicity", TimeUnits, "us"};
// The size may be fractional after scaling: 12000 bit give 1500 bytes, but 100 bit give 12.5,
// which readFlow refuses.
const ScaledField PacketSize{"packetSize", "defaultPacketSize", SizeUnits, "byte"};
const ScaledField FirstSendingTime{"firstSendingTime", "defaultFirstSendingTime", TimeUnits, "us"};
const ScaledField HardConstraintTime{
    "hardConstraintTime", "defaultHardConstraintTime", TimeUnits, "us"};

// A node's number is its position in network.nodes, and devices, neighbours and rank are indexed
// by the same number. readNodes therefore has to grow them together, one entry per node, whether
// host or switch.
class TsnschedReader
{
public:
    // Keeps a reference to the network, which must outlive the reader. It must have no nodes yet,
    // since the tables here count from 0.
    TsnschedReader(const std::string &fileName, ImportedNetwork &network)
        : fields(fileName)
        , network(network)
    {}

    // Meant for one call per reader, as the tables are not reset between calls.
    bool read(const std::string &text);
    const std::string &reason() const { return fields.reason(); }
    // Being a set, it holds a pair once however often it was used: a hundred ports without any
    // speed give a single portSpeed entry.
    const std::set<std::pair<std::string, std::string>> &defaults() const { return defaultsUsed; }

private:
    bool readNodes(const json &root, const char *key, bool isSwitch);
    bool readLinks(const json &switches);
    bool readFlow(const json &flow, const std::string &path);
    bool readHops(const json &hops,
                  const std::string &path,
                  const std::vector<int> &listeners,
                  ImportedStream &stream);
    // The field's value in `where` or else in `fallback`'s default field, in
    // its unit's scale; `present` false when neither gives it.
    bool scaled(const JsonPlace &where,
                const JsonPlace &fallback,
                const ScaledField &field,
                double &value,
                bool &present);
    bool nodeNamed(const json &object, const std::string &path, const char *key, int &node);

    JsonFields fields;
    ImportedNetwork &network;
    NodeIndex nodes;
    // Points into the JSON document that read() holds, so the pointers are good only during that
    // call. Switches have a null entry, which keeps the positions equal to the node numbers.
    std::vector<const json *> devices; // the device record of each host node
    // Each link is entered at both of its ends, so routes and hops can use it in either direction.
    // Two parallel links make a neighbour appear twice.
    std::vector<std::vector<int>> neighbours;
    // Equals the node number, so devices rank before switches and, within each list, earlier
    // entries before later ones. The routing settles its ties by it.
    std::vector<int64_t> rank;
    // The fields defaulted somewhere in the file, with their values.
    std::set<std::pair<std::string, std::string>> defaultsUsed;
};

bool TsnschedReader::read(const std::string &text)
{
    // Must live until the last flow is read, because the device records are kept as pointers into
    // it.
    json root;
    if (!fields.parse(text, root) || !readNodes(root, "devices", false)
        || !readNodes(root, "switches", true))
        return false;
    // Both node lists are complete by now, so a port may name a switch that stands later in the
    // file. readNodes has already accepted this array, which is why the pointer is used without a
    // test.
    if (!readLinks(*fields.array(root, "$", "switches", true)))
        return false;
    const json *flows = fields.array(root, "$", "flows", true);
    if (!flows)
        return false;
    for (size_t i = 0; i < flows->size(); ++i) {
        const std::string path = jsonPath("$.flows", i);
        if (!(*flows)[i].is_object())
            return fields.fail(path, "a flow is an object");
        if (!readFlow((*flows)[i], path))
            return false;
    }
    return true;
}

bool TsnschedReader::readNodes(const json &root, const char *key, bool isSwitch)
{
    const json *list = fields.array(root, "$", key, true);
    if (!list)
        return false;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = jsonPath(jsonPath("$", key), i);
        const json &node = (*list)[i];
        ImportedNode imported;
        imported.isSwitch = isSwitch;
        if (!node.is_object())
            return fields.fail(path, "a node is an object");
        if (!fields.text(node, path, "name", imported.name))
            return false;
        // Taken before the node is added, so the size is the very position the node is about to
        // get.
        nodes.add(imported.name, int(network.nodes.size()));
        rank.push_back(int64_t(network.nodes.size()));
        network.nodes.push_back(imported);
        devices.push_back(isSwitch ? nullptr : &node);
        neighbours.emplace_back();
    }
    return true;
}

bool TsnschedReader::nodeNamed(const json &object,
                               const std::string &path,
                               const char *key,
                               int &node)
{
    std::string name;
    if (!fields.text(object, path, key, name))
        return false;
    // A negative number means that the name is unknown. Hosts and switches share one index, so a
    // caller that needs a host has to check the kind itself.
    node = nodes.find(name);
    if (node < 0)
        return fields.fail(jsonPath(path, key), "\"" + name + "\" names no device or switch");
    return true;
}

// The value in `where` wins, and the fallback is looked at only when that one is absent. The unit
// comes from the object that gave the value, so a flow's unit does not apply to its device's
// default. For example, packetPeriodicity 2 with packetPeriodicityUnit "ms" gives 2000000 ns.
// False means a failure with its reason set; a value found nowhere returns true with `present`
// false, and the caller decides whether that is allowed.
bool TsnschedReader::scaled(const JsonPlace &where,
                            const JsonPlace &fallback,
                            const ScaledField &field,
                            double &value,
                            bool &present)
{
    const JsonPlace *source = &where;
    std::string unitField = std::string(field.key) + "Unit";
    if (!fields.number(*where.object, where.path, field.key, value, false, &present))
        return false;
    if (!present && fallback.object) {
        if (!fields.number(
                *fallback.object, fallback.path, field.fallbackKey, value, false, &present))
            return false;
        if (present) {
            source = &fallback;
            defaultsUsed.emplace(field.key, "from " + jsonPath(fallback.path, field.fallbackKey));
        }
    }
    // Without a value the unit is not looked at, so an unknown unit alone causes no failure.
    if (!present)
        return true;
    std::string unit = field.defaultUnit;
    if (const json *given
        = fields.member(*source->object, source->path, unitField.c_str(), false)) {
        if (!given->is_string())
            return fields.fail(jsonPath(source->path, unitField.c_str()), "is not a string");
        unit = given->get<std::string>();
    }
    // Unit names are matched letter by letter, including case: "Mbps" is known, "mbps" is not.
    const auto scale = field.units.find(unit);
    if (scale == field.units.end())
        return fields.fail(jsonPath(source->path, unitField.c_str()),
                           "\"" + unit + "\" is not a unit this import knows");
    value *= scale->second;
    return true;
}

// Adds one link per connection and enters it in the neighbour lists. A port towards a host makes
// its link at once, while ports between switches are paired off by counting. Needs the node
// numbers that readNodes gave.
bool TsnschedReader::readLinks(const json &switches)
{
    // A link between two switches is listed by a port of each: the ports of a
    // switch towards another that the other has not answered yet, per pair.
    std::map<std::pair<int, int>, int> unanswered;
    // The switches were added last, so the first one's number is the node count less the switch
    // count: with 3 devices and 2 switches it is 5 - 2 = 3.
    int switchNode = int(network.nodes.size() - switches.size());
    for (size_t s = 0; s < switches.size(); ++s, ++switchNode) {
        const std::string switchPath = jsonPath("$.switches", s);
        const json *ports = fields.array(switches[s], switchPath, "ports", true);
        if (!ports)
            return false;
        for (size_t p = 0; p < ports->size(); ++p) {
            const std::string path = jsonPath(jsonPath(switchPath, "ports"), p);
            const json &port = (*ports)[p];
            if (!port.is_object())
                return fields.fail(path, "a port is an object");
            int other = 0;
            if (!nodeNamed(port, path, "connectsTo", other))
                return false;
            if (other == switchNode)
                return fields.fail(jsonPath(path, "connectsTo"), "names the port's own switch");
            double speed = 0;
            bool present = false;
            if (!scaled({&port, path}, {&switches[s], switchPath}, PortSpeed, speed, present))
                return false;
            // Checked before the rounding below, so that the conversion to an integer stays in
            // range. A speed of 0 is accepted.
            if (present && (speed < 0 || speed > LargestBandwidthMbps))
                return fields.fail(jsonPath(path, "portSpeed"),
                                   "is not a speed from 0 to a petabit per second");
            if (network.nodes[size_t(other)].isSwitch) {
                // Counts keep parallel links apart. If S1 lists two ports to S2 and S2 two to S1,
                // the ports of S1 add two links and raise the count to 2; those of S2 bring it
                // back to 0 and add none. The speed of an answering port is checked but not
                // stored: the link has that of the port listed first.
                int &answers = unanswered[{other, switchNode}];
                if (answers > 0) {
                    --answers;
                    continue;
                }
                ++unanswered[{switchNode, other}];
            }
            // Stands after the pairing, so an answering port without a speed is not reported as
            // defaulted.
            if (!present)
                defaultsUsed.emplace("portSpeed", std::to_string(DefaultPortSpeedMbps) + " Mbps");
            // Fractions of a Mbps go to the nearest whole number: 12.55 byte/us are 100.4 Mbps,
            // stored as 100.
            network.links.push_back(
                {switchNode, other, present ? std::llround(speed) : DefaultPortSpeedMbps});
            neighbours[size_t(switchNode)].push_back(other);
            neighbours[size_t(other)].push_back(switchNode);
        }
    }
    return true;
}

// Builds one stream from its ends, its times and size, and its paths. The stream joins the network
// only as the last step, so a refused flow leaves no half-filled one behind.
bool TsnschedReader::readFlow(const json &flow, const std::string &path)
{
    ImportedStream stream;
    stream.where = path;
    if (!fields.text(flow, path, "name", stream.name)
        || !nodeNamed(flow, path, "sourceDevice", stream.talker))
        return false;
    std::string type = "unicast";
    if (fields.member(flow, path, "type", false) && !fields.text(flow, path, "type", type))
        return false;
    if (type != "unicast" && type != "publish-subscribe")
        return fields.fail(jsonPath(path, "type"),
                           "\"" + type + "\" is neither unicast nor publish-subscribe");
    std::vector<int> listeners;
    if (const json *ends = fields.array(flow, path, "endDevices", false)) {
        for (size_t i = 0; i < ends->size(); ++i) {
            const std::string endPath = jsonPath(jsonPath(path, "endDevices"), i);
            if (!(*ends)[i].is_string())
                return fields.fail(endPath, "an end device is the name of a device");
            const int node = nodes.find((*ends)[i].get<std::string>());
            // The test for an unknown name comes first, since a negative number must not be used
            // as an index.
            if (node < 0 || network.nodes[size_t(node)].isSwitch || node == stream.talker)
                return fields.fail(endPath,
                                   "\"" + (*ends)[i].get<std::string>()
                                       + "\" names no device other than the source");
            // A repeated name would give the stream two paths to the same listener.
            if (std::find(listeners.begin(), listeners.end(), node) != listeners.end())
                return fields.fail(endPath,
                                   "\"" + (*ends)[i].get<std::string>() + "\" is listed twice");
            listeners.push_back(node);
        }
    } else if (!fields.reason().empty()) {
        // A null array has two causes: the field is absent, which sets no reason, or it is
        // malformed, which does. Earlier failures have already ended the reading, so a reason
        // found here belongs to this field.
        return false;
    } else {
        // Without endDevices, a single destinationDevice supplies the one listener.
        int node = 0;
        if (!nodeNamed(flow, path, "destinationDevice", node))
            return fields.fail(jsonPath(path, "endDevices"), "missing");
        listeners.push_back(node);
    }
    if (listeners.empty())
        return fields.fail(jsonPath(path, "endDevices"), "is empty");
    if (type == "unicast" && listeners.size() != 1)
        return fields.fail(jsonPath(path, "endDevices"), "a unicast flow has one end device");
    // Has to come before the defaults are looked up, because the device record of a switch is
    // null.
    if (network.nodes[size_t(stream.talker)].isSwitch)
        return fields.fail(jsonPath(path, "sourceDevice"), "names a switch, not a device");

    const json *device = devices[size_t(stream.talker)];
    // Hosts are numbered before switches, so the talker's number is also its position in the
    // file's device list.
    const std::string devicePath = jsonPath("$.devices", size_t(stream.talker));
    double period = 0;
    double size = 0;
    double first = 0;
    double deadline = 0;
    bool hasPeriod = false;
    bool hasSize = false;
    bool hasFirst = false;
    bool hasDeadline = false;
    // Times come back in ns and the size in bytes, whatever units the file used.
    if (!scaled({&flow, path}, {device, devicePath}, PacketPeriodicity, period, hasPeriod)
        || !scaled({&flow, path}, {device, devicePath}, PacketSize, size, hasSize)
        || !scaled({&flow, path}, {device, devicePath}, FirstSendingTime, first, hasFirst)
        || !scaled({&flow, path}, {device, devicePath}, HardConstraintTime, deadline, hasDeadline))
        return false;
    if (!hasPeriod)
        return fields.fail(jsonPath(path, "packetPeriodicity"),
                           "missing (and no defaultPacketPeriodicity of its source device)");
    if (!hasSize)
        return fields.fail(jsonPath(path, "packetSize"),
                           "missing (and no defaultPacketSize of its source device)");
    if (size != std::floor(size))
        return fields.fail(jsonPath(path, "packetSize"), "is not a whole number of bytes");
    stream.periodNs = wholeNanoseconds(period);
    stream.sizeBytes = int64_t(size);
    // The lower bound goes up and the upper bounds go down, so that rounding does not widen a
    // window: a first sending time of 1.5 ns becomes 2, a deadline of 1.5 ns becomes 1.
    stream.sendLowNs = nanosecondsUp(first);
    stream.sendHighNs = nanosecondsDown(period);
    stream.receiveHighNs = nanosecondsDown(hasDeadline ? deadline : period);
    if (!hasDeadline)
        defaultsUsed.emplace("hardConstraintTime", "the period");

    // An empty hops list still counts as given and is not replaced by a computed route.
    if (const json *hops = fields.array(flow, path, "hops", false)) {
        if (!readHops(*hops, jsonPath(path, "hops"), listeners, stream))
            return false;
    } else if (!fields.reason().empty()) {
        return false;
    } else {
        // One computation from the talker serves all listeners of the flow.
        const ShortestRoutes routes(neighbours, rank, stream.talker);
        for (const int listener : listeners) {
            stream.paths.push_back(routes.to(listener));
            // A missing route does not end the import. The stream is kept with an empty path and a
            // text that names the last listener without a route.
            if (stream.paths.back().empty())
                stream.notExpressible = "no route from " + network.nodes[size_t(stream.talker)].name
                                        + " to " + network.nodes[size_t(listener)].name;
        }
    }
    network.streams.push_back(std::move(stream));
    return true;
}

// Records for each node the one it is reached from, then walks back from each listener to the
// talker. With talker A and the hops S1 to B and A to S1, the first pass skips S1 to B and joins A
// to S1, and the second joins S1 to B. Listener B then gives B, S1, A, stored reversed as A, S1,
// B.
bool TsnschedReader::readHops(const json &hops,
                              const std::string &path,
                              const std::vector<int> &listeners,
                              ImportedStream &stream)
{
    // The talker counts as reached from the start, so a hop that leads back into it is refused
    // like any second arrival.
    std::map<int, int> reachedFrom{{stream.talker, -1}};
    // Hops may come in any order: join them until no more join.
    std::vector<std::pair<int, int>> pending;
    for (size_t i = 0; i < hops.size(); ++i) {
        const std::string hopPath = jsonPath(path, i);
        if (!hops[i].is_object())
            return fields.fail(hopPath, "a hop is an object");
        int from = 0;
        int to = 0;
        if (!nodeNamed(hops[i], hopPath, "currentNodeName", from)
            || !nodeNamed(hops[i], hopPath, "nextNodeName", to))
            return false;
        const std::vector<int> &next = neighbours[size_t(from)];
        if (std::find(next.begin(), next.end(), to) == next.end())
            return fields.fail(hopPath,
                               "no link joins " + network.nodes[size_t(from)].name + " and "
                                   + network.nodes[size_t(to)].name);
        pending.emplace_back(from, to);
    }
    // Another pass is made only if the last one removed a hop, so the loop ends even when some
    // hops can never join.
    for (bool joined = true; joined && !pending.empty();) {
        joined = false;
        for (auto hop = pending.begin(); hop != pending.end();) {
            if (!reachedFrom.count(hop->first)) {
                ++hop;
                continue;
            }
            // emplace does not overwrite, so a second arrival shows as a failed insertion.
            // Refusing it gives each node one predecessor and rules out loops, without which the
            // walk back might not end.
            if (!reachedFrom.emplace(hop->second, hop->first).second)
                return fields.fail(path,
                                   "two hops reach " + network.nodes[size_t(hop->second)].name);
            hop = pending.erase(hop);
            joined = true;
        }
    }
    // What is left starts at nodes out of the talker's reach, for example a ring of hops apart
    // from the rest.
    if (!pending.empty())
        return fields.fail(path,
                           "a hop leaves " + network.nodes[size_t(pending[0].first)].name
                               + ", which the hops from the source device do not reach");
    for (const int listener : listeners) {
        // Must precede the walk, because operator[] would add an entry of 0 for an unknown node
        // and lead the route to node 0. Hops that end at no listener are accepted and appear in no
        // path.
        if (!reachedFrom.count(listener))
            return fields.fail(path,
                               "the hops do not reach " + network.nodes[size_t(listener)].name);
        std::vector<int> route{listener};
        while (route.back() != stream.talker)
            route.push_back(reachedFrom[route.back()]);
        stream.paths.emplace_back(route.rbegin(), route.rend());
    }
    return true;
}

} // namespace

// The report is written only after a successful reading. On failure it stays untouched, while the
// network may hold what was read up to that point.
int readTsnschedJson(const std::string &fileName,
                     const std::string &text,
                     ImportedNetwork &network,
                     ImportReport &report,
                     std::string &reason)
{
    TsnschedReader reader(fileName, network);
    if (!reader.read(text)) {
        reason = reader.reason();
        return -1;
    }
    report.format = "tsnsched";
    for (const auto &[field, value] : reader.defaults())
        report.defaulted(field, value);
    // From here on the entries are fixed texts, written for each successful import whether or not
    // the file has those fields.
    report.mapped("devices.name", "host names");
    report.mapped("switches.name", "switch names");
    report.mapped("switches.ports.connectsTo",
                  "one link per pair of ports, its ports numbered per node 1, 2, … in file order");
    report.mapped("switches.ports.portSpeed", "link bandwidth");
    report.mapped(
        "flows",
        "one virtual link and flow each, over its hops or, without them, routed on shortest paths");
    report.mapped("flows.sourceDevice, endDevices",
                  "talker and listeners (one data path per listener)");
    report.mapped("flows.packetPeriodicity", "flow period");
    report.mapped("flows.packetSize", "flow size");
    report.mapped("flows.firstSendingTime", "send window start (its end: the period)");
    report.mapped("flows.hardConstraintTime", "receive window end");
    report.dropped("switches.timeToTravel, ports.timeToTravel",
                   "the slot grid has no propagation delay");
    report.dropped("ports.guardBandSize, maximumSlotDuration, cycleStart",
                   "the plan has a cycle of its own");
    report.dropped("flows.fixedPriority, priorityValue, maxJitter",
                   "every flow is time-triggered, each frame in a slot of its own");
    report.conversions.push_back(
        "times in their …Unit (us when absent) → us: lower bounds rounded up, upper bounds down");
    report.conversions.push_back(
        "port speeds in portSpeedUnit (byte/us when absent) → bandwidth Mbps");
    return 0;
}

} // namespace vivivu
