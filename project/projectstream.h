#pragma once

// The project file: one data stream (version 19, big-endian, doubles) of four
// lists, links, nodes, virtual links and flows, with no header. A null text is
// stored as the count 0xFFFFFFFF and reads back null.
//
// The settings follow the lists as an optional block, written only when a
// setting differs from its default, so that a project with none is the four
// lists alone, byte for byte, and a build that stops after the lists still
// reads the rest. The block is a count of entries, each a 16-bit key and its
// value as a byte array: key 1 the slot length, a 32-bit number of
// microseconds. A key this build does not know is skipped, so that a later
// build can add settings.
//
// Reading is guarded: a list count larger than the bytes left in the file can
// hold, or a stream error inside an element, empties the list being read and
// leaves the stream in error, so every later list reads as empty too. A
// settings block that is cut short or holds a value outside its setting's
// range leaves the settings at their defaults and the stream in error.

#include "filerecords.h"
#include "planningsettings.h"
#include "vlinkflowrecords.h"

#include <QDataStream>
#include <QList>

struct ProjectData
{
    QList<FileArrowInfo> arrows;
    QList<FileNodeInfo> nodes;
    QList<FileVLineInfo> vLines;
    QList<FlowInfo> flows;
    PlanningSettings settings;
};

// A stream over `device` with the project file's settings.
void setUpProjectStream(QDataStream &stream);

QDataStream &operator<<(QDataStream &out, const FileNodeInfo &node);
QDataStream &operator<<(QDataStream &out, const FileArrowInfo &arrow);
QDataStream &operator<<(QDataStream &out, const FileVLineInfo &vLine);
QDataStream &operator<<(QDataStream &out, const DstNodeInfo &destination);
QDataStream &operator<<(QDataStream &out, const FlowInfo &flow);
QDataStream &operator<<(QDataStream &out, const PlanningSettings &settings);
QDataStream &operator<<(QDataStream &out, const ProjectData &project);

QDataStream &operator>>(QDataStream &in, FileNodeInfo &node);
QDataStream &operator>>(QDataStream &in, FileArrowInfo &arrow);
QDataStream &operator>>(QDataStream &in, FileVLineInfo &vLine);
QDataStream &operator>>(QDataStream &in, DstNodeInfo &destination);
QDataStream &operator>>(QDataStream &in, FlowInfo &flow);
QDataStream &operator>>(QDataStream &in, PlanningSettings &settings);
// Check the stream's status afterwards: not Ok means the file was damaged from
// the first list that is empty on.
QDataStream &operator>>(QDataStream &in, ProjectData &project);
