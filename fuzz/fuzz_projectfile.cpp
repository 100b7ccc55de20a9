// Fuzz target: a project file as a damaged or foreign file would present it.
// Reading never trusts a count the bytes cannot hold, and the lists of what
// was read completely stream back to exactly the bytes they were read from.
// The settings after them stream back as this build knows them (a setting of
// a later build and one at its default are not written again): read once
// more, they give the same bytes.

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
    const auto streamed = [](const ProjectData &data) {
        QByteArray written;
        QBuffer output(&written);
        output.open(QIODevice::WriteOnly);
        QDataStream out(&output);
        setUpProjectStream(out);
        out << data;
        return written;
    };
    ProjectData lists = project;
    lists.settings = PlanningSettings();
    const QByteArray listBytes = streamed(lists);
    if (in.status() != QDataStream::Ok) {
        // Damage in the lists empties the last one; damage in the settings
        // after complete lists leaves them at their defaults.
        fuzz::require(project.flows.isEmpty()
                          || (project.settings.isDefault() && bytes.startsWith(listBytes)),
                      "a damaged file left the last list filled");
        return 0;
    }
    fuzz::require(bytes.startsWith(listBytes),
                  "the lists of a project read completely do not stream back to their bytes");
    QByteArray written = streamed(project);
    fuzz::require(written.startsWith(listBytes), "the settings are not written after the lists");
    QBuffer again(&written);
    again.open(QIODevice::ReadOnly);
    QDataStream reread(&again);
    setUpProjectStream(reread);
    ProjectData back;
    reread >> back;
    fuzz::require(reread.status() == QDataStream::Ok && back.settings == project.settings
                      && again.atEnd(),
                  "the settings written do not read back");
    return 0;
}
