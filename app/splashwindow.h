#pragma once

// The frameless start-up picture. It runs the version worker on its own thread
// and, when the worker has finished, opens the main window and closes itself.
// The program entry owns it.

#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>

class QThread;
class VersionResolveWorker;

// The name the worker's thread bears while it runs (at most 15 characters, as
// the system keeps them).
inline constexpr const char *StartupThreadName = "vivivu-startup";

class SplashWindow : public QMainWindow
{
    Q_OBJECT

public:
    SplashWindow();
    ~SplashWindow() override;

    // Starts the worker, once; call it when the splash is shown. Showing a splash-type
    // window before the event loop runs processes the pending events, which
    // would deliver a finished worker's signal and open the main window at once.
    void startWorker();

    void handleVersionResolved(const QString &binary, const QString &version);
    void handleVersionResolveFinished();

private:
    bool workerStarted() const;

    QMap<QString, QString> versionMap;
    // Both delete themselves once the worker has finished, so they are watched
    // rather than owned.
    QPointer<QThread> thread;
    QPointer<VersionResolveWorker> worker;
};
