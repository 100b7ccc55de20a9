#pragma once

// The topology editor: the main window's central area, where the network is
// drawn. The main window creates one without a parent and installs it as its
// central widget, which makes the main window its owner.

#include <QMainWindow>

class TopologyWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit TopologyWindow(QWidget *parent = nullptr);
};
