/*
 * Turns the imported network into a desktop project and saves it through ProjectWorkflow; the
 * reason for a failure starts with the path.
 */
#include "importproject.h"

#include "importedproject.h"
#include "projectworkflow.h"

bool canWriteProjects()
{
    return true;
}

bool writeImportedProject(const std::string &path,
                          const vivivu::InputFileTexts &input,
                          std::string &reason)
{
    QString error;
    if (ProjectWorkflow::writeProject(QString::fromStdString(path), importedProject(input), &error))
        return true;
    reason = path + ": " + error.toStdString();
    return false;
}
