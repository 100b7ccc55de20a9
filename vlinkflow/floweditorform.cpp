/*
 * Gathers one flow record from the input fields and the destination form, and emits it once the
 * required texts are there. Choosing a virtual link runs updateDstNodes, which rebuilds the
 * source, the destination box and dstNodes together, so an index in the box is also an index into
 * dstNodes. addDstButtonClicked relies on that match when it hands the index and a pointer to the
 * record to the child form, which writes the receive window straight into it.
 */
#include "floweditorform.h"

#include "adddstnodeform.h"
#include "diagramitem.h"
#include "prompts.h"
#include "textfields.h"
#include "ui_floweditorform.h"

#include <QCloseEvent>

#include <algorithm>

FlowEditorForm::FlowEditorForm(const QList<VLineInfo> &vLineInfoList)
    : ui(std::make_unique<Ui::FlowEditorForm>())
    , vLineInfoList(vLineInfoList)
{
    registerVLinkFlowMetaTypes();
    ui->setupUi(this);
    for (const VLineInfo &vLine : vLineInfoList)
        ui->comboBox_vLineId->addItem(vLine.vLineId);
    ui->comboBox_flowType->setCurrentIndex(0);

    connect(ui->confirmButton, &QPushButton::clicked, this, &FlowEditorForm::confirmButtonClicked);
    connect(ui->cancelButton, &QPushButton::clicked, this, &FlowEditorForm::cancelButtonClicked);
    connect(ui->addDstButton, &QPushButton::clicked, this, &FlowEditorForm::addDstButtonClicked);
    // Connected after the box is filled, because the first added item already changes the current
    // index. The direct call below does the initial fill.
    connect(ui->comboBox_vLineId,
            QOverload<int>::of(&QComboBox::currentIndexChanged),
            this,
            &FlowEditorForm::updateDstNodes);
    updateDstNodes();
    ui->comboBox_flowType->setFocus();
}

// The child points to flowInfo, a member of this form, so one that is still open has to go before
// the members do.
FlowEditorForm::~FlowEditorForm()
{
    delete dstNodeForm;
}

AddDstNodeForm *FlowEditorForm::addDstNodeForm() const
{
    return dstNodeForm;
}

QList<VLineItems> FlowEditorForm::pathsInUse() const
{
    QList<VLineItems> paths;
    for (const VLineInfo &vLine : vLineInfoList)
        paths.append(vLine.dataPaths);
    return paths;
}

void FlowEditorForm::confirmButtonClicked()
{
    // The fields are stored before they are checked, so a refused confirmation leaves them in
    // flowInfo. The receive windows are there already, written by the child form.
    storeText(flowInfo.flowType, ui->comboBox_flowType->currentText());
    storeText(flowInfo.flowId, ui->lineEdit_flowId->text());
    storeText(flowInfo.flowPeriod, ui->lineEdit_flowPeriod->text());
    storeText(flowInfo.flowSize, ui->lineEdit_flowSize->text());
    storeText(flowInfo.vLineId, ui->comboBox_vLineId->currentText());
    storeText(flowInfo.srcNode, ui->lineEdit_srcNode->text());
    storeText(flowInfo.sendWindowLow, ui->lineEdit_sendWindowLow->text());
    storeText(flowInfo.sendWindowHigh, ui->lineEdit_sendWindowHigh->text());

    QString error;
    // The first missing value decides the message: with both the identifier and the period empty,
    // only the identifier is reported. For an empty destination list any_of is false, so the last
    // check does not refuse it.
    if (flowInfo.flowId.isEmpty())
        error = QStringLiteral("流标识必须为非空值。");
    else if (flowInfo.flowPeriod.isEmpty())
        error = QStringLiteral("周期必须为非空值。");
    else if (flowInfo.flowSize.isEmpty())
        error = QStringLiteral("消息长度必须为非空值。");
    else if (flowInfo.vLineId.isEmpty())
        error = QStringLiteral("虚链路ID必须为非空值。");
    else if (flowInfo.sendWindowLow.isEmpty() || flowInfo.sendWindowHigh.isEmpty())
        error = QStringLiteral("源端发送窗口必须为非空值。");
    else if (std::any_of(
                 flowInfo.dstNodes.cbegin(), flowInfo.dstNodes.cend(), [](const DstNodeInfo &dst) {
                     return dst.rcvWindowLow.isEmpty() || dst.rcvWindowHigh.isEmpty();
                 }))
        error = QStringLiteral("目的端接收窗口必须为非空值。");

    if (!error.isEmpty()) {
        MessageRequest request;
        request.icon = QMessageBox::Information;
        request.title = QStringLiteral("添加流量错误提示");
        request.text = error;
        Prompts::showMessage(request);
        // The form stays open with its texts, so the user can fill the gap and confirm again.
        return;
    }
    // The record goes out before close, because windowClosed is the owner's cue to delete this
    // form.
    emit sendFlowInfo(flowInfo);
    close();
}

void FlowEditorForm::cancelButtonClicked()
{
    close();
}

void FlowEditorForm::addDstButtonClicked()
{
    if (dstNodeForm)
        return;
    const int index = ui->comboBox_dstNode->currentIndex();
    // Without a destination there is no window to edit.
    if (index < 0 || index >= flowInfo.dstNodes.size())
        return;
    dstNodeForm = new AddDstNodeForm(&flowInfo, index);
    connect(
        dstNodeForm, &AddDstNodeForm::windowClosed, this, &FlowEditorForm::deleteAddDstNodeForm);
    // While the child is open the user cannot choose another virtual link, which would rebuild
    // dstNodes under the index the child holds.
    dstNodeForm->setWindowModality(Qt::ApplicationModal);
    dstNodeForm->show();
}

void FlowEditorForm::deleteAddDstNodeForm()
{
    if (dstNodeForm)
        dstNodeForm->deleteLater();
    dstNodeForm = nullptr;
}

void FlowEditorForm::updateDstNodes()
{
    const QString vLineId = ui->comboBox_vLineId->currentText();
    const auto vLine = std::find_if(vLineInfoList.cbegin(),
                                    vLineInfoList.cend(),
                                    [&](const VLineInfo &v) { return v.vLineId == vLineId; });
    // An identifier that matches no link leaves the source and the destinations as they were. If
    // two links share one, the first is used.
    if (vLine == vLineInfoList.cend())
        return;

    const QList<VLineItems> &paths = vLine->dataPaths;
    // The source is the first node of the first path, and each path's last node is a destination:
    // A-B-C and A-B-D give source A and destinations C and D.
    const bool hasTalker = !paths.isEmpty() && !paths.constFirst().isEmpty();
    ui->lineEdit_srcNode->setText(hasTalker ? paths.constFirst().constFirst()->nodeName
                                            : QString());
    ui->comboBox_dstNode->clear();
    // Receive windows entered for the previous choice are lost here. An empty path still adds a
    // nameless entry below, which keeps box and list in step.
    flowInfo.dstNodes.clear();
    for (const VLineItems &path : paths) {
        DstNodeInfo dst;
        if (!path.isEmpty())
            dst.dstNode = path.constLast()->nodeName;
        ui->comboBox_dstNode->addItem(dst.dstNode);
        flowInfo.dstNodes.append(dst);
    }
}

void FlowEditorForm::reject()
{
    close();
}

void FlowEditorForm::closeEvent(QCloseEvent *event)
{
    // Closing the child emits windowClosed, and deleteAddDstNodeForm then nulls dstNodeForm; the
    // local copy stays usable for deleteLater.
    if (AddDstNodeForm *child = dstNodeForm) {
        child->close();
        child->deleteLater();
        dstNodeForm = nullptr;
    }
    event->accept();
    emit windowClosed();
}
