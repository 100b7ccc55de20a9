#include "planningentries.h"

#include "core/workingfiles.h"
#include "prompts.h"
#include "vskfilecopy.h"

#include <QDir>
#include <QFile>

namespace {

// The working directory; empty when it cannot be determined (deleted while
// the program ran in it). There is then nowhere to put the input: the entries
// start the run at once, which refuses and says why in its box.
QString workingFolder()
{
    std::string reason;
    return QFile::decodeName(vivivu::workingFolder(reason).c_str());
}

} // namespace

PlanningEntries::PlanningEntries(Hooks hooks)
    : hooks(std::move(hooks))
{}

int PlanningEntries::ViVivu()
{
    if (hooks.isRunning())
        return NotRun;
    if (!workingFolder().isEmpty() && !hooks.generateInput())
        return NotRun;
    return planWorkingInput(PlanningSource::Editor);
}

int PlanningEntries::dadaByUserInput(QWidget *dialogParent)
{
    if (hooks.isRunning())
        return NotRun;
    const QString working = workingFolder();
    if (working.isEmpty())
        return planWorkingInput(PlanningSource::InputFile);
    QDir(working).mkpath(QStringLiteral("ResourceXML"));
    const QString target = VskFiles::inputFileIn(working);

    FileDialogRequest request;
    request.kind = FileDialogRequest::OpenFile;
    request.parent = dialogParent;
    request.caption = QStringLiteral("导入xml");
    request.filter = QStringLiteral("vsk_input(vsk_input.xml)");
    const QString chosen = Prompts::askPath(request);
    if (chosen.isEmpty())
        return NotRun;

    const VskFiles::CopyOutcome copied = VskFiles::copyOver(chosen, target);
    if (copied.kind == VskFiles::CopyOutcome::Unreadable
        || copied.kind == VskFiles::CopyOutcome::NotWritten) {
        Prompts::warn(
            nullptr, QStringLiteral("导入xml"), VskFiles::failureText(copied), copied.reason);
        return NotRun;
    }
    return planWorkingInput(PlanningSource::InputFile, chosen);
}

int PlanningEntries::planWorkingInput(PlanningSource source, const QString &inputFile)
{
    const int code = hooks.callAlgorithm(source);
    if (code == 0)
        hooks.showPlan(inputFile);
    return code;
}
