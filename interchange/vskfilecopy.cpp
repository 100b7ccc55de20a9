#include "vskfilecopy.h"

#include "core/replacingfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace VskFiles {

namespace {

const QString InputFolder = QStringLiteral("ResourceXML");
const QString PlanFolder = QStringLiteral("OutputXML");
constexpr qint64 BlockSize = 1 << 20;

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

std::string nativePath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

bool renameFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

CopyOutcome notWritten(const QString &target, const vivivu::ReplacingFile &copy)
{
    return {CopyOutcome::NotWritten, target, QString::fromLocal8Bit(copy.error().c_str())};
}

// Streams `source` into the temporary file of `copy`, which is to replace
// `target`; Copied once the bytes are all there (not yet in place).
CopyOutcome stage(const QString &source, vivivu::ReplacingFile &copy, const QString &target)
{
    const QFileInfo info(source);
    if (info.exists() && !info.isFile())
        return {CopyOutcome::Unreadable,
                source,
                info.isDir() ? qt_error_string(EISDIR) : QStringLiteral("not a regular file")};
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return {CopyOutcome::Unreadable, source, in.errorString()};
    if (!copy.ok())
        return notWritten(target, copy);
    QByteArray block(int(BlockSize), Qt::Uninitialized);
    for (;;) {
        const qint64 read = in.read(block.data(), BlockSize);
        if (read < 0)
            return {CopyOutcome::Unreadable, source, in.errorString()};
        if (read == 0)
            return {CopyOutcome::Copied, {}, {}};
        if (!copy.write(block.constData(), size_t(read)))
            return notWritten(target, copy);
    }
}

// What stood at a working file's place before an import, moved aside under a
// fresh name of its own until the new file is in place. Unless put back, it is
// removed when the object goes.
class EarlierFile
{
public:
    explicit EarlierFile(QString target)
        : target(std::move(target))
    {}
    ~EarlierFile()
    {
        if (!aside.isEmpty())
            QFile::remove(aside);
    }
    EarlierFile(const EarlierFile &) = delete;
    EarlierFile &operator=(const EarlierFile &) = delete;

    // False, with `reason` set, when it cannot be moved; a place that is empty
    // needs nothing.
    bool setAside(QString &reason)
    {
        const QFileInfo info(target);
        if (!info.exists() && !info.isSymLink())
            return true;
        if (info.isDir() && !info.isSymLink()) {
            reason = qt_error_string(EISDIR);
            return false;
        }
        // An empty file created under a name no one else has, which the earlier
        // file then replaces.
        QTemporaryFile place(target + QStringLiteral(".earlier-XXXXXX"));
        place.setAutoRemove(false);
        if (!place.open()) {
            reason = place.errorString();
            return false;
        }
        place.close();
        if (!renameFile(target, place.fileName())) {
            reason = qt_error_string(errno);
            QFile::remove(place.fileName());
            return false;
        }
        aside = place.fileName();
        return true;
    }

    // The earlier file back at its place, or the place empty again. Should the
    // move back fail, the earlier file stays under its other name, not lost.
    void putBack()
    {
        if (aside.isEmpty())
            QFile::remove(target);
        else
            renameFile(aside, target);
        aside.clear();
    }

private:
    QString target;
    QString aside;
};

} // namespace

QString inputFileIn(const QString &folder)
{
    return folder + QStringLiteral("/ResourceXML/vsk_input.xml");
}

QString planFileIn(const QString &folder)
{
    return folder + QStringLiteral("/OutputXML/vsk_output.xml");
}

QString failureText(const CopyOutcome &outcome)
{
    switch (outcome.kind) {
    case CopyOutcome::Unreadable:
        return QStringLiteral("无法读取文件：%1").arg(outcome.path);
    case CopyOutcome::NotWritten:
        return QStringLiteral("无法写入文件：%1").arg(outcome.path);
    case CopyOutcome::NothingDone:
    case CopyOutcome::Copied:
        break;
    }
    return {};
}

CopyOutcome copyOver(const QString &source, const QString &target)
{
    if (sameFile(source, target))
        return {};
    vivivu::ReplacingFile copy(nativePath(target));
    const CopyOutcome staged = stage(source, copy, target);
    if (staged.kind != CopyOutcome::Copied)
        return staged;
    if (!copy.commit())
        return notWritten(target, copy);
    return staged;
}

CopyOutcome importInto(const QString &workingFolder, const QString &input, const QString &plan)
{
    const QDir working(workingFolder);
    working.mkpath(InputFolder);
    working.mkpath(PlanFolder);
    const QString inputTarget = inputFileIn(workingFolder);
    const QString planTarget = planFileIn(workingFolder);
    if (input.isEmpty() || plan.isEmpty())
        return {};
    if (sameFile(input, inputTarget) || sameFile(plan, planTarget))
        return {};

    vivivu::ReplacingFile newInput(nativePath(inputTarget));
    const CopyOutcome inputStaged = stage(input, newInput, inputTarget);
    if (inputStaged.kind != CopyOutcome::Copied)
        return inputStaged;
    vivivu::ReplacingFile newPlan(nativePath(planTarget));
    const CopyOutcome planStaged = stage(plan, newPlan, planTarget);
    if (planStaged.kind != CopyOutcome::Copied)
        return planStaged;

    // Both copies are complete; the earlier input waits aside until the plan
    // is in place too.
    EarlierFile earlierInput(inputTarget);
    QString reason;
    if (!earlierInput.setAside(reason))
        return {CopyOutcome::NotWritten, inputTarget, reason};
    if (!newInput.commit()) {
        earlierInput.putBack();
        return notWritten(inputTarget, newInput);
    }
    if (!newPlan.commit()) {
        earlierInput.putBack();
        return notWritten(planTarget, newPlan);
    }
    return inputStaged;
}

CopyOutcome exportFrom(const QString &workingFolder,
                       const QString &folder,
                       const std::function<bool(const QString &path)> &mayReplace)
{
    if (folder.isEmpty())
        return {};
    const QDir target(folder);
    target.mkpath(InputFolder);
    target.mkpath(PlanFolder);
    const std::pair<QString, QString> copies[] = {
        {inputFileIn(workingFolder), inputFileIn(folder)},
        {planFileIn(workingFolder), planFileIn(folder)},
    };
    for (const auto &[source, destination] : copies) {
        // A working file not made yet (no plan) has nothing to give.
        if (!QFileInfo::exists(source))
            continue;
        // A folder in the file's place is no file to keep: the copy fails.
        const QFileInfo there(destination);
        const bool taken = there.isSymLink() || (there.exists() && !there.isDir());
        if (taken && !(mayReplace && mayReplace(destination)))
            continue;
        vivivu::ReplacingFile copy(nativePath(destination));
        const CopyOutcome staged = stage(source, copy, destination);
        if (staged.kind != CopyOutcome::Copied)
            return staged;
        if (!copy.commit())
            return notWritten(destination, copy);
    }
    return {CopyOutcome::Copied, {}, {}};
}

} // namespace VskFiles
