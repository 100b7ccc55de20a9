/*
 * Writes the plan and input files for the result views' tests through the engine's own writers, so
 * the views read real file formats. A test builds instances with planned() and hands them to
 * writePlan(); writeInput() works apart from these. Both writers use paths under the working
 * directory, so a test has to set that up first.
 */
#include "resultstestsupport.h"

#include "core/workingfiles.h"
#include "io/inputxml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <string>

vivivu::PlanInstance planned(int flowId,
                             vivivu::PlanTalker talker,
                             std::initializer_list<vivivu::PlanBridge> bridges,
                             std::initializer_list<vivivu::PlanListener> listeners)
{
    vivivu::PlanInstance instance;
    instance.flowID = flowId;
    instance.talker = talker;
    instance.bridges = bridges;
    instance.listeners = listeners;
    return instance;
}

void writePlan(uint32_t schedCycle,
               uint32_t slotLen,
               std::initializer_list<vivivu::PlanInstance> instances)
{
    vivivu::PlanFile plan;
    plan.schedCycle = schedCycle;
    plan.slotLen = slotLen;
    plan.instances = instances;
    std::string reason;
    const std::string path = vivivu::outputFilePath(vivivu::OutputFileName, reason);
    // An empty path means failure, with the cause in reason. QVERIFY2 marks the test as failed but
    // returns only from this helper, so the calling test runs on.
    QVERIFY2(!path.empty(), reason.c_str());
    QVERIFY2(vivivu::writePlanFile(path, plan, reason) == 0, reason.c_str());
}

void writeInput(std::initializer_list<NamedNode> hosts, std::initializer_list<NamedNode> switches)
{
    vivivu::InputFileTexts input;
    for (const NamedNode &node : hosts) {
        vivivu::HostTexts host;
        host.hostname = node.name;
        host.nodeID = std::to_string(node.id);
        input.hosts.push_back(host);
    }
    for (const NamedNode &node : switches) {
        vivivu::SwitchTexts sw;
        sw.switchname = node.name;
        sw.nodeID = std::to_string(node.id);
        input.switches.push_back(sw);
    }
    const std::string folder = vivivu::workingPath(vivivu::InputFolder);
    // The folder has to exist before the writer opens a file in it.
    QVERIFY(vivivu::ensureDirectory(folder));
    std::string reason;
    QVERIFY2(vivivu::writeInputFile(folder + '/' + vivivu::InputFileName, input, reason) == 0,
             reason.c_str());
}
