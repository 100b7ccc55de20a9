#pragma once

// Helpers every desktop test shares: a temporary working directory with its
// own settings store, and recorders that answer the prompts seam's message
// boxes, questions and file dialogs at once, so that no box ever blocks a
// test.

#include "prompts.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

// Makes a fresh temporary directory current and points the settings store into
// it, for the lifetime of the object.
class TestWorkspace
{
public:
    TestWorkspace();
    ~TestWorkspace();

    QString path() const { return dir.path(); }
    QString filePath(const QString &relative) const { return dir.filePath(relative); }
    // Writes a file below the working directory, creating its folders.
    void writeFile(const QString &relative, const QByteArray &contents) const;

private:
    QString previous;
    QTemporaryDir dir;
};

// Records every message box asked for and dismisses it, while it exists: with
// the box's action button when it has one and `chooseAction` is set, else
// with OK.
class MessageRecorder
{
public:
    bool chooseAction = false;

    MessageRecorder();
    ~MessageRecorder();

    const QVector<MessageRequest> &messages() const { return recorded; }
    // "title|text" of each box, in order.
    QStringList texts() const;
    void clear() { recorded.clear(); }

private:
    QVector<MessageRequest> recorded;
};

// Answers every file dialog with the next of the given paths (an empty text,
// a cancel, once they are used up), every question with `yes` and every
// question whether to save with `saveChoice`, recording the requests, while it
// exists.
class PromptAnswers
{
public:
    explicit PromptAnswers(QStringList paths, bool yes = true);
    ~PromptAnswers();

    QVector<FileDialogRequest> dialogs;
    QVector<MessageRequest> questions;
    SaveChoice saveChoice = SaveChoice::Discard;
    // The filter a file dialog that offers a choice of filters answers with;
    // empty: the one it shows first.
    QString filter;

private:
    QStringList paths;
};
