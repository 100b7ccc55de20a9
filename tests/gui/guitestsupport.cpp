/*
 * Swaps process-wide state for the span of a test: one helper takes over the current directory and
 * the settings paths, the two others the `Prompts` handlers. Those handlers capture `this` and
 * read the object's members whenever a prompt is raised, so each destructor puts empty handlers in
 * their place before the members go.
 */
#include "guitestsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

TestWorkspace::TestWorkspace()
    : previous(QDir::currentPath())
{
    QDir::setCurrent(dir.path());
    QStandardPaths::setTestModeEnabled(true);
    const QString settingsPath = dir.filePath(QStringLiteral("settings"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsPath);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsPath);
}

TestWorkspace::~TestWorkspace()
{
    // Runs before the member `dir` is destroyed, so the temporary folder is no longer current when
    // it is removed.
    QDir::setCurrent(previous);
}

void TestWorkspace::writeFile(const QString &relative, const QByteArray &contents) const
{
    const QString path = filePath(relative);
    // QFile creates no folders, so opening a nested path would fail without this.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

MessageRecorder::MessageRecorder()
{
    Prompts::setMessageHandler([this](const MessageRequest &request) {
        recorded.append(request);
        return !request.action.isEmpty() && chooseAction;
    });
}

MessageRecorder::~MessageRecorder()
{
    Prompts::setMessageHandler({});
}

QStringList MessageRecorder::texts() const
{
    QStringList result;
    for (const MessageRequest &request : recorded)
        result.append(request.title + QLatin1Char('|') + request.text);
    return result;
}

PromptAnswers::PromptAnswers(QStringList paths, bool yes)
    : paths(std::move(paths))
{
    Prompts::setFileDialogHandler([this](const FileDialogRequest &request) {
        dialogs.append(request);
        if (!filter.isEmpty() && request.selectedFilter)
            *request.selectedFilter = filter;
        // Plain `paths` would name the constructor's parameter, already moved from.
        return this->paths.isEmpty() ? QString() : this->paths.takeFirst();
    });
    Prompts::setQuestionHandler([this, yes](const MessageRequest &request) {
        questions.append(request);
        return yes;
    });
    Prompts::setSaveQuestionHandler([this](const MessageRequest &request) {
        questions.append(request);
        // Read at each prompt, so a test may change it in between; `yes` is fixed at construction.
        return saveChoice;
    });
}

PromptAnswers::~PromptAnswers()
{
    Prompts::setFileDialogHandler({});
    Prompts::setQuestionHandler({});
    Prompts::setSaveQuestionHandler({});
}
