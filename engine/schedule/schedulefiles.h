#pragma once

// The two file forms of the per-port schedules. JSON: one document with the
// cycle, the slot length, the number of slots and the nodes, each with its
// ports and their send and receive entries. CSV: one row per entry under the
// header `node,node_name,direction,port,slot,start_us,end_us,flow,vlid,seq,
// folded`, fields quoted as RFC 4180 asks, rows ended by CRLF, UTF-8 without a
// byte-order mark. Both list the entries in the same order: nodes, then ports
// ascending, per port its send entries before its receive entries.
//
// The latency of the plan's paths goes with them: in the JSON document as its
// flows, each with its worst latency and its paths; beside a CSV file as a
// second one, <name>-latency.csv, one row per path under the header
// `flow,seq,listener,tx_slot,rx_slot,latency_us`, written the same way.

#include "schedule/portschedule.h"

#include <optional>
#include <string>
#include <vector>

namespace vivivu {

enum class ScheduleFormat { Json, Csv };

// The format a file name asks for by its extension, ".json" or ".csv" in any
// case; none for every other name.
std::optional<ScheduleFormat> scheduleFormatOf(const std::string &fileName);

std::string scheduleJson(const PortSchedules &schedules);
std::string scheduleCsv(const PortSchedules &schedules);
std::string scheduleText(const PortSchedules &schedules, ScheduleFormat format);
std::string latencyCsv(const PortSchedules &schedules);

// The name of the latency file beside the CSV file `csvPath`: its extension
// replaced by "-latency" and the extension.
std::string latencyCsvPath(const std::string &csvPath);

struct ScheduleFileText
{
    std::string path;
    std::string text;
};

// What an export to `path` writes: the latency file beside a CSV file first,
// then the file itself.
std::vector<ScheduleFileText>
scheduleFiles(const std::string &path, const PortSchedules &schedules, ScheduleFormat format);

// Writes the files of an export to `path`, each through a temporary file
// beside it, which replaces it only once it is complete; a link (a name the
// user chose) leads to the file replaced, and stays. Returns 0, or -4 with
// `reason` set; a file written before the one that failed stays.
int writeScheduleFile(const std::string &path,
                      const PortSchedules &schedules,
                      ScheduleFormat format,
                      std::string &reason);

} // namespace vivivu
