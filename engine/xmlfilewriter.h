#pragma once

// Streams an indented XML file with tinyxml2's printer straight to disk, so a
// large plan is never held as a document in memory. The output is the same as
// saving an equivalent document. Used by the writers of the intermediate and
// plan files.

#include <cstdio>
#include <string>
#include <tinyxml2.h>

namespace vivivu {

class XmlFileWriter
{
public:
    // Opens (and truncates) the file; ok() tells whether that worked.
    explicit XmlFileWriter(const std::string &path);
    ~XmlFileWriter();
    XmlFileWriter(const XmlFileWriter &) = delete;
    XmlFileWriter &operator=(const XmlFileWriter &) = delete;

    bool ok() const { return file != nullptr; }

    void open(const char *name);
    void attribute(const char *name, const char *value);
    void close();
    void text(const char *name, const std::string &value);
    template<typename Number>
    void number(const char *name, Number value)
    {
        text(name, std::to_string(value));
    }

    // Closes the file; false (with errorText() set) when anything failed to
    // reach the disk.
    bool finish();
    const std::string &errorText() const { return error; }

private:
    class BufferedPrinter;

    std::FILE *file = nullptr;
    BufferedPrinter *printer = nullptr;
    std::string error;
};

} // namespace vivivu
