/*
 * Brings about file system faults for the life of an object: each constructor saves the process
 * state it changes, and the destructor puts it back. Signal actions, resource limits and the
 * working folder belong to the whole process, so nested objects must end in reverse order.
 */
#include "filefaults.h"

#include <QDir>

#include <climits>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// One level of the long folder: as long a name as a folder may have.
const std::string LongName(255, 'd');

} // namespace

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGXFSZ, &ignore, &previousAction);
    getrlimit(RLIMIT_FSIZE, &previous);
    // Only the soft limit drops; keeping the hard one lets the destructor raise it again without
    // privileges.
    const rlimit limit{bytes, previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    // The limit goes first, so no write can meet it once the signal's old action is back.
    setrlimit(RLIMIT_FSIZE, &previous);
    sigaction(SIGXFSZ, &previousAction, nullptr);
}

DeletedWorkingFolder::DeletedWorkingFolder()
    : previous(QDir::currentPath())
{
    const QString folder = dir.filePath(QStringLiteral("gone"));
    QDir().mkpath(folder);
    QDir::setCurrent(folder);
    QDir().rmdir(folder);
}

DeletedWorkingFolder::~DeletedWorkingFolder()
{
    QDir::setCurrent(previous);
}

LongWorkingFolder::LongWorkingFolder()
    : previous(QDir::currentPath())
    , absolute(previous.toStdString())
{
    // Level by level with relative names: no call sees the whole path.
    while (absolute.size() <= PATH_MAX) {
        std::error_code error;
        fs::create_directory(LongName, error);
        fs::current_path(LongName, error);
        if (error)
            break;
        // Each level adds 256 characters: from a path of 20, 16 levels give 4116, past a PATH_MAX
        // of 4096.
        absolute += '/' + LongName;
        ++depth;
    }
}

LongWorkingFolder::~LongWorkingFolder()
{
    // Climbs from the deepest level, removing the folder just left.
    for (; depth > 0; --depth) {
        std::error_code error;
        fs::current_path("..", error);
        fs::remove_all(LongName, error);
    }
    QDir::setCurrent(previous);
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}
