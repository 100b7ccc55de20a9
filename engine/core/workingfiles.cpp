/*
 * Turns relative names into paths under the current directory and checks, creates or removes what
 * they name. The file system is asked through error codes, so a refusal comes back as an empty
 * string, false or a reason text. outputFilePath and removeOutputFile both build on workingPath,
 * so they name the same file only while the process stays in one directory.
 */
#include "core/workingfiles.h"

#include <filesystem>

namespace vivivu {

namespace fs = std::filesystem;

std::string workingFolder(std::string &reason)
{
    std::error_code error;
    const fs::path cwd = fs::current_path(error);
    if (error) {
        reason = "the working folder cannot be determined: " + error.message();
        return {};
    }
    return cwd.string();
}

std::string workingPath(const std::string &relative)
{
    std::string reason;
    const std::string folder = workingFolder(reason);
    return folder.empty() ? relative : folder + '/' + relative;
}

bool isDirectory(const std::string &path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

bool isRegularFile(const std::string &path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string absenceReason(const std::string &path, const char *what)
{
    std::error_code error;
    // Asked only for its error: the status itself does not matter here.
    static_cast<void>(fs::status(path, error));
    if (error == std::errc::filename_too_long)
        return "path too long: " + path;
    std::string reason;
    // The call in the condition fills the reason that is returned. An absolute path does not
    // depend on the working folder and skips it.
    if (fs::path(path).is_relative() && workingFolder(reason).empty())
        return reason;
    return std::string("there is no ") + what + ' ' + path;
}

bool ensureDirectory(const std::string &path, std::string &reason)
{
    std::error_code created;
    fs::create_directories(path, created);
    std::error_code found;
    // What exists now decides, not the error of the creation, which counts only when there is no
    // folder.
    if (fs::is_directory(path, found))
        return true;
    const std::error_code why = created ? created
                                : found ? found
                                        : std::make_error_code(std::errc::not_a_directory);
    reason = why.message();
    return false;
}

bool ensureDirectory(const std::string &path)
{
    std::string reason;
    return ensureDirectory(path, reason);
}

std::string outputFilePath(const char *fileName, std::string &reason)
{
    const std::string folder = workingPath(OutputFolder);
    std::string why;
    if (!ensureDirectory(folder, why)) {
        reason = "cannot create the folder " + folder + ": " + why;
        return {};
    }
    return folder + '/' + fileName;
}

void removeOutputFile(const char *fileName)
{
    const std::string file = workingPath(OutputFolder) + '/' + fileName;
    std::error_code error;
    // A link must go too, dangling or not: a link to an earlier plan would
    // leave that plan behind, and the run must never write through one.
    const fs::file_status own = fs::symlink_status(file, error);
    if (fs::is_regular_file(own) || fs::is_symlink(own))
        fs::remove(file, error);
}

} // namespace vivivu
