// Reading the plan model from the working files: the send and receive maps, the
// cycle and its slots, what a damaged or missing plan leaves, and the node
// names and kinds read from the input file beside it.

#include "planmodel.h"
#include "resultstestsupport.h"

#include <QDir>
#include <QTest>

using vivivu::PlanBridge;
using vivivu::PlanListener;
using vivivu::PlanTalker;

namespace {

// A complete plan, read first so that the damaged one after it has something
// to leave alone.
void writeGoodPlan()
{
    // Host 1 sends flow 4 from port 1 in slot 0, straight to port 1 of host 2 in slot 1. The tests
    // below rely on these numbers: a cycle of 1000 and a slot length of 300 give 1000 / 300 = 3
    // slots, and node 1 is the only sender.
    writePlan(1000, 300, {planned(4, {1, 1, 0}, {}, {{2, 1, 1}})});
}

} // namespace

// Each test makes its TestWorkspace before it writes or reads anything, because the plan and input
// files are found by paths relative to the current directory. The model is then filled by
// parse_vsk_output() and its public members are compared.
class TestPlanModel : public QObject
{
    Q_OBJECT

private slots:
    // Talker 1 → switch 11 → listeners 2 and 3; a second instance of flow 7
    // repeats the talker's slot; flow 9 from host 2 sends straight to host 1.
    void readsSendAndReceiveSlots()
    {
        TestWorkspace workspace;
        // A talker or listener reads as node, port, slot. A bridge reads as node, receiving port,
        // receiving slot, sending port, sending slot, so {11, 2, 0, 3, 1} takes flow 7 in at port
        // 2 in slot 0 and sends it out of port 3 in slot 1.
        writePlan(
            1000,
            300,
            {planned(7, {1, 1, 0}, {{11, 2, 0, 3, 1}, {11, 2, 0, 4, 2}}, {{2, 1, 1}, {3, 1, 2}}),
             planned(7, {1, 1, 0}, {{11, 2, 0, 3, 2}}, {{2, 1, 2}}),
             planned(9, {2, 1, 1}, {}, {{1, 1, 1}})});
        PlanModel model;
        model.parse_vsk_output();

        // The keys are node, port and flow, the value the list of slots. Slots of several
        // instances gather in one list, so port 3 of switch 11 has 1 and 2, while a slot that
        // comes up again is listed once: both instances leave talker 1 in slot 0, which gives {0}.
        NodeInfo_Xml send;
        send[1][1][7] = {0};
        send[11][3][7] = {1, 2};
        send[11][4][7] = {2};
        send[2][1][9] = {1};
        NodeInfo_Xml receive;
        receive[11][2][7] = {0};
        receive[2][1][7] = {1, 2};
        receive[3][1][7] = {2};
        receive[1][1][9] = {1};
        QCOMPARE(model.sendSlotMap, send);
        QCOMPARE(model.rcvSlotMap, receive);
        QCOMPARE(model.schedCycle, qint64(1000));
        QCOMPARE(model.slotLen, qint64(300));
        // 1000 / 300 leaves a remainder of 100, which makes no slot of its own.
        QCOMPARE(model.slotCount, qint64(3));
        // Reading must leave the current directory as it was, since later relative paths, such as
        // those of a second read, depend on it.
        QCOMPARE(QDir::currentPath(), workspace.path());
    }

    void largeCycles_data()
    {
        QTest::addColumn<qint64>("cycle");
        QTest::addColumn<qint64>("slotLength");
        QTest::addColumn<qint64>("slotCount");
        // 3000000000 is above 2147483647, the largest signed 32-bit number, and 3000000000 / 200
        // gives the 15000000 slots.
        QTest::newRow("beyond the signed 32-bit numbers")
            << qint64(3000000000) << qint64(200) << qint64(15000000);
        // With slots of length 1 the slot count equals the cycle, so the count too has to be held
        // in more than a signed 32-bit number.
        QTest::newRow("the largest, in slots of 1 us")
            << qint64(4294967295) << qint64(1) << qint64(4294967295);
    }

    // Every cycle the engine can write reads back, with its slot count.
    void largeCycles()
    {
        QFETCH(qint64, cycle);
        QFETCH(qint64, slotLength);
        QFETCH(qint64, slotCount);
        TestWorkspace workspace;
        // The casts lose nothing as long as a row stays within 0 to 4294967295; a larger value
        // would wrap and the comparisons below would fail.
        writePlan(uint32_t(cycle), uint32_t(slotLength), {planned(4, {1, 1, 0}, {}, {{2, 1, 1}})});
        PlanModel model;
        model.parse_vsk_output();
        QVERIFY(model.hasPlan);
        QCOMPARE(model.schedCycle, cycle);
        QCOMPARE(model.slotLen, slotLength);
        QCOMPARE(model.slotCount, slotCount);
        QCOMPARE(model.sendSlotMap.keys(), QList<int>{1});
    }

    void rereadingReplacesThePlan()
    {
        TestWorkspace workspace;
        // The first plan has a flow that the second lacks, and flow 2 in other slots. Maps that
        // were merged instead of replaced would keep node 1 as a sender and give flow 2 the slots
        // 3 and 4.
        writePlan(2000,
                  200,
                  {planned(1, {1, 1, 0}, {}, {{2, 1, 1}}), planned(2, {3, 1, 4}, {}, {{2, 2, 5}})});
        PlanModel model;
        model.parse_vsk_output();
        writePlan(1000, 200, {planned(2, {3, 1, 3}, {}, {{2, 2, 4}})});
        model.parse_vsk_output();

        NodeInfo_Xml send;
        send[3][1][2] = {3};
        NodeInfo_Xml receive;
        receive[2][2][2] = {4};
        QCOMPARE(model.sendSlotMap, send);
        QCOMPARE(model.rcvSlotMap, receive);
        // 1000 / 200 = 5, where the first plan had 2000 / 200 = 10.
        QCOMPARE(model.slotCount, qint64(5));
    }

    void damagedPlan_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("damaged");
        const auto plan = [](const char *header, const char *instance) {
            // The QByteArray has to come first: it makes each + a concatenation, while two plain C
            // strings cannot be added.
            return QByteArray("<vsk_output>") + header + "<flows><flow><Instance>" + instance
                   + "</Instance></flow></flows></vsk_output>";
        };
        // These values differ from those of writeGoodPlan(), so damagedPlan() can tell which of
        // the two plans the model's numbers come from.
        const char *header = "<schedCycle>2000</schedCycle><slotLen>200</slotLen>";
        const char *instance = "<flowID>1</flowID><seq>0</seq><path_slot><talker><nodeID>1</"
                               "nodeID><outport>1</outport><txslotID>0</txslotID></talker>"
                               "<bridges/><listeners/></path_slot>";
        // The shape the damaged rows start from reads as a plan.
        QTest::newRow("complete") << plan(header, instance) << false;
        QTest::newRow("not well-formed") << QByteArray("<vsk_output><schedCycle>") << true;
        // A file that exists but is empty counts as damaged and is reported, unlike a missing file
        // in a folder that is there, which noPlan() covers.
        QTest::newRow("empty file") << QByteArray() << true;
        QTest::newRow("no slot length") << plan("<schedCycle>2000</schedCycle>", instance) << true;
        QTest::newRow("no flows") << QByteArray("<vsk_output>") + header + "</vsk_output>" << true;
        // The plan's slots do not need the sequence number.
        QTest::newRow("instance without seq")
            << plan(header,
                    "<flowID>1</flowID><path_slot><talker><nodeID>1</nodeID><outport>1</outport>"
                    "<txslotID>0</txslotID></talker><bridges/><listeners/></path_slot>")
            << false;
        QTest::newRow("talker without its slot")
            << plan(header,
                    "<flowID>1</flowID><seq>0</seq><path_slot><talker><nodeID>1</nodeID>"
                    "<outport>1</outport></talker><bridges/><listeners/></path_slot>")
            << true;
        // The slot count is the cycle divided by this length, so 0 has to be refused before the
        // division.
        QTest::newRow("slot length 0")
            << plan("<schedCycle>2000</schedCycle><slotLen>0</slotLen>", instance) << true;
        QTest::newRow("negative slot length")
            << plan("<schedCycle>2000</schedCycle><slotLen>-200</slotLen>", instance) << true;
        QTest::newRow("negative cycle")
            << plan("<schedCycle>-2000</schedCycle><slotLen>200</slotLen>", instance) << true;
        // Numbers that do not fit their field are not read as some other one.
        QTest::newRow("cycle beyond 32 bits")
            << plan("<schedCycle>99999999999</schedCycle><slotLen>200</slotLen>", instance) << true;
        // 1.5 must fail the whole plan and not be cut down to slot 1.
        QTest::newRow("slot that is a fraction")
            << plan(header,
                    "<flowID>1</flowID><seq>0</seq><path_slot><talker><nodeID>1</nodeID>"
                    "<outport>1</outport><txslotID>1.5</txslotID></talker><bridges/><listeners/>"
                    "</path_slot>")
            << true;
        // 0x7D0 is 2000 in hexadecimal, but only decimal numbers are accepted, so it must become
        // neither 2000 nor 0.
        QTest::newRow("hexadecimal flowID")
            << plan(header,
                    "<flowID>0x7D0</flowID><seq>0</seq><path_slot><talker><nodeID>1</nodeID>"
                    "<outport>1</outport><txslotID>0</txslotID></talker><bridges/><listeners/>"
                    "</path_slot>")
            << true;
    }

    // Whatever is wrong with the file, the maps come out empty and without
    // slots, and the cycle and slot length of the last complete plan stay.
    void damagedPlan()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, damaged);
        TestWorkspace workspace;
        writeGoodPlan();
        PlanModel model;
        model.parse_vsk_output();
        // Shows that there were slots before the second read, so the 0 expected further down comes
        // from the damaged file.
        QCOMPARE(model.slotCount, qint64(3));

        workspace.writeFile(QStringLiteral("OutputXML/vsk_output.xml"), contents);
        // The message has to be announced before the call that prints it. Qt Test also fails the
        // test if it never arrives, so this checks that the damage is reported.
        if (damaged)
            QTest::ignoreMessage(QtDebugMsg, "load vsk_output.xml failed!");
        model.parse_vsk_output();
        if (!damaged) {
            QCOMPARE(model.sendSlotMap.keys(), QList<int>{1});
            QCOMPARE(model.slotCount, qint64(10));
            return;
        }
        QVERIFY(model.sendSlotMap.isEmpty());
        QVERIFY(model.rcvSlotMap.isEmpty());
        QCOMPARE(model.slotCount, qint64(0));
        // Several damaged rows carry a readable cycle of 2000 and slot length of 200. Neither may
        // reach the model unless the whole file reads as a plan.
        QCOMPARE(model.schedCycle, qint64(1000));
        QCOMPARE(model.slotLen, qint64(300));
    }

    void noPlan_data()
    {
        // The path the plan file is moved to before the second read; empty means that the folder
        // itself stays away.
        QTest::addColumn<QString>("leftInPlace");
        QTest::addColumn<bool>("reported");
        QTest::newRow("no OutputXML folder") << QString() << true;
        QTest::newRow("OutputXML without a plan")
            << QStringLiteral("OutputXML/vsk_hs.xml") << false;
        // Only the file of exactly that name is the plan.
        QTest::newRow("plan under another extension")
            << QStringLiteral("OutputXML/vsk_output.txt") << false;
    }

    // Without a plan file the maps are empty and the three numbers stay as they
    // were; only a missing folder is reported.
    void noPlan()
    {
        QFETCH(QString, leftInPlace);
        QFETCH(bool, reported);
        TestWorkspace workspace;
        writeGoodPlan();
        PlanModel model;
        model.parse_vsk_output();
        QVERIFY(QDir(QStringLiteral("OutputXML")).removeRecursively());
        if (!leftInPlace.isEmpty()) {
            // Writing the plan again brings the folder back, and the rename then takes the plan
            // from its expected name. The file left there holds a valid plan, so a reader that
            // took any file in the folder would fill the maps.
            writeGoodPlan();
            QVERIFY(QDir().rename(QStringLiteral("OutputXML/vsk_output.xml"), leftInPlace));
        }

        if (reported)
            QTest::ignoreMessage(QtDebugMsg, "load vsk_output.xml failed!");
        model.parse_vsk_output();
        QVERIFY(model.sendSlotMap.isEmpty());
        QVERIFY(model.rcvSlotMap.isEmpty());
        QCOMPARE(model.schedCycle, qint64(1000));
        QCOMPARE(model.slotLen, qint64(300));
        // The count stays at 3 here, while a damaged file sets it to 0 in damagedPlan().
        QCOMPARE(model.slotCount, qint64(3));
    }

    // Names without the quotes the input file puts around them, hosts and
    // switches told apart; a second node with an identifier keeps the first's.
    void readsNodeNamesWithThePlan()
    {
        TestWorkspace workspace;
        workspace.writeFile(QStringLiteral("ResourceXML/vsk_input.xml"),
                            "<vsk_input><topology><hosts>"
                            "<host><hostname>\"h1\"</hostname><nodeID>1</nodeID></host>"
                            "<host><hostname>\"again\"</hostname><nodeID>1</nodeID></host>"
                            "<host><hostname>\"open</hostname><nodeID>2</nodeID></host>"
                            "<host><hostname>bare</hostname><nodeID>3</nodeID></host>"
                            "</hosts><switches>"
                            "<switch><switchname>\"s1\"</switchname><nodeID>11</nodeID></switch>"
                            "<switch><switchname>\"\"</switchname><nodeID>12</nodeID></switch>"
                            "<switch><switchname>\"dup\"</switchname><nodeID>2</nodeID></switch>"
                            "</switches><links/></topology><virtuallinks/><flows/></vsk_input>");
        writeGoodPlan();
        PlanModel model;
        model.parse_vsk_output();

        // Maps a node identifier to a pair: true for a host or false for a switch, and the name.
        // Identifier 2 is used by a host and a switch, and the host, which comes first in the
        // file, keeps it.
        NodeDirectory expected;
        expected.insert(1, qMakePair(true, QStringLiteral("h1")));
        // Quotes are dropped only as a pair, so a name with just the opening one keeps it.
        expected.insert(2, qMakePair(true, QStringLiteral("\"open")));
        expected.insert(3, qMakePair(true, QStringLiteral("bare")));
        expected.insert(11, qMakePair(false, QStringLiteral("s1")));
        // A name of two quotes and nothing between them becomes an empty string, and the node is
        // still listed.
        expected.insert(12, qMakePair(false, QString()));
        QCOMPARE(model.inputNodeNames, expected);
    }

    void unreadableInput_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("reported");
        QTest::newRow("no ResourceXML folder") << QString() << QByteArray() << true;
        QTest::newRow("ResourceXML without an input")
            << QStringLiteral("ResourceXML/other.xml") << QByteArray("<x/>") << false;
        QTest::newRow("not well-formed") << QStringLiteral("ResourceXML/vsk_input.xml")
                                         << QByteArray("<vsk_input><topology>") << true;
        // The host in this file is complete, yet its name is not kept: one missing section
        // discards the whole directory.
        QTest::newRow("no switches")
            << QStringLiteral("ResourceXML/vsk_input.xml")
            << QByteArray("<vsk_input><topology><hosts><host><hostname>\"h1\"</hostname><nodeID>1"
                          "</nodeID></host></hosts><links/></topology><virtuallinks/><flows/>"
                          "</vsk_input>")
            << true;
        // The empty switches element is there so that the second host's missing identifier is the
        // only fault; h1 is discarded along with it.
        QTest::newRow("a host without identifier")
            << QStringLiteral("ResourceXML/vsk_input.xml")
            << QByteArray("<vsk_input><topology><hosts><host><hostname>\"h1\"</hostname><nodeID>1"
                          "</nodeID></host><host><hostname>\"h2\"</hostname></host></hosts>"
                          "<switches/><links/></topology><virtuallinks/><flows/></vsk_input>")
            << true;
    }

    // No names at all, but the plan is read as usual.
    void unreadableInput()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, contents);
        QFETCH(bool, reported);
        TestWorkspace workspace;
        // Gives the model one name to lose, so the empty directory at the end shows that old names
        // are cleared and not merely never read.
        writeInput({{"old", 1}}, {});
        PlanModel model;
        writeGoodPlan();
        model.parse_vsk_output();
        QCOMPARE(model.inputNodeNames.size(), 1);
        QVERIFY(QDir(QStringLiteral("ResourceXML")).removeRecursively());
        // With an empty file name the folder removed above stays missing, which is the first row's
        // case.
        if (!file.isEmpty())
            workspace.writeFile(file, contents);

        if (reported)
            QTest::ignoreMessage(QtDebugMsg, "load vsk_input.xml failed!");
        model.parse_vsk_output();
        QVERIFY(model.inputNodeNames.isEmpty());
        QCOMPARE(model.sendSlotMap.keys(), QList<int>{1});
    }
};

// The model needs no widgets, so the tests run on a QCoreApplication and need no display.
QTEST_GUILESS_MAIN(TestPlanModel)
#include "tst_planmodel.moc"
