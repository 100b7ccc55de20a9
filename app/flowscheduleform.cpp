/*
 * Loads both check boxes from the settings, writes each later toggle straight back, and turns a
 * button click into one signal followed by closing. The static getters read the settings rather
 * than the boxes, so they answer with no chooser open. The buttons and Esc both close through
 * closeEvent, which emits windowClosed.
 */
#include "flowscheduleform.h"

#include "ui_flowscheduleform.h"

#include <QCloseEvent>
#include <QSettings>

namespace {
const QString PlannerKey = QStringLiteral("planner");
const QString SearchPlanner = QStringLiteral("search");
const QString ConflictPlanner = QStringLiteral("conflict");
const QString KeepPlanKey = QStringLiteral("keep_plan");
} // namespace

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
    // The boxes are set before their toggled signals are connected, so loading them writes nothing
    // back.
    ui->searchPlannerCheckBox->setChecked(searchPlannerChosen());
    ui->keepPlanCheckBox->setChecked(QSettings().value(KeepPlanKey, false).toBool());
    ui->keepPlanCheckBox->setEnabled(searchPlannerChosen());
    connect(ui->searchPlannerCheckBox, &QCheckBox::toggled, this, [this](bool search) {
        QSettings().setValue(PlannerKey, search ? SearchPlanner : ConflictPlanner);
        ui->keepPlanCheckBox->setEnabled(search);
    });
    connect(ui->keepPlanCheckBox, &QCheckBox::toggled, this, [](bool keep) {
        QSettings().setValue(KeepPlanKey, keep);
    });
}

bool FlowScheduleForm::keepPlanChosen()
{
    return searchPlannerChosen() && QSettings().value(KeepPlanKey, false).toBool();
}

bool FlowScheduleForm::searchPlannerChosen()
{
    // A missing key reads as an empty string, which differs from `search`.
    return QSettings().value(PlannerKey).toString() == SearchPlanner;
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
    // Accepts directly instead of calling QDialog's handler, which would call reject() and so
    // close() again.
    event->accept();
    emit windowClosed();
}
