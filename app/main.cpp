/*
 * Sets up the process around QApplication in a fixed order and returns runApplication's result.
 */
#include "core/replacingfile.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    vivivu::failWritesBeyondFileSizeLimit();
    setApplicationIdentity();
    QApplication app(argc, argv);
    routeEngineTrace();
    installToolkitTranslations(app);
    return runApplication(app);
}
