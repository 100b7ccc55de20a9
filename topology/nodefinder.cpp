/*
 * Searches the scene's nodes by name from a box in a tool bar, and selects and announces the
 * match. Typing starts from the first node, Enter goes on after the last match. Closing hides the
 * bar and keeps the text, which opening selects for typing over.
 */
#include "nodefinder.h"

#include "diagramitem.h"
#include "diagramscene.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>

DiagramItem *
nextNodeNamed(const QList<DiagramItem *> &nodes, const QString &text, const DiagramItem *after)
{
    if (text.isEmpty() || nodes.isEmpty())
        return nullptr;
    // A null or unknown `after` gives -1 and so a start at 0. With three nodes and `after` the
    // last, the start is 3 and the order 0, 1, 2; `after` itself is tried last, so a sole match is
    // found again.
    const int start = nodes.indexOf(const_cast<DiagramItem *>(after)) + 1;
    for (int k = 0; k < nodes.size(); ++k) {
        DiagramItem *node = nodes.at((start + k) % nodes.size());
        if (node->nodeName.contains(text, Qt::CaseInsensitive))
            return node;
    }
    return nullptr;
}

NodeFinder::NodeFinder(DiagramScene &scene, QToolBar &bar, QObject *parent)
    : QObject(parent)
    , scene(scene)
    , bar(bar)
    , box(new QLineEdit)
{
    box->setPlaceholderText(QStringLiteral("查找节点"));
    box->setClearButtonEnabled(true);
    box->setMaximumWidth(220);
    bar.addWidget(box);
    auto *closeAction = new QAction(QStringLiteral("关闭"), &bar);
    closeAction->setShortcut(QKeySequence(Qt::Key_Escape));
    // Esc closes the search while the focus is in the bar and is left alone elsewhere.
    closeAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(closeAction, &QAction::triggered, this, &NodeFinder::close);
    bar.addAction(closeAction);
    bar.hide();
    connect(box, &QLineEdit::textEdited, this, [this] { search(false); });
    connect(box, &QLineEdit::returnPressed, this, [this] { search(true); });
}

void NodeFinder::open()
{
    bar.show();
    box->setFocus(Qt::ShortcutFocusReason);
    box->selectAll();
}

void NodeFinder::search(bool goOn)
{
    DiagramItem *node
        = nextNodeNamed(scene.stackingOrder().nodes, box->text(), goOn ? lastFound : nullptr);
    // A text no node has shows in red.
    box->setStyleSheet(node || box->text().isEmpty() ? QString()
                                                     : QStringLiteral("color: #c00000;"));
    // Stored even when null, so that Enter after a failed search starts at the first node.
    lastFound = node;
    if (!node)
        return;
    scene.clearSelection();
    node->setSelected(true);
    emit found(node);
}

void NodeFinder::close()
{
    bar.hide();
    emit closed();
}
