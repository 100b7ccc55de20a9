#include "listform.h"
#include "ui_listform.h"
