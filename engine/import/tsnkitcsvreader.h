#pragma once

// The reader of tsnkit's two CSV files: the topology (link,q_num,rate,t_proc,
// t_prop; directed links "(a, b)", rates in bit/ns, times in ns) and the
// streams (stream,src,dst,size,period,deadline,jitter; dst a node or a list of
// them for multicast). A node with exactly one neighbour is a host, every
// other a switch; streams are routed on shortest paths, ties going to the
// lower node number. Nodes are ordered by their first appearance in the
// topology file.

#include "import/importednetwork.h"
#include "import/importreport.h"

#include <string>

namespace vivivu {

struct TextFile
{
    std::string name; // as the user gave it, for the reasons
    std::string text;
};

// Whether the text is one of the two files, by its header.
bool isTsnkitTopology(const std::string &text);
bool isTsnkitStreams(const std::string &text);

// Returns 0, or -1 with `reason` naming the file, line and field.
int readTsnkitCsv(const TextFile &topology,
                  const TextFile &streams,
                  ImportedNetwork &network,
                  ImportReport &report,
                  std::string &reason);

} // namespace vivivu
