#pragma once

// The first step of preprocessing: reads ResourceXML/vsk_input.xml and builds
// the model from its texts (node identifiers, ports of the data paths, slot
// windows), refusing a flow that does not match its virtual link. Each step
// returns 0 or a negative result code and, on failure, leaves the reason in
// the model.

#include "core/ttrecords.h"
#include "io/inputxml.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vivivu {

class TTPreprocessor;

int readInputXml(TTPreprocessor &pre);

// The model of texts read from an input file.
int buildInputModel(TTPreprocessor &pre, const InputFileTexts &input);

// One data path from its node names. Needs the hosts, switches and links read.
// When `problem` is given it receives why the path is outside the model (too
// short, an unknown node, two nodes with no link), or stays empty.
DataPath parseDataPath(const TTPreprocessor &pre,
                       const std::vector<std::string> &names,
                       std::string *problem = nullptr);

// The nodeID of the first host with this name, else of the first switch, else
// UnknownNodeId. Exact, case-sensitive comparison.
uint16_t lookupNodeId(const TTPreprocessor &pre, const std::string &name);

// Microseconds to slots of 200 µs: the first slot that begins at or after lo,
// and the last slot that begins at least 30 µs before hi.
SlotWindow toSlotWindow(int32_t lo, int32_t hi);

} // namespace vivivu
