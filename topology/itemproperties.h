#pragma once

// The texts of a node or a link that its property dialog edits, as one value:
// what a dialog hands the document on confirmation, and what an edit of them
// keeps so that it can be taken back. The identifier of a node is not among
// them: the document numbers the nodes.

#include "arrow.h"
#include "diagramitem.h"

#include <QString>

struct NodeProperties
{
    QString nodeName;
    QString nodeMac;
    QString portNum;
    QString mtu;
    QString bufferNum;

    static NodeProperties of(const DiagramItem &node)
    {
        return {node.nodeName, node.nodeMac, node.portNum, node.mtu, node.bufferNum};
    }
    void applyTo(DiagramItem &node) const
    {
        node.nodeName = nodeName;
        node.nodeMac = nodeMac;
        node.portNum = portNum;
        node.mtu = mtu;
        node.bufferNum = bufferNum;
    }
    // Null and empty texts differ here, as they do in the project file.
    bool sameAs(const NodeProperties &other) const
    {
        const auto same = [](const QString &a, const QString &b) {
            return a == b && a.isNull() == b.isNull();
        };
        return same(nodeName, other.nodeName) && same(nodeMac, other.nodeMac)
               && same(portNum, other.portNum) && same(mtu, other.mtu)
               && same(bufferNum, other.bufferNum);
    }
};

struct LinkProperties
{
    QString linkName;
    QString srcPort;
    QString dstPort;
    QString bandWidth;

    static LinkProperties of(const Arrow &link)
    {
        return {link.linkName, link.srcPort, link.dstPort, link.bandWidth};
    }
    void applyTo(Arrow &link) const
    {
        link.linkName = linkName;
        link.srcPort = srcPort;
        link.dstPort = dstPort;
        link.bandWidth = bandWidth;
    }
    bool sameAs(const LinkProperties &other) const
    {
        const auto same = [](const QString &a, const QString &b) {
            return a == b && a.isNull() == b.isNull();
        };
        return same(linkName, other.linkName) && same(srcPort, other.srcPort)
               && same(dstPort, other.dstPort) && same(bandWidth, other.bandWidth);
    }
};
