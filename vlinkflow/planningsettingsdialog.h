#pragma once

// The dialog 规划设置: the settings the network is planned with, today its
// slot length in microseconds. OK takes a slot length from 1 to 1,000,000 and
// refuses anything else with a box that says what it takes, the dialog staying
// open; the settings it gives are then the ones typed.

#include "planningsettings.h"

#include <QDialog>

class QLineEdit;
class VLinkFlowDocument;

class PlanningSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PlanningSettingsDialog(const PlanningSettings &current, QWidget *parent = nullptr);

    // After it has been accepted: the settings typed.
    const PlanningSettings &planningSettings() const { return chosen; }

    void accept() override;

private:
    QLineEdit *slotLengthEdit;
    PlanningSettings chosen;
};

// Shows the dialog over the document's current settings and, when it is
// accepted with other settings, changes them as one step of the document.
void editPlanningSettings(QWidget *parent, VLinkFlowDocument &document);
