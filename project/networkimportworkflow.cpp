/*
 * Runs an import from the file dialogs to the closing message. The first file chosen decides
 * whether a second one is asked for; the paths then go to the importer, whose outcome is turned
 * into a project and handed to the project workflow as an unsaved document. Each way out before
 * that hand-over returns false and leaves the open document alone. The report is shown after
 * loading, so warnings in it do not undo the import.
 */
#include "networkimportworkflow.h"

#include "importedproject.h"
#include "projectworkflow.h"
#include "prompts.h"

#include "import/importer.h"
#include "import/tsnkitcsvreader.h"

#include <QFile>

namespace {

const QString Title = QStringLiteral("导入网络");

QString askImportPath(QWidget *parent, const QString &caption, const QString &filter)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::OpenFile;
    request.parent = parent;
    request.caption = caption;
    request.filter = filter;
    request.nonNative = true;
    return Prompts::askPath(request);
}

// Whether the file starts as one of tsnkit's CSV files, which come in pairs.
bool isTsnkitFile(const QString &path)
{
    // A file that cannot be opened counts as not tsnkit's, so no second file is asked for and the
    // importer gets this path alone.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Reading stops after 4096 bytes, so a large file without line breaks is not read whole. The
    // line end, if there is one, is still part of the text passed on.
    const std::string firstLine = file.readLine(4096).toStdString();
    return vivivu::isTsnkitTopology(firstLine) || vivivu::isTsnkitStreams(firstLine);
}

QString reportDetails(const vivivu::ImportReport &report)
{
    QStringList lines;
    for (const std::string &line : vivivu::importReportLines(report))
        lines.append(QString::fromStdString(line));
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Only the reference is kept, so the project workflow must outlive this object.
NetworkImportWorkflow::NetworkImportWorkflow(ProjectWorkflow &project)
    : project(project)
{}

bool NetworkImportWorkflow::handleActionImportNetwork(QWidget *dialogParent)
{
    const QString first = askImportPath(
        dialogParent, Title, QStringLiteral("网络文件 (*.json *.csv);;所有文件 (*)"));
    // An empty path means no file was chosen; the import ends without a message.
    if (first.isEmpty())
        return false;
    vivivu::ImportRequest request;
    request.files.push_back(first.toStdString());
    // Either file of the pair may be chosen first, so the request holds them in the order of
    // choosing, not topology before streams.
    if (isTsnkitFile(first)) {
        const QString second
            = askImportPath(dialogParent,
                            QStringLiteral("导入网络：tsnkit 的另一个文件（拓扑或流）"),
                            QStringLiteral("CSV 文件 (*.csv);;所有文件 (*)"));
        if (second.isEmpty())
            return false;
        request.files.push_back(second.toStdString());
    }

    const vivivu::ImportOutcome outcome = vivivu::importNetwork(request);
    // Checked before anything is loaded: a nonzero result ends here with the importer's reason in
    // the box.
    if (outcome.result != 0) {
        Prompts::warn(dialogParent,
                      Title,
                      QStringLiteral("网络文件无法导入，未加载任何内容：%1").arg(first),
                      QString::fromStdString(outcome.reason));
        return false;
    }
    project.loadUnsaved(importedProject(outcome.input));

    MessageRequest box;
    // A dropped flow or a warning is enough for the warning icon, though the import itself
    // succeeded.
    box.icon = outcome.report.unexpressed.empty() && outcome.report.warnings.empty()
                   ? QMessageBox::Information
                   : QMessageBox::Warning;
    box.parent = dialogParent;
    box.title = Title;
    // Each arg() fills the lowest-numbered placeholder left, so the calls must stay in the order
    // of %1 to %6.
    box.text = QStringLiteral(
                   "已导入 %1 个主机、%2 个交换机、%3 条链路、%4 条虚链路、%5 个流；时隙长度 %6 us")
                   .arg(outcome.report.hosts)
                   .arg(outcome.report.switches)
                   .arg(outcome.report.links)
                   .arg(outcome.report.virtualLinks)
                   .arg(outcome.report.flows)
                   .arg(outcome.report.slotLengthUs);
    if (!outcome.report.unexpressed.empty())
        box.text
            += QStringLiteral("\n%1 个流无法表示，未导入").arg(outcome.report.unexpressed.size());
    box.details = reportDetails(outcome.report);
    Prompts::showMessage(box);
    return true;
}
