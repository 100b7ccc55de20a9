#pragma once

// A generated network as the texts of an input file, for the engine's input
// writer.

#include "io/inputxml.h"
#include "netmodel.h"

namespace vivivu::netgen {

InputFileTexts inputTexts(const Network &net);

} // namespace vivivu::netgen
