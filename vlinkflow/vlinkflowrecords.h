#pragma once

// The records that carry virtual links and flows through the program: a data
// path as references to the live topology nodes, a virtual link as its
// identifier and paths, a flow as the texts the user typed or took from its
// virtual link, and the project file's form of a virtual link. Every text stays
// as typed; a text never set stays null.
//
// A path does not own its nodes. The scene owns them, and a node that a path
// refers to is not deleted while the path exists (see VLinkFlowEditor), so
// wherever a path is shown the node's current name is read.

#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

class DiagramItem;

// One data path: the talker first, then the nodes in walking order, the last
// one being the listener.
class VLineItems : public QList<DiagramItem *>
{
public:
    VLineItems() = default;
    VLineItems(std::initializer_list<DiagramItem *> nodes)
        : QList<DiagramItem *>(nodes)
    {}
    VLineItems(const QList<DiagramItem *> &nodes)
        : QList<DiagramItem *>(nodes)
    {}
};

struct VLineInfo
{
    QString vLineId;
    QList<VLineItems> dataPaths;
};

struct DstNodeInfo
{
    QString dstNode;
    QString rcvWindowLow;
    QString rcvWindowHigh;
};

struct FlowInfo
{
    QString flowType;
    QString flowId;
    QString flowPeriod;
    QString flowSize;
    QString vLineId;
    QString srcNode;
    QString sendWindowLow;
    QString sendWindowHigh;
    // One entry per data path of the virtual link, in path order.
    QList<DstNodeInfo> dstNodes;
};

// A virtual link as the project file stores it: per data path the node names
// in walking order.
struct FileVLineInfo
{
    QString vLineId;
    QList<QStringList> paths;
};

// "{H1->SW1->H2}"; an empty path reads "{}".
QString vLinePathText(const VLineItems &path);
// The node count minus two: 0 for talker and listener alone, -1 for the talker
// alone.
int vLineHopCount(const VLineItems &path);
// "{发送端:H1, 接收端:H2, 跳数:1}", the entry of a path in the virtual-link table.
QString vLinePathSummary(const VLineItems &path);
// The largest hop count of the paths, never below 0.
int vLineSwitchHops(const VLineInfo &vLine);
// "{%1,[%2,%3]}" with a node and the two bounds of its window.
QString flowWindowText(const QString &node, const QString &low, const QString &high);

// Registers the three records that travel through signals under their class
// names; safe to call more than once.
void registerVLinkFlowMetaTypes();

Q_DECLARE_METATYPE(VLineItems)
Q_DECLARE_METATYPE(VLineInfo)
Q_DECLARE_METATYPE(FlowInfo)
Q_DECLARE_METATYPE(DstNodeInfo)
Q_DECLARE_METATYPE(FileVLineInfo)
