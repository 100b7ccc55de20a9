/*
 * Turns the texts of options into the fields of a GclOptions and checks that the fields agree with
 * each other. Each option parser writes its fields only once the whole text has been accepted, so
 * a refused text leaves the options as they were. The parsers look at one text alone;
 * checkGclOptions compares across fields and so belongs after the last of them.
 */
#include "gcl/gcloptions.h"

#include "core/numbertext.h"

#include <algorithm>

namespace vivivu {

namespace {

bool allDigits(const std::string &text)
{
    return !text.empty()
           && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

// The digit check comes first so that a sign, a blank or an empty text is refused whatever
// readDecimal would accept; a default DecimalReading stands for that refusal. On failure `value`
// is left alone.
bool parseCount(
    const std::string &text, int64_t min, int64_t max, int64_t &value, std::string &reason)
{
    const DecimalReading reading = allDigits(text) ? readDecimal(text, min, max) : DecimalReading();
    if (reading.kind != DecimalReading::Fits) {
        reason = "'" + text + "' is not a whole number from " + std::to_string(min) + " to "
                 + std::to_string(max);
        return false;
    }
    value = reading.value;
    return true;
}

bool parseTtClasses(const std::string &text, GclOptions &options, std::string &reason)
{
    std::vector<int> classes;
    size_t from = 0;
    while (true) {
        const size_t comma = text.find(',', from);
        int64_t value = 0;
        // For the last piece `comma` is npos and the length comma - from is huge, which substr
        // cuts to the end of the text. A trailing comma leaves an empty piece, which parseCount
        // refuses: "7,6" gives {7, 6}, "7," fails.
        if (!parseCount(text.substr(from, comma - from), 0, 7, value, reason))
            return false;
        classes.push_back(int(value));
        if (comma == std::string::npos)
            break;
        from = comma + 1;
    }
    options.ttClasses = classes;
    return true;
}

bool parseGuardBand(const std::string &text, GclOptions &options, std::string &reason)
{
    if (text == "auto") {
        options.guardBandNs.reset();
        return true;
    }
    int64_t value = 0;
    if (!parseCount(text, 0, LargestGateInterval, value, reason)) {
        reason += ", nor auto";
        return false;
    }
    options.guardBandNs = value;
    return true;
}

bool parseBaseTime(const std::string &text, GclOptions &options, std::string &reason)
{
    const size_t dot = text.find('.');
    const std::string seconds = text.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    const bool wellFormed = allDigits(seconds) && fraction.size() <= 9
                            && (dot == std::string::npos || allDigits(fraction));
    // Up to 9 fraction digits: a base time is given to the nanosecond, and
    // the seconds stay small enough for the nanoseconds to fit 64 bits.
    const DecimalReading whole
        = wellFormed ? readDecimal(seconds, 0, 9000000000) : DecimalReading();
    if (whole.kind != DecimalReading::Fits) {
        reason = "'" + text
                 + "' is not a base time in seconds (up to 9000000000, with up to nine digits "
                   "after the point)";
        return false;
    }
    int64_t nanoseconds = 0;
    // Reads the fraction as if padded with zeros to nine digits: "1.5" gives 500000000 and
    // "1.000000005" gives 5.
    for (size_t i = 0; i < 9; ++i)
        nanoseconds = nanoseconds * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
    options.baseSeconds = whole.value;
    options.baseNanoseconds = nanoseconds;
    return true;
}

bool checkGclOptions(const GclOptions &options, std::string &reason)
{
    // Comes first because the class checks below compare against this count and name it in their
    // reasons.
    if (options.classes < 1 || options.classes > 8) {
        reason = "the traffic classes must number 1 to 8";
        return false;
    }
    if (options.ttClasses.empty()) {
        reason = "no time-triggered class given";
        return false;
    }
    for (size_t i = 0; i < options.ttClasses.size(); ++i) {
        const int tc = options.ttClasses[i];
        if (tc < 0 || tc >= options.classes) {
            reason = "time-triggered class " + std::to_string(tc) + " is not one of the "
                     + std::to_string(options.classes) + " traffic classes 0 to "
                     + std::to_string(options.classes - 1);
            return false;
        }
        // Searches only the classes before this one: with {7, 6, 7} the third finds the first and
        // is refused.
        if (std::find(options.ttClasses.begin(), options.ttClasses.begin() + i, tc)
            != options.ttClasses.begin() + i) {
            reason = "time-triggered class " + std::to_string(tc) + " is given twice";
            return false;
        }
    }
    if (options.minIntervalNs > options.maxIntervalNs) {
        reason = "the minimum interval " + std::to_string(options.minIntervalNs)
                 + " ns is above the maximum " + std::to_string(options.maxIntervalNs) + " ns";
        return false;
    }
    if (options.tickNs < 1 || options.maxEntries < 1) {
        reason = "the tick and the most entries must be positive";
        return false;
    }
    return true;
}

} // namespace vivivu
