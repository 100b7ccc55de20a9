/*
 * Translates node identifiers and node pairs into places in the input lists and writes them into
 * failure records. The constructor maps every node once; resolve() then combines node() and link()
 * for the record's own port and for each hop of its paths.
 */
#include "preprocess/inputpositions.h"

#include <utility>

namespace vivivu {

InputPositions::InputPositions(const std::vector<HostInfo> &hosts,
                               const std::vector<SwitchInfo> &switches,
                               TopologyIndex index)
    : index(std::move(index))
{
    nodes.reserve(hosts.size() + switches.size());
    for (size_t i = 0; i < hosts.size(); ++i)
        nodes.emplace(hosts[i].nodeID, NodePosition{NodePosition::List::Hosts, int32_t(i)});
    for (size_t i = 0; i < switches.size(); ++i)
        nodes.emplace(switches[i].nodeID, NodePosition{NodePosition::List::Switches, int32_t(i)});
}

NodePosition InputPositions::node(uint16_t nodeID) const
{
    const auto found = nodes.find(nodeID);
    return found == nodes.end() ? NodePosition() : found->second;
}

int32_t InputPositions::link(uint16_t from, uint16_t to) const
{
    // Every link of the input is two entries of the link list, one for each
    // direction.
    const long entry = index.lastLink(from, to);
    // Entries 6 and 7 both give link 3. The sign is tested first because -1 / 2 is 0, which would
    // name the first link.
    return entry < 0 ? -1 : int32_t(entry / 2);
}

void InputPositions::resolve(FailureRecord &record) const
{
    if (!record.failed())
        return;
    if (record.node >= 0)
        record.nodePosition = node(uint16_t(record.node));
    if (record.node >= 0 && record.peer >= 0) {
        const uint16_t self = uint16_t(record.node), peer = uint16_t(record.peer);
        // At a receiving port the frame comes from the peer, so the direction is turned round.
        record.link = record.inport ? link(peer, self) : link(self, peer);
    }
    for (FailurePath &path : record.paths) {
        for (size_t i = 0; i < path.size(); ++i) {
            path[i].position = node(path[i].node);
            // The last node of a path has no onward link.
            path[i].link = i + 1 < path.size() ? link(path[i].node, path[i + 1].node) : -1;
        }
    }
    record.resolved = true;
}

} // namespace vivivu
