/*
 * Writes XML through a printer bound to an open file; finish() reports whether the data got out,
 * while the destructor only releases what is left.
 */
#include "xmlfilewriter.h"

#include <cerrno>
#include <cstring>

namespace vivivu {

XmlFileWriter::XmlFileWriter(const std::string &path)
    : file(std::fopen(path.c_str(), "w"))
{
    if (file)
        printer = new tinyxml2::XMLPrinter(file);
    else
        error = std::strerror(errno);
}

XmlFileWriter::~XmlFileWriter()
{
    delete printer;
    if (file)
        std::fclose(file);
}

// Needs a file that opened, since otherwise there is no printer.
void XmlFileWriter::text(const char *name, const std::string &value)
{
    printer->OpenElement(name);
    printer->PushText(value.c_str());
    printer->CloseElement();
}

bool XmlFileWriter::finish()
{
    if (!file)
        return false;
    const bool written = std::ferror(file) == 0;
    const int savedErrno = errno;
    delete printer;
    printer = nullptr;
    // Closing flushes buffered data, so a full disk may show only here.
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (!written || !closed) {
        error = std::strerror(written ? errno : savedErrno);
        return false;
    }
    return true;
}

} // namespace vivivu
