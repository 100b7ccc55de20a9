#pragma once

// Timings of the result dock's views on plans of real size: selecting a node
// whose control table has thousands of slot columns and tens of thousands of
// used cells, until the table and the flow list of its first port are painted.

#include <QString>

#include <functional>

using ViewBenchReport = std::function<void(const QString &name, double value)>;

// Reports, among others, select-node-5000x20000 and select-node-10000000x20000:
// the median of five rounds, each the slower of the first selection of a
// freshly read plan and a later selection of another node (which also discards
// the first node's bars); "-first" and "-later" are the medians of each kind,
// "-peak-MB" the process's largest resident size during the case. With
// `cellWidgetReference`, the same rounds also with a reference table that puts
// a progress-bar widget into every used cell and rebuilds its headers and style
// sheet for every node (names ending in "-cellwidgets").
void runResultsViewBenchmarks(const ViewBenchReport &report, bool cellWidgetReference);
