/*
 * Answers for a build without a project writer: reports no support and refuses each write with a
 * reason.
 */
#include "importproject.h"

// The engine-only build has no project writer.

bool canWriteProjects()
{
    return false;
}

bool writeImportedProject(const std::string &path,
                          const vivivu::InputFileTexts &,
                          std::string &reason)
{
    reason = path + ": this build of vivivu-import has no desktop libraries to write projects with";
    return false;
}
