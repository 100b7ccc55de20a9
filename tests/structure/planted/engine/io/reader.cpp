#include "../plan/planner.h"
#include "core/records.h"
