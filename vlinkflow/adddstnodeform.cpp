/*
 * Copies the window texts of one destination into line edits and, on confirm, writes them back
 * through the pointer to the flow record. Confirm, cancel and reject all lead to closeEvent, which
 * emits windowClosed, so the owner hears of each by one route.
 */
#include "adddstnodeform.h"

#include "textfields.h"
#include "ui_adddstnodeform.h"
#include "vlinkflowrecords.h"

#include <QCloseEvent>

AddDstNodeForm::AddDstNodeForm(FlowInfo *flowInfo, int index)
    : ui(std::make_unique<Ui::AddDstNodeForm>())
    , flowInfo(flowInfo)
    , index(index)
{
    ui->setupUi(this);
    if (flowInfo && index >= 0 && index < flowInfo->dstNodes.size()) {
        const DstNodeInfo &dst = flowInfo->dstNodes.at(index);
        ui->lineEdit_dstNodeName->setText(dst.dstNode);
        ui->lineEdit_rcvWindowLow->setText(dst.rcvWindowLow);
        ui->lineEdit_rcvWindowHigh->setText(dst.rcvWindowHigh);
    }
    ui->lineEdit_rcvWindowLow->setFocus();
    connect(ui->confirmButton, &QPushButton::clicked, this, &AddDstNodeForm::confirmButtonClicked);
    connect(ui->cancelButton, &QPushButton::clicked, this, &AddDstNodeForm::cancelButtonClicked);
}

AddDstNodeForm::~AddDstNodeForm() = default;

void AddDstNodeForm::confirmButtonClicked()
{
    // The index is tested again because the list belongs to the editor; out of range, the texts
    // are dropped and the form still closes.
    if (flowInfo && index >= 0 && index < flowInfo->dstNodes.size()) {
        DstNodeInfo &dst = flowInfo->dstNodes[index];
        storeText(dst.rcvWindowLow, ui->lineEdit_rcvWindowLow->text());
        storeText(dst.rcvWindowHigh, ui->lineEdit_rcvWindowHigh->text());
    }
    close();
}

void AddDstNodeForm::cancelButtonClicked()
{
    close();
}

// QDialog's own reject, run on Escape, would hide the dialog without a close event, and
// windowClosed would not be emitted.
void AddDstNodeForm::reject()
{
    close();
}

void AddDstNodeForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit windowClosed();
}
