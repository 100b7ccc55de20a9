#pragma once

// One timed operation of the desktop program's views. Each run builds what it
// needs outside the timed part and returns the milliseconds of the part it
// measures.

#include <QString>
#include <QVector>

#include <functional>

struct ViewMeasurement
{
    QString name;
    std::function<double()> run;
};

// The topology editor's scene: building, moving, selecting, deleting.
QVector<ViewMeasurement> sceneMeasurements();
// Project files of real size saved and opened; the planning entry's input
// generation beside the engine's writing of the intermediate file.
QVector<ViewMeasurement> projectMeasurements();
// Writes the project of project-open-flows-100000 (the grid, 500 virtual
// links, 100,000 flows) to `path`, to be opened in the program.
bool writeLargeFlowProject(const QString &path);
