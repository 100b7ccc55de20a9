#pragma once

// The project vivivu-import writes with --project: the imported network with
// its drawing laid out, written by the desktop program's project writer. A
// build without the desktop libraries has none.

#include "io/inputxml.h"

#include <string>

bool canWriteProjects();

// Writes the project through a temporary file; false with `reason` when it
// cannot be completed.
bool writeImportedProject(const std::string &path,
                          const vivivu::InputFileTexts &input,
                          std::string &reason);
