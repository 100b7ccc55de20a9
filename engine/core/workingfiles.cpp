#include "core/workingfiles.h"

#include <filesystem>

namespace vivivu {

namespace fs = std::filesystem;

std::string workingPath(const std::string &relative)
{
    std::error_code error;
    const fs::path cwd = fs::current_path(error);
    return cwd.string() + '/' + relative;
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

bool ensureDirectory(const std::string &path)
{
    std::error_code error;
    fs::create_directories(path, error);
    return fs::is_directory(path, error);
}

std::string outputFilePath(const char *fileName, std::string &reason)
{
    const std::string folder = workingPath(OutputFolder);
    if (!ensureDirectory(folder)) {
        reason = "cannot create the folder " + folder;
        return {};
    }
    return folder + '/' + fileName;
}

void removeOutputFile(const char *fileName)
{
    const std::string file = workingPath(OutputFolder) + '/' + fileName;
    std::error_code error;
    // A link to an earlier plan must go too, or the run would leave that plan
    // behind; the link is removed, never what it points at.
    const fs::file_status own = fs::symlink_status(file, error);
    if (fs::is_regular_file(own) || (fs::is_symlink(own) && fs::exists(file, error)))
        fs::remove(file, error);
}

} // namespace vivivu
