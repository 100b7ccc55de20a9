#pragma once

// The one wording of instances, nodes and ports in the reasons a user reads,
// shared by both planners and the plan check: "flow 3 seq 1", "node 12 port 1"
// (a transmitting port), "node 7 inport 2" (a receiving port); and the one
// way a reason or warning quotes a text the user gave.

#include "core/ttrecords.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vivivu {

std::string instanceName(const TTStreamInstance &instance);
std::string portName(uint16_t node, uint16_t outport);
std::string inportName(uint16_t node, uint16_t inport);

// The most characters of a quoted text.
constexpr size_t QuotedCharacters = 200;

// A name, data path or number text as reasons and warnings quote it: in double
// quotes, and after its first QuotedCharacters UTF-8 characters cut off with
// "…", so that a name of megabytes still gives a message a person can read.
std::string quotedText(std::string_view text);
// The text's first `characters` UTF-8 characters, "…" after when it is longer.
std::string shortenedText(std::string_view text, size_t characters);

} // namespace vivivu
