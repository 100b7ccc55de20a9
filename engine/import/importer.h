#pragma once

// Imports a network from another tool's files: finds the format from the
// content when it is not given, reads the files and builds the texts of an
// input file with the report of what was mapped. Nothing is written here; the
// callers write the input file (and a project) only when the import succeeds.

#include "import/importedinput.h"
#include "import/importreport.h"
#include "io/inputxml.h"

#include <string>
#include <vector>

namespace vivivu {

enum class ImportFormat { FromContent, Tas, Tsnkit, Tsnsched };

// "tas", "tsnkit" or "tsnsched"; false for any other text.
bool parseImportFormat(const std::string &text, ImportFormat &format);

struct ImportRequest
{
    std::vector<std::string> files; // one, or tsnkit's two in either order
    ImportFormat format = ImportFormat::FromContent;
    ImportSettings settings;
};

struct ImportOutcome
{
    int result = 0;     // 0, or -1: the input is refused
    std::string reason; // on -1: the file, its line or JSON path, the field
    InputFileTexts input;
    ImportReport report;
};

ImportOutcome importNetwork(const ImportRequest &request);

} // namespace vivivu
