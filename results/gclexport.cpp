/*
 * Runs the export of gate control lists from the settings dialog to the written files. exportGcl()
 * repeats the dialog until the lists can be built or the user gives up, listsOf() builds them from
 * the plan, and writeLists() asks for the target and writes. The path returned is empty unless
 * something was written, so a caller cannot tell a cancelled export from a failed one; the user
 * has already seen the reason for a failed write.
 */
#include "gclexport.h"

#include "planmodel.h"
#include "prompts.h"

namespace {

const QString Title = QStringLiteral("导出门控列表");

QString filterOf(vivivu::GclFormat format)
{
    switch (format) {
    case vivivu::GclFormat::YangJson:
        return QStringLiteral("YANG JSON (*.json)");
    case vivivu::GclFormat::YangXml:
        return QStringLiteral("NETCONF XML (*.xml)");
    case vivivu::GclFormat::Csv:
        return QStringLiteral("CSV (*.csv)");
    case vivivu::GclFormat::Taprio:
        // This format is written into a folder, and a folder dialog needs no file filter.
        break;
    }
    return {};
}

QString joined(const std::vector<std::string> &lines)
{
    QStringList texts;
    for (const std::string &line : lines)
        texts.append(QString::fromStdString(line));
    return texts.join(QLatin1Char('\n'));
}

} // namespace

namespace GclExport {

int listsOf(const PlanModel &model,
            const GclSettings &settings,
            vivivu::GateControlLists &lists,
            std::string &reason)
{
    // Without a plan the caller's lists are emptied as well, so results of an earlier call cannot
    // be taken for new ones. A result of 0 means success; for anything else, exportGcl() shows the
    // reason to the user.
    if (!model.hasPlan) {
        lists = vivivu::GateControlLists();
        reason = "no plan has been read";
        return -1;
    }
    return vivivu::buildGateControlLists(
        model.planRecords, model.gclNetwork, settings.interfaces, settings.options, lists, reason);
}

namespace {

// Asks where and writes the lists.
QString writeLists(const vivivu::GateControlLists &lists, vivivu::GclFormat format, QWidget *parent)
{
    // Decides both the kind of dialog and whether an extension may be added to the path.
    const bool folder = format == vivivu::GclFormat::Taprio;
    FileDialogRequest request;
    request.kind = folder ? FileDialogRequest::ExistingDirectory : FileDialogRequest::SaveFile;
    request.parent = parent;
    request.caption = Title;
    request.filter = filterOf(format);
    QString path = Prompts::askPath(request);
    if (path.isEmpty())
        return {};
    // A name without an extension gets the format's.
    if (!folder && !vivivu::gclFormatOfFile(path.toStdString()))
        path += QLatin1String(vivivu::gclExtensionOf(format));
    std::vector<std::string> written;
    std::string reason;
    if (vivivu::writeGclFiles(lists, format, path.toStdString(), {}, written, reason) != 0) {
        Prompts::warn(parent,
                      Title,
                      QStringLiteral("无法写入：%1\n%2").arg(path, QString::fromStdString(reason)));
        // The settings dialog does not come back after a failed write, because exportGcl() returns
        // this result directly.
        return {};
    }
    // Notes do not stop the export: they are shown once the files exist, and the path is returned
    // either way.
    if (!lists.notes.empty()) {
        MessageRequest notes;
        notes.icon = QMessageBox::Information;
        notes.parent = parent;
        notes.title = Title;
        notes.text = QStringLiteral("门控列表已导出：%1").arg(path);
        notes.details = joined(lists.notes);
        Prompts::showMessage(notes);
    }
    return path;
}

} // namespace

QString exportGcl(const PlanModel &model, QWidget *parent)
{
    // A refusal brings the dialog back with the fields as they were, so that
    // the user can change what the reason names.
    GclExportDialog dialog(parent);
    while (dialog.exec() == QDialog::Accepted) {
        GclSettings settings;
        QString problem;
        if (!dialog.readSettings(settings, problem))
            return {};
        vivivu::GateControlLists lists;
        std::string reason;
        // Building comes before the question for a path, so the user is not asked where to put
        // lists that cannot be made.
        if (listsOf(model, settings, lists, reason) == 0)
            return writeLists(lists, settings.format, parent);
        Prompts::warn(parent,
                      Title,
                      QStringLiteral("无法导出门控列表：\n%1").arg(QString::fromStdString(reason)));
    }
    return {};
}

} // namespace GclExport
