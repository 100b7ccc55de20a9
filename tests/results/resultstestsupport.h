#pragma once

// Shared pieces of the result views' tests: a temporary working directory and
// the two working files written from small descriptions.

#include "guitestsupport.h"
#include "io/outputxml.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

#include <initializer_list>

// One planned instance of a flow: the talker's (node, output port, transmit
// slot), each bridge's (node, input port, receive slot, output port, transmit
// slot) and each listener's (node, input port, receive slot).
vivivu::PlanInstance planned(int flowId,
                             vivivu::PlanTalker talker,
                             std::initializer_list<vivivu::PlanBridge> bridges,
                             std::initializer_list<vivivu::PlanListener> listeners);

// Writes OutputXML/vsk_output.xml of the current directory with the engine's
// writer.
void writePlan(uint32_t schedCycle,
               uint32_t slotLen,
               std::initializer_list<vivivu::PlanInstance> instances);

struct NamedNode
{
    const char *name;
    int id;
};

// Writes ResourceXML/vsk_input.xml of the current directory with the engine's
// writer (which puts the names in quotes): the hosts and switches given, no
// links, virtual links or flows.
void writeInput(std::initializer_list<NamedNode> hosts, std::initializer_list<NamedNode> switches);
