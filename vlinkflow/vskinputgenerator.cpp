/*
 * Copies the drawing's nodes and links, together with the stored virtual links and flows, into one
 * input record of plain strings and has it written to the engine's input file.
 * prepareVskInputForPlanning is the outermost step: it runs the checks, then calls
 * generate_vsk_input, which gets the record from vskInputTexts and passes it to the writer. While
 * the record is built, the scene items behind it are collected in the same order, so that a
 * position in the record leads back to an item. That collection reaches the caller only after a
 * successful write; on any failure the caller gets an empty one.
 */
#include "vskinputgenerator.h"

#include "arrow.h"
#include "core/workingfiles.h"
#include "diagramitem.h"
#include "planningchecks.h"
#include "prompts.h"
#include "vlinkflowlists.h"

#include "diagramscene.h"
#include <QDebug>

namespace {
// The result is UTF-8, so names outside ASCII survive. A null text and an empty one both become an
// empty string, so the record no longer tells them apart.
std::string text(const QString &value)
{
    return value.toStdString();
}

// The problems one per line: the first twenty, then how many there are.
QString listedProblems(const QStringList &problems)
{
    constexpr int Shown = 20;
    QString text = problems.mid(0, Shown).join(QLatin1Char('\n'));
    // The number is the total, not the remainder: 23 problems give twenty lines and then a line
    // saying 23.
    if (problems.size() > Shown)
        text += QStringLiteral("\n…（共 %1 项）").arg(problems.size());
    return text;
}
} // namespace

void buildHostElement(std::vector<vivivu::HostTexts> &hosts, const DiagramItem &node)
{
    vivivu::HostTexts host;
    host.hostname = text(node.nodeName);
    host.nodeID = text(node.nodeId);
    host.MAC = text(node.nodeMac);
    host.MTU = text(node.mtu);
    host.buffernum = text(node.bufferNum);
    hosts.push_back(std::move(host));
}

void buildSwitchElement(std::vector<vivivu::SwitchTexts> &switches, const DiagramItem &node)
{
    vivivu::SwitchTexts sw;
    sw.switchname = text(node.nodeName);
    sw.nodeID = text(node.nodeId);
    sw.MAC = text(node.nodeMac);
    sw.portnum = text(node.portNum);
    sw.MTU = text(node.mtu);
    sw.buffernum = text(node.bufferNum);
    switches.push_back(std::move(sw));
}

void buildLinkElement(std::vector<vivivu::LinkTexts> &links, const Arrow &link)
{
    vivivu::LinkTexts texts;
    texts.srcnode = text(link.srcNodeName);
    texts.dstnode = text(link.dstNodeName);
    texts.srcport = text(link.srcPort);
    texts.dstport = text(link.dstPort);
    texts.bandwidth = text(link.bandWidth);
    links.push_back(std::move(texts));
}

// Names are read through the node pointers at this moment, so every node on a stored path must
// still exist. Path order and node order are kept, with the talker first.
void buildVirtualLinkElements(std::vector<vivivu::VirtualLinkTexts> &virtuallinks,
                              const QList<VLineInfo> &vLineInfoList)
{
    for (const VLineInfo &vLine : vLineInfoList) {
        vivivu::VirtualLinkTexts texts;
        texts.vlid = text(vLine.vLineId);
        for (const VLineItems &path : vLine.dataPaths) {
            std::vector<std::string> names;
            names.reserve(size_t(path.size()));
            for (const DiagramItem *node : path)
                names.push_back(text(node->nodeName));
            texts.datapaths.push_back(std::move(names));
        }
        virtuallinks.push_back(std::move(texts));
    }
}

// Unlike the data paths, talker and listener names are the texts stored in the flow, not read from
// nodes. They match the hosts of the record only while the lists follow each rename.
void buildFlowElements(std::vector<vivivu::FlowTexts> &flows, const QList<FlowInfo> &flowInfoList)
{
    for (const FlowInfo &flow : flowInfoList) {
        vivivu::FlowTexts texts;
        texts.type = text(flow.flowType);
        texts.flowID = text(flow.flowId);
        texts.period = text(flow.flowPeriod);
        texts.size = text(flow.flowSize);
        texts.vlid = text(flow.vLineId);
        texts.talkerName = text(flow.srcNode);
        texts.txwin = {text(flow.sendWindowLow), text(flow.sendWindowHigh)};
        for (const DstNodeInfo &dst : flow.dstNodes) {
            vivivu::ListenerTexts listener;
            listener.name = text(dst.dstNode);
            listener.rxwin = {text(dst.rcvWindowLow), text(dst.rcvWindowHigh)};
            texts.listeners.push_back(std::move(listener));
        }
        flows.push_back(std::move(texts));
    }
}

vivivu::InputFileTexts
vskInputTexts(const DiagramScene &scene, const VLinkFlowLists &lists, InputItems *written)
{
    vivivu::InputFileTexts input;
    // Written only when it is not the default, so that the file of a network
    // planned in slots of 200 us stays as it has always been.
    const PlanningSettings &settings = lists.planningSettings();
    if (!settings.isDefault())
        input.slotLen = std::to_string(settings.slotLength);
    InputItems items;
    const DrawingItems bottomFirst = scene.stackingOrder();
    for (DiagramItem *node : bottomFirst.nodes) {
        // Each branch appends to the record and to the items together, which keeps their indexes
        // equal. Nodes H1, SW1, H2 give hosts H1 and H2 at 0 and 1, and SW1 at 0 among the
        // switches. A filter added to one side must be added to the other.
        if (node->diagramType() == DiagramItem::Host) {
            buildHostElement(input.hosts, *node);
            items.hosts.push_back(node);
        } else if (node->diagramType() == DiagramItem::Switch) {
            buildSwitchElement(input.switches, *node);
            items.switches.push_back(node);
        }
    }
    for (Arrow *link : bottomFirst.links) {
        buildLinkElement(input.links, *link);
        items.links.push_back(link);
    }
    if (written)
        *written = std::move(items);
    buildVirtualLinkElements(input.virtualLinks, lists.vLineInfoList());
    buildFlowElements(input.flows, lists.flowInfoList());
    return input;
}

bool generate_vsk_input(const DiagramScene &scene,
                        const VLinkFlowLists &lists,
                        QString *reason,
                        InputItems *written)
{
    std::string why;
    const std::string folder = vivivu::workingPath(vivivu::InputFolder);
    // Starts as a failure, so that a folder that cannot be created takes the same path below as a
    // failed write.
    int result = -1;
    InputItems items;
    if (!vivivu::ensureDirectory(folder)) {
        why = "cannot create the folder " + folder;
    } else {
        // The items are filled before the outcome of the write is known, hence the local copy.
        result = vivivu::writeInputFile(
            folder + '/' + vivivu::InputFileName, vskInputTexts(scene, lists, &items), why);
    }
    if (written)
        *written = result == 0 ? std::move(items) : InputItems();
    if (result == 0)
        return true;
    qDebug().noquote() << "write vsk_input.xml failed:" << QString::fromStdString(why);
    // Set on failure only; after a success the caller's text is unchanged.
    if (reason)
        *reason = QString::fromStdString(why);
    return false;
}

bool prepareVskInputForPlanning(const DiagramScene &scene,
                                const VLinkFlowLists &lists,
                                InputItems *written)
{
    // Emptied up front because the two checks below can return before generate_vsk_input gets to
    // set it.
    if (written)
        *written = InputItems();
    const QStringList unusable = unusableNodeNames(scene, lists.vLineInfoList());
    if (!unusable.isEmpty()) {
        QStringList shown;
        // The quotes keep an empty name visible in the message, as "".
        for (const QString &name : unusable)
            shown.append(QLatin1Char('"') + name + QLatin1Char('"'));
        Prompts::warn(nullptr,
                      QStringLiteral("调度规划"),
                      QStringLiteral("节点名称为空、重复或含有逗号或双引号：%1，请先修改节点名称。")
                          .arg(shown.join(QStringLiteral("、"))));
        return false;
    }
    // Both checks run before anything is reported, so one box covers port and planning problems
    // together, ports first.
    const QStringList problems = linkPortProblems(scene)
                                 + planningInputProblems(lists.vLineInfoList(),
                                                         lists.flowInfoList(),
                                                         lists.planningSettings());
    if (!problems.isEmpty()) {
        Prompts::warn(nullptr, QStringLiteral("调度规划"), listedProblems(problems));
        return false;
    }
    QString reason;
    if (!generate_vsk_input(scene, lists, &reason, written)) {
        Prompts::warn(nullptr,
                      QStringLiteral("vivivu 预处理"),
                      QStringLiteral("无法写入vsk_input.xml文件，请检查ResourceXML文件夹的权限"),
                      reason);
        return false;
    }
    return true;
}
