/*
 * Finds out whether deleting nodes or links would break a data path, and words the refusal for the
 * user. The two public functions differ only in the noun and in the test they hand to
 * deletionRefusal, which runs that test over the stored virtual links first and the paths in open
 * dialogs second. Nothing is changed here; the caller acts on the returned text.
 */
#include "deletionrefusals.h"

#include "arrow.h"
#include "diagramitem.h"

#include <QStringList>

#include <algorithm>
#include <functional>

namespace {
// Whether deleting the links leaves two consecutive nodes of the path without
// a link between them that they had before.
bool cutsPath(const VLineItems &path, const QList<Arrow *> &links)
{
    // Looks at each pair of neighbours, so a path of no or one node is never cut. With two links
    // between A and B on the path A, B, C, deleting one of them is no cut, deleting both is.
    for (int i = 1; i < path.size(); ++i) {
        const DiagramItem *from = path.at(i - 1);
        const DiagramItem *to = path.at(i);
        // A node repeated in a row needs no link to itself.
        if (from == to)
            continue;
        const QList<Arrow *> joining = from->arrows();
        bool joined = false;
        bool kept = false;
        for (Arrow *link : joining) {
            // A link joins the pair whichever way it was drawn.
            if ((link->startNode() == from && link->endNode() == to)
                || (link->startNode() == to && link->endNode() == from)) {
                joined = true;
                // One joining link outside the deleted ones is enough to keep the pair connected.
                kept = kept || !links.contains(link);
            }
        }
        // A pair that had no link in the first place is not held against this deletion.
        if (joined && !kept)
            return true;
    }
    return false;
}

// `what` is the kind of item ("节点" or "链路"); `breaks` tells whether the
// deletion breaks a path.
QString deletionRefusal(const QList<VLineInfo> &stored,
                        const QList<VLineItems> &pathsBeingEdited,
                        const QString &what,
                        const std::function<bool(const VLineItems &)> &breaks)
{
    // Collects each identifier once, in stored order, so records sharing one do not repeat it in
    // the message.
    QStringList vLineIds;
    for (const VLineInfo &vLine : stored) {
        if (std::any_of(vLine.dataPaths.cbegin(), vLine.dataPaths.cend(), breaks)
            && !vLineIds.contains(vLine.vLineId))
            vLineIds.append(vLine.vLineId);
    }
    // Stored links take precedence: the paths being edited are checked only when no stored one
    // breaks. Passing both texts to one arg() call keeps a "%1" inside an identifier from being
    // replaced.
    if (!vLineIds.isEmpty())
        return QStringLiteral("该%1已被虚链路 %2 使用，请先删除相关虚链路。")
            .arg(what, vLineIds.join(QStringLiteral("、")));
    if (std::any_of(pathsBeingEdited.cbegin(), pathsBeingEdited.cend(), breaks))
        return QStringLiteral("该%1正被编辑中的虚链路或流量使用，请先完成或关闭编辑窗口。")
            .arg(what);
    return {};
}
} // namespace

QString nodeDeletionRefusal(const QList<VLineInfo> &stored,
                            const QList<DiagramItem *> &nodes,
                            const QList<VLineItems> &pathsBeingEdited)
{
    // A node anywhere on the path counts, its ends included.
    return deletionRefusal(
        stored, pathsBeingEdited, QStringLiteral("节点"), [&nodes](const VLineItems &path) {
            return std::any_of(nodes.cbegin(), nodes.cend(), [&path](DiagramItem *node) {
                return path.contains(node);
            });
        });
}

QString linkDeletionRefusal(const QList<VLineInfo> &stored,
                            const QList<Arrow *> &links,
                            const QList<VLineItems> &pathsBeingEdited)
{
    // The links are judged together, so two parallel links chosen at once are refused although
    // either alone could go.
    return deletionRefusal(stored,
                           pathsBeingEdited,
                           QStringLiteral("链路"),
                           [&links](const VLineItems &path) { return cutsPath(path, links); });
}
