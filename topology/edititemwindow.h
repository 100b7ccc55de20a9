#pragma once

// The property dialog of one node: shows its texts and hands the edited ones
// to the scene's document on confirmation. Non-modal; the topology window opens at most one and
// deletes it once it has announced its closing. The node is not owned: when
// the scene announces that the node is going, the dialog lets go of it and
// closes.

#include <QDialog>
#include <QMetaObject>

#include <memory>

class DiagramItem;

namespace Ui {
class EditItemWindow;
}

class EditItemWindow : public QDialog
{
    Q_OBJECT

public:
    EditItemWindow(QWidget *parent, DiagramItem *node);
    ~EditItemWindow() override;

    void setNode(DiagramItem *node);
    DiagramItem *node() const { return myNode; }

public slots:
    void confirmButtonClicked();
    // Esc closes like the window frame does, so windowClosed always comes.
    void reject() override;

signals:
    void windowClosed();
    void updateGraphics();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<Ui::EditItemWindow> ui;
    DiagramItem *myNode = nullptr;
    QMetaObject::Connection deletionGuard;
};
