#pragma once

// Number and window texts of the interchange files.
//
// The input file is read strictly: a number is digits (an optional sign where
// negative values are allowed, blanks around it tolerated), and a text that is
// empty, not a number or out of its type's range reads as 0. The intermediate
// file is read the C way: leading blanks and a sign, then digits up to the first
// other character.

#include "core/ttrecords.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace vivivu {

// Whether the text is a decimal integer as the input file writes numbers (an
// optional sign, digits, blanks around), whatever its size.
bool isDecimalInteger(std::string_view text);

uint16_t parseU16(std::string_view text);
uint32_t parseU32(std::string_view text);
int32_t parseI32(std::string_view text);

// Reads like atoi: an out-of-range value saturates in 64 bits and is then
// narrowed to 32 bits.
int64_t parseLeadingInt64(std::string_view text);
inline int32_t parseLeadingInt(std::string_view text)
{
    return static_cast<int32_t>(parseLeadingInt64(text));
}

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
