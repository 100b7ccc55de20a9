#pragma once

// The two file forms of the per-port schedules. JSON: one document with the
// cycle, the slot length, the number of slots and the nodes, each with its
// ports and their send and receive entries. CSV: one row per entry under the
// header `node,node_name,direction,port,slot,start_us,end_us,flow,vlid,seq,
// folded`, fields quoted as RFC 4180 asks, rows ended by CRLF, UTF-8 without a
// byte-order mark. Both list the entries in the same order: nodes, then ports
// ascending, per port its send entries before its receive entries.

#include "schedule/portschedule.h"

#include <optional>
#include <string>

namespace vivivu {

enum class ScheduleFormat { Json, Csv };

// The format a file name asks for by its extension, ".json" or ".csv" in any
// case; none for every other name.
std::optional<ScheduleFormat> scheduleFormatOf(const std::string &fileName);

std::string scheduleJson(const PortSchedules &schedules);
std::string scheduleCsv(const PortSchedules &schedules);
std::string scheduleText(const PortSchedules &schedules, ScheduleFormat format);

// Writes the text through a temporary file beside `path`, which replaces it
// only once it is complete; a link at `path` (a name the user chose) leads to
// the file replaced, and stays. Returns 0, or -4 with `reason` set.
int writeScheduleFile(const std::string &path,
                      const PortSchedules &schedules,
                      ScheduleFormat format,
                      std::string &reason);

} // namespace vivivu
