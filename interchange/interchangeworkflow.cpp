/*
 * Carries an import or export from its form to the file copy. Showing a form connects its signal
 * to the matching copy method, which works between the current directory and the chosen paths.
 */
#include "interchangeworkflow.h"

#include "importvskform.h"
#include "outportvskform.h"
#include "prompts.h"
#include "vskfilecopy.h"

#include <QDir>

InterchangeWorkflow::InterchangeWorkflow(Hooks hooks, QObject *parent)
    : QObject(parent)
    , hooks(std::move(hooks))
{}

bool InterchangeWorkflow::mayTouchWorkingFiles() const
{
    // A hook that was not supplied permits everything.
    return !hooks.mayTouchWorkingFiles || hooks.mayTouchWorkingFiles();
}

void InterchangeWorkflow::showImportForm()
{
    if (!mayTouchWorkingFiles())
        return;
    // No pointer is kept: the form deletes itself on closing, and its connection goes with it.
    auto *form = new ImportVskForm;
    connect(form, &ImportVskForm::signal_importVskFile, this, &InterchangeWorkflow::importVskFile);
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
}

void InterchangeWorkflow::showOutportForm()
{
    if (!mayTouchWorkingFiles())
        return;
    auto *form = new OutportVskForm;
    connect(
        form, &OutportVskForm::signal_outportVskFile, this, &InterchangeWorkflow::outportVskFile);
    form->setWindowModality(Qt::ApplicationModal);
    form->show();
}

void InterchangeWorkflow::importVskFile(const QString &vskInputFilePath,
                                        const QString &vskOutputFilePath)
{
    // Asked again, since the answer may have changed while the form was open.
    if (!mayTouchWorkingFiles())
        return;
    const VskFiles::ImportOutcome outcome
        = VskFiles::importInto(QDir::currentPath(), vskInputFilePath, vskOutputFilePath);
    if (outcome.kind == VskFiles::ImportOutcome::Unreadable) {
        MessageRequest request;
        request.icon = QMessageBox::Warning;
        request.title = QStringLiteral("导入xml");
        request.text = QStringLiteral("无法读取文件：%1").arg(outcome.path);
        Prompts::showMessage(request);
        return;
    }
    // An import that did nothing ends here silently; the views are refreshed only after both files
    // were replaced.
    if (outcome.kind == VskFiles::ImportOutcome::Imported && hooks.showImportedPlan)
        hooks.showImportedPlan();
}

void InterchangeWorkflow::outportVskFile(const QString &dirPath)
{
    if (!mayTouchWorkingFiles())
        return;
    VskFiles::exportFrom(QDir::currentPath(), dirPath);
}
