#pragma once

// What an import did with the file: for each kind of field whether it was
// mapped, defaulted (with the value) or dropped, the unit conversions, the slot
// length chosen and why, the renamed nodes and the streams that could not be
// expressed. The importer fills it; the command line and the desktop show it.

#include "core/ttrecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vivivu {

class JsonWriter;

struct FieldNote
{
    enum Action { Mapped, Defaulted, Dropped };
    std::string field; // as the source file names it
    Action action = Mapped;
    std::string detail; // where it went, the default's value, or why it is dropped
};

struct NodeRename
{
    std::string from;
    std::string to;
};

struct UnexpressedStream
{
    std::string stream;
    std::string reason;
};

struct ImportReport
{
    std::string format; // "tas", "tsnkit" or "tsnsched"
    std::vector<FieldNote> fields;
    std::vector<std::string> conversions;
    int64_t slotLengthUs = SlotLength;
    std::string slotLengthReason;
    std::vector<NodeRename> renames;
    std::vector<UnexpressedStream> unexpressed;
    std::vector<std::string> warnings;
    // What the input file holds.
    size_t hosts = 0;
    size_t switches = 0;
    size_t links = 0;
    size_t virtualLinks = 0;
    size_t flows = 0;

    void mapped(std::string field, std::string detail);
    void defaulted(std::string field, std::string detail);
    void dropped(std::string field, std::string detail);
};

// The one-line summary: what was imported, at which slot length.
std::string importSummary(const ImportReport &report);

// The report as lines of plain text, the summary first.
std::vector<std::string> importReportLines(const ImportReport &report);

// The report as members of the JSON object the writer is in.
void writeImportReportMembers(JsonWriter &json, const ImportReport &report);

} // namespace vivivu
