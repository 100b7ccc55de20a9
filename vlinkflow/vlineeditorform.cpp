/*
 * Collects the data paths of one new virtual link in vLineItemsList and shows them in a combo box,
 * index for index. A composer made on demand delivers each path to rcvItems and is let go when it
 * announces its closing. Confirm, cancel and reject all end in close(), so closeEvent is where the
 * open composer is ended and windowClosed is sent.
 */
#include "vlineeditorform.h"

#include "addvlineform.h"
#include "prompts.h"
#include "ui_vlineeditorform.h"

#include <QCloseEvent>

namespace {
void showConfirmError(const QString &text)
{
    MessageRequest request;
    request.icon = QMessageBox::Information;
    request.title = QStringLiteral("添加虚链路错误提示");
    request.text = text;
    Prompts::showMessage(request);
}
} // namespace

VLineEditorForm::VLineEditorForm(TopologyWindow *topologyWindow)
    : ui(std::make_unique<Ui::VLineEditorForm>())
    , topologyWindow(topologyWindow)
{
    registerVLinkFlowMetaTypes();
    ui->setupUi(this);
    connect(
        ui->addVLineButton, &QPushButton::clicked, this, &VLineEditorForm::addVLineButtonClicked);
    connect(ui->delVLineButton, &QPushButton::clicked, this, &VLineEditorForm::delCurrentVLine);
    connect(ui->confirmButton, &QPushButton::clicked, this, &VLineEditorForm::confirmButtonClicked);
    connect(ui->cancelButton, &QPushButton::clicked, this, &VLineEditorForm::close);
}

VLineEditorForm::~VLineEditorForm()
{
    delete composer;
}

AddVLineForm *VLineEditorForm::addVLineForm() const
{
    return composer;
}

QList<VLineItems> VLineEditorForm::pathsInUse() const
{
    QList<VLineItems> paths = vLineItemsList;
    if (composer)
        paths.append(composer->pathsInUse());
    return paths;
}

void VLineEditorForm::rcvItems(VLineItems items)
{
    vLineItemsList.append(items);
    ui->comboBox_VLineInfo->addItem(vLinePathText(items));
    // The newest path becomes the current one, so a delete right after an addition removes that
    // path.
    ui->comboBox_VLineInfo->setCurrentIndex(ui->comboBox_VLineInfo->count() - 1);
}

void VLineEditorForm::delCurrentVLine()
{
    if (vLineItemsList.isEmpty())
        return;
    const int index = ui->comboBox_VLineInfo->currentIndex();
    if (index >= 0 && index < vLineItemsList.size())
        vLineItemsList.removeAt(index);
    ui->comboBox_VLineInfo->removeItem(index);
}

void VLineEditorForm::addVLineButtonClicked()
{
    if (composer)
        return;
    composer = new AddVLineForm(topologyWindow, VLineInfo{vLineId, vLineItemsList});
    connect(composer, &AddVLineForm::windowClosed, this, &VLineEditorForm::deleteAddVLineForm);
    connect(composer, &AddVLineForm::sendItems, this, &VLineEditorForm::rcvItems);
    composer->show();
}

void VLineEditorForm::deleteAddVLineForm()
{
    // This runs from the composer's own signal, while its code is still on the call stack;
    // deleting it at once would destroy it under that code.
    if (composer)
        composer->deleteLater();
    composer = nullptr;
}

void VLineEditorForm::confirmButtonClicked()
{
    vLineId = ui->lineEdit_VLineId->text();
    if (vLineId.isEmpty())
        showConfirmError(QStringLiteral("虚链路Id必须为非空值。"));
    else if (vLineItemsList.isEmpty())
        showConfirmError(QStringLiteral("虚链路信息必须为非空值。"));
    else
        emit sendVLineInfo(VLineInfo{vLineId, vLineItemsList});
    // The window closes after an error box too. The link is sent before this call, as the owner
    // may schedule this window's deletion once windowClosed is out.
    close();
}

void VLineEditorForm::reject()
{
    close();
}

void VLineEditorForm::closeEvent(QCloseEvent *event)
{
    // The local pointer is needed because close() makes the composer emit windowClosed, and
    // deleteAddVLineForm then nulls the member. A second deleteLater on the same object does no
    // harm.
    if (AddVLineForm *child = composer) {
        child->close();
        child->deleteLater();
        composer = nullptr;
    }
    event->accept();
    emit windowClosed();
}
