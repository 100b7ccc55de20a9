#include "showvlineinfoform.h"

#include "ui_showvlineinfoform.h"

#include <QCloseEvent>

ShowVLineInfoForm::ShowVLineInfoForm(const VLineItems &items)
    : ui(std::make_unique<Ui::ShowVLineInfoForm>())
{
    ui->setupUi(this);
    // Node names are free text: one that looks like markup is shown as typed.
    ui->textBrowser->setPlainText(vLinePathText(items));
}

ShowVLineInfoForm::~ShowVLineInfoForm() = default;

QString ShowVLineInfoForm::text() const
{
    return ui->textBrowser->toPlainText();
}

void ShowVLineInfoForm::reject()
{
    close();
}

void ShowVLineInfoForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit windowClosed();
}
