#pragma once

// What each result code of the two phases tells the user: the title and text
// of the message the desktop program shows, and an English gloss of the text
// for the command line. UTF-8.

namespace vivivu {

enum class Phase { Preprocessing, Planning };

struct ResultMessage
{
    const char *title;
    const char *text;
    const char *gloss;
};

// The message for a code of the phase; an empty text for a code that has none
// (preprocessing's success, or a code the phase never returns).
ResultMessage resultMessage(Phase phase, int code);

// The message of a phase that ran out of memory: the network is too large to
// plan on this machine.
ResultMessage outOfMemoryMessage(Phase phase);

} // namespace vivivu
