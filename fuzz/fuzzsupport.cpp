#include "fuzzsupport.h"

#include "io/hsxml.h"
#include "io/outputxml.h"
#include "plan/ttplanner.h"
#include "referenceplanner.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fuzz {

namespace fs = std::filesystem;

namespace {

std::string fileBytes(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Files from which the comparisons below are drawn; a larger network (a cycle
// of thousands of instances from a few flows) is planned and checked, but its
// second reading and the reference would take the fuzzer's time for nothing.
constexpr uintmax_t ComparedFileSize = 1 << 20;

bool smallFile()
{
    std::error_code error;
    return fs::file_size("OutputXML/vsk_hs.xml", error) <= ComparedFileSize && !error;
}

// The plain reference lays out the whole slot table and copies every instance
// in every iteration: only small networks are compared with it.
bool smallEnoughForTheReference()
{
    if (!smallFile())
        return false;
    vivivu::HsFile hs;
    std::string reason;
    if (vivivu::readHsFile("OutputXML/vsk_hs.xml", hs, reason) != 0)
        return true;
    if (hs.instances.size() > 64)
        return false;
    int64_t maxSlot = 0;
    for (const vivivu::TTStreamInstance &instance : hs.instances) {
        for (const vivivu::DataPath &path : instance.paths)
            maxSlot = std::max<int64_t>(maxSlot, path.rxWin.end);
    }
    return maxSlot <= 4096;
}

} // namespace

void enterWorkingDirectory()
{
    // In memory where there is a file system for it: every run writes files.
    char shared[] = "/dev/shm/vivivu-fuzz-XXXXXX";
    char temporary[] = "/tmp/vivivu-fuzz-XXXXXX";
    const char *dir = mkdtemp(shared);
    if (!dir)
        dir = mkdtemp(temporary);
    require(dir != nullptr, "cannot make a working directory");
    static std::string made;
    made = dir;
    std::atexit([] {
        std::error_code error;
        fs::remove_all(made, error);
    });
    fs::current_path(dir);
    fs::create_directories("ResourceXML");
    fs::create_directories("OutputXML");
}

void writeWorkingFile(const std::string &relative, const uint8_t *data, size_t size)
{
    std::error_code error;
    fs::remove("OutputXML/vsk_hs.xml", error);
    fs::remove("OutputXML/vsk_output.xml", error);
    std::ofstream(relative, std::ios::binary)
        .write(reinterpret_cast<const char *>(data), std::streamsize(size));
}

void require(bool condition, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

bool documented(int code)
{
    return code <= 0 && code >= -4;
}

// The intermediate file read piece by piece and whole: the same records,
// result and reason.
void readingsAgree()
{
    vivivu::HsFile pieces, whole;
    std::string piecesReason, wholeReason;
    const int piecesResult = vivivu::readHsFile(
        "OutputXML/vsk_hs.xml", pieces, piecesReason, vivivu::HsReadingMode::InPieces);
    const int wholeResult = vivivu::readHsFile(
        "OutputXML/vsk_hs.xml", whole, wholeReason, vivivu::HsReadingMode::Whole);
    require(piecesResult == wholeResult, "the readings give other results");
    require(piecesReason == wholeReason, "the readings give other reasons");
    std::string reason;
    require(vivivu::writeHsFile("pieces.xml", pieces, reason) == 0
                && vivivu::writeHsFile("whole.xml", whole, reason) == 0,
            "cannot write the records read");
    require(fileBytes("pieces.xml") == fileBytes("whole.xml"), "the readings give other records");
}

void planWithBothPlanners()
{
    if (smallFile())
        readingsAgree();
    const bool compare = smallEnoughForTheReference();
    for (const vivivu::PlannerKind kind :
         {vivivu::PlannerKind::ConflictResolution, vivivu::PlannerKind::Search}) {
        std::error_code error;
        fs::remove("OutputXML/vsk_output.xml", error);
        vivivu::TTPlanner planner;
        planner.options.kind = kind;
        // Short enough for many runs a second; the limits are part of what is tried.
        planner.options.timeLimitSeconds = 0.05;
        planner.options.stepLimit = 200;
        const int code = planner.run();
        require(documented(code), "a planner returned an undocumented result");
        require(code == 0 || !planner.reason.empty(), "a failure without a reason");
        if (code != 0)
            continue;
        vivivu::PlanFile plan;
        std::string reason;
        require(vivivu::readPlanFile("OutputXML/vsk_output.xml", plan, reason) == 0,
                "a written plan does not read back");
        require(plan.instances.size() == planner.TTStreamInstanceList.size(),
                "the plan has another number of instances");
        if (kind != vivivu::PlannerKind::ConflictResolution || !compare)
            continue;
        const std::string planned = fileBytes("OutputXML/vsk_output.xml");
        fs::remove("OutputXML/vsk_output.xml", error);
        vivivu::TTPlanner reference;
        require(runReferencePlanner(reference) == 0, "the reference planner fails where it plans");
        require(fileBytes("OutputXML/vsk_output.xml") == planned,
                "the reference planner gives another plan");
    }
}

} // namespace fuzz
