#pragma once

// The editor network the view benchmarks share: 1,000 nodes on a 40 × 25 grid
// (a switch in every fifth place, hosts elsewhere) and 2,000 links between
// grid neighbours, as project-file records.

#include "filerecords.h"

#include <QList>
#include <QString>

constexpr int Columns = 40;
constexpr int Rows = 25;
constexpr int NodeCount = Columns * Rows;
constexpr int LinkCount = 2000;

// Node i is named "n<i>".
QString gridNodeName(int index);
QList<FileNodeInfo> gridNodes();
// Right and lower neighbours, then diagonals until there are enough.
QList<FileArrowInfo> gridLinks();
