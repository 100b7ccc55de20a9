#pragma once

// Copying the interchange files (the input file and the plan) between the
// working directory and folders elsewhere. Whole files are copied; nothing here
// reads their contents.

#include <QString>

namespace VskFiles {

// The input file and the plan under a folder.
QString inputFileIn(const QString &folder);
QString planFileIn(const QString &folder);

struct ImportOutcome
{
    enum Kind {
        NothingDone, // an empty path, or a working file given as its own source
        Imported,
        Unreadable, // nothing changed; `path` could not be read
    };
    Kind kind = NothingDone;
    QString path;
};

// Replaces the working directory's input file and plan with copies of the two
// files given: both or neither. The copies are made beside the targets first
// and left writable by their owner.
ImportOutcome importInto(const QString &workingFolder, const QString &input, const QString &plan);

enum class CopyResult { Copied, SameFile, Unreadable };

// Replaces `target` with a copy of `source` once the copy is complete, left
// writable by its owner; a source that is the target itself (also through a
// link) is left as it is. Unreadable: the source is missing or the copy could
// not be made, and the target is unchanged.
CopyResult copyOver(const QString &source, const QString &target);

// Copies the working directory's input file and plan, where they exist, into
// the folder; a file already there is kept.
void exportFrom(const QString &workingFolder, const QString &folder);

} // namespace VskFiles
