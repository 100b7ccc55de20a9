/*
 * Fills a combo box with candidate nodes and sends out the one confirmed. The three constructors
 * differ only in how they collect the candidates, and each then ends in setUp(). That adds one
 * combo entry per candidate in list order, so a combo index is also an index into nodeCandidates.
 * Confirm, cancel and reject() all go through close(), and closeEvent() tells the owner.
 */
#include "vlinenodeselectform.h"

#include "arrow.h"
#include "diagramitem.h"
#include "diagramscene.h"
#include "topologywindow.h"
#include "ui_vlinenodeselectform.h"

#include <QCloseEvent>

VLineNodeSelectForm::VLineNodeSelectForm(TopologyWindow *topologyWindow)
    : topologyWindow(topologyWindow)
{
    if (topologyWindow) {
        const QList<DiagramItem *> bottomFirst = topologyWindow->getScence()->stackingOrder().nodes;
        for (DiagramItem *node : bottomFirst) {
            if (node->diagramType() == DiagramItem::Host)
                nodeCandidates.append(node);
        }
    }
    setUp();
}

VLineNodeSelectForm::VLineNodeSelectForm(DiagramItem *previousNode, DiagramItem *currentNode)
    : previousNode(previousNode)
    , currentNode(currentNode)
{
    if (currentNode) {
        const QList<Arrow *> links = currentNode->arrows();
        for (const Arrow *link : links) {
            // A link can run either way, so the far end is whichever end is not the current node:
            // for a link from A to B seen from B, it is A.
            DiagramItem *other
                = link->endNode() == currentNode ? link->startNode() : link->endNode();
            if (other != previousNode)
                nodeCandidates.append(other);
        }
    }
    setUp();
}

VLineNodeSelectForm::VLineNodeSelectForm(const QList<DiagramItem *> &candidates)
    : nodeCandidates(candidates)
{
    setUp();
}

VLineNodeSelectForm::~VLineNodeSelectForm() = default;

void VLineNodeSelectForm::setUp()
{
    registerVLinkFlowMetaTypes();
    ui = std::make_unique<Ui::VLineNodeSelectForm>();
    ui->setupUi(this);
    for (const DiagramItem *node : qAsConst(nodeCandidates))
        ui->comboBox_vLineNode->addItem(node->nodeName);
    connect(
        ui->confirmButton, &QPushButton::clicked, this, &VLineNodeSelectForm::confirmButtonClicked);
    connect(ui->cancelButton, &QPushButton::clicked, this, &VLineNodeSelectForm::close);
}

QList<VLineItems> VLineNodeSelectForm::pathsInUse() const
{
    QList<VLineItems> paths;
    if (!currentNode) {
        for (DiagramItem *node : nodeCandidates)
            paths.append(VLineItems{node});
        return paths;
    }
    // With previous node A, current node B and candidates C and D this gives {A, B}, {B, C} and
    // {B, D}.
    paths.append(previousNode ? VLineItems{previousNode, currentNode} : VLineItems{currentNode});
    for (DiagramItem *node : nodeCandidates)
        paths.append(VLineItems{currentNode, node});
    return paths;
}

void VLineNodeSelectForm::confirmButtonClicked()
{
    const int index = ui->comboBox_vLineNode->currentIndex();
    // Without candidates the combo box has index -1: nothing is sent, but the dialog still closes.
    if (index >= 0 && index < nodeCandidates.size())
        emit sendItem(nodeCandidates.at(index));
    close();
}

void VLineNodeSelectForm::reject()
{
    // QDialog's own reject() only hides the dialog; close() makes windowClosed() go out as well.
    close();
}

void VLineNodeSelectForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit windowClosed();
}
