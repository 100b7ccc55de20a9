#pragma once

// The settings a network is planned with, kept beside its drawing, virtual
// links and flows: in the input file the editor writes and in the project
// file, each only where it differs from its default.

#include "core/ttrecords.h"

#include <QtGlobal>

struct PlanningSettings
{
    // The slots' length in microseconds, from 1 to 1,000,000.
    quint32 slotLength = vivivu::SlotLength;

    bool operator==(const PlanningSettings &o) const { return slotLength == o.slotLength; }
    bool operator!=(const PlanningSettings &o) const { return !(*this == o); }
    bool isDefault() const { return *this == PlanningSettings(); }
};
