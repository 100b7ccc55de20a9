#pragma once

// Where the gate control lists go: the four formats by name and by a file's
// extension, the one file of a whole network, and the files of one node each
// (a taprio batch file is always one node's: a device runs its own).

#include "gcl/gcltexts.h"

#include <optional>
#include <string>
#include <vector>

namespace vivivu {

enum class GclFormat { YangJson, YangXml, Taprio, Csv };

// "yang-json", "yang-xml", "taprio" or "csv".
std::optional<GclFormat> gclFormatNamed(const std::string &name);
// By extension in any case: .json, .xml, .tc or .csv.
std::optional<GclFormat> gclFormatOfFile(const std::string &fileName);

// ".json", ".xml", ".tc" or ".csv".
const char *gclExtensionOf(GclFormat format);

std::string gclText(const GateControlLists &lists, GclFormat format, const GatePorts &ports);

struct NodeGclFile
{
    std::string fileName; // the node's name and the format's extension
    GatePorts ports;
};

// One file per node, named after the node: characters a file name cannot
// hold become "_", a node without a name (or whose name another node has
// too) is "node" and its identifier.
std::vector<NodeGclFile> gclFilesByNode(const GateControlLists &lists, GclFormat format);

// Writes the lists: the whole network to the file `out` (for taprio, `out` is
// a folder of node files), and when `perNodeFolder` is given one file per node
// there; either may be empty. Folders are made as needed. Every file goes
// through a temporary that replaces it only when complete. Returns 0, -1 when
// one YANG instance of the whole network would name two interfaces alike
// (then nothing is written), or -4 when a file cannot be written; `reason` set.
// `written` lists the files written.
int writeGclFiles(const GateControlLists &lists,
                  GclFormat format,
                  const std::string &out,
                  const std::string &perNodeFolder,
                  std::vector<std::string> &written,
                  std::string &reason);

} // namespace vivivu
