#pragma once

// What the writers of the intermediate and the plan file share: writing a file
// of the OutputXML folder, and grouping the instances into one flow element per
// run of consecutive instances with the same flowID.

#include "core/resultcodes.h"
#include "core/ttrecords.h"
#include "core/workingfiles.h"
#include "io/xmlfilewriter.h"

#include <string>
#include <vector>

namespace vivivu {

// Creates OutputXML if needed and streams the file through `body`. Returns 0,
// or -4 with `reason` set when the folder or the file cannot be written.
template<typename Body>
int writeOutputFile(const char *fileName, std::string &reason, Body &&body)
{
    const std::string folder = workingPath(OutputFolder);
    const std::string file = folder + '/' + fileName;
    if (!ensureDirectory(folder)) {
        reason = "cannot create the folder " + folder;
        return WriteError;
    }
    XmlFileWriter out(file);
    if (out.ok())
        body(out);
    if (!out.finish()) {
        reason = "cannot write " + file + ": " + out.errorText();
        return WriteError;
    }
    return Success;
}

template<typename WriteInstance>
void writeFlowGroups(XmlFileWriter &out,
                     const std::vector<TTStreamInstance> &instances,
                     WriteInstance &&writeInstance)
{
    const TTStreamInstance *previous = nullptr;
    for (const TTStreamInstance &instance : instances) {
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
