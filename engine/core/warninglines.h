#pragma once

// A run reports only the first lines of each kind of warning, so that a
// network with thousands of them still gives a summary a person reads to its
// end; the rest are counted on one last line.

#include <cstddef>
#include <string>
#include <vector>

namespace vivivu {

// The first `lines` of the warnings (all of them when `lines` is 0), then
// "warning: ... and N more warnings " followed by `kind`.
std::vector<std::string>
firstWarningLines(const std::vector<std::string> &warnings, size_t lines, const std::string &kind);

} // namespace vivivu
