#pragma once

// Edits the receive window of one destination of the flow being composed in a
// FlowEditorForm, which opens it modal and deletes it once it has announced
// its closing. The flow record is the editor's and only referred to.

#include <QDialog>

#include <memory>

struct FlowInfo;

namespace Ui {
class AddDstNodeForm;
}

class AddDstNodeForm : public QDialog
{
    Q_OBJECT

public:
    AddDstNodeForm(FlowInfo *flowInfo, int index);
    ~AddDstNodeForm() override;

public slots:
    void confirmButtonClicked();
    void cancelButtonClicked();
    void reject() override;

signals:
    void windowClosed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::AddDstNodeForm> ui;
    FlowInfo *flowInfo;
    int index;
};
