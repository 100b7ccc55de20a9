/*
 * Lets the user pick two files and reports both paths in one signal. The select buttons put the
 * chosen paths into the line edits, and confirming reads them back from there, so the edits hold
 * the only state of the choice. Closing deletes the form, so it must be created with new and not
 * used afterwards.
 */
#include "importvskform.h"

#include "prompts.h"
#include "ui_importvskform.h"

namespace {

// The toolkit's own open-file dialog; an empty text when the user cancelled.
QString askFile(QWidget *parent, const QString &caption, const QString &filter)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::OpenFile;
    request.parent = parent;
    request.caption = caption;
    request.filter = filter;
    request.nonNative = true;
    return Prompts::askPath(request);
}

void showFromStart(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    // setText leaves the cursor at the end, which would scroll a long path to its tail.
    edit->setCursorPosition(0);
}

} // namespace

ImportVskForm::ImportVskForm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ImportVskForm)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(ui->button_selectInput, &QPushButton::clicked, this, &ImportVskForm::selectInput);
    connect(ui->button_selectOutput, &QPushButton::clicked, this, &ImportVskForm::selectOutput);
    connect(ui->button_import, &QPushButton::clicked, this, &ImportVskForm::confirmImport);
    connect(ui->button_cancel, &QPushButton::clicked, this, &QDialog::close);
}

ImportVskForm::~ImportVskForm()
{
    delete ui;
}

void ImportVskForm::selectInput()
{
    showFromStart(ui->lineEdit_inputPath,
                  askFile(this,
                          QStringLiteral("导入vsk_input.xml"),
                          QStringLiteral("vsk_input(vsk_input.xml)")));
}

void ImportVskForm::selectOutput()
{
    showFromStart(ui->lineEdit_outputPath,
                  askFile(this,
                          QStringLiteral("导入vsk_output.xml"),
                          QStringLiteral("vsk_output(vsk_output.xml)")));
}

void ImportVskForm::confirmImport()
{
    const QString input = ui->lineEdit_inputPath->text();
    const QString output = ui->lineEdit_outputPath->text();
    // With either path empty the form closes without a signal, just as on cancel.
    if (!input.isEmpty() && !output.isEmpty())
        emit signal_importVskFile(input, output);
    close();
}
