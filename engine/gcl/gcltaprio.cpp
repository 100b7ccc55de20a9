/*
 * Writes one tc qdisc line per port, installing the port's gate list as a taprio schedule. The
 * priority map and the queue layout depend on the class count alone, so they are built once and
 * repeated. The interface name and the sched-entry list are the port's own.
 */
#include "gcl/gcltexts.h"

#include <sstream>

namespace vivivu {

std::string gclTaprio(const GateControlLists &lists, const GatePorts &ports)
{
    const GclOptions &options = lists.options;
    // Priorities 0..7 as the traffic-class table maps them, 8..15 to class 0;
    // each class has one queue of its own.
    std::string map;
    for (int priority = 0; priority < 16; ++priority)
        map += " "
               + std::to_string(priority < 8 ? trafficClassOfPriority(priority, options.classes)
                                             : 0);
    std::string queues;
    // Pairs of count@offset: 3 classes give " 1@0 1@1 1@2".
    for (int tc = 0; tc < options.classes; ++tc)
        queues += " 1@" + std::to_string(tc);
    std::ostringstream out;
    for (const PortGateList *port : ports) {
        out << "qdisc replace dev " << port->interfaceName
            << " parent root handle 100 taprio num_tc " << options.classes << " map" << map
            << " queues" << queues << " base-time " << options.baseTimeNs();
        for (const GateEntry &e : port->entries)
            out << " sched-entry S " << gateStatesText(e.gates) << ' ' << e.intervalNs;
        out << " clockid CLOCK_TAI\n";
    }
    return out.str();
}

} // namespace vivivu
