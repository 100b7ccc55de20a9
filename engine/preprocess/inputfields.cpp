/*
 * Turns the texts of the input file's fields into numbers and MAC octets, and words what went
 * wrong with them. Numbers go through read, which gives the value when it fits and 0 otherwise;
 * u16 and windowBound pick the range and cast the result. A range error in a planned field does
 * not interrupt the call: it is kept in refused, so a caller must look at refusal() before relying
 * on the value. Warnings are appended to the caller's list, which must outlive the object.
 */
#include "preprocess/inputfields.h"

#include "core/numbertext.h"
#include "core/reasonwording.h"
#include "core/warninglines.h"
#include "io/xmltext.h"

#include <cstdio>
#include <cstdlib>
#include <limits>

namespace vivivu {

namespace {

// An empty text, or one of blanks only: what an editor leaves for a value
// never entered.
bool isEmptyText(std::string_view text)
{
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::string rangeText(int64_t min, int64_t max)
{
    return "(" + std::to_string(min) + " to " + std::to_string(max) + ")";
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Six octets of one or two hexadecimal digits, joined by colons.
bool isPlainMac(std::string_view text)
{
    // Here octets counts the colons passed, so the last octet is checked after the loop:
    // 1:2:3:4:5:6 ends with octets 5 and digits 1, while a trailing colon ends with digits 0 and
    // is turned down.
    size_t octets = 0;
    size_t digits = 0;
    for (const char c : text) {
        if (c == ':') {
            if (digits == 0)
                return false;
            ++octets;
            digits = 0;
        } else if (!isHexDigit(c) || ++digits > 2) {
            return false;
        }
    }
    return digits > 0 && octets == 5;
}

// Reads octet by octet: each part up to the next colon as a hexadecimal number,
// an octet that is not one as 0, missing octets as 0 and parts after the sixth
// not at all.
std::array<uint8_t, 6> parseMac(std::string_view text)
{
    std::array<uint8_t, 6> mac{};
    const std::string plain = withoutQuotes(text);
    size_t pos = 0;
    // Once no colon is left the loop stops, and the remaining octets keep the 0 they were
    // initialised with: a:b gives 0a:0b:00:00:00:00.
    for (uint8_t &octet : mac) {
        const size_t colon = plain.find(':', pos);
        const std::string part
            = plain.substr(pos, colon == std::string::npos ? colon : colon - pos);
        char *end = nullptr;
        const unsigned long value = std::strtoul(part.c_str(), &end, 16);
        octet = (!part.empty() && *end == '\0' && value <= 0xff) ? uint8_t(value) : 0;
        if (colon == std::string::npos)
            break;
        pos = colon + 1;
    }
    return mac;
}

std::string macText(const std::array<uint8_t, 6> &mac)
{
    // Six pairs of digits and five colons make 17 characters, plus the terminating null.
    char text[18];
    std::snprintf(text,
                  sizeof text,
                  "%02x:%02x:%02x:%02x:%02x:%02x",
                  mac[0],
                  mac[1],
                  mac[2],
                  mac[3],
                  mac[4],
                  mac[5]);
    return text;
}

} // namespace

int64_t InputFields::read(const char *field,
                          std::string_view text,
                          std::string_view item,
                          int64_t min,
                          int64_t max,
                          FieldUse use)
{
    const DecimalReading reading = readDecimal(text, min, max);
    if (reading.kind == DecimalReading::Fits)
        return reading.value;
    const std::string named
        = std::string(field) + ' ' + quotedText(text) + " of " + std::string(item);
    if (reading.kind == DecimalReading::NotDecimal) {
        if (!isEmptyText(text) || use == FieldUse::Planned)
            warnings.push_back("warning: " + named + " is not a decimal number: read as 0");
    } else if (use == FieldUse::Descriptive) {
        warnings.push_back("warning: " + named + " is out of range " + rangeText(min, max)
                           + ": read as 0");
    } else if (refused.empty()) {
        // Only the first refusal is kept, so the reason names the earliest field read that was out
        // of range.
        refused = named + " is out of range " + rangeText(min, max);
    }
    // 0 lies within both ranges used in this class, so the casts of the callers lose nothing even
    // after a failure.
    return 0;
}

uint16_t
InputFields::u16(const char *field, std::string_view text, std::string_view item, FieldUse use)
{
    return uint16_t(read(field, text, item, 0, std::numeric_limits<uint16_t>::max(), use));
}

int32_t InputFields::windowBound(const char *field, std::string_view text, std::string_view item)
{
    return int32_t(read(field,
                        text,
                        item,
                        std::numeric_limits<int32_t>::min(),
                        std::numeric_limits<int32_t>::max(),
                        FieldUse::Planned));
}

std::array<uint8_t, 6> InputFields::mac(std::string_view text, std::string_view item)
{
    const std::array<uint8_t, 6> mac = parseMac(text);
    // The quotes go first, as in parseMac, so that a quoted address is judged by its content.
    // parseMac is more lenient than isPlainMac: a seventh octet does not change the value but
    // still brings this warning.
    if (!isEmptyText(text) && !isPlainMac(withoutQuotes(text)))
        warnings.push_back("warning: MAC " + quotedText(text) + " of " + std::string(item)
                           + " is not six hexadecimal octets: read as " + macText(mac));
    return mac;
}

std::vector<std::string> firstFieldWarnings(const std::vector<std::string> &warnings, size_t lines)
{
    return firstWarningLines(warnings, lines, "of the input file's fields");
}

} // namespace vivivu
