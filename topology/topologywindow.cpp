/*
 * Builds the topology editor's window around one scene and its view, and turns buttons, menus and
 * shortcuts into scene modes, label styles and edits. Deleting, restacking and laying out go
 * through the scene's document, and do nothing without one. The mode is changed through
 * setSceneMode, which keeps the Esc action and the view's dragging in step. The node dialog is
 * made anew after each closing, while the link dialog is kept and loaded again. Construction has a
 * fixed order, since later steps use the actions, menus and scene of earlier ones.
 */
#include "topologywindow.h"

#include "arrow.h"
#include "drawinglayout.h"
#include "edititemwindow.h"
#include "editlinewindow.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QGraphicsView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

namespace {
// These names are both the labels under the background buttons and the keys by which a click finds
// its image, so both places must use the same constants.
const QString BlueGrid = QStringLiteral("蓝色网格");
const QString WhiteGrid = QStringLiteral("白色网格");
const QString GreyGrid = QStringLiteral("灰色网格");
const QString NoGrid = QStringLiteral("无网格");

QAction *makeAction(const QString &icon, const QString &text, QObject *parent)
{
    auto *action = new QAction(QIcon(icon), text, parent);
    // Only where the editor has the focus: Delete in a table elsewhere in
    // the main window must not delete what is selected in the drawing.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return action;
}
} // namespace

TopologyWindow::TopologyWindow(QWidget *parent)
    : QMainWindow(parent)
{
    // The actions come first because the menus and tool bars show them, and the menus come before
    // the scene because its constructor takes them.
    createActions();
    createToolBox();
    createMenus();

    scene = new DiagramScene(itemMenu, linkMenu, this);
    scene->setSceneRect(QRectF(0, 0, 5000, 5000));
    connect(scene, &DiagramScene::itemInserted, this, &TopologyWindow::itemInserted);

    // Needs the actions, and must run before the font is set up below, which reads the combo boxes
    // made here.
    createToolbars();

    // Index 1 is the size 10 in a list that starts at 8. The change runs handleFontChange, which
    // needs the scene to exist.
    fontSizeCombo->setCurrentIndex(1);
    handleFontChange();

    graphicsView = new QGraphicsView(scene);
    // Called once the view exists, so that the view gets the drag mode that belongs to the scene's
    // starting mode.
    setSceneMode(scene->mode());

    auto *layout = new QHBoxLayout;
    layout->addWidget(toolBox);
    layout->addWidget(graphicsView);
    auto *widget = new QWidget;
    widget->setLayout(layout);
    setCentralWidget(widget);
    setWindowTitle(QStringLiteral("拓扑构建工具"));
}

// The node dialog needs no delete here, as this window is its parent.
TopologyWindow::~TopologyWindow()
{
    // The link dialog is a window of its own and the menus have no parent
    // (see createMenus); the items that refer to the menus go with the scene.
    delete editLineWindow;
    delete itemMenu;
    delete linkMenu;
}

void TopologyWindow::revealNode(DiagramItem *node)
{
    // A null node or one that has left this scene is ignored.
    if (!node || node->scene() != scene)
        return;
    // The visible part of the scene, whatever the zoom. The view scrolls only when the node is not
    // wholly inside it, so a node already in sight does not make the drawing jump.
    const QRectF visible
        = graphicsView->mapToScene(graphicsView->viewport()->rect()).boundingRect();
    if (!visible.contains(node->sceneBoundingRect()))
        graphicsView->centerOn(node);
}

// Both dialogs signal here after a confirmation, so that changed texts are painted again.
void TopologyWindow::updateGraphics()
{
    scene->update();
    graphicsView->viewport()->update();
}

void TopologyWindow::buttonGroupClicked(QAbstractButton *button)
{
    // The button has already toggled when the click arrives, so an unchecked one was on before: a
    // second click on a kind ends the inserting.
    if (!button->isChecked()) {
        leaveInsertMode();
        return;
    }
    // The group is not exclusive, so the other kinds are unchecked by hand.
    const QList<QAbstractButton *> buttons = buttonGroup->buttons();
    for (QAbstractButton *other : buttons) {
        if (other != button)
            other->setChecked(false);
    }
    // The ids in this group are the values of the node kinds, given in createCellWidget. The kind
    // is set before the mode, so that inserting never begins with the previous kind.
    scene->setItemType(DiagramItem::DiagramType(buttonGroup->id(button)));
    setSceneMode(DiagramScene::InsertNode);
}

void TopologyWindow::backgroundButtonGroupClicked(QAbstractButton *button)
{
    const QList<QAbstractButton *> buttons = backgroundButtonGroup->buttons();
    for (QAbstractButton *other : buttons) {
        if (other != button)
            other->setChecked(false);
    }
    button->setChecked(true);

    // The image follows the button's text; a text that is none of the three grids, as that of the
    // button without a grid, takes the fourth image.
    const QString text = button->text();
    QString image;
    if (text == BlueGrid)
        image = QStringLiteral(":/images/background1.png");
    else if (text == WhiteGrid)
        image = QStringLiteral(":/images/background2.png");
    else if (text == GreyGrid)
        image = QStringLiteral(":/images/background3.png");
    else
        image = QStringLiteral(":/images/background4.png");

    // A brush made from a pixmap repeats the image over the whole scene.
    scene->setBackgroundBrush(QPixmap(image));
    scene->update();
    graphicsView->update();
}

void TopologyWindow::pointerGroupClicked()
{
    // The ids of the pointer buttons are scene modes, so the checked id converts straight back.
    setSceneMode(DiagramScene::Mode(pointerTypeGroup->checkedId()));
}

// Ends inserting after one node: the pointer button, the mode and the kind's button all go back.
// Checking a button from code sends no click signal, so the mode has to be set here as well.
void TopologyWindow::itemInserted(DiagramItem *item)
{
    pointerTypeGroup->button(int(DiagramScene::MoveItem))->setChecked(true);
    setSceneMode(DiagramScene::Mode(pointerTypeGroup->checkedId()));
    if (QAbstractButton *button = buttonGroup->button(int(item->diagramType())))
        button->setChecked(false);
}

void TopologyWindow::deleteItem()
{
    // The selection is sorted by item type before the casts; items that are neither nodes nor
    // links are left out.
    const QList<QGraphicsItem *> selection = scene->selectedItems();
    QList<DiagramItem *> nodes;
    QList<Arrow *> links;
    for (QGraphicsItem *item : qAsConst(selection)) {
        if (item->type() == DiagramItem::Type)
            nodes.append(static_cast<DiagramItem *>(item));
        else if (item->type() == Arrow::Type)
            links.append(static_cast<Arrow *>(item));
    }
    // Both questions come before anything is deleted, so a refusal for the links also leaves the
    // nodes in place.
    if (!nodes.isEmpty() && !scene->mayDeleteNodes(nodes))
        return;
    if (!links.isEmpty() && !scene->mayDeleteLinks(links))
        return;

    // Nodes and links go to the document in one call, after both have been allowed.
    if (DrawingDocument *document = scene->document())
        document->deleteItems(nodes, links);
}

void TopologyWindow::bringToFront()
{
    stackSelection(true);
}

void TopologyWindow::sendToBack()
{
    stackSelection(false);
}

void TopologyWindow::stackSelection(bool toFront)
{
    // Of several selected items only the first in the list is restacked, and nothing happens when
    // that one is a link.
    const QList<QGraphicsItem *> selection = scene->selectedItems();
    if (selection.isEmpty())
        return;
    // Links stay under the nodes, where the pointer can still reach every node.
    QGraphicsItem *selectedItem = selection.constFirst();
    if (selectedItem->type() != DiagramItem::Type)
        return;

    // The search starts at 0 and steps 0.1 past each overlapping node that is in the way. With
    // overlapping nodes at 0 and 0.3, going to the front passes 0.1 and ends at 0.4, while going
    // to the back ends at -0.1. Without an overlapping node the value is 0.
    qreal zValue = 0;
    // Nodes that do not touch this one are not looked at, so the result is in front of or behind
    // its neighbours, not necessarily the whole drawing.
    const QList<QGraphicsItem *> overlapItems = selectedItem->collidingItems();
    for (const QGraphicsItem *item : overlapItems) {
        if (item->type() != DiagramItem::Type)
            continue;
        if (toFront && item->zValue() >= zValue)
            zValue = item->zValue() + 0.1;
        else if (!toFront && item->zValue() <= zValue)
            zValue = item->zValue() - 0.1;
    }
    if (DrawingDocument *document = scene->document())
        document->restackNode(static_cast<DiagramItem *>(selectedItem), zValue);
}

void TopologyWindow::editItem()
{
    const QList<QGraphicsItem *> selection = scene->selectedItems();
    // The type is checked before the cast below, which does no check of its own.
    if (selection.isEmpty() || selection.constFirst()->type() != DiagramItem::Type)
        return;
    auto *node = static_cast<DiagramItem *>(selection.constFirst());
    // One node dialog: asked for another node, it shows that one instead
    // (unconfirmed edits of the first are dropped, as Esc would drop them).
    if (editItemWindow) {
        editItemWindow->setNode(node);
        editItemWindow->raise();
        editItemWindow->activateWindow();
        return;
    }
    editItemWindow = new EditItemWindow(this, node);
    // The closing signal clears the pointer, so the next request makes a new dialog instead of
    // using one about to be deleted.
    connect(
        editItemWindow, &EditItemWindow::windowClosed, this, &TopologyWindow::delEditItemWindow);
    connect(editItemWindow, &EditItemWindow::updateGraphics, this, &TopologyWindow::updateGraphics);
    editItemWindow->show();
}

void TopologyWindow::editLine()
{
    const QList<QGraphicsItem *> selection = scene->selectedItems();
    if (selection.isEmpty() || selection.constFirst()->type() != Arrow::Type)
        return;
    auto *link = static_cast<Arrow *>(selection.constFirst());
    if (editLineWindow) {
        // Closing only hides this dialog. setLink then writes over all its fields, unconfirmed
        // edits included, before it is shown again.
        editLineWindow->close();
        editLineWindow->setLink(link);
        editLineWindow->show();
        return;
    }
    // Without a parent nothing else deletes this dialog, so the destructor does.
    editLineWindow = new EditLineWindow(nullptr, link);
    // A window without a parent: left open, it must not keep the program
    // running once the main window has closed.
    editLineWindow->setAttribute(Qt::WA_QuitOnClose, false);
    connect(editLineWindow, &EditLineWindow::updateGraphics, this, &TopologyWindow::updateGraphics);
    editLineWindow->show();
}

void TopologyWindow::delEditItemWindow()
{
    // The signal comes from inside the dialog's own closeEvent, and the dialog still has code to
    // run after it, so the deletion waits for the event loop. The pointer is cleared at once, and
    // a new dialog can be opened before the old one is gone.
    if (editItemWindow)
        editItemWindow->deleteLater();
    editItemWindow = nullptr;
}

void TopologyWindow::autoLayout()
{
    DrawingDocument *document = scene->document();
    if (!document)
        return;
    // The layout and the centring below use this same list of nodes.
    const DrawingItems items = document->stackingOrder();
    document->moveNodes(autoLayoutMoves(items));
    // The laid-out drawing in the middle of the view.
    QRectF drawn;
    // Uniting with a null rectangle gives the other one, so the first node starts the area.
    // Without nodes it stays null and the view does not move.
    for (const DiagramItem *node : items.nodes)
        drawn |= node->sceneBoundingRect();
    if (!drawn.isNull())
        graphicsView->centerOn(drawn.center());
}

void TopologyWindow::editSelection()
{
    const QList<QGraphicsItem *> selection = scene->selectedItems();
    if (selection.isEmpty())
        return;
    // Sends Ctrl+E to the dialog that fits the first selected item, which is the item both of them
    // read as well.
    if (selection.constFirst()->type() == DiagramItem::Type)
        editItem();
    else if (selection.constFirst()->type() == Arrow::Type)
        editLine();
}

void TopologyWindow::currentFontChanged(const QFont & /*font*/)
{
    // The font passed in is not used, because handleFontChange reads the controls themselves.
    handleFontChange();
}

void TopologyWindow::fontSizeChanged(const QString & /*size*/)
{
    handleFontChange();
}

void TopologyWindow::handleFontChange()
{
    // The font is put together from all the controls every time, so changing one of them, such as
    // italic, keeps the family, size and other styles.
    QFont font = fontCombo->currentFont();
    // A size that is not a number leaves the family's own size.
    const int pointSize = fontSizeCombo->currentText().toInt();
    // Text that is not a number converts to 0, and a point size must be above 0.
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setWeight(boldAction->isChecked() ? QFont::Bold : QFont::Normal);
    font.setItalic(italicAction->isChecked());
    font.setUnderline(underlineAction->isChecked());
    scene->setLabelFont(font);
}

void TopologyWindow::sceneScaleChanged(const QString &scale)
{
    // "75%" is cut before the sign and gives 0.75. Without a sign the index is -1, for which
    // left() returns the whole text.
    const double newScale = scale.left(scale.indexOf(QLatin1Char('%'))).toDouble() / 100.0;
    const QTransform oldMatrix = graphicsView->transform();
    // Scaling multiplies what is there: 150% on top of 50% would give 75%, so the old scale is
    // removed first.
    graphicsView->resetTransform();
    graphicsView->translate(oldMatrix.dx(), oldMatrix.dy());
    graphicsView->scale(newScale, newScale);
}

void TopologyWindow::textColorChanged()
{
    // The menu stores the chosen action in textAction before it calls this, so the icon and the
    // scene both get the new colour.
    fontColorToolButton->setIcon(createColorToolButtonIcon(
        QStringLiteral(":/images/textpointer.png"), qvariant_cast<QColor>(textAction->data())));
    textButtonTriggered();
}

void TopologyWindow::lineColorChanged()
{
    // As with the text colour, lineAction already holds the new choice here.
    lineColorToolButton->setIcon(createColorToolButtonIcon(
        QStringLiteral(":/images/linecolor.png"), qvariant_cast<QColor>(lineAction->data())));
    lineButtonTriggered();
}

void TopologyWindow::textButtonTriggered()
{
    // Also runs on a click on the button itself, which applies the last chosen colour again
    // without opening the menu.
    scene->setTextColor(qvariant_cast<QColor>(textAction->data()));
}

void TopologyWindow::lineButtonTriggered()
{
    // The colour travels as the action's data, put there by createColorMenu.
    scene->setLineColor(qvariant_cast<QColor>(lineAction->data()));
}

void TopologyWindow::createActions()
{
    deleteAction = makeAction(QStringLiteral(":/images/delete.png"), QStringLiteral("删除"), this);
    deleteAction->setShortcut(QKeySequence(QStringLiteral("Delete")));
    deleteAction->setStatusTip(QStringLiteral("删除拓扑节点"));
    connect(deleteAction, &QAction::triggered, this, &TopologyWindow::deleteItem);

    // Enabled only while inserting, so that Esc otherwise reaches whatever
    // has the focus.
    leaveInsertAction = new QAction(this);
    leaveInsertAction->setShortcut(QKeySequence(Qt::Key_Escape));
    leaveInsertAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    leaveInsertAction->setEnabled(false);
    // This action is in no menu or tool bar, so its shortcut works only because the window itself
    // holds it.
    addAction(leaveInsertAction);
    connect(leaveInsertAction, &QAction::triggered, this, &TopologyWindow::leaveInsertMode);

    toFrontAction
        = makeAction(QStringLiteral(":/images/bringtofront.png"), QStringLiteral("置于顶层"), this);
    toFrontAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    toFrontAction->setStatusTip(QStringLiteral("将拓扑节点置于顶层"));
    connect(toFrontAction, &QAction::triggered, this, &TopologyWindow::bringToFront);

    sendBackAction
        = makeAction(QStringLiteral(":/images/sendtoback.png"), QStringLiteral("置于底层"), this);
    sendBackAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    sendBackAction->setStatusTip(QStringLiteral("将拓扑节点置于底层"));
    connect(sendBackAction, &QAction::triggered, this, &TopologyWindow::sendToBack);

    boldAction = makeAction(QStringLiteral(":/images/bold.png"), QStringLiteral("Bold"), this);
    boldAction->setCheckable(true);
    boldAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    // The checked state has already changed when triggered arrives, so handleFontChange reads the
    // new one. The same holds for italic and underline.
    connect(boldAction, &QAction::triggered, this, &TopologyWindow::handleFontChange);

    italicAction
        = makeAction(QStringLiteral(":/images/italic.png"), QStringLiteral("Italic"), this);
    italicAction->setCheckable(true);
    italicAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+I")));
    connect(italicAction, &QAction::triggered, this, &TopologyWindow::handleFontChange);

    underlineAction
        = makeAction(QStringLiteral(":/images/underline.png"), QStringLiteral("Underline"), this);
    underlineAction->setCheckable(true);
    underlineAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+U")));
    connect(underlineAction, &QAction::triggered, this, &TopologyWindow::handleFontChange);

    // The window's shortcuts reach it through its children (the view has the
    // focus), not only through the tool bars that show them.
    addActions(
        {deleteAction, toFrontAction, sendBackAction, boldAction, italicAction, underlineAction});

    myAutoLayoutAction = new QAction(QStringLiteral("自动布局"), this);
    myAutoLayoutAction->setStatusTip(QStringLiteral("按网络结构自动排列全部拓扑节点"));
    connect(myAutoLayoutAction, &QAction::triggered, this, &TopologyWindow::autoLayout);
}

void TopologyWindow::createToolBox()
{
    buttonGroup = new QButtonGroup(this);
    // An exclusive group would not let its checked button be switched off, and here no button is
    // checked while nothing is being inserted.
    buttonGroup->setExclusive(false);
    connect(buttonGroup,
            QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked),
            this,
            &TopologyWindow::buttonGroupClicked);
    auto *layout = new QGridLayout;
    // createCellWidget adds its button to buttonGroup, so the group must exist by now.
    layout->addWidget(createCellWidget(QStringLiteral("终端"), DiagramItem::Host), 0, 0);
    layout->addWidget(createCellWidget(QStringLiteral("交换机"), DiagramItem::Switch), 0, 1);
    // The stretch lies on an empty row and column, which take the spare room and keep the cells
    // together at the top left.
    layout->setRowStretch(3, 10);
    layout->setColumnStretch(2, 10);
    auto *itemWidget = new QWidget;
    itemWidget->setLayout(layout);

    // Made before its cells, which add their buttons to it.
    backgroundButtonGroup = new QButtonGroup(this);
    connect(backgroundButtonGroup,
            QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked),
            this,
            &TopologyWindow::backgroundButtonGroupClicked);
    auto *backgroundLayout = new QGridLayout;
    backgroundLayout->addWidget(
        createBackgroundCellWidget(BlueGrid, QStringLiteral(":/images/background1.png")), 0, 0);
    backgroundLayout->addWidget(
        createBackgroundCellWidget(WhiteGrid, QStringLiteral(":/images/background2.png")), 0, 1);
    backgroundLayout->addWidget(
        createBackgroundCellWidget(GreyGrid, QStringLiteral(":/images/background3.png")), 1, 0);
    backgroundLayout->addWidget(
        createBackgroundCellWidget(NoGrid, QStringLiteral(":/images/background4.png")), 1, 1);
    backgroundLayout->setRowStretch(2, 10);
    backgroundLayout->setColumnStretch(2, 10);
    auto *backgroundWidget = new QWidget;
    backgroundWidget->setLayout(backgroundLayout);

    toolBox = new QToolBox;
    // The size hint is the greatest width, so spare room goes to the view beside it. The height
    // hint is ignored and the box takes what height there is.
    toolBox->setSizePolicy(QSizePolicy(QSizePolicy::Maximum, QSizePolicy::Ignored));
    toolBox->setMinimumWidth(itemWidget->sizeHint().width());
    toolBox->addItem(itemWidget, QStringLiteral("网络组件"));
    toolBox->addItem(backgroundWidget, QStringLiteral("背景"));
}

void TopologyWindow::createMenus()
{
    editItemAction = new QAction(QIcon(QStringLiteral(":/icons/fugue/edit-signiture.png")),
                                 QStringLiteral("编辑节点"),
                                 this);
    editItemAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    editItemAction->setShortcutContext(Qt::WidgetShortcut);
    connect(editItemAction, &QAction::triggered, this, &TopologyWindow::editItem);

    editLineAction = new QAction(QIcon(QStringLiteral(":/icons/fugue/edit-signiture.png")),
                                 QStringLiteral("编辑链路"),
                                 this);
    editLineAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    editLineAction->setShortcutContext(Qt::WidgetShortcut);
    connect(editLineAction, &QAction::triggered, this, &TopologyWindow::editLine);

    // Ctrl+E shown in the context menus acts only there, while the menu is
    // open; in the editor it is this one shortcut for whichever item comes
    // first in the selection. The menus have no parent, so that an open menu
    // does not count as a child of this window and the two never compete.
    editSelectionAction = new QAction(this);
    editSelectionAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    editSelectionAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(editSelectionAction, &QAction::triggered, this, &TopologyWindow::editSelection);
    // Like the Esc action, this one is shown nowhere and needs the window to hold it for its
    // shortcut to work.
    addAction(editSelectionAction);

    itemMenu = new QMenu;
    itemMenu->addAction(editItemAction);
    // The same delete action serves both menus, the tool bar and the window, so enabling or
    // changing it affects all of them.
    itemMenu->addAction(deleteAction);

    linkMenu = new QMenu;
    linkMenu->addAction(editLineAction);
    linkMenu->addAction(deleteAction);
}

void TopologyWindow::createToolbars()
{
    editToolBar = addToolBar(QStringLiteral("Edit"));
    editToolBar->addAction(deleteAction);
    editToolBar->addAction(toFrontAction);
    editToolBar->addAction(sendBackAction);
    editToolBar->addAction(myAutoLayoutAction);

    fontCombo = new QFontComboBox;
    connect(
        fontCombo, &QFontComboBox::currentFontChanged, this, &TopologyWindow::currentFontChanged);

    fontSizeCombo = new QComboBox;
    fontSizeCombo->setEditable(true);
    // Offers the even sizes from 8 to 28.
    for (int size = 8; size < 30; size += 2)
        fontSizeCombo->addItem(QString::number(size));
    // Sizes outside the list can be typed, from 2 to 64. On Enter the combo box adds a new size to
    // its list and selects it, and that change of index applies the size.
    fontSizeCombo->setValidator(new QIntValidator(2, 64, fontSizeCombo));
    // A typed size counts once it is entered, not at every key.
    connect(fontSizeCombo,
            QOverload<int>::of(&QComboBox::currentIndexChanged),
            this,
            [this](int index) { fontSizeChanged(fontSizeCombo->itemText(index)); });

    fontToolBar = addToolBar(QStringLiteral("Font"));
    fontToolBar->addWidget(fontCombo);
    fontToolBar->addWidget(fontSizeCombo);
    fontToolBar->addAction(boldAction);
    fontToolBar->addAction(italicAction);
    fontToolBar->addAction(underlineAction);

    fontColorToolButton = new QToolButton;
    // The arrow beside the button opens the colours, while the button itself sends clicked.
    fontColorToolButton->setPopupMode(QToolButton::MenuButtonPopup);
    // createColorMenu also points textAction at the default colour's action, so a click before any
    // choice already finds a colour.
    fontColorToolButton->setMenu(
        createColorMenu(textAction, &TopologyWindow::textColorChanged, Qt::black));
    fontColorToolButton->setIcon(
        createColorToolButtonIcon(QStringLiteral(":/images/textpointer.png"), Qt::black));
    connect(fontColorToolButton, &QToolButton::clicked, this, &TopologyWindow::textButtonTriggered);

    lineColorToolButton = new QToolButton;
    lineColorToolButton->setPopupMode(QToolButton::MenuButtonPopup);
    // Fills lineAction in the same way, which must happen before the button can be clicked.
    lineColorToolButton->setMenu(
        createColorMenu(lineAction, &TopologyWindow::lineColorChanged, Qt::black));
    lineColorToolButton->setIcon(
        createColorToolButtonIcon(QStringLiteral(":/images/linecolor.png"), Qt::black));
    connect(lineColorToolButton, &QToolButton::clicked, this, &TopologyWindow::lineButtonTriggered);

    colorToolBar = addToolBar(QStringLiteral("Color"));
    colorToolBar->addWidget(fontColorToolButton);
    colorToolBar->addWidget(lineColorToolButton);

    auto *pointerButton = new QToolButton;
    pointerButton->setCheckable(true);
    pointerButton->setChecked(true);
    pointerButton->setIcon(QIcon(QStringLiteral(":/images/pointer.png")));
    auto *linePointerButton = new QToolButton;
    linePointerButton->setCheckable(true);
    linePointerButton->setIcon(QIcon(QStringLiteral(":/images/linepointer.png")));

    // Left exclusive, unlike the group of node kinds, so one pointer stays checked. The ids are
    // the scene modes that pointerGroupClicked reads back.
    pointerTypeGroup = new QButtonGroup(this);
    pointerTypeGroup->addButton(pointerButton, int(DiagramScene::MoveItem));
    pointerTypeGroup->addButton(linePointerButton, int(DiagramScene::InsertLink));
    connect(pointerTypeGroup,
            QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked),
            this,
            &TopologyWindow::pointerGroupClicked);

    sceneScaleCombo = new QComboBox;
    sceneScaleCombo->addItems({QStringLiteral("50%"),
                               QStringLiteral("75%"),
                               QStringLiteral("100%"),
                               QStringLiteral("125%"),
                               QStringLiteral("150%")});
    // Set before the signal is connected, because sceneScaleChanged uses the view and the
    // constructor has not made it yet.
    sceneScaleCombo->setCurrentIndex(2);
    connect(
        sceneScaleCombo, &QComboBox::currentTextChanged, this, &TopologyWindow::sceneScaleChanged);

    pointerToolbar = addToolBar(QStringLiteral("Pointer type"));
    pointerToolbar->addWidget(pointerButton);
    pointerToolbar->addWidget(linePointerButton);
    pointerToolbar->addWidget(sceneScaleCombo);
}

QWidget *TopologyWindow::createCellWidget(const QString &text, DiagramItem::DiagramType type)
{
    // A node of the kind is made only for its icon.
    const DiagramItem item(type, nullptr);
    auto *button = new QToolButton;
    button->setIcon(QIcon(item.pixmap()));
    button->setIconSize(QSize(50, 50));
    button->setCheckable(true);
    // The kind is the button's id, by which a click finds the kind and itemInserted finds the
    // button.
    buttonGroup->addButton(button, int(type));

    auto *layout = new QGridLayout;
    layout->addWidget(button, 0, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(text), 1, 0, Qt::AlignCenter);
    auto *widget = new QWidget;
    widget->setLayout(layout);
    return widget;
}

QWidget *TopologyWindow::createBackgroundCellWidget(const QString &text, const QString &image)
{
    auto *button = new QToolButton;
    // A tool button shows only its icon by default; its text serves as the key that
    // backgroundButtonGroupClicked compares, and the label below shows the name.
    button->setText(text);
    button->setIcon(QIcon(image));
    button->setIconSize(QSize(50, 50));
    button->setCheckable(true);
    backgroundButtonGroup->addButton(button);

    auto *layout = new QGridLayout;
    layout->addWidget(button, 0, 0, Qt::AlignHCenter);
    layout->addWidget(new QLabel(text), 1, 0, Qt::AlignCenter);
    auto *widget = new QWidget;
    widget->setLayout(layout);
    return widget;
}

// Makes a menu of colours in which `current` follows the last chosen action and `changed` is
// called after each choice.
QMenu *TopologyWindow::createColorMenu(QAction *&current,
                                       void (TopologyWindow::*changed)(),
                                       QColor defaultColor)
{
    const QList<QPair<QColor, QString>> colors = {
        {Qt::black, QStringLiteral("黑色")},
        {Qt::red, QStringLiteral("红色")},
        {Qt::blue, QStringLiteral("蓝色")},
        {Qt::yellow, QStringLiteral("黄色")},
    };
    auto *colorMenu = new QMenu(this);
    for (const auto &entry : colors) {
        QAction *action = new QAction(entry.second, colorMenu);
        action->setData(entry.first);
        action->setIcon(createColorIcon(entry.first));
        // `current` is captured by reference and written long after this method returns, so it
        // must be a member of the window and not a local variable. It is set before the call,
        // since the called method reads the colour from it.
        connect(action, &QAction::triggered, this, [this, action, &current, changed] {
            current = action;
            (this->*changed)();
        });
        colorMenu->addAction(action);
        // The default must be one of the colours listed above, or `current` would be left as it
        // was.
        if (entry.first == defaultColor) {
            colorMenu->setDefaultAction(action);
            current = action;
        }
    }
    return colorMenu;
}

QIcon TopologyWindow::createColorToolButtonIcon(const QString &image, QColor color)
{
    QPixmap pixmap(50, 80);
    // A new pixmap has undefined contents, so the parts that nothing is drawn on must be cleared.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    const QPixmap picture(image);
    // 42 pixels wide with 4 on either side centres the picture in the 50 of the pixmap.
    const QRect target(4, 0, 42, 43);
    const QRect source(0, 0, 42, 43);
    // The bar begins at 60 and is cut off at the pixmap's height of 80, which leaves a strip 20
    // pixels high under the picture.
    painter.fillRect(QRect(0, 60, 50, 80), color);
    painter.drawPixmap(target, picture, source);
    return QIcon(pixmap);
}

QIcon TopologyWindow::createColorIcon(QColor color)
{
    QPixmap pixmap(20, 20);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    // Covers the whole pixmap, so it needs no clearing beforehand.
    painter.fillRect(QRect(0, 0, 20, 20), color);
    return QIcon(pixmap);
}

void TopologyWindow::leaveInsertMode()
{
    // Esc and a second click on a kind both come here, so every kind's button is unchecked without
    // asking which one was on.
    const QList<QAbstractButton *> buttons = buttonGroup->buttons();
    for (QAbstractButton *button : buttons)
        button->setChecked(false);
    // Checking the button by code sends no click, so the mode is set separately below.
    pointerTypeGroup->button(int(DiagramScene::MoveItem))->setChecked(true);
    setSceneMode(DiagramScene::MoveItem);
}

void TopologyWindow::setSceneMode(DiagramScene::Mode mode)
{
    scene->setMode(mode);
    // Both inserting nodes and drawing links count, so Esc leaves either of them.
    leaveInsertAction->setEnabled(mode != DiagramScene::MoveItem);
    // Tolerates a call made before the view exists; the scene and the Esc action must be there
    // already.
    if (graphicsView) {
        // Dragging selects with a rubber band in move mode alone; in the other modes the view
        // starts no drag of its own.
        graphicsView->setDragMode(mode == DiagramScene::MoveItem ? QGraphicsView::RubberBandDrag
                                                                 : QGraphicsView::NoDrag);
    }
}
