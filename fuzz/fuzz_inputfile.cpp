// Fuzz target: the input file through both phases, each planner on the
// intermediate file preprocessing writes.

#include "fuzzsupport.h"
#include "preprocess/ttpreprocessor.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::enterWorkingDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeWorkingFile("ResourceXML/vsk_input.xml", data, size);
    vivivu::TTPreprocessor pre;
    const int code = pre.run();
    fuzz::require(fuzz::documented(code), "preprocessing returned an undocumented result");
    fuzz::require(code == 0 || !pre.reason.empty(), "preprocessing failed without a reason");
    if (code == 0 && pre.TTStreamInstanceList.size() <= fuzz::MostPlannedInstances)
        fuzz::planWithBothPlanners();
    return 0;
}
