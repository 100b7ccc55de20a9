#pragma once

// Edits one new virtual link: its identifier and its data paths, each composed
// in an AddVLineForm, and hands the finished link on. It opens at most one
// composer at a time and closes it before it announces its own closing. A
// top-level window without parent; its owner deletes it once it has announced
// its closing. The topology window is only referred to.

#include "vlinkflowrecords.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class AddVLineForm;
class TopologyWindow;

namespace Ui {
class VLineEditorForm;
}

class VLineEditorForm : public QDialog
{
    Q_OBJECT

public:
    explicit VLineEditorForm(TopologyWindow *topologyWindow);
    ~VLineEditorForm() override;

    const QList<VLineItems> &dataPaths() const { return vLineItemsList; }
    AddVLineForm *addVLineForm() const;
    // The composed paths and what the open composer and its picker refer to.
    QList<VLineItems> pathsInUse() const;

public slots:
    void rcvItems(VLineItems items);
    void delCurrentVLine();
    void reject() override;

signals:
    void windowClosed();
    void sendVLineInfo(VLineInfo vLineInfo);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void addVLineButtonClicked();
    void confirmButtonClicked();
    void deleteAddVLineForm();

    std::unique_ptr<Ui::VLineEditorForm> ui;
    TopologyWindow *topologyWindow;
    // Taken from the identifier field at each confirm.
    QString vLineId;
    QList<VLineItems> vLineItemsList;
    QPointer<AddVLineForm> composer;
};
