#pragma once

// The editor of the main window without the window, for the tests of the
// project workflow and of the document: a network with its document and
// lists, the virtual-link and flow editor over it, and the project workflow.

#include "projectworkflow.h"
#include "vlinkfloweditor.h"
#include "vlinkflowtestsupport.h"

#include <QStringList>

struct ProjectEditor
{
    // Over the nodes and links described as Network describes them.
    ProjectEditor(const QStringList &nodes, const QStringList &links);

    Network network;
    VLinkFlowLists &lists = network.lists;
    VLinkFlowEditor vLinkFlow;
    ProjectWorkflow workflow;
};
