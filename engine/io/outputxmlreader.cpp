/*
 * Rebuilds a PlanFile from a plan document. readPlanFile() takes the two header numbers, then goes
 * through the flow elements and has readInstance() fill one instance at a time. The flow level
 * itself is dropped, so the instances end up in a single list in file order. Problems travel as
 * texts, with an empty text meaning success, and the first one ends the reading and is reported
 * with the path in front.
 */
#include "io/outputxml.h"

#include "core/numbertext.h"
#include "core/resultcodes.h"
#include "io/xmltext.h"

#include <tinyxml2.h>

namespace vivivu {

namespace {

using tinyxml2::XMLElement;

// Reads the named children of an element as numbers, in the order given;
// false when one of them is absent.
bool readNumbers(const XMLElement *e,
                 std::initializer_list<std::pair<const char *, int32_t *>> fields)
{
    // Null counts as a missing field, so callers can pass the result of FirstChildElement()
    // untested.
    if (!e)
        return false;
    // Values are stored as they are found: on a false result the fields before the missing one
    // have already been set.
    for (const auto &[name, value] : fields) {
        const XMLElement *child = e->FirstChildElement(name);
        if (!child)
            return false;
        *value = parseLeadingInt(elementText(*child));
    }
    return true;
}

// One instance; an empty text when it is complete, otherwise what is missing.
std::string readInstance(const XMLElement &e, PlanInstance &instance)
{
    if (!readNumbers(&e, {{"flowID", &instance.flowID}}))
        return "an Instance without flowID";
    // The slots of a plan do not depend on the sequence number, so a plan
    // written without it still reads, as the first occurrence.
    if (!readNumbers(&e, {{"seq", &instance.seq}}))
        instance.seq = 0;
    const XMLElement *slots = e.FirstChildElement("path_slot");
    if (!slots)
        return "an Instance without path_slot";
    PlanTalker &talker = instance.talker;
    if (!readNumbers(slots->FirstChildElement("talker"),
                     {{"nodeID", &talker.nodeID},
                      {"outport", &talker.outport},
                      {"txslotID", &talker.txslotID}}))
        return "a talker without nodeID, outport or txslotID";
    const XMLElement *bridges = slots->FirstChildElement("bridges");
    const XMLElement *listeners = slots->FirstChildElement("listeners");
    if (!bridges || !listeners)
        return "a path_slot without bridges or listeners";
    // The callbacks can return only a number, so the text leaves them through this variable, and
    // their nonzero result is there to end the loop.
    std::string missing;
    forEachRepeated(*bridges, "bridge", [&](const XMLElement &b) {
        PlanBridge bridge;
        if (!readNumbers(&b,
                         {{"nodeID", &bridge.nodeID},
                          {"inport", &bridge.inport},
                          {"rxslotID", &bridge.rxslotID},
                          {"outport", &bridge.outport},
                          {"txslotID", &bridge.txslotID}})) {
            missing = "a bridge without nodeID, inport, rxslotID, outport or txslotID";
            return 1;
        }
        instance.bridges.push_back(bridge);
        return 0;
    });
    // Checked before the listeners are read, so that a bridge problem is not replaced by a later
    // listener problem.
    if (!missing.empty())
        return missing;
    forEachRepeated(*listeners, "listener", [&](const XMLElement &l) {
        PlanListener listener;
        if (!readNumbers(&l,
                         {{"nodeID", &listener.nodeID},
                          {"inport", &listener.inport},
                          {"rxslotID", &listener.rxslotID}})) {
            missing = "a listener without nodeID, inport or rxslotID";
            return 1;
        }
        instance.listeners.push_back(listener);
        return 0;
    });
    return missing;
}

} // namespace

int readPlanFile(const std::string &path, PlanFile &plan, std::string &reason)
{
    plan = PlanFile();
    tinyxml2::XMLDocument doc;
    if (const int r = loadXmlFile(path, doc, reason))
        return r;
    const auto refuse = [&](const std::string &what) {
        reason = path + ": " + what;
        return ParseError;
    };
    const XMLElement *root = doc.FirstChildElement();
    if (!readNumbers(root, {{"schedCycle", &plan.schedCycle}, {"slotLen", &plan.slotLen}}))
        return refuse("no schedCycle or slotLen");
    // root is not null here: readNumbers() returns false for a null element, and the refusal above
    // has then returned.
    const XMLElement *flows = root->FirstChildElement("flows");
    if (!flows)
        return refuse("no flows");
    std::string problem;
    forEachRepeated(*flows, "flow", [&](const XMLElement &flow) {
        // The inner result is passed on so that a problem ends the outer loop too; another call of
        // readInstance() would overwrite the text.
        return forEachRepeated(flow, "Instance", [&](const XMLElement &e) {
            // A new object for each element, so no value carries over from the one before and a
            // partly read instance is dropped.
            PlanInstance instance;
            problem = readInstance(e, instance);
            if (!problem.empty())
                return 1;
            plan.instances.push_back(std::move(instance));
            return 0;
        });
    });
    if (!problem.empty())
        return refuse(problem);
    return Success;
}

} // namespace vivivu
