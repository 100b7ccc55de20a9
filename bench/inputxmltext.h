#pragma once

// Renders a generated network as the text of an input file, indented by four
// spaces per level the way tinyxml2 prints a document, without an XML
// declaration.

#include "netmodel.h"

#include <string>

namespace vivivu::netgen {

std::string inputXmlText(const Network &net);

} // namespace vivivu::netgen
