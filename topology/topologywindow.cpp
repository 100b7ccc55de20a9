#include "topologywindow.h"

TopologyWindow::TopologyWindow(QWidget *parent)
    : QMainWindow(parent)
{}
