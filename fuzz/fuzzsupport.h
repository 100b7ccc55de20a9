#pragma once

// What the fuzz targets share: a working directory of their own, made current
// once, the working files written from the fuzzer's bytes, and the checks that
// every run must pass whatever the bytes (a documented result code, a plan
// that reads back).

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// The most stream instances a network the fuzzers plan may have. A network of
// thousands (a cycle that a period like 8010 us stretches) takes the sanitized
// planners seconds and most of the fuzzer's memory; such networks are the
// generated fixtures' part, the fuzzer's are the small ones.
constexpr size_t MostPlannedInstances = 2000;

// Makes a fresh temporary directory current; call once, from
// LLVMFuzzerInitialize.
void enterWorkingDirectory();

// Replaces a working file (relative path) with the bytes; removes the
// intermediate and plan files of the previous run.
void writeWorkingFile(const std::string &relative, const uint8_t *data, size_t size);

// Aborts, so that the fuzzer keeps the input, when the check fails.
void require(bool condition, const char *what);

// A result code the engine documents: 0, -1, -2, -3 or -4.
bool documented(int code);

// Plans the intermediate file of the working directory with both planners,
// checks their result codes and that a written plan reads back, and, for a
// small network, that the conflict-resolution planner gives the plan of the
// plain reference planner; first, that the file read piece by piece gives
// what it gives read whole.
void planWithBothPlanners();

} // namespace fuzz
