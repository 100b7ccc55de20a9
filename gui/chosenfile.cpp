/*
 * Passes the path, in the file system's encoding, and the bytes to the engine's replacing writer,
 * and turns its reason into a QString on failure.
 */
#include "chosenfile.h"

#include "core/replacingfile.h"

#include <QFile>

bool writeChosenFile(const QString &path, std::string_view bytes, QString *error)
{
    std::string reason;
    if (vivivu::replaceFileWith(QFile::encodeName(path).toStdString(),
                                bytes,
                                reason,
                                vivivu::ReplacingFile::LinkAtTarget::Follow))
        return true;
    if (error)
        *error = QString::fromLocal8Bit(reason.c_str());
    return false;
}
