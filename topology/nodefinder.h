#pragma once

// 查找节点: a search box over the drawing. Typing selects the first node whose
// name contains the text (letter case aside) and brings it into view; Enter
// goes on to the next, after the last back to the first; Esc closes the box.
// Nodes are searched in the order of their identifiers.

#include <QList>
#include <QObject>
#include <QString>

class DiagramItem;
class DiagramScene;
class QLineEdit;
class QToolBar;

// The first node after `after` in `nodes` (from the start when `after` is
// null or not among them) whose name contains `text`, wrapping round; null
// when none does or the text is empty.
DiagramItem *
nextNodeNamed(const QList<DiagramItem *> &nodes, const QString &text, const DiagramItem *after);

class NodeFinder : public QObject
{
    Q_OBJECT

public:
    // The box lives in `bar`, which is shown while the search is open.
    NodeFinder(DiagramScene &scene, QToolBar &bar, QObject *parent = nullptr);

    QLineEdit *searchBox() const { return box; }
    // Shows the box with its text selected and the focus in it.
    void open();

signals:
    // A node found; the window brings it into view.
    void found(DiagramItem *node);
    void closed();

private:
    // From the first node, or on from the last found.
    void search(bool goOn);
    void close();

    DiagramScene &scene;
    QToolBar &bar;
    QLineEdit *box;
    // The node found last, to go on from; only compared, never followed, so
    // it may have left the drawing since.
    const DiagramItem *lastFound = nullptr;
};
