#pragma once

// What the planning entry checks in the drawing before it writes the engine's
// input: the things the input file cannot carry or the engine would plan
// wrongly without a word. Each check is a pure query; the entry shows what it
// finds.

#include "planningsettings.h"
#include "vlinkflowrecords.h"

#include <QList>
#include <QStringList>

class DiagramScene;

// The input file names nodes by name, splits data paths at commas and drops
// every double quote: the names of nodes on a virtual link's paths that it
// cannot tell apart (empty, with a comma or a double quote, or also borne by
// another node of the scene once quotes are dropped), each once, in the order
// the paths pass them.
QStringList unusableNodeNames(const DiagramScene &scene, const QList<VLineInfo> &vLineInfoList);

// The links whose ports the engine would read as 0 (a port left empty), and
// the ports of a node that more than one link uses, one sentence each, in the
// order the links are written to the input file.
QStringList linkPortProblems(const DiagramScene &scene);

// What the engine would refuse in the virtual links and the time-triggered
// flows, one sentence each naming the virtual link or flow and the field: a
// data path of fewer than three nodes or not ending at a host, two virtual
// links or two flows with one identifier, a period that is not a whole
// number or shorter than one slot, a flow whose virtual link does not exist or
// whose talker or a listener is not on its paths, and a window bound that is
// not an integer (such as "1,000"). Identifiers are compared as the engine
// reads them, periods with the slot length of the settings.
QStringList planningInputProblems(const QList<VLineInfo> &vLines,
                                  const QList<FlowInfo> &flows,
                                  const PlanningSettings &settings);
