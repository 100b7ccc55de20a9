/*
 * Asks for a path through Prompts, completes it with an extension where none of the known ones is
 * present, and confirms a replacement the dialog could not have asked about.
 */
#include "savepath.h"

#include "prompts.h"

#include <QFileInfo>
#include <QStringList>

QString askSavePath(QWidget *parent, const QString &caption, const QList<SaveFileKind> &kinds)
{
    QStringList filters;
    for (const SaveFileKind &kind : kinds)
        filters.append(kind.filter);
    // value(0) yields an empty text for an empty list, where indexing would fail.
    QString chosenFilter = filters.value(0);
    FileDialogRequest request;
    request.kind = FileDialogRequest::SaveFile;
    request.parent = parent;
    request.caption = caption;
    request.filter = filters.join(QStringLiteral(";;"));
    request.selectedFilter = &chosenFilter;
    QString path = Prompts::askPath(request);
    if (path.isEmpty())
        return {};
    for (const SaveFileKind &kind : kinds) {
        if (path.endsWith(kind.extension, Qt::CaseInsensitive))
            return path;
    }
    // With the ".json" kind's filter chosen, "plan" becomes "plan.json"; a filter matching no kind
    // leaves the name as typed.
    for (const SaveFileKind &kind : kinds) {
        if (kind.filter == chosenFilter)
            path += kind.extension;
    }
    if (QFileInfo::exists(path)) {
        MessageRequest question;
        question.icon = QMessageBox::Question;
        question.parent = parent;
        question.title = caption;
        question.text = QStringLiteral("%1 已存在。\n要替换它吗？").arg(path);
        if (!Prompts::askYesNo(question))
            return {};
    }
    return path;
}
