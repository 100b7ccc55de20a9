#pragma once

// The dialog that picks the folder an export goes to. A new one is made for
// each request and disposes of itself when it closes (on confirm and on
// cancel). The copying is done by whoever receives signal_outportVskFile.

#include <QDialog>

namespace Ui {
class OutportVskForm;
}

class OutportVskForm : public QDialog
{
    Q_OBJECT

public:
    explicit OutportVskForm(QWidget *parent = nullptr);
    ~OutportVskForm() override;

signals:
    void signal_outportVskFile(QString outportPath);

private:
    void selectOutportPath();
    void confirmOutport();

    Ui::OutportVskForm *ui;
};
