#include "startup.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    setApplicationIdentity();
    QApplication app(argc, argv);
    routeEngineTrace();
    installToolkitTranslations(app);
    return runApplication(app);
}
