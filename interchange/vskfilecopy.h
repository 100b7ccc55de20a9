#pragma once

// Copying the interchange files (the input file and the plan) between the
// working directory and folders elsewhere. Whole files are streamed through the
// engine's replacing writer, so a copy is either complete or not there; a link
// standing at a working file is replaced, never written through. Nothing here
// reads the files' contents.

#include <QString>

#include <functional>

namespace VskFiles {

// The input file and the plan under a folder.
QString inputFileIn(const QString &folder);
QString planFileIn(const QString &folder);

struct CopyOutcome
{
    enum Kind {
        NothingDone, // an empty path, or a file given as its own source
        Copied,
        Unreadable, // nothing changed; the source `path` could not be read
        NotWritten, // nothing changed; the file `path` could not be written
    };
    Kind kind = NothingDone;
    QString path;
    QString reason; // the system's reason of a failure
};

// The warning that names a failure ("无法读取文件：…", "无法写入文件：…"); empty
// for the other outcomes.
QString failureText(const CopyOutcome &outcome);

// Replaces the working directory's input file and plan with copies of the two
// files given: both or neither (the earlier input is set aside until the plan
// is in place, and put back when it cannot be). A new copy takes the
// permissions of the file it replaces.
CopyOutcome importInto(const QString &workingFolder, const QString &input, const QString &plan);

// Replaces `target` with a copy of `source` once the copy is complete; a source
// that is the target itself (also through a link) is left as it is
// (NothingDone).
CopyOutcome copyOver(const QString &source, const QString &target);

// Copies the working directory's input file and plan, where they exist, into
// the folder. A file already there is replaced only when `mayReplace` says so
// for its path (none given: it is kept). Stops at the first copy that fails.
CopyOutcome exportFrom(const QString &workingFolder,
                       const QString &folder,
                       const std::function<bool(const QString &path)> &mayReplace = {});

} // namespace VskFiles
