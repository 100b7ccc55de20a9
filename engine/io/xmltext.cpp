/*
 * Loads an XML file in two steps: readXmlText copies the file's bytes into a string, and
 * parseXmlText scans that text and hands tinyxml2 the part it is to see. Both return a result code
 * and, on failure, put the path and the cause in `reason`.
 */
#include "io/xmltext.h"

#include "core/resultcodes.h"
#include "core/workingfiles.h"
#include "io/xmlscan.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vivivu {

namespace {

// Closes the descriptor on every way out of readXmlText. Copying is deleted because two owners
// would close the same number twice.
class FileDescriptor
{
public:
    explicit FileDescriptor(int fd)
        : fd(fd)
    {}
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    const int fd;
};

int cannotBeRead(const std::string &path, const std::string &why, std::string &reason)
{
    reason = path + " cannot be read: " + why;
    return ParseError;
}

} // namespace

std::string withoutQuotes(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text) {
        if (c != '"')
            result += c;
    }
    return result;
}

int readXmlText(const std::string &path, std::string &text, std::string &reason)
{
    text.clear();
    // Without O_NONBLOCK a pipe in the file's place would wait for a writer.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.fd < 0) {
        // Saved at once, as later library calls may overwrite errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR || error == ENAMETOOLONG) {
            reason = absenceReason(path, "file");
            return FileNotFound;
        }
        return cannotBeRead(path, std::strerror(error), reason);
    }
    // Asks the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    struct stat status;
    if (::fstat(file.fd, &status) != 0)
        return cannotBeRead(path, std::strerror(errno), reason);
    if (S_ISDIR(status.st_mode))
        return cannotBeRead(path, std::strerror(EISDIR), reason);
    if (!S_ISREG(status.st_mode))
        return cannotBeRead(path, "it is not a regular file", reason);

    // The size as the file has it now; a file that grows meanwhile is read to
    // its end all the same.
    text.resize(size_t(status.st_size) + 1);
    // The spare byte leaves room for the read that reports the end: 100 bytes fill 100 of 101, and
    // the next read returns 0 without any doubling.
    size_t filled = 0;
    while (true) {
        // A full buffer must grow first: a read of 0 bytes would return 0 and pass for the end of
        // the file.
        if (filled == text.size())
            text.resize(text.size() * 2);
        const ssize_t got = ::read(file.fd, text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            text.clear();
            return cannotBeRead(path, std::strerror(error), reason);
        }
        if (got == 0)
            break;
        filled += size_t(got);
    }
    text.resize(filled);
    return Success;
}

int parseXmlText(const std::string &path,
                 std::string_view text,
                 tinyxml2::XMLDocument &doc,
                 std::string &reason)
{
    XmlScan scan;
    if (const std::string problem = scan.run(text); !problem.empty()) {
        reason = path + ": " + problem;
        return ParseError;
    }
    // `parsable` may be a view of this string, so it has to live until Parse returns.
    std::string storage;
    const std::string_view parsable = scan.parsable(scan.all(), false, storage);
    if (doc.Parse(parsable.data(), parsable.size()) != tinyxml2::XML_SUCCESS) {
        reason = path + ": " + (doc.ErrorStr() ? doc.ErrorStr() : "not well-formed");
        return ParseError;
    }
    return Success;
}

} // namespace vivivu
