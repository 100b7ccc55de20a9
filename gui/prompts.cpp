/*
 * Routes each modal request either to an installed handler or to a Qt dialog. Every public
 * question function first looks at its own handler slot; a non-empty handler answers alone and no
 * widget is created. Otherwise the function builds the box from the request, runs it modally and
 * reduces the button clicked to a bool, a SaveChoice or a path. The slots are shared by the whole
 * process and stay in force until they are set again.
 */
#include "prompts.h"

#include <QFileDialog>
#include <QPushButton>
#include <QTextEdit>

namespace Prompts {

namespace {

constexpr int DetailsWidth = 600;

// The handler lives in a function-local static, so it exists from the first call, whichever of
// setter or question comes first. It is returned by reference because the setter assigns through
// it. The three accessors below work the same way.
MessageHandler &messageHandler()
{
    static MessageHandler handler;
    return handler;
}

QuestionHandler &questionHandler()
{
    static QuestionHandler handler;
    return handler;
}

SaveQuestionHandler &saveQuestionHandler()
{
    static SaveQuestionHandler handler;
    return handler;
}

FileDialogHandler &fileDialogHandler()
{
    static FileDialogHandler handler;
    return handler;
}

// Runs the box and reports whether the extra button closed it. OK, Esc and closing the window all
// give false.
bool execMessageBox(const MessageRequest &request)
{
    QMessageBox box(request.icon, request.title, request.text, QMessageBox::Ok, request.parent);
    // Texts name what the user typed; a name that looks like markup shows as typed.
    box.setTextFormat(Qt::PlainText);
    if (!request.details.isEmpty()) {
        box.setDetailedText(request.details);
        // Details run to proofs and warning lists; the toolkit would show them
        // in a narrow strip of the box's text width.
        if (auto *details = box.findChild<QTextEdit *>())
            details->setMinimumWidth(DetailsWidth);
    }
    // Stays null when the request names no action, and the return below tests for that first. The
    // box owns the added button, so the pointer is valid only as long as the box.
    const QAbstractButton *action = request.action.isEmpty()
                                        ? nullptr
                                        : box.addButton(request.action, QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    // Named explicitly because with a second button beside OK the box should not be left to work
    // out what Esc means.
    box.setEscapeButton(QMessageBox::Ok);
    box.exec();
    return action && box.clickedButton() == action;
}

// Maps the request onto Qt's static dialog functions, which return an empty string on cancel. They
// write the chosen filter through selectedFilter when that pointer is set, so it must outlive the
// call.
QString execFileDialog(const FileDialogRequest &request)
{
    QFileDialog::Options options;
    if (request.nonNative)
        options |= QFileDialog::DontUseNativeDialog;
    switch (request.kind) {
    case FileDialogRequest::OpenFile:
        return QFileDialog::getOpenFileName(request.parent,
                                            request.caption,
                                            request.directory,
                                            request.filter,
                                            request.selectedFilter,
                                            options);
    case FileDialogRequest::SaveFile:
        return QFileDialog::getSaveFileName(request.parent,
                                            request.caption,
                                            request.directory,
                                            request.filter,
                                            request.selectedFilter,
                                            options);
    // A folder dialog has no filters, so filter and selectedFilter are left untouched here.
    case FileDialogRequest::ExistingDirectory:
        return QFileDialog::getExistingDirectory(request.parent,
                                                 request.caption,
                                                 request.directory,
                                                 options | QFileDialog::ShowDirsOnly);
    }
    // Reached only if kind holds a value outside the enumeration; the caller sees it as a cancel.
    return QString();
}

} // namespace

bool showMessage(const MessageRequest &request)
{
    if (const MessageHandler &handler = messageHandler())
        return handler(request);
    return execMessageBox(request);
}

// Goes through showMessage, so an installed message handler sees warnings too. The answer is
// dropped, as the request names no action.
void warn(QWidget *parent, const QString &title, const QString &text, const QString &details)
{
    MessageRequest request;
    request.icon = QMessageBox::Warning;
    request.parent = parent;
    request.title = title;
    request.text = text;
    request.details = details;
    showMessage(request);
}

bool askYesNo(const MessageRequest &request)
{
    if (const QuestionHandler &handler = questionHandler())
        return handler(request);
    QMessageBox box(request.icon,
                    request.title,
                    request.text,
                    QMessageBox::Yes | QMessageBox::No,
                    request.parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    // Any result other than Yes counts as a refusal, so dismissing the box never agrees to
    // anything.
    return box.exec() == QMessageBox::Yes;
}

SaveChoice askSaveDiscardCancel(const MessageRequest &request)
{
    if (const SaveQuestionHandler &handler = saveQuestionHandler())
        return handler(request);
    // Starts without standard buttons because the three below carry their own labels. The result
    // must therefore be read from clickedButton, not from the value exec returns.
    QMessageBox box(
        request.icon, request.title, request.text, QMessageBox::NoButton, request.parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton *save = box.addButton(QStringLiteral("保存"), QMessageBox::AcceptRole);
    QPushButton *discard = box.addButton(QStringLiteral("不保存"), QMessageBox::DestructiveRole);
    QPushButton *cancel = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return SaveChoice::Save;
    // Whatever is neither save nor discard falls to Cancel, the answer that loses no changes.
    return box.clickedButton() == discard ? SaveChoice::Discard : SaveChoice::Cancel;
}

QString askPath(const FileDialogRequest &request)
{
    if (const FileDialogHandler &handler = fileDialogHandler())
        return handler(request);
    return execFileDialog(request);
}

// Replaces the earlier handler without returning it. An empty function tests false in showMessage,
// which then opens the real box.
void setMessageHandler(MessageHandler handler)
{
    messageHandler() = std::move(handler);
}

void setQuestionHandler(QuestionHandler handler)
{
    questionHandler() = std::move(handler);
}

void setSaveQuestionHandler(SaveQuestionHandler handler)
{
    saveQuestionHandler() = std::move(handler);
}

void setFileDialogHandler(FileDialogHandler handler)
{
    fileDialogHandler() = std::move(handler);
}

} // namespace Prompts
