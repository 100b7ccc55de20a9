// Fuzz target: vivivu-plan's JSON outcome of a run of the input file, as the
// program prints it with --json --explain --schedule: the search planner from
// the input file, then the conflict-resolution planner (and, after its -3,
// the search's verdict) on the intermediate file preprocessing wrote. Each
// object must parse as JSON and hold exactly the members of its outcome, with
// the run's figures, texts and failure record.

#include "core/resultcodes.h"
#include "fuzzsupport.h"
#include "jsonoutcome.h"
#include "parsedback.h"
#include "preprocess/ttpreprocessor.h"
#include "scheduleexport.h"

#include <filesystem>

namespace {

using nlohmann::json;

// Works only with a planning result that did not succeed; requireOutcome calls it with the
// outcome's "failure" member. The member check comes before the lookups because nlohmann's
// operator[] on a const value requires the key to exist.
void requireFailure(const json &value, const vivivu::FailureRecord &record)
{
    // A run can fail without a failure record. The member is then still present but null, and
    // nothing further can be looked up in it.
    if (!record.failed()) {
        fuzz::require(value.is_null(), "a failure without a record is not null");
        return;
    }
    fuzz::requireMembers(value,
                         {"kind", "flow", "seq", "node", "port", "window", "instances"},
                         "the failure record");
    fuzz::require(value["kind"] == vivivu::failureKindName(record.kind),
                  "the failure has another kind");
    fuzz::requireNumberOrNull(value["flow"], record.flow, "the failure names another flow");
    fuzz::requireNumberOrNull(value["seq"], record.seq, "the failure names another seq");
    fuzz::requireNumberOrNull(value["node"], record.node, "the failure names another node");
    fuzz::requireNumberOrNull(value["port"], record.port, "the failure names another port");
    // The window is optional in the record. As JSON it is a pair in the order start, end: a window
    // from 3 to 7 must read [3,7], and a record without one must give null.
    if (record.window)
        fuzz::require(value["window"] == json::array({record.window->start, record.window->end}),
                      "the failure names another window");
    else
        fuzz::require(value["window"].is_null(), "a failure without a window names one");
    const json &instances = value["instances"];
    // The sizes are compared first so that the index in the loop below stays inside both lists.
    fuzz::require(instances.is_array() && instances.size() == record.instances.size(),
                  "the failure names another number of instances");
    for (size_t i = 0; i < record.instances.size(); ++i) {
        // The braces build a JSON object, so each instance is compared as a whole: a missing,
        // additional or differing member fails, and so does another order of the instances.
        fuzz::require(
            instances[i]
                == json{{"flow", record.instances[i].flow}, {"seq", record.instances[i].seq}},
            "the failure names another instance");
    }
}

// The lines must match in number and order. One text, `what`, serves both for a wrong count and
// for a wrong line.
void requireLines(const json &value, const std::vector<std::string> &lines, const char *what)
{
    fuzz::require(value.is_array() && value.size() == lines.size(), what);
    for (size_t i = 0; i < lines.size(); ++i)
        fuzz::requireText(value[i], lines[i], what);
}

// Needs a report with a non-zero slotLen, since the expected slot count is an integer division: a
// cycle of 1000 with slots of 300 gives 3.
void requireSummary(const json &summary, const vivivu::PlanningReport &report, const JsonRun &run)
{
    const bool search = run.planner.kind == vivivu::PlannerKind::Search;
    // The name of the step counter depends on the planner, its source does not: both names carry
    // report.iterations.
    const char *steps = search ? "placements" : "iterations";
    fuzz::requireMembers(summary,
                         {"flows", "instances", "cycle_us", "slot_us", "slots", "ports", steps},
                         "the summary");
    // A run from the intermediate file is held to the planned figures and schedCycle, a run from
    // the input file to the figures of the whole input and clusterCycle.
    const uint64_t cycle = run.planningOnly ? report.schedCycle : report.clusterCycle;
    fuzz::require(summary["flows"] == (run.planningOnly ? report.plannedFlows : report.flows)
                      && summary["instances"]
                             == (run.planningOnly ? report.plannedInstances : report.instances)
                      && summary["cycle_us"] == cycle && summary["slot_us"] == report.slotLen
                      && summary["slots"] == cycle / report.slotLen
                      && summary["ports"] == report.portCount
                      && summary[steps] == report.iterations,
                  "the summary has other figures than the run");
}

// Works out from the result and the run which members the outcome must have, then compares the
// parsed text with them. Success and failure part ways halfway down: the success branch returns
// before the failure checks.
void requireOutcome(const vivivu::PlanningRunResult &result,
                    const vivivu::PlanningReport &report,
                    const JsonRun &run)
{
    const JsonOutcome outcome = jsonOutcome(result, report, run);
    // The length is tested first because size() - 2 would wrap around for a shorter text.
    fuzz::require(outcome.text.size() >= 2
                      && outcome.text.compare(outcome.text.size() - 2, 2, "}\n") == 0,
                  "the outcome does not end with its object and a line break");
    const json object = fuzz::parseJson(outcome.text);
    const int code = result.outcome.code;
    const bool succeeded = code == vivivu::Success;
    const bool scheduled = succeeded && run.schedule && run.schedule->requested();
    // An explanation needs all four conditions at once. A planning run that fails with another
    // code, or a failure in preprocessing, must come without one even though the run asked for it.
    const bool explained = !succeeded && run.explain && result.phase == vivivu::Phase::Planning
                           && code == vivivu::Unschedulable;
    // The search's verdict accompanies an explanation only when another planner failed; for the
    // search planner the outcome itself is that verdict.
    const bool trial = explained && run.planner.kind != vivivu::PlannerKind::Search;

    // Four members are always there, the others follow the flags. A success with a schedule has
    // seven: these four, summary, warnings and schedule. An explained failure of the
    // conflict-resolution planner also has seven, with failure, explanation and search instead.
    std::vector<std::string> members{"result", "phase", "message", "reason"};
    for (const auto &[member, present] : {std::pair{"summary", succeeded},
                                          {"warnings", succeeded},
                                          {"schedule", scheduled},
                                          {"failure", !succeeded},
                                          {"explanation", explained},
                                          {"search", trial}}) {
        if (present)
            members.push_back(member);
    }
    fuzz::requireMembers(object, members, "the outcome has other members than its run");
    fuzz::require(object["result"] == code, "the outcome has another result");
    fuzz::require(
        object["phase"]
            == (result.phase == vivivu::Phase::Preprocessing ? "preprocessing" : "planning"),
        "the outcome names another phase");
    fuzz::requireText(object["message"],
                      vivivu::resultMessage(result.phase, code).text,
                      "the outcome has another message");
    fuzz::requireText(object["reason"], result.outcome.reason, "the outcome has another reason");
    // The status is the result with its sign turned, so -3 gives 3. With a requested schedule the
    // export has a say too, so that case is checked on its own below.
    if (!scheduled)
        fuzz::require(outcome.status == -code, "the outcome's status is not its result's");
    if (succeeded) {
        requireSummary(object["summary"], report, run);
        requireLines(object["warnings"],
                     run.explain ? vivivu::everyWarning(report) : result.outcome.warnings,
                     "the outcome has other warnings");
        if (scheduled) {
            fuzz::require(outcome.status == 0, "the schedules could not be written");
            const json &line = object["schedule"];
            // Only the start of the line is checked: rfind with position 0 can match nowhere but
            // at the beginning.
            fuzz::require(line.is_string()
                              && line.get<std::string>().rfind("schedules of ", 0) == 0,
                          "the outcome's schedule line is not the export's");
        }
        return;
    }
    requireFailure(object["failure"], result.outcome.failure);
    if (explained)
        requireLines(object["explanation"], report.explanation, "the outcome explains otherwise");
    if (trial) {
        const json &search = object["search"];
        // The tests run left to right, so "result" is looked up only in an object that has it.
        fuzz::require(search.is_object() && search.contains("result")
                          && search["result"].is_number_integer(),
                      "the search's verdict lacks its result");
        const bool found = search["result"] == 0;
        fuzz::requireMembers(
            search,
            found ? std::vector<std::string>{"result", "reason"}
                  : std::vector<std::string>{"result", "reason", "failure", "explanation"},
            "the search's verdict has other members");
        // The explanation is looked up only when the search found no plan, because a verdict with
        // result 0 has no such member.
        fuzz::require(search["reason"].is_string() && (found || search["explanation"].is_array()),
                      "the search's verdict lacks its reason or explanation");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::enterWorkingDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::writeWorkingFile("ResourceXML/vsk_input.xml", data, size);
    {
        // A first preprocessing run only measures the input, and the block releases its lists
        // before the real run. Too many instances end the test here; a failure does not, so that
        // the outcome of failed preprocessing is checked as well.
        vivivu::TTPreprocessor pre;
        if (pre.run() == 0 && pre.TTStreamInstanceList.size() > fuzz::MostPlannedInstances)
            return 0;
    }
    ScheduleTarget schedule;
    schedule.given = "schedules.csv";
    schedule.path = std::filesystem::absolute(schedule.given).string();
    schedule.format = vivivu::ScheduleFormat::Csv;

    JsonRun run;
    run.explain = true;
    // The run keeps a pointer, so `schedule` has to outlive both runs.
    run.schedule = &schedule;
    // Short enough for many runs a second; the limits are part of what is tried.
    run.planner.timeLimitSeconds = 0.05;
    run.planner.stepLimit = 200;
    run.planner.kind = vivivu::PlannerKind::Search;
    vivivu::PlanningReport report;
    const vivivu::PlanningRunResult fromInput
        = vivivu::runPlanning(vivivu::enginePhases(run.planner, &report));
    requireOutcome(fromInput, report, run);
    // The second run starts from the intermediate file, so it makes sense only if the first one
    // got past preprocessing. A failure in planning does not stop it.
    if (fromInput.phase != vivivu::Phase::Planning)
        return 0;

    // From here on requireSummary expects the planned figures, as this run does not read the input
    // file.
    run.planningOnly = true;
    run.planner.kind = vivivu::PlannerKind::ConflictResolution;
    // Emptied so that figures or explanations of the search run cannot pass for those of the
    // second run.
    report = {};
    const vivivu::PlanningRunResult fromIntermediate = vivivu::runPlanning(
        vivivu::enginePhases(run.planner, &report), {}, vivivu::RunFrom::IntermediateFile);
    requireOutcome(fromIntermediate, report, run);
    return 0;
}
