#pragma once

// Streams an indented XML file with tinyxml2's printer straight to disk, so a
// large plan is never held as a document in memory. The output is the same as
// saving an equivalent document. Used by the writers of the three files.

#include "core/resultcodes.h"

#include <cstdio>
#include <string>
#include <tinyxml2.h>

namespace vivivu {

// tinyxml2's printer with its output gathered in blocks of a megabyte before
// they go to the file: printing to the file directly makes one library call per
// tag and text piece.
class BlockPrinter : public tinyxml2::XMLPrinter
{
public:
    explicit BlockPrinter(std::FILE *file);
    ~BlockPrinter() override;
    void flush();

protected:
    void Write(const char *data, size_t size) override;
    void Putc(char ch) override;

private:
    std::FILE *file;
    std::string pending;
};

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
    std::FILE *file = nullptr;
    BlockPrinter *printer = nullptr;
    std::string error;
};

// Streams the file at `path` through `body`. Returns 0, or -4 with `reason`
// set when the file cannot be written.
template<typename Body>
int writeXmlFile(const std::string &path, std::string &reason, Body &&body)
{
    XmlFileWriter out(path);
    if (out.ok())
        body(out);
    if (!out.finish()) {
        reason = "cannot write " + path + ": " + out.errorText();
        return WriteError;
    }
    return Success;
}

// The same through a temporary file beside `path`, which replaces it only once
// it is complete: a failed write leaves the earlier file as it was.
template<typename Body>
int writeXmlFileReplacing(const std::string &path, std::string &reason, Body &&body)
{
    const std::string temporary = path + ".tmp";
    if (const int r = writeXmlFile(temporary, reason, body)) {
        std::remove(temporary.c_str());
        return r;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        reason = "cannot replace " + path;
        std::remove(temporary.c_str());
        return WriteError;
    }
    return Success;
}

} // namespace vivivu
