#pragma once

// The refusals of deletions that would break a data path: pure queries over
// the stored virtual links and the paths being edited in open dialogs. An
// empty text lets the deletion go ahead.

#include "vlinkflowrecords.h"

#include <QList>
#include <QString>

class Arrow;
class DiagramItem;

// A node on a path.
QString nodeDeletionRefusal(const QList<VLineInfo> &stored,
                            const QList<DiagramItem *> &nodes,
                            const QList<VLineItems> &pathsBeingEdited);
// The last link between two consecutive nodes of a path.
QString linkDeletionRefusal(const QList<VLineInfo> &stored,
                            const QList<Arrow *> &links,
                            const QList<VLineItems> &pathsBeingEdited);
