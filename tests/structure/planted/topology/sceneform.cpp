#include "sceneform.h"
#include "ui_sceneform.h"
