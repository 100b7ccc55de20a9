#include "core/replacingfile.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vivivu {

namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows before it gives up.
constexpr int LinkDepth = 40;
// Names to try before giving up on finding one that is free.
constexpr int NameAttempts = 100;

// The file a chain of links ends at; the path itself when it is no link, or
// when the chain is too long or cannot be read (the link is then replaced).
std::string linkedFile(const std::string &path)
{
    std::error_code error;
    fs::path current = path;
    for (int depth = 0; depth < LinkDepth; ++depth) {
        if (!fs::is_symlink(fs::symlink_status(current, error)))
            return current.string();
        const fs::path leadsTo = fs::read_symlink(current, error);
        if (error)
            return path;
        current = leadsTo.is_absolute() ? leadsTo : current.parent_path() / leadsTo;
    }
    return path;
}

uint64_t freshSeed()
{
    uint64_t seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())
                    ^ (uint64_t(::getpid()) << 40);
    try {
        std::random_device device;
        seed ^= (uint64_t(device()) << 32) | device();
    } catch (const std::exception &) {
        // No source of randomness: the clock and the process still make the
        // names differ, and a name that is taken is never used anyway.
    }
    return seed;
}

// Hard to guess, so that no one can plant something under the next name.
std::string randomSuffix()
{
    thread_local std::mt19937_64 generator(freshSeed());
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(generator()));
    return text;
}

// The permission bits of the regular file at `path`, or none.
bool permissionsOf(const std::string &path, mode_t &mode)
{
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    mode = status.st_mode & 0777;
    return true;
}

} // namespace

ReplacingFile::ReplacingFile(const std::string &path, LinkAtTarget link)
    : target(link == LinkAtTarget::Follow ? linkedFile(path) : path)
{
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const std::string name = target + ".tmp-" + randomSuffix();
        descriptor
            = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            temporary = name;
            break;
        }
        if (errno != EEXIST) {
            fail(errno);
            return;
        }
    }
    if (descriptor < 0) {
        fail(EEXIST);
        return;
    }
    // A failure here leaves the permissions of a new file, which is no reason
    // to refuse the write.
    mode_t mode = 0;
    if (permissionsOf(target, mode))
        static_cast<void>(::fchmod(descriptor, mode));
}

ReplacingFile::~ReplacingFile()
{
    discard();
}

bool ReplacingFile::write(const char *data, size_t size)
{
    if (!ok())
        return false;
    if (descriptor < 0) {
        fail(EBADF);
        return false;
    }
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A regular file that takes nothing is full.
            fail(written < 0 ? errno : ENOSPC);
            return false;
        }
        data += written;
        size -= size_t(written);
    }
    return true;
}

bool ReplacingFile::commit()
{
    if (ok() && descriptor < 0)
        fail(EBADF);
    if (!ok()) {
        discard();
        return false;
    }
    // A file system that cannot flush to disk still holds what was written.
    if (::fsync(descriptor) != 0 && errno != EINVAL && errno != ENOTSUP && errno != EOPNOTSUPP) {
        fail(errno);
        discard();
        return false;
    }
    const int closed = ::close(descriptor);
    descriptor = -1;
    if (closed != 0 || ::rename(temporary.c_str(), target.c_str()) != 0) {
        fail(errno);
        discard();
        return false;
    }
    temporary.clear();
    return true;
}

void ReplacingFile::fail(int error)
{
    if (failure.empty())
        failure = std::generic_category().message(error);
}

void ReplacingFile::discard()
{
    if (descriptor >= 0)
        ::close(descriptor);
    descriptor = -1;
    if (!temporary.empty())
        ::unlink(temporary.c_str());
    temporary.clear();
}

bool replaceFileWith(const std::string &path,
                     std::string_view bytes,
                     std::string &error,
                     ReplacingFile::LinkAtTarget link)
{
    ReplacingFile file(path, link);
    file.write(bytes);
    if (file.commit())
        return true;
    error = file.error();
    return false;
}

void failWritesBeyondFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace vivivu
