#pragma once

// Shows the text of one data path, as it reads when the window opens. A
// top-level window without parent; the virtual-link table keeps at most one and
// deletes it once it has announced its closing or another path is shown.

#include "vlinkflowrecords.h"

#include <QDialog>

#include <memory>

namespace Ui {
class ShowVLineInfoForm;
}

class ShowVLineInfoForm : public QDialog
{
    Q_OBJECT

public:
    explicit ShowVLineInfoForm(const VLineItems &items);
    ~ShowVLineInfoForm() override;

    QString text() const;

public slots:
    void reject() override;

signals:
    void windowClosed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::ShowVLineInfoForm> ui;
};
