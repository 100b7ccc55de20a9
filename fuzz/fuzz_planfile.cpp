// Fuzz target: a plan file as another tool or a damaged file would present it.
// The reader gives 0, -1 or -2 and never more; what it reads, the writer
// writes and the reader reads back unchanged.

#include "core/workingfiles.h"
#include "fuzzsupport.h"
#include "io/outputxml.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::enterWorkingDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vivivu;
    fuzz::writeWorkingFile("OutputXML/vsk_output.xml", data, size);
    const std::string path = workingPath(OutputFolder) + '/' + OutputFileName;
    PlanFile plan;
    std::string reason;
    const int read = readPlanFile(path, plan, reason);
    fuzz::require(read == 0 || read == -1, "the plan reader returned an undocumented code");
    fuzz::require((read == 0) == reason.empty(), "a reason without a failure, or none with one");
    if (read != 0)
        return 0;
    const std::string again = workingPath("again.xml");
    fuzz::require(writePlanFile(again, plan, reason) == 0, "a plan read could not be written");
    PlanFile back;
    fuzz::require(readPlanFile(again, back, reason) == 0, "a written plan could not be read");
    fuzz::require(back.schedCycle == plan.schedCycle && back.slotLen == plan.slotLen
                      && back.instances == plan.instances,
                  "the plan read back differs from the plan written");
    return 0;
}
