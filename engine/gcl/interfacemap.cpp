/*
 * Reads a file of port names into a map and looks a port's name up in it, making a default when
 * none is listed. Both sides key by node name and port number, so a node without a name can be
 * listed as "node" and its identifier. Reading is all or nothing: the first faulty line empties
 * the map and ends the read.
 */
#include "gcl/interfacemap.h"

#include "core/numbertext.h"

#include <filesystem>
#include <fstream>

namespace vivivu {

namespace {

std::string trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool validInterfaceName(const std::string &name)
{
    if (name.empty())
        return false;
    for (const char c : name) {
        // The comma test also catches a fourth field, since the name runs to the end of the line.
        // The cast keeps UTF-8 bytes, negative where char is signed, from counting as control
        // characters.
        if (c == ' ' || c == '\t' || c == ',' || static_cast<unsigned char>(c) < 0x20)
            return false;
    }
    return true;
}

} // namespace

int readInterfaceMap(const std::string &path, InterfaceMap &map, std::string &reason)
{
    map = InterfaceMap();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        reason = path + ": no such file";
        return -2;
    }
    std::ifstream file(path, std::ios::binary);
    // The directory test is there because opening one can succeed on Linux and fail only at the
    // first read.
    if (!file || std::filesystem::is_directory(path, error)) {
        reason = path + ": cannot be read";
        return -1;
    }
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == '#')
            continue;
        const size_t first = text.find(',');
        const size_t second = first == std::string::npos ? first : text.find(',', first + 1);
        const auto fail = [&](const std::string &what) {
            reason = path + " line " + std::to_string(number) + ": " + what;
            map = InterfaceMap();
            return -1;
        };
        if (second == std::string::npos)
            return fail("not node,port,interface");
        const std::string node = trimmed(text.substr(0, first));
        const std::string portText = trimmed(text.substr(first + 1, second - first - 1));
        const std::string name = trimmed(text.substr(second + 1));
        const DecimalReading port = readDecimal(portText, 0, 65535);
        if (node.empty())
            return fail("no node name");
        if (port.kind != DecimalReading::Fits)
            return fail("port '" + portText + "' is not a number from 0 to 65535");
        if (!validInterfaceName(name))
            return fail("interface name '" + name + "' is empty or holds a blank or a comma");
        if (!map.names.emplace(std::make_pair(node, int32_t(port.value)), name).second)
            return fail("node " + node + " port " + portText + " is listed before");
    }
    // getline stops at the end of the file and on a read error alike; bad() tells them apart, so a
    // partly read map is not returned as complete.
    if (file.bad()) {
        reason = path + ": cannot be read";
        map = InterfaceMap();
        return -1;
    }
    return 0;
}

InterfaceName
interfaceNameOf(const InterfaceMap &map, const std::string &nodeName, int32_t node, int32_t port)
{
    const std::string base = nodeName.empty() ? "node" + std::to_string(node) : nodeName;
    const auto listed = map.names.find({base, port});
    if (listed != map.names.end())
        return {listed->second, false};
    const std::string suffix = "-p" + std::to_string(port);
    if (base.size() + suffix.size() <= LinuxInterfaceNameBytes)
        return {base + suffix, false};
    // Counts bytes: "switch-building-a" with port 3 keeps 12 and gives "switch-build-p3", 15 in
    // all. The suffix of an int32_t is at most 13 bytes, so the subtraction cannot wrap.
    size_t keep = LinuxInterfaceNameBytes - suffix.size();
    // Never cut inside a UTF-8 character: back off over continuation bytes.
    while (keep > 0 && (static_cast<unsigned char>(base[keep]) & 0xC0) == 0x80)
        --keep;
    return {base.substr(0, keep) + suffix, true};
}

} // namespace vivivu
