#pragma once

// The splash's background job, run on a short-lived thread of its own. It has
// no parent: the splash moves it to the thread, and it deletes itself once it
// has finished.

#include <QObject>
#include <QString>

class VersionResolveWorker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    void resolveVersions();

signals:
    void finished();
    void started();
    void versionResolved(QString binary, QString version);
};
