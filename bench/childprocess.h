#pragma once

// Runs one measurement in a forked child process, so that each starts from the
// same small process image and its peak memory can be read on its own. The
// child works in the given directory and sends a plain report back through a
// pipe.

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

namespace vivivu::bench {

struct ChildStatus
{
    bool finished = false; // false: killed, crashed or timed out
    std::string failure;   // why it did not finish
    long peakKb = 0;       // maximum resident set size of the child
};

template<typename Report>
struct ChildOutcome : ChildStatus
{
    Report report{};
};

// Forks; the child makes `directory` current, runs `work` on a report of
// `size` bytes and sends it back. A child still running after
// `timeoutSeconds` is ended. `report` holds what the child sent.
ChildStatus runInChild(const std::string &directory,
                       unsigned timeoutSeconds,
                       void *report,
                       size_t size,
                       const std::function<void(void *report)> &work);

template<typename Report>
ChildOutcome<Report> runInChild(const std::string &directory,
                                unsigned timeoutSeconds,
                                const std::function<Report()> &work)
{
    static_assert(std::is_trivially_copyable_v<Report>, "a report travels as bytes");
    ChildOutcome<Report> outcome;
    static_cast<ChildStatus &>(outcome)
        = runInChild(directory, timeoutSeconds, &outcome.report, sizeof(Report), [&](void *r) {
              const Report made = work();
              std::memcpy(r, &made, sizeof made);
          });
    return outcome;
}

// Copies a text into a fixed buffer of a report, cut to fit.
template<size_t N>
void setText(char (&buffer)[N], const std::string &text)
{
    const size_t n = std::min(N - 1, text.size());
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The resident set size of this process in kB, which every child starts with.
long currentRssKb();

} // namespace vivivu::bench
