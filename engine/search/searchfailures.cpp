/*
 * Turns verdicts of the search into failure records. A record starts from a port of the model, if
 * the verdict has one, and lists instance ids by walking that port's slice of portHops and going
 * from hop to instance through hopInstance. The instance list must therefore be the one the model
 * was built from, index for index. Slot ranges come from the model as narrowed so far, while an
 * instance's window comes from its own paths.
 */
#include "search/searchfailures.h"

#include "core/porthops.h"
#include "search/searchreasons.h"

namespace vivivu {

namespace {

InstanceId idOf(const TTStreamInstance &instance)
{
    return {instance.flowID, instance.seq};
}

// A record naming the port of the model; with `instance`, that instance and its
// window as read at the port.
FailureRecord atPort(FailureKind kind,
                     const SearchModel &model,
                     uint32_t port,
                     const TTStreamInstance *instance = nullptr)
{
    FailureRecord record;
    record.kind = kind;
    const SearchPort &at = model.ports[port];
    record.node = at.nodeID;
    record.port = at.outport;
    if (instance) {
        record.flow = instance->flowID;
        record.seq = instance->seq;
        // If the instance has no such hop, the window keeps its default.
        if (const std::optional<HopRef> hop = findHop(*instance, at.nodeID, at.outport))
            record.window = hopWindow(*instance, *hop);
    }
    return record;
}

} // namespace

// Reads the first entry of `impossible`, so the list must not be empty.
FailureRecord impossibleAloneFailure(const std::vector<TTStreamInstance> &instances,
                                     const SearchModel &model,
                                     const std::vector<uint32_t> &impossible,
                                     uint32_t emptyHop)
{
    const uint32_t first = impossible.front();
    FailureRecord record;
    // Without a buffer no port is to blame.
    if (model.bufferBound == 0) {
        record.kind = FailureKind::ImpossibleAlone;
        record.flow = instances[first].flowID;
        record.seq = instances[first].seq;
    } else {
        // Contradictory gaps can be given up while every range still holds slots; the scan then
        // finds nothing and `emptyHop` names the port.
        uint32_t hop = emptyHop;
        for (uint32_t h = model.hopBegin[first]; h < model.hopBegin[first + 1]; ++h) {
            if (model.range[h].lo > model.range[h].hi) {
                hop = h;
                break;
            }
        }
        record = atPort(FailureKind::ImpossibleAlone, model, model.hopPort[hop], &instances[first]);
    }
    for (const uint32_t i : impossible)
        record.instances.push_back(idOf(instances[i]));
    return record;
}

FailureRecord overloadFailure(const std::vector<TTStreamInstance> &instances,
                              const SearchModel &model,
                              uint32_t port,
                              const SlotOverload &overload)
{
    FailureRecord record = atPort(FailureKind::PortOverload, model, port);
    record.window = SlotWindow::fromStartEnd(overload.first, overload.last);
    for (uint32_t k = model.portBegin[port]; k < model.portBegin[port + 1]; ++k) {
        const uint32_t hop = model.portHops[k];
        const SlotRange r = model.range[hop];
        // Only a hop whose whole range lies in the window adds to the proof: for slots 3..5, a
        // range 4..5 counts, but 4..6 does not, since that hop could still move to 6.
        if (r.lo >= overload.first && r.hi <= overload.last)
            record.instances.push_back(idOf(instances[model.hopInstance[hop]]));
    }
    return record;
}

FailureRecord cycleOverloadFailure(const std::vector<TTStreamInstance> &instances,
                                   const SearchModel &model,
                                   uint32_t port,
                                   const IntervalOverload &overload)
{
    // The window stays unset, because the proof is about positions in the cycle and not about
    // slots of the plan.
    FailureRecord record = atPort(FailureKind::PortOverload, model, port);
    const int64_t C = int64_t(model.cycle.slotsPerCycle());
    for (uint32_t k = model.portBegin[port]; k < model.portBegin[port + 1]; ++k) {
        const uint32_t hop = model.portHops[k];
        // A count of 0 means the whole cycle is too small, so every hop is listed; testing it
        // first keeps insideArc from being asked about an arc that is not there.
        if (overload.count == 0 || insideArc(model.range[hop], overload, C))
            record.instances.push_back(idOf(instances[model.hopInstance[hop]]));
    }
    return record;
}

FailureRecord squeezedFailure(const std::vector<TTStreamInstance> &instances,
                              const SearchModel &model,
                              uint32_t hop)
{
    const uint32_t port = model.hopPort[hop];
    const TTStreamInstance &squeezed = instances[model.hopInstance[hop]];
    FailureRecord record = atPort(FailureKind::SqueezedOut, model, port, &squeezed);
    record.instances.push_back(idOf(squeezed));
    for (uint32_t k = model.portBegin[port]; k < model.portBegin[port + 1]; ++k) {
        // An instance has one hop per port, so skipping this hop is enough to list the squeezed
        // instance once.
        if (model.portHops[k] != hop)
            record.instances.push_back(idOf(instances[model.hopInstance[model.portHops[k]]]));
    }
    return record;
}

FailureRecord limitFailure(const SearchModel &model, const SearchOutcome &outcome)
{
    // Without an ejection no port was contested, so the record carries the kind alone.
    if (outcome.mostContestedEjections > 0)
        return atPort(FailureKind::Limit, model, outcome.mostContestedPort);
    FailureRecord record;
    record.kind = FailureKind::Limit;
    return record;
}

} // namespace vivivu
