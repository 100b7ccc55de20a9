// vivivu-view-bench: times the desktop program's views on data of real size and
// prints one line per measurement, "<name> <milliseconds>". Runs on the
// offscreen platform unless another one is asked for.

#include "resultsviewbench.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.contains(QStringLiteral("--help"))) {
        std::printf("usage: vivivu-view-bench [--reference]\n"
                    "  --reference  also time the cell-widget reference table (slow)\n");
        return 0;
    }
    const auto print = [](const QString &name, double milliseconds) {
        std::printf("%s %.1f\n", qPrintable(name), milliseconds);
        std::fflush(stdout);
    };
    runResultsViewBenchmarks(print, arguments.contains(QStringLiteral("--reference")));
    return 0;
}
