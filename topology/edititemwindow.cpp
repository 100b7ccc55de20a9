#include "edititemwindow.h"

#include "arrow.h"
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
    disconnect(deletionGuard);
    myNode = node;
    if (!node)
        return;
    if (auto *scene = qobject_cast<DiagramScene *>(node->scene())) {
        deletionGuard
            = connect(scene, &DiagramScene::nodeAboutToBeDeleted, this, [this](DiagramItem *gone) {
                  if (gone != myNode)
                      return;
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
        // The identifier is the scene's: it may have been renumbered while
        // the dialog was open, so the field's copy is not written back.
        const QString oldName = node->nodeName;
        storeText(node->nodeName, ui->lineEdit_nodeName->text());
        storeText(node->nodeMac, ui->lineEdit_nodeMac->text());
        storeText(node->portNum, ui->lineEdit_portNum->text());
        storeText(node->mtu, ui->lineEdit_mtu->text());
        storeText(node->bufferNum, ui->lineEdit_bufferNum->text());

        const QList<Arrow *> links = node->arrows();
        for (Arrow *link : links) {
            if (link->startNode() == node)
                link->srcNodeName = node->nodeName;
            else if (link->endNode() == node)
                link->dstNodeName = node->nodeName;
        }
        // The drawing is no longer what a planning failure shown on it was
        // found in.
        if (auto *scene = qobject_cast<DiagramScene *>(node->scene()))
            scene->noteDrawingEdited();
        if (node->nodeName != oldName)
            emit nodeRenamed(node, oldName);
    }
    close();
    emit updateGraphics();
}

void EditItemWindow::reject()
{
    close();
}

void EditItemWindow::closeEvent(QCloseEvent *event)
{
    event->accept();
    emit windowClosed();
}
