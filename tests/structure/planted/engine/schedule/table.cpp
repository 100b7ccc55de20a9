#include "schedule/table.h"
#include "io/reader.h"
#include <preprocess/model.h>
