#pragma once

// Composes one new flow over one of the virtual links given at creation and
// hands the finished record on. Source and destinations are not typed: they
// follow the chosen virtual link, one destination per data path, each with a
// receive window edited in an AddDstNodeForm. The main window shows it modal;
// a top-level window without parent, deleted by its owner once it has
// announced its closing. It keeps its own copy of the virtual links.

#include "vlinkflowrecords.h"

#include <QDialog>
#include <QList>
#include <QPointer>

#include <memory>

class AddDstNodeForm;

namespace Ui {
class FlowEditorForm;
}

class FlowEditorForm : public QDialog
{
    Q_OBJECT

public:
    explicit FlowEditorForm(const QList<VLineInfo> &vLineInfoList);
    ~FlowEditorForm() override;

    const FlowInfo &flow() const { return flowInfo; }
    AddDstNodeForm *addDstNodeForm() const;
    // The data paths of its copy of the virtual links.
    QList<VLineItems> pathsInUse() const;

public slots:
    void confirmButtonClicked();
    void cancelButtonClicked();
    void addDstButtonClicked();
    void deleteAddDstNodeForm();
    void updateDstNodes();
    void reject() override;

signals:
    void windowClosed();
    void sendFlowInfo(FlowInfo flowInfo);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::FlowEditorForm> ui;
    FlowInfo flowInfo;
    QList<VLineInfo> vLineInfoList;
    QPointer<AddDstNodeForm> dstNodeForm;
};
