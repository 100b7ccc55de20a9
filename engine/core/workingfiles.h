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

// The absolute path of the current working directory followed by "/" and the
// relative path given.
std::string workingPath(const std::string &relative);

bool isDirectory(const std::string &path);
bool isRegularFile(const std::string &path);

// Creates the folder and its parents; true when it exists afterwards.
bool ensureDirectory(const std::string &path);

// The path of the named file of the OutputXML folder, which is created if
// needed; empty, with `reason` set, when the folder cannot be created.
std::string outputFilePath(const char *fileName, std::string &reason);

// Removes the named file of the OutputXML folder if it is a regular file or a
// link to something that exists (the link itself, not what it points at); a
// folder of that name is left alone, and a file that cannot be removed stays,
// silently (the next phase reports what it finds).
void removeOutputFile(const char *fileName);

} // namespace vivivu
