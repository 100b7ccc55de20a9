#pragma once

// A strict reader of comma-separated records: fields separated by commas, a
// field in double quotes may hold commas and doubled quotes, blank lines are
// skipped. Nothing in a field is interpreted; the caller reads each field by
// its own rule.

#include <string>
#include <vector>

namespace vivivu {

struct CsvRecord
{
    size_t line = 0; // where the record starts, from 1
    std::vector<std::string> fields;
};

// Returns false, with `reason` starting with the line's number and a colon,
// on a quote left open, text after a closing quote, or a quote inside a field
// that does not start with one.
bool readCsvRecords(const std::string &text, std::vector<CsvRecord> &records, std::string &reason);

} // namespace vivivu
