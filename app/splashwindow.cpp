#include "splashwindow.h"

#include "mainwindow.h"
#include "versionresolveworker.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

SplashWindow::SplashWindow()
    : QMainWindow(nullptr, Qt::SplashScreen)
{
    setFixedSize(512, 320);
    // Centred, as a splash is expected to be; not every window manager places it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *picture = new QLabel(central);
    picture->setPixmap(QPixmap(QStringLiteral(":/images/splash.png")));
    layout->addWidget(picture);
    setCentralWidget(central);

    setStyleSheet(
        QStringLiteral("QLabel { background-color: transparent; color: white; padding: 0 }"));

    thread = new QThread;
    // The system's name of the thread, so that it can be told apart from the
    // toolkit's own (the window system's event reader, for one).
    thread->setObjectName(QString::fromLatin1(StartupThreadName));
    worker = new VersionResolveWorker;
    worker->moveToThread(thread);
    connect(
        worker, &VersionResolveWorker::versionResolved, this, &SplashWindow::handleVersionResolved);
    connect(
        worker, &VersionResolveWorker::finished, this, &SplashWindow::handleVersionResolveFinished);
    connect(thread, &QThread::started, worker, &VersionResolveWorker::resolveVersions);
    connect(worker, &VersionResolveWorker::finished, thread, &QThread::quit);
    connect(worker, &VersionResolveWorker::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
}

SplashWindow::~SplashWindow()
{
    // A worker that never ran will never delete itself or its thread.
    if (!workerStarted()) {
        delete worker;
        delete thread;
    }
}

void SplashWindow::startWorker()
{
    if (!workerStarted())
        thread->start();
}

// A thread that has finished is gone, or about to go.
bool SplashWindow::workerStarted() const
{
    return !thread || thread->isRunning() || thread->isFinished();
}

void SplashWindow::handleVersionResolved(const QString &binary, const QString &version)
{
    versionMap.insert(binary, version);
}

void SplashWindow::handleVersionResolveFinished()
{
    // Not owned by anything: the main window lives until the process ends.
    auto *mainWindow = new MainWindow(versionMap);
    mainWindow->show();
    close();
}
