#include "io/outputxml.h"

#include "core/numbertext.h"
#include "core/reasonwording.h"
#include "core/resultcodes.h"
#include "io/xmlpieces.h"
#include "io/xmltext.h"

#include <tinyxml2.h>

#include <limits>

namespace vivivu {

namespace {

using tinyxml2::XMLElement;

// A number field of the plan file and where its value goes: a signed field
// takes every 32-bit text, its unsigned pattern or the signed value itself.
struct NumberField
{
    NumberField(const char *name, int32_t *value)
        : name(name)
        , signedValue(value)
    {}
    NumberField(const char *name, uint32_t *value)
        : name(name)
        , unsignedValue(value)
    {}

    const char *name;
    int32_t *signedValue = nullptr;
    uint32_t *unsignedValue = nullptr;
};

// Why the text of a field is refused; empty when it was stored.
std::string storeNumber(const NumberField &field, std::string_view text)
{
    constexpr int64_t UnsignedMax = std::numeric_limits<uint32_t>::max();
    const int64_t min = field.signedValue ? std::numeric_limits<int32_t>::min() : 0;
    const DecimalReading read = readDecimal(text, min, UnsignedMax);
    if (read.kind == DecimalReading::NotDecimal)
        return " is not a decimal number";
    if (read.kind == DecimalReading::OutOfRange)
        return field.signedValue ? " does not fit in 32 bits"
                                 : " is out of range (0 to 4294967295)";
    if (field.signedValue)
        *field.signedValue = static_cast<int32_t>(static_cast<uint32_t>(read.value));
    else
        *field.unsignedValue = static_cast<uint32_t>(read.value);
    return {};
}

// Reads the named children of an element as numbers, in the order given;
// false when one of them is absent or its text is refused, then with
// `refused` saying why: `where` and `what` ("flow 3 seq 0: ", "talker "), the
// field, its text and what is wrong.
bool readNumbers(const XMLElement *e,
                 std::string_view where,
                 const char *what,
                 std::initializer_list<NumberField> fields,
                 std::string &refused)
{
    if (!e)
        return false;
    for (const NumberField &field : fields) {
        const XMLElement *child = e->FirstChildElement(field.name);
        if (!child)
            return false;
        const std::string_view text = elementText(*child);
        const std::string problem = storeNumber(field, text);
        if (!problem.empty()) {
            refused = std::string(where) + what + field.name + ' ' + quotedText(text) + problem;
            return false;
        }
    }
    return true;
}

// One instance; an empty text when it is complete, otherwise what is missing
// or which number is refused.
std::string readInstance(const XMLElement &e, PlanInstance &instance)
{
    std::string refused;
    if (!readNumbers(&e, "", "an Instance's ", {{"flowID", &instance.flowID}}, refused))
        return refused.empty() ? "an Instance without flowID" : refused;
    const std::string flow = "flow " + std::to_string(instance.flowID);
    // The slots of a plan do not depend on the sequence number, so a plan
    // written without it still reads, as the first occurrence.
    if (!e.FirstChildElement("seq"))
        instance.seq = 0;
    else if (!readNumbers(&e, flow + ": ", "", {{"seq", &instance.seq}}, refused))
        return refused;
    const std::string where = flow + " seq " + std::to_string(instance.seq) + ": ";
    const XMLElement *slots = e.FirstChildElement("path_slot");
    if (!slots)
        return "an Instance without path_slot";
    PlanTalker &talker = instance.talker;
    if (!readNumbers(slots->FirstChildElement("talker"),
                     where,
                     "talker ",
                     {{"nodeID", &talker.nodeID},
                      {"outport", &talker.outport},
                      {"txslotID", &talker.txslotID}},
                     refused))
        return refused.empty() ? "a talker without nodeID, outport or txslotID" : refused;
    const XMLElement *bridges = slots->FirstChildElement("bridges");
    const XMLElement *listeners = slots->FirstChildElement("listeners");
    if (!bridges || !listeners)
        return "a path_slot without bridges or listeners";
    forEachRepeated(*bridges, "bridge", [&](const XMLElement &b) {
        PlanBridge bridge;
        if (!readNumbers(&b,
                         where,
                         "bridge ",
                         {{"nodeID", &bridge.nodeID},
                          {"inport", &bridge.inport},
                          {"rxslotID", &bridge.rxslotID},
                          {"outport", &bridge.outport},
                          {"txslotID", &bridge.txslotID}},
                         refused)) {
            if (refused.empty())
                refused = "a bridge without nodeID, inport, rxslotID, outport or txslotID";
            return 1;
        }
        instance.bridges.push_back(bridge);
        return 0;
    });
    if (!refused.empty())
        return refused;
    forEachRepeated(*listeners, "listener", [&](const XMLElement &l) {
        PlanListener listener;
        if (!readNumbers(&l,
                         where,
                         "listener ",
                         {{"nodeID", &listener.nodeID},
                          {"inport", &listener.inport},
                          {"rxslotID", &listener.rxslotID}},
                         refused)) {
            if (refused.empty())
                refused = "a listener without nodeID, inport or rxslotID";
            return 1;
        }
        instance.listeners.push_back(listener);
        return 0;
    });
    return refused;
}

} // namespace

namespace {

// The plan's header from its root, then each instance element in turn, up to
// the first one refused.
class PlanReading : public XmlPieceReading
{
public:
    explicit PlanReading(PlanFile &plan)
        : plan(plan)
    {}

    void root(const XMLElement &root) override
    {
        std::string refused;
        if (!readNumbers(&root,
                         "",
                         "",
                         {{"schedCycle", &plan.schedCycle}, {"slotLen", &plan.slotLen}},
                         refused))
            problem = refused.empty() ? "no schedCycle or slotLen" : refused;
        else if (!root.FirstChildElement("flows"))
            problem = "no flows";
    }

    void piece(const XMLElement &e) override
    {
        if (!problem.empty())
            return;
        PlanInstance instance;
        problem = readInstance(e, instance);
        if (problem.empty())
            plan.instances.push_back(std::move(instance));
    }

    // What refuses the plan; empty when it was read.
    std::string problem;

private:
    PlanFile &plan;
};

} // namespace

int readPlanFile(const std::string &path, PlanFile &plan, std::string &reason)
{
    plan = PlanFile();
    PlanReading reading(plan);
    int parserError = 0;
    if (const int r = readXmlInPieces(path,
                                      {"flows", "flow", "Instance"},
                                      XmlReadingMode::InPieces,
                                      reading,
                                      reason,
                                      parserError)) {
        plan = PlanFile();
        return r;
    }
    if (!reading.problem.empty()) {
        plan = PlanFile();
        reason = path + ": " + reading.problem;
        return ParseError;
    }
    return Success;
}

} // namespace vivivu
