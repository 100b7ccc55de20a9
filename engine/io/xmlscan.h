#pragma once

// One linear pass over the text of an XML file before tinyxml2 parses it.
// tinyxml2 lets through texts that are not well-formed and refuses processing
// instructions that are; the scan checks what it does not (one root element and
// nothing but markup and white space around it, one byte order mark, the
// encoding, references only to the predefined entities and to characters XML
// allows, matching tags), marks the processing instructions and the document
// type declaration that tinyxml2 is not to see, and finds the elements that a
// reader takes one at a time (XmlPiecePath). What it does not check (names,
// attribute syntax) tinyxml2 does. The scan keeps a view of the text: the text
// must outlive it.

#include <string>
#include <string_view>
#include <vector>

namespace vivivu {

struct XmlRange
{
    size_t begin = 0;
    size_t end = 0; // one past the last byte
};

// Where the elements lie that a reader takes one at a time: in the root, its
// first child named names[0]; in that, the children from the first one named
// names[1] on, whatever their names (from the first repeated element onward a
// container holds only such elements, as forEachRepeated reads them); in each
// of these the children from the first one named names[2] on, and so on. The
// elements at the end of the path are the pieces: {"flows", "flow"} gives each
// flow of the root's flows. An empty path gives no pieces.
using XmlPiecePath = std::vector<std::string>;

class XmlScan
{
public:
    explicit XmlScan(XmlPiecePath piecePath = {});

    // Scans `text`. Returns an empty text when it passed, otherwise what is
    // wrong and where, for example "a second root element <b> at line 3".
    std::string run(std::string_view text);

    // The pieces in document order.
    const std::vector<XmlRange> &pieces() const { return pieceRanges; }

    // The whole text as a range.
    XmlRange all() const { return {0, text.size()}; }

    // How deep the elements nest: 1 for a root element that holds no element.
    size_t deepest() const { return depth; }

    // The text of `range` as tinyxml2 is to parse it: without the processing
    // instructions (the XML declaration at the start stays, tinyxml2 reads it)
    // and the document type declaration, and with `withoutPieces` also
    // without the pieces. A view of the scanned text where nothing is left
    // out, otherwise of `storage`.
    std::string_view parsable(XmlRange range, bool withoutPieces, std::string &storage) const;

private:
    XmlPiecePath piecePath;
    std::string_view text;
    std::vector<XmlRange> pieceRanges;
    std::vector<XmlRange> hidden; // what tinyxml2 is not to see, in document order
    size_t depth = 0;
};

} // namespace vivivu
