#pragma once

// Measures one network: generates it into a fresh temporary working directory,
// then runs preprocessing, planning and the file-work floor there, each in a
// child process of its own (generation too, so the benchmark's own process
// stays small and every child starts alike).

#include "childprocess.h"
#include "filefloor.h"
#include "networkgenerator.h"
#include "plan/ttplanner.h"

#include <cstdint>
#include <string>

namespace vivivu::bench {

struct MeasureOptions
{
    unsigned timeoutSeconds = 120; // per child
    bool keepFolders = false;
    PlannerKind planner = PlannerKind::ConflictResolution; // of the planning phase
};

// One engine phase: construction, run and destruction of its object.
struct PhaseReport
{
    int code = 0;
    double seconds = 0;
    uint64_t iterations = 0; // planning only
    char reason[512] = {};
};

struct FloorReport
{
    bool ok = false;
    FloorTimes times;
    char error[256] = {};
};

struct CaseResult
{
    std::string error; // the network could not be generated or written
    std::string folder;
    netgen::NetworkSummary network;
    ChildOutcome<PhaseReport> preprocessing;
    bool planned = false; // planning ran (preprocessing returned 0)
    ChildOutcome<PhaseReport> planning;
    ChildOutcome<FloorReport> floor;
    uint64_t hsBytes = 0;      // size of the intermediate file preprocessing wrote
    uint64_t floorHsBytes = 0; // size of the one the floor wrote
};

CaseResult measureCase(const netgen::NetworkSpec &spec, const MeasureOptions &options);

// Folds another measurement of the same network into `best`: per phase the
// faster run, and the higher peak memory. A run that did not finish wins, so
// that failures stay visible.
void keepFastest(CaseResult &best, const CaseResult &next);

} // namespace vivivu::bench
