#include "planningdriver.h"

#include "core/resultcodes.h"
#include "core/resultmessages.h"
#include "core/workingfiles.h"
#include "prompts.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QStatusBar>

namespace {

// The status text is painted before the engine blocks the thread.
void announce(QStatusBar &statusBar, const QString &text)
{
    statusBar.showMessage(text);
    QCoreApplication::processEvents();
}

// Shows the box of a phase's outcome; false when the code has none.
bool reportOutcome(vivivu::Phase phase, const PhaseResult &result)
{
    const vivivu::ResultMessage message = vivivu::resultMessage(phase, result.code);
    if (*message.text == '\0')
        return false;
    MessageRequest request;
    request.icon = result.code == vivivu::Success ? QMessageBox::Information : QMessageBox::Warning;
    request.title = QString::fromUtf8(message.title);
    request.text = QString::fromUtf8(message.text);
    request.details = result.reason;
    Prompts::showMessage(request);
    return true;
}

} // namespace

PlanningDriver::PlanningDriver(PlanningPhases phases)
    : phases(std::move(phases))
{}

int PlanningDriver::run(QStatusBar &statusBar)
{
    // The forced event processing below can deliver a second start request.
    if (running)
        return AlreadyRunning;
    running = true;
    const auto endOfRun = qScopeGuard([this] { running = false; });

    delHsXml();
    delOutputXml();

    announce(statusBar, QStringLiteral("调度算法预处理中..."));
    const PhaseResult preprocessing = phases.preprocess();
    announce(statusBar, QStringLiteral("调度算法预处理完毕"));
    if (reportOutcome(vivivu::Phase::Preprocessing, preprocessing))
        return preprocessing.code;

    announce(statusBar, QStringLiteral("调度算法规划中..."));
    const PhaseResult planning = phases.plan();
    announce(statusBar, QStringLiteral("调度算法规划完毕"));
    reportOutcome(vivivu::Phase::Planning, planning);
    return planning.code;
}

void delHsXml()
{
    vivivu::removeOutputFile(vivivu::HsFileName);
}

void delOutputXml()
{
    vivivu::removeOutputFile(vivivu::OutputFileName);
}
