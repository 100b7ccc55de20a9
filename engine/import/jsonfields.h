#pragma once

// Reading the fields of another tool's JSON file: the document parsed from a
// file, then member by member with the type each must have. The first field
// that is missing or wrong ends the import with a reason that names the file,
// the JSON path and the field.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace vivivu {

class JsonFields
{
public:
    explicit JsonFields(std::string fileName)
        : file(std::move(fileName))
    {}

    // Parses the text; false, with the reason naming the line, when it is not JSON.
    bool parse(const std::string &text, nlohmann::json &document);

    // The member `key` of `object` at `path`; null when it is absent (and, when
    // it is required, with the reason set).
    const nlohmann::json *
    member(const nlohmann::json &object, const std::string &path, const char *key, bool required);
    const nlohmann::json *
    array(const nlohmann::json &object, const std::string &path, const char *key, bool required);
    const nlohmann::json *
    object(const nlohmann::json &parent, const std::string &path, const char *key, bool required);
    bool text(const nlohmann::json &object,
              const std::string &path,
              const char *key,
              std::string &value);
    bool
    boolean(const nlohmann::json &object, const std::string &path, const char *key, bool &value);
    // A number; false with the reason set when it is absent (for a required
    // one) or not a finite number. `present` says whether it was there.
    bool number(const nlohmann::json &object,
                const std::string &path,
                const char *key,
                double &value,
                bool required,
                bool *present = nullptr);

    // Sets the reason for the field at `path` and returns false.
    bool fail(const std::string &path, const std::string &what);

    const std::string &reason() const { return failure; }

private:
    std::string file;
    std::string failure;
};

std::string jsonPath(const std::string &path, const char *key);
std::string jsonPath(const std::string &path, size_t index);

// A value in nanoseconds, rounded the way that keeps a window from growing.
int64_t nanosecondsUp(double value);
int64_t nanosecondsDown(double value);
// -1 when the value is not a whole number of nanoseconds.
int64_t wholeNanoseconds(double value);

} // namespace vivivu
