#pragma once

// Writing a dialog field back into an item's text: a text that was never set
// stays null while its field is left empty, so that untouched properties keep
// telling "never set" from "set to empty".

#include <QString>

inline void storeText(QString &field, const QString &typed)
{
    if (typed.isEmpty() && field.isEmpty())
        return;
    field = typed;
}
