#include "apptestsupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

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
    QDir::setCurrent(previous);
}

void TestWorkspace::writeFile(const QString &relative, const QByteArray &contents) const
{
    const QString path = filePath(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

MessageRecorder::MessageRecorder()
{
    Prompts::setMessageHandler([this](const MessageRequest &request) { recorded.append(request); });
}

MessageRecorder::~MessageRecorder()
{
    Prompts::setMessageHandler({});
}

QAction *findAction(const QWidget &widget, const QString &text)
{
    const QList<QWidget *> widgets = widget.findChildren<QWidget *>();
    for (const QWidget *child : widgets) {
        const QList<QAction *> actions = child->actions();
        for (QAction *action : actions) {
            if (action->text() == text)
                return action;
        }
    }
    return nullptr;
}
