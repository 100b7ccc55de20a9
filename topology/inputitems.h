#pragma once

// The scene items behind the engine's input file, in the order the input
// generation wrote them into its lists of hosts, switches and links: entry i
// of `links` is the item written as link i. The engine names nodes and links
// by these positions, so a failure is mapped back to the drawing by index,
// never by the texts the user typed. The scene owns the items; the lists only
// refer to them and are good until the scene next changes.

#include <vector>

class Arrow;
class DiagramItem;

struct InputItems
{
    std::vector<DiagramItem *> hosts;
    std::vector<DiagramItem *> switches;
    std::vector<Arrow *> links;
};
