#pragma once

// The project file's forms of a topology node and a link: plain values, texts
// exactly as the items hold them (a text never set stays null). The scene
// rebuilds itself from lists of them; the project folder streams them.

#include <QMetaType>
#include <QPointF>
#include <QString>

struct FileNodeInfo
{
    qint32 diagramType = 0; // DiagramItem::DiagramType: 0 host, 1 switch
    QPointF pos;
    QString nodeName;
    QString nodeId;
    QString nodeMac;
    QString portNum;
    QString mtu;
    QString bufferNum;
};

struct FileArrowInfo
{
    QString linkName;
    QString srcNodeName;
    QString dstNodeName;
    QString srcPort;
    QString dstPort;
    QString bandWidth;
};

Q_DECLARE_METATYPE(FileNodeInfo)
Q_DECLARE_METATYPE(FileArrowInfo)
