#pragma once

// The intermediate file vsk_hs.xml, written by preprocessing and read by
// planning: the cycle, the slot length and every stream instance with the
// narrowed windows of its hops.

#include "core/ttrecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vivivu {

struct HsFile
{
    uint32_t slotLen = 0;    // microseconds
    uint32_t schedCycle = 0; // microseconds
    // Windows and the talkers', bridges' and listeners' identifiers, ports and
    // buffer counts; slots are not part of the file.
    std::vector<TTStreamInstance> instances;
};

// Reads the file at `path`. Returns 0, -1 (it cannot be read, is not UTF-8 or
// not well-formed, incomplete, two
// instances with the same flow and sequence number, a path through one node
// and outport twice, a window bound beyond 32 bits, a slot length or, when
// there are instances, a cycle not from 1 to 4294967295 microseconds) or -2 (no
// such file), with `reason` set on failure. Numbers are read the C way (see
// numbertext.h).
// InPieces reads the document without its instances and then each instance on
// its own (io/xmlpieces.h), so that a large file costs its text and the
// records, not a whole document in memory; Whole reads the whole document.
// Both give the same records, codes and reasons. -1 also stands for a file that
// cannot be read or is not UTF-8.
enum class HsReadingMode { InPieces, Whole };
int readHsFile(const std::string &path,
               HsFile &file,
               std::string &reason,
               HsReadingMode mode = HsReadingMode::InPieces);

// Writes through a temporary file that replaces `path` only when it is
// complete. Returns 0, or -4 with `reason` set when the file cannot be
// written; nothing then stays of the new file.
int writeHsFile(const std::string &path, const HsFile &file, std::string &reason);

} // namespace vivivu
