#pragma once

// What the export and outcome targets parse their output back with: a JSON
// parser and a CSV parser of their own packages (nlohmann-json, libcsv), so
// that a fault of our writers is not hidden by a reader that shares it.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace fuzz {

// The document; aborts, through fuzz::require, when it is not JSON.
nlohmann::json parseJson(const std::string &text);

// The value must be a string and, when `written` is valid UTF-8, that text.
// (Bytes that are not UTF-8 are written as U+FFFD.)
void requireText(const nlohmann::json &value, const std::string &written, const char *what);

// The value must be null for a negative number and that number otherwise.
void requireNumberOrNull(const nlohmann::json &value, int64_t written, const char *what);

// The object's member names, in any order, must be these.
void requireMembers(const nlohmann::json &object, std::vector<std::string> names, const char *what);

using CsvRows = std::vector<std::vector<std::string>>;

// The rows and their fields as RFC 4180 reads them (quoted fields, doubled
// quotes, no space trimmed); aborts when the text is not strict CSV.
CsvRows parseCsv(const std::string &text);

} // namespace fuzz
