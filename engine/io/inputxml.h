#pragma once

// Reading of the input file ResourceXML/vsk_input.xml into the preprocessing
// model. Each reader returns 0 or a negative result code and, on failure, leaves
// the reason in the model.

#include "core/ttrecords.h"

#include <cstdint>
#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace vivivu {

class TTPreprocessor;

int readInputXml(TTPreprocessor &pre);

int readTopology(TTPreprocessor &pre, const tinyxml2::XMLElement &topology);
int readVirtualLinks(TTPreprocessor &pre, const tinyxml2::XMLElement &virtuallinks);
int readFlows(TTPreprocessor &pre, const tinyxml2::XMLElement &flows);

// One data path from its text (quotes already removed). Needs the hosts,
// switches and links read. When `problem` is given it receives why the path is
// outside the model (too short, an unknown node, two nodes with no link), or
// stays empty.
DataPath
parseDataPath(const TTPreprocessor &pre, const std::string &text, std::string *problem = nullptr);

// The nodeID of the first host with this name, else of the first switch, else
// UnknownNodeId. Exact, case-sensitive comparison.
uint16_t lookupNodeId(const TTPreprocessor &pre, const std::string &name);

// Microseconds to slots of 200 µs: the first slot that begins at or after lo,
// and the last slot that begins at least 30 µs before hi.
SlotWindow toSlotWindow(int32_t lo, int32_t hi);

} // namespace vivivu
