#pragma once

// The intermediate file OutputXML/vsk_hs.xml: written by preprocessing, read by
// planning. Reader and writer of the one format sit side by side here.

namespace vivivu {

class TTPreprocessor;
class TTPlanner;

// Writes the instance list; 0, or -4 with the reason when the file cannot be
// written.
int writeHsXml(TTPreprocessor &pre);

// Reads the instance list, `schedCycle`, `slotLen`, `maxSlot` and B; 0, -1 (not
// well-formed, incomplete, or two instances with the same flow and sequence
// number) or -2 (no intermediate file), with the reason.
int readHsXml(TTPlanner &planner);

} // namespace vivivu
