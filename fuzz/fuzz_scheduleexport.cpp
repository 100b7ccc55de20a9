// Fuzz target: the schedule export of a plan file, with the input file that
// names its nodes and flows when the bytes hold one after a NUL byte (which
// no XML file holds). What reads is exported as JSON and as CSV, and both
// files parse back, by parsers of their own, to exactly the schedules: the
// JSON's members, the CSV's rows (a header and one per entry, eleven fields
// each) and every field.

#include "core/workingfiles.h"
#include "fuzzsupport.h"
#include "parsedback.h"
#include "schedule/portschedule.h"
#include "schedule/schedulefiles.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using nlohmann::json;

// Binary mode keeps line ends as they are on disk, which the byte comparison in written() depends
// on. A file that cannot be opened gives an empty string.
std::string fileBytes(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Exports in one format and returns what is on disk, after comparing it with the text made in
// memory. The parsers thus judge the file itself and not only the text it was made from.
std::string written(const vivivu::PortSchedules &schedules, vivivu::ScheduleFormat format)
{
    const char *path = format == vivivu::ScheduleFormat::Json ? "schedules.json" : "schedules.csv";
    std::string reason;
    fuzz::require(vivivu::writeScheduleFile(path, schedules, format, reason) == 0,
                  "the schedules could not be written");
    const std::string bytes = fileBytes(path);
    fuzz::require(bytes == vivivu::scheduleText(schedules, format),
                  "the file holds other bytes than the schedules' text");
    return bytes;
}

// Serves both the send and the receive list of a port. Entries are matched by position, so a
// changed order fails like a changed value.
void requireEntries(const json &entries, const std::vector<vivivu::ScheduleEntry> &expected)
{
    fuzz::require(entries.is_array() && entries.size() == expected.size(),
                  "a port has another number of entries in the JSON");
    for (size_t i = 0; i < expected.size(); ++i) {
        const json &e = entries[i];
        const vivivu::ScheduleEntry &x = expected[i];
        fuzz::requireMembers(e,
                             {"slot", "start_us", "end_us", "flow", "vlid", "seq", "folded"},
                             "an entry has other members");
        // Numbers and the folded flag are compared as JSON values, so a number written as a string
        // would fail. The vlid is a text and goes through requireText.
        fuzz::require(e["slot"] == x.slot && e["start_us"] == x.startUs && e["end_us"] == x.endUs
                          && e["flow"] == x.flow && e["seq"] == x.seq && e["folded"] == x.folded,
                      "an entry reads back with other numbers");
        fuzz::requireText(e["vlid"], x.vlid, "an entry reads back with another vlid");
    }
}

// Goes down two levels, flows and their paths, both matched by position. The worst latency is
// compared with the one stored in the flow; it is not worked out again from the paths.
void requireFlows(const json &flows, const std::vector<vivivu::FlowLatency> &expected)
{
    fuzz::require(flows.is_array() && flows.size() == expected.size(),
                  "the JSON has another number of flows");
    for (size_t f = 0; f < expected.size(); ++f) {
        const vivivu::FlowLatency &flow = expected[f];
        fuzz::requireMembers(flows[f], {"flow", "vlid", "worst_us", "paths"}, "a flow");
        fuzz::require(flows[f]["flow"] == flow.flow && flows[f]["worst_us"] == flow.worstUs,
                      "a flow reads back with other numbers");
        fuzz::requireText(flows[f]["vlid"], flow.vlid, "a flow reads back with another vlid");
        const json &paths = flows[f]["paths"];
        fuzz::require(paths.is_array() && paths.size() == flow.paths.size(),
                      "a flow has another number of paths in the JSON");
        // The size check above keeps the index inside the JSON array, which may hold neither fewer
        // nor more paths than the flow.
        for (size_t p = 0; p < flow.paths.size(); ++p) {
            const vivivu::PathLatency &x = flow.paths[p];
            fuzz::requireMembers(paths[p],
                                 {"seq", "listener", "tx_slot", "rx_slot", "latency_us"},
                                 "a path has other members");
            fuzz::require(paths[p]["seq"] == x.seq && paths[p]["listener"] == x.listener
                              && paths[p]["tx_slot"] == x.txSlot && paths[p]["rx_slot"] == x.rxSlot
                              && paths[p]["latency_us"] == x.us,
                          "a path reads back with other numbers");
        }
    }
}

// The members of each object are checked before its values are looked up, on every level from the
// document down to the entries, because a lookup of a missing key in a const value is not allowed.
void requireJson(const std::string &text, const vivivu::PortSchedules &schedules)
{
    const json document = fuzz::parseJson(text);
    fuzz::requireMembers(
        document, {"cycle_us", "slot_us", "slots", "nodes", "flows"}, "the document");
    requireFlows(document["flows"], schedules.flows);
    fuzz::require(document["cycle_us"] == schedules.cycleUs
                      && document["slot_us"] == schedules.slotUs
                      && document["slots"] == schedules.slotCount,
                  "the cycle reads back otherwise");
    const json &nodes = document["nodes"];
    fuzz::require(nodes.is_array() && nodes.size() == schedules.nodes.size(),
                  "the JSON has another number of nodes");
    for (size_t n = 0; n < schedules.nodes.size(); ++n) {
        const vivivu::NodeSchedule &node = schedules.nodes[n];
        fuzz::requireMembers(nodes[n], {"node", "name", "kind", "ports"}, "a node");
        fuzz::require(nodes[n]["node"] == node.node, "a node reads back as another");
        fuzz::requireText(nodes[n]["name"], node.name, "a node reads back with another name");
        fuzz::requireText(nodes[n]["kind"], node.kind, "a node reads back with another kind");
        const json &ports = nodes[n]["ports"];
        fuzz::require(ports.is_array() && ports.size() == node.ports.size(),
                      "a node has another number of ports in the JSON");
        // The JSON keeps the two directions as separate arrays of a port, while the CSV tells them
        // apart by a column.
        for (size_t p = 0; p < node.ports.size(); ++p) {
            fuzz::requireMembers(ports[p], {"port", "send", "receive"}, "a port");
            fuzz::require(ports[p]["port"] == node.ports[p].port, "a port reads back as another");
            requireEntries(ports[p]["send"], node.ports[p].send);
            requireEntries(ports[p]["receive"], node.ports[p].receive);
        }
    }
}

// Appends one expected row per entry, with the fields in the order of the header in requireCsv;
// the two must be changed together. A port with three entries to send and one to receive gives
// four rows over two calls, a port without entries none.
void addRows(fuzz::CsvRows &rows,
             const vivivu::NodeSchedule &node,
             int32_t port,
             const char *direction,
             const std::vector<vivivu::ScheduleEntry> &entries)
{
    for (const vivivu::ScheduleEntry &e : entries) {
        rows.push_back({std::to_string(node.node),
                        node.name,
                        direction,
                        std::to_string(port),
                        std::to_string(e.slot),
                        std::to_string(e.startUs),
                        std::to_string(e.endUs),
                        std::to_string(e.flow),
                        e.vlid,
                        std::to_string(e.seq),
                        e.folded ? "true" : "false"});
    }
}

// Builds the whole expected table as text and compares it with the parsed one, since a CSV field
// has no type of its own.
void requireCsv(const std::string &text, const vivivu::PortSchedules &schedules)
{
    // The header is the first expected row, so schedules without any entry still have to give a
    // CSV of exactly one row.
    fuzz::CsvRows expected{{"node",
                            "node_name",
                            "direction",
                            "port",
                            "slot",
                            "start_us",
                            "end_us",
                            "flow",
                            "vlid",
                            "seq",
                            "folded"}};
    for (const vivivu::NodeSchedule &node : schedules.nodes) {
        // Rows are compared by position, so this order is part of what is checked: node by node,
        // port by port, and at each port what it sends before what it receives.
        for (const vivivu::PortSchedule &port : node.ports) {
            addRows(expected, node, port.port, "send", port.send);
            addRows(expected, node, port.port, "receive", port.receive);
        }
    }
    const fuzz::CsvRows rows = fuzz::parseCsv(text);
    fuzz::require(rows.size() == expected.size(), "the CSV has another number of rows");
    // The number of fields is checked apart from their content to tell two failures from each
    // other: an unquoted comma in a node name would give twelve fields instead of eleven, a wrong
    // value still eleven.
    for (size_t r = 0; r < rows.size(); ++r) {
        fuzz::require(rows[r].size() == expected[r].size(),
                      "a CSV row has another number of fields");
        fuzz::require(rows[r] == expected[r], "a CSV row reads back with other fields");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::enterWorkingDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vivivu;
    const auto *end = data + size;
    // Only the first NUL byte divides the data; later ones stay in the second part. Of ten bytes
    // with the NUL at index 6, the plan file gets the first six, the input file the last three,
    // and the NUL goes to neither.
    const auto *split = static_cast<const uint8_t *>(std::memchr(data, 0, size));
    // The input file first: writing a working file removes the plan file.
    std::error_code error;
    // Without a second part the input file must not exist. One left by an earlier run would supply
    // names that do not belong to these bytes, and the result would depend on the order of the
    // runs. The error code overload keeps remove from throwing.
    if (split)
        fuzz::writeWorkingFile("ResourceXML/vsk_input.xml", split + 1, size_t(end - split - 1));
    else
        std::filesystem::remove("ResourceXML/vsk_input.xml", error);
    fuzz::writeWorkingFile("OutputXML/vsk_output.xml", data, split ? size_t(split - data) : size);

    PortSchedules schedules;
    std::string reason;
    std::string warning;
    const int read = readPortSchedules(workingPath(OutputFolder) + '/' + OutputFileName,
                                       workingPath(InputFolder) + '/' + InputFileName,
                                       schedules,
                                       reason,
                                       warning);
    // Reading may refuse the bytes, but only with -1 and a reason; success must leave the reason
    // empty.
    fuzz::require(read == 0 || read == -1, "the schedules' reading returned an undocumented code");
    fuzz::require((read == 0) == reason.empty(), "a reason without a failure, or none with one");
    // A missing input file does not make the reading fail, but it must be reported. With an input
    // file, or after a refusal, a warning is neither demanded nor forbidden.
    fuzz::require(split || read != 0 || !warning.empty(), "no input file, and no warning");
    if (read != 0)
        return 0;
    // Both formats are checked against the same schedules, so JSON and CSV cannot differ from each
    // other unnoticed.
    requireJson(written(schedules, ScheduleFormat::Json), schedules);
    requireCsv(written(schedules, ScheduleFormat::Csv), schedules);
    return 0;
}
