#pragma once

// One field of a CSV file as RFC 4180 writes it, for the files people open in
// spreadsheets.

#include <string>

namespace vivivu {

// The text in double quotes, with each quote doubled, when it holds a comma, a
// quote or a line break; as it is otherwise.
std::string csvField(const std::string &text);

} // namespace vivivu
