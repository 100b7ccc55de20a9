#pragma once

// Faults of the file system that the tests of the writers and the working
// folder bring about, each undone when its object goes: a limit on the size of
// files, a working folder that was deleted, and one whose path is longer than
// the system takes.

#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <string>
#include <sys/resource.h>

// Files this process writes may grow to `bytes` only; SIGXFSZ is ignored, so a
// write beyond the limit fails ("File too large") instead of ending the test.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit previous{};
    struct sigaction previousAction = {};
};

// Makes a fresh folder current and deletes it, as when a folder goes while a
// program works in it.
class DeletedWorkingFolder
{
public:
    DeletedWorkingFolder();
    ~DeletedWorkingFolder();

private:
    QString previous;
    QTemporaryDir dir;
};

// Makes current a folder nested so deep below the current one that its
// absolute path is longer than the system takes, and removes it afterwards.
class LongWorkingFolder
{
public:
    LongWorkingFolder();
    ~LongWorkingFolder();
    const std::string &path() const { return absolute; }

private:
    QString previous;
    std::string absolute;
    int depth = 0;
};

// The names in `folder`, sorted, links included.
QStringList entriesOf(const QString &folder);
