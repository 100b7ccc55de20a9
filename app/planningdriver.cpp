#include "planningdriver.h"

#include "core/resultcodes.h"
#include "core/resultmessages.h"
#include "prompts.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStringList>

#include <new>

namespace {

// The status text is painted before the engine blocks the thread.
void announce(QStatusBar &statusBar, const QString &text)
{
    statusBar.showMessage(text);
    QCoreApplication::processEvents();
}

QString statusText(vivivu::RunStep step)
{
    switch (step) {
    case vivivu::RunStep::PreprocessingStarts:
        return QStringLiteral("调度算法预处理中...");
    case vivivu::RunStep::PreprocessingEnded:
        return QStringLiteral("调度算法预处理完毕");
    case vivivu::RunStep::PlanningStarts:
        return QStringLiteral("调度算法规划中...");
    case vivivu::RunStep::PlanningEnded:
        return QStringLiteral("调度算法规划完毕");
    }
    return {};
}

// Shows the box of a phase's outcome, if the code has one.
void reportOutcome(const vivivu::PlanningRunResult &result)
{
    const vivivu::ResultMessage message = vivivu::resultMessage(result.phase, result.outcome.code);
    if (*message.text == '\0')
        return;
    MessageRequest request;
    request.icon
        = result.outcome.code == vivivu::Success ? QMessageBox::Information : QMessageBox::Warning;
    request.title = QString::fromUtf8(message.title);
    request.text = QString::fromUtf8(message.text);
    // The reason of a failure; after success, the frames that wait longer in
    // a switch than it can buffer.
    QStringList details;
    if (!result.outcome.reason.empty())
        details << QString::fromStdString(result.outcome.reason);
    for (const std::string &warning : result.outcome.warnings)
        details << QString::fromStdString(warning);
    request.details = details.join(QLatin1Char('\n'));
    Prompts::showMessage(request);
}

} // namespace

PlanningDriver::PlanningDriver(vivivu::PlanningPhases phases)
    : phases(std::move(phases))
{}

int PlanningDriver::run(QStatusBar &statusBar)
{
    // The forced event processing below can deliver a second start request.
    if (running)
        return AlreadyRunning;
    running = true;
    const auto endOfRun = qScopeGuard([this] { running = false; });

    // A network too large for the memory ends as a failure of the phase that
    // ran out, shown like any other.
    vivivu::Phase phase = vivivu::Phase::Preprocessing;
    vivivu::PlanningRunResult result;
    try {
        result = vivivu::runPlanning(phases, [&](vivivu::RunStep step) {
            if (step == vivivu::RunStep::PlanningStarts)
                phase = vivivu::Phase::Planning;
            announce(statusBar, statusText(step));
        });
    } catch (const std::bad_alloc &) {
        const vivivu::ResultMessage message = vivivu::outOfMemoryMessage(phase);
        MessageRequest request;
        request.icon = QMessageBox::Warning;
        request.title = QString::fromUtf8(message.title);
        request.text = QString::fromUtf8(message.text);
        request.details = QString::fromUtf8(message.gloss);
        Prompts::showMessage(request);
        return vivivu::ParseError;
    }
    reportOutcome(result);
    return result.outcome.code;
}
