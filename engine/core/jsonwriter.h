#pragma once

// A small streaming JSON writer: one document, written as it is built, to any
// output stream. Containers are indented by two spaces, one member or element
// per line; a container opened inline keeps all it holds on one line, which
// suits short records in long lists. Strings are escaped, and bytes that are
// not UTF-8 become U+FFFD, so the output is always valid JSON in UTF-8.
//
// The caller builds a well-formed document: a key before every value inside an
// object, none inside an array, every container closed.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace vivivu {

class JsonWriter
{
public:
    enum class Layout { Block, Inline };

    explicit JsonWriter(std::ostream &out);

    void beginObject(Layout layout = Layout::Block);
    void endObject();
    void beginArray(Layout layout = Layout::Block);
    void endArray();

    // The name of the next member of the current object.
    void key(std::string_view name);
    void text(std::string_view value);
    void number(int64_t value);
    // A number already written as JSON writes it, such as "733.3".
    void numberText(std::string_view literal);
    void boolean(bool value);
    void null();

    // Ends the document with a line break.
    void finish();

private:
    struct Level
    {
        bool inlineLayout = false;
        bool empty = true;
    };

    // What goes before a value or a key: the separator and the line break of
    // the enclosing container; nothing after a key.
    void separate();
    void close(char bracket);
    void open(char bracket, Layout layout);
    void newLine(size_t depth);

    std::ostream &out;
    std::vector<Level> levels;
    bool afterKey = false;
};

// The text as a JSON string literal, quotes included.
std::string jsonQuoted(std::string_view text);

} // namespace vivivu
