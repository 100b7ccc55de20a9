/*
 * Flattens the paths of the instances into arrays of hops, ranges and gaps, and later writes the
 * chosen slots back into the paths. Instances are appended one at a time, which keeps the hops and
 * gaps of each contiguous; the ports can be grouped only after the last one. Building and writing
 * back must walk instances, paths and bridges in the same order, because `occurrence` is matched
 * by position alone.
 */
#include "search/searchmodel.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace vivivu {

namespace {

// Expects hopBegin and gapBegin to hold their leading 0 already. The port tables last for the
// whole build, while listenerEnds and gapsSeen serve one instance and are emptied before the next.
class ModelBuilder
{
public:
    explicit ModelBuilder(SearchModel &model)
        : m(model)
    {}

    void addInstance(const TTStreamInstance &instance)
    {
        const uint32_t index = uint32_t(m.hopBegin.size() - 1);
        forget(listenerEnds);
        forget(gapsSeen);
        for (const DataPath &path : instance.paths) {
            uint32_t previous = addOccurrence(index, path.talkerID, path.outport, path.txWin);
            for (const BridgeHop &bridge : path.bridges) {
                const uint32_t hop
                    = addOccurrence(index, bridge.nodeID, bridge.outport, bridge.win);
                // With a bound of 0 this asks for 1..0 slots, which nothing satisfies, so the
                // instance later proves impossible.
                addGap(previous, hop, 1, m.bufferBound);
                previous = hop;
            }
            // The listener has no slot variable of its own; its window limits the last transmit
            // hop instead.
            narrow(previous, path.rxWin);
            addListenerEnd(uint32_t(path.listenerID) << 16 | path.inport, previous);
        }
        m.hopBegin.push_back(uint32_t(m.hopPort.size()));
        m.gapBegin.push_back(uint32_t(m.gaps.size()));
        // Must follow the two closing entries above, which it reads as the end of this instance's
        // hops and gaps.
        markForest(index);
    }

    // A counting sort. Hops at ports 0, 1, 0 give portBegin 0, 2, 3 and portHops 0, 2, 1; going
    // through the hops in ascending order keeps each group in instance order.
    void groupPorts()
    {
        m.portBegin.assign(m.ports.size() + 1, 0);
        for (const uint32_t port : m.hopPort)
            ++m.portBegin[port + 1];
        for (size_t p = 0; p < m.ports.size(); ++p)
            m.portBegin[p + 1] += m.portBegin[p];
        m.portHops.resize(m.hopPort.size());
        // A copy of the group starts serves as write positions, so portBegin itself stays intact.
        std::vector<uint32_t> fill(m.portBegin.begin(), m.portBegin.end() - 1);
        for (uint32_t hop = 0; hop < m.hopPort.size(); ++hop)
            m.portHops[fill[m.hopPort[hop]]++] = hop;
    }

private:
    // Empties a set or map of one instance; one that grew large for a large
    // instance is given up, so that clearing it costs nothing for the small
    // ones after it.
    template<typename Container>
    static void forget(Container &c)
    {
        if (c.bucket_count() > 64)
            c = Container();
        else
            c.clear();
    }

    uint32_t portIndex(uint16_t node, uint16_t outport)
    {
        const auto [it, fresh]
            = portOf.emplace(uint32_t(node) << 16 | outport, uint32_t(m.ports.size()));
        if (fresh) {
            m.ports.push_back({node, outport});
            // UINT32_MAX equals no instance index, so the first occurrence at a new port makes a
            // hop.
            hopAtPort.push_back({UINT32_MAX, 0});
        }
        return it->second;
    }

    // The instance's hop at the port, made on its first occurrence; every
    // occurrence narrows its range by that path's window.
    uint32_t addOccurrence(uint32_t instance, uint16_t node, uint16_t outport, SlotWindow win)
    {
        const uint32_t port = portIndex(node, outport);
        // Taken only after portIndex, which may grow hopAtPort and would leave an earlier
        // reference dangling.
        auto &[holder, hop] = hopAtPort[port];
        if (holder != instance) {
            holder = instance;
            hop = uint32_t(m.hopPort.size());
            m.hopPort.push_back(port);
            m.hopInstance.push_back(instance);
            m.range.push_back({0, m.maxSlot});
            m.parent.push_back(-1);
        }
        narrow(hop, win);
        m.occurrence.push_back(hop);
        return hop;
    }

    void narrow(uint32_t hop, SlotWindow win)
    {
        // Intersects the two: 0..10 with a window 4..20 becomes 4..10. Windows that don't meet
        // leave lo above hi, which marks the range as empty.
        m.range[hop].lo = std::max(m.range[hop].lo, win.start);
        m.range[hop].hi = std::min(m.range[hop].hi, win.end);
    }

    // A gap once per pair of hops and kind (paths that share a prefix give
    // the same gap again).
    void addGap(uint32_t from, uint32_t to, int32_t minGap, int32_t maxGap)
    {
        const uint32_t first = m.hopBegin.back();
        // Indices relative to the instance's first hop keep the fields apart: from hop 0 to hop 1,
        // a path gap gives key 3 and a same-slot gap key 2.
        const uint64_t key
            = uint64_t(from - first) << 33 | uint64_t(to - first) << 1 | uint64_t(minGap != 0);
        if (gapsSeen.insert(key).second)
            m.gaps.push_back({from, to, minGap, maxGap});
    }

    // Paths that end at one listener inport receive in one slot: their last
    // bridges transmit in the same slot.
    void addListenerEnd(uint32_t listener, uint32_t lastHop)
    {
        const auto [it, fresh] = listenerEnds.emplace(listener, lastHop);
        // Each later end is tied to the first one recorded, which makes all of them equal without
        // a gap for every pair.
        if (!fresh && it->second != lastHop)
            addGap(it->second, lastHop, 0, 0);
    }

    void markForest(uint32_t instance)
    {
        bool forest = true;
        for (size_t g = m.gapBegin[instance]; forest && g < m.gapBegin[instance + 1]; ++g) {
            const HopGap &gap = m.gaps[g];
            // A second gap into a hop finds its parent set and ends the forest, as does a
            // same-slot gap or one that leads back to an earlier hop.
            forest = gap.minGap == 1 && gap.from < gap.to && m.parent[gap.to] < 0;
            m.parent[gap.to] = int32_t(gap.from);
        }
        m.forest.push_back(forest);
        // The loop has already written parents by the time a gap breaks the forest, so they are
        // all reset.
        if (!forest) {
            for (uint32_t hop = m.hopBegin[instance]; hop < m.hopBegin[instance + 1]; ++hop)
                m.parent[hop] = -1;
        }
    }

    SearchModel &m;
    std::unordered_map<uint32_t, uint32_t> portOf;
    // Per port, the last instance with a hop there and that hop.
    std::vector<std::pair<uint32_t, uint32_t>> hopAtPort;
    std::unordered_map<uint32_t, uint32_t> listenerEnds; // (listener, inport) -> last hop
    std::unordered_set<uint64_t> gapsSeen;
};

} // namespace

SearchModel buildSearchModel(const std::vector<TTStreamInstance> &instances,
                             int32_t maxSlot,
                             uint16_t bufferBound,
                             SlotCycle cycle,
                             const SearchDeadline *deadline)
{
    SearchModel model;
    model.maxSlot = maxSlot;
    model.bufferBound = bufferBound;
    model.cycle = cycle;
    model.hopBegin.push_back(0);
    model.gapBegin.push_back(0);
    ModelBuilder builder(model);
    for (size_t i = 0; i < instances.size(); ++i) {
        // Looks before adding the instance, so stopping here always leaves the model with fewer
        // instances than given, which is how a caller can tell.
        if (deadline && (i + 1) % DeadlineStride == 0 && deadline->passed())
            return model;
        builder.addInstance(instances[i]);
    }
    builder.groupPorts();
    return model;
}

void fixWindows(const SearchModel &model,
                const std::vector<int32_t> &slots,
                std::vector<TTStreamInstance> &instances)
{
    size_t next = 0;
    const auto single = [&] {
        // Takes one entry per transmit window, in the order addInstance recorded them; paths that
        // share a hop thus get the same slot.
        const int32_t slot = slots[model.occurrence[next++]];
        return SlotWindow::fromStartEnd(slot, slot);
    };
    for (TTStreamInstance &instance : instances) {
        for (DataPath &path : instance.paths) {
            path.txWin = single();
            for (BridgeHop &bridge : path.bridges)
                bridge.win = single();
            path.rxWin = path.bridges.back().win;
        }
    }
}

} // namespace vivivu
