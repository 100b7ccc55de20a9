/*
 * Quotes a field only where needed: a"b becomes "a""b", while plain or empty text comes back
 * unchanged.
 */
#include "core/csvfield.h"

namespace vivivu {

std::string csvField(const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

} // namespace vivivu
