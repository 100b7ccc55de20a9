/*
 * Writes JSON straight to the stream, with a stack of levels that records for each open container
 * whether it is inline and whether it is still empty. Keys, values and opening brackets all pass
 * through separate first, which writes the comma and line break that are due, or nothing for a
 * value that follows its key. Strings go through jsonQuoted, which escapes them and replaces
 * malformed bytes.
 */
#include "core/jsonwriter.h"

namespace vivivu {

namespace {

// The length of the well-formed UTF-8 sequence at the start of `rest`, or 0
// when it does not start with one (a stray continuation byte, an overlong or
// surrogate form, a value past U+10FFFF, a truncated sequence).
size_t utf8SequenceLength(std::string_view rest)
{
    const auto byte = [&](size_t i) {
        return static_cast<unsigned char>(rest[i]);
    };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead < 0x80)
        return 1;
    // The leads 0xc0 and 0xc1 are left out because they could only encode values below 0x80, which
    // take one byte.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // The second byte decides here: after 0xe0 one below 0xa0 would be overlong, after 0xed
        // one above 0x9f a surrogate. So ed a0 80 returns 0.
        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;
    } else {
        return 0;
    }
    // Must come before the reads of the later bytes, which would otherwise run past the end of the
    // view.
    if (rest.size() < length)
        return 0;
    if (byte(1) < low || byte(1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xbf)
            return 0;
    }
    return length;
}

} // namespace

std::string jsonQuoted(std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '"';
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const size_t length = utf8SequenceLength(text.substr(i));
            if (length == 0) {
                // Skips a single byte, so a good character right after a broken sequence survives:
                // e2 82 41 gives two replacements and then A.
                quoted += "\\ufffd";
                ++i;
            } else {
                quoted.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"':
            quoted += "\\\"";
            break;
        case '\\':
            quoted += "\\\\";
            break;
        case '\b':
            quoted += "\\b";
            break;
        case '\f':
            quoted += "\\f";
            break;
        case '\n':
            quoted += "\\n";
            break;
        case '\r':
            quoted += "\\r";
            break;
        case '\t':
            quoted += "\\t";
            break;
        default:
            if (c < 0x20) {
                quoted += "\\u00";
                quoted += hex[c >> 4];
                quoted += hex[c & 0xf];
            } else {
                quoted += static_cast<char>(c);
            }
        }
        ++i;
    }
    quoted += '"';
    return quoted;
}

JsonWriter::JsonWriter(std::ostream &out)
    : out(out)
{}

void JsonWriter::beginObject(Layout layout)
{
    open('{', layout);
}

void JsonWriter::endObject()
{
    close('}');
}

void JsonWriter::beginArray(Layout layout)
{
    open('[', layout);
}

void JsonWriter::endArray()
{
    close(']');
}

void JsonWriter::key(std::string_view name)
{
    separate();
    out << jsonQuoted(name) << ": ";
    afterKey = true;
}

void JsonWriter::text(std::string_view value)
{
    separate();
    out << jsonQuoted(value);
}

void JsonWriter::number(int64_t value)
{
    separate();
    out << value;
}

void JsonWriter::numberText(std::string_view literal)
{
    separate();
    out << literal;
}

void JsonWriter::boolean(bool value)
{
    separate();
    out << (value ? "true" : "false");
}

void JsonWriter::null()
{
    separate();
    out << "null";
}

void JsonWriter::finish()
{
    out << '\n';
}

void JsonWriter::separate()
{
    // The key has already written the separator and marked the level as filled, so its value only
    // uses up the flag.
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (levels.empty())
        return;
    Level &level = levels.back();
    if (level.inlineLayout) {
        if (!level.empty)
            out << ", ";
    } else {
        if (!level.empty)
            out << ',';
        // The depth is the number of open containers, so a member of the outermost object is
        // indented by one step.
        newLine(levels.size());
    }
    level.empty = false;
}

void JsonWriter::open(char bracket, Layout layout)
{
    // Runs before the new level is pushed, so that the parent's layout places the bracket and the
    // parent is the one marked as filled.
    separate();
    out << bracket;
    // Inside an inline container everything stays on its line.
    const bool inlineLayout
        = layout == Layout::Inline || (!levels.empty() && levels.back().inlineLayout);
    levels.push_back({inlineLayout, true});
}

void JsonWriter::close(char bracket)
{
    // Copied because the entry is popped before it is used. Popping first makes the closing
    // bracket line up with the line that opened the container; an empty container closes at once,
    // as {} or [].
    const Level level = levels.back();
    levels.pop_back();
    if (!level.inlineLayout && !level.empty)
        newLine(levels.size());
    out << bracket;
}

void JsonWriter::newLine(size_t depth)
{
    out << '\n';
    for (size_t i = 0; i < depth; ++i)
        out << "  ";
}

} // namespace vivivu
