#pragma once

// Cut, copy and paste of nodes in the drawing through the system clipboard.
// A copy holds the selected nodes and the links between them; a paste puts
// fresh copies on the scene as one step of the document, named apart from
// every node there, selected, and placed under the pointer when it is over
// the view, otherwise 20 px further than the last paste of the same copy.
// Virtual links and flows are not copied.

#include <QObject>

#include <functional>

class DiagramScene;
class QGraphicsView;

class DrawingClipboard : public QObject
{
    Q_OBJECT

public:
    DrawingClipboard(DiagramScene &scene, QGraphicsView &view, QObject *parent = nullptr);

    // False when no node is selected.
    bool copy();
    // The copy, then the document's deletion of the selected nodes with
    // their links; `deleteSelection` shows any refusal.
    void cut(const std::function<void()> &deleteSelection);
    void paste();

private:
    DiagramScene &scene;
    QGraphicsView &view;
    // How many times the copy on the clipboard has been pasted at an offset.
    int offsetPastes = 0;
};
