/*
 * Turns a finished planning run into one JSON object and the exit status that goes with it.
 * jsonOutcome exports the schedules first, since the object tells whether that worked, then writes
 * the shared head and after it either the summary and the warnings or the failure record. With
 * explain, a planning conflict also gets the explanation and, unless the search planner ran
 * already, a trial run of it. The helpers append to the one JsonWriter they are handed, so the
 * order of the calls is the order of the keys.
 */
#include "jsonoutcome.h"

#include "core/jsonwriter.h"
#include "core/resultcodes.h"
#include "scheduleexport.h"

#include <sstream>

namespace {

using vivivu::JsonWriter;

const char *phaseName(vivivu::Phase phase)
{
    return phase == vivivu::Phase::Preprocessing ? "preprocessing" : "planning";
}

// A negative value stands for a field the failure does not have: -1 becomes null, while 0 is
// written as a number.
void numberOrNull(JsonWriter &json, const char *key, int64_t value)
{
    json.key(key);
    if (value < 0)
        json.null();
    else
        json.number(value);
}

void lines(JsonWriter &json, const char *key, const std::vector<std::string> &texts)
{
    json.key(key);
    json.beginArray();
    for (const std::string &text : texts)
        json.text(text);
    json.endArray();
}

// The record, or null when the failure is not of a kind it describes (a
// missing, unreadable or unwritable file).
void failure(JsonWriter &json, const vivivu::FailureRecord &record)
{
    json.key("failure");
    if (!record.failed()) {
        json.null();
        return;
    }
    json.beginObject();
    json.key("kind");
    json.text(vivivu::failureKindName(record.kind));
    numberOrNull(json, "flow", record.flow);
    numberOrNull(json, "seq", record.seq);
    numberOrNull(json, "node", record.node);
    numberOrNull(json, "port", record.port);
    json.key("window");
    // A record without a window still gets the key, with null, so each failed record has the same
    // keys.
    if (record.window) {
        json.beginArray(JsonWriter::Layout::Inline);
        json.number(record.window->start);
        json.number(record.window->end);
        json.endArray();
    } else {
        json.null();
    }
    json.key("instances");
    json.beginArray();
    for (const vivivu::InstanceId &instance : record.instances) {
        json.beginObject(JsonWriter::Layout::Inline);
        json.key("flow");
        json.number(instance.flow);
        json.key("seq");
        json.number(instance.seq);
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

// The four keys that each object starts with. The code is the engine's result, 0 or negative, not
// the exit status.
void head(
    JsonWriter &json, int code, vivivu::Phase phase, const char *message, const std::string &reason)
{
    json.key("result");
    json.number(code);
    json.key("phase");
    json.text(phaseName(phase));
    json.key("message");
    json.text(message);
    json.key("reason");
    json.text(reason);
}

void summary(JsonWriter &json, const vivivu::PlanningReport &report, const JsonRun &run)
{
    // From the input file the figures are preprocessing's; from an
    // intermediate file, what it held.
    const bool held = run.planningOnly;
    const uint64_t cycle = held ? report.schedCycle : report.clusterCycle;
    json.key("summary");
    json.beginObject(JsonWriter::Layout::Inline);
    json.key("flows");
    json.number(int64_t(held ? report.plannedFlows : report.flows));
    json.key("instances");
    json.number(int64_t(held ? report.plannedInstances : report.instances));
    json.key("cycle_us");
    json.number(int64_t(cycle));
    json.key("slot_us");
    json.number(int64_t(report.slotLen));
    json.key("slots");
    // Integer division, so slotLen must not be zero: a cycle of 2000 us in slots of 200 us gives
    // 10.
    json.number(int64_t(cycle / report.slotLen));
    json.key("ports");
    json.number(int64_t(report.portCount));
    // One counter of the report, under the key that fits the planner that ran.
    json.key(run.planner.kind == vivivu::PlannerKind::Search ? "placements" : "iterations");
    json.number(int64_t(report.iterations));
    json.endObject();
}

// After the conflict-resolution planner gave up: the search planner's verdict
// on the same intermediate file, without writing a plan.
void searchTrial(JsonWriter &json, const vivivu::PlannerOptions &conflictResolution)
{
    vivivu::TTPlanner search;
    // The copy keeps the time limit and the other settings of the run; only the planner and the
    // writing of a plan differ.
    search.options = conflictResolution;
    search.options.kind = vivivu::PlannerKind::Search;
    search.options.writePlan = false;
    const int code = search.run();
    json.key("search");
    json.beginObject();
    json.key("result");
    json.number(code);
    json.key("reason");
    json.text(search.reason);
    // For a plan that was found the result and the reason are enough; the record and the
    // explanation describe a failure.
    if (code != vivivu::Success) {
        failure(json, search.failure);
        lines(json, "explanation", search.explanation);
    }
    json.endObject();
}

} // namespace

JsonOutcome jsonOutcome(const vivivu::PlanningRunResult &result,
                        const vivivu::PlanningReport &report,
                        const JsonRun &run)
{
    const int code = result.outcome.code;
    // Engine results are 0 or negative, so the negated code is the exit status: -3 gives 3.
    int status = -code;
    std::string scheduleLine;
    if (code == vivivu::Success && run.schedule && run.schedule->requested()) {
        std::ostringstream line;
        // The export's status replaces the 0 of the successful run. Its line is caught in a
        // stream, because stdout belongs to the object alone.
        status = exportSchedules("vivivu-plan", *run.schedule, line);
        scheduleLine = line.str();
        // The line break would otherwise become part of the JSON string.
        if (!scheduleLine.empty() && scheduleLine.back() == '\n')
            scheduleLine.pop_back();
    }

    // Built whole before the program prints it: a network too large for the
    // memory can end the search's verdict half-way, and the object of that
    // failure then stands alone.
    std::ostringstream text;
    JsonWriter json(text);
    json.beginObject();
    head(json,
         code,
         result.phase,
         vivivu::resultMessage(result.phase, code).text,
         result.outcome.reason);
    if (code == vivivu::Success) {
        summary(json, report, run);
        lines(
            json, "warnings", run.explain ? vivivu::everyWarning(report) : result.outcome.warnings);
        if (run.schedule && run.schedule->requested()) {
            json.key("schedule");
            // null says that the export was requested and failed; without a request the key is
            // absent.
            if (status == 0)
                json.text(scheduleLine);
            else
                json.null();
        }
    } else {
        failure(json, result.outcome.failure);
        // The phase is tested along with the code, because the trial below plans the intermediate
        // file, which is there only once preprocessing has succeeded.
        const bool planningConflict
            = result.phase == vivivu::Phase::Planning && code == vivivu::Unschedulable;
        if (run.explain && planningConflict) {
            lines(json, "explanation", report.explanation);
            if (run.planner.kind != vivivu::PlannerKind::Search)
                searchTrial(json, run.planner);
        }
    }
    json.endObject();
    json.finish();
    return {text.str(), status};
}

// Needs nothing of the run but the phase: the exception took the result and the report with it, so
// the reason is empty and the failure record is a default one.
JsonOutcome jsonOutOfMemory(vivivu::Phase phase)
{
    std::ostringstream text;
    JsonWriter json(text);
    json.beginObject();
    head(json, vivivu::ParseError, phase, vivivu::outOfMemoryMessage(phase).text, {});
    failure(json, {});
    json.endObject();
    json.finish();
    return {text.str(), 1};
}
