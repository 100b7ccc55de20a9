// Fuzz target: an intermediate file, as a tool or a damaged file would present
// it, through planning with each planner.

#include "fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::enterWorkingDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeWorkingFile("OutputXML/vsk_hs.xml", data, size);
    fuzz::planWithBothPlanners();
    return 0;
}
