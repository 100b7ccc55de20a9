#pragma once

// The topology editor: the main window's central area, where the network is
// drawn. A tool box of node kinds and canvas backgrounds on the left, the view
// of the scene on the right and four tool bars above them; the window turns
// its buttons and actions into calls on the scene and opens the node and link
// dialogs. The main window creates one without a parent and installs it as its
// central widget, which makes the main window its owner. The window owns the
// scene, the open node dialog and the link dialog, which it reuses.

#include "diagramitem.h"
#include "diagramscene.h"

#include <QMainWindow>
#include <QPointer>

class EditItemWindow;
class EditLineWindow;
class QAbstractButton;
class QAction;
class QButtonGroup;
class QComboBox;
class QFontComboBox;
class QGraphicsView;
class QMenu;
class QToolBar;
class QToolBox;
class QToolButton;

class TopologyWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit TopologyWindow(QWidget *parent = nullptr);
    ~TopologyWindow() override;

    QGraphicsView *view() const { return graphicsView; }
    // 自动布局, in the window's tool bar and the main window's 编辑 menu.
    QAction *autoLayoutAction() const { return myAutoLayoutAction; }

    // Scrolls the view to the node when it is not wholly in sight, centring
    // it; a null node or one of another scene leaves the view as it is.
    void revealNode(DiagramItem *node);

public slots:
    DiagramScene *getScence() const { return scene; }
    void updateGraphics();

    void buttonGroupClicked(QAbstractButton *button);
    void backgroundButtonGroupClicked(QAbstractButton *button);
    void pointerGroupClicked();
    void itemInserted(DiagramItem *item);

    void deleteItem();
    void bringToFront();
    void sendToBack();
    void editItem();
    void editLine();
    void delEditItemWindow();
    // Moves every node to its place in the automatic layout, as one step.
    void autoLayout();

    void currentFontChanged(const QFont &font);
    void fontSizeChanged(const QString &size);
    void handleFontChange();
    void sceneScaleChanged(const QString &scale);

    void textColorChanged();
    void lineColorChanged();
    void textButtonTriggered();
    void lineButtonTriggered();

private:
    void createActions();
    void createToolBox();
    void createMenus();
    void createToolbars();
    QWidget *createCellWidget(const QString &text, DiagramItem::DiagramType type);
    QWidget *createBackgroundCellWidget(const QString &text, const QString &image);
    QMenu *
    createColorMenu(QAction *&current, void (TopologyWindow::*changed)(), QColor defaultColor);
    QIcon createColorToolButtonIcon(const QString &image, QColor color);
    QIcon createColorIcon(QColor color);
    // The scene's mode, with the view's selection rectangle only where the
    // pointer moves items.
    void setSceneMode(DiagramScene::Mode mode);
    // Back to the pointer, no node button checked: a second click on the
    // checked node button, or Esc while inserting nodes or drawing links.
    void leaveInsertMode();
    // Ctrl+E: the node dialog or the link dialog for the first selected item.
    void editSelection();
    void stackSelection(bool toFront);

    DiagramScene *scene = nullptr;
    QGraphicsView *graphicsView = nullptr;
    QAction *leaveInsertAction = nullptr;

    QAction *deleteAction = nullptr;
    QAction *toFrontAction = nullptr;
    QAction *sendBackAction = nullptr;
    QAction *boldAction = nullptr;
    QAction *italicAction = nullptr;
    QAction *underlineAction = nullptr;
    QAction *editItemAction = nullptr;
    QAction *editLineAction = nullptr;
    QAction *editSelectionAction = nullptr;
    QAction *myAutoLayoutAction = nullptr;

    QMenu *itemMenu = nullptr;
    QMenu *linkMenu = nullptr;

    QToolBar *editToolBar = nullptr;
    QToolBar *fontToolBar = nullptr;
    QToolBar *colorToolBar = nullptr;
    QToolBar *pointerToolbar = nullptr;

    QComboBox *sceneScaleCombo = nullptr;
    QComboBox *fontSizeCombo = nullptr;
    QFontComboBox *fontCombo = nullptr;

    QToolBox *toolBox = nullptr;
    QButtonGroup *buttonGroup = nullptr;
    QButtonGroup *pointerTypeGroup = nullptr;
    QButtonGroup *backgroundButtonGroup = nullptr;
    QToolButton *fontColorToolButton = nullptr;
    QToolButton *lineColorToolButton = nullptr;
    QAction *textAction = nullptr;
    QAction *lineAction = nullptr;

    QPointer<EditItemWindow> editItemWindow;
    QPointer<EditLineWindow> editLineWindow;
};
