/*
 * Asks for the slot length in a modal dialog and passes the settings to the document after OK. The
 * text is checked in accept(), and `chosen`, which starts as the current settings, changes only
 * once the check has passed. editPlanningSettings reads it back when exec() returns.
 */
#include "planningsettingsdialog.h"

#include "prompts.h"
#include "vlinkflowdocument.h"
#include "vlinkflowlists.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

const QString Title = QStringLiteral("规划设置");

} // namespace

PlanningSettingsDialog::PlanningSettingsDialog(const PlanningSettings &current, QWidget *parent)
    : QDialog(parent)
    , slotLengthEdit(new QLineEdit(QString::number(current.slotLength)))
    , chosen(current)
{
    setWindowTitle(Title);
    slotLengthEdit->setObjectName(QStringLiteral("slotLengthEdit"));
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("时隙长度（µs）："), slotLengthEdit);
    auto *hint = new QLabel(QStringLiteral("1 到 %1 µs，默认 %2 µs")
                                .arg(vivivu::MaxSlotLength)
                                .arg(vivivu::SlotLength));
    hint->setObjectName(QStringLiteral("slotLengthHint"));
    form->addRow(QString(), hint);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &PlanningSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &PlanningSettingsDialog::reject);
    // The widgets above were made without a parent; the layout installed on the dialog makes them
    // its children, so they are deleted with it.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void PlanningSettingsDialog::accept()
{
    bool number = false;
    // Reading 64 bits lets 5000000000 be refused as too large, where a cast to quint32 would have
    // wrapped it into another number. An empty text, "-5" and "1.5" fail the conversion itself.
    const qulonglong typed = slotLengthEdit->text().trimmed().toULongLong(&number);
    if (!number || typed < vivivu::MinSlotLength || typed > vivivu::MaxSlotLength) {
        Prompts::warn(this,
                      Title,
                      QStringLiteral("时隙长度必须是 %1 到 %2 之间的整数（单位 µs）：%3")
                          .arg(vivivu::MinSlotLength)
                          .arg(vivivu::MaxSlotLength)
                          .arg(slotLengthEdit->text()));
        slotLengthEdit->setFocus();
        slotLengthEdit->selectAll();
        // Leaving without QDialog::accept() keeps the dialog open, with the text selected for
        // overtyping.
        return;
    }
    chosen.slotLength = quint32(typed);
    QDialog::accept();
}

void editPlanningSettings(QWidget *parent, VLinkFlowDocument &document)
{
    PlanningSettingsDialog dialog(document.lists().planningSettings(), parent);
    if (dialog.exec() == QDialog::Accepted)
        document.changePlanningSettings(dialog.planningSettings());
}
