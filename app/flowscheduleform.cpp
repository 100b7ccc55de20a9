#include "flowscheduleform.h"

#include "ui_flowscheduleform.h"

#include <QCloseEvent>

FlowScheduleForm::FlowScheduleForm(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::FlowScheduleForm)
{
    ui->setupUi(this);
    connect(ui->VIVivuButton, &QPushButton::clicked, this, &FlowScheduleForm::VIVivuButtonClicked);
    connect(ui->DadaByUserInputButton,
            &QPushButton::clicked,
            this,
            &FlowScheduleForm::DadaByUserInputClicked);
}

FlowScheduleForm::~FlowScheduleForm()
{
    delete ui;
}

void FlowScheduleForm::VIVivuButtonClicked()
{
    if (chosen)
        return;
    chosen = true;
    emit ViVivu();
    close();
}

void FlowScheduleForm::DadaByUserInputClicked()
{
    if (chosen)
        return;
    chosen = true;
    emit DadaByUserInput();
    close();
}

// Esc closes the chooser like its window button, so that its closing is
// always announced.
void FlowScheduleForm::reject()
{
    close();
}

void FlowScheduleForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit windowClosed();
}
