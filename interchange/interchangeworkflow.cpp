/*
 * Carries plan files between the working directory and places the user picks. Each form only emits
 * paths; the connected slot then asks the permission hook, finds the working directory, does the
 * copy through VskFiles and reports failures through Prompts. An import also has its plan read
 * before anything is copied, and a completed one is handed to the display hook.
 */
#include "interchangeworkflow.h"

#include "importvskform.h"
#include "outportvskform.h"
#include "prompts.h"
#include "vskfilecopy.h"

#include "core/workingfiles.h"
#include "io/outputxml.h"

#include <QFile>

namespace {

const QString ImportTitle = QStringLiteral("导入xml");
const QString ExportTitle = QStringLiteral("导出Vsk规范");

// The working directory, or empty after a box that says why there is none (a
// folder deleted while the program ran in it).
QString workingFolder(const QString &title)
{
    std::string reason;
    const std::string folder = vivivu::workingFolder(reason);
    if (folder.empty())
        Prompts::warn(nullptr,
                      title,
                      QStringLiteral("无法确定工作目录"),
                      QString::fromLocal8Bit(reason.c_str()));
    // An empty folder decodes to an empty QString, which is what callers test to stop after the
    // warning.
    return QFile::decodeName(folder.c_str());
}

// True after a box for a copy that failed.
bool warnOfFailure(const QString &title, const VskFiles::CopyOutcome &outcome)
{
    // An empty failure text means there is nothing to warn about, which is not the same as files
    // having been copied.
    const QString text = VskFiles::failureText(outcome);
    if (text.isEmpty())
        return false;
    Prompts::warn(nullptr, title, text, outcome.reason);
    return true;
}

// Why the plan file cannot be shown: what the plan reader refuses, or a slot
// length of 0; empty for a plan that reads.
QString planProblem(const QString &path)
{
    // Read only to learn whether it can be; the parsed plan is thrown away.
    vivivu::PlanFile plan;
    std::string reason;
    if (vivivu::readPlanFile(QFile::encodeName(path).toStdString(), plan, reason) != 0)
        return QString::fromStdString(reason);
    // The reader can accept a file whose slotLen is 0, so this needs its own test.
    if (plan.slotLen == 0)
        return QStringLiteral("slotLen 0");
    return {};
}

} // namespace

InterchangeWorkflow::InterchangeWorkflow(Hooks hooks, QObject *parent)
    : QObject(parent)
    , hooks(std::move(hooks))
{}

// A hook that was not supplied counts as permission.
bool InterchangeWorkflow::mayTouchWorkingFiles() const
{
    return !hooks.mayTouchWorkingFiles || hooks.mayTouchWorkingFiles();
}

void InterchangeWorkflow::showImportForm()
{
    if (!mayTouchWorkingFiles())
        return;
    // Created without a parent and not kept here, since the form disposes of itself on confirm and
    // on cancel.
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
    // Asked again although showImportForm already did: the answer may have changed while the form
    // was open.
    if (!mayTouchWorkingFiles())
        return;
    const QString working = workingFolder(ImportTitle);
    if (working.isEmpty())
        return;
    // A plan the view cannot show must not replace the working plan.
    const QString problem = planProblem(vskOutputFilePath);
    if (!problem.isEmpty()) {
        Prompts::warn(nullptr,
                      ImportTitle,
                      QStringLiteral("导入的规划文件无法读取：%1").arg(vskOutputFilePath),
                      problem);
        return;
    }
    const VskFiles::CopyOutcome outcome
        = VskFiles::importInto(working, vskInputFilePath, vskOutputFilePath);
    if (warnOfFailure(ImportTitle, outcome))
        return;
    // Having no failure is not enough to show the plan: the outcome must be Copied, so the view is
    // left alone when nothing was imported.
    if (outcome.kind == VskFiles::CopyOutcome::Copied && hooks.showImportedPlan)
        hooks.showImportedPlan(vskInputFilePath);
}

void InterchangeWorkflow::outportVskFile(const QString &dirPath)
{
    if (!mayTouchWorkingFiles())
        return;
    const QString working = workingFolder(ExportTitle);
    if (working.isEmpty())
        return;
    // Passed to the exporter as its question about an existing file; true lets it be replaced.
    // Declining, or dismissing the box, gives false.
    const auto mayReplace = [](const QString &path) {
        MessageRequest question;
        question.icon = QMessageBox::Question;
        question.title = ExportTitle;
        question.text = QStringLiteral("%1 已存在。要替换它吗？").arg(path);
        return Prompts::askYesNo(question);
    };
    // The result is ignored because nothing follows an export, whether it succeeded or was warned
    // about.
    warnOfFailure(ExportTitle, VskFiles::exportFrom(working, dirPath, mayReplace));
}
