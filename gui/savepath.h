#pragma once

// Asking where to save a file of one of several kinds, each a file dialog
// filter with the extension it stands for. A name typed without any of the
// extensions gets that of the filter chosen; as the dialog asked about
// replacing only the name as typed, replacing a file of the completed name is
// asked about here.

#include <QList>
#include <QString>

class QWidget;

struct SaveFileKind
{
    QString filter;    // "JSON 时刻表 (*.json)"
    QString extension; // ".json"
};

// The path to write, or an empty text when the user cancelled or would not
// replace the file. The first kind is the one the dialog shows first.
QString askSavePath(QWidget *parent, const QString &caption, const QList<SaveFileKind> &kinds);
