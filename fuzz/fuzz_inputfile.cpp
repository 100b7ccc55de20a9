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
    // A network of thousands of instances (a cycle that a period like
    // 8010 µs stretches) takes the sanitized planners seconds; such networks
    // are the generated fixtures' part, the fuzzer's are the small ones.
    if (code == 0 && pre.TTStreamInstanceList.size() <= 2000)
        fuzz::planWithBothPlanners();
    return 0;
}
