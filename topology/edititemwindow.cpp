/*
 * Fills a dialog with one node's texts and, on confirmation, hands the edited texts to the scene's
 * document, which makes the change. The dialog keeps a bare pointer to the node, so a connection
 * to the scene clears it before the node is deleted. Every way of closing ends in closeEvent,
 * which tells the owner.
 */
#include "edititemwindow.h"

#include "diagramitem.h"
#include "diagramscene.h"
#include "textfields.h"
#include "ui_edititemwindow.h"

#include <QCloseEvent>

EditItemWindow::EditItemWindow(QWidget *parent, DiagramItem *node)
    : QDialog(parent)
    , ui(std::make_unique<Ui::EditItemWindow>())
{
    ui->setupUi(this);
    if (node && node->diagramType() == DiagramItem::Host)
        ui->widget_portNum->hide();
    connect(ui->confirmButton, &QPushButton::clicked, this, &EditItemWindow::confirmButtonClicked);
    connect(ui->cancelButton, &QPushButton::clicked, this, &EditItemWindow::close);
    setNode(node);
}

EditItemWindow::~EditItemWindow() = default;

void EditItemWindow::setNode(DiagramItem *node)
{
    // The guard of the node shown before must go first, or the dialog would listen twice after
    // being given another node.
    disconnect(deletionGuard);
    myNode = node;
    if (!node)
        return;
    if (auto *scene = qobject_cast<DiagramScene *>(node->scene())) {
        deletionGuard
            = connect(scene, &DiagramScene::nodeAboutToBeDeleted, this, [this](DiagramItem *gone) {
                  if (gone != myNode)
                      return;
                  // Forgetting the node also drops the guard, so nothing that runs on closing can
                  // reach the deleted node.
                  setNode(nullptr);
                  close();
              });
    }
    ui->lineEdit_nodeName->setText(node->nodeName);
    ui->lineEdit_nodeId->setText(node->nodeId);
    ui->lineEdit_nodeMac->setText(node->nodeMac);
    ui->lineEdit_portNum->setText(node->portNum);
    ui->lineEdit_mtu->setText(node->mtu);
    ui->lineEdit_bufferNum->setText(node->bufferNum);
}

void EditItemWindow::confirmButtonClicked()
{
    if (DiagramItem *node = myNode) {
        // The identifier is the document's: it may have been renumbered while
        // the dialog was open, so the field's copy is not written back.
        NodeProperties properties = NodeProperties::of(*node);
        // The properties start from the node's present texts, which lets storeText keep a text
        // that was never set as null.
        storeText(properties.nodeName, ui->lineEdit_nodeName->text());
        storeText(properties.nodeMac, ui->lineEdit_nodeMac->text());
        storeText(properties.portNum, ui->lineEdit_portNum->text());
        storeText(properties.mtu, ui->lineEdit_mtu->text());
        storeText(properties.bufferNum, ui->lineEdit_bufferNum->text());
        auto *scene = qobject_cast<DiagramScene *>(node->scene());
        // Without a scene or a document the edits are dropped and the dialog still closes.
        if (DrawingDocument *document = scene ? scene->document() : nullptr)
            document->editNode(node, properties);
    }
    // Closing makes the owner schedule the deletion of this dialog; it uses deleteLater, so the
    // signal after it can still be sent.
    close();
    emit updateGraphics();
}

void EditItemWindow::reject()
{
    close();
}

void EditItemWindow::closeEvent(QCloseEvent *event)
{
    // The base class is not called: QDialog's closeEvent calls reject, which here calls close
    // again.
    event->accept();
    emit windowClosed();
}
