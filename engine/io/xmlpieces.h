#pragma once

// Reading a large XML file piece by piece: the document without the elements
// at a path (XmlPiecePath), then each of those elements parsed on its own, so
// that reading costs the file's text and what the reader keeps, never a whole
// document in memory. The readers of the input, the intermediate file and the
// plan share it; each gives what it makes of the elements as an XmlPieceReading.

#include "io/xmlscan.h"

#include <string>

namespace tinyxml2 {
class XMLElement;
}

namespace vivivu {

// What a reader does with the elements of one file. The elements live only
// for the call.
class XmlPieceReading
{
public:
    virtual ~XmlPieceReading() = default;

    // The root element, first; read in pieces, it holds no pieces.
    virtual void root(const tinyxml2::XMLElement &root) = 0;
    // Each piece in document order, whatever root() made of the root: the
    // pieces are parsed all the same, so that a file that is not well-formed
    // is refused as such whatever its content.
    virtual void piece(const tinyxml2::XMLElement &piece) = 0;
};

enum class XmlReadingMode { InPieces, Whole };

// Reads the file at `path` into `reading`. Whole parses the whole document and
// walks it along the path; InPieces gives the same: where tinyxml2 refuses a
// piece or the rest of the document, the whole document is parsed for
// tinyxml2's reason, with the file's line numbers. Returns 0, -2 (no such
// file) or -1 (the file cannot be read, is not UTF-8 or not well-formed), with
// `reason` set on failure; `parserError` is then tinyxml2's code when tinyxml2
// refused the file, otherwise 0.
int readXmlInPieces(const std::string &path,
                    const XmlPiecePath &piecePath,
                    XmlReadingMode mode,
                    XmlPieceReading &reading,
                    std::string &reason,
                    int &parserError);

} // namespace vivivu
