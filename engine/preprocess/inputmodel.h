#pragma once

// The first step of preprocessing: reads ResourceXML/vsk_input.xml and builds
// the model from its texts (node identifiers, ports of the data paths, slot
// windows), refusing a flow that does not match its virtual link. Each step
// returns 0 or a negative result code and, on failure, leaves the reason in
// the model.

#include "core/ttrecords.h"
#include "io/inputxml.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vivivu {

class TTPreprocessor;

// `slotLength`, when given, is planned with in place of the file's slotLen.
int readInputXml(TTPreprocessor &pre, std::optional<uint32_t> slotLength = std::nullopt);

// The model of texts read from an input file, its slot length first: the
// windows and periods are read in slots of it.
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

// Microseconds to slots of `slotLength` µs: the first slot that begins at or
// after lo, and for hi >= 0 the last slot that begins at least 30 µs before
// hi. For a negative hi the end is the slot before the one that holds hi.
SlotWindow toSlotWindow(int32_t lo, int32_t hi, uint32_t slotLength);

} // namespace vivivu
