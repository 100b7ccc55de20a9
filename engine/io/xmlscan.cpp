/*
 * Scans XML text once from start to end, checks its encoding, nesting and references, and records
 * byte ranges for a later parser. Scanner walks from one '<' to the next, with the open elements
 * on a stack, and stops at the first problem, which it returns as a worded reason; an empty string
 * means success. On the way it collects the elements at the piece path and the markup to be left
 * out. XmlScan::run() must succeed before parsable() is of use, because parsable() cuts the text
 * by those ranges.
 */
#include "io/xmlscan.h"

#include "core/reasonwording.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vivivu {

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A character an entity name may hold; any byte of a UTF-8 sequence counts.
bool isNameChar(char c)
{
    // The cast matters where char is signed: there a byte such as 0xC3 is negative and would fail
    // the comparison with 0x80.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'
           || c == ':' || c == '-' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

bool startsWith(std::string_view text, size_t at, std::string_view prefix)
{
    // `at` may equal the text's size but not exceed it, or compare() throws. A text that ends
    // before the whole prefix compares unequal, so callers need no length check.
    return text.compare(at, prefix.size(), prefix) == 0;
}

// The characters XML allows in a document.
bool isXmlChar(uint32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
           || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// A name or reference as a reason shows it, inside the tag or reference it
// stands for: its first 40 characters.
std::string shown(std::string_view name)
{
    return shortenedText(name, 40);
}

// An encoding other than UTF-8, told by the first bytes; empty for UTF-8.
std::string otherEncoding(std::string_view text)
{
    const auto mark = [&](std::string_view bytes) {
        return startsWith(text, 0, bytes);
    };
    using namespace std::string_view_literals;
    // The UTF-32 little-endian mark begins with the UTF-16 little-endian one, so the longer must
    // be tried first. The sv suffix keeps the NUL bytes in the literals; a plain C string would
    // end at the first of them.
    const char *which = mark("\xFF\xFE\0\0"sv)   ? "a UTF-32 little-endian"
                        : mark("\0\0\xFE\xFF"sv) ? "a UTF-32 big-endian"
                        : mark("\xFF\xFE"sv)     ? "a UTF-16 little-endian"
                        : mark("\xFE\xFF"sv)     ? "a UTF-16 big-endian"
                                                 : nullptr;
    if (which)
        return std::string("not UTF-8 (the file starts with ") + which + " byte order mark)";
    return {};
}

// The scan proper: tokens from the start of the text to its end, the open
// elements on a stack.
class Scanner
{
public:
    // The two vectors and `deepest` belong to the caller and are filled as the scan proceeds, so
    // after a failed run they hold only what came before the problem. With an empty path the piece
    // level is -2, which no element gets, as levels start at -1.
    Scanner(std::string_view text,
            const XmlPiecePath &path,
            std::vector<XmlRange> &pieces,
            std::vector<XmlRange> &hidden,
            size_t &deepest)
        : text(text)
        , path(path)
        , pieceLevel(path.empty() ? -2 : int(path.size()))
        , pieces(pieces)
        , hidden(hidden)
        , deepest(deepest)
    {}

    std::string run()
    {
        if (std::string other = otherEncoding(text); !other.empty())
            return other;
        // Comes after the byte order mark test, because UTF-16 and UTF-32 text is full of NUL
        // bytes and the mark gives the more exact reason.
        if (const void *nul = std::memchr(text.data(), 0, text.size())) {
            const size_t at = size_t(static_cast<const char *>(nul) - text.data());
            // A file starting with '<' in UTF-16 has its first NUL at offset 1 when little-endian
            // and at 0 when big-endian; the same holds for UTF-32.
            if (at < 2)
                return "not UTF-8 (it looks like UTF-16 or UTF-32 without a byte order mark)";
            return where("a NUL character", at);
        }
        start = startsWith(text, 0, ByteOrderMark) ? ByteOrderMark.size() : 0;
        size_t pos = start;
        while (true) {
            const size_t open = text.find('<', pos);
            // The text before the '<' is checked first, so the problem reported is the earliest in
            // the file. After the last markup the rest of the text is checked the same way before
            // the loop ends.
            if (std::string problem
                = content(pos, open == std::string_view::npos ? text.size() : open);
                !problem.empty())
                return problem;
            if (open == std::string_view::npos)
                break;
            if (std::string problem = markup(open, pos); !problem.empty())
                return problem;
        }
        // The innermost open element is the one named, with the line of its start tag rather than
        // the end of the file.
        if (!stack.empty())
            return where("the file ends inside the element <" + shown(stack.back().name)
                             + "> that starts",
                         stack.back().open);
        if (!rootSeen)
            return "no root element";
        return {};
    }

private:
    // An element whose end tag is still to come. `name` is a view into the scanned text, and
    // `open` is the offset of its '<', where a piece's range begins.
    struct Frame
    {
        std::string_view name;
        size_t open;
        int level;  // along the piece path: 0 the root, -1 off the path
        bool found; // the child that continues the path was met
    };

    std::string where(const std::string &what, size_t at) const
    {
        // Lines count from 1. Counting newlines from the start of the text is linear, but it
        // happens only once, for the problem that ends the scan.
        const size_t line = 1 + size_t(std::count(text.begin(), text.begin() + at, '\n'));
        return what + " at line " + std::to_string(line);
    }

    size_t find(char c, size_t from, size_t to) const
    {
        // Returns `to` when the character is absent, so callers can compare the result with their
        // end bound instead of testing for npos.
        const void *found = std::memchr(text.data() + from, c, to - from);
        return found ? size_t(static_cast<const char *>(found) - text.data()) : to;
    }

    // The text between two pieces of markup: only white space outside the
    // root element; inside it, references must be well-formed.
    std::string content(size_t from, size_t to) const
    {
        if (!stack.empty())
            return references(from, to);
        while (from < to && isSpace(text[from]))
            ++from;
        if (from == to)
            return {};
        if (startsWith(text, from, ByteOrderMark))
            return where("a second byte order mark", from);
        return where(rootSeen ? "text after the root element" : "text before the root element",
                     from);
    }

    std::string references(size_t from, size_t to) const
    {
        // Resumes one past the last '&', not after its ';', which is enough because a valid
        // reference holds no second '&'. Comments and CDATA sections never get here, so a bare &
        // is accepted in them.
        for (size_t amp = find('&', from, to); amp < to; amp = find('&', amp + 1, to)) {
            if (std::string problem = reference(amp, to); !problem.empty())
                return problem;
        }
        return {};
    }

    // The reference that starts with the '&' at `amp` and ends before `to`.
    std::string reference(size_t amp, size_t to) const
    {
        size_t i = amp + 1;
        if (i < to && text[i] == '#') {
            // Only a lower-case x marks hexadecimal. In &#X41; the X is no digit, so the digits
            // are empty and the reference is refused.
            const bool hex = ++i < to && text[i] == 'x';
            if (hex)
                ++i;
            const size_t digits = i;
            uint32_t value = 0;
            for (; i < to; ++i) {
                const char c = text[i];
                const int digit = c >= '0' && c <= '9'          ? c - '0'
                                  : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                : -1;
                if (digit < 0)
                    break;
                // Capping at 0x110000, one past the last code point, keeps long digit strings from
                // wrapping round to a valid value: the largest intermediate, 0x110000 * 16 + 15,
                // still fits in 32 bits. A capped value then fails isXmlChar(). For &#x41; the
                // value goes 4, then 4 * 16 + 1 = 65.
                value = std::min<uint32_t>(value * (hex ? 16 : 10) + uint32_t(digit), 0x110000);
            }
            if (i == digits || i == to || text[i] != ';')
                return where("a character reference that is not of the form &#number; or &#xhex;",
                             amp);
            if (!isXmlChar(value))
                return where("the character reference " + shown(text.substr(amp, i + 1 - amp))
                                 + " names no character XML allows",
                             amp);
            return {};
        }
        while (i < to && isNameChar(text[i]))
            ++i;
        if (i == amp + 1 || i == to || text[i] != ';')
            return where("a & that starts no entity or character reference (the character "
                         "itself is written &amp;)",
                         amp);
        const std::string_view name = text.substr(amp + 1, i - amp - 1);
        for (const char *predefined : {"lt", "gt", "amp", "apos", "quot"}) {
            if (name == predefined)
                return {};
        }
        return where("the entity reference &" + shown(name) + "; names no predefined entity"
                         + (doctypeSeen ? " (entities a document type declares are not read)" : ""),
                     amp);
    }

    // The markup that starts at `open`; `next` is set to the position after it.
    std::string markup(size_t open, size_t &next)
    {
        // A '<' as the last character gives 0 here and so reaches startTag(), which refuses it for
        // its empty name.
        switch (open + 1 < text.size() ? text[open + 1] : 0) {
        case '?':
            return processingInstruction(open, next);
        case '/':
            return endTag(open, next);
        case '!':
            break;
        default:
            return startTag(open, next);
        }
        if (startsWith(text, open, "<!--"))
            return skipTo(open, 4, "-->", "a comment that does not end", next);
        if (startsWith(text, open, "<![CDATA[")) {
            if (stack.empty())
                return where("a CDATA section outside the root element", open);
            return skipTo(open, 9, "]]>", "a CDATA section that does not end", next);
        }
        if (startsWith(text, open, "<!DOCTYPE"))
            return documentType(open, next);
        return where("markup that is neither a comment, a CDATA section nor a document type "
                     "declaration",
                     open);
    }

    std::string skipTo(size_t open,
                       size_t opener,
                       std::string_view close,
                       const char *unclosed,
                       size_t &next) const
    {
        // The search starts after the opener, so the opener's own characters cannot close it: in
        // <!--> the dashes belong to the opening and the comment is still open. `next` is set only
        // on success.
        const size_t at = text.find(close, open + opener);
        if (at == std::string_view::npos)
            return where(unclosed, open);
        next = at + close.size();
        return {};
    }

    std::string processingInstruction(size_t open, size_t &next)
    {
        if (std::string problem
            = skipTo(open, 2, "?>", "a processing instruction that does not end", next);
            !problem.empty())
            return problem;
        size_t targetEnd = open + 2;
        // The target ends at the first white space or at the closing ?>, which takes up the two
        // characters before `next`.
        while (targetEnd < next - 2 && !isSpace(text[targetEnd]))
            ++targetEnd;
        const std::string_view target = text.substr(open + 2, targetEnd - open - 2);
        if (target.empty())
            return where("a processing instruction without a name", open);
        const auto lower = [](char c) {
            return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        };
        if (target.size() == 3 && lower(target[0]) == 'x' && lower(target[1]) == 'm'
            && lower(target[2]) == 'l') {
            // `start` lies after a byte order mark, so a declaration behind the mark still counts
            // as first. It is not added to the hidden ranges and therefore stays in the text given
            // to the parser, unlike other processing instructions.
            if (open == start && target == "xml")
                return {};
            return where("an XML declaration that is not at the very start of the file", open);
        }
        hidden.push_back({open, next});
        return {};
    }

    std::string documentType(size_t open, size_t &next)
    {
        if (!stack.empty() || rootSeen || doctypeSeen)
            return where(!stack.empty() ? "a document type declaration inside an element"
                         : rootSeen     ? "a document type declaration after the root element"
                                        : "a second document type declaration",
                         open);
        // The internal subset in brackets may hold quoted texts, comments and
        // processing instructions with a '>' in them.
        int brackets = 0;
        for (size_t i = open + 9; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"' || c == '\'') {
                // Jumps to the closing quote, and the loop's ++i then steps past it, so a '>' or
                // bracket inside quotes has no effect. In <!DOCTYPE a [<!ENTITY b "]>">]> only the
                // last '>' ends the declaration.
                i = text.find(c, i + 1);
                if (i == std::string_view::npos)
                    break;
            } else if (brackets > 0 && (startsWith(text, i, "<!--") || startsWith(text, i, "<?"))) {
                const bool comment = text[i + 1] == '!';
                i = text.find(comment ? "-->" : "?>", i + 2);
                if (i == std::string_view::npos)
                    break;
                // find() returned the start of --> or ?>; this moves to its '>', which the loop's
                // ++i then skips. Otherwise the characters of the terminator would be looked at
                // again.
                i += comment ? 2 : 1;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']' && brackets > 0) {
                --brackets;
            } else if (c == '>' && brackets == 0) {
                next = i + 1;
                doctypeSeen = true;
                hidden.push_back({open, next});
                return {};
            }
        }
        return where("a document type declaration that does not end", open);
    }

    std::string endTag(size_t open, size_t &next)
    {
        size_t nameEnd = open + 2;
        while (nameEnd < text.size() && !isSpace(text[nameEnd]) && text[nameEnd] != '>')
            ++nameEnd;
        const std::string_view name = text.substr(open + 2, nameEnd - open - 2);
        size_t close = nameEnd;
        while (close < text.size() && isSpace(text[close]))
            ++close;
        const auto tag = [&] {
            return "the end tag </" + shown(name) + ">";
        };
        if (close == text.size() || text[close] != '>')
            return where(tag() + " that does not end with >", open);
        if (stack.empty())
            return where(tag() + " that closes no element", open);
        // A copy, since pop_back() destroys the element that a reference would point to, and its
        // level and offset are needed afterwards.
        const Frame frame = stack.back();
        if (frame.name != name)
            return where(tag() + " that does not close <" + shown(frame.name) + ">", open);
        stack.pop_back();
        next = close + 1;
        // Pieces are recorded when they close, yet stay in document order: they all lie at one
        // level and cannot contain each other. The binary search in parsable() relies on that
        // order.
        if (frame.level == pieceLevel)
            pieces.push_back({frame.open, next});
        return {};
    }

    std::string startTag(size_t open, size_t &next)
    {
        size_t nameEnd = open + 1;
        while (nameEnd < text.size() && !isSpace(text[nameEnd]) && text[nameEnd] != '/'
               && text[nameEnd] != '>' && text[nameEnd] != '<')
            ++nameEnd;
        if (nameEnd == open + 1)
            return where("a < that starts no tag (the character itself is written &lt;)", open);
        const std::string_view name = text.substr(open + 1, nameEnd - open - 1);
        const auto unclosed = [&] {
            return where("the start tag <" + shown(name) + "> that does not end with >", open);
        };
        // Looks for the '>' that ends the tag, jumping over quoted values, in which a '>' is
        // allowed. A '<' outside quotes means that the tag was never closed, and inside quotes it
        // is an error of its own.
        size_t close = nameEnd;
        for (; close < text.size() && text[close] != '>'; ++close) {
            const char c = text[close];
            if (c == '<')
                return unclosed();
            if (c != '"' && c != '\'')
                continue;
            const size_t valueEnd = text.find(c, close + 1);
            if (valueEnd == std::string_view::npos)
                return unclosed();
            if (find('<', close + 1, valueEnd) != valueEnd)
                return where("a < in an attribute value of <" + shown(name) + ">", open);
            if (std::string problem = references(close + 1, valueEnd); !problem.empty())
                return problem;
            close = valueEnd;
        }
        if (close == text.size())
            return unclosed();
        next = close + 1;
        // The name has at least one character, so close - 1 is still inside the tag. A slash that
        // ends a quoted value does not count, as the quote comes after it.
        const bool empty = text[close - 1] == '/';

        int level = 0;
        if (stack.empty()) {
            if (rootSeen)
                return where("a second root element <" + shown(name) + ">", open);
            rootSeen = true;
        } else {
            // Updates the parent's `found` flag through the reference, so it is called once per
            // child and before push_back(), which may move the frames.
            level = childLevel(stack.back(), name);
        }
        // An empty element gets no frame, because no end tag will follow. If it is a piece, its
        // range is complete at once.
        if (!empty)
            stack.push_back({name, open, level, false});
        else if (level == pieceLevel)
            pieces.push_back({open, next});
        // An empty element is not on the stack but still nests one deeper: for <a><b/></a> the
        // stack holds 1 frame at b, and the depth is 2.
        deepest = std::max(deepest, stack.size() + (empty ? 1 : 0));
        return {};
    }

    // The level of a child element named `name` of `parent` along the path.
    int childLevel(Frame &parent, std::string_view name) const
    {
        // Below a piece or off the path there is nothing left to match, so the whole subtree gets
        // -1. This also keeps path[parent.level] in bounds.
        if (parent.level < 0 || parent.level >= int(path.size()))
            return -1;
        const bool continues = name == path[size_t(parent.level)];
        if (parent.level == 0) {
            // Only the root's first child of that name.
            if (parent.found || !continues)
                return -1;
            parent.found = true;
            return 1;
        }
        // From the first child with the right name on, all later siblings count, whatever their
        // names. With path {"flows", "flow"}, the children x, flow, y of flows get the levels -1,
        // 2, 2, so flow and y are both pieces. The root's own name is not compared with the path.
        parent.found = parent.found || continues;
        return parent.found ? parent.level + 1 : -1;
    }

    std::string_view text;
    const XmlPiecePath &path;
    const int pieceLevel; // the level of the pieces; none below 0
    std::vector<XmlRange> &pieces;
    std::vector<XmlRange> &hidden;
    size_t &deepest;
    std::vector<Frame> stack;
    size_t start = 0; // after the byte order mark
    bool rootSeen = false;
    bool doctypeSeen = false;
};

} // namespace

XmlScan::XmlScan(XmlPiecePath piecePath)
    : piecePath(std::move(piecePath))
{}

std::string XmlScan::run(std::string_view scanned)
{
    text = scanned;
    // The scanner only appends to the ranges and only raises the depth, so results of an earlier
    // run must be cleared first.
    pieceRanges.clear();
    hidden.clear();
    depth = 0;
    return Scanner(text, piecePath, pieceRanges, hidden, depth).run();
}

// Gives the text of `range` without the hidden markup and, if asked, without the pieces. With
// nothing to cut, the result is a slice of the text and `storage` is left untouched; otherwise it
// is a view of `storage`, valid only until that string is changed, as by the next call that uses
// it.
std::string_view XmlScan::parsable(XmlRange range, bool withoutPieces, std::string &storage) const
{
    const auto firstIn = [&](const std::vector<XmlRange> &ranges) {
        // Binary search for the first range that begins at or after range.begin; both vectors are
        // sorted because the scan fills them in document order.
        return std::lower_bound(ranges.begin(),
                                ranges.end(),
                                range.begin,
                                [](const XmlRange &r, size_t at) { return r.begin < at; });
    };
    auto h = firstIn(hidden);
    auto p = withoutPieces ? firstIn(pieceRanges) : pieceRanges.end();
    const auto inRange = [&](auto it, const std::vector<XmlRange> &ranges) {
        return it != ranges.end() && it->begin < range.end;
    };
    if (!inRange(h, hidden) && !inRange(p, pieceRanges))
        return text.substr(range.begin, range.end - range.begin);

    // The cuts of both kinds in document order; a processing instruction
    // inside a piece that is left out goes with it.
    storage.clear();
    size_t copied = range.begin;
    while (inRange(h, hidden) || inRange(p, pieceRanges)) {
        const bool piece = inRange(p, pieceRanges) && (!inRange(h, hidden) || p->begin < h->begin);
        const XmlRange cut = piece ? *p++ : *h++;
        // Skips a cut that lies inside one already made. With a piece at 20 to 60 and hidden
        // ranges at 30 to 35 and 70 to 75 in a text of 100 bytes, the copied parts are 0 to 20, 60
        // to 70 and 75 to 100. Without the test, the range at 30 would give a negative length and
        // move `copied` back into the piece.
        if (cut.begin < copied)
            continue;
        storage.append(text.substr(copied, cut.begin - copied));
        copied = cut.end;
    }
    storage.append(text.substr(copied, range.end - copied));
    return storage;
}

} // namespace vivivu
