/*
 * Finds an action by its exact text among the descendants of a widget; the widget's own actions
 * are not searched, and of several matches the first is returned.
 */
#include "apptestsupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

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
