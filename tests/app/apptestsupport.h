#pragma once

// Shared helpers of the desktop program's tests: a temporary working directory
// with its own settings store, and a recorder that answers message boxes.

#include "prompts.h"

#include <QString>
#include <QTemporaryDir>
#include <QVector>

class QAction;
class QWidget;

// Makes a fresh temporary directory current and points the settings store into
// it, for the lifetime of the object.
class TestWorkspace
{
public:
    TestWorkspace();
    ~TestWorkspace();

    QString filePath(const QString &relative) const { return dir.filePath(relative); }
    // Writes a file below the working directory, creating its folders.
    void writeFile(const QString &relative, const QByteArray &contents) const;

private:
    QString previous;
    QTemporaryDir dir;
};

// Records every message box the program asks for and dismisses it at once,
// while it exists.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();

    const QVector<MessageRequest> &messages() const { return recorded; }

private:
    QVector<MessageRequest> recorded;
};

// The action with this text shown by one of the widget's descendants (a tool
// bar or a menu), or null.
QAction *findAction(const QWidget &widget, const QString &text);
