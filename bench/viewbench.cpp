// vivivu-view-bench: times operations of the desktop program's views on large
// networks, offscreen unless another platform is asked for, and prints one
// line per measurement: its name and the milliseconds of the fastest run.

#include "resultsviewbench.h"
#include "viewmeasurement.h"

#include <QApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {
// Goes to stderr for --help too. The caller picks the exit status: 0 for --help, 2 for an argument
// that is not understood.
void usage()
{
    std::fprintf(stderr,
                 "usage: vivivu-view-bench [--repeat N] [--case NAME]... [--list] [--reference]\n"
                 "       vivivu-view-bench --write-project FILE\n"
                 "  --repeat N   run each editor measurement N times, report the fastest\n"
                 "               (default 3)\n"
                 "  --case NAME  only this editor measurement; repeatable (the result views'\n"
                 "               measurements, select-node-..., run when no case is named or\n"
                 "               when the case is select-node)\n"
                 "  --list       list the editor measurements\n"
                 "  --reference  also time the result views' cell-widget reference table (slow)\n"
                 "  --write-project FILE  write the project of project-open-flows-100000 to\n"
                 "               FILE (.rypro) and end, to open it in the program\n");
}
} // namespace

int main(int argc, char *argv[])
{
    // Has to happen before QApplication is constructed, which is when Qt chooses its platform
    // plugin. A variable that is set but empty counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    int repeat = 3;
    QStringList cases;
    bool list = false;
    bool reference = false;
    // Read from QApplication rather than argv, so that options Qt takes for itself are already
    // gone; mid(1) drops the program name.
    const QStringList args = QApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // An option that needs a value matches only if another argument follows, so a trailing
        // "--repeat" ends in the usage text with status 2.
        if (arg == QLatin1String("--repeat") && i + 1 < args.size()) {
            // toInt() gives 0 for text that is not a number, and max() turns that and negative
            // counts into one run, so `best` below gets a value.
            repeat = std::max(1, args[++i].toInt());
        } else if (arg == QLatin1String("--case") && i + 1 < args.size()) {
            cases << args[++i];
        } else if (arg == QLatin1String("--list")) {
            list = true;
        } else if (arg == QLatin1String("--write-project") && i + 1 < args.size()) {
            return writeLargeFlowProject(args[++i]) ? 0 : 1;
        } else if (arg == QLatin1String("--reference")) {
            reference = true;
        } else {
            usage();
            return arg == QLatin1String("--help") ? 0 : 2;
        }
    }

    QVector<ViewMeasurement> measurements = sceneMeasurements() + projectMeasurements();
    if (list) {
        for (const ViewMeasurement &measurement : qAsConst(measurements))
            std::printf("%s\n", qPrintable(measurement.name));
        return 0;
    }
    // Not the name of one measurement but of the result views' whole group, so the check below
    // passes over it and it is handled after the loop.
    const QString resultViews = QStringLiteral("select-node");
    for (const QString &name : qAsConst(cases)) {
        if (name == resultViews)
            continue;
        // Names are checked before anything is timed, so a misspelt one ends the program before a
        // long run.
        const bool known
            = std::any_of(measurements.cbegin(),
                          measurements.cend(),
                          [&name](const ViewMeasurement &m) { return m.name == name; });
        if (!known) {
            std::fprintf(stderr, "unknown measurement: %s\n", qPrintable(name));
            return 2;
        }
    }

    for (const ViewMeasurement &measurement : qAsConst(measurements)) {
        // The order is that of the list, not of the command line, and a case named twice is still
        // measured once.
        if (!cases.isEmpty() && !cases.contains(measurement.name))
            continue;
        double best = std::numeric_limits<double>::infinity();
        for (int run = 0; run < repeat; ++run)
            best = std::min(best, measurement.run());
        std::printf("%s %.2f\n", qPrintable(measurement.name), best);
        std::fflush(stdout);
    }
    // The result views get no repeat count: --repeat governs the loop above only.
    if (cases.isEmpty() || cases.contains(resultViews)) {
        runResultsViewBenchmarks(
            [](const QString &name, double milliseconds) {
                std::printf("%s %.1f\n", qPrintable(name), milliseconds);
                std::fflush(stdout);
            },
            reference);
    }
    return 0;
}
