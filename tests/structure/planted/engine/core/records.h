#pragma once

#include "core/records.h"
#include "plan/planner.h"

#include <vector>
