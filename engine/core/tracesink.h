#pragma once

// The engine's diagnostic trace. A program attaches one sink (the desktop
// program routes it to the toolkit's debug output, the command-line planner to
// stderr); with no sink attached a trace call returns before formatting anything.
// Items of one line are separated by a single space.

#include <functional>
#include <sstream>
#include <string>

namespace vivivu {

using TraceSink = std::function<void(const std::string &line)>;

// Attaches a sink (or detaches it with an empty function). Not thread-safe: the
// engine runs on one thread.
void setTraceSink(TraceSink sink);
bool traceEnabled();
void traceLine(const std::string &line);

template<typename... Items>
void trace(const Items &...items)
{
    if (!traceEnabled())
        return;
    std::ostringstream out;
    const char *separator = "";
    ((out << separator << items, separator = " "), ...);
    traceLine(out.str());
}

} // namespace vivivu
