/*
 * Streams XML to a file through a tinyxml2 printer whose output is collected in large blocks.
 * Elements go from XmlFileWriter to BlockPrinter, which passes them to the C stream when a block
 * is full. Write errors surface in finish(), which has to be called to learn whether the file is
 * complete.
 */
#include "io/xmlfilewriter.h"

#include <cerrno>
#include <cstring>

namespace vivivu {

namespace {
constexpr size_t BlockSize = 1 << 20;
}

BlockPrinter::BlockPrinter(std::FILE *file)
    : file(file)
{
    pending.reserve(BlockSize);
}

BlockPrinter::~BlockPrinter()
{
    flush();
}

void BlockPrinter::flush()
{
    if (!pending.empty())
        std::fwrite(pending.data(), 1, pending.size(), file);
    pending.clear();
}

void BlockPrinter::Write(const char *data, size_t size)
{
    pending.append(data, size);
    // Tested after appending, so a block may exceed the limit: 1048570 bytes plus 10 are written
    // as 1048580.
    if (pending.size() >= BlockSize)
        flush();
}

void BlockPrinter::Putc(char ch)
{
    Write(&ch, 1);
}

XmlFileWriter::XmlFileWriter(const std::string &path)
    : file(std::fopen(path.c_str(), "w"))
{
    if (file)
        printer = new BlockPrinter(file);
    else
        error = std::strerror(errno);
}

XmlFileWriter::~XmlFileWriter()
{
    // The printer goes first, because its destructor still writes pending bytes to the file.
    delete printer;
    if (file)
        std::fclose(file);
}

void XmlFileWriter::open(const char *name)
{
    printer->OpenElement(name);
}

void XmlFileWriter::attribute(const char *name, const char *value)
{
    printer->PushAttribute(name, value);
}

void XmlFileWriter::close()
{
    printer->CloseElement();
}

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
    printer->flush();
    const bool written = std::ferror(file) == 0;
    // Saved before the deletion and fclose(), which may change errno.
    const int savedErrno = errno;
    delete printer;
    printer = nullptr;
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (!written || !closed) {
        error = std::strerror(written ? errno : savedErrno);
        return false;
    }
    return true;
}

} // namespace vivivu
