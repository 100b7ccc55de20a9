/*
 * Splits a text into records in one pass over the index `i`, while `line` counts the newlines
 * passed. The outer loop makes one record per turn and the inner one a field, quoted or plain,
 * then looks at the separator to go on or end the record. Records are appended, so those read
 * before an error stay in the caller's vector.
 */
#include "import/csvrecords.h"

namespace vivivu {

bool readCsvRecords(const std::string &text, std::vector<CsvRecord> &records, std::string &reason)
{
    size_t line = 1;
    size_t i = 0;
    while (i < text.size()) {
        CsvRecord record;
        record.line = line;
        std::string field;
        bool recordEnded = false;
        while (!recordEnded) {
            if (i < text.size() && text[i] == '"') {
                const size_t opened = line;
                for (++i;; ++i) {
                    if (i >= text.size()) {
                        reason = std::to_string(opened) + ": a quote is never closed";
                        return false;
                    }
                    // A doubled quote is tested before a single one, which would end the field:
                    // "a""b" reads as a"b.
                    if (text[i] == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        ++i;
                    } else if (text[i] == '"') {
                        ++i;
                        break;
                    } else {
                        // A newline inside quotes belongs to the field but still counts, so later
                        // messages name the right line.
                        line += text[i] == '\n';
                        field += text[i];
                    }
                }
                if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    reason = std::to_string(line) + ": text after a closing quote";
                    return false;
                }
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    if (text[i] == '"') {
                        reason = std::to_string(line)
                                 + ": a quote inside a field that does not start with one";
                        return false;
                    }
                    field += text[i++];
                }
            }
            record.fields.push_back(std::move(field));
            field.clear();
            if (i < text.size() && text[i] == ',') {
                ++i;
                // Goes round even at the end of the text, so "a," gives two fields, the second
                // empty.
                continue;
            }
            if (i < text.size() && text[i] == '\r')
                ++i;
            if (i < text.size() && text[i] == '\n') {
                ++i;
                ++line;
            }
            recordEnded = true;
        }
        const bool blank = record.fields.size() == 1
                           && record.fields[0].find_first_not_of(" \t") == std::string::npos;
        if (!blank)
            records.push_back(std::move(record));
    }
    return true;
}

} // namespace vivivu
