#include "scheduleexport.h"

#include "chosenfile.h"
#include "planmodel.h"
#include "prompts.h"
#include "schedule/schedulefiles.h"

namespace {

const QString Title = QStringLiteral("导出时刻表");

void warn(QWidget *parent, const QString &text, const QString &details = QString())
{
    MessageRequest request;
    request.icon = QMessageBox::Warning;
    request.parent = parent;
    request.title = Title;
    request.text = text;
    request.details = details;
    Prompts::showMessage(request);
}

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

bool exportSchedules(const PlanModel &model, QWidget *parent)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::SaveFile;
    request.parent = parent;
    request.caption = Title;
    request.filter = QStringLiteral("时刻表 (*.json *.csv)");
    const QString path = Prompts::askPath(request);
    if (path.isEmpty())
        return false;
    const auto format = vivivu::scheduleFormatOf(path.toStdString());
    if (!format) {
        warn(parent, QStringLiteral("时刻表文件名须以.json或.csv结尾：%1").arg(path));
        return false;
    }
    vivivu::PortSchedules schedules;
    std::string reason;
    if (schedulesOf(model, schedules, reason) != 0) {
        warn(parent, QStringLiteral("没有可导出的规划结果"), QString::fromStdString(reason));
        return false;
    }
    const std::string text = vivivu::scheduleText(schedules, *format);
    QString error;
    if (!writeChosenFile(path, text, &error)) {
        warn(parent, QStringLiteral("无法写入文件：%1").arg(path), error);
        return false;
    }
    return true;
}

} // namespace ScheduleExport
