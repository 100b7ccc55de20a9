#include "graphvizlayout.h"

#include <gvc.h>
#include <locale.h>

#include <algorithm>
#include <cstdlib>
#include <locale>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

namespace vivivu {

namespace {
// Graphviz measures in points, 72 to the inch; a point is a pixel here.
constexpr double pointsPerInch = 72;
// Above this many nodes a spring layout uses the multilevel engine.
constexpr std::size_t largeSpringGraph = 400;

std::mutex graphvizMutex;

// Graphviz's interface takes texts it does not change as char *.
char *text(const char *value)
{
    return const_cast<char *>(value);
}

std::string number(double value)
{
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream.precision(6);
    stream << std::fixed << value;
    return stream.str();
}

int ignoreMessage(char *)
{
    return 0;
}

// The C locale for numbers on this thread while it lives, for the texts
// Graphviz reads its numbers from.
class CNumericLocale
{
public:
    CNumericLocale()
        : cLocale(newlocale(LC_NUMERIC_MASK, "C", locale_t(0)))
        , previous(cLocale ? uselocale(cLocale) : locale_t(0))
    {}
    ~CNumericLocale()
    {
        if (cLocale) {
            uselocale(previous);
            freelocale(cLocale);
        }
    }
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
    locale_t cLocale;
    locale_t previous;
};

struct GraphDeleter
{
    void operator()(Agraph_t *graph) const { agclose(graph); }
};

// The context with Graphviz's plugins, loaded on first use and kept for the
// life of the program: loading them again for every layout costs time, and
// Graphviz loses part of its configuration when a context is freed. Called
// under the mutex.
GVC_t *sharedContext()
{
    static GVC_t *const context = gvContext();
    return context;
}

void setGraphAttribute(Agraph_t *graph, const char *name, const std::string &value)
{
    agattr(graph, AGRAPH, text(name), text(value.c_str()));
}

void setSpringAttributes(Agraph_t *graph, const std::vector<NodeExtent> &boxes, bool large)
{
    // Spring engines place boxes with their centres about one edge length
    // apart. What still overlaps is left to the caller: Graphviz's own
    // removal of overlaps that keeps the shape gives slightly different
    // positions from one run to the next.
    setGraphAttribute(graph, "overlap", "true");
    setGraphAttribute(graph, "start", "1");
    if (large) {
        double sum = 0;
        for (const NodeExtent &box : boxes)
            sum += std::max(box.width, box.height);
        setGraphAttribute(graph, "K", number(sum / double(boxes.size()) / pointsPerInch));
    }
}

// The length a neato edge wants: a host beside its switch, two switches
// with room between them for the hosts they carry.
double edgeLength(const NodeExtent &a, const NodeExtent &b, bool betweenSwitches)
{
    const double sideBySide = (std::max(a.width, a.height) + std::max(b.width, b.height)) / 2;
    return sideBySide * (betweenSwitches ? 2.2 : 1.1) / pointsPerInch;
}
} // namespace

std::optional<std::vector<LayoutPosition>> graphvizLayout(const std::vector<LayoutNode> &nodes,
                                                          const std::vector<Edge> &edges,
                                                          LayoutStyle style,
                                                          const std::vector<int> &topRow)
{
    std::vector<NodeExtent> boxes;
    boxes.reserve(nodes.size());
    for (const LayoutNode &node : nodes)
        boxes.push_back(nodeBox(node.isSwitch));

    std::lock_guard<std::mutex> lock(graphvizMutex);
    const CNumericLocale numbers;
    agseterrf(ignoreMessage);

    GVC_t *const context = sharedContext();
    if (!context)
        return std::nullopt;
    const bool layered = style == LayoutStyle::Layered;
    const bool large = boxes.size() > largeSpringGraph;
    const std::unique_ptr<Agraph_t, GraphDeleter> graph(
        agopen(text("network"), layered ? Agdirected : Agundirected, nullptr));

    // No edge routing: the drawing draws its links itself.
    setGraphAttribute(graph.get(), "splines", "");
    setGraphAttribute(graph.get(), "pack", "false");
    if (layered) {
        setGraphAttribute(graph.get(), "nodesep", "0.1");
        setGraphAttribute(graph.get(), "ranksep", "0.3");
    } else {
        setSpringAttributes(graph.get(), boxes, large);
    }
    agattr(graph.get(), AGNODE, text("shape"), text("box"));
    agattr(graph.get(), AGNODE, text("fixedsize"), text("true"));
    agattr(graph.get(), AGNODE, text("label"), text(""));
    Agsym_t *width = agattr(graph.get(), AGNODE, text("width"), text("1"));
    Agsym_t *height = agattr(graph.get(), AGNODE, text("height"), text("1"));
    Agsym_t *length = agattr(graph.get(), AGEDGE, text("len"), text("1"));

    std::vector<Agnode_t *> graphNodes;
    graphNodes.reserve(boxes.size());
    for (std::size_t index = 0; index < boxes.size(); ++index) {
        Agnode_t *node = agnode(graph.get(), text(std::to_string(index).c_str()), 1);
        agxset(node, width, text(number(boxes[index].width / pointsPerInch).c_str()));
        agxset(node, height, text(number(boxes[index].height / pointsPerInch).c_str()));
        graphNodes.push_back(node);
    }
    if (layered && topRow.size() > 1) {
        Agraph_t *row = agsubg(graph.get(), text("top"), 1);
        agsafeset(row, text("rank"), text("min"), text(""));
        for (int node : topRow)
            agsubnode(row, graphNodes[node], 1);
    }
    for (const Edge &edge : edges) {
        Agedge_t *link
            = agedge(graph.get(), graphNodes[edge.first], graphNodes[edge.second], nullptr, 1);
        if (!layered && !large)
            agxset(
                link,
                length,
                text(number(edgeLength(boxes[edge.first],
                                       boxes[edge.second],
                                       nodes[edge.first].isSwitch && nodes[edge.second].isSwitch))
                         .c_str()));
    }

    const char *engine = layered ? "dot" : large ? "sfdp" : "neato";
    std::optional<std::vector<LayoutPosition>> centres;
    // The spring engines draw their start from the C library's generators.
    srand48(1);
    srand(1);
    if (gvLayout(context, graph.get(), engine) == 0) {
        centres.emplace();
        centres->reserve(graphNodes.size());
        for (Agnode_t *node : graphNodes)
            centres->push_back({ND_coord(node).x, -ND_coord(node).y});
    }
    gvFreeLayout(context, graph.get());
    return centres;
}

} // namespace vivivu
