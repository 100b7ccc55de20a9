#pragma once

// The end of what a command-line program prints on stdout. What it printed
// reaches the file or pipe only when stdout is flushed, and a full disk or a
// closed stdout shows only then, so the programs flush it before they exit and
// tell their caller when their output was lost.

// Flushes stdout and returns `status` when all that was printed was written.
// Otherwise says so on stderr, naming `program`, and returns 4 (a file could
// not be written) in place of a 0; a failure's own status stays, since it
// says more about the run than the lost output.
int finishStandardOutput(const char *program, int status);

// Holds what the program prints in memory until finishStandardOutput (up to a
// mebibyte), so that a write that fails does so at that flush, with its
// reason, rather than in the middle of the output where the reason is lost.
// Called first, before anything is printed.
void holdStandardOutput();
