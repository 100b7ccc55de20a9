/*
 * Copies files by staging: the source is first copied in full beside its target, then renamed over
 * it, so a copy that fails halfway never touches the target. An import stages both files before it
 * replaces either. An export copies directly and skips files that already exist.
 */
#include "vskfilecopy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace VskFiles {

namespace {

const QString InputFolder = QStringLiteral("ResourceXML");
const QString PlanFolder = QStringLiteral("OutputXML");

// Two paths name one file when they resolve to the same file; a path that does
// not exist is compared as written, made absolute.
bool sameFile(const QString &a, const QString &b)
{
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    const QString canonicalB = QFileInfo(b).canonicalFilePath();
    // canonicalFilePath is empty for a missing file, so links are resolved only when both files
    // exist.
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
        return canonicalA == canonicalB;
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath())
           == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// A complete copy of `source` beside `target`, writable by its owner; empty when
// the source cannot be read or the copy cannot be made.
QString stagedCopy(const QString &source, const QString &target)
{
    const QString staged = target + QStringLiteral(".copying");
    // QFile::copy refuses to overwrite, so a leftover from an interrupted copy would block this
    // one.
    QFile::remove(staged);
    if (!QFileInfo(source).isFile() || !QFile::copy(source, staged)) {
        QFile::remove(staged);
        return {};
    }
    // QFile::copy carries over the source's permissions; a read-only source would otherwise leave
    // a read-only working file.
    QFile::setPermissions(staged, QFile::permissions(staged) | QFile::WriteOwner);
    return staged;
}

bool replace(const QString &staged, const QString &target)
{
    // On POSIX, std::rename replaces an existing target in one step, whereas QFile::rename refuses
    // to. The staged file lies in the target's folder, so the rename stays within one file system.
    return std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData())
           == 0;
}

} // namespace

QString inputFileIn(const QString &folder)
{
    return folder + QStringLiteral("/ResourceXML/vsk_input.xml");
}

QString planFileIn(const QString &folder)
{
    return folder + QStringLiteral("/OutputXML/vsk_output.xml");
}

CopyResult copyOver(const QString &source, const QString &target)
{
    if (sameFile(source, target))
        return CopyResult::SameFile;
    const QString staged = stagedCopy(source, target);
    if (staged.isEmpty())
        return CopyResult::Unreadable;
    if (!replace(staged, target)) {
        QFile::remove(staged);
        return CopyResult::Unreadable;
    }
    return CopyResult::Copied;
}

ImportOutcome importInto(const QString &workingFolder, const QString &input, const QString &plan)
{
    const QDir working(workingFolder);
    // The staged copies need these folders. They are made before the paths are checked, so they
    // exist even after an import that does nothing.
    working.mkpath(InputFolder);
    working.mkpath(PlanFolder);
    const QString inputTarget = inputFileIn(workingFolder);
    const QString planTarget = planFileIn(workingFolder);
    if (input.isEmpty() || plan.isEmpty())
        return {};
    // One file that is its own source stops the whole import, even when the other differs.
    if (sameFile(input, inputTarget) || sameFile(plan, planTarget))
        return {};

    const QString stagedInput = stagedCopy(input, inputTarget);
    if (stagedInput.isEmpty())
        return {ImportOutcome::Unreadable, input};
    const QString stagedPlan = stagedCopy(plan, planTarget);
    if (stagedPlan.isEmpty()) {
        QFile::remove(stagedInput);
        return {ImportOutcome::Unreadable, plan};
    }
    if (!replace(stagedInput, inputTarget)) {
        QFile::remove(stagedInput);
        QFile::remove(stagedPlan);
        return {ImportOutcome::Unreadable, input};
    }
    if (!replace(stagedPlan, planTarget)) {
        QFile::remove(stagedPlan);
        return {ImportOutcome::Unreadable, plan};
    }
    return {ImportOutcome::Imported, {}};
}

void exportFrom(const QString &workingFolder, const QString &folder)
{
    if (folder.isEmpty())
        return;
    const QDir target(folder);
    target.mkpath(InputFolder);
    target.mkpath(PlanFolder);
    // QFile::copy never replaces an existing file.
    QFile::copy(inputFileIn(workingFolder), inputFileIn(folder));
    // The two copies are independent: a folder that holds an input file but no plan gains only the
    // plan.
    QFile::copy(planFileIn(workingFolder), planFileIn(folder));
}

} // namespace VskFiles
