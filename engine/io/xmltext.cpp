#include "io/xmltext.h"

#include "core/resultcodes.h"
#include "core/workingfiles.h"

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

int loadXmlFile(const std::string &path, tinyxml2::XMLDocument &doc, std::string &reason)
{
    if (!isRegularFile(path)) {
        reason = absenceReason(path, "file");
        return FileNotFound;
    }
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        reason = path + ": " + (doc.ErrorStr() ? doc.ErrorStr() : "cannot be read");
        return ParseError;
    }
    return Success;
}

} // namespace vivivu
