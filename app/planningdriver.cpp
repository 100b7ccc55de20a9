#include "planningdriver.h"

#include "core/resultcodes.h"
#include "core/resultmessages.h"
#include "planningoutcomebox.h"
#include "planningprogress.h"

#include <QEventLoop>
#include <QScopeGuard>
#include <QStatusBar>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <new>
#include <optional>

namespace {

// How long a run may take before the progress dialog appears.
constexpr int ProgressDelayMs = 200;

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

// What the worker found; read by the window's thread once the worker ended.
struct WorkerRun
{
    std::atomic<bool> cancel{false};
    vivivu::PlanningRunResult result;
    std::optional<vivivu::SearchTrial> trial;
    // A network too large for the memory ends as a failure of the phase that
    // ran out.
    bool outOfMemory = false;
    vivivu::Phase phase = vivivu::Phase::Preprocessing;
};

// Runs `job` on a worker thread and returns once it ended. The window's events
// are processed meanwhile, the user's input only once the progress dialog
// blocks the window (so nothing of the editor changes under the run).
void runOnWorker(const std::function<void()> &job, PlanningProgressDialog &progress)
{
    QThread *const worker = QThread::create(job);
    const auto release = qScopeGuard([worker] {
        worker->wait();
        delete worker;
    });
    bool ended = false;
    QEventLoop loop;
    QObject::connect(worker, &QThread::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });
    QTimer delay;
    delay.setSingleShot(true);
    QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
    worker->start();
    delay.start(ProgressDelayMs);
    if (!ended)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    delay.stop();
    if (!ended) {
        progress.show();
        loop.exec();
    }
}

} // namespace

PlanningDriver::PlanningDriver(PhaseFactory phases)
    : phases(std::move(phases))
{}

int PlanningDriver::run(QStatusBar &statusBar, const Request &request)
{
    // A second start can arrive while the window processes events.
    if (running)
        return AlreadyRunning;
    running = true;
    const auto endOfRun = qScopeGuard([this] { running = false; });

    WorkerRun work;
    vivivu::PlannerOptions options;
    options.kind
        = request.search ? vivivu::PlannerKind::Search : vivivu::PlannerKind::ConflictResolution;
    options.cancel = &work.cancel;
    options.keepPlanFile = request.keepPlanFile;
    const vivivu::PlanningPhases runPhases = phases(options);
    const bool offerSearch = !request.search && runPhases.trySearch;

    PlanningProgressDialog progress(statusBar.window());
    QObject::connect(
        &progress, &PlanningProgressDialog::cancelRequested, [&work] { work.cancel = true; });
    // The worker waits until the window shows what it reached.
    const auto onWindow = [&progress](const std::function<void()> &show) {
        QMetaObject::invokeMethod(&progress, show, Qt::BlockingQueuedConnection);
    };

    runOnWorker(
        [&] {
            try {
                work.result = vivivu::runPlanning(runPhases, [&](vivivu::RunStep step) {
                    if (step == vivivu::RunStep::PlanningStarts)
                        work.phase = vivivu::Phase::Planning;
                    const bool cancellable
                        = request.search && step == vivivu::RunStep::PlanningStarts;
                    onWindow([&] {
                        statusBar.showMessage(statusText(step));
                        progress.setStatusText(statusText(step));
                        progress.setCancellable(cancellable);
                    });
                });
            } catch (const std::bad_alloc &) {
                work.outOfMemory = true;
                return;
            }
            const vivivu::PhaseOutcome &outcome = work.result.outcome;
            if (!offerSearch || work.result.phase != vivivu::Phase::Planning
                || outcome.code != vivivu::Unschedulable || outcome.cancelled)
                return;
            onWindow([&] {
                progress.setStatusText(QStringLiteral("搜索规划器规划中..."));
                progress.setCancellable(true);
            });
            try {
                work.trial = runPhases.trySearch();
            } catch (const std::bad_alloc &) {
                // Without a trial the failure is shown as it is.
            }
        },
        progress);
    progress.hide();

    if (work.outOfMemory) {
        showOutOfMemory(work.phase);
        return vivivu::ParseError;
    }
    const vivivu::PhaseOutcome &outcome = work.result.outcome;
    if (outcome.cancelled) {
        statusBar.showMessage(QStringLiteral("已取消"));
        return Cancelled;
    }
    QString sentence;
    if (request.showFailure && outcome.failure.failed())
        sentence = request.showFailure(outcome.failure);
    // A trial the user cancelled found nothing to tell.
    const bool trialEnded = work.trial && !work.trial->outcome.cancelled;
    return showOutcome(
        work.result, sentence, trialEnded ? &*work.trial : nullptr, bool(request.showFailure));
}
