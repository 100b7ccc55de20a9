#pragma once

// The scheduling engine's two phases in the driver's form: each call makes a
// fresh engine object, runs it over the working files and drops it.

#include "planningdriver.h"

PlanningPhases enginePhases();
