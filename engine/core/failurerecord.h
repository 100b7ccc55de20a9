#pragma once

// Why a planning run failed, as a record beside the reason text: what kind of
// failure it was, the instance, node, port and window the reason names, the
// instances a proof involves, and the paths of the failing instance. A caller
// that shows the failure on the drawn network needs more than node
// identifiers, which are texts the user typed: so the record also says where
// each node and link sits in the input file's lists of hosts, switches and
// links, as preprocessing resolved the names.
//
// The step that fails fills the identifiers (preprocessing's window check, the
// conflict-resolution planner, the plan check, the search planner's proofs and
// limits); preprocessing fills the positions of its own failures at once, and
// the planning run resolves those of planning against the input that
// preprocessing read in the same run. Planning alone knows only the
// intermediate file: after a run from an intermediate file the identifiers
// and paths are there, and the positions stay unresolved.

#include "core/ttrecords.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace vivivu {

enum class FailureKind {
    None,            // no failure, or one of a file (missing, unreadable, unwritable)
    NoFreeSlot,      // an instance found no slot at a port (conflict resolution)
    PlanCheckRule,   // a finished plan broke a rule of the plan check
    PortOverload,    // a port has fewer slots than its instances need (a proof)
    SqueezedOut,     // the others at its ports leave an instance no slot (a proof)
    ImpossibleAlone, // an instance has no placement even alone (a proof)
    Window,          // a talker window that the listeners narrow to nothing
    Limit,           // the search found no plan within its time or step limit
};

// The kind's name in machine-readable output: "no_free_slot", "plan_check_rule",
// "port_overload", "squeezed_out", "impossible_alone", "window", "limit";
// null for None.
const char *failureKindName(FailureKind kind);

struct InstanceId
{
    uint16_t flow = 0;
    uint16_t seq = 0;

    bool operator==(const InstanceId &o) const { return flow == o.flow && seq == o.seq; }
};

// Where a node sits in the input file: its index among the hosts or among the
// switches.
struct NodePosition
{
    enum class List { None, Hosts, Switches };
    List list = List::None;
    int32_t index = -1;

    bool operator==(const NodePosition &o) const { return list == o.list && index == o.index; }
};

// One node of a path, with the link it transmits on.
struct FailureHop
{
    uint16_t node = 0;
    uint16_t inport = 0;  // 0 at the talker
    uint16_t outport = 0; // 0 at the listener
    NodePosition position;
    // Index in the input's links of the link to the next node; -1 at the
    // listener and while unresolved.
    int32_t link = -1;
};

// Talker first, listener last.
using FailurePath = std::vector<FailureHop>;

// The hops of a data path, unresolved.
FailurePath failurePath(const DataPath &path);

struct FailureRecord
{
    FailureKind kind = FailureKind::None;
    // What the reason names; -1 where it names none. `port` is the node's
    // outport, except for the plan check's rules at a listener, which name the
    // listener's inport (`inport` is then true).
    int32_t flow = -1;
    int32_t seq = -1;
    int32_t node = -1;
    int32_t port = -1;
    bool inport = false;
    // The window at the port, slots as the failing step saw them: the
    // instance's window there (conflict resolution, the plan check's window
    // rule, a squeezed or impossible instance), the slots an overload needs,
    // or the empty talker window (its start past its end).
    std::optional<SlotWindow> window;
    // The instances the failure involves: for a proof all of them (for
    // an instance squeezed out, it first and then the others at its port);
    // for the rules that weigh two instances, both; else none.
    std::vector<InstanceId> instances;
    // The paths of the failing instance (for a window, of the flow) through
    // the failing node and port, or all of them when none passes there or the
    // record names no port.
    std::vector<FailurePath> paths;
    // The node at the other end of the failing port's link, as the paths say:
    // the next node after an outport, the one before an inport; -1 when none.
    int32_t peer = -1;

    // Positions in the input file, once resolved.
    bool resolved = false;
    NodePosition nodePosition;
    int32_t link = -1; // index in the input's links of the failing port's link

    bool failed() const { return kind != FailureKind::None; }
};

// Adds the paths of the failing instance (or flow) to the record: those
// through its node and port, or all of them; and takes the peer from them.
void addFailurePaths(FailureRecord &record, const std::vector<DataPath> &paths);

// Fills the record's paths and peer from the instances, which hold the paths
// of the failing instance and of every instance at the failing port.
void completeFailure(FailureRecord &record, const std::vector<TTStreamInstance> &instances);

} // namespace vivivu
