#pragma once

// The small dialog of the result dock's gate control list export: the format,
// the time-triggered classes, the guard band, the base time and the interface
// map file. It checks its fields when the user confirms and stays open, with
// a box saying what is wrong, until they can be used. Made on the stack by
// its caller.

#include "gcl/gclfiles.h"
#include "gcl/gcloptions.h"
#include "gcl/interfacemap.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

struct GclSettings
{
    vivivu::GclFormat format = vivivu::GclFormat::YangJson;
    vivivu::GclOptions options;
    vivivu::InterfaceMap interfaces;
};

class GclExportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit GclExportDialog(QWidget *parent = nullptr);

    // The settings of the fields; false, with `problem` saying which field
    // and why, when one cannot be used.
    bool readSettings(GclSettings &settings, QString &problem) const;

    void accept() override;

private:
    void chooseInterfaceMap();

    QComboBox *format;
    QLineEdit *ttClasses;
    QLineEdit *guardBand;
    QLineEdit *baseTime;
    QLineEdit *interfaceMap;
};
