#pragma once

// The number fields of the input file as preprocessing reads them, and the
// warnings they give. A text that is not a decimal number reads as 0, as files
// stored long ago may rely on, with a warning. A number beyond its field's
// range refuses the input when the plan depends on the field; a field nothing
// computes with (MTU, portnum, bandwidth) reads it as 0 with a warning, so that
// a link of 100 Gbit/s still plans. An empty text of such a field, which an
// editor leaves for a value never entered, gives no warning; an empty text of a
// field the plan depends on does. The MAC, not a number, warns when it is not
// six hexadecimal octets.
//
// Made for one input file; the warnings go to the list it is given, in the
// order the fields are read.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vivivu {

enum class FieldUse {
    Planned,     // the plan depends on it: refused beyond its range
    Descriptive, // nothing computes with it: read as 0 beyond its range
};

class InputFields
{
public:
    explicit InputFields(std::vector<std::string> &warnings)
        : warnings(warnings)
    {}

    // Each reads the text of `field` of `item` (the item as a warning names it:
    // `host "h1"`, `flow 5`).
    uint16_t u16(const char *field, std::string_view text, std::string_view item, FieldUse use);
    // A window bound in microseconds, which the plan depends on.
    int32_t windowBound(const char *field, std::string_view text, std::string_view item);
    std::array<uint8_t, 6> mac(std::string_view text, std::string_view item);

    // Why the input is refused: the first field the plan depends on whose
    // number is beyond its range. Empty while there is none.
    const std::string &refusal() const { return refused; }

private:
    int64_t read(const char *field,
                 std::string_view text,
                 std::string_view item,
                 int64_t min,
                 int64_t max,
                 FieldUse use);

    std::vector<std::string> &warnings;
    std::string refused;
};

// The first `lines` of the warnings (all of them when `lines` is 0), then a
// line that says how many more there are.
std::vector<std::string> firstFieldWarnings(const std::vector<std::string> &warnings, size_t lines);

} // namespace vivivu
