#pragma once

// Turns an imported network into the texts of an input file, the same way for
// every format: node identifiers for the hosts first, then the switches, each
// in file order; ports numbered per node in link order; names made unique and
// free of commas and quotes; one virtual link per stream and one flow per
// frame of its period; windows in whole microseconds, never wider than the
// file's; the slot length given or chosen. What it decides goes to the report.

#include "import/importednetwork.h"
#include "import/importreport.h"
#include "io/inputxml.h"

#include <cstdint>
#include <optional>

namespace vivivu {

inline constexpr int64_t DefaultBuffernum = 4;

struct ImportSettings
{
    std::optional<int64_t> slotLengthUs; // empty: chosen from the periods and frames
    int64_t buffernum = DefaultBuffernum;
};

InputFileTexts
importedInput(const ImportedNetwork &network, const ImportSettings &settings, ImportReport &report);

} // namespace vivivu
