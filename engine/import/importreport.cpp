/*
 * Collects the notes an import makes about fields and renders the finished report in two forms,
 * plain text lines and JSON members. Both forms read the same ImportReport without changing it and
 * take the action words from one helper, so a field is described alike in each. Entries come out
 * in the order in which they were recorded. The counts and the slot length are printed as stored,
 * so they have to be filled in before rendering.
 */
#include "import/importreport.h"

#include "core/jsonwriter.h"

namespace vivivu {

namespace {

// The words appear both in the text lines and as values in the JSON, so changing one changes both
// outputs. The switch has no default, which lets compilers warn when an enumerator is added
// without a word; the empty string after it covers a value outside the enumeration.
const char *actionName(FieldNote::Action action)
{
    switch (action) {
    case FieldNote::Mapped:
        return "mapped";
    case FieldNote::Defaulted:
        return "defaulted";
    case FieldNote::Dropped:
        return "dropped";
    }
    return "";
}

} // namespace

// Like its two siblings, it only appends: noting the same field twice gives two entries, and
// nothing is merged or replaced. The strings are taken by value and moved in, so a caller's
// temporary is not copied.
void ImportReport::mapped(std::string field, std::string detail)
{
    fields.push_back({std::move(field), FieldNote::Mapped, std::move(detail)});
}

void ImportReport::defaulted(std::string field, std::string detail)
{
    fields.push_back({std::move(field), FieldNote::Defaulted, std::move(detail)});
}

void ImportReport::dropped(std::string field, std::string detail)
{
    fields.push_back({std::move(field), FieldNote::Dropped, std::move(detail)});
}

// The clause on streams that could not be expressed is added only when there are some, so a
// complete import ends with the slot length, as in "2 flows; slot length 125 us".
std::string importSummary(const ImportReport &report)
{
    std::string summary
        = "imported " + std::to_string(report.hosts) + " hosts, " + std::to_string(report.switches)
          + " switches, " + std::to_string(report.links) + " links, "
          + std::to_string(report.virtualLinks) + " virtual links, " + std::to_string(report.flows)
          + " flows; slot length " + std::to_string(report.slotLengthUs) + " us";
    if (!report.unexpressed.empty())
        summary
            += "; " + std::to_string(report.unexpressed.size()) + " streams could not be expressed";
    return summary;
}

// The slot length shows up twice, in the summary and again with its reason. After that the groups
// follow in a fixed order, with the warnings last, and an empty group adds no line at all.
std::vector<std::string> importReportLines(const ImportReport &report)
{
    std::vector<std::string> lines{importSummary(report)};
    lines.push_back("slot length " + std::to_string(report.slotLengthUs)
                    + " us: " + report.slotLengthReason);
    for (const FieldNote &note : report.fields)
        lines.push_back(std::string(actionName(note.action)) + " " + note.field + ": "
                        + note.detail);
    for (const std::string &conversion : report.conversions)
        lines.push_back("converted " + conversion);
    for (const NodeRename &rename : report.renames)
        lines.push_back("renamed node \"" + rename.from + "\" to \"" + rename.to + "\"");
    for (const UnexpressedStream &stream : report.unexpressed)
        lines.push_back("not imported: stream " + stream.stream + ": " + stream.reason);
    for (const std::string &warning : report.warnings)
        lines.push_back("warning: " + warning);
    return lines;
}

// The caller must already have opened the object and must close it afterwards, because only
// members are written here. That lets the caller put members of its own beside these. Every key is
// written on each call, with an empty array where there is nothing to list, so a consumer need not
// test whether a key exists.
void writeImportReportMembers(JsonWriter &json, const ImportReport &report)
{
    json.key("format");
    json.text(report.format);
    json.key("summary");
    json.beginObject(JsonWriter::Layout::Inline);
    // Here the summary is an object of counts, unlike the sentence built by importSummary. The
    // streams left out are not counted in it; their number is the length of the "unexpressed"
    // array.
    const std::pair<const char *, size_t> counts[] = {{"hosts", report.hosts},
                                                      {"switches", report.switches},
                                                      {"links", report.links},
                                                      {"virtual_links", report.virtualLinks},
                                                      {"flows", report.flows}};
    for (const auto &[name, count] : counts) {
        json.key(name);
        // The counts are size_t, and the cast gives the writer the same signed type as the slot
        // length below.
        json.number(int64_t(count));
    }
    json.endObject();
    json.key("slot_length");
    json.beginObject(JsonWriter::Layout::Inline);
    json.key("us");
    json.number(report.slotLengthUs);
    json.key("reason");
    json.text(report.slotLengthReason);
    json.endObject();
    json.key("fields");
    json.beginArray();
    for (const FieldNote &note : report.fields) {
        json.beginObject(JsonWriter::Layout::Inline);
        json.key("field");
        json.text(note.field);
        json.key("action");
        json.text(actionName(note.action));
        json.key("detail");
        json.text(note.detail);
        json.endObject();
    }
    json.endArray();
    json.key("conversions");
    json.beginArray();
    for (const std::string &conversion : report.conversions)
        json.text(conversion);
    json.endArray();
    json.key("renames");
    json.beginArray();
    for (const NodeRename &rename : report.renames) {
        json.beginObject(JsonWriter::Layout::Inline);
        json.key("from");
        json.text(rename.from);
        json.key("to");
        json.text(rename.to);
        json.endObject();
    }
    json.endArray();
    json.key("unexpressed");
    json.beginArray();
    for (const UnexpressedStream &stream : report.unexpressed) {
        json.beginObject(JsonWriter::Layout::Inline);
        json.key("stream");
        json.text(stream.stream);
        json.key("reason");
        json.text(stream.reason);
        json.endObject();
    }
    json.endArray();
    // Warnings and conversions are plain strings, whereas fields, renames and unexpressed streams
    // are arrays of small objects.
    json.key("warnings");
    json.beginArray();
    for (const std::string &warning : report.warnings)
        json.text(warning);
    json.endArray();
}

} // namespace vivivu
