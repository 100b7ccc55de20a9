#include "io/xmltext.h"

namespace vivivu {

std::string withoutQuotes(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c != '"')
            result += c;
    }
    return result;
}

} // namespace vivivu
