// Preprocessing: reading the input file, the cluster cycle, window narrowing,
// instance expansion, the intermediate file and every refusal.

#include "core/numbertext.h"
#include "enginetestsupport.h"
#include "inputfixture.h"
#include "io/hsxml.h"
#include "preprocess/inputmodel.h"
#include "preprocess/ttpreprocessor.h"

#include <QtTest>

#include <filesystem>
#include <fstream>

using namespace vivivu;

// Runs the preprocessor on small networks and checks the model it builds, its messages and the
// intermediate file it writes. A network builder supplies the input, edited as text where a row
// needs unusual content; it goes to ResourceXML/vsk_input.xml, and run() turns it into
// OutputXML/vsk_hs.xml. Both paths are relative, so a test sets up its working directory before
// writing input or calling run(). The expected codes are 0 for a plan, -1 for refused input, -2
// for no input file, -3 for an unusable window and -4 for unwritable output. The metatype
// declarations let these types serve as test data columns.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::vector<uint32_t>)
Q_DECLARE_METATYPE(std::vector<std::string>)
Q_DECLARE_METATYPE(vivivu::SlotWindow)

namespace {

// h1 -> s1 -> s2 -> h2 and h1 -> s1 -> h3, two flows.
InputFixture baseNetwork()
{
    // The row tables of refusals and fieldsReadAsZero edit this network's text by literal
    // fragments, so a changed ID, port, period or window here can make an edit hit another element
    // or stop the test program.
    InputFixture f;
    f.host("h1", 1).host("h2", 2).host("h3", 3);
    f.switchNode("s1", 10).switchNode("s2", 11);
    // Port 2 of s1 leads to s2 and port 3 to h3. The expected messages about node 10 port 2 and
    // about srcport 3 depend on these numbers.
    f.link("h1", 1, "s1", 1).link("s1", 2, "s2", 1).link("s2", 2, "h2", 1).link("s1", 3, "h3", 1);
    f.virtualLink(1, {"h1,s1,s2,h2"}).virtualLink(2, {"h1,s1,h3"});
    f.flow(1, 1000, 1, "h1", "[0,1000]", {{"h2", "[0,1000]"}});
    // The period differs from that of flow 1 so that an edit of one period leaves the other alone,
    // and the cycle is 2000 us: two instances of flow 1 and one of flow 2.
    f.flow(2, 2000, 2, "h1", "[0,1000]", {{"h3", "[0,2000]"}});
    return f;
}

// h1 -> s1 -> h2 as virtual link 1, B = 4, no flows yet.
InputFixture oneSwitchPath()
{
    InputFixture f;
    // The 4 is the switch's buffer count. As this is the last switch of the file, it also becomes
    // the bound B used in narrowing.
    f.host("h1", 1).host("h2", 2).switchNode("s1", 10, 4);
    f.link("h1", 1, "s1", 1).link("s1", 2, "h2", 1).virtualLink(1, {"h1,s1,h2"});
    return f;
}

// Changes the first occurrence only, so a fragment found in several places edits the earliest one
// in the file. To reach a later one the fragment must carry more context, as
// "<vlid>2</vlid><datapath>" does to pick the virtual link and not the flow.
std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    const size_t at = text.find(from);
    // Stopping here keeps a row from passing on an unedited network after the fixture's text has
    // changed.
    if (at == std::string::npos)
        qFatal("fixture text not found: %s", from.c_str());
    return text.replace(at, from.size(), to);
}

// Looks in the current directory, so the answer concerns the test's own run only while its
// ScopedWorkingDirectory is alive.
bool hsFileExists()
{
    return std::filesystem::exists("OutputXML/vsk_hs.xml");
}

} // namespace

// Qt Test calls the private slots itself and pairs each test with the slot of the same name plus
// _data, which fills its rows. A renamed test needs its data slot renamed too. The tests share no
// members, so none relies on another having run before.
class tst_Preprocessing : public QObject
{
    Q_OBJECT

private slots:
    void windowConversion_data();
    void windowConversion();
    void numberTexts_data();
    void numberTexts();
    void clusterCycle_data();
    void clusterCycle();
    void windowNarrowing();
    void slotLength_data();
    void slotLength();
    void slotLengthWarnings_data();
    void slotLengthWarnings();
    void unreasonableWindow();
    void laterBridgesAddFour();
    void portsFollowLinkDirection();
    void bufferCounts();
    void multicastSharedBridge();
    void repeatedElementsReadFromTheFirstOnward();
    void namesResolveToTheFirstHostThenTheFirstSwitch();
    void onlyQuotedTTFlowsArePlanned();
    void fieldsReadAsZero_data();
    void fieldsReadAsZero();
    void refusals_data();
    void refusals();
    void missingInput_data();
    void missingInput();
    void unwritableOutput();
    void intermediateFile();
    void runResetsTheModel();
};

// For ends of 0 or more the rows fit one rule: the start is lo divided by the slot length, rounded
// up, and the end is hi less 30 us, divided by the slot length and rounded down. Slots are counted
// from 0 and both bounds are inclusive.
void tst_Preprocessing::windowConversion_data()
{
    QTest::addColumn<int>("slotLength");
    QTest::addColumn<int>("lo");
    QTest::addColumn<int>("hi");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    // The end is (1000 - 30) / 200 = 4.85, so slot 4 is the last one.
    QTest::newRow("whole millisecond") << 200 << 0 << 1000 << 0 << 4;
    QTest::newRow("end 29 us into a slot") << 200 << 150 << 429 << 1 << 1;
    // One microsecond more than the row above moves the end: 400 / 200 is exactly 2, while 399 /
    // 200 rounds down to 1. The start 150 / 200 rounds up to 1 in both.
    QTest::newRow("end 30 us into a slot") << 200 << 150 << 430 << 1 << 2;
    QTest::newRow("slot boundaries") << 200 << 200 << 400 << 1 << 1;
    // An end of -1 before a start of 0 marks an empty window. The conversion returns it as it is,
    // and the refusal comes later, in narrowing.
    QTest::newRow("too short to send") << 200 << 0 << 29 << 0 << -1;
    // Negative ends follow another rule: round hi / slot length down, then take off one more slot.
    // Here -100 / 200 gives -1 and then -2, where subtracting 30 us first would give -1.
    QTest::newRow("negative bounds") << 200 << -150 << -100 << 0 << -2;
    // -230 / 200 rounds down to -2, and one slot less is -3.
    QTest::newRow("negative end past 29 us") << 200 << -400 << -230 << -2 << -3;
    QTest::newRow("20 us: whole millisecond") << 20 << 0 << 1000 << 0 << 48;
    // The start passes the end here: 15 / 20 rounds up to 1, and (49 - 30) / 20 rounds down to 0.
    QTest::newRow("20 us: end 29 us into a slot") << 20 << 15 << 49 << 1 << 0;
    QTest::newRow("20 us: end 30 us into a slot") << 20 << 15 << 50 << 1 << 1;
    // Even on an exact boundary one slot is taken off: -100 / 20 is -5, so the end is -6.
    QTest::newRow("20 us: negative end on a boundary") << 20 << -100 << -100 << -5 << -6;
    // Rounding goes opposite ways for the two bounds: -5.5 becomes -5 for the start, but -6 and
    // then -7 for the end.
    QTest::newRow("20 us: negative end inside a slot") << 20 << -110 << -110 << -5 << -7;
    // Shorter than the 30 us margin: the end reaches back more than one slot.
    QTest::newRow("10 us") << 10 << 5 << 35 << 1 << 0;
    // With slots of 1 us the margin shows directly: 100 - 30 = 70.
    QTest::newRow("1 us") << 1 << 7 << 100 << 7 << 70;
    // The largest int less 30 must come out exactly, which guards against overflow on the way.
    QTest::newRow("1 us up to the largest bound") << 1 << 0 << 2147483647 << 0 << 2147483617;
    // The longest slot length that is accepted. 2000029 - 30 = 1999999 is one microsecond short of
    // slot 2, so the end stays 1.
    QTest::newRow("a second") << 1000000 << 1 << 2000029 << 1 << 1;
    // Taking a slot off the lowest int would wrap round to a large positive end. The expected end
    // stays at the lowest value, with the start one above it.
    QTest::newRow("1 us down to the lowest bound")
        << 1 << std::numeric_limits<int>::min() << std::numeric_limits<int>::min()
        << std::numeric_limits<int>::min() + 1 << std::numeric_limits<int>::min();
}

void tst_Preprocessing::windowConversion()
{
    QFETCH(int, slotLength);
    QFETCH(int, lo);
    QFETCH(int, hi);
    QFETCH(int, start);
    QFETCH(int, end);
    const SlotWindow w = toSlotWindow(lo, hi, uint32_t(slotLength));
    QCOMPARE(w.start, start);
    QCOMPARE(w.end, end);
}

// Puts the number readers side by side on the same texts, because they differ on purpose: the
// fixed-width ones give 0 for a text they cannot take whole, while the leading reader keeps the
// digits before the first bad character.
void tst_Preprocessing::numberTexts_data()
{
    QTest::addColumn<std::string>("text");
    QTest::addColumn<int>("u16");
    QTest::addColumn<qint64>("u32");
    QTest::addColumn<int>("i32");
    QTest::addColumn<qint64>("leading");
    // How the text reads for a field of 0 to 65535.
    QTest::addColumn<int>("reading");
    // Plain int copies of the enumerators let the column be an int, so the enum needs no metatype
    // of its own.
    constexpr int Fits = DecimalReading::Fits;
    constexpr int OutOfRange = DecimalReading::OutOfRange;
    constexpr int NotDecimal = DecimalReading::NotDecimal;
    const auto row = [](const char *name,
                        const std::string &text,
                        int u16,
                        qint64 u32,
                        int i32,
                        qint64 leading,
                        int reading) {
        QTest::newRow(name) << text << u16 << u32 << i32 << leading << reading;
    };
    row("plain", "42", 42, 42, 42, 42, Fits);
    row("empty", "", 0, 0, 0, 0, NotDecimal);
    // Only the leading reader gives 4. The others reject the whole text because of the x.
    row("not a number", "4x", 0, 0, 0, 4, NotDecimal);
    // The prefix is not understood as a base: the leading reader stops at the x after reading 0.
    row("hexadecimal", "0xB", 0, 0, 0, 0, NotDecimal);
    row("a fraction", "2.0", 0, 0, 0, 2, NotDecimal);
    row("an exponent", "1e3", 0, 0, 0, 1, NotDecimal);
    row("a sign alone", "-", 0, 0, 0, 0, NotDecimal);
    row("blanks around", " 7 ", 7, 7, 7, 7, Fits);
    row("plus sign", "+7", 7, 7, 7, 7, Fits);
    // The text is a decimal number, so it counts as out of range for 0 to 65535 and not as
    // malformed. The signed readers return it unchanged.
    row("negative", "-200", 0, 0, -200, -200, OutOfRange);
    // Too big by one for 16 bits. It reads as 0 there and does not wrap, while the wider readers
    // return it.
    row("u16 overflow", "65536", 0, 65536, 65536, 65536, OutOfRange);
    // 2 to the power 32, one more than a u32 holds, so only the 64-bit reader returns it.
    row("u32 overflow", "4294967296", 0, 0, 0, 4294967296LL, OutOfRange);
    row("i32 overflow", "2147483648", 0, 2147483648LL, 0, 2147483648LL, OutOfRange);
    // Far beyond 64 bits, where the leading reader stops at the largest value it can hold and the
    // fixed-width readers still give 0.
    row("400 digits",
        std::string(400, '9'),
        0,
        0,
        0,
        std::numeric_limits<qint64>::max(),
        OutOfRange);
}

void tst_Preprocessing::numberTexts()
{
    QFETCH(std::string, text);
    QFETCH(int, u16);
    QFETCH(qint64, u32);
    QFETCH(int, i32);
    QFETCH(qint64, leading);
    QFETCH(int, reading);
    QCOMPARE(int(parseU16(text)), u16);
    QCOMPARE(qint64(parseU32(text)), u32);
    QCOMPARE(parseI32(text), i32);
    QCOMPARE(qint64(parseLeadingInt64(text)), leading);
    // The range is that of a 16-bit field, so OutOfRange in the table says nothing about the wider
    // types: 65536 is out of range here and still a valid u32.
    QCOMPARE(int(readDecimal(text, 0, 65535).kind), reading);
    // Ties the two functions together: a number that is too large or negative still counts as a
    // decimal integer, and only a malformed text does not.
    QCOMPARE(isDecimalInteger(text), reading != DecimalReading::NotDecimal);
}

// The cycle is the least common multiple of the flow periods. The rounds column holds the trace
// lines expected on the way, in order.
void tst_Preprocessing::clusterCycle_data()
{
    QTest::addColumn<std::vector<uint32_t>>("periods");
    QTest::addColumn<std::vector<std::string>>("rounds");
    QTest::addColumn<qint64>("cycle");
    QTest::newRow("two periods") << std::vector<uint32_t>{1000, 1500}
                                 << std::vector<std::string>{"vector(1000, 1500)", "vector(3000)"}
                                 << qint64(3000);
    // Each round replaces neighbouring pairs by their common multiple: 400 and 600 give 1200, 600
    // and 1000 give 3000, and those two give 6000.
    QTest::newRow("three periods")
        << std::vector<uint32_t>{400, 600, 1000}
        << std::vector<std::string>{"vector(400, 600, 1000)", "vector(1200, 3000)", "vector(6000)"}
        << qint64(6000);
    // Without a flow the cycle is 0 and run() still succeeds with an empty instance list.
    QTest::newRow("no flow") << std::vector<uint32_t>{} << std::vector<std::string>{"vector()"}
                             << qint64(0);
}

void tst_Preprocessing::clusterCycle()
{
    QFETCH(std::vector<uint32_t>, periods);
    QFETCH(std::vector<std::string>, rounds);
    QFETCH(qint64, cycle);

    ScopedWorkingDirectory wd;
    InputFixture f = oneSwitchPath();
    for (size_t i = 0; i < periods.size(); ++i) {
        const std::string p = std::to_string(periods[i]);
        // Flow IDs start at 1 and must differ, since two flows with one ID are refused. Both
        // windows span the whole period, which leaves room for the single bridge.
        f.flow(int(i + 1), int(periods[i]), 1, "h1", "[0," + p + "]", {{"h2", "[0," + p + "]"}});
    }
    f.write();

    // Without a trace the cycle is computed in one pass, with it in rounds.
    TTPreprocessor quiet;
    // This run has to come before the TraceCapture below, because an attached trace selects the
    // other way of computing the cycle. Both ways must agree.
    QCOMPARE(quiet.run(), 0);
    QCOMPARE(qint64(quiet.clusterCycle), cycle);
    TraceCapture traces;
    TTPreprocessor pre;
    QCOMPARE(pre.run(), 0);
    QCOMPARE(qint64(pre.clusterCycle), cycle);
    int at = 0;
    for (const std::string &round : rounds) {
        // Searching on from the last match checks that the rounds appear in order and not merely
        // that they appear.
        at = traces.indexOf(round, at);
        QVERIFY2(at >= 0, round.c_str());
    }
    QVERIFY(traces.contains("clusterCycle: " + std::to_string(cycle)));
    size_t expectedInstances = 0;
    // A flow has one instance for each period in the cycle: 3000 / 1000 + 3000 / 1500 = 5 for the
    // first row. With no flow the loop body never runs, so the cycle of 0 divides nothing.
    for (uint32_t p : periods)
        expectedInstances += size_t(cycle / p);
    QCOMPARE(pre.TTStreamInstanceList.size(), expectedInstances);
}

// Follows one flow through narrowing by hand. Both windows start as slots [0,4], with one bridge
// and B = 4.
void tst_Preprocessing::windowNarrowing()
{
    ScopedWorkingDirectory wd;
    InputFixture f = oneSwitchPath();
    f.flow(1, 1000, 1, "h1", "[0,1000]", {{"h2", "[0,1000]"}});
    f.write();

    TTPreprocessor pre;
    QCOMPARE(pre.run(), 0);
    QCOMPARE(int(pre.bufferBound), 4);
    const DataPath &path = pre.flows.at(0).paths.at(0);
    // A frame needs at least one slot per bridge, so the listener's start rises to 0 + 1. Its end
    // is min(4, 4 + 4) = 4.
    QCOMPARE(path.rxWin, SlotWindow::fromStartEnd(1, 4));
    // The talker must leave a slot for the bridge: the end is min(4, 4 - 1) = 3, and the start is
    // max(0, 1 - 4) = 0.
    QCOMPARE(path.txWin, SlotWindow::fromStartEnd(0, 3));
    // The bridge starts one slot after the talker's start, and its end is min(4, 3 + 4) = 4,
    // bounded by the listener.
    QCOMPARE(path.bridges.at(0).win, SlotWindow::fromStartEnd(1, 4));
    QVERIFY(hsFileExists());
}

// A slot length can come from the argument of run(), from the file, or from the default of 200 us,
// in that order of precedence. The expected windows are those of the second instance of flow 2, so
// they include the shift by one period.
void tst_Preprocessing::slotLength_data()
{
    QTest::addColumn<std::string>("fileText"); // empty: no slotLen
    QTest::addColumn<int>("given");            // 0: none
    QTest::addColumn<int>("slotLength");
    QTest::addColumn<SlotWindow>("tx");     // of flow 2 seq 1
    QTest::addColumn<SlotWindow>("bridge"); // of flow 2 seq 1
    QTest::addColumn<SlotWindow>("rx");     // of flow 2 seq 1
    QTest::addColumn<int>("periodSlots");   // of flow 2

    // A short name for the factory function, to keep the rows readable.
    const auto w = SlotWindow::fromStartEnd;
    // Flow 2's windows [0,500] in slots of 200 us are [0,2]: narrowed to
    // talker [0,1], bridge [1,2], listener [1,2], two slots per period.
    QTest::newRow("no slotLen") << std::string() << 0 << 200 << w(2, 3) << w(3, 4) << w(3, 4) << 2;
    QTest::newRow("slotLen 200") << std::string("200") << 0 << 200 << w(2, 3) << w(3, 4) << w(3, 4)
                                 << 2;
    // In slots of 20 us they are [0,23]: talker [0,22], bridge and listener
    // [1,23], 25 slots per period.
    QTest::newRow("slotLen 20") << std::string("20") << 0 << 20 << w(25, 47) << w(26, 48)
                                << w(26, 48) << 25;
    QTest::newRow("given over the file's")
        << std::string("200") << 20 << 20 << w(25, 47) << w(26, 48) << w(26, 48) << 25;
    // A length passed to run() wins even over a file value that is unusable. Without the argument,
    // a slotLen that is no number is a refusal.
    QTest::newRow("given over a file's that is no number")
        << std::string("abc") << 20 << 20 << w(25, 47) << w(26, 48) << w(26, 48) << 25;
}

// Flows of 1000 and 500 us on h1 -> s1 -> h2: the second has two instances in
// the cycle, the later shifted by one period in slots.
void tst_Preprocessing::slotLength()
{
    QFETCH(std::string, fileText);
    QFETCH(int, given);
    QFETCH(int, slotLength);
    QFETCH(SlotWindow, tx);
    QFETCH(SlotWindow, bridge);
    QFETCH(SlotWindow, rx);
    QFETCH(int, periodSlots);

    ScopedWorkingDirectory wd;
    InputFixture f = oneSwitchPath();
    // An empty column leaves the element out altogether. Writing it with an empty text would be a
    // different case, which is refused.
    if (!fileText.empty())
        f.slotLen(fileText);
    f.flow(1, 1000, 1, "h1", "[0,1000]", {{"h2", "[0,1000]"}});
    f.flow(2, 500, 1, "h1", "[0,500]", {{"h2", "[0,500]"}});
    f.write();

    TTPreprocessor pre;
    // Calling run() without an argument leaves the choice to the file or the default, so 0 in the
    // table is never passed on as a slot length.
    const int code = given ? pre.run(uint32_t(given)) : pre.run();
    QVERIFY2(code == 0, pre.reason.c_str());
    QCOMPARE(int(pre.slotLen), slotLength);
    HsFile hs;
    std::string reason;
    // The checks below read the written file back, so they cover the writer as well as the model
    // in memory.
    QVERIFY2(readHsFile("OutputXML/vsk_hs.xml", hs, reason) == 0, reason.c_str());
    QCOMPARE(int(hs.slotLen), slotLength);
    // The cycle stays in microseconds whatever the slot length, while the period checked further
    // down is counted in slots.
    QCOMPARE(hs.schedCycle, uint32_t(1000));
    QCOMPARE(hs.instances.size(), size_t(3));
    // Instances are grouped by flow: one of flow 1, then two of flow 2. Index 2 is therefore the
    // second of flow 2, whose seq is 1 because seq counts from 0.
    const TTStreamInstance &later = hs.instances.at(2);
    QCOMPARE(int(later.flowID), 2);
    QCOMPARE(int(later.seq), 1);
    QCOMPARE(int(later.period), periodSlots);
    const DataPath &path = later.paths.at(0);
    QCOMPARE(path.txWin, tx);
    QCOMPARE(path.bridges.at(0).win, bridge);
    QCOMPARE(path.rxWin, rx);
}

// These warnings do not stop the plan. They concern a period that is not a whole number of slots
// and a frame that takes longer to send than one slot.
void tst_Preprocessing::slotLengthWarnings_data()
{
    QTest::addColumn<std::string>("slotLength");
    QTest::addColumn<int>("period");
    // Bandwidths of the links h1 -> s1 and s1 -> h2 in Mbps.
    QTest::addColumn<std::string>("firstBandwidth");
    QTest::addColumn<std::string>("secondBandwidth");
    QTest::addColumn<std::vector<std::string>>("warnings");

    // 500 us hold two slots of 200 us, and the 100 us left over is the drift.
    const std::string drift = "warning: flow 1: period 500 us is not a multiple of the slot "
                              "length 200 us; its instances drift by 100 us per period";
    // 64 bytes and 42 of overhead are 848 bits: 84.8 us at 10 Mbps, 8 us at 106.
    const std::string frame = "warning: flow 1: a frame of 64 bytes and 42 of Ethernet overhead "
                              "takes 84.8 us at 10 Mbps on the link from \"s1\" to \"h2\", longer "
                              "than the slot length 20 us";
    QTest::newRow("whole slots, frames fit") << std::string("200") << 1000 << std::string("1000")
                                             << std::string("1000") << std::vector<std::string>{};
    QTest::newRow("period not a whole number of slots")
        << std::string("200") << 500 << std::string("1000") << std::string("1000")
        << std::vector<std::string>{drift};
    // A bandwidth of 0 gives no sending time, so the first link is passed over and the warning
    // names the second.
    QTest::newRow("frame longer than its slot; bandwidth 0 unchecked")
        << std::string("20") << 1000 << std::string("0") << std::string("10")
        << std::vector<std::string>{frame};
    // Both links are too slow here, but a flow gets a single line, naming the first such link
    // along its path.
    QTest::newRow("one line for the first link too slow")
        << std::string("20") << 1000 << std::string("10") << std::string("10")
        << std::vector<std::string>{replaced(frame, "\"s1\" to \"h2\"", "\"h1\" to \"s1\"")};
    // The frame takes 848 / 106 = 8 us, equal to the slot. Only a longer time warns, and 1000 is a
    // multiple of 8, so nothing is reported.
    QTest::newRow("frame that just fills its slot")
        << std::string("8") << 1000 << std::string("106") << std::string("106")
        << std::vector<std::string>{};
    // 142 slots of 7 us make 994 us, which leaves a drift of 6. The order matters because the test
    // compares the whole list.
    QTest::newRow("both, period first")
        << std::string("7") << 1000 << std::string("106") << std::string("106")
        << std::vector<std::string>{
               "warning: flow 1: period 1000 us is not a multiple of the slot length 7 us; its "
               "instances drift by 6 us per period",
               "warning: flow 1: a frame of 64 bytes and 42 of Ethernet overhead takes 8 us at "
               "106 Mbps on the link from \"h1\" to \"s1\", longer than the slot length 7 us"};
}

void tst_Preprocessing::slotLengthWarnings()
{
    QFETCH(std::string, slotLength);
    QFETCH(int, period);
    QFETCH(std::string, firstBandwidth);
    QFETCH(std::string, secondBandwidth);
    QFETCH(std::vector<std::string>, warnings);

    ScopedWorkingDirectory wd;
    InputFixture f = oneSwitchPath().slotLen(slotLength);
    const std::string p = std::to_string(period);
    f.flow(1, period, 1, "h1", "[0," + p + "]", {{"h2", "[0," + p + "]"}});
    std::string text = f.text();
    const std::string fixed = "<bandwidth>1000<";
    const size_t first = text.find(fixed);
    const size_t second = text.find(fixed, first + 1);
    // The later occurrence is replaced first. Doing the earlier one first could change the text's
    // length and leave the offset in second pointing at the wrong place.
    text.replace(second, fixed.size(), "<bandwidth>" + secondBandwidth + "<");
    text.replace(first, fixed.size(), "<bandwidth>" + firstBandwidth + "<");
    InputFixture::writeText(text);

    TTPreprocessor pre;
    QVERIFY2(pre.run() == 0, pre.reason.c_str());
    QCOMPARE(pre.slotWarnings, warnings);
    // Slot length warnings are kept in a list of their own, apart from those about fields read as
    // 0.
    QVERIFY(pre.warnings.empty());
}

void tst_Preprocessing::unreasonableWindow()
{
    ScopedWorkingDirectory wd;
    InputFixture f = oneSwitchPath();
    // The listener's [0,200] becomes slots [0,0], which leaves no slot for the bridge in between.
    f.flow(1, 1000, 1, "h1", "[0,1000]", {{"h2", "[0,200]"}});
    f.write();

    TraceCapture traces;
    TTPreprocessor pre;
    QCOMPARE(pre.run(), -3);
    // This line is the talker's narrowed window: the start stays 0 and the end is min(4, 0 - 1) =
    // -1, so it ends before it starts.
    const int at = traces.indexOf("0 -1");
    QVERIFY(at >= 0);
    QCOMPARE(traces.lines().at(size_t(at) + 1), std::string("TIMEWINDOW_UNREASONABLE"));
    QVERIFY(pre.reason.find("flow 1") != std::string::npos);
    // The refusal comes before anything is written, so no file is left for a later stage to pick
    // up.
    QVERIFY(!hsFileExists());
}

// In slots, the talker starts from [0,4] and the listener from [0,49].
void tst_Preprocessing::laterBridgesAddFour()
{
    // With B = 10 a second bridge's end is bounded by the first's end plus 4, not
    // plus B.
    ScopedWorkingDirectory wd;
    InputFixture f;
    f.host("h1", 1).host("h2", 2).switchNode("s1", 10, 10).switchNode("s2", 11, 10);
    f.link("h1", 1, "s1", 1).link("s1", 2, "s2", 1).link("s2", 2, "h2", 1);
    f.virtualLink(1, {"h1,s1,s2,h2"});
    f.flow(1, 10000, 1, "h1", "[0,1000]", {{"h2", "[0,10000]"}});
    f.write();

    TTPreprocessor pre;
    QCOMPARE(pre.run(), 0);
    const DataPath &path = pre.flows.at(0).paths.at(0);
    // Two bridges add at least 2 slots and at most 2 * B = 20, so the window is [0 + 2, min(49, 4
    // + 20)].
    QCOMPARE(path.rxWin, SlotWindow::fromStartEnd(2, 24));
    QCOMPARE(path.txWin, SlotWindow::fromStartEnd(0, 4));
    // For the first bridge B does apply: min(24 - 1, 4 + 10) = 14.
    QCOMPARE(path.bridges.at(0).win, SlotWindow::fromStartEnd(1, 14));
    // 14 + 4 = 18 decides here. Adding B would give 24, which the listener's end would also allow,
    // so the two rules can be told apart.
    QCOMPARE(path.bridges.at(1).win, SlotWindow::fromStartEnd(2, 18));
}

void tst_Preprocessing::portsFollowLinkDirection()
{
    ScopedWorkingDirectory wd;
    InputFixture f;
    f.host("h1", 1).host("h2", 2).switchNode("s1", 10);
    // The second link between s1 and h2 replaces the first one's ports.
    f.link("h1", 1, "s1", 3).link("h2", 1, "s1", 4).link("s1", 5, "h2", 2);
    f.virtualLink(1, {"h1,s1,h2"}).virtualLink(2, {"h2,s1,h1"});
    f.write();

    TTPreprocessor pre;
    QCOMPARE(pre.run(), 0);
    // Each of the three links is stored twice, once per direction, with the reverse entry right
    // after the forward one.
    QCOMPARE(pre.links.size(), size_t(6));
    // The reverse of h1 port 1 to s1 port 3 has both the nodes and the ports swapped.
    const LinkInfo &reverse = pre.links.at(1);
    QCOMPARE(int(reverse.srcnode), 10);
    QCOMPARE(int(reverse.dstnode), 1);
    QCOMPARE(int(reverse.srcport), 3);
    QCOMPARE(int(reverse.dstport), 1);

    const DataPath &forward = pre.virtualLinks.at(0).paths.at(0);
    // In a data path, outport is the talker's port and inport the listener's, while each bridge
    // has both of its own.
    QCOMPARE(int(forward.outport), 1);
    QCOMPARE(int(forward.bridges.at(0).inport), 3);
    QCOMPARE(int(forward.bridges.at(0).outport), 5);
    QCOMPARE(int(forward.inport), 2);
    // The way back uses the replaced ports as well: h2 sends from port 2 into s1 port 5, although
    // the second link was written from s1 to h2.
    const DataPath &backward = pre.virtualLinks.at(1).paths.at(0);
    QCOMPARE(int(backward.outport), 2);
    QCOMPARE(int(backward.bridges.at(0).inport), 5);
    QCOMPARE(int(backward.bridges.at(0).outport), 3);
    QCOMPARE(int(backward.inport), 1);
}

void tst_Preprocessing::bufferCounts()
{
    ScopedWorkingDirectory wd;
    InputFixture f;
    // The talker's and listener's counts come from their hosts, the bridge's
    // from its switch, and B from the last switch of the file.
    f.host("h1", 1, 3).host("h2", 2, 5);
    // s2 lies on no path. It is there only to be the last switch, so that B = 2 differs from the 4
    // of the bridge in use.
    f.switchNode("s1", 10, 4).switchNode("s2", 11, 2);
    f.link("h1", 1, "s1", 1).link("s1", 2, "h2", 1).virtualLink(1, {"h1,s1,h2"});
    f.write();

    TTPreprocessor pre;
    QCOMPARE(pre.run(), 0);
    QCOMPARE(int(pre.bufferBound), 2);
    const DataPath &path = pre.virtualLinks.at(0).paths.at(0);
    QCOMPARE(int(path.buffernum), 3);
    QCOMPARE(int(path.listenerBufferNum), 5);
    QCOMPARE(int(path.bridges.at(0).buffernum), 4);
}

void tst_Preprocessing::multicastSharedBridge()
{
    // Both paths pass s1 out of port 2; the first path's s1 window ends as the
    // intersection over both paths, the second keeps its own.
    ScopedWorkingDirectory wd;
    InputFixture f;
    f.host("h1", 1).host("h2", 2).host("h3", 3);
    f.switchNode("s1", 10, 4).switchNode("s2", 11, 4).switchNode("s3", 12, 4);
    f.link("h1", 1, "s1", 1).link("s1", 2, "s2", 1).link("s2", 2, "s3", 1);
    f.link("s2", 3, "h2", 1).link("s3", 2, "h3", 1);
    // The paths part at s2, which sends to h2 through port 3 and to s3 through port 2. So s1 is
    // the only bridge they share with the same outgoing port.
    f.virtualLink(1, {"h1,s1,s2,h2", "h1,s1,s2,s3,h3"});
    f.flow(1, 4000, 1, "h1", "[0,2000]", {{"h2", "[0,1000]"}, {"h3", "[0,4000]"}});
    f.write();

    TTPreprocessor pre;
    QCOMPARE(pre.run(), 0);
    const TTFlow &flow = pre.flows.at(0);
    // Listener windows: h2 [2,4] (end 4 < tx end 9 + 8), h3 [3,19].
    // Talker: S = max(0, 2-8, 3-12) = 0, E = min(9, 4-2, 19-3) = 2.
    QCOMPARE(flow.paths.at(0).txWin, SlotWindow::fromStartEnd(0, 2));
    QCOMPARE(flow.paths.at(1).txWin, SlotWindow::fromStartEnd(0, 2));
    // Path 1: s1 [max(2-4, 1), min(4-1, 2+4)] = [1,3]; s2 [2,4].
    // Path 2: s1 [max(3-8, 1), min(19-2, 6)] = [1,6]; s2 [max(3-4, 2), min(18, 10)] = [2,10];
    // s3 [max(3, 3), min(19, 14)] = [3,14].
    QCOMPARE(flow.paths.at(0).bridges.at(0).win, SlotWindow::fromStartEnd(1, 3));
    QCOMPARE(flow.paths.at(0).bridges.at(1).win, SlotWindow::fromStartEnd(2, 4));
    // Still the wider window, since the intersection is stored on the first path alone. Code that
    // needs the shared window has to read it there.
    QCOMPARE(flow.paths.at(1).bridges.at(0).win, SlotWindow::fromStartEnd(1, 6));
    QCOMPARE(flow.paths.at(1).bridges.at(1).win, SlotWindow::fromStartEnd(2, 10));
    QCOMPARE(flow.paths.at(1).bridges.at(2).win, SlotWindow::fromStartEnd(3, 14));
}

void tst_Preprocessing::repeatedElementsReadFromTheFirstOnward()
{
    // An element before the first host is not read; every element after it is
    // read as a host, whatever its name.
    ScopedWorkingDirectory wd;
    InputFixture f;
    f.host("h1", 1).switchNode("s1", 10);
    // The path ends at h9, which exists only through the element added below, so the run can
    // succeed only if that element is read as a host.
    f.link("h1", 1, "s1", 1).link("s1", 2, "h9", 1).virtualLink(1, {"h1,s1,h9"});
    std::string xml
        = replaced(f.text(),
                   "<hosts>\n",
                   "<hosts>\n<note><hostname>\"h8\"</hostname><nodeID>8</nodeID></note>\n");
    xml = replaced(
        xml, "</hosts>", "<extra><hostname>\"h9\"</hostname><nodeID>9</nodeID></extra>\n</hosts>");
    InputFixture::writeText(xml);

    TTPreprocessor pre;
    QCOMPARE(pre.run(), 0);
    QCOMPARE(pre.hosts.size(), size_t(2));
    QCOMPARE(pre.hosts.at(1).hostname, std::string("h9"));
    // The ignored element must leave no trace: h8 resolves to the value for unknown names.
    QCOMPARE(int(lookupNodeId(pre, "h8")), int(UnknownNodeId));
    QCOMPARE(int(pre.virtualLinks.at(0).paths.at(0).listenerID), 9);
}

void tst_Preprocessing::namesResolveToTheFirstHostThenTheFirstSwitch()
{
    // Nodes are found by name: a host before any switch of that name, the first
    // of several alike, and with every double quote of the text removed.
    ScopedWorkingDirectory wd;
    InputFixture f;
    // The two hosts named x and the switch named x carry different nodeIDs, so the ID found shows
    // which one was chosen. Names may repeat, but nodeIDs may not.
    f.host("h1", 1).host("x", 2).host("x", 3).host("h\"4", 4);
    f.switchNode("x", 10).switchNode("s", 11).switchNode("s", 12);
    f.link("h1", 1, "s", 1).link("s", 2, "h4", 1).link("s", 3, "x", 1);
    // The first path has quotes around its inner names, and h4 was declared with a quote inside
    // its name. They match only because the quotes are dropped on both sides.
    f.virtualLink(1, {"h1\",\"s\",\"h4", "h1,s,x"});
    f.write();

    TTPreprocessor pre;
    QCOMPARE(pre.run(), 0);
    QCOMPARE(pre.hosts.at(3).hostname, std::string("h4"));
    QCOMPARE(int(lookupNodeId(pre, "x")), 2);
    QCOMPARE(int(lookupNodeId(pre, "s")), 11);
    const DataPath &quoted = pre.virtualLinks.at(0).paths.at(0);
    QCOMPARE(int(quoted.bridges.at(0).nodeID), 11);
    QCOMPARE(int(quoted.listenerID), 4);
    QCOMPARE(int(quoted.inport), 1);
    const DataPath &toHost = pre.virtualLinks.at(0).paths.at(1);
    QCOMPARE(int(toHost.listenerID), 2);
    // Port 3 belongs to the link towards x, so links and paths must resolve the name to the same
    // node.
    QCOMPARE(int(toHost.bridges.at(0).outport), 3);
}

void tst_Preprocessing::onlyQuotedTTFlowsArePlanned()
{
    ScopedWorkingDirectory wd;
    InputFixture f = oneSwitchPath();
    // The type is compared together with its quotes, so TT without them, in flow 2, is skipped
    // just as RC is.
    f.flow(1, 1000, 1, "h1", "[0,1000]", {{"h2", "[0,1000]"}}, "\"RC\"");
    f.flow(2, 1000, 1, "h1", "[0,1000]", {{"h2", "[0,1000]"}}, "TT");
    f.flow(3, 1000, 1, "h1", "[0,1000]", {{"h2", "[0,1000]"}}, "\"TT\"");
    f.write();

    TraceCapture traces;
    TTPreprocessor pre;
    QCOMPARE(pre.run(), 0);
    QCOMPARE(pre.flows.size(), size_t(1));
    QCOMPARE(int(pre.flows.at(0).flowID), 3);
    // A skipped flow is passed over silently and is not reported as a mismatch with its virtual
    // link.
    QVERIFY(!traces.contains("flow info does not match the virtual link information"));
}

// Each row edits the base network and lists the complete warnings expected, so an additional
// warning fails the row as well.
void tst_Preprocessing::fieldsReadAsZero_data()
{
    QTest::addColumn<std::string>("xml");
    QTest::addColumn<std::vector<std::string>>("warnings");

    const std::string base = baseNetwork().text();
    using Edits = std::vector<std::pair<std::string, std::string>>;
    const auto row
        = [&](const char *name, const Edits &edits, const std::vector<std::string> &warnings) {
              std::string xml = base;
              for (const auto &[from, to] : edits)
                  xml = replaced(xml, from, to);
              QTest::newRow(name) << xml << warnings;
          };
    // The 0 becomes the host's nodeID, and it collides with no other node, so planning goes on.
    row("a hexadecimal nodeID",
        {{"<nodeID>3</nodeID>", "<nodeID>0xB</nodeID>"}},
        {"warning: nodeID \"0xB\" of host \"h3\" is not a decimal number: read as 0"});
    row("a port with a fraction",
        {{"<srcport>3</srcport>", "<srcport>3.0</srcport>"}},
        {"warning: srcport \"3.0\" of the link from \"s1\" to \"h3\" is not a decimal number: "
         "read as 0"});
    row("a window bound with an exponent",
        {{"<txwin>[0,1000]</txwin>", "<txwin>[1e3,1000]</txwin>"}},
        {"warning: txwin start \"1e3\" of flow 1 is not a decimal number: read as 0"});
    row("a listener's window bound that is no number",
        {{"<rxwin>[0,2000]</rxwin>", "<rxwin>[two,2000]</rxwin>"}},
        {"warning: rxwin start \"two\" of flow 2 listener \"h3\" is not a decimal number: read as "
         "0"});
    row("a hexadecimal buffernum",
        {{"<buffernum>4</buffernum>", "<buffernum>0x4</buffernum>"}},
        {"warning: buffernum \"0x4\" of switch \"s1\" is not a decimal number: read as 0"});
    row("an empty field the plan depends on",
        {{"<buffernum>0</buffernum>", "<buffernum></buffernum>"}},
        {"warning: buffernum \"\" of host \"h1\" is not a decimal number: read as 0"});
    // An empty or blank text is accepted quietly in these fields, unlike the buffernum in the row
    // above.
    row("empty fields nothing computes with",
        {{"<MTU>1500</MTU>", "<MTU></MTU>"},
         {"<portnum>8</portnum>", "<portnum> </portnum>"},
         {"<bandwidth>1000</bandwidth>", "<bandwidth/>"},
         {"<MAC>\"00:00:00:00:00:01\"</MAC>", "<MAC>\"\"</MAC>"}},
        {});
    row("a bandwidth of 100 Gbit/s",
        {{"<bandwidth>1000</bandwidth>", "<bandwidth>100000</bandwidth>"}},
        {"warning: bandwidth \"100000\" of the link from \"h1\" to \"s1\" is out of range (0 to "
         "65535): read as 0"});
    // Splitting at the colons gives five parts. The first reads as 00 up to the dash, and the
    // missing sixth octet is filled with 00.
    row("a MAC that is not six octets",
        {{"<MAC>\"00:00:00:00:00:01\"</MAC>", "<MAC>\"00-1b:22:33:44:55\"</MAC>"}},
        {"warning: MAC \"00-1b:22:33:44:55\" of host \"h1\" is not six hexadecimal octets: read "
         "as 00:22:33:44:55:00"});
    // Its fields are malformed throughout, yet there is no warning, because the fields of a flow
    // that is not planned are not checked.
    row("a flow that is not time-triggered gives none",
        {{"</flows>",
          "<flow><type>\"RC\"</type><flowID>0xB</flowID><period>1 ms</period><size>x</size>"
          "<vlid>y</vlid><talker><name>\"h1\"</name><txwin>[a,b]</txwin></talker><listeners/>"
          "</flow></flows>"}},
        {});
    // The edits are listed out of order to show that the warnings follow the file. The "+2" is a
    // valid decimal number and gives none.
    row("several, in the order of the file",
        {{"<size>64</size>", "<size>1.5</size>"},
         {"<nodeID>3</nodeID>", "<nodeID>0xB</nodeID>"},
         {"<portnum>8</portnum>", "<portnum>eight</portnum>"},
         {"<vlid>2</vlid><datapath>", "<vlid>+2</vlid><datapath>"}},
        {"warning: nodeID \"0xB\" of host \"h3\" is not a decimal number: read as 0",
         "warning: portnum \"eight\" of switch \"s1\" is not a decimal number: read as 0",
         "warning: size \"1.5\" of flow 1 is not a decimal number: read as 0"});
}

// A text that is not a decimal number reads as 0, as stored files may rely
// on, and says so; the network still plans. So does a number beyond the range
// of a field nothing computes with.
void tst_Preprocessing::fieldsReadAsZero()
{
    QFETCH(std::string, xml);
    QFETCH(std::vector<std::string>, warnings);
    ScopedWorkingDirectory wd;
    InputFixture::writeText(xml);
    TTPreprocessor pre;
    QVERIFY2(pre.run() == 0, pre.reason.c_str());
    QCOMPARE(pre.warnings, warnings);
    QVERIFY(hsFileExists());
}

// Each row makes one fault in an otherwise valid network and names the start of the trace line and
// a part of the reason it must produce. A new row should break just one rule, or another check may
// refuse it first.
void tst_Preprocessing::refusals_data()
{
    QTest::addColumn<std::string>("xml");
    QTest::addColumn<std::string>("trace");
    QTest::addColumn<std::string>("reason");

    const std::string base = baseNetwork().text();
    const std::string parse = "INPUT_XML_PARSE_ERR:";
    const std::string mismatch = "flow info does not match the virtual link information";
    using Edits = std::vector<std::pair<std::string, std::string>>;
    const auto row = [&](const char *name,
                         const Edits &edits,
                         const std::string &trace,
                         const std::string &reason) {
        std::string xml = base;
        for (const auto &[from, to] : edits)
            xml = replaced(xml, from, to);
        QTest::newRow(name) << xml << trace << reason;
    };
    row("not well-formed", {{"</flows>", ""}}, parse, "vsk_input.xml");
    row("no hosts section",
        {{"<hosts>", "<nohosts>"}, {"</hosts>", "</nohosts>"}},
        parse,
        "no hosts section");
    row("no flows section",
        {{"<flows>", "<flowz>"}, {"</flows>", "</flowz>"}},
        parse,
        "no flows section");
    // The closing tag in the fragment keeps it from matching the nodeIDs 10 and 11.
    row("host without nodeID", {{"<nodeID>1</nodeID>", ""}}, parse, "host 1 has no nodeID");
    row("switch without name",
        {{"<switchname>\"s1\"</switchname>", ""}},
        parse,
        "switch 1 has no switchname");
    row("link without dstnode",
        {{"<dstnode>\"s1\"</dstnode>", ""}},
        parse,
        "link 1 has no dstnode");
    row("virtual link without datapath",
        {{"<datapath>\"h1,s1,h3\"</datapath>", ""}},
        parse,
        "virtual link 2 has no datapath");
    row("flow without txwin",
        {{"<txwin>[0,1000]</txwin>", ""}},
        parse,
        "flow 1 has no talker txwin");
    row("listener without rxwin",
        {{"<rxwin>[0,1000]</rxwin>", ""}},
        parse,
        "a listener has no rxwin");
    row("window without comma",
        {{"<txwin>[0,1000]</txwin>", "<txwin>[0;1000]</txwin>"}},
        parse,
        "is not of the form [lo,hi]");
    row("window without bracket",
        {{"<rxwin>[0,1000]</rxwin>", "<rxwin>[0,1000</rxwin>"}},
        parse,
        "is not of the form [lo,hi]");
    row("period 0",
        {{"<period>1000</period>", "<period>0</period>"}},
        parse,
        "flow 1 has period 0");
    // 199 us would be 0 whole slots. The next row shows that the limit follows the slot length in
    // use and is not fixed at 200.
    row("period shorter than a slot",
        {{"<period>1000</period>", "<period>199</period>"}},
        parse,
        "flow 1 has period 199 us, shorter than one slot of 200 us");
    row("period shorter than a slot of 20 us",
        {{"<topology>", "<slotLen>20</slotLen><topology>"},
         {"<period>1000</period>", "<period>19</period>"}},
        parse,
        "flow 1 has period 19 us, shorter than one slot of 20 us");
    row("slot length 0",
        {{"<topology>", "<slotLen>0</slotLen><topology>"}},
        parse,
        "slotLen \"0\" is out of range (1 to 1000000 microseconds)");
    row("slot length beyond a second",
        {{"<topology>", "<slotLen>1000001</slotLen><topology>"}},
        parse,
        "slotLen \"1000001\" is out of range (1 to 1000000 microseconds)");
    row("negative slot length",
        {{"<topology>", "<slotLen>-200</slotLen><topology>"}},
        parse,
        "slotLen \"-200\" is out of range (1 to 1000000 microseconds)");
    row("slot length with a unit",
        {{"<topology>", "<slotLen>20us</slotLen><topology>"}},
        parse,
        "slotLen \"20us\" is not a number (1 to 1000000 microseconds)");
    row("empty slot length",
        {{"<topology>", "<slotLen></slotLen><topology>"}},
        parse,
        "slotLen \"\" is not a number (1 to 1000000 microseconds)");
    row("period beyond 32 bits",
        {{"<period>1000</period>", "<period>4294967296</period>"}},
        parse,
        "flow 1: period \"4294967296\" is out of range");
    row("negative period",
        {{"<period>1000</period>", "<period>-1000</period>"}},
        parse,
        "flow 1: period \"-1000\" is out of range");
    row("period of 400 digits",
        {{"<period>1000</period>", "<period>" + std::string(400, '7') + "</period>"}},
        parse,
        "is out of range (1 to 4294967295 microseconds)");
    row("period that is not a number",
        {{"<period>1000</period>", "<period>1 ms</period>"}},
        parse,
        "flow 1: period \"1 ms\" is not a number");
    // The two periods are odd and differ by 16, so they share no factor. The cycle would be their
    // product, 10002200057, which does not fit in 32 bits.
    row("cycle over 32 bits",
        {{"<period>1000</period>", "<period>100003</period>"},
         {"<period>2000</period>", "<period>100019</period>"}},
        parse,
        "exceeds 4294967295");
    // 65537 instances of 200 µs in a cycle of 13107400 µs.
    row("more than 65536 instances",
        {{"<period>1000</period>", "<period>200</period>"},
         {"<period>2000</period>", "<period>13107400</period>"}},
        parse,
        "flow 1 has 65537 instances");
    {
        // 16 flows of 65536 instances each in a cycle of 13107200 µs.
        InputFixture many = oneSwitchPath();
        // 13107200 / 200 = 65536 instances is just within the limit for one flow, so only the
        // total can refuse this network.
        for (int flow = 1; flow <= 16; ++flow)
            many.flow(flow, 200, 1, "h1", "[0,200]", {{"h2", "[0,200]"}});
        // This flow sets the cycle and adds the one instance that passes the limit: 16 * 65536 + 1
        // = 1048577.
        many.flow(17, 13107200, 1, "h1", "[0,200]", {{"h2", "[0,200]"}});
        QTest::newRow("more than a million instances")
            << many.text() << parse << std::string("1048577 instances");
    }
    // Cut to 16 bits, 65547 would become 11, the nodeID of s2, and h3 would silently take that
    // node's place.
    row("nodeID beyond 16 bits",
        {{"<nodeID>3</nodeID>", "<nodeID>65547</nodeID>"}},
        parse,
        "nodeID \"65547\" of host \"h3\" is out of range (0 to 65535)");
    row("negative port",
        {{"<dstport>1</dstport>", "<dstport>-1</dstport>"}},
        parse,
        "dstport \"-1\" of the link from \"h1\" to \"s1\" is out of range (0 to 65535)");
    row("buffernum beyond 16 bits",
        {{"<buffernum>4</buffernum>", "<buffernum>70000</buffernum>"}},
        parse,
        "buffernum \"70000\" of switch \"s1\" is out of range (0 to 65535)");
    // The message gives the position of the virtual link, since its vlid is the very value that
    // cannot be used.
    row("vlid beyond 16 bits",
        {{"<vlid>2</vlid><datapath>", "<vlid>65536</vlid><datapath>"}},
        parse,
        "vlid \"65536\" of the 2nd virtual link is out of range (0 to 65535)");
    row("flowID beyond 16 bits",
        {{"<flowID>2</flowID>", "<flowID>99999</flowID>"}},
        parse,
        "flowID \"99999\" of the 2nd time-triggered flow is out of range (0 to 65535)");
    row("size beyond 16 bits",
        {{"<size>64</size>", "<size>65536</size>"}},
        parse,
        "size \"65536\" of flow 1 is out of range (0 to 65535)");
    row("window bound beyond 32 bits",
        {{"<rxwin>[0,2000]</rxwin>", "<rxwin>[-3000000000,2000]</rxwin>"}},
        parse,
        "rxwin start \"-3000000000\" of flow 2 listener \"h3\" is out of range (-2147483648 to "
        "2147483647)");
    row("duplicate flowID",
        {{"<flowID>2</flowID>", "<flowID>1</flowID>"}},
        parse,
        "two TT flows have flowID 1");
    row("path of two nodes",
        {{"\"h1,s1,h3\"", "\"h1,h3\""}},
        parse,
        "names fewer than three nodes");
    row("unknown node",
        {{"\"h1,s1,s2,h2\"", "\"h1,s1,s9,h2\""}},
        parse,
        "names unknown node \"s9\"");
    row("nodes not linked",
        {{"\"h1,s1,h3\"", "\"h1,s2,h3\""}},
        parse,
        "no link between \"h1\" and \"s2\"");
    // Each hop here has a link, as links work in both directions, so it is the repeated use of
    // s1's port 2 that causes the refusal.
    row("data path through one port twice",
        {{"\"h1,s1,s2,h2\"", "\"h1,s1,s2,s1,s2,h2\""}},
        parse,
        "data path \"h1,s1,s2,s1,s2,h2\" passes node 10 port 2 twice");
    row("two hosts with one nodeID",
        {{"<nodeID>2</nodeID>", "<nodeID>1</nodeID>"}},
        parse,
        "two nodes have nodeID 1: host \"h1\" and host \"h2\"");
    row("a host and a switch with one nodeID",
        {{"<nodeID>10</nodeID>", "<nodeID>3</nodeID>"}},
        parse,
        "two nodes have nodeID 3: host \"h3\" and switch \"s1\"");
    row("duplicate vlid",
        {{"<vlid>2</vlid><datapath>", "<vlid>1</vlid><datapath>"}},
        parse,
        "two virtual links have vlid 1");
    // From here on the file itself is readable and the flow contradicts the virtual links, so the
    // trace line is the mismatch message and not the parse error.
    row("flow on a missing virtual link",
        {{"<vlid>2</vlid><talker>", "<vlid>7</vlid><talker>"}},
        mismatch,
        "virtual link 7, which does not exist");
    row("talker not on the virtual link",
        {{"<vlid>2</vlid><talker><name>\"h1\"", "<vlid>2</vlid><talker><name>\"h2\""}},
        mismatch,
        "talker \"h2\" is not the talker");
    // h2 is a known host, but virtual link 2 leads only to h3, so the listener is refused for its
    // path and not for its name.
    row("listener on no path",
        {{"<name>\"h3\"</name><rxwin>", "<name>\"h2\"</name><rxwin>"}},
        mismatch,
        "listener \"h2\" is on no path");
}

void tst_Preprocessing::refusals()
{
    QFETCH(std::string, xml);
    QFETCH(std::string, trace);
    QFETCH(std::string, reason);

    ScopedWorkingDirectory wd;
    InputFixture::writeText(xml);
    QCOMPARE(TTPreprocessor().run(), -1); // also without a trace attached
    TraceCapture traces;
    TTPreprocessor pre;
    QCOMPARE(pre.run(), -1);
    QVERIFY2(pre.reason.find(reason) != std::string::npos, pre.reason.c_str());
    bool traced = false;
    for (const std::string &line : traces.lines())
        traced = traced || line.rfind(trace, 0) == 0;
    QVERIFY2(traced, trace.c_str());
    // Covers both runs above, since they share the working directory.
    QVERIFY(!hsFileExists());
}

void tst_Preprocessing::missingInput_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<std::string>("otherFile");
    QTest::newRow("no folder") << false << std::string();
    QTest::newRow("empty folder") << true << std::string();
    // Only the exact file name counts as input. The backups hold a valid network, so taking one by
    // mistake would show up as a successful run.
    QTest::newRow("only a backup") << true << std::string("vsk_input.bak");
    QTest::newRow("only an editor backup") << true << std::string("vsk_input.xml~");
}

void tst_Preprocessing::missingInput()
{
    QFETCH(bool, folder);
    QFETCH(std::string, otherFile);

    ScopedWorkingDirectory wd;
    if (folder)
        std::filesystem::create_directory("ResourceXML");
    if (!otherFile.empty())
        std::ofstream("ResourceXML/" + otherFile) << baseNetwork().text();
    TraceCapture traces;
    TTPreprocessor pre;
    QCOMPARE(pre.run(), -2);
    // The search is announced and then nothing more is traced, so the run stops before any
    // parsing.
    QCOMPARE(traces.lines().size(), size_t(1));
    QCOMPARE(traces.lines().front(), std::string("finding vsk_input.xml----------"));
    QVERIFY(!pre.reason.empty());
}

void tst_Preprocessing::unwritableOutput()
{
    ScopedWorkingDirectory wd;
    baseNetwork().write();
    // An ordinary file under the folder's name keeps the folder from being created. The input is
    // valid, so the failure can only come from writing.
    std::ofstream("OutputXML") << "a file where the folder should be";
    TTPreprocessor pre;
    QCOMPARE(pre.run(), -4);
    QVERIFY2(pre.reason.find("OutputXML") != std::string::npos, pre.reason.c_str());
}

void tst_Preprocessing::intermediateFile()
{
    // A backup beside the input must not be merged into the model.
    ScopedWorkingDirectory wd;
    std::filesystem::create_directory("ResourceXML");
    std::filesystem::copy_file(fixturePath("multicast/ResourceXML/vsk_input.xml"),
                               "ResourceXML/vsk_input.xml");
    // This text is malformed, so reading it along with the input would also make the run fail.
    std::ofstream("ResourceXML/vsk_input.bak") << "<not xml";

    TTPreprocessor pre;
    QCOMPARE(pre.run(), 0);
    // An empty result means that the two files agree; otherwise the text tells where they first
    // differ and serves as the failure message.
    const std::string diff
        = firstXmlDifference("OutputXML/vsk_hs.xml", fixturePath("multicast/expected/vsk_hs.xml"));
    QVERIFY2(diff.empty(), diff.c_str());
}

void tst_Preprocessing::runResetsTheModel()
{
    ScopedWorkingDirectory wd;
    baseNetwork().write();
    TTPreprocessor pre;
    QCOMPARE(pre.run(), 0);
    const size_t instances = pre.TTStreamInstanceList.size();
    // Running the same object again must start from empty lists. Elements left from the first run
    // would show up as more instances or hosts, or as duplicate IDs.
    QCOMPARE(pre.run(), 0);
    QCOMPARE(pre.TTStreamInstanceList.size(), instances);
    QCOMPARE(pre.hosts.size(), size_t(3));

    // A copied instance owns its paths.
    TTStreamInstance copy = pre.TTStreamInstanceList.front();
    // Changing the deepest level, a bridge window inside a path, shows that nothing down to there
    // is shared between the copy and the original.
    copy.paths.front().bridges.front().win.start = 99;
    QVERIFY(pre.TTStreamInstanceList.front().paths.front().bridges.front().win.start != 99);
}

// Supplies a main() without a GUI application, so the test needs no display. The moc output has to
// be included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_Preprocessing)
#include "tst_preprocessing.moc"
