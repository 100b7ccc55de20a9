#pragma once

// The file work every planning run of a network has to do, done with tinyxml2
// alone: parse the input file, write an intermediate file of the same shape and
// size as preprocessing writes, read it back, and write a plan file of the plan
// format. Both output files are streamed with tinyxml2's printer in blocks
// through the replacing writer the engine uses, never built as documents. No planner can be faster
// than this floor: it finds names and links in hash maps, narrows no window and takes the window
// starts as slots.

#include <string>

namespace vivivu::bench {

struct FloorTimes
{
    double parseInput = 0; // seconds
    double writeHs = 0;
    double readHs = 0;
    double writePlan = 0;

    double total() const { return parseInput + writeHs + readHs + writePlan; }
};

// Works in the current directory: reads ResourceXML/vsk_input.xml, writes
// FloorXML/vsk_hs.xml and FloorXML/vsk_output.xml. False with *error when a
// file cannot be read or written.
bool runFileFloor(FloorTimes &times, std::string *error);

} // namespace vivivu::bench
