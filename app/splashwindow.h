#pragma once

// The frameless start-up picture. It runs the version worker on its own thread
// and, when the worker has finished, opens the main window and closes itself.
// The program entry owns it.

#include <QMainWindow>
#include <QMap>
#include <QString>

class QThread;

class SplashWindow : public QMainWindow
{
    Q_OBJECT

public:
    SplashWindow();

    // Starts the worker; call it once the splash is shown. Showing a splash-type
    // window before the event loop runs processes the pending events, which
    // would deliver a finished worker's signal and open the main window at once.
    void startWorker();

    void handleVersionResolved(const QString &binary, const QString &version);
    void handleVersionResolveFinished();

private:
    QMap<QString, QString> versionMap;
    // Deletes itself once the worker has finished.
    QThread *thread = nullptr;
};
