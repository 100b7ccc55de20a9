/*
 * Turns the JSON text of a TAS instance into nodes, links and streams of an ImportedNetwork. Nodes
 * are read first, then ports, then streams, because ports refer to nodes by name and streams refer
 * to both. Names become indices into network.nodes on the way, and the port table stays in the
 * reader so that a stream's hops can be looked up. The first check that fails ends the read, and
 * its reason travels back through the JsonFields object. The report is filled in after a
 * successful read.
 */
#include "import/tasjsonreader.h"

#include "import/jsonfields.h"
#include "import/nodenames.h"

#include <cmath>
#include <map>
#include <set>

namespace vivivu {

namespace {

using nlohmann::json;

// One entry of links/ports: a directed egress port.
struct EgressPort
{
    // Both ends are indices into network.nodes.
    int source = 0;
    int destination = 0;
};

// The link number of a port named "LinkN-1/…" or "LinkN-2/…"; empty for any
// other name.
std::string linkNumberOf(const std::string &portName)
{
    // "Link12-2/x" gives "12". The result stays text, so "Link01" and "Link1" count as different
    // links. A name that ends right after its digits, such as "Link12", gives an empty result, as
    // does one without digits.
    const std::string prefix = "Link";
    if (portName.compare(0, prefix.size(), prefix) != 0)
        return {};
    const size_t digitsEnd = portName.find_first_not_of("0123456789", prefix.size());
    if (digitsEnd == prefix.size() || digitsEnd == std::string::npos
        || (portName.compare(digitsEnd, 3, "-1/") != 0
            && portName.compare(digitsEnd, 3, "-2/") != 0))
        return {};
    return portName.substr(prefix.size(), digitsEnd - prefix.size());
}

// Holds what the reading steps share: the name index that readNodes fills, the port table that
// readPorts fills, and the network they all append to. One reader serves one text. A read that
// fails leaves in the network whatever was added before the failure.
class TasReader
{
public:
    TasReader(const std::string &fileName, ImportedNetwork &network)
        : fields(fileName)
        , network(network)
    {}

    bool read(const std::string &text);
    const std::string &reason() const { return fields.reason(); }

private:
    bool readNodes(const json &root);
    bool readPorts(const json &root);
    bool readStream(const json &stream, const std::string &path);
    bool readPaths(const json &stream, const std::string &path, ImportedStream &imported);
    bool nodeNamed(const json &object, const std::string &path, const char *key, int &node);

    JsonFields fields;
    ImportedNetwork &network;
    NodeIndex nodes;
    // Keyed by the full port name, which is how the hops of a stream's path name a port.
    std::map<std::string, EgressPort> ports;
};

bool TasReader::read(const std::string &text)
{
    json root;
    // The order matters: readPorts resolves names through the index that readNodes fills, and the
    // short circuit keeps a later step from running on incomplete tables.
    if (!fields.parse(text, root) || !readNodes(root) || !readPorts(root))
        return false;
    const json *streams = fields.array(root, "$", "streams", true);
    if (!streams)
        return false;
    for (size_t i = 0; i < streams->size(); ++i) {
        const std::string path = jsonPath("$.streams", i);
        if (!(*streams)[i].is_object())
            return fields.fail(path, "a stream is an object");
        if (!readStream((*streams)[i], path))
            return false;
    }
    return true;
}

bool TasReader::readNodes(const json &root)
{
    const json *list = fields.array(root, "$", "nodes", true);
    if (!list)
        return false;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = jsonPath("$.nodes", i);
        const json &node = (*list)[i];
        ImportedNode imported;
        if (!node.is_object())
            return fields.fail(path, "a node is an object");
        if (!fields.text(node, path, "name", imported.name)
            || !fields.boolean(node, path, "isBridge", imported.isSwitch))
            return false;
        // The size before the push is the index this node is about to get, so the add has to come
        // before the push_back.
        nodes.add(imported.name, int(network.nodes.size()));
        network.nodes.push_back(imported);
    }
    return true;
}

// Looks up the node that the text field key of object names and stores its index in node. An
// unknown name is reported at the field itself, not at the object around it.
bool TasReader::nodeNamed(const json &object, const std::string &path, const char *key, int &node)
{
    std::string name;
    if (!fields.text(object, path, key, name))
        return false;
    node = nodes.find(name);
    if (node < 0)
        return fields.fail(jsonPath(path, key), "\"" + name + "\" names no node of $.nodes");
    return true;
}

bool TasReader::readPorts(const json &root)
{
    const json *list = fields.array(root, "$", "links/ports", true);
    if (!list)
        return false;
    // The position in network.links of the link that a link number stands for, so that the second
    // port of a pair finds the link its first port made.
    std::map<std::string, size_t> linkOfNumber;
    for (size_t i = 0; i < list->size(); ++i) {
        const std::string path = jsonPath("$.links/ports", i);
        const json &entry = (*list)[i];
        if (!entry.is_object())
            return fields.fail(path, "a port is an object");
        std::string name;
        EgressPort port;
        double rate = 0;
        if (!fields.text(entry, path, "name", name)
            || !nodeNamed(entry, path, "source", port.source)
            || !nodeNamed(entry, path, "destination", port.destination)
            || !fields.number(entry, path, "transmissionRate", rate, true))
            return false;
        const std::string linkNumber = linkNumberOf(name);
        if (linkNumber.empty())
            return fields.fail(jsonPath(path, "name"),
                               "\"" + name + "\" is not of the form LinkN-1/… or LinkN-2/…");
        if (port.source == port.destination)
            return fields.fail(path, "source and destination are the same node");
        // One byte/ns is 8 bits per nanosecond, or 8000 Mbps, so 0.125 becomes 1000 Mbps. The
        // range is checked before the value is rounded to an integer below.
        if (rate < 0 || rate * 8000 > LargestBandwidthMbps)
            return fields.fail(jsonPath(path, "transmissionRate"),
                               "is not a rate from 0 to 125000 byte/ns");
        // Names have to be unique because a hop carries nothing but the port's name.
        if (!ports.emplace(name, port).second)
            return fields.fail(jsonPath(path, "name"),
                               "\"" + name + "\" names an earlier port too");
        // The first port of a number creates the link and sets its ends and bandwidth; a later one
        // is only compared with it. If the first runs from node 3 to node 5, the next has to run
        // from 5 to 3. A link with just one port listed is accepted.
        const auto [link, isNew] = linkOfNumber.emplace(linkNumber, network.links.size());
        if (isNew) {
            network.links.push_back({port.source, port.destination, std::llround(rate * 8000)});
            continue;
        }
        const ImportedLink &first = network.links[link->second];
        if (first.from != port.destination || first.to != port.source)
            return fields.fail(path,
                               "Link" + linkNumber + "'s two ports do not join the same two nodes");
    }
    return true;
}

// Collects one stream in a local value and appends it to the network at the end, so a stream that
// fails a check is never added.
bool TasReader::readStream(const json &stream, const std::string &path)
{
    ImportedStream imported;
    imported.where = path;
    double period = 0;
    double size = 0;
    // framesPerPeriod is optional, and this 1 stands when the file leaves it out.
    double frames = 1;
    if (!fields.text(stream, path, "name", imported.name)
        || !nodeNamed(stream, path, "talker", imported.talker)
        || !fields.number(stream, path, "period", period, true)
        || !fields.number(stream, path, "maxFrameSize", size, true)
        || !fields.number(stream, path, "framesPerPeriod", frames, false))
        return false;
    // The bounds are tested while the value is still a double, so the cast to int below cannot
    // overflow or cut off a fraction.
    if (frames < 1 || frames != std::floor(frames) || frames > 65536)
        return fields.fail(jsonPath(path, "framesPerPeriod"),
                           "is not a whole number from 1 to 65536");
    imported.framesPerPeriod = int(frames);
    imported.periodNs = wholeNanoseconds(period);
    imported.sizeBytes = std::llround(size);
    if (size != std::floor(size))
        return fields.fail(jsonPath(path, "maxFrameSize"), "is not a whole number of bytes");

    // These starting values serve a stream without the optional fields: its send window runs from
    // 0 to the period.
    double earliest = 0;
    double latest = period;
    double deadline = 0;
    double maxLatency = 0;
    bool hasDeadline = false;
    bool hasMaxLatency = false;
    if (!fields.number(stream, path, "earliestOffset", earliest, false)
        || !fields.number(stream, path, "latestOffset", latest, false)
        || !fields.number(stream, path, "deadline", deadline, false, &hasDeadline)
        || !fields.number(stream, path, "maxLatency", maxLatency, false, &hasMaxLatency))
        return false;
    // Rounding goes inwards at both ends, so the window in whole nanoseconds never reaches outside
    // the one in the file.
    imported.sendLowNs = nanosecondsUp(earliest);
    imported.sendHighNs = nanosecondsDown(latest);
    // The period applies only if both limits are absent. With a deadline of 500 and a maxLatency
    // of 300 the window ends at 300; with the deadline alone it ends at 500, even if the period is
    // shorter.
    double receiveHigh = period;
    if (hasDeadline)
        receiveHigh = deadline;
    if (hasMaxLatency && (!hasDeadline || maxLatency < deadline))
        receiveHigh = maxLatency;
    imported.receiveHighNs = nanosecondsDown(receiveHigh);

    if (!readPaths(stream, path, imported))
        return false;
    // A stream of another type is not an error: it stays in the network with the cause in
    // notExpressible. Its path and listeners have been checked by now, so they have to be valid
    // for such a stream as well.
    if (const json *type = fields.member(stream, path, "type", false)) {
        if (!type->is_string())
            return fields.fail(jsonPath(path, "type"), "is not a string");
        if (type->get<std::string>() != "TT")
            imported.notExpressible
                = "its type " + type->get<std::string>() + " is not time-triggered";
    }
    network.streams.push_back(std::move(imported));
    return true;
}

// Works in two passes: the hops build a tree rooted at the talker, then each listener is traced
// back through that tree to give its route. imported.talker has to be set before the call.
bool TasReader::readPaths(const json &stream, const std::string &path, ImportedStream &imported)
{
    const json *listeners = fields.array(stream, path, "listeners", true);
    // If the listeners are missing, the path is not read at all, so the one null test below covers
    // both and the first reason stands.
    const json *hops = listeners ? fields.array(stream, path, "path", true) : nullptr;
    if (!hops)
        return false;
    // Each node the tree reaches, and the node it is reached from.
    std::map<int, int> reachedFrom{{imported.talker, -1}};
    for (size_t i = 0; i < hops->size(); ++i) {
        const std::string hopPath = jsonPath(jsonPath(path, "path"), i);
        if (!(*hops)[i].is_string())
            return fields.fail(hopPath, "a hop is the name of a port of $.links/ports");
        const std::string name = (*hops)[i].get<std::string>();
        const auto port = ports.find(name);
        if (port == ports.end())
            return fields.fail(hopPath, "\"" + name + "\" names no port of $.links/ports");
        // The hops therefore have to be listed outwards from the talker, each starting at a node
        // already in the map.
        if (!reachedFrom.count(port->second.source))
            return fields.fail(hopPath,
                               "\"" + name + "\" leaves a node that the earlier hops do not reach");
        // A node gets one predecessor only, which makes its route unique. The talker is in the map
        // from the start, so a hop back to it fails here too, and no loop can form.
        if (!reachedFrom.emplace(port->second.destination, port->second.source).second)
            return fields.fail(hopPath,
                               "\"" + name + "\" reaches a node that the tree reaches already");
    }
    if (listeners->empty())
        return fields.fail(jsonPath(path, "listeners"), "is empty");
    std::set<int> listed;
    for (size_t i = 0; i < listeners->size(); ++i) {
        const std::string listenerPath = jsonPath(jsonPath(path, "listeners"), i);
        if (!(*listeners)[i].is_string())
            return fields.fail(listenerPath, "a listener is the name of a node");
        const std::string name = (*listeners)[i].get<std::string>();
        const int listener = nodes.find(name);
        if (listener < 0)
            return fields.fail(listenerPath, "\"" + name + "\" names no node of $.nodes");
        // The talker needs its own test because the map contains it as the root.
        if (listener == imported.talker || !reachedFrom.count(listener))
            return fields.fail(listenerPath,
                               "\"" + name + "\" is not reached by the stream's path");
        if (!listed.insert(listener).second)
            return fields.fail(listenerPath, "\"" + name + "\" is listed twice");
        // Walks from the listener to the root and stores the result reversed: with hops 0 to 2 and
        // 2 to 5, listener 5 collects 5, 2, 0 and the path becomes 0, 2, 5. The walk ends because
        // every node in the map leads back to the talker.
        std::vector<int> route{listener};
        while (route.back() != imported.talker)
            route.push_back(reachedFrom[route.back()]);
        imported.paths.emplace_back(route.rbegin(), route.rend());
    }
    return true;
}

} // namespace

// Appends to network and fills the report only on success; reason is written only on failure.
int readTasJson(const std::string &fileName,
                const std::string &text,
                ImportedNetwork &network,
                ImportReport &report,
                std::string &reason)
{
    TasReader reader(fileName, network);
    if (!reader.read(text)) {
        reason = reader.reason();
        return -1;
    }
    report.format = "tas";
    report.mapped("nodes.name", "host or switch name");
    report.mapped("nodes.isBridge", "true: switch, false: host");
    report.mapped(
        "links/ports",
        "each LinkN-1/LinkN-2 pair: one link, ports numbered per node 1, 2, … in file order");
    report.mapped("links/ports.transmissionRate", "link bandwidth");
    report.mapped("streams.path", "one data path per listener");
    report.mapped("streams.period", "flow period");
    report.mapped("streams.maxFrameSize", "flow size");
    report.mapped("streams.framesPerPeriod", "that many flows on the stream's virtual link");
    report.mapped("streams.earliestOffset, latestOffset", "send window (absent: the whole period)");
    report.mapped("streams.deadline, maxLatency",
                  "receive window end, the smaller of those present (none: the period)");
    report.mapped("streams.type", "only TT streams are imported (absent: time-triggered)");
    // The reader above never looks at the fields reported as dropped, so their values are not
    // checked either.
    report.dropped("nodes.processingDelay", "the slot grid has no processing delay");
    report.dropped("links/ports.propagationDelay", "the slot grid has no propagation delay");
    report.dropped("links/ports.egressQueues, gclEntries",
                   "a plan gives each frame a slot of its own");
    report.dropped("streams.priority", "every flow is time-triggered");
    report.conversions.push_back("times ns → us: lower bounds rounded up, upper bounds down");
    report.conversions.push_back("transmissionRate byte/ns × 8000 → bandwidth Mbps");
    return 0;
}

} // namespace vivivu
