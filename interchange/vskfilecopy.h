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

// Copies the working directory's input file and plan, where they exist, into
// the folder; a file already there is kept.
void exportFrom(const QString &workingFolder, const QString &folder);

} // namespace VskFiles
