#include "versionresolveworker.h"

// No external programs are asked for a version yet, so the job reports none.
void VersionResolveWorker::resolveVersions()
{
    emit started();
    emit finished();
}
