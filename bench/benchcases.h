#pragma once

// The networks the benchmark measures. Each case is a network shape (topology,
// load per host, multicast share, periods, windows) scaled to a number of
// stream instances: hosts grow with the flows, so the load per port stays the
// same across the sizes of one shape.

#include "networkgenerator.h"

#include <string>
#include <vector>

namespace vivivu::bench {

struct BenchCase
{
    std::string name;
    netgen::NetworkSpec spec;
};

// The quick default set: a few hundred to about ten thousand instances.
std::vector<BenchCase> quickCases();
// The sweep: doubling series up to 32,000 instances and crowded networks of
// 30,000 to 40,000.
std::vector<BenchCase> largeCases();

} // namespace vivivu::bench
