/*
 * Runs the phases of one measurement as successive child processes that share a temporary
 * directory and pass their work on through files in it. Generation comes first and preprocessing
 * follows; planning runs only if preprocessing finished with code 0, and the file-work floor runs
 * either way. The parent reads the sizes of the written files before it removes the directory.
 * Repeated measurements are later merged phase by phase, so the figures of one merged result may
 * stem from different runs.
 */
#include "measurements.h"

#include "plan/ttplanner.h"
#include "preprocess/ttpreprocessor.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <type_traits>

namespace vivivu::bench {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The error is a fixed array rather than a std::string, so the report holds no pointer into the
// memory of the child that filled it.
struct GenerationReport
{
    bool ok = false;
    netgen::NetworkSummary summary;
    char error[256] = {};
};

// The clock covers construction and destruction as well as the run, so reset() comes before the
// time is read. The reason must be copied out before that, while the object still exists.
template<typename Phase>
PhaseReport runPhase(const MeasureOptions &options)
{
    PhaseReport report;
    const Clock::time_point start = Clock::now();
    auto phase = std::make_unique<Phase>();
    // Resolved at compile time, so a phase without planner options or an iteration count still
    // compiles.
    if constexpr (std::is_same_v<Phase, TTPlanner>)
        phase->options.kind = options.planner;
    report.code = phase->run();
    if constexpr (std::is_same_v<Phase, TTPlanner>)
        report.iterations = phase->iterations;
    setText(report.reason, phase->reason);
    phase.reset();
    report.seconds = secondsSince(start);
    return report;
}

FloorReport runFloor()
{
    FloorReport report;
    std::string error;
    report.ok = runFileFloor(report.times, &error);
    setText(report.error, error);
    return report;
}

// The two overloads give keepFaster one way to compare reports whose times are stored differently.
double secondsOf(const PhaseReport &r)
{
    return r.seconds;
}

double secondsOf(const FloorReport &r)
{
    return r.times.total();
}

template<typename Report>
ChildOutcome<Report> measure(const std::string &folder,
                             const MeasureOptions &options,
                             const std::function<Report()> &work)
{
    return runInChild<Report>(folder, options.timeoutSeconds, work);
}

template<typename Report>
void keepFaster(ChildOutcome<Report> &best, const ChildOutcome<Report> &next)
{
    // The peak is computed first because the assignment below overwrites it. A best of 2.0 s and
    // 50000 KB followed by 1.5 s and 48000 KB becomes 1.5 s and 50000 KB. Once best is unfinished
    // it is no longer replaced, and a tie keeps the earlier run.
    const long peak = std::max(best.peakKb, next.peakKb);
    if (best.finished && (!next.finished || secondsOf(next.report) < secondsOf(best.report)))
        best = next;
    best.peakKb = peak;
}

// A file that is missing, for instance after a failed phase, counts as 0 bytes instead of
// throwing.
uint64_t fileSize(const fs::path &path)
{
    std::error_code ec;
    const uintmax_t size = fs::file_size(path, ec);
    return ec ? 0 : uint64_t(size);
}

} // namespace

CaseResult measureCase(const netgen::NetworkSpec &spec, const MeasureOptions &options)
{
    CaseResult result;
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "vivivu-bench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so afterwards pattern holds the path of the new
    // directory.
    if (!mkdtemp(pattern.data())) {
        result.error = "cannot create a temporary directory";
        return result;
    }
    result.folder = pattern;

    const ChildOutcome<GenerationReport> generated
        = runInChild<GenerationReport>(result.folder, options.timeoutSeconds, [&spec] {
              GenerationReport report;
              std::string error;
              // The path "." relies on the child working inside result.folder.
              report.ok = netgen::writeNetwork(spec, ".", &report.summary, &error);
              setText(report.error, error);
              return report;
          });
    if (!generated.finished || !generated.report.ok) {
        result.error = generated.finished ? generated.report.error : generated.failure;
    } else {
        result.network = generated.report.summary;
        result.preprocessing = measure<PhaseReport>(
            result.folder, options, [&options] { return runPhase<TTPreprocessor>(options); });
        result.hsBytes = fileSize(fs::path(result.folder) / "OutputXML" / "vsk_hs.xml");
        if (result.preprocessing.finished && result.preprocessing.report.code == 0) {
            result.planned = true;
            result.planning = measure<PhaseReport>(
                result.folder, options, [&options] { return runPhase<TTPlanner>(options); });
        }
        result.floor = measure<FloorReport>(result.folder, options, runFloor);
        result.floorHsBytes = fileSize(fs::path(result.folder) / "FloorXML" / "vsk_hs.xml");
    }

    // Reached after a failed generation too. The error code overload keeps a failed removal from
    // throwing and losing the measurement.
    if (!options.keepFolders)
        fs::remove_all(result.folder, ec);
    return result;
}

void keepFastest(CaseResult &best, const CaseResult &next)
{
    // The first error met is kept for good: a failing run replaces a good best, and no later run
    // replaces a failed one.
    if (!best.error.empty() || !next.error.empty()) {
        if (best.error.empty())
            best = next;
        return;
    }
    keepFaster(best.preprocessing, next.preprocessing);
    // Without planning, next holds only a default outcome, which must not compete with a measured
    // one.
    if (next.planned)
        keepFaster(best.planning, next.planning);
    keepFaster(best.floor, next.floor);
}

} // namespace vivivu::bench
