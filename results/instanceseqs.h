#pragma once

// The seq of the planned instance behind each bar of one node's control table,
// read from the plan file's records: in the send direction the talker's and the
// bridges' transmit slots under their output ports, in the receive direction
// the bridges' and the listeners' receive slots under their input ports, as the
// plan model's slot maps hold them.

#include "io/outputxml.h"

#include <map>
#include <tuple>

class InstanceSeqs
{
public:
    InstanceSeqs(const vivivu::PlanFile &plan, int node, bool send);

    // The seq of the instance of `flow` that uses `slot` on `port`; the first
    // such instance of the file, -1 when there is none.
    int seqOf(int port, int flow, int slot) const;

private:
    void add(int port, int flow, int slot, int seq);

    std::map<std::tuple<int, int, int>, int> seqs; // (port, flow, slot) → seq
};
