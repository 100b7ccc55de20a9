/*
 * Parses a JSON document and hands out its members with their types checked, keeping one failure
 * text that names the file and the place. The typed getters all go through member, which finds the
 * value, and through fail, which records the reason and returns false so that a getter can return
 * it directly. Callers pass the path of the object they are in, extended with jsonPath, and should
 * stop at the first failure, since a later one replaces the text. The nanosecond helpers at the
 * end turn the doubles read here into whole numbers.
 */
#include "import/jsonfields.h"

#include <algorithm>
#include <cmath>

namespace vivivu {

namespace {

// A tolerance for values computed from decimal fractions (0.1 ms is not
// exactly 100000 ns in binary).
constexpr double Slack = 1e-6;

const char *typeName(const nlohmann::json &value)
{
    return value.type_name();
}

} // namespace

bool JsonFields::parse(const std::string &text, nlohmann::json &document)
{
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error &error) {
        const size_t end = std::min(text.size(), size_t(error.byte));
        const size_t line = 1 + size_t(std::count(text.begin(), text.begin() + long(end), '\n'));
        failure = file + ":" + std::to_string(line) + ": not JSON: " + error.what();
        // This handler must stay after the one for parse_error, which derives from it and would
        // otherwise never be reached.
        return false;
    } catch (const nlohmann::json::exception &error) {
        // A number beyond the range of a double, which has no place to name.
        failure = file + ": not JSON: " + error.what();
        return false;
    }
    if (!document.is_object())
        return fail("$", std::string("the document is ") + typeName(document) + ", not an object");
    return true;
}

std::string jsonPath(const std::string &path, const char *key)
{
    return path + "." + key;
}

// Together with the overload for keys this builds paths step by step: "$" with key "flows" and
// then index 2 gives "$.flows[2]".
std::string jsonPath(const std::string &path, size_t index)
{
    return path + "[" + std::to_string(index) + "]";
}

bool JsonFields::fail(const std::string &path, const std::string &what)
{
    failure = file + ": " + path + ": " + what;
    return false;
}

const nlohmann::json *JsonFields::member(const nlohmann::json &object,
                                         const std::string &path,
                                         const char *key,
                                         bool required)
{
    const auto found = object.find(key);
    // An explicit null counts as absent, so a required member set to null is reported as missing.
    // The pointer returned refers into the document and holds only while that lives unchanged.
    if (found != object.end() && !found->is_null())
        return &*found;
    if (required)
        fail(jsonPath(path, key), "missing");
    return nullptr;
}

// For an optional member, null can mean that it is absent or that it has the wrong type; only the
// latter sets a reason. The same goes for object below.
const nlohmann::json *JsonFields::array(const nlohmann::json &object,
                                        const std::string &path,
                                        const char *key,
                                        bool required)
{
    const nlohmann::json *value = member(object, path, key, required);
    if (value && !value->is_array()) {
        fail(jsonPath(path, key), std::string("is ") + typeName(*value) + ", not an array");
        return nullptr;
    }
    return value;
}

const nlohmann::json *JsonFields::object(const nlohmann::json &parent,
                                         const std::string &path,
                                         const char *key,
                                         bool required)
{
    const nlohmann::json *value = member(parent, path, key, required);
    if (value && !value->is_object()) {
        fail(jsonPath(path, key), std::string("is ") + typeName(*value) + ", not an object");
        return nullptr;
    }
    return value;
}

// The member is always required, and value is written only on success.
bool JsonFields::text(const nlohmann::json &object,
                      const std::string &path,
                      const char *key,
                      std::string &value)
{
    const nlohmann::json *found = member(object, path, key, true);
    if (!found)
        return false;
    if (!found->is_string())
        return fail(jsonPath(path, key), std::string("is ") + typeName(*found) + ", not a string");
    value = found->get<std::string>();
    return true;
}

bool JsonFields::boolean(const nlohmann::json &object,
                         const std::string &path,
                         const char *key,
                         bool &value)
{
    const nlohmann::json *found = member(object, path, key, true);
    if (!found)
        return false;
    // There is no conversion: 0, 1 and "true" are refused.
    if (!found->is_boolean())
        return fail(jsonPath(path, key), std::string("is ") + typeName(*found) + ", not a boolean");
    value = found->get<bool>();
    return true;
}

bool JsonFields::number(const nlohmann::json &object,
                        const std::string &path,
                        const char *key,
                        double &value,
                        bool required,
                        bool *present)
{
    const nlohmann::json *found = member(object, path, key, required);
    if (present)
        *present = found != nullptr;
    // An absent optional number is a success that leaves value alone, so a default set by the
    // caller stands.
    if (!found)
        return !required;
    if (!found->is_number())
        return fail(jsonPath(path, key), std::string("is ") + typeName(*found) + ", not a number");
    value = found->get<double>();
    // Whole numbers up to this limit are held exactly by a double, as it lies below 2 to the power
    // of 53. By this point value has been overwritten, even if the check fails.
    if (!std::isfinite(value) || std::fabs(value) > 9e15)
        return fail(jsonPath(path, key), "is beyond the numbers an import can hold");
    return true;
}

int64_t nanosecondsUp(double value)
{
    return int64_t(std::ceil(value - Slack));
}

int64_t nanosecondsDown(double value)
{
    return int64_t(std::floor(value + Slack));
}

// Accepts a value within the slack of a whole number, so 500.0000001 gives 500, but 2.5 is half a
// unit from its rounding and gives -1.
int64_t wholeNanoseconds(double value)
{
    const double rounded = std::round(value);
    return std::fabs(value - rounded) <= Slack ? int64_t(rounded) : -1;
}

} // namespace vivivu
