#pragma once

// Offers the candidates for the next node of a data path and hands the chosen
// one to the path composer that opened it. Made for the first node (every host
// of the scene), for the node after a given one (its neighbours over its links,
// without the node before it), or with the candidates given. A top-level
// window without parent; its owner deletes it once it has announced its
// closing. The nodes are only referred to.

#include "vlinkflowrecords.h"

#include <QDialog>
#include <QList>

#include <memory>

class DiagramItem;
class TopologyWindow;

namespace Ui {
class VLineNodeSelectForm;
}

class VLineNodeSelectForm : public QDialog
{
    Q_OBJECT

public:
    // First node: the hosts of the window's scene, bottom of the stacking
    // order first.
    explicit VLineNodeSelectForm(TopologyWindow *topologyWindow);
    // Next node: the nodes at the other ends of the current node's links, in
    // the order of its links, except the previous node (which may be null).
    VLineNodeSelectForm(DiagramItem *previousNode, DiagramItem *currentNode);
    // Exactly these candidates.
    explicit VLineNodeSelectForm(const QList<DiagramItem *> &candidates);
    ~VLineNodeSelectForm() override;

    const QList<DiagramItem *> &candidates() const { return nodeCandidates; }
    // The nodes this dialog refers to, as short paths: each first-node
    // candidate alone, or the previous and current node and each step from
    // the current node to a candidate.
    QList<VLineItems> pathsInUse() const;

public slots:
    void reject() override;

signals:
    void windowClosed();
    void sendItem(DiagramItem *currentItem);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setUp();
    void confirmButtonClicked();

    std::unique_ptr<Ui::VLineNodeSelectForm> ui;
    QList<DiagramItem *> nodeCandidates;
    TopologyWindow *topologyWindow = nullptr;
    DiagramItem *previousNode = nullptr;
    DiagramItem *currentNode = nullptr;
};
