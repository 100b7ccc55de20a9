/*
 * Turns benchmark results into two Markdown tables on a stream. Small helpers format the cells and
 * row() writes every table line, including the heading and alignment lines, so the cell lists of
 * one table must all have the same length. Where a run gave no figure, the cell holds a dash or
 * the reason. Longer reasons are gathered while the main table is printed and listed below it.
 */
#include "resulttable.h"

#include <cstdio>

namespace vivivu::bench {

namespace {

std::string fixed(double value, int decimals)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Times under 0.1 s keep one decimal: 0.0123 s gives "12.3", while 0.25 s gives "250".
std::string ms(double seconds)
{
    return fixed(seconds * 1000.0, seconds < 0.1 ? 1 : 0);
}

std::string mb(long kb)
{
    return fixed(kb / 1024.0, 1);
}

std::string megabytes(uint64_t bytes)
{
    return fixed(bytes / 1048576.0, 1);
}

// A result code with a real minus sign, or why the child did not finish.
std::string code(const ChildOutcome<PhaseReport> &o)
{
    if (!o.finished)
        return o.failure;
    // Negating drops the ASCII minus, so -3 becomes the typographic sign followed by "3". Codes of
    // 0 and above print as "0".
    return o.report.code < 0 ? "−" + std::to_string(-o.report.code) : "0";
}

std::string seconds(const ChildOutcome<PhaseReport> &o)
{
    return o.finished ? ms(o.report.seconds) : "–";
}

void row(std::ostream &out, const std::vector<std::string> &cells)
{
    out << '|';
    for (const std::string &cell : cells)
        out << ' ' << cell << " |";
    out << '\n';
}

} // namespace

void printResultTable(std::ostream &out, const std::vector<NamedResult> &results)
{
    row(out,
        {"network",
         "switches",
         "hosts",
         "flows",
         "instances",
         "preprocessing ms",
         "planning ms",
         "result",
         "iterations",
         "floor ms",
         "end-to-end / floor",
         "peak MB pre / plan / floor"});
    row(out,
        {"---",
         "---:",
         "---:",
         "---:",
         "---:",
         "---:",
         "---:",
         "---",
         "---:",
         "---:",
         "---:",
         "---:"});
    std::vector<std::string> notes;
    for (const auto &[name, r] : results) {
        if (!r.error.empty()) {
            // The error goes into the "result" column, and the empty cells keep the row at the
            // twelve columns of the heading.
            row(out, {name, "", "", "", "", "", "", r.error, "", "", "", ""});
            continue;
        }
        const netgen::NetworkSummary &n = r.network;
        const bool floorOk = r.floor.finished && r.floor.report.ok;
        const bool endToEnd = r.preprocessing.finished && r.planned && r.planning.finished;
        const double floorSeconds = r.floor.report.times.total();
        std::string ratio = "–";
        // Both phases together against the floor: 0.3 s and 0.9 s over a floor of 0.4 s give
        // "3.00". The last condition avoids dividing by zero.
        if (floorOk && endToEnd && floorSeconds > 0) {
            const double total = r.preprocessing.report.seconds + r.planning.report.seconds;
            ratio = fixed(total / floorSeconds, 2);
        }
        row(out,
            {name,
             std::to_string(n.switches),
             std::to_string(n.hosts),
             std::to_string(n.flows),
             std::to_string(n.instances),
             seconds(r.preprocessing),
             r.planned ? seconds(r.planning) : "–",
             code(r.preprocessing) + " / " + (r.planned ? code(r.planning) : "–"),
             r.planned && r.planning.finished ? std::to_string(r.planning.report.iterations) : "–",
             floorOk            ? ms(floorSeconds)
             : r.floor.finished ? "failed"
                                : r.floor.failure,
             ratio,
             mb(r.preprocessing.peakKb) + " / " + (r.planned ? mb(r.planning.peakKb) : "–") + " / "
                 + mb(r.floor.peakKb)});
        for (const auto &[phase, o] :
             {std::pair{"preprocessing", &r.preprocessing}, std::pair{"planning", &r.planning}}) {
            // A child that did not finish has its failure in the table already, so this takes
            // finished runs with a non-zero code and a non-empty reason.
            if (o->finished && o->report.code != 0 && o->report.reason[0])
                notes.push_back(name + ", " + phase + ": " + o->report.reason);
        }
        if (r.floor.finished && !r.floor.report.ok)
            notes.push_back(name + ", floor: " + r.floor.report.error);
    }
    if (!notes.empty()) {
        // The blank line ends the Markdown table; without it the notes could be read as further
        // rows.
        out << '\n';
        for (const std::string &note : notes)
            out << "- " << note << '\n';
    }
}

void printFloorTable(std::ostream &out, const std::vector<NamedResult> &results)
{
    row(out,
        {"network",
         "parse input ms",
         "write hs ms",
         "read hs ms",
         "write plan ms",
         "hs MB (engine)",
         "hs MB (floor)"});
    row(out, {"---", "---:", "---:", "---:", "---:", "---:", "---:"});
    for (const auto &[name, r] : results) {
        // Without a finished floor there are no times to show; printResultTable() gives the cause.
        if (!r.error.empty() || !r.floor.finished)
            continue;
        const FloorTimes &f = r.floor.report.times;
        row(out,
            {name,
             ms(f.parseInput),
             ms(f.writeHs),
             ms(f.readHs),
             ms(f.writePlan),
             megabytes(r.hsBytes),
             megabytes(r.floorHsBytes)});
    }
}

} // namespace vivivu::bench
