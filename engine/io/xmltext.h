#pragma once

// Small helpers for loading the interchange files and walking them with
// tinyxml2. Every file is read through readXmlText and checked by XmlScan
// (io/xmlscan.h) before tinyxml2 parses it.

#include <string>
#include <string_view>
#include <tinyxml2.h>

namespace vivivu {

// The element's text; empty when it has none.
inline std::string_view elementText(const tinyxml2::XMLElement &e)
{
    const char *text = e.GetText();
    return text ? std::string_view(text) : std::string_view();
}

// Calls f for the first child named `name` and for every sibling element that
// follows it, whatever their names: from the first repeated element onward a
// container holds only such elements. Stops early when f returns non-zero and
// returns that value.
template<typename F>
int forEachRepeated(const tinyxml2::XMLElement &parent, const char *name, F &&f)
{
    for (const tinyxml2::XMLElement *e = parent.FirstChildElement(name); e;
         e = e->NextSiblingElement()) {
        if (const int r = f(*e))
            return r;
    }
    return 0;
}

std::string withoutQuotes(std::string_view text);

// Reads the bytes of the file at `path` into `text`. Returns 0, -2 (no such
// file) or -1 (it cannot be read: a folder, a pipe or a device in its place, or
// the system's reason), with `reason` set on failure.
int readXmlText(const std::string &path, std::string &text, std::string &reason);

// Parses `text`, read from `path`, into `doc` after the checks of XmlScan.
// Returns 0, or -1 with `reason` set when it is not well-formed (or not UTF-8).
int parseXmlText(const std::string &path,
                 std::string_view text,
                 tinyxml2::XMLDocument &doc,
                 std::string &reason);

} // namespace vivivu
