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

void removeOutputFile(const char *fileName)
{
    const std::string folder = workingPath(OutputFolder);
    if (!isDirectory(folder))
        return;
    std::error_code error;
    fs::remove(folder + '/' + fileName, error);
}

} // namespace vivivu
