#pragma once

// Composes one data path node by node and hands it to the virtual-link editor
// that opened it. It opens at most one node picker at a time and closes it
// before it announces its own closing. A top-level window without parent; its
// owner deletes it once it has announced its closing.

#include "vlinkflowrecords.h"

#include <QDialog>
#include <QPointer>

#include <memory>

class DiagramItem;
class TopologyWindow;
class VLineNodeSelectForm;

namespace Ui {
class AddVLineForm;
}

class AddVLineForm : public QDialog
{
    Q_OBJECT

public:
    // `vLineInfo` holds the editor's identifier and the paths composed so far;
    // when there are paths, the new one starts at their talker.
    AddVLineForm(TopologyWindow *topologyWindow, const VLineInfo &vLineInfo);
    ~AddVLineForm() override;

    const VLineItems &path() const { return vLineItems; }
    VLineNodeSelectForm *nodeSelectForm() const;
    // The paths given, the path being composed and what the open picker
    // refers to.
    QList<VLineItems> pathsInUse() const;

public slots:
    void rcvItem(DiagramItem *currentItem);
    void delCurrentVLineNode();
    void reject() override;

signals:
    void windowClosed();
    void sendItems(VLineItems items);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void addNodeButtonClicked();
    void confirmButtonClicked();
    void deleteNodeSelectForm();
    void showPath();

    std::unique_ptr<Ui::AddVLineForm> ui;
    TopologyWindow *topologyWindow;
    QPointer<VLineNodeSelectForm> selectForm;
    VLineItems vLineItems;
    VLineInfo vLineInfo;
};
