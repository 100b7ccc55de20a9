/*
 * Keeps the one process-wide sink in a function-local static, so it exists, empty, before
 * whichever call comes first.
 */
#include "core/tracesink.h"

namespace vivivu {

namespace {
TraceSink &currentSink()
{
    static TraceSink sink;
    return sink;
}
} // namespace

void setTraceSink(TraceSink sink)
{
    currentSink() = std::move(sink);
}

bool traceEnabled()
{
    return static_cast<bool>(currentSink());
}

void traceLine(const std::string &line)
{
    if (const TraceSink &sink = currentSink())
        sink(line);
}

} // namespace vivivu
