#pragma once

// Result codes of the two engine phases.

namespace vivivu {

enum ResultCode : int {
    Success = 0,
    ParseError = -1,    // file not well-formed, incomplete or inconsistent
    FileNotFound = -2,  // working folder or file missing
    Unschedulable = -3, // unreasonable time window, or no conflict-free plan
    WriteError = -4,    // the phase's output file could not be written
};

} // namespace vivivu
