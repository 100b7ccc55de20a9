#include "ui_listform.h"
#include "ui_missingform.h"
