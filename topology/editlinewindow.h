#pragma once

// The property dialog of a link: its name, ports and bandwidth. The topology
// window makes one on first use and loads it again with each link it edits;
// between uses it is hidden. The link is not owned: when the scene announces
// that the link is going, the dialog forgets it and closes.

#include <QDialog>
#include <QMetaObject>

#include <memory>

class Arrow;

namespace Ui {
class EditLineWindow;
}

class EditLineWindow : public QDialog
{
    Q_OBJECT

public:
    EditLineWindow(QWidget *parent, Arrow *link);
    ~EditLineWindow() override;

    // Loads the link into the fields; a null link changes nothing.
    void setLink(Arrow *link);
    Arrow *link() const { return myLink; }

public slots:
    void confirmButtonClicked();

signals:
    void updateGraphics();

private:
    std::unique_ptr<Ui::EditLineWindow> ui;
    Arrow *myLink = nullptr;
    QMetaObject::Connection deletionGuard;
};
