#pragma once

// What the planning entry checks in the drawing before it writes the engine's
// input: the things the input file cannot carry or the engine would plan
// wrongly without a word. Each check is a pure query; the entry shows what it
// finds.

#include "vlinkflowrecords.h"

#include <QList>
#include <QStringList>

class QGraphicsScene;

// The input file names nodes by name, splits data paths at commas and drops
// every double quote: the names of nodes on a virtual link's paths that it
// cannot tell apart (empty, with a comma or a double quote, or also borne by
// another node of the scene once quotes are dropped), each once, in the order
// the paths pass them.
QStringList unusableNodeNames(const QGraphicsScene &scene, const QList<VLineInfo> &vLineInfoList);

// The links whose ports the engine would read as 0 (a port left empty), and
// the ports of a node that more than one link uses, one sentence each, in the
// order the links are written to the input file.
QStringList linkPortProblems(const QGraphicsScene &scene);
