/*
 * Builds the short texts that name an instance or a port from plain decimal numbers, so equal
 * identifiers always read the same in a reason.
 */
#include "core/reasonwording.h"

namespace vivivu {

std::string instanceName(const TTStreamInstance &instance)
{
    return "flow " + std::to_string(instance.flowID) + " seq " + std::to_string(instance.seq);
}

std::string portName(uint16_t node, uint16_t outport)
{
    return "node " + std::to_string(node) + " port " + std::to_string(outport);
}

std::string inportName(uint16_t node, uint16_t inport)
{
    return "node " + std::to_string(node) + " inport " + std::to_string(inport);
}

} // namespace vivivu
