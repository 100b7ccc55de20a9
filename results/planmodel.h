#pragma once

// The plan as the result views show it: per node and port the slots each flow
// sends and receives in, the cycle and slot length, and the names and kinds of
// the nodes. A plain object that the main window holds and hands to the result
// dock's widgets; it is rebuilt only from the working files, through the
// engine's readers, and never changes on its own.

#include "gcl/gclnetwork.h"
#include "io/outputxml.h"
#include "latency/pathlatency.h"
#include "nodeinfoxml.h"

#include <QMap>
#include <QPair>
#include <QString>

#include <cstddef>
#include <map>

// Node identifier → (whether the node is a host, its name as the input file
// gives it, without the quotes around it).
using NodeDirectory = QMap<int, QPair<bool, QString>>;

struct PlanModel
{
    // Replaces the slot maps with the plan file OutputXML/vsk_output.xml of the
    // current directory and the node directory with the input file it was
    // planned from. Without a plan file the maps are left empty and the three
    // numbers as they were. A file that does not load, lacks an element, has a
    // number that does not fit its field or a slot length of zero leaves the
    // maps empty, slotCount 0, and the cycle and slot length of the last
    // complete file.
    void parse_vsk_output();
    // Rebuilds inputNodeNames, flowVlids and gclNetwork from ResourceXML/vsk_input.xml of
    // the current directory; empty when that file does not load or lacks an
    // element.
    void parse_vsk_input();

    // Transmit slots under each node's output port, receive slots under its
    // input port.
    NodeInfo_Xml sendSlotMap;
    NodeInfo_Xml rcvSlotMap;
    // The file's unsigned 32-bit numbers: a cycle reaches 4294967295 us, and
    // with a slot length of 1 us the slot count does too.
    qint64 schedCycle = 0; // microseconds
    qint64 slotLen = 0;    // microseconds
    qint64 slotCount = 0;  // slots per cycle
    NodeDirectory inputNodeNames;
    // Flow identifier → the vlid of its virtual link, read with the names.
    QMap<int, QString> flowVlids;
    // The names and link rates the gate control list export needs.
    vivivu::GclNetwork gclNetwork;
    // The records of the plan file, kept for the schedule export (a failed run
    // removes the file while the plan shown stays); hasPlan tells whether the
    // last parse_vsk_output read a complete one.
    vivivu::PlanFile planRecords;
    bool hasPlan = false;
    // The latency of the plan's paths, and each flow's worst (a flow without
    // a listener has none), read with the plan.
    vivivu::LatencyFigures latency;
    std::map<int32_t, int64_t> flowLatencies;

    // Marks the cells of every instance whose slots differ from those of
    // `kept` (an earlier plan the run that made this one was to keep), each
    // under its node, port and flow at its new slot; returns how many
    // instances moved. parse_vsk_output clears the marks.
    size_t markMovedSince(const vivivu::PlanFile &kept);
    NodeInfo_Xml movedSendCells;
    NodeInfo_Xml movedRcvCells;

    // The network the plan was made from, as the info bar names it, and the
    // full path of its file (empty when it has none). The readers leave both
    // alone: whoever reads a plan says where it came from.
    QString originName;
    QString originPath;
    // The network has changed since (another project opened, a failed run, an
    // edit of the drawing or the lists): the plan is still shown and
    // exportable, but no longer describes it.
    bool outdated = false;
};
