#include "core/reasonwording.h"

namespace vivivu {

namespace {

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bytes of the character that starts at `at`: its lead byte and the
// continuation bytes after it, at most three. A stray continuation byte or an
// invalid lead byte counts as a character of its own.
size_t characterLength(std::string_view text, size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    const size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t length = 1;
    while (length < expected && at + length < text.size() && isContinuationByte(text[at + length]))
        ++length;
    return length;
}

} // namespace

std::string instanceName(const TTStreamInstance &instance)
{
    return "flow " + std::to_string(instance.flowID) + " seq " + std::to_string(instance.seq);
}

std::string portName(uint16_t node, uint16_t outport)
{
    return "node " + std::to_string(node) + " port " + std::to_string(outport);
}

std::string inportName(uint16_t node, uint16_t inport)
{
    return "node " + std::to_string(node) + " inport " + std::to_string(inport);
}

std::string shortenedText(std::string_view text, size_t characters)
{
    size_t end = 0;
    for (size_t counted = 0; end < text.size() && counted < characters; ++counted)
        end += characterLength(text, end);
    std::string shortened(text.substr(0, end));
    if (end < text.size())
        shortened += "…";
    return shortened;
}

std::string quotedText(std::string_view text)
{
    return '"' + shortenedText(text, QuotedCharacters) + '"';
}

} // namespace vivivu
