/*
 * Gives the fuzz checks independent readers for written JSON and CSV, and checks for single JSON
 * values. Failures go through require, which aborts, so callers never have to handle a failed
 * parse.
 */
#include "parsedback.h"

#include "fuzzsupport.h"

#include <csv.h>

namespace fuzz {

namespace {

// The JSON library's dump throws type_error on malformed UTF-8, so serializing the text serves as
// the validity test.
bool validUtf8(const std::string &text)
{
    try {
        (void)nlohmann::json(text).dump();
        return true;
    } catch (const nlohmann::json::type_error &) {
        return false;
    }
}

// Stands in for libcsv's default space test, which would strip blanks and tabs around unquoted
// fields.
int noSpace(unsigned char)
{
    return 0;
}

} // namespace

nlohmann::json parseJson(const std::string &text)
{
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception &) {
        require(false, "the JSON written does not parse as JSON");
    }
    // Not reached, since require(false) aborts.
    return {};
}

void requireText(const nlohmann::json &value, const std::string &written, const char *what)
{
    require(value.is_string(), what);
    if (validUtf8(written))
        require(value.get<std::string>() == written, what);
}

void requireNumberOrNull(const nlohmann::json &value, int64_t written, const char *what)
{
    if (written < 0)
        require(value.is_null(), what);
    else
        require(value.is_number_integer() && value.get<int64_t>() == written, what);
}

// Equal counts plus each name found rule out an extra member, provided that names holds no
// duplicates.
void requireMembers(const nlohmann::json &object, std::vector<std::string> names, const char *what)
{
    require(object.is_object() && object.size() == names.size(), what);
    for (const std::string &name : names)
        require(object.contains(name), what);
}

CsvRows parseCsv(const std::string &text)
{
    struct Reading
    {
        CsvRows rows;
        // Set by a row's first field and cleared at its end: for "a,b" then "1,2", a and 1 each
        // start a row.
        bool rowOpen = false;
    } reading;
    csv_parser parser;
    require(csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) == 0, "cannot set up the CSV parser");
    csv_set_space_func(&parser, noSpace);
    const auto field = [](void *bytes, size_t size, void *data) {
        auto &r = *static_cast<Reading *>(data);
        if (!r.rowOpen)
            r.rows.emplace_back();
        r.rowOpen = true;
        r.rows.back().emplace_back(bytes ? static_cast<const char *>(bytes) : "", size);
    };
    const auto row = [](int, void *data) {
        static_cast<Reading *>(data)->rowOpen = false;
    };
    // csv_fini delivers a last field that has no newline after it, and under CSV_STRICT_FINI fails
    // on an unclosed quote.
    const bool parsed
        = csv_parse(&parser, text.data(), text.size(), field, row, &reading) == text.size()
          && csv_fini(&parser, field, row, &reading) == 0;
    csv_free(&parser);
    require(parsed, "the CSV written is not strict CSV");
    return reading.rows;
}

} // namespace fuzz
