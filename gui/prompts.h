#pragma once

// The one way the program puts a modal question to the user: message boxes and
// file dialogs. By default a request opens the toolkit's box and returns when
// the user dismisses it; tests install handlers that record the request and
// answer it at once, so that no box ever blocks them.

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

struct MessageRequest
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget *parent = nullptr;
    QString title;
    QString text;
    // Shown behind the box's "Show Details..." button; a box without details
    // has none.
    QString details;
    // A second button beside OK, which stays the default; none when empty.
    QString action;
};

struct FileDialogRequest
{
    enum Kind { OpenFile, SaveFile, ExistingDirectory };

    Kind kind = OpenFile;
    QWidget *parent = nullptr;
    QString caption;
    QString directory;
    QString filter; // unused for ExistingDirectory
    // Filters separated by ";;" in `filter`: the one shown first, and on
    // return the one the user chose. Optional.
    QString *selectedFilter = nullptr;
    bool nonNative = false;
};

// The answers to a question whether to save changes before they are set
// aside.
enum class SaveChoice { Save, Discard, Cancel };

namespace Prompts {

// Returns the answer: true when the box's action button was chosen.
using MessageHandler = std::function<bool(const MessageRequest &request)>;
// Returns the answer: true for Yes.
using QuestionHandler = std::function<bool(const MessageRequest &request)>;
using SaveQuestionHandler = std::function<SaveChoice(const MessageRequest &request)>;
// Returns the chosen path, or an empty text when the user cancelled.
using FileDialogHandler = std::function<QString(const FileDialogRequest &request)>;

// A box with an OK button (and the request's action button, if it names one);
// returns when it has been answered: true when the action was chosen.
bool showMessage(const MessageRequest &request);
// A warning box with an OK button, `details` behind "Show Details..." (none
// when empty).
void warn(QWidget *parent,
          const QString &title,
          const QString &text,
          const QString &details = QString());
// A box with Yes and No (No the default); true for Yes.
bool askYesNo(const MessageRequest &request);
// A box with 保存, 不保存 and 取消 (保存 the default, Esc cancels).
SaveChoice askSaveDiscardCancel(const MessageRequest &request);
QString askPath(const FileDialogRequest &request);

// An empty handler brings back the toolkit's boxes.
void setMessageHandler(MessageHandler handler);
void setQuestionHandler(QuestionHandler handler);
void setSaveQuestionHandler(SaveQuestionHandler handler);
void setFileDialogHandler(FileDialogHandler handler);

} // namespace Prompts
