#pragma once

// What a gate control list export is asked for: the traffic classes, the
// guard band, the base time and the limits of the devices configured. The
// command-line programs and the desktop dialog read the same texts into it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vivivu {

// The largest interval the gate models can hold, 2^32 - 1 ns.
constexpr int64_t LargestGateInterval = 4294967295;

struct GclOptions
{
    int classes = 8; // traffic classes per port, 1..8
    // The time-triggered classes, the first tried first when frames are
    // spread over several to keep their order.
    std::vector<int> ttClasses{7};
    std::optional<int64_t> guardBandNs; // none: one largest frame at the link's rate
    int64_t baseSeconds = 0;
    int64_t baseNanoseconds = 0; // 0..999999999
    int64_t maxEntries = 1024;
    int64_t minIntervalNs = 0;
    int64_t maxIntervalNs = LargestGateInterval;
    int64_t tickNs = 1;

    int64_t baseTimeNs() const { return baseSeconds * 1000000000 + baseNanoseconds; }
};

// The class that frames of a priority (0..7) wait in: the priorities spread
// evenly over the classes, the highest to the highest, as with 8 classes
// priority p goes to class p.
inline int trafficClassOfPriority(int priority, int classes)
{
    return priority * classes / 8;
}

// Each reads one option's text into `options`; false, with `reason` set, for
// a text that is no such value.
bool parseTtClasses(const std::string &text, GclOptions &options, std::string &reason);
bool parseGuardBand(const std::string &text, GclOptions &options, std::string &reason);
bool parseBaseTime(const std::string &text, GclOptions &options, std::string &reason);
// A whole number of at least `min` for the limits and the class count.
bool parseCount(
    const std::string &text, int64_t min, int64_t max, int64_t &value, std::string &reason);

// Whether the options go together: every time-triggered class below the
// class count and given once, the minimum interval not above the maximum.
bool checkGclOptions(const GclOptions &options, std::string &reason);

} // namespace vivivu
