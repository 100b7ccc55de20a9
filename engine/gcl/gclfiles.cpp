/*
 * Renders gate control lists in one of four formats and writes them to disk, as one file for the
 * whole network, one per node, or both. writeGclFiles decides which; gclFilesByNode groups the
 * ports and names the files, gclText picks the format's writer, and writeOne puts the text in
 * place. The port groups are pointers into the lists, which must outlive them unchanged.
 */
#include "gcl/gclfiles.h"

#include "core/replacingfile.h"
#include "core/resultcodes.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>

namespace vivivu {

namespace {

// "a/b:1" becomes "a_b_1". Different names can end up equal, which gclFilesByNode has to count
// for.
std::string fileSafe(const std::string &name)
{
    std::string safe;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 would be negative and pass as control characters;
        // as unsigned they are kept, and with them UTF-8 names.
        const auto u = static_cast<unsigned char>(c);
        const bool unsafe = u < 0x20 || c == '/' || c == '\\' || c == ':' || c == '*' || c == '?'
                            || c == '"' || c == '<' || c == '>' || c == '|';
        safe += unsafe ? '_' : c;
    }
    // Keeps "." and ".." from being used as names: ".." becomes "_.".
    if (!safe.empty() && safe[0] == '.')
        safe[0] = '_';
    return safe;
}

int writeOne(const std::string &path, const std::string &text, std::string &reason)
{
    std::string error;
    if (!replaceFileWith(path, text, error, ReplacingFile::LinkAtTarget::Follow)) {
        reason = "cannot write " + path + ": " + error;
        return WriteError;
    }
    return Success;
}

bool makeFolder(const std::string &folder, std::string &reason)
{
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A folder that exists already is fine. The second test reuses `error`, so a false result
    // without an error means that something other than a folder has the name.
    if (error || !std::filesystem::is_directory(folder, error)) {
        reason = "cannot make the folder " + folder + ": "
                 + (error ? error.message() : std::string("a file is in the way"));
        return false;
    }
    return true;
}

// Stops at the first file that fails; the files before it stay on disk and in `written`.
int writeByNode(const GateControlLists &lists,
                GclFormat format,
                const std::string &folder,
                std::vector<std::string> &written,
                std::string &reason)
{
    if (!makeFolder(folder, reason))
        return WriteError;
    for (const NodeGclFile &file : gclFilesByNode(lists, format)) {
        const std::string path = (std::filesystem::path(folder) / file.fileName).string();
        if (const int r = writeOne(path, gclText(lists, format, file.ports), reason))
            return r;
        written.push_back(path);
    }
    return Success;
}

// Two ports of different nodes with one interface name: one instance of the
// whole network can hold only one of them.
bool distinctNames(const GatePorts &ports, std::string &reason)
{
    std::map<std::string, const PortGateList *> byName;
    for (const PortGateList *port : ports) {
        // emplace keeps the first port of a name, so the reason can name both.
        const auto [at, added] = byName.emplace(port->interfaceName, port);
        if (!added) {
            reason = gatePortName(*port) + " and " + gatePortName(*at->second) + " are both named "
                     + port->interfaceName
                     + ": one instance of the whole network needs distinct interface names; "
                       "write one file per node instead";
            return false;
        }
    }
    return true;
}

} // namespace

const char *gclExtensionOf(GclFormat format)
{
    switch (format) {
    case GclFormat::YangJson:
        return ".json";
    case GclFormat::YangXml:
        return ".xml";
    case GclFormat::Taprio:
        return ".tc";
    case GclFormat::Csv:
        return ".csv";
    }
    return "";
}

std::optional<GclFormat> gclFormatNamed(const std::string &name)
{
    if (name == "yang-json")
        return GclFormat::YangJson;
    if (name == "yang-xml")
        return GclFormat::YangXml;
    if (name == "taprio")
        return GclFormat::Taprio;
    if (name == "csv")
        return GclFormat::Csv;
    return std::nullopt;
}

// Only the last extension counts: "plan.v2.XML" is YangXml. A name that is nothing but ".json" has
// no extension for std::filesystem and gives none.
std::optional<GclFormat> gclFormatOfFile(const std::string &fileName)
{
    std::string extension = std::filesystem::path(fileName).extension().string();
    // Takes unsigned char because std::tolower is undefined for negative values other than EOF.
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
        return char(std::tolower(c));
    });
    for (const GclFormat format :
         {GclFormat::YangJson, GclFormat::YangXml, GclFormat::Taprio, GclFormat::Csv}) {
        if (extension == gclExtensionOf(format))
            return format;
    }
    return std::nullopt;
}

std::string gclText(const GateControlLists &lists, GclFormat format, const GatePorts &ports)
{
    switch (format) {
    case GclFormat::YangJson:
        return gclYangJson(lists, ports);
    case GclFormat::YangXml:
        return gclYangXml(lists, ports);
    case GclFormat::Taprio:
        return gclTaprio(lists, ports);
    case GclFormat::Csv:
        return gclCsv(lists, ports);
    }
    return {};
}

std::vector<NodeGclFile> gclFilesByNode(const GateControlLists &lists, GclFormat format)
{
    std::vector<NodeGclFile> files;
    std::map<std::string, int> nodesNamed;
    std::map<int32_t, std::string> nameOfNode;
    for (const PortGateList &port : lists.ports) {
        // emplace succeeds only at a node's first port, so a node with several ports is counted
        // once. Names are counted after fileSafe: nodes 3 and 4 named "a/b" and "a:b" both give
        // "a_b" and so get "node3" and "node4".
        if (nameOfNode.emplace(port.node, fileSafe(port.nodeName)).second)
            ++nodesNamed[nameOfNode[port.node]];
    }
    for (const PortGateList &port : lists.ports) {
        // Starts a new file whenever the node changes, which needs the ports of a node next to
        // each other in `lists`. If they were scattered, a node would get several files of one
        // name.
        if (files.empty() || files.back().ports.back()->node != port.node) {
            const std::string &name = nameOfNode[port.node];
            const bool own = !name.empty() && nodesNamed[name] == 1;
            files.push_back(
                {(own ? name : "node" + std::to_string(port.node)) + gclExtensionOf(format), {}});
        }
        files.back().ports.push_back(&port);
    }
    return files;
}

int writeGclFiles(const GateControlLists &lists,
                  GclFormat format,
                  const std::string &out,
                  const std::string &perNodeFolder,
                  std::vector<std::string> &written,
                  std::string &reason)
{
    GatePorts all;
    for (const PortGateList &port : lists.ports)
        all.push_back(&port);
    const bool yang = format == GclFormat::YangJson || format == GclFormat::YangXml;
    // Tested before anything is written, the node files included. Files per node do not need it,
    // nor does CSV, whose rows carry the node.
    if (!out.empty() && yang && !distinctNames(all, reason))
        return ParseError;
    if (!out.empty()) {
        // For taprio `out` is a folder, and writeByNode records the paths itself; `out` is added
        // below only when it is a file.
        const int r = format == GclFormat::Taprio
                          ? writeByNode(lists, format, out, written, reason)
                          : writeOne(out, gclText(lists, format, all), reason);
        if (r != Success)
            return r;
        if (format != GclFormat::Taprio)
            written.push_back(out);
    }
    // If this part fails, what was written for `out` remains and stays listed in `written`.
    if (!perNodeFolder.empty())
        return writeByNode(lists, format, perNodeFolder, written, reason);
    return Success;
}

} // namespace vivivu
