/*
 * Holds the start-up steps, which share no variables but act on the toolkit's application-wide
 * state and the engine's trace sink. runApplication belongs after the others, since it blocks
 * until the event loop ends.
 */
#include "startup.h"

#include "appidentity.h"
#include "core/tracesink.h"
#include "splashwindow.h"

#include <QApplication>
#include <QDebug>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

#include <thread>

void setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QString::fromLatin1(AppIdentity::ApplicationName));
    QCoreApplication::setOrganizationDomain(QString::fromLatin1(AppIdentity::OrganizationDomain));
    QCoreApplication::setOrganizationName(QString::fromLatin1(AppIdentity::OrganizationName));
}

Q_LOGGING_CATEGORY(engineTrace, "vivivu.engine", QtInfoMsg)

void routeEngineTrace()
{
    // Read once per call: logging rules changed later neither add nor remove the sink until this
    // runs again.
    if (!engineTrace().isDebugEnabled()) {
        vivivu::setTraceSink({});
        return;
    }
    vivivu::setTraceSink([](const std::string &line) {
        qCDebug(engineTrace).noquote() << QString::fromStdString(line);
    });
}

bool installToolkitTranslations(QApplication &app)
{
    // Installing a translator does not transfer ownership, so the application as parent keeps it
    // alive and deletes it.
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China),
                          QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::location(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return app.installTranslator(translator);
}

int runApplication(QApplication &app)
{
    app.setWindowIcon(QIcon(QStringLiteral(":/images/icon.png")));
    SplashWindow splash;
    splash.show();
    splash.startWorker();
    // Nothing processes events during the wait, so the worker's signals reach the
    // splash only once the event loop runs.
    sleepAtLeast(SplashDuration);
    return app.exec();
}

void sleepAtLeast(std::chrono::milliseconds duration)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point end = Clock::now() + duration;
    // Reads the clock again after each sleep and sleeps for what remains: 1500 of 2000 ms gone
    // leaves 500. A zero or negative duration returns at once.
    for (Clock::time_point now = Clock::now(); now < end; now = Clock::now())
        std::this_thread::sleep_for(end - now);
}
