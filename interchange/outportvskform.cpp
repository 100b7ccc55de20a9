/*
 * Lets the user pick a folder and reports it by signal on confirming. The line edit holds the
 * choice between the two steps, and closing deletes the form, so it must be created with new.
 */
#include "outportvskform.h"

#include "prompts.h"
#include "ui_outportvskform.h"

OutportVskForm::OutportVskForm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::OutportVskForm)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->button_selectOutportPath,
            &QPushButton::clicked,
            this,
            &OutportVskForm::selectOutportPath);
    connect(ui->button_outport, &QPushButton::clicked, this, &OutportVskForm::confirmOutport);
    connect(ui->button_cancel, &QPushButton::clicked, this, &QDialog::close);
}

OutportVskForm::~OutportVskForm()
{
    delete ui;
}

void OutportVskForm::selectOutportPath()
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::ExistingDirectory;
    request.parent = this;
    request.caption = QStringLiteral("请选择导出Vsk规范的文件夹路径");
    request.directory = QStringLiteral("./");
    request.nonNative = true;
    // A cancelled dialog returns an empty text, which clears an earlier choice; confirming then
    // closes the form without a signal.
    ui->lineEdit_outportPath->setText(Prompts::askPath(request));
    ui->lineEdit_outportPath->setCursorPosition(0);
}

void OutportVskForm::confirmOutport()
{
    const QString folder = ui->lineEdit_outportPath->text();
    if (!folder.isEmpty())
        emit signal_outportVskFile(folder);
    close();
}
