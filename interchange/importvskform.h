#pragma once

// The dialog that picks an input file and a plan prepared elsewhere for import.
// A new one is made for each request; it disposes of itself on confirm and on
// cancel. It only picks paths: the copying is done by whoever receives
// signal_importVskFile.

#include <QDialog>

namespace Ui {
class ImportVskForm;
}

class ImportVskForm : public QDialog
{
    Q_OBJECT

public:
    explicit ImportVskForm(QWidget *parent = nullptr);
    ~ImportVskForm() override;

signals:
    void signal_importVskFile(QString vskInputFilePath, QString vskOutputFilePath);

private:
    void selectInput();
    void selectOutput();
    void confirmImport();

    Ui::ImportVskForm *ui;
};
