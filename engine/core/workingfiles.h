#pragma once

// Locations of the working files. Every path is formed from the process's
// current working directory at the moment of the call.

#include <string>

namespace vivivu {

inline constexpr const char *InputFolder = "ResourceXML";
inline constexpr const char *OutputFolder = "OutputXML";
inline constexpr const char *InputFileName = "vsk_input.xml";
inline constexpr const char *HsFileName = "vsk_hs.xml";
inline constexpr const char *OutputFileName = "vsk_output.xml";

// The absolute path of the current working directory; empty, with `reason`
// set, when the system cannot say it (the folder was deleted, say).
std::string workingFolder(std::string &reason);

// The absolute path of the current working directory followed by "/" and the
// relative path given. When the working folder cannot be determined, the
// relative path alone: it never names anything under the root, and in a
// deleted folder nothing can be found or made.
std::string workingPath(const std::string &relative);

bool isDirectory(const std::string &path);
bool isRegularFile(const std::string &path);

// Why `path` names no file (`what` "file") or folder ("folder"): "path too
// long: …" when the system refuses a path that long, "the working folder
// cannot be determined: …" for a relative path when the working folder is
// gone, otherwise "there is no file …".
std::string absenceReason(const std::string &path, const char *what);

// Creates the folder and its parents; true when it exists afterwards, else
// false with `reason` set to the system's reason.
bool ensureDirectory(const std::string &path, std::string &reason);
bool ensureDirectory(const std::string &path);

// The path of the named file of the OutputXML folder, which is created if
// needed; empty, with `reason` set, when the folder cannot be created.
std::string outputFilePath(const char *fileName, std::string &reason);

// Removes the named file of the OutputXML folder if it is a regular file or a
// link, dangling or not (the link itself, never what it points at); a folder of
// that name is left alone, and a file that cannot be removed stays, silently
// (the next phase reports what it finds).
void removeOutputFile(const char *fileName);

} // namespace vivivu
