#pragma once

// The device names of the ports: a file of lines "node,port,interface" (the
// node by its name), blank lines and lines starting with # ignored; a port it
// does not list gets the node's name, "-p" and the port, cut to the 15 bytes
// of a Linux interface name.

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace vivivu {

// The longest interface name Linux keeps.
constexpr size_t LinuxInterfaceNameBytes = 15;

struct InterfaceMap
{
    std::map<std::pair<std::string, int32_t>, std::string> names;
};

// Reads the file at `path`. Returns 0, -2 (no such file) or -1 (it cannot be
// read, or a line is not node,port,interface with a port number and an
// interface name without blanks, or a node and port are listed twice), with
// `reason` set on failure naming the line.
int readInterfaceMap(const std::string &path, InterfaceMap &map, std::string &reason);

struct InterfaceName
{
    std::string name;
    bool cut = false; // the default name was too long and was shortened
};

// The name of a node's port: the map's, else the default. A node without a
// name is "node" and its identifier. The default keeps the "-p" and the port
// whole and shortens the node's name, at a UTF-8 character boundary.
InterfaceName
interfaceNameOf(const InterfaceMap &map, const std::string &nodeName, int32_t node, int32_t port);

} // namespace vivivu
