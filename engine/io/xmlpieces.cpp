#include "io/xmlpieces.h"

#include "core/resultcodes.h"
#include "io/xmltext.h"

#include <tinyxml2.h>

namespace vivivu {

namespace {

using tinyxml2::XMLElement;

// The elements at the end of the path below `e`, which is at `level` along it.
void walkPieces(const XMLElement &e,
                const XmlPiecePath &path,
                size_t level,
                XmlPieceReading &reading)
{
    if (level == path.size()) {
        reading.piece(e);
        return;
    }
    const char *name = path[level].c_str();
    if (level == 0) {
        if (const XMLElement *child = e.FirstChildElement(name))
            walkPieces(*child, path, 1, reading);
        return;
    }
    forEachRepeated(e, name, [&](const XMLElement &child) {
        walkPieces(child, path, level + 1, reading);
        return 0;
    });
}

bool parsed(tinyxml2::XMLDocument &doc, std::string_view text)
{
    return doc.Parse(text.data(), text.size()) == tinyxml2::XML_SUCCESS && doc.FirstChildElement();
}

// Empty when every part parsed, otherwise tinyxml2's reason for the part it
// refused.
std::string readPieces(const XmlScan &scan, XmlPieceReading &reading)
{
    std::string storage;
    tinyxml2::XMLDocument rest;
    if (!parsed(rest, scan.parsable(scan.all(), true, storage)))
        return rest.ErrorStr();
    // tinyxml2 keeps its own copy of the text.
    std::string().swap(storage);
    reading.root(*rest.FirstChildElement());
    tinyxml2::XMLDocument piece;
    for (const XmlRange &range : scan.pieces()) {
        if (!parsed(piece, scan.parsable(range, false, storage)))
            return piece.ErrorStr();
        reading.piece(*piece.FirstChildElement());
    }
    return {};
}

} // namespace

int readXmlInPieces(const std::string &path,
                    const XmlPiecePath &piecePath,
                    XmlReadingMode mode,
                    XmlPieceReading &reading,
                    std::string &reason,
                    int &parserError)
{
    parserError = 0;
    std::string text;
    if (const int r = readXmlText(path, text, reason))
        return r;
    tinyxml2::XMLDocument doc;
    if (mode == XmlReadingMode::InPieces) {
        XmlScan scan(piecePath);
        if (const std::string problem = scan.run(text); !problem.empty()) {
            reason = path + ": " + problem;
            return ParseError;
        }
        // tinyxml2 refuses elements nested about this deep; alone, a piece
        // nests less deep than in the document, so such a document is read
        // whole, as tinyxml2 sees it.
        if (scan.deepest() + 10 < size_t(TINYXML2_MAX_ELEMENT_DEPTH)) {
            const std::string refused = readPieces(scan, reading);
            if (refused.empty())
                return Success;
            if (const int r = parseXmlText(path, text, doc, reason)) {
                parserError = doc.ErrorID();
                return r;
            }
            // Not expected: what tinyxml2 refuses in a piece it refuses in the
            // document.
            reason = path + ": " + refused;
            return ParseError;
        }
    }
    const int r = parseXmlText(path, text, doc, reason);
    std::string().swap(text);
    if (r) {
        parserError = doc.ErrorID();
        return r;
    }
    reading.root(*doc.FirstChildElement());
    if (!piecePath.empty())
        walkPieces(*doc.FirstChildElement(), piecePath, 0, reading);
    return Success;
}

} // namespace vivivu
