/*
 * Writes the gate entries of the given ports as CSV text, one row per entry below a header row,
 * with the index starting again at 0 for the next port.
 */
#include "gcl/gcltexts.h"

#include "core/csvfield.h"

#include <sstream>

namespace vivivu {

std::string gclCsv(const GateControlLists &, const GatePorts &ports)
{
    std::ostringstream out;
    out << "node,port,interface,index,gate_states,interval_ns,start_ns\r\n";
    for (const PortGateList *port : ports) {
        // An unnamed node appears as its bare number.
        const std::string node
            = port->nodeName.empty() ? std::to_string(port->node) : port->nodeName;
        for (size_t i = 0; i < port->entries.size(); ++i) {
            const GateEntry &e = port->entries[i];
            out << csvField(node) << ',' << port->port << ',' << csvField(port->interfaceName)
                << ',' << i << ',' << gateStatesText(e.gates) << ',' << e.intervalNs << ','
                << e.startNs << "\r\n";
        }
    }
    return out.str();
}

} // namespace vivivu
