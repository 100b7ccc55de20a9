/*
 * Turns data paths into hop lists and attaches the relevant ones to a failure record, along with
 * the node at the far end of the failing port's link. completeFailure finds the failing instance
 * and hands its paths to addFailurePaths, which converts each with failurePath and tests it with
 * passes. The record's node and port must be set beforehand, because they decide which paths are
 * kept.
 */
#include "core/failurerecord.h"

namespace vivivu {

namespace {

// Whether the path passes the record's port, and the node at the other end of
// its link there.
bool passes(const FailureRecord &record, const FailurePath &path, int32_t &peer)
{
    for (size_t i = 0; i < path.size(); ++i) {
        const FailureHop &hop = path[i];
        if (hop.node != record.node)
            continue;
        // The index tests keep the path's ends out: the talker's inport and the listener's outport
        // are 0 by default and must not match a record that names port 0.
        if (record.inport && i > 0 && hop.inport == record.port) {
            peer = path[i - 1].node;
            return true;
        }
        if (!record.inport && i + 1 < path.size() && hop.outport == record.port) {
            peer = path[i + 1].node;
            return true;
        }
    }
    return false;
}

bool namesPort(const FailureRecord &record)
{
    return record.node >= 0 && record.port >= 0;
}

} // namespace

const char *failureKindName(FailureKind kind)
{
    switch (kind) {
    case FailureKind::None:
        break;
    case FailureKind::NoFreeSlot:
        return "no_free_slot";
    case FailureKind::PlanCheckRule:
        return "plan_check_rule";
    case FailureKind::PortOverload:
        return "port_overload";
    case FailureKind::SqueezedOut:
        return "squeezed_out";
    case FailureKind::ImpossibleAlone:
        return "impossible_alone";
    case FailureKind::Window:
        return "window";
    case FailureKind::Limit:
        return "limit";
    }
    // None ends up here, so a caller must test for null before using the result as text.
    return nullptr;
}

FailurePath failurePath(const DataPath &path)
{
    FailurePath hops;
    hops.reserve(path.bridges.size() + 2);
    FailureHop talker;
    talker.node = path.talkerID;
    talker.outport = path.outport;
    hops.push_back(talker);
    for (const BridgeHop &bridge : path.bridges) {
        FailureHop hop;
        hop.node = bridge.nodeID;
        hop.inport = bridge.inport;
        hop.outport = bridge.outport;
        hops.push_back(hop);
    }
    FailureHop listener;
    listener.node = path.listenerID;
    listener.inport = path.inport;
    hops.push_back(listener);
    return hops;
}

void addFailurePaths(FailureRecord &record, const std::vector<DataPath> &paths)
{
    std::vector<FailurePath> all;
    all.reserve(paths.size());
    for (const DataPath &path : paths) {
        all.push_back(failurePath(path));
        int32_t peer = -1;
        if (namesPort(record) && passes(record, all.back(), peer)) {
            // The first matching path settles the peer, and one set earlier is kept.
            if (record.peer < 0)
                record.peer = peer;
            record.paths.push_back(all.back());
        }
    }
    // With three paths and none through the port, the record gets all three.
    if (record.paths.empty())
        record.paths = std::move(all);
}

void completeFailure(FailureRecord &record, const std::vector<TTStreamInstance> &instances)
{
    if (!record.failed())
        return;
    // Paths already in the record are left alone, so a repeated call adds no duplicates.
    if (record.flow >= 0 && record.seq >= 0 && record.paths.empty()) {
        for (const TTStreamInstance &instance : instances) {
            if (instance.flowID == record.flow && instance.seq == record.seq) {
                addFailurePaths(record, instance.paths);
                break;
            }
        }
    }
    // The peer can still be unknown when the record names a port but no instance. Any instance
    // passing that port can then supply it.
    if (record.peer >= 0 || !namesPort(record))
        return;
    for (const TTStreamInstance &instance : instances) {
        for (const DataPath &path : instance.paths) {
            int32_t peer = -1;
            if (passes(record, failurePath(path), peer)) {
                record.peer = peer;
                return;
            }
        }
    }
}

} // namespace vivivu
