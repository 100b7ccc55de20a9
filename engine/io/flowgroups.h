#pragma once

// What the writers of the intermediate and the plan file share: one flow
// element per run of consecutive instances with the same flowID.

#include "io/xmlfilewriter.h"

#include <vector>

namespace vivivu {

template<typename Instance, typename WriteInstance>
void writeFlowGroups(XmlFileWriter &out,
                     const std::vector<Instance> &instances,
                     WriteInstance &&writeInstance)
{
    const Instance *previous = nullptr;
    for (const Instance &instance : instances) {
        if (!previous || instance.flowID != previous->flowID) {
            if (previous)
                out.close();
            out.open("flow");
        }
        writeInstance(instance);
        previous = &instance;
    }
    if (previous)
        out.close();
}

} // namespace vivivu
