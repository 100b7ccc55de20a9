#pragma once

// Writing a file the user chose (a project, an export) through the engine's
// replacing writer: the earlier file stays as it was until the new bytes are
// completely on disk. A chosen path that is a link means the file it leads to,
// which is replaced while the link stays.

#include <QString>

#include <string_view>

// False, with `error` (when given) set to the system's reason, when the file
// could not be replaced.
bool writeChosenFile(const QString &path, std::string_view bytes, QString *error);
