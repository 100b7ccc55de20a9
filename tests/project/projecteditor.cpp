/*
 * Builds the parts in dependency order, the network first, and gives the workflow callbacks that
 * put loaded virtual links and flows into vLinkFlow.
 */
#include "projecteditor.h"

ProjectEditor::ProjectEditor(const QStringList &nodes, const QStringList &links)
    : network(nodes, links)
    , vLinkFlow(network.document, &network.window)
    , workflow(network.document,
               vLinkFlow,
               {{},
                [this](const QList<FileVLineInfo> &v) { vLinkFlow.addVLineItemByProjectFile(v); },
                [this](const QList<FlowInfo> &f) {
                    vLinkFlow.addFlowItemByProjectFile(f);
                }})
{}
