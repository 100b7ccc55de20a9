#include "standardoutput.h"

#include "core/resultcodes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

int finishStandardOutput(const char *program, int status)
{
    // std::cout writes through stdout's buffer: a write that failed before
    // leaves its error on the stream or on stdout, one that fails now on both.
    errno = 0;
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && !std::ferror(stdout) && std::cout.good())
        return status;
    std::cerr << program << ": cannot write to the standard output";
    if (error != 0)
        std::cerr << ": " << std::strerror(error);
    std::cerr << '\n';
    return status == 0 ? -vivivu::WriteError : status;
}

void holdStandardOutput()
{
    // A buffer of its own: given none, the C library picks the size itself.
    static char buffer[1 << 20];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
}
