/*
 * Buffers what tinyxml2 prints and hands it to the replacing file in large blocks. XmlFileWriter's
 * calls go through the printer to BlockPrinter::Write(), and finish() must come last to put the
 * file in place.
 */
#include "io/xmlfilewriter.h"

namespace vivivu {

namespace {
constexpr size_t BlockSize = 1 << 20;
}

BlockPrinter::BlockPrinter(ReplacingFile &file)
    : file(file)
{
    pending.reserve(BlockSize);
}

void BlockPrinter::flush()
{
    file.write(pending);
    pending.clear();
}

void BlockPrinter::Write(const char *data, size_t size)
{
    if (!file.ok())
        return;
    pending.append(data, size);
    // Checked after appending, so a block may exceed BlockSize by part of the last piece.
    if (pending.size() >= BlockSize)
        flush();
}

void BlockPrinter::Putc(char ch)
{
    Write(&ch, 1);
}

XmlFileWriter::XmlFileWriter(const std::string &path)
    : file(path)
    , printer(file)
{}

void XmlFileWriter::open(const char *name)
{
    printer.OpenElement(name);
}

void XmlFileWriter::attribute(const char *name, const char *value)
{
    printer.PushAttribute(name, value);
}

void XmlFileWriter::close()
{
    printer.CloseElement();
}

void XmlFileWriter::text(const char *name, const std::string &value)
{
    printer.OpenElement(name);
    printer.PushText(value.c_str());
    printer.CloseElement();
}

bool XmlFileWriter::finish()
{
    // The last, partly filled block must reach the file before the commit.
    printer.flush();
    return file.commit();
}

} // namespace vivivu
