#pragma once

// The gate control list export that vivivu-gcl and vivivu-plan --gcl share:
// the options that say what to write and where, and the writing of the
// working directory's plan as gate control lists.

#include "gcl/gclfiles.h"
#include "gcl/gcloptions.h"
#include "gcl/interfacemap.h"

#include <iostream>
#include <optional>
#include <string>

struct GclTarget
{
    std::optional<vivivu::GclFormat> format; // none: by the extension of OUT
    std::string given;                       // OUT as on the command line
    std::string out;                         // absolute, or empty
    std::string perNode;                     // absolute, or empty
    vivivu::GclOptions options;
    vivivu::InterfaceMap interfaces;
    bool optionGiven = false; // any of the options below was given

    bool requested() const { return !out.empty() || !perNode.empty(); }
};

enum class GclArgument { NotOurs, Taken, Invalid };

// Takes the option at argv[i] (and its value, advancing i) when it is one of
// the export's: --format, --tt-class, --classes, --guard-band, --base-time,
// --max-entries, --min-interval, --max-interval, --tick, --interfaces,
// --per-node. Invalid, with a message on stderr naming `program`, for a bad
// value. Call it before the program changes its directory.
GclArgument parseGclArgument(const char *program, int argc, char **argv, int &i, GclTarget &target);

// Takes OUT; false with a message when it cannot be resolved.
bool setGclOut(const char *program, const std::string &out, GclTarget &target);

// After all arguments: the format known (given, or by OUT's extension), the
// options going together. False with a message on stderr otherwise.
bool finishGclTarget(const char *program, GclTarget &target);

// The options' lines of the programs' usage texts.
extern const char *const GclOptionsUsage;

// Writes the gate control lists of OutputXML/vsk_output.xml and
// ResourceXML/vsk_input.xml of the current directory, then prints one line to
// `out` (and the notes to stderr). Returns the exit status: 0; 2 when the plan
// or the input file is missing; 1 when either cannot be read or the lists are
// refused (the reason on stderr); 4 when a file cannot be written.
int exportGcl(const char *program, const GclTarget &target, std::ostream &out = std::cout);
