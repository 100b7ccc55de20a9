/*
 * Reads a network from two CSV texts, a topology and a list of streams. The topology has to come
 * first: it gives each node number an index and records each node's neighbours, which the streams
 * need to find their ends and to compute their routes. Both go through the same steps, in which
 * rowsOf checks the header and the field counts and the cell parsers then check each value. The
 * first error stops the read with a text that names the file and, for a bad cell, its line and
 * column. Two small tests on the header line let a caller tell the two kinds of text apart.
 */
#include "import/tsnkitcsvreader.h"

#include "import/csvrecords.h"
#include "import/shortestroutes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

namespace vivivu {

namespace {

// The order of these names is the column order, and the header of a file has to match it exactly.
const std::vector<std::string> TopologyHeader{"link", "q_num", "rate", "t_proc", "t_prop"};
const std::vector<std::string> StreamsHeader{
    "stream", "src", "dst", "size", "period", "deadline", "jitter"};
// The values are positions in TopologyHeader and in a record's fields, so the enum and the header
// have to change together. The same holds for StreamsColumn and StreamsHeader.
enum TopologyColumn { LinkColumn, QueuesColumn, RateColumn, ProcessingColumn, PropagationColumn };
enum StreamsColumn {
    StreamColumn,
    SourceColumn,
    DestinationColumn,
    SizeColumn,
    PeriodColumn,
    DeadlineColumn,
    JitterColumn
};

// Strips spaces and tabs at both ends; a text of nothing else becomes empty. Past that test a last
// character to keep surely exists.
std::string trimmed(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Parses just the first line, so a malformed record further down does not affect the answer. A
// text without a line break is taken whole, and spaces around the names are ignored.
bool startsWithHeader(const std::string &text, const std::vector<std::string> &header)
{
    std::vector<CsvRecord> records;
    std::string reason;
    if (!readCsvRecords(text.substr(0, text.find('\n')), records, reason) || records.empty())
        return false;
    std::vector<std::string> names;
    for (const std::string &field : records[0].fields)
        names.push_back(trimmed(field));
    return names == header;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Decimal digits, an optional fraction and an optional exponent: 12, 0.125, 1e3.
bool isDecimalNumber(const std::string &text)
{
    // The lambda moves this shared position past a run of digits and returns how many it passed.
    // Signs in front, a leading point, hexadecimal, "inf" and "nan" are all refused, although
    // strtod would take them. "5." passes, as the digits after the point are not required.
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
        return i - start;
    };
    if (digits() == 0)
        return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits();
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    // Anything left over, as in "12us", makes the text no number.
    return i == text.size();
}

// At most 15 digits keeps the value well inside int64_t, so the std::stoll in nodeNumbers cannot
// throw.
bool isNodeNumber(const std::string &text)
{
    return !text.empty() && text.size() <= 15 && std::all_of(text.begin(), text.end(), isDigit);
}

// readTopology has to succeed before readStreams is called, since it fills the three node tables
// below. Nodes are numbered by the size of network.nodes, so the network has to arrive without
// nodes for those tables to line up with it.
class TsnkitReader
{
public:
    explicit TsnkitReader(ImportedNetwork &network)
        : network(network)
    {}

    bool readTopology(const TextFile &file);
    bool readStreams(const TextFile &file);
    const std::string &reason() const { return failure; }

private:
    bool rowsOf(const TextFile &file,
                const std::vector<std::string> &header,
                std::vector<CsvRecord> &rows);
    bool fail(const TextFile &file, size_t line, const std::string &field, const std::string &what);
    bool number(const TextFile &file,
                const CsvRecord &row,
                size_t column,
                const std::vector<std::string> &header,
                double &value);
    bool nodeNumbers(const TextFile &file,
                     const CsvRecord &row,
                     size_t column,
                     const std::vector<std::string> &header,
                     std::vector<int64_t> &numbers);
    int nodeOf(int64_t number);

    ImportedNetwork &network;
    std::string failure;
    std::map<int64_t, int> nodeOfNumber;
    // Indexed by node like network.nodes and neighbours; nodeOf extends all three together. It
    // also serves as the rank that breaks ties between routes.
    std::vector<int64_t> numberOfNode;
    std::vector<std::vector<int>> neighbours;
};

// Always returns false, so a caller can record the failure and leave in one statement. The text
// looks like "name:3: rate: ...", with the file's name, the line and the field.
bool TsnkitReader::fail(const TextFile &file,
                        size_t line,
                        const std::string &field,
                        const std::string &what)
{
    failure = file.name + ":" + std::to_string(line) + ": " + field + ": " + what;
    return false;
}

// Leaves only the data records in rows, each with exactly as many fields as the header. The later
// parsers rely on this when they index row.fields by column without a check.
bool TsnkitReader::rowsOf(const TextFile &file,
                          const std::vector<std::string> &header,
                          std::vector<CsvRecord> &rows)
{
    std::string reason;
    if (!readCsvRecords(file.text, rows, reason)) {
        failure = file.name + ":" + reason;
        return false;
    }
    if (!startsWithHeader(file.text, header)) {
        std::string expected;
        for (const std::string &name : header)
            expected += (expected.empty() ? "" : ",") + name;
        return fail(file, 1, "header", "expected " + expected);
    }
    // The first record is the header just verified; it must not be read as data.
    rows.erase(rows.begin());
    for (const CsvRecord &row : rows) {
        if (row.fields.size() != header.size())
            return fail(file,
                        row.line,
                        "record",
                        std::to_string(row.fields.size()) + " fields, expected "
                            + std::to_string(header.size()));
    }
    return true;
}

// The result is never negative, because isDecimalNumber accepts no sign.
bool TsnkitReader::number(const TextFile &file,
                          const CsvRecord &row,
                          size_t column,
                          const std::vector<std::string> &header,
                          double &value)
{
    const std::string text = trimmed(row.fields[column]);
    if (!isDecimalNumber(text))
        return fail(file, row.line, header[column], "\"" + text + "\" is not a number");
    value = std::strtod(text.c_str(), nullptr);
    // An exponent such as 1e400 passes the syntax test but gives infinity. Below 9e15 a double
    // still holds every whole number exactly, and the value fits int64_t even after rounding.
    if (!std::isfinite(value) || value > 9e15)
        return fail(file, row.line, header[column], "\"" + text + "\" is too large");
    return true;
}

// A node "3", a pair "(0, 1)" or a list "[2, 3]" of node numbers.
bool TsnkitReader::nodeNumbers(const TextFile &file,
                               const CsvRecord &row,
                               size_t column,
                               const std::vector<std::string> &header,
                               std::vector<int64_t> &numbers)
{
    // For "[2, 3]" the brackets go first, then the loop appends 2 and 3. An empty part is no node
    // number, so "[]", "2,,3" and a trailing comma all fail. The untouched text is kept for the
    // message.
    std::string text = trimmed(row.fields[column]);
    const std::string original = text;
    if (text.size() >= 2
        && ((text.front() == '(' && text.back() == ')')
            || (text.front() == '[' && text.back() == ']')))
        text = text.substr(1, text.size() - 2);
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // At the last part comma is npos; the count is then larger than what remains, and substr
        // stops at the end of the text.
        const std::string part = trimmed(text.substr(start, comma - start));
        if (!isNodeNumber(part))
            return fail(file,
                        row.line,
                        header[column],
                        "\"" + original + "\" is not a node number or a list of them");
        numbers.push_back(std::stoll(part));
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// Returns the index of a node number and creates the node when the number is new, so indices
// follow first appearance: numbers 7 and then 3 get 0 and 1. This is for the topology only; the
// streams look numbers up without creating any.
int TsnkitReader::nodeOf(int64_t number)
{
    const auto [found, isNew] = nodeOfNumber.emplace(number, int(network.nodes.size()));
    if (isNew) {
        // The true is provisional: readTopology sets isSwitch once all links are known.
        network.nodes.push_back({std::to_string(number), true});
        numberOfNode.push_back(number);
        neighbours.emplace_back();
    }
    return found->second;
}

bool TsnkitReader::readTopology(const TextFile &file)
{
    std::vector<CsvRecord> rows;
    if (!rowsOf(file, TopologyHeader, rows))
        return false;
    std::map<std::pair<int, int>, size_t> linkOfPair;
    for (const CsvRecord &row : rows) {
        std::vector<int64_t> ends;
        double rate = 0;
        if (!nodeNumbers(file, row, LinkColumn, TopologyHeader, ends)
            || !number(file, row, RateColumn, TopologyHeader, rate))
            return false;
        // One bit/ns is 1000 Mbps. The test comes before the rounding to an integer below.
        if (rate * 1000 > LargestBandwidthMbps)
            return fail(file, row.line, "rate", "is more than 1000000 bit/ns");
        // These columns are not imported, yet a value that is no number still rejects the file.
        for (const TopologyColumn column : {QueuesColumn, ProcessingColumn, PropagationColumn}) {
            double dropped = 0;
            if (!number(file, row, column, TopologyHeader, dropped))
                return false;
        }
        if (ends.size() != 2 || ends[0] == ends[1])
            return fail(file,
                        row.line,
                        "link",
                        "\"" + trimmed(row.fields[LinkColumn]) + "\" is not a pair of two nodes");
        const int from = nodeOf(ends[0]);
        const int to = nodeOf(ends[1]);
        // Ordering the two indices makes "(0, 1)" and "(1, 0)" the same key, so both directions
        // give one link. The first row sets its ends and bandwidth; a later row for the pair is
        // checked but changes nothing, which also keeps each neighbour listed once.
        const std::pair<int, int> pair{std::min(from, to), std::max(from, to)};
        if (linkOfPair.emplace(pair, network.links.size()).second) {
            network.links.push_back({from, to, std::llround(rate * 1000)});
            neighbours[size_t(from)].push_back(to);
            neighbours[size_t(to)].push_back(from);
        }
    }
    // This has to wait for the last row, as any row can add a neighbour. A node with exactly one
    // is a host.
    for (size_t node = 0; node < network.nodes.size(); ++node)
        network.nodes[node].isSwitch = neighbours[node].size() != 1;
    return true;
}

// Builds each stream from its row, with one route per listener in the order the row names them. A
// bad value ends the read, while a listener that cannot be reached only marks its stream.
bool TsnkitReader::readStreams(const TextFile &file)
{
    std::vector<CsvRecord> rows;
    if (!rowsOf(file, StreamsHeader, rows))
        return false;
    for (const CsvRecord &row : rows) {
        ImportedStream stream;
        stream.name = trimmed(row.fields[StreamColumn]);
        stream.where = file.name + ":" + std::to_string(row.line);
        std::vector<int64_t> source;
        std::vector<int64_t> destinations;
        double size = 0;
        double period = 0;
        double deadline = 0;
        if (!nodeNumbers(file, row, SourceColumn, StreamsHeader, source)
            || !nodeNumbers(file, row, DestinationColumn, StreamsHeader, destinations)
            || !number(file, row, SizeColumn, StreamsHeader, size)
            || !number(file, row, PeriodColumn, StreamsHeader, period)
            || !number(file, row, DeadlineColumn, StreamsHeader, deadline))
            return false;
        double jitter = 0;
        if (!number(file, row, JitterColumn, StreamsHeader, jitter))
            return false;
        if (source.size() != 1)
            return fail(file, row.line, "src", "a stream has one talker");
        // find is used instead of nodeOf so that an unknown number is an error and not a new node
        // without links.
        const auto talker = nodeOfNumber.find(source[0]);
        if (talker == nodeOfNumber.end())
            return fail(file,
                        row.line,
                        "src",
                        "node " + std::to_string(source[0]) + " is not in the topology");
        // The talker stays at position 0 and the listeners follow; the checks and the routing loop
        // below depend on that.
        std::vector<int> ends{talker->second};
        for (const int64_t number : destinations) {
            const auto node = nodeOfNumber.find(number);
            if (node == nodeOfNumber.end())
                return fail(file,
                            row.line,
                            "dst",
                            "node " + std::to_string(number) + " is not in the topology");
            if (node->second == ends[0])
                return fail(file,
                            row.line,
                            "dst",
                            "node " + std::to_string(number) + " is the stream's talker");
            ends.push_back(node->second);
        }
        // The talker was ruled out as a listener above, so a smaller set can only mean a repeated
        // listener.
        if (std::set<int>(ends.begin(), ends.end()).size() != ends.size())
            return fail(file, row.line, "dst", "names a listener twice");
        if (size != std::floor(size))
            return fail(file, row.line, "size", "is not a whole number of bytes");
        stream.talker = ends[0];
        stream.sizeBytes = int64_t(size);
        // A period within 1e-6 of a whole number is taken as that number; any other, such as 2.5,
        // is stored as -1.
        stream.periodNs = std::fabs(period - std::round(period)) < 1e-6 ? std::llround(period) : -1;
        stream.sendLowNs = 0;
        // Upper bounds are rounded down, so a deadline of 1000.7 becomes 1000 and the window never
        // outlasts the one in the file.
        stream.sendHighNs = int64_t(std::floor(period));
        stream.receiveHighNs = int64_t(std::floor(deadline));
        // The search depends on the talker, so it is made once per stream and then shared by all
        // its listeners.
        const ShortestRoutes routes(neighbours, numberOfNode, stream.talker);
        for (size_t i = 1; i < ends.size(); ++i) {
            std::vector<int> route = routes.to(ends[i]);
            // The stream is kept with the cause in notExpressible. Its empty route is still
            // appended, so paths has one entry per listener; if several listeners are unreachable,
            // the last one is named.
            if (route.empty())
                stream.notExpressible = "no route from node " + network.nodes[size_t(ends[0])].name
                                        + " to node " + network.nodes[size_t(ends[i])].name;
            stream.paths.push_back(std::move(route));
        }
        network.streams.push_back(std::move(stream));
    }
    return true;
}

} // namespace

// Looks at the header alone, so a true result does not promise that the records can be read.
bool isTsnkitTopology(const std::string &text)
{
    return startsWithHeader(text, TopologyHeader);
}

bool isTsnkitStreams(const std::string &text)
{
    return startsWithHeader(text, StreamsHeader);
}

// The short circuit keeps the streams from being read against an incomplete topology. On failure
// the report stays as it was, but the network may already hold nodes, links or streams from the
// rows before the error.
int readTsnkitCsv(const TextFile &topology,
                  const TextFile &streams,
                  ImportedNetwork &network,
                  ImportReport &report,
                  std::string &reason)
{
    TsnkitReader reader(network);
    if (!reader.readTopology(topology) || !reader.readStreams(streams)) {
        reason = reader.reason();
        return -1;
    }
    report.format = "tsnkit";
    report.mapped("link",
                  "one link per pair of nodes, its ports numbered per node 1, 2, … in file order");
    report.mapped("rate", "link bandwidth");
    report.mapped("node numbers",
                  "node names; a node with one neighbour is a host, others switches");
    report.mapped("stream",
                  "one virtual link and flow per stream, routed on shortest paths (ties to the "
                  "lower node number)");
    report.mapped("src, dst", "talker and listeners (one data path per listener)");
    report.mapped("size", "flow size");
    report.mapped("period", "flow period; send window the whole period");
    report.mapped("deadline", "receive window end");
    report.dropped("q_num", "a plan gives each frame a slot of its own");
    report.dropped("t_proc", "the slot grid has no processing delay");
    report.dropped("t_prop", "the slot grid has no propagation delay");
    report.dropped("jitter", "a slot plan sends each frame in its own slot");
    report.conversions.push_back("times ns → us: lower bounds rounded up, upper bounds down");
    report.conversions.push_back("rate bit/ns × 1000 → bandwidth Mbps");
    return 0;
}

} // namespace vivivu
