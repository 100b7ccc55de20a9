/*
 * Builds a path as a list of node pointers that arrive one at a time from a node picker through
 * rcvItem, and rewrites the path text after each change. How the picker starts depends on the path
 * so far: its last two nodes, its single node, or, when it is empty, the talker of an earlier path
 * or the topology window. Confirm emits the path before closing.
 */
#include "addvlineform.h"

#include "diagramitem.h"
#include "ui_addvlineform.h"
#include "vlinenodeselectform.h"

#include <QCloseEvent>

AddVLineForm::AddVLineForm(TopologyWindow *topologyWindow, const VLineInfo &vLineInfo)
    : ui(std::make_unique<Ui::AddVLineForm>())
    , topologyWindow(topologyWindow)
    , vLineInfo(vLineInfo)
{
    registerVLinkFlowMetaTypes();
    ui->setupUi(this);
    connect(ui->addNodeButton, &QPushButton::clicked, this, &AddVLineForm::addNodeButtonClicked);
    connect(ui->delNodeButton, &QPushButton::clicked, this, &AddVLineForm::delCurrentVLineNode);
    connect(ui->confirmButton, &QPushButton::clicked, this, &AddVLineForm::confirmButtonClicked);
    connect(ui->cancelButton, &QPushButton::clicked, this, &AddVLineForm::close);

    // Every path of a virtual link begins at its talker.
    const QList<VLineItems> &paths = vLineInfo.dataPaths;
    if (!paths.isEmpty() && !paths.constFirst().isEmpty())
        vLineItems.append(paths.constFirst().constFirst());
    showPath();
}

// A picker still open is deleted here; after a normal close the pointer is already null and the
// delete does nothing.
AddVLineForm::~AddVLineForm()
{
    delete selectForm;
}

VLineNodeSelectForm *AddVLineForm::nodeSelectForm() const
{
    return selectForm;
}

QList<VLineItems> AddVLineForm::pathsInUse() const
{
    // The paths given at creation too: their talker may be offered later.
    QList<VLineItems> paths = vLineInfo.dataPaths;
    paths.append(vLineItems);
    if (selectForm)
        paths.append(selectForm->pathsInUse());
    return paths;
}

void AddVLineForm::rcvItem(DiagramItem *currentItem)
{
    if (!currentItem)
        return;
    vLineItems.append(currentItem);
    showPath();
}

// Nodes come off the end only, so the rest stays a connected start: A, B, C becomes A, B.
void AddVLineForm::delCurrentVLineNode()
{
    if (vLineItems.isEmpty())
        return;
    vLineItems.removeLast();
    showPath();
}

void AddVLineForm::addNodeButtonClicked()
{
    if (selectForm)
        return;
    const QList<VLineItems> &paths = vLineInfo.dataPaths;
    // With A, B, C the picker gets B and C; with A alone it gets null and A, since no node
    // precedes it.
    if (vLineItems.size() >= 2) {
        selectForm
            = new VLineNodeSelectForm(vLineItems.at(vLineItems.size() - 2), vLineItems.constLast());
    } else if (vLineItems.size() == 1) {
        selectForm = new VLineNodeSelectForm(nullptr, vLineItems.constFirst());
    } else if (paths.isEmpty() || paths.constFirst().isEmpty()) {
        selectForm = new VLineNodeSelectForm(topologyWindow);
    } else {
        // The pre-filled talker was taken off again: it is the only start a
        // further path of this virtual link may have.
        selectForm = new VLineNodeSelectForm(QList<DiagramItem *>{paths.constFirst().constFirst()});
    }
    connect(
        selectForm, &VLineNodeSelectForm::windowClosed, this, &AddVLineForm::deleteNodeSelectForm);
    connect(selectForm, &VLineNodeSelectForm::sendItem, this, &AddVLineForm::rcvItem);
    selectForm->show();
}

// Runs on the picker's own signal, so the deletion waits for the event loop. Clearing the pointer
// at once lets the add button open another picker.
void AddVLineForm::deleteNodeSelectForm()
{
    if (selectForm)
        selectForm->deleteLater();
    selectForm = nullptr;
}

void AddVLineForm::confirmButtonClicked()
{
    // An empty path is not sent, but the form closes all the same.
    if (!vLineItems.isEmpty())
        emit sendItems(vLineItems);
    close();
}

void AddVLineForm::showPath()
{
    ui->lineEdit_vLineInfo->setText(vLinePathText(vLineItems));
}

void AddVLineForm::reject()
{
    close();
}

void AddVLineForm::closeEvent(QCloseEvent *event)
{
    // Closing the picker can run deleteNodeSelectForm, which nulls selectForm; the local copy
    // keeps the pointer for the next call. A second deleteLater on the same object is harmless.
    if (VLineNodeSelectForm *picker = selectForm) {
        picker->close();
        picker->deleteLater();
        selectForm = nullptr;
    }
    event->accept();
    emit windowClosed();
}
