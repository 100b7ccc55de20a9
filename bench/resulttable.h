#pragma once

// Prints the benchmark's figures as Markdown tables.

#include "measurements.h"

#include <ostream>
#include <string>
#include <vector>

namespace vivivu::bench {

struct NamedResult
{
    std::string name;
    CaseResult result;
};

// One row per network: size, both phases, the floor and peak memory; then the
// reasons of the runs that did not succeed.
void printResultTable(std::ostream &out, const std::vector<NamedResult> &results);

// The floor's parts and the sizes of the two intermediate files.
void printFloorTable(std::ostream &out, const std::vector<NamedResult> &results);

} // namespace vivivu::bench
