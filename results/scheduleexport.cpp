/*
 * Writes the plan held in the model as port schedules to the file or files the user chooses.
 * exportSchedules asks for the path first, has schedulesOf build the schedules from the model,
 * then writes one text per file. A failure on the way shows a warning with its reason and gives
 * back an empty path.
 */
#include "scheduleexport.h"

#include "chosenfile.h"
#include "planmodel.h"
#include "prompts.h"
#include "savepath.h"
#include "schedule/schedulefiles.h"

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
    // The schedule code takes std::string names, so the model's Qt strings are converted here,
    // under the same node and flow keys.
    vivivu::ScheduleNames names;
    for (auto node = model.inputNodeNames.cbegin(); node != model.inputNodeNames.cend(); ++node)
        names.nodes[node.key()] = {node.value().first, node.value().second.toStdString()};
    for (auto flow = model.flowVlids.cbegin(); flow != model.flowVlids.cend(); ++flow)
        names.vlids[flow.key()] = flow.value().toStdString();
    return vivivu::buildPortSchedules(model.planRecords, names, schedules, reason);
}

QString exportSchedules(const PlanModel &model, QWidget *parent)
{
    const QString path
        = askSavePath(parent,
                      Title,
                      {{JsonFilter, QStringLiteral(".json")}, {CsvFilter, QStringLiteral(".csv")}});
    if (path.isEmpty())
        return {};
    vivivu::PortSchedules schedules;
    std::string reason;
    if (schedulesOf(model, schedules, reason) != 0) {
        Prompts::warn(
            parent, Title, QStringLiteral("没有可导出的规划结果"), QString::fromStdString(reason));
        return {};
    }
    const std::string chosen = path.toStdString();
    // The format comes from the path, and dereferencing it relies on askSavePath returning a name
    // with one of the two extensions.
    for (const vivivu::ScheduleFileText &file :
         vivivu::scheduleFiles(chosen, schedules, *vivivu::scheduleFormatOf(chosen))) {
        const QString written = QString::fromStdString(file.path);
        QString error;
        // The first file that fails ends the export; files written before it stay.
        if (!writeChosenFile(written, file.text, &error)) {
            Prompts::warn(parent, Title, QStringLiteral("无法写入文件：%1").arg(written), error);
            return {};
        }
    }
    return path;
}

} // namespace ScheduleExport
