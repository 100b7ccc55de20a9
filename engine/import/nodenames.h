#pragma once

// The nodes of an imported file by name, for the references of its links and
// streams. A name the file gives twice refers to its first node; the input
// file gets unique names later (and the report says so).

#include <string>
#include <unordered_map>

namespace vivivu {

class NodeIndex
{
public:
    void add(const std::string &name, int node) { nodes.emplace(name, node); }
    // The node's index, or -1.
    int find(const std::string &name) const
    {
        const auto found = nodes.find(name);
        return found == nodes.end() ? -1 : found->second;
    }

private:
    std::unordered_map<std::string, int> nodes;
};

} // namespace vivivu
