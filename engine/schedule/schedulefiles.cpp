/*
 * Turns computed port schedules into JSON or CSV text and writes that text to disk. The builders
 * only read the schedules and return whole strings; scheduleFiles() pairs each string with its
 * path, and writeScheduleFile() is the one step that touches the disk. A caller can get the format
 * from a file name through scheduleFormatOf() and pass it on. JSON holds entries and latencies in
 * one document, while CSV splits them over two files with different columns.
 */
#include "schedule/schedulefiles.h"

#include "core/csvfield.h"
#include "core/jsonwriter.h"
#include "core/replacingfile.h"
#include "core/resultcodes.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace vivivu {

namespace {

// Only `text` is lowered, so `suffix` must be given in lower case: a capital letter in it would
// never match.
bool endsWithNoCase(const std::string &text, const std::string &suffix)
{
    // Without this check the unsigned subtraction below would wrap around for a text shorter than
    // the suffix.
    if (text.size() < suffix.size())
        return false;
    const size_t offset = text.size() - suffix.size();
    for (size_t i = 0; i < suffix.size(); ++i) {
        // std::tolower() is undefined for negative values other than EOF, which a signed char
        // gives for bytes above 127.
        const auto c = static_cast<unsigned char>(text[offset + i]);
        if (std::tolower(c) != suffix[i])
            return false;
    }
    return true;
}

// Writes a key and its value, so the caller must have an object open. An empty list still gives
// the key, with an empty array.
void writeEntries(JsonWriter &json, const char *name, const std::vector<ScheduleEntry> &entries)
{
    json.key(name);
    json.beginArray();
    for (const ScheduleEntry &e : entries) {
        json.beginObject(JsonWriter::Layout::Inline);
        json.key("slot");
        json.number(e.slot);
        json.key("start_us");
        json.number(e.startUs);
        json.key("end_us");
        json.number(e.endUs);
        json.key("flow");
        json.number(e.flow);
        json.key("vlid");
        json.text(e.vlid);
        json.key("seq");
        json.number(e.seq);
        json.key("folded");
        json.boolean(e.folded);
        json.endObject();
    }
    json.endArray();
}

// An empty list adds no rows, so a port that neither sends nor receives is absent from the CSV
// text, though the JSON document still lists it.
void writeRows(std::ostream &out,
               const NodeSchedule &node,
               int32_t port,
               const char *direction,
               const std::vector<ScheduleEntry> &entries)
{
    for (const ScheduleEntry &e : entries) {
        // The node name and the vlid are text from the schedule and may hold commas or quotes,
        // hence csvField(); the direction is a fixed word from scheduleCsv().
        out << node.node << ',' << csvField(node.name) << ',' << direction << ',' << port << ','
            << e.slot << ',' << e.startUs << ',' << e.endUs << ',' << e.flow << ','
            << csvField(e.vlid) << ',' << e.seq << ',' << (e.folded ? "true" : "false") << "\r\n";
    }
}

} // namespace

std::optional<ScheduleFormat> scheduleFormatOf(const std::string &fileName)
{
    // Only the end of the name counts: "plan.JSON" gives Json, "plan.json.bak" gives no format.
    if (endsWithNoCase(fileName, ".json"))
        return ScheduleFormat::Json;
    if (endsWithNoCase(fileName, ".csv"))
        return ScheduleFormat::Csv;
    return std::nullopt;
}

std::string scheduleJson(const PortSchedules &schedules)
{
    std::ostringstream out;
    JsonWriter json(out);
    json.beginObject();
    json.key("cycle_us");
    json.number(schedules.cycleUs);
    json.key("slot_us");
    json.number(schedules.slotUs);
    json.key("slots");
    json.number(schedules.slotCount);
    json.key("nodes");
    json.beginArray();
    for (const NodeSchedule &node : schedules.nodes) {
        json.beginObject();
        json.key("node");
        json.number(node.node);
        json.key("name");
        json.text(node.name);
        json.key("kind");
        json.text(node.kind);
        json.key("ports");
        json.beginArray();
        for (const PortSchedule &port : node.ports) {
            json.beginObject();
            json.key("port");
            json.number(port.port);
            writeEntries(json, "send", port.send);
            writeEntries(json, "receive", port.receive);
            json.endObject();
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.key("flows");
    json.beginArray();
    for (const FlowLatency &flow : schedules.flows) {
        json.beginObject();
        json.key("flow");
        json.number(flow.flow);
        json.key("vlid");
        json.text(flow.vlid);
        json.key("worst_us");
        json.number(flow.worstUs);
        json.key("paths");
        json.beginArray();
        for (const PathLatency &path : flow.paths) {
            json.beginObject(JsonWriter::Layout::Inline);
            json.key("seq");
            json.number(path.seq);
            json.key("listener");
            json.number(path.listener);
            json.key("tx_slot");
            json.number(path.txSlot);
            json.key("rx_slot");
            json.number(path.rxSlot);
            json.key("latency_us");
            json.number(path.us);
            json.endObject();
        }
        json.endArray();
        json.endObject();
    }
    json.endArray();
    json.endObject();
    // The writer must be finished before the text is taken from the stream.
    json.finish();
    return out.str();
}

std::string scheduleCsv(const PortSchedules &schedules)
{
    std::ostringstream out;
    out << "node,node_name,direction,port,slot,start_us,end_us,flow,vlid,seq,folded\r\n";
    for (const NodeSchedule &node : schedules.nodes) {
        for (const PortSchedule &port : node.ports) {
            writeRows(out, node, port.port, "send", port.send);
            writeRows(out, node, port.port, "receive", port.receive);
        }
    }
    return out.str();
}

std::string scheduleText(const PortSchedules &schedules, ScheduleFormat format)
{
    // Every value but Json gives CSV, so a format added to the enum needs its own branch here.
    return format == ScheduleFormat::Json ? scheduleJson(schedules) : scheduleCsv(schedules);
}

std::string latencyCsv(const PortSchedules &schedules)
{
    std::ostringstream out;
    out << "flow,seq,listener,tx_slot,rx_slot,latency_us\r\n";
    for (const FlowLatency &flow : schedules.flows) {
        for (const PathLatency &path : flow.paths) {
            // The flow number is read from the path itself, not from the enclosing flow. The
            // flow's vlid and worst latency have no column here; they appear only in the JSON
            // document.
            out << path.flow << ',' << path.seq << ',' << path.listener << ',' << path.txSlot << ','
                << path.rxSlot << ',' << path.us << "\r\n";
        }
    }
    return out.str();
}

std::string latencyCsvPath(const std::string &csvPath)
{
    // The last four characters are taken as the extension without a look at them: "out/plan.CSV"
    // has 12, is split at 8 and becomes "out/plan-latency.CSV". The min() keeps a shorter name
    // from wrapping around; it is then all extension, and "a" becomes "-latencya".
    const size_t extension = csvPath.size() - std::min(csvPath.size(), size_t(4));
    return csvPath.substr(0, extension) + "-latency" + csvPath.substr(extension);
}

std::vector<ScheduleFileText>
scheduleFiles(const std::string &path, const PortSchedules &schedules, ScheduleFormat format)
{
    std::vector<ScheduleFileText> files;
    // With the latency file first, a failure to write it ends the export before the main file has
    // been touched.
    if (format == ScheduleFormat::Csv)
        files.push_back({latencyCsvPath(path), latencyCsv(schedules)});
    files.push_back({path, scheduleText(schedules, format)});
    return files;
}

int writeScheduleFile(const std::string &path,
                      const PortSchedules &schedules,
                      ScheduleFormat format,
                      std::string &reason)
{
    // All texts are built before the first write, and the loop keeps the returned list alive until
    // it ends.
    for (const ScheduleFileText &file : scheduleFiles(path, schedules, format)) {
        std::string error;
        if (!replaceFileWith(file.path, file.text, error, ReplacingFile::LinkAtTarget::Follow)) {
            // `reason` is set only on failure and names the file that failed, which for CSV may be
            // the latency file rather than `path`. After success it keeps its old value.
            reason = "cannot write " + file.path + ": " + error;
            return WriteError;
        }
    }
    return Success;
}

} // namespace vivivu
