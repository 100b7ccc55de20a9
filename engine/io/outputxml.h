#pragma once

// The plan file OutputXML/vsk_output.xml: per instance the talker's slot, every
// distinct switch hop with its receive and transmit slots, and every distinct
// listener with its receive slot.

namespace vivivu {

class TTPlanner;

// Writes the planner's instance list; 0, or -4 with the reason when the file
// cannot be written.
int writeOutputXml(TTPlanner &planner);

} // namespace vivivu
