/*
 * Reads the number and window texts and writes windows. The strict functions share readDecimal,
 * and the parse functions keep just its value, which is 0 for a text that is malformed or out of
 * range; parseLeadingInt64 scans on its own and ignores what follows the digits. splitWindowText
 * copies nothing: its views point into the caller's text, which must outlive them.
 */
#include "core/numbertext.h"

#include <limits>

namespace vivivu {

namespace {

// A fixed set, so the answer does not depend on the locale, and a negative char is no problem, as
// it would be for isspace.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

DecimalReading readDecimal(std::string_view text, int64_t min, int64_t max)
{
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches blank text and a sign alone; neither counts as a number.
    if (text.empty())
        return {};
    // The fields' ranges lie far within this bound: a number past it is out of
    // range, and the rest of its text only has to be digits.
    constexpr int64_t Saturated = int64_t(1) << 59;
    int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return {};
        // Once past the bound the magnitude stops growing. It is then at most 10 * 2^59 + 9, which
        // fits in 64 bits, so neither the product nor the negation below overflows.
        if (magnitude <= Saturated)
            magnitude = magnitude * 10 + (c - '0');
    }
    const int64_t value = negative ? -magnitude : magnitude;
    if (magnitude > Saturated || value < min || value > max)
        return {DecimalReading::OutOfRange, 0};
    return {DecimalReading::Fits, value};
}

bool isDecimalInteger(std::string_view text)
{
    // The range does not matter here, as a number outside it still counts: 42 is OutOfRange and
    // gives true, 4x is NotDecimal and gives false.
    return readDecimal(text, 0, 0).kind != DecimalReading::NotDecimal;
}

uint16_t parseU16(std::string_view text)
{
    // The range check comes before the cast, so 70000 gives 0 and does not wrap round to 4464.
    return static_cast<uint16_t>(readDecimal(text, 0, std::numeric_limits<uint16_t>::max()).value);
}

uint32_t parseU32(std::string_view text)
{
    return static_cast<uint32_t>(readDecimal(text, 0, std::numeric_limits<uint32_t>::max()).value);
}

int32_t parseI32(std::string_view text)
{
    return static_cast<int32_t>(
        readDecimal(text, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())
            .value);
}

int64_t parseLeadingInt64(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max());
    uint64_t value = 0;
    bool saturated = false;
    // Ends at the first character that is no digit: 12abc gives 12, and a text without leading
    // digits gives 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (saturated)
            continue;
        value = value * 10 + uint64_t(text[i] - '0');
        if (value > limit)
            saturated = true;
    }
    if (saturated)
        return negative ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return negative ? -int64_t(value) : int64_t(value);
}

std::optional<WindowTexts> splitWindowText(std::string_view text)
{
    const size_t open = text.find('[');
    if (open == std::string_view::npos)
        return std::nullopt;
    std::string_view inside = text.substr(open + 1);
    const size_t close = inside.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    // Cut at the bracket before the comma is looked for, so a comma behind it does not count:
    // [5],6 gives nullopt.
    inside = inside.substr(0, close);
    const size_t comma = inside.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    std::string_view hi = inside.substr(comma + 1);
    // Without a second comma find returns npos and the text stays whole; with one, the rest is
    // dropped, so [3,7,9] gives 3 and 7.
    hi = hi.substr(0, hi.find(','));
    return WindowTexts{inside.substr(0, comma), hi};
}

std::string windowText(const SlotWindow &w)
{
    return '[' + std::to_string(w.start) + ',' + std::to_string(w.end) + ']';
}

} // namespace vivivu
