/*
 * Holds the shown plan's records in one optional copy from before a run until its result is read.
 * The calls go prepare, runEnded, markMoves: the last compares the model, by then holding the new
 * plan, with that copy.
 */
#include "plankeeping.h"

#include "core/workingfiles.h"
#include "planmodel.h"
#include "prompts.h"

std::string PlanKeeping::prepare(const PlanModel &model, bool keep, QWidget *parent)
{
    // Drops an earlier run's copy first, so that after an early return markMoves finds nothing to
    // compare.
    kept.reset();
    std::string reason;
    // Without a working folder the run refuses at once and says why.
    if (!keep || !model.hasPlan || vivivu::workingFolder(reason).empty())
        return {};
    std::string path = vivivu::outputFilePath(KeptPlanFileName, reason);
    if (path.empty() || vivivu::writePlanFile(path, model.planRecords, reason) != 0) {
        Prompts::warn(parent,
                      QStringLiteral("保留上次规划"),
                      QStringLiteral("无法保存上次规划，本次规划不保留它"),
                      QString::fromStdString(reason));
        return {};
    }
    kept = model.planRecords;
    return path;
}

void PlanKeeping::runEnded(bool planned)
{
    vivivu::removeOutputFile(KeptPlanFileName);
    if (!planned)
        kept.reset();
}

QString PlanKeeping::markMoves(PlanModel &model)
{
    if (!kept)
        return {};
    const size_t moved = model.markMovedSince(*kept);
    kept.reset();
    if (moved == 0)
        return QStringLiteral("已保留上次规划，没有实例移动");
    return QStringLiteral("已保留上次规划，%1 个实例移动了时隙").arg(moved);
}
