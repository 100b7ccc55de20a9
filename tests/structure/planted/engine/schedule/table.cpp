#include <preprocess/model.h>
#include "io/reader.h"
#include "schedule/table.h"
