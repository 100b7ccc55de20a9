#include "search/searchmodel.h"

#include <algorithm>
#include <unordered_map>

namespace vivivu {

namespace {

class ModelBuilder
{
public:
    explicit ModelBuilder(SearchModel &model)
        : m(model)
    {}

    void addInstance(const TTStreamInstance &instance)
    {
        const uint32_t index = uint32_t(m.hopBegin.size() - 1);
        listenerEnds.clear();
        for (const DataPath &path : instance.paths) {
            uint32_t previous = addOccurrence(index, path.talkerID, path.outport, path.txWin);
            for (const BridgeHop &bridge : path.bridges) {
                const uint32_t hop
                    = addOccurrence(index, bridge.nodeID, bridge.outport, bridge.win);
                addGap(previous, hop, 1, m.bufferBound);
                previous = hop;
            }
            narrow(previous, path.rxWin);
            addListenerEnd(uint32_t(path.listenerID) << 16 | path.inport, previous);
        }
        m.hopBegin.push_back(uint32_t(m.hopPort.size()));
        m.gapBegin.push_back(uint32_t(m.gaps.size()));
        markForest(index);
    }

    void groupPorts()
    {
        m.portBegin.assign(m.ports.size() + 1, 0);
        for (const uint32_t port : m.hopPort)
            ++m.portBegin[port + 1];
        for (size_t p = 0; p < m.ports.size(); ++p)
            m.portBegin[p + 1] += m.portBegin[p];
        m.portHops.resize(m.hopPort.size());
        std::vector<uint32_t> fill(m.portBegin.begin(), m.portBegin.end() - 1);
        for (uint32_t hop = 0; hop < m.hopPort.size(); ++hop)
            m.portHops[fill[m.hopPort[hop]]++] = hop;
    }

private:
    uint32_t portIndex(uint16_t node, uint16_t outport)
    {
        const auto [it, fresh]
            = portOf.emplace(uint32_t(node) << 16 | outport, uint32_t(m.ports.size()));
        if (fresh)
            m.ports.push_back({node, outport});
        return it->second;
    }

    // The instance's hop at the port, made on its first occurrence; every
    // occurrence narrows its range by that path's window.
    uint32_t addOccurrence(uint32_t instance, uint16_t node, uint16_t outport, SlotWindow win)
    {
        const uint32_t port = portIndex(node, outport);
        uint32_t hop = m.hopBegin.back();
        while (hop < m.hopPort.size() && m.hopPort[hop] != port)
            ++hop;
        if (hop == m.hopPort.size()) {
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
        m.range[hop].lo = std::max(m.range[hop].lo, win.start);
        m.range[hop].hi = std::min(m.range[hop].hi, win.end);
    }

    void addGap(uint32_t from, uint32_t to, int32_t minGap, int32_t maxGap)
    {
        for (size_t g = m.gapBegin.back(); g < m.gaps.size(); ++g) {
            if (m.gaps[g].from == from && m.gaps[g].to == to && m.gaps[g].minGap == minGap)
                return;
        }
        m.gaps.push_back({from, to, minGap, maxGap});
    }

    // Paths that end at one listener inport receive in one slot: their last
    // bridges transmit in the same slot.
    void addListenerEnd(uint32_t listener, uint32_t lastHop)
    {
        for (const auto &[key, hop] : listenerEnds) {
            if (key == listener) {
                if (hop != lastHop)
                    addGap(hop, lastHop, 0, 0);
                return;
            }
        }
        listenerEnds.emplace_back(listener, lastHop);
    }

    void markForest(uint32_t instance)
    {
        bool forest = true;
        for (size_t g = m.gapBegin[instance]; forest && g < m.gapBegin[instance + 1]; ++g) {
            const HopGap &gap = m.gaps[g];
            forest = gap.minGap == 1 && gap.from < gap.to && m.parent[gap.to] < 0;
            m.parent[gap.to] = int32_t(gap.from);
        }
        m.forest.push_back(forest);
        if (!forest) {
            for (uint32_t hop = m.hopBegin[instance]; hop < m.hopBegin[instance + 1]; ++hop)
                m.parent[hop] = -1;
        }
    }

    SearchModel &m;
    std::unordered_map<uint32_t, uint32_t> portOf;
    std::vector<std::pair<uint32_t, uint32_t>> listenerEnds; // (listener, inport) -> last hop
};

} // namespace

SearchModel buildSearchModel(const std::vector<TTStreamInstance> &instances,
                             int32_t maxSlot,
                             uint16_t bufferBound,
                             SlotCycle cycle)
{
    SearchModel model;
    model.maxSlot = maxSlot;
    model.bufferBound = bufferBound;
    model.cycle = cycle;
    model.hopBegin.push_back(0);
    model.gapBegin.push_back(0);
    ModelBuilder builder(model);
    for (const TTStreamInstance &instance : instances)
        builder.addInstance(instance);
    builder.groupPorts();
    return model;
}

void fixWindows(const SearchModel &model,
                const std::vector<int32_t> &slots,
                std::vector<TTStreamInstance> &instances)
{
    size_t next = 0;
    const auto single = [&] {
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
