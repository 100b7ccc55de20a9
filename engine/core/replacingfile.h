#pragma once

// Writes a file so that no one ever finds it half written, and never through a
// link someone planted. The bytes go to a temporary file beside the target,
// created under a fresh unique name that must not exist yet and is never opened
// through a link; commit() renames it over the target only once every write,
// the flush to disk and the close have succeeded. After any failure, and when
// the object goes without a commit, the temporary is removed and the target is
// as it was. A link standing at the target is replaced by the new file, unless
// the caller asks to follow it: a path the user chose through a link means the
// file the link leads to, which is then replaced while the link stays. The new
// file keeps the permission bits of the file it replaces.
//
// Whoever creates it owns it and the temporary; one thread uses it at a time.
// Every writer of the engine and of the desktop program writes through it.

#include <cstddef>
#include <string>
#include <string_view>

namespace vivivu {

class ReplacingFile
{
public:
    enum class LinkAtTarget { Replace, Follow };

    // Creates the temporary; ok() tells whether that worked.
    explicit ReplacingFile(const std::string &path, LinkAtTarget link = LinkAtTarget::Replace);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile &) = delete;
    ReplacingFile &operator=(const ReplacingFile &) = delete;

    // False once anything failed; error() then gives the system's reason and
    // nothing more is written.
    bool ok() const { return failure.empty(); }
    const std::string &error() const { return failure; }

    bool write(const char *data, size_t size);
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }

    // Flushes the bytes to disk, closes the temporary and renames it over the
    // target. False, the temporary gone and the target unchanged, when this or
    // anything before failed.
    bool commit();

private:
    void fail(int error);
    void discard();

    std::string target; // the path given, or where its links lead
    std::string temporary;
    int descriptor = -1;
    std::string failure;
};

// Writes the whole of `bytes` to `path` through a ReplacingFile. False, with
// `error` set to the system's reason, when the file could not be replaced.
bool replaceFileWith(const std::string &path,
                     std::string_view bytes,
                     std::string &error,
                     ReplacingFile::LinkAtTarget link = ReplacingFile::LinkAtTarget::Replace);

// A write beyond the process's file-size limit ends the process by default
// (SIGXFSZ), which leaves the temporary behind and reports nothing. Called once
// at a program's start, it makes such a write fail like a full disk instead.
void failWritesBeyondFileSizeLimit();

} // namespace vivivu
