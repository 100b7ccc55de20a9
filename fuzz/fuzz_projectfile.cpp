// Fuzz target: a project file as a damaged or foreign file would present it.
// Reading never trusts a count the bytes cannot hold, and what was read
// completely streams back to exactly the bytes it was read from.

#include "fuzzsupport.h"
#include "projectstream.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    QDataStream in(&input);
    setUpProjectStream(in);
    ProjectData project;
    in >> project;
    if (in.status() != QDataStream::Ok) {
        fuzz::require(project.flows.isEmpty(), "a damaged file left the last list filled");
        return 0;
    }
    QByteArray written;
    QBuffer output(&written);
    output.open(QIODevice::WriteOnly);
    QDataStream out(&output);
    setUpProjectStream(out);
    out << project;
    fuzz::require(written == bytes.left(int(input.pos())),
                  "a project read completely does not stream back to its bytes");
    return 0;
}
