#pragma once

// What a planning failure marks on the drawing: the failing node and the link
// at its failing port, the other nodes and links of the failing paths, and the
// sentence that names the failure with the node's name as the user sees it.
// Taken from the engine's failure record strictly by the positions the engine
// resolved against the input file, through the items that input generation
// wrote there; the items stay owned by the scene.

#include "core/failurerecord.h"
#include "inputitems.h"

#include <QString>

#include <vector>

class Arrow;
class DiagramItem;

struct FailureMarks
{
    // The node the failure names, and the link at its failing port.
    DiagramItem *node = nullptr;
    Arrow *link = nullptr;
    // The nodes and links of the failing paths besides `node` and `link`, each
    // once, talker first.
    std::vector<DiagramItem *> pathNodes;
    std::vector<Arrow *> pathLinks;
    // The failure in one line, the node by its name; empty when nothing is
    // marked.
    QString sentence;

    // Nothing of the drawing is named (and the sentence is empty).
    bool empty() const;
};

// Empty for a record of no failure, one that was never resolved against an
// input, and one whose positions do not fit the items (a position that is
// missing where the record names a node, or lies outside the lists): such a
// record is of another network than the one drawn.
//
// The failing node and link are marked wherever the record names them; the
// paths for every kind but a port overload and the search's limit, which
// name a port and mark the paths only when they name none.
FailureMarks failureMarksFor(const vivivu::FailureRecord &record, const InputItems &items);
