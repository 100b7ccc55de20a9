#pragma once

// The automatic layout applied to the drawing: every node moved to where the
// network layout puts it, the drawing as a whole kept where its nodes began
// (the top left corner of the laid-out nodes where the top left corner of the
// drawing was), so the view still shows it.

#include "drawingdocument.h"

#include <QList>

// The moves of the nodes that change place, in the items' order; the graph
// is the items' nodes, in that order, and their links.
QList<NodeMove> autoLayoutMoves(const DrawingItems &items);
