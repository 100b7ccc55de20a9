/*
 * Runs a piece of work in a forked child and hands its result back as raw bytes. The parent reads
 * the report from a pipe first, then collects the exit status and resource usage. The caller's
 * buffer is filled only if the full report arrived and the child exited with 0; otherwise the
 * status carries a failure text.
 */
#include "childprocess.h"

#include <cerrno>
#include <csignal>
#include <fstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace vivivu::bench {

namespace {

// A pipe may accept only part of the bytes, so each pass continues where the last write stopped.
bool writeAll(int fd, const char *bytes, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= size_t(n);
    }
    return true;
}

size_t readAll(int fd, char *bytes, size_t size)
{
    size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, bytes + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    return got;
}

} // namespace

ChildStatus runInChild(const std::string &directory,
                       unsigned timeoutSeconds,
                       void *report,
                       size_t size,
                       const std::function<void(void *report)> &work)
{
    ChildStatus status;
    int fds[2];
    if (pipe(fds) != 0) {
        status.failure = std::string("pipe: ") + std::strerror(errno);
        return status;
    }
    // Output still buffered here would be copied into the child by fork and could then be written
    // twice.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        status.failure = std::string("fork: ") + std::strerror(errno);
        close(fds[0]);
        close(fds[1]);
        return status;
    }
    if (pid == 0) {
        close(fds[0]);
        // The default action of SIGALRM ends the child.
        alarm(timeoutSeconds);
        if (chdir(directory.c_str()) != 0)
            _exit(1);
        std::vector<char> made(size);
        work(made.data());
        _exit(writeAll(fds[1], made.data(), size) ? 0 : 1);
    }

    // While the parent holds this write end, read would never see end of file after a child that
    // died early.
    close(fds[1]);
    std::vector<char> received(size);
    // Reading has to come before waiting: a report larger than the pipe's capacity blocks the
    // child until someone reads.
    const size_t got = readAll(fds[0], received.data(), size);
    close(fds[0]);

    int wstatus = 0;
    rusage usage{};
    while (wait4(pid, &wstatus, 0, &usage) < 0 && errno == EINTR) {
    }
    status.peakKb = usage.ru_maxrss;
    if (WIFSIGNALED(wstatus)) {
        const int sig = WTERMSIG(wstatus);
        status.failure = sig == SIGALRM ? "timeout" : std::string("signal ") + strsignal(sig);
    } else if (got != size || !WIFEXITED(wstatus) || WEXITSTATUS(wstatus) != 0) {
        status.failure = "no report";
    } else {
        std::memcpy(report, received.data(), size);
        status.finished = true;
    }
    return status;
}

long currentRssKb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        // Skips the rest of the line, so that the next word read is again a key.
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

} // namespace vivivu::bench
