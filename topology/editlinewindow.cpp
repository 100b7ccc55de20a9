/*
 * Fills a dialog with one link's texts and, on confirmation, passes name, ports and bandwidth to
 * the scene's document. The same dialog is loaded again for another link, so loading replaces the
 * link, its fields and the guard that watches for its deletion together.
 */
#include "editlinewindow.h"

#include "arrow.h"
#include "diagramitem.h"
#include "diagramscene.h"
#include "textfields.h"
#include "ui_editlinewindow.h"

namespace {
QString endText(const QString &nodeName, const DiagramItem *node)
{
    // A missing node leaves the identifier empty and keeps the name and the brackets.
    return nodeName + QStringLiteral("(节点id:%1)").arg(node ? node->nodeId : QString());
}
} // namespace

EditLineWindow::EditLineWindow(QWidget *parent, Arrow *link)
    : QDialog(parent)
    , ui(std::make_unique<Ui::EditLineWindow>())
{
    ui->setupUi(this);
    connect(ui->confirmButton, &QPushButton::clicked, this, &EditLineWindow::confirmButtonClicked);
    connect(ui->cancelButton, &QPushButton::clicked, this, &EditLineWindow::close);
    setLink(link);
}

EditLineWindow::~EditLineWindow() = default;

void EditLineWindow::setLink(Arrow *link)
{
    if (!link)
        return;
    // Done after the null check, so that a null link leaves the present link and its guard in
    // place.
    disconnect(deletionGuard);
    myLink = link;
    if (auto *scene = qobject_cast<DiagramScene *>(link->scene())) {
        deletionGuard
            = connect(scene, &DiagramScene::linkAboutToBeDeleted, this, [this](Arrow *gone) {
                  if (gone != myLink)
                      return;
                  // Cleared by hand, because setLink returns early on null and would keep the
                  // pointer to the deleted link.
                  disconnect(deletionGuard);
                  myLink = nullptr;
                  close();
              });
    }
    ui->lineEdit_vLineName->setText(link->linkName);
    ui->lineEdit_srcNode->setText(endText(link->srcNodeName, link->startNode()));
    ui->lineEdit_dstNode->setText(endText(link->dstNodeName, link->endNode()));
    ui->lineEdit_srcPort->setText(link->srcPort);
    ui->lineEdit_dstPort->setText(link->dstPort);
    ui->lineEdit_bandWidth->setText(link->bandWidth);
}

void EditLineWindow::confirmButtonClicked()
{
    // The node names are the nodes' own; their fields only show them.
    if (Arrow *link = myLink) {
        // Starts from the link's present values, so that storeText can tell a text never set from
        // one the user emptied.
        LinkProperties properties = LinkProperties::of(*link);
        storeText(properties.linkName, ui->lineEdit_vLineName->text());
        storeText(properties.srcPort, ui->lineEdit_srcPort->text());
        storeText(properties.dstPort, ui->lineEdit_dstPort->text());
        storeText(properties.bandWidth, ui->lineEdit_bandWidth->text());
        auto *scene = qobject_cast<DiagramScene *>(link->scene());
        // The document makes the change; a link that is in no such scene keeps its old texts.
        if (DrawingDocument *document = scene ? scene->document() : nullptr)
            document->editLink(link, properties);
    }
    // Closing hides the dialog without deleting it, so it can still signal afterwards and be
    // loaded with the next link.
    close();
    emit updateGraphics();
}
