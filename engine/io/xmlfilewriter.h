#pragma once

// Streams an indented XML file with tinyxml2's printer through the replacing
// writer, so a large plan is never held as a document in memory and no one
// ever finds a file cut off. The output is the same as saving an equivalent
// document. Used by the writers of the three files.

#include "core/replacingfile.h"
#include "core/resultcodes.h"

#include <string>
#include <tinyxml2.h>

namespace vivivu {

// tinyxml2's printer with its output gathered in blocks of a megabyte before
// they go to the file: printing to the file directly makes one system call per
// tag and text piece. After a failed write it gathers nothing more.
class BlockPrinter : public tinyxml2::XMLPrinter
{
public:
    explicit BlockPrinter(ReplacingFile &file);
    void flush();

protected:
    void Write(const char *data, size_t size) override;
    void Putc(char ch) override;

private:
    ReplacingFile &file;
    std::string pending;
};

class XmlFileWriter
{
public:
    // Starts the file; ok() tells whether that worked. The file at `path` is
    // replaced only by finish().
    explicit XmlFileWriter(const std::string &path);

    bool ok() const { return file.ok(); }

    void open(const char *name);
    void attribute(const char *name, const char *value);
    void close();
    void text(const char *name, const std::string &value);
    template<typename Number>
    void number(const char *name, Number value)
    {
        text(name, std::to_string(value));
    }

    // Puts the complete file in place; false (with errorText() set, the
    // earlier file as it was) when anything failed to reach the disk.
    bool finish();
    const std::string &errorText() const { return file.error(); }

private:
    ReplacingFile file;
    BlockPrinter printer;
};

// Streams the file at `path` through `body`. Returns 0, or -4 with `reason`
// set when the file cannot be written; the earlier file then stays as it was.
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

} // namespace vivivu
