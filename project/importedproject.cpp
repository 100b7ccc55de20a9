/*
 * Turns the texts of an imported network into the records the project file stores. Hosts and then
 * switches go into one node list, with a parallel list for the layout and a hash from name to
 * index. Links keep their node names in the project, while the same names, looked up in the hash,
 * become the index pairs the layout needs. This is why the nodes must all be listed before the
 * links are read, and the positions can be filled in only after the links.
 */
#include "importedproject.h"

#include "diagramitem.h"
#include "networklayout.h"

#include <QHash>

#include <string>

namespace {

// QString::fromStdString takes the bytes as UTF-8.
QString text(const std::string &value)
{
    return QString::fromStdString(value);
}

} // namespace

ProjectData importedProject(const vivivu::InputFileTexts &input)
{
    // The nodes in the input file's order, which the drawing keeps on loading.
    QList<FileNodeInfo> nodes;
    // Grows in step with `nodes`: one entry here for each node there, at the same index.
    std::vector<vivivu::LayoutNode> layoutNodes;
    // Hosts and switches share one numbering: with two hosts, the first switch has index 2.
    QHash<QString, int> indexOfName;
    for (const vivivu::HostTexts &host : input.hosts) {
        FileNodeInfo node;
        node.diagramType = DiagramItem::Host;
        node.nodeName = text(host.hostname);
        node.nodeId = text(host.nodeID);
        node.nodeMac = text(host.MAC);
        node.mtu = text(host.MTU);
        node.bufferNum = text(host.buffernum);
        // Has to run before the append, while the size is still the index this node is about to
        // get. A name inserted twice keeps the later index.
        indexOfName.insert(node.nodeName, nodes.size());
        nodes.append(node);
        layoutNodes.push_back({false});
    }
    for (const vivivu::SwitchTexts &sw : input.switches) {
        FileNodeInfo node;
        node.diagramType = DiagramItem::Switch;
        node.nodeName = text(sw.switchname);
        node.nodeId = text(sw.nodeID);
        node.nodeMac = text(sw.MAC);
        node.portNum = text(sw.portnum);
        node.mtu = text(sw.MTU);
        node.bufferNum = text(sw.buffernum);
        indexOfName.insert(node.nodeName, nodes.size());
        nodes.append(node);
        layoutNodes.push_back({true});
    }

    ProjectData project;
    // Without a slot length the setting keeps its default. The text has to be a number already,
    // since std::stoul throws on one it cannot convert.
    if (input.slotLen)
        project.settings.slotLength = quint32(std::stoul(*input.slotLen));
    std::vector<std::pair<int, int>> edges;
    for (const vivivu::LinkTexts &link : input.links) {
        FileArrowInfo arrow;
        arrow.srcNodeName = text(link.srcnode);
        arrow.dstNodeName = text(link.dstnode);
        arrow.srcPort = text(link.srcport);
        arrow.dstPort = text(link.dstport);
        arrow.bandWidth = text(link.bandwidth);
        project.arrows.append(arrow);
        // Both ends must name a node listed above: for an unknown name QHash::value returns 0,
        // which is also the first node's index. The indices serve the layout alone; the arrow
        // itself refers to its nodes by name.
        edges.emplace_back(indexOfName.value(arrow.srcNodeName),
                           indexOfName.value(arrow.dstNodeName));
    }

    const std::vector<vivivu::LayoutPosition> positions = vivivu::layOutNetwork(layoutNodes, edges);
    // The layout answers in the order of `layoutNodes`, so index i is the same node in both lists.
    for (int i = 0; i < nodes.size(); ++i)
        nodes[i].pos = QPointF(positions[size_t(i)].x, positions[size_t(i)].y);
    project.nodes = nodes;

    for (const vivivu::VirtualLinkTexts &virtualLink : input.virtualLinks) {
        FileVLineInfo vLine;
        vLine.vLineId = text(virtualLink.vlid);
        for (const std::vector<std::string> &path : virtualLink.datapaths) {
            QStringList names;
            for (const std::string &name : path)
                names.append(text(name));
            vLine.paths.append(names);
        }
        project.vLines.append(vLine);
    }
    for (const vivivu::FlowTexts &flowTexts : input.flows) {
        FlowInfo flow;
        flow.flowType = text(flowTexts.type);
        flow.flowId = text(flowTexts.flowID);
        flow.flowPeriod = text(flowTexts.period);
        flow.flowSize = text(flowTexts.size);
        flow.vLineId = text(flowTexts.vlid);
        flow.srcNode = text(flowTexts.talkerName);
        flow.sendWindowLow = text(flowTexts.txwin.low);
        flow.sendWindowHigh = text(flowTexts.txwin.high);
        for (const vivivu::ListenerTexts &listener : flowTexts.listeners)
            flow.dstNodes.append(
                {text(listener.name), text(listener.rxwin.low), text(listener.rxwin.high)});
        project.flows.append(flow);
    }
    return project;
}
