#pragma once

// Number and window texts of the interchange files.
//
// The input and plan files are read strictly: a number is decimal digits with
// an optional sign, blanks around it tolerated (readDecimal tells a text that
// is no such number from one beyond its field's range). The parse functions
// read anything else as 0. The intermediate file is read the C way: leading
// blanks and a sign, then digits up to the first other character.

#include "core/ttrecords.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vivivu {

// A number text read for a field of the range [min, max].
struct DecimalReading
{
    enum Kind {
        Fits,       // a decimal number within the range: `value`
        OutOfRange, // a decimal number, of any size, outside the range
        NotDecimal, // empty, or anything but a sign and decimal digits
    };
    Kind kind = NotDecimal;
    int64_t value = 0; // 0 unless the number fits
};
DecimalReading readDecimal(std::string_view text, int64_t min, int64_t max);

// Whether the text is a decimal integer as the input file writes numbers (an
// optional sign, digits, blanks around), whatever its size.
bool isDecimalInteger(std::string_view text);

uint16_t parseU16(std::string_view text);
uint32_t parseU32(std::string_view text);
int32_t parseI32(std::string_view text);

// Reads like atoi, in 64 bits: an out-of-range value saturates.
int64_t parseLeadingInt64(std::string_view text);

// The two number texts of a window text "[lo,hi]": after the first "[", up to
// the first "]", split at commas. Empty when a bracket or the comma is missing.
struct WindowTexts
{
    std::string_view lo;
    std::string_view hi;
};
std::optional<WindowTexts> splitWindowText(std::string_view text);

// Formats a window as "[start,end]".
std::string windowText(const SlotWindow &w);

} // namespace vivivu
