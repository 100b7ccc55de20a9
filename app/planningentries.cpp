/*
 * Guards and prepares the two planning entries, which then meet in planWorkingInput. The running
 * check, input generation, driver and view refresh are all reached through the hooks. Callers get
 * NotRun or the driver's own code, and the views are refreshed only after code 0.
 */
#include "planningentries.h"

#include "prompts.h"
#include "vskfilecopy.h"

#include <QDir>

PlanningEntries::PlanningEntries(Hooks hooks)
    : hooks(std::move(hooks))
{}

int PlanningEntries::ViVivu()
{
    if (hooks.isRunning())
        return NotRun;
    if (!hooks.generateInput())
        return NotRun;
    return planWorkingInput(PlanningSource::Editor);
}

int PlanningEntries::dadaByUserInput(QWidget *dialogParent)
{
    if (hooks.isRunning())
        return NotRun;
    const QString working = QDir::currentPath();
    // Succeeds unchanged when the folder exists. It runs before the dialog, so a cancelled import
    // still leaves the folder behind.
    QDir(working).mkpath(QStringLiteral("ResourceXML"));
    const QString target = VskFiles::inputFileIn(working);

    FileDialogRequest request;
    request.kind = FileDialogRequest::OpenFile;
    request.parent = dialogParent;
    request.caption = QStringLiteral("导入xml");
    request.filter = QStringLiteral("vsk_input(vsk_input.xml)");
    const QString chosen = Prompts::askPath(request);
    // Returning before the copy keeps the working input as it was.
    if (chosen.isEmpty())
        return NotRun;

    if (VskFiles::copyOver(chosen, target) == VskFiles::CopyResult::Unreadable) {
        MessageRequest warning;
        warning.icon = QMessageBox::Warning;
        warning.title = QStringLiteral("导入xml");
        warning.text = QStringLiteral("无法读取文件：%1").arg(chosen);
        Prompts::showMessage(warning);
        return NotRun;
    }
    return planWorkingInput(PlanningSource::InputFile);
}

int PlanningEntries::planWorkingInput(PlanningSource source)
{
    const int code = hooks.callAlgorithm(source);
    if (code == 0)
        hooks.showPlan();
    return code;
}
