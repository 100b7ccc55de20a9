#include "scheduleexport.h"

#include "chosenfile.h"
#include "planmodel.h"
#include "prompts.h"
#include "schedule/schedulefiles.h"

#include <QFileInfo>

namespace {

const QString Title = QStringLiteral("导出时刻表");
const QString JsonFilter = QStringLiteral("JSON 时刻表 (*.json)");
const QString CsvFilter = QStringLiteral("CSV 时刻表 (*.csv)");

} // namespace

namespace ScheduleExport {

int schedulesOf(const PlanModel &model, vivivu::PortSchedules &schedules, std::string &reason)
{
    if (!model.hasPlan) {
        schedules = vivivu::PortSchedules();
        reason = "no plan has been read";
        return -1;
    }
    vivivu::ScheduleNames names;
    for (auto node = model.inputNodeNames.cbegin(); node != model.inputNodeNames.cend(); ++node)
        names.nodes[node.key()] = {node.value().first, node.value().second.toStdString()};
    for (auto flow = model.flowVlids.cbegin(); flow != model.flowVlids.cend(); ++flow)
        names.vlids[flow.key()] = flow.value().toStdString();
    return vivivu::buildPortSchedules(model.planRecords, names, schedules, reason);
}

QString exportSchedules(const PlanModel &model, QWidget *parent)
{
    QString filter = JsonFilter;
    FileDialogRequest request;
    request.kind = FileDialogRequest::SaveFile;
    request.parent = parent;
    request.caption = Title;
    request.filter = JsonFilter + QStringLiteral(";;") + CsvFilter;
    request.selectedFilter = &filter;
    QString path = Prompts::askPath(request);
    if (path.isEmpty())
        return {};
    if (!vivivu::scheduleFormatOf(path.toStdString())) {
        path += filter == CsvFilter ? QStringLiteral(".csv") : QStringLiteral(".json");
        // The dialog asked about the name as typed, not about the completed one.
        if (QFileInfo::exists(path)) {
            MessageRequest question;
            question.icon = QMessageBox::Question;
            question.parent = parent;
            question.title = Title;
            question.text = QStringLiteral("%1 已存在。\n要替换它吗？").arg(path);
            if (!Prompts::askYesNo(question))
                return {};
        }
    }
    vivivu::PortSchedules schedules;
    std::string reason;
    if (schedulesOf(model, schedules, reason) != 0) {
        Prompts::warn(
            parent, Title, QStringLiteral("没有可导出的规划结果"), QString::fromStdString(reason));
        return {};
    }
    const std::string chosen = path.toStdString();
    for (const vivivu::ScheduleFileText &file :
         vivivu::scheduleFiles(chosen, schedules, *vivivu::scheduleFormatOf(chosen))) {
        const QString written = QString::fromStdString(file.path);
        QString error;
        if (!writeChosenFile(written, file.text, &error)) {
            Prompts::warn(parent, Title, QStringLiteral("无法写入文件：%1").arg(written), error);
            return {};
        }
    }
    return path;
}

} // namespace ScheduleExport
