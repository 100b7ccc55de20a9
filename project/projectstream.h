#pragma once

// The project file: one data stream (version 19, big-endian, doubles) of four
// lists, links, nodes, virtual links and flows, with no header. A null text is
// stored as the count 0xFFFFFFFF and reads back null.
//
// Reading is guarded: a list count larger than the bytes left in the file can
// hold, or a stream error inside an element, empties the list being read and
// leaves the stream in error, so every later list reads as empty too.

#include "filerecords.h"
#include "vlinkflowrecords.h"

#include <QDataStream>
#include <QList>

struct ProjectData
{
    QList<FileArrowInfo> arrows;
    QList<FileNodeInfo> nodes;
    QList<FileVLineInfo> vLines;
    QList<FlowInfo> flows;
};

// A stream over `device` with the project file's settings.
void setUpProjectStream(QDataStream &stream);

QDataStream &operator<<(QDataStream &out, const FileNodeInfo &node);
QDataStream &operator<<(QDataStream &out, const FileArrowInfo &arrow);
QDataStream &operator<<(QDataStream &out, const FileVLineInfo &vLine);
QDataStream &operator<<(QDataStream &out, const DstNodeInfo &destination);
QDataStream &operator<<(QDataStream &out, const FlowInfo &flow);
QDataStream &operator<<(QDataStream &out, const ProjectData &project);

QDataStream &operator>>(QDataStream &in, FileNodeInfo &node);
QDataStream &operator>>(QDataStream &in, FileArrowInfo &arrow);
QDataStream &operator>>(QDataStream &in, FileVLineInfo &vLine);
QDataStream &operator>>(QDataStream &in, DstNodeInfo &destination);
QDataStream &operator>>(QDataStream &in, FlowInfo &flow);
// Check the stream's status afterwards: not Ok means the file was damaged from
// the first list that is empty on.
QDataStream &operator>>(QDataStream &in, ProjectData &project);
