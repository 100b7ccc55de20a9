// The three file formats on their own: each reader gives back what its writer
// wrote, missing and malformed files stay apart, and the input writer's layout.

#include "core/workingfiles.h"
#include "enginetestsupport.h"
#include "filefaults.h"
#include "io/hsxml.h"
#include "io/inputxml.h"
#include "io/outputxml.h"
#include "networkgenerator.h"
#include "plan/ttplanner.h"
#include "preprocess/ttpreprocessor.h"

#include <QtTest>

#include <fstream>
#include <limits>
#include <map>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

using namespace vivivu;

// Runs the readers and writers of the three XML formats against real files in a scratch working
// directory and checks their result codes, reasons, records and bytes. The helpers in the unnamed
// namespace build texts, write small files and give the readers one common outcome, so that one
// table row can serve several formats. Tests that invert a writer go from file to records and back
// to file, then compare bytes. Results expected here are 0 for success, -1 for a file that is
// refused, -2 for one that is missing and -4 for a failed write.
Q_DECLARE_METATYPE(std::string)

namespace {

// Generates a network into the working directory and plans it.
void planGenerated(uint32_t seed, bool multicast)
{
    // The caller needs a ScopedWorkingDirectory in place first, since the network goes to the
    // current directory. The function returns void because QVERIFY and QCOMPARE leave it with a
    // plain return when they fail.
    netgen::NetworkSpec spec;
    spec.seed = seed;
    spec.topology = netgen::Topology::Mesh;
    spec.switches = 5;
    spec.hostsPerSwitch = 3;
    spec.flows = 30;
    spec.multicastFraction = multicast ? 0.5 : 0.0;
    // The order is fixed: the network has to be on disk before the preprocessor runs, and the
    // preprocessor has to finish before the planner. No paths are handed from one step to the
    // next, they meet in the working directory.
    QVERIFY(netgen::writeNetwork(spec, QDir::currentPath().toStdString()));
    QCOMPARE(TTPreprocessor().run(), 0);
    TTPlanner planner;
    planner.options.kind = PlannerKind::Search;
    QCOMPARE(planner.run(), 0);
}

// The records behind SmallInputText: a change to a value here needs the same change there, or
// inputWriterLayout fails. Numbers are held as text. The listener h2 has no host record, which the
// writer is expected to accept, as it writes records without checking them against each other.
InputFileTexts smallInput()
{
    InputFileTexts input;
    input.hosts.push_back({"h1", "0", "00:11:22:33:44:55", "900", "4"});
    input.switches.push_back({"s1", "1", "00:00:00:00:00:01", "8", "1500", "2"});
    input.links.push_back({"h1", "s1", "1", "2", "1000"});
    // One virtual link with one data path of three nodes, which the writer joins with commas
    // inside a single pair of quotes: "h1,s1,h2".
    input.virtualLinks.push_back({"3", {{"h1", "s1", "h2"}}});
    FlowTexts flow;
    flow.type = "TT";
    flow.flowID = "5";
    flow.period = "1000";
    flow.size = "64";
    flow.vlid = "3";
    flow.talkerName = "h1";
    // The two bounds of a window are separate texts here and come out as one element, [0,200].
    flow.txwin = {"0", "200"};
    flow.listeners.push_back({"h2", {"400", "1000"}});
    input.flows.push_back(flow);
    return input;
}

// The expected output byte for byte: four blanks for each level, names and types in quotes,
// numbers bare. The raw string starts right after its bracket, so there is no empty first line,
// and its closing bracket stands on a line of its own, which gives the file its final newline.
const char *const SmallInputText = R"(<vsk_input xmlns="urn:ietf:params:xml:ns:yang:vsk_input">
    <topology>
        <hosts>
            <host>
                <hostname>"h1"</hostname>
                <nodeID>0</nodeID>
                <opts>
                    <MAC>"00:11:22:33:44:55"</MAC>
                    <MTU>900</MTU>
                    <buffernum>4</buffernum>
                </opts>
            </host>
        </hosts>
        <switches>
            <switch>
                <switchname>"s1"</switchname>
                <nodeID>1</nodeID>
                <opts>
                    <MAC>"00:00:00:00:00:01"</MAC>
                    <portnum>8</portnum>
                    <MTU>1500</MTU>
                    <buffernum>2</buffernum>
                </opts>
            </switch>
        </switches>
        <links>
            <link>
                <srcnode>"h1"</srcnode>
                <dstnode>"s1"</dstnode>
                <srcport>1</srcport>
                <dstport>2</dstport>
                <opts>
                    <bandwidth>1000</bandwidth>
                </opts>
            </link>
        </links>
    </topology>
    <virtuallinks>
        <virtuallink>
            <vlid>3</vlid>
            <datapath>"h1,s1,h2"</datapath>
        </virtuallink>
    </virtuallinks>
    <flows>
        <flow>
            <type>"TT"</type>
            <flowID>5</flowID>
            <period>1000</period>
            <size>64</size>
            <vlid>3</vlid>
            <talker>
                <name>"h1"</name>
                <txwin>[0,200]</txwin>
            </talker>
            <listeners>
                <listener>
                    <name>"h2"</name>
                    <rxwin>[400,1000]</rxwin>
                </listener>
            </listeners>
        </flow>
    </flows>
</vsk_input>
)";

// Writes a small file of the format named ("input", "hs" or "plan").
int writeWith(const QString &writer, const std::string &path, std::string &reason)
{
    // Names other than "input" and "hs" fall through to the plan at the end, so a new format needs
    // its own branch before that.
    if (writer == QLatin1String("input"))
        return writeInputFile(path, smallInput(), reason);
    if (writer == QLatin1String("hs")) {
        // The two header values and no instances are enough for a valid file. The file must still
        // come out longer than the 64 given to FileSizeLimit, or the size limit row would see the
        // write succeed.
        HsFile hs;
        hs.slotLen = 200;
        hs.schedCycle = 1000;
        return writeHsFile(path, hs, reason);
    }
    PlanFile plan;
    plan.slotLen = 200;
    plan.schedCycle = 1000;
    return writePlanFile(path, plan, reason);
}

// The readers of the three formats, the intermediate file's in both modes.
enum class Reader { Input, IntermediateInPieces, IntermediateWhole, Plan };
// The tests that loop over this array cover a new reader as soon as it is added here, provided
// readerName, readAs and validFile know it too.
constexpr Reader EveryReader[]
    = {Reader::Input, Reader::IntermediateInPieces, Reader::IntermediateWhole, Reader::Plan};

// The text goes in front of failure messages, because one table row runs through several readers
// and the row's name does not tell which of them failed. There is no default case, so that a
// compiler can warn about an enumerator left out.
const char *readerName(Reader reader)
{
    switch (reader) {
    case Reader::Input:
        return "input";
    case Reader::IntermediateInPieces:
        return "intermediate in pieces";
    case Reader::IntermediateWhole:
        return "intermediate whole";
    case Reader::Plan:
        return "plan";
    }
    return "";
}

// A common shape for what the readers return, so that a test can check them in one loop without
// knowing their record types.
struct Reading
{
    int result = 0;
    std::string reason;
    size_t records = 0; // time-triggered flows or instances
};

// Each call reads into a fresh record object and counts what it holds afterwards, whatever the
// result. A refused file therefore shows whether its reader left records behind; wellFormedness
// expects none.
Reading readAs(Reader reader, const std::string &path)
{
    Reading r;
    switch (reader) {
    case Reader::Input: {
        InputFileTexts input;
        r.result = readInputFile(path, input, r.reason);
        r.records = input.flows.size();
        break;
    }
    case Reader::IntermediateInPieces:
    case Reader::IntermediateWhole: {
        HsFile hs;
        // Both modes share this branch and differ in the last argument alone, so that a difference
        // in outcome comes from the way of reading.
        r.result = readHsFile(path,
                              hs,
                              r.reason,
                              reader == Reader::IntermediateWhole ? HsReadingMode::Whole
                                                                  : HsReadingMode::InPieces);
        r.records = hs.instances.size();
        break;
    }
    case Reader::Plan: {
        PlanFile plan;
        r.result = readPlanFile(path, plan, r.reason);
        r.records = plan.instances.size();
        break;
    }
    }
    return r;
}

// One small valid file per reader, on four lines, with a place for a snippet
// before the root (line 1), first in the root (line 2), first in the element
// its reader takes one at a time (line 3) and after the root (line 4).
enum class Place { Before, Root, Piece, After };

std::string validFile(Reader reader)
{
    switch (reader) {
    case Reader::Input:
        // The flow has just the elements the reader insists on for this test: there is no size and
        // no listener, and the file must still be accepted.
        return "@Before@<vsk_input>\n@Root@<topology><hosts/><switches/><links/></topology>"
               "<virtuallinks/><flows><flow>\n@Piece@<type>\"TT\"</type><flowID>1</flowID>"
               "<period>1000</period><vlid>1</vlid><talker><name>\"h1\"</name><txwin>[0,200]"
               "</txwin></talker></flow></flows>\n</vsk_input>@After@";
    case Reader::IntermediateInPieces:
    case Reader::IntermediateWhole:
        return "@Before@<vsk_hs>\n@Root@<slotLen>200</slotLen><schedCycle>1000</schedCycle>"
               "<flows><flow><Instance>\n@Piece@<flowID>1</flowID><vlid>1</vlid><seq>0</seq>"
               "<period>1000</period><size>64</size><path_schedwin><path><talker><nodeID>1"
               "</nodeID><outport>1</outport><schedtxwin>[0,2]</schedtxwin><buffernum>4"
               "</buffernum></talker><bridge><nodeID>10</nodeID><inport>1</inport><outport>2"
               "</outport><schedtxwin>[1,3]</schedtxwin></bridge><listener><nodeID>20</nodeID>"
               "<inport>1</inport><schedrxwin>[2,4]</schedrxwin></listener></path></path_schedwin>"
               "</Instance></flow></flows>\n</vsk_hs>@After@";
    case Reader::Plan:
        return "@Before@<vsk_output>\n@Root@<schedCycle>1000</schedCycle><slotLen>200</slotLen>"
               "<flows><flow><Instance>\n@Piece@<flowID>1</flowID><seq>0</seq><path_slot><talker>"
               "<nodeID>1</nodeID><outport>1</outport><txslotID>0</txslotID></talker><bridges>"
               "<bridge><nodeID>10</nodeID><inport>1</inport><rxslotID>0</rxslotID><outport>2"
               "</outport><txslotID>1</txslotID></bridge></bridges><listeners><listener><nodeID>20"
               "</nodeID><inport>1</inport><rxslotID>1</rxslotID></listener></listeners>"
               "</path_slot></Instance></flow></flows>\n</vsk_output>@After@";
    }
    return {};
}

// The search goes on behind the inserted text, so a replacement that contains the text sought is
// not replaced again: "a" to "aa" in "a" gives "aa", and the next search starts at 2 and finds
// nothing. The text sought must not be empty, as an empty string is found at each position and the
// loop would not end.
std::string replaced(std::string text, const std::string &from, const std::string &to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string withSnippet(Reader reader, Place place, const std::string &snippet)
{
    // All four markers are replaced in turn: the one at the chosen place by the snippet, the other
    // three by nothing. With an empty snippet the result is the plain valid file, whichever place
    // is given. A snippet must not contain a marker itself, as a later turn could remove it.
    std::string text = validFile(reader);
    const std::pair<Place, const char *> markers[] = {{Place::Before, "@Before@"},
                                                      {Place::Root, "@Root@"},
                                                      {Place::Piece, "@Piece@"},
                                                      {Place::After, "@After@"}};
    for (const auto &[at, marker] : markers)
        text = replaced(text, marker, at == place ? snippet : "");
    return text;
}

// The text in UTF-16 or UTF-32 of either byte order, with or without its byte
// order mark; the text is ASCII.
std::string encoded(const std::string &ascii, int unitBytes, bool bigEndian, bool withMark)
{
    std::string out;
    // Appends one code unit, its lowest byte first or last. For 0xFEFF in two bytes, little-endian
    // shifts by 0 and then 8 and gives FF FE; big-endian in four bytes shifts by 24, 16, 8 and 0
    // and gives 00 00 FE FF.
    const auto unit = [&](uint32_t c) {
        for (int i = 0; i < unitBytes; ++i) {
            const int shift = 8 * (bigEndian ? unitBytes - 1 - i : i);
            out += char((c >> shift) & 0xFF);
        }
    };
    if (withMark)
        unit(0xFEFF);
    // One character makes one unit, which holds for ASCII alone; UTF-8 sequences of several bytes
    // would come out as several characters. The cast to uint8_t keeps a char from being extended
    // with its sign.
    for (char c : ascii)
        unit(uint32_t(uint8_t(c)));
    return out;
}

} // namespace

// Needed for the Place column in wellFormedness_data. The macro specialises a Qt template, so it
// has to stand at global scope and after the enumeration, not inside the unnamed namespace.
Q_DECLARE_METATYPE(Place)

class tst_FileFormats : public QObject
{
    Q_OBJECT

private slots:
    void inputWriterLayout();
    // Qt Test does not run a slot ending in _data as a test. It calls it before the slot of the
    // same name to fill the table, then runs that slot once for each row, so the two names have to
    // stay in step.
    void inputReaderInvertsWriter_data();
    void inputReaderInvertsWriter();
    void writersReplaceOnlyWhenComplete_data();
    void writersReplaceOnlyWhenComplete();
    void writersNeverWriteThroughALink_data();
    void writersNeverWriteThroughALink();
    void planReaderInvertsWriter_data();
    void planReaderInvertsWriter();
    void planReaderInvertsWriterAtTheLimits();
    void planNumbers_data();
    void planNumbers();
    void missingAndMalformed_data();
    void missingAndMalformed();
    void intermediateFileInPieces_data();
    void intermediateFileInPieces();
    void wellFormedness_data();
    void wellFormedness();
    void cannotBeReadOrNotUtf8_data();
    void cannotBeReadOrNotUtf8();
    void inputKeepsOnlyTimeTriggeredFlows();
};

void tst_FileFormats::inputWriterLayout()
{
    ScopedWorkingDirectory cwd;
    std::string reason;
    QCOMPARE(writeInputFile("input.xml", smallInput(), reason), 0);
    QCOMPARE(QString::fromStdString(fileBytes("input.xml")), QString::fromUtf8(SmallInputText));
    QCOMPARE(entriesOf(QStringLiteral(".")), QStringList{"input.xml"});
}

// The rows are texts the reader accepts, not necessarily in the writer's own layout; the test
// compares two written files rather than the given one.
void tst_FileFormats::inputReaderInvertsWriter_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("small") << QString::fromUtf8(SmallInputText);
    // Quotes only on one side, an unquoted type, absent optional elements, a
    // name with a comma-free Chinese text, several data paths.
    QTest::newRow("irregular") << QStringLiteral(
        "<vsk_input><topology><hosts><host><hostname>\"主机1</hostname><nodeID>1</nodeID>"
        "</host></hosts><switches/><links><link><srcnode>a</srcnode><dstnode>\"\"b\"\"</dstnode>"
        "</link></links></topology><virtuallinks><virtuallink><vlid>1</vlid>"
        "<datapath>\"a,b,c\"</datapath><datapath>a,b</datapath></virtuallink></virtuallinks>"
        "<flows><flow><type>TT</type></flow><flow><type>\"RC\"</type><talker><txwin>x</txwin>"
        "</talker></flow></flows></vsk_input>");
    // The slot length is kept as its text, written before the topology.
    QTest::newRow("slot length") << QStringLiteral(
        "<vsk_input><topology><hosts/><switches/><links/></topology><slotLen> 20x</slotLen>"
        "<virtuallinks/><flows/></vsk_input>");
}

// The path is given.xml, first, once.xml, second, twice.xml. The given text may differ from what
// is written in layout and quotes, so the check is that a second round changes nothing: had the
// reader lost or altered something the writer puts out, once.xml and twice.xml would differ.
void tst_FileFormats::inputReaderInvertsWriter()
{
    QFETCH(QString, text);
    ScopedWorkingDirectory cwd;
    writeFileBytes("given.xml", text.toStdString());
    InputFileTexts first, second;
    std::string reason;
    QCOMPARE(readInputFile("given.xml", first, reason), 0);
    QCOMPARE(writeInputFile("once.xml", first, reason), 0);
    QCOMPARE(readInputFile("once.xml", second, reason), 0);
    QCOMPARE(writeInputFile("twice.xml", second, reason), 0);
    QVERIFY(fileBytes("once.xml") == fileBytes("twice.xml"));
    QCOMPARE(first.slotLen, second.slotLen);
    // The value is optional: it is set exactly when the text has the element, so a file without a
    // slot length does not gain one on the way.
    QCOMPARE(first.slotLen.has_value(), text.contains("slotLen"));
    // Both texts are searched in the written file, where the slot length has to come first
    // although the given row has it behind the topology. A missing slotLen gives npos, the largest
    // position, and fails the comparison as well.
    if (first.slotLen)
        QVERIFY(fileBytes("once.xml").find("<slotLen>") < fileBytes("once.xml").find("<topology>"));
    QCOMPARE(first.flows.size(), second.flows.size());
    for (size_t i = 0; i < first.flows.size(); ++i) {
        QCOMPARE(first.flows[i].type, second.flows[i].type);
        QCOMPARE(first.flows[i].typeQuoted, second.flows[i].typeQuoted);
    }
}

// Three writers with three faults each make nine rows. The error texts come from the system's own
// error codes instead of being spelled out, so they follow the platform's wording.
void tst_FileFormats::writersReplaceOnlyWhenComplete_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<QString>("fault");
    QTest::addColumn<std::string>("path");
    QTest::addColumn<std::string>("error"); // the system's reason the writer passes on
    for (const char *writer : {"input", "hs", "plan"}) {
        const QString w = QString::fromLatin1(writer);
        QTest::addRow("%s: file-size limit", writer)
            << w << "limit" << std::string("file.xml")
            << std::make_error_code(std::errc::file_too_large).message();
        QTest::addRow("%s: target is a folder", writer)
            << w << "folder" << std::string("file.xml")
            << std::make_error_code(std::errc::is_a_directory).message();
        // The fault is empty because the path alone causes the failure: the folders it names do
        // not exist, and the writer must not create them.
        QTest::addRow("%s: no such folder", writer)
            << w << "" << std::string("no/such/folder/file.xml")
            << std::make_error_code(std::errc::no_such_file_or_directory).message();
    }
}

// A writer that fails leaves the earlier file as it was, and nothing else: no
// cut-off file, no temporary one.
void tst_FileFormats::writersReplaceOnlyWhenComplete()
{
    QFETCH(QString, writer);
    QFETCH(QString, fault);
    QFETCH(std::string, path);
    QFETCH(std::string, error);
    ScopedWorkingDirectory cwd;
    // The folder gets a folder inside it, so that the check at the end can tell an untouched
    // target from one that was removed and made anew.
    if (fault == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(QString::fromStdString(path + "/inside")));
    else
        writeFileBytes("file.xml", "earlier");
    // Taken after the setup and before the write. The comparison with it later finds both a
    // temporary file left behind and an entry that has gone.
    const QStringList before = entriesOf(QStringLiteral("."));

    std::string reason;
    int result = 0;
    {
        // The limit object lives in this block alone, so that the checks and the test's own output
        // afterwards do not run under it. The rows with another fault pass RLIM_INFINITY, which is
        // no limit.
        FileSizeLimit limit(fault == QLatin1String("limit") ? 64 : RLIM_INFINITY);
        result = writeWith(writer, path, reason);
    }
    // All three faults give the same code; what went wrong is told apart by the reason alone,
    // which is compared in full. For the last kind of row it starts with "cannot write
    // no/such/folder/file.xml: ".
    QCOMPARE(result, -4);
    QCOMPARE(reason, "cannot write " + path + ": " + error);
    QCOMPARE(entriesOf(QStringLiteral(".")), before);
    if (fault == QLatin1String("folder"))
        QVERIFY(QDir(QString::fromStdString(path + "/inside")).exists());
    else
        QCOMPARE(fileBytes("file.xml"), std::string("earlier"));
}

// One row for each name that writeWith knows; the name of the row is also the value handed to it.
void tst_FileFormats::writersNeverWriteThroughALink_data()
{
    QTest::addColumn<QString>("writer");
    for (const char *writer : {"input", "hs", "plan"})
        QTest::newRow(writer) << QString::fromLatin1(writer);
}

// Links planted at the file's name and at the name its temporary file once
// had: the writer replaces the first and leaves the second alone, and neither
// file they lead to changes.
void tst_FileFormats::writersNeverWriteThroughALink()
{
    QFETCH(QString, writer);
    ScopedWorkingDirectory cwd;
    // The two link targets hold known contents, so a write that followed either link would show in
    // them. The links are relative and lead to files in the same folder.
    writeFileBytes("named.xml", "named");
    writeFileBytes("other.xml", "other");
    QVERIFY(QFile::link(QStringLiteral("named.xml"), QStringLiteral("file.xml")));
    QVERIFY(QFile::link(QStringLiteral("other.xml"), QStringLiteral("file.xml.tmp")));

    std::string reason;
    QCOMPARE(writeWith(writer, "file.xml", reason), 0);
    // The link has to be gone and a regular file in its place. Opening the name for writing would
    // instead have followed the link and filled named.xml.
    QVERIFY(!QFileInfo(QStringLiteral("file.xml")).isSymLink());
    // The root elements of the three formats all start with these characters, so one check does
    // for each writer. Position 0 also rules out something written before the root.
    QVERIFY(fileBytes("file.xml").find("<vsk_") == 0);
    QCOMPARE(fileBytes("named.xml"), std::string("named"));
    QCOMPARE(fileBytes("other.xml"), std::string("other"));
    // The planted link still being there shows that the writer neither used this name for its
    // temporary file nor cleaned it away.
    QVERIFY(QFileInfo(QStringLiteral("file.xml.tmp")).isSymLink());
    // Four entries exactly, so whatever temporary file the writer used is gone. The brackets
    // around the list are needed because the preprocessor would otherwise take its commas as
    // separators of macro arguments.
    QCOMPARE(entriesOf(QStringLiteral(".")),
             (QStringList{"file.xml", "file.xml.tmp", "named.xml", "other.xml"}));
}

// The u after the seeds matters: Qt Test requires a value put into a row to have exactly the type
// of its column.
void tst_FileFormats::planReaderInvertsWriter_data()
{
    QTest::addColumn<uint>("seed");
    QTest::addColumn<bool>("multicast");
    QTest::newRow("unicast") << 3u << false;
    QTest::newRow("multicast") << 11u << true;
}

void tst_FileFormats::planReaderInvertsWriter()
{
    QFETCH(uint, seed);
    QFETCH(bool, multicast);
    ScopedWorkingDirectory cwd;
    // Leaves both files this test reads in the output folder: the intermediate file and the plan
    // made from it.
    planGenerated(seed, multicast);
    const std::string planPath = workingPath(OutputFolder) + '/' + OutputFileName;
    PlanFile plan;
    std::string reason;
    QCOMPARE(readPlanFile(planPath, plan, reason), 0);
    QCOMPARE(plan.slotLen, 200u);
    QVERIFY(plan.schedCycle > 0);
    QVERIFY(!plan.instances.empty());
    QCOMPARE(writePlanFile("again.xml", plan, reason), 0);
    // Equal bytes mean that the reader kept all that the writer puts into a plan, including the
    // order of the instances.
    QVERIFY(fileBytes("again.xml") == fileBytes(planPath));

    // The records are the planned instances: every instance, its talker slot
    // within the cycle, each bridge transmitting after it receives.
    HsFile hs;
    QCOMPARE(readHsFile(workingPath(OutputFolder) + '/' + HsFileName, hs, reason), 0);
    // The loop below pairs the two files by index, so the counts have to match first. It also
    // relies on the plan keeping the order of the intermediate file.
    QCOMPARE(plan.instances.size(), hs.instances.size());
    for (size_t i = 0; i < plan.instances.size(); ++i) {
        const PlanInstance &p = plan.instances[i];
        // The casts are there because QCOMPARE wants the same type on both sides. The talker is
        // compared with that of the instance's first path.
        QCOMPARE(p.flowID, int32_t(hs.instances[i].flowID));
        QCOMPARE(p.seq, int32_t(hs.instances[i].seq));
        QCOMPARE(p.talker.nodeID, int32_t(hs.instances[i].paths.front().talkerID));
        // Strictly greater: a bridge that sent in the slot in which it receives would fail here.
        for (const PlanBridge &b : p.bridges)
            QVERIFY(b.txslotID > b.rxslotID);
        // An upper bound and not an equality: a plan instance may name fewer listeners than the
        // intermediate file has paths for it.
        QVERIFY(p.listeners.size() <= hs.instances[i].paths.size());
    }
    // The same round for the intermediate file, from the records just read, so that a failure here
    // points to its own reader or writer and not to the plan's.
    QCOMPARE(writeHsFile("hs-again.xml", hs, reason), 0);
    QVERIFY(fileBytes("hs-again.xml") == fileBytes(workingPath(OutputFolder) + '/' + HsFileName));
}

// Every value the records can hold is written as a number the reader takes back:
// the cycle and the slot length as unsigned 32-bit numbers, every other field
// as the unsigned pattern of its signed value.
void tst_FileFormats::planReaderInvertsWriterAtTheLimits()
{
    ScopedWorkingDirectory cwd;
    // The two ends of the signed range are where a conversion to the unsigned pattern and back
    // would go wrong first.
    constexpr int32_t Low = std::numeric_limits<int32_t>::min();
    constexpr int32_t High = std::numeric_limits<int32_t>::max();
    PlanFile plan;
    plan.schedCycle = std::numeric_limits<uint32_t>::max();
    plan.slotLen = std::numeric_limits<uint32_t>::max();
    PlanInstance instance;
    instance.flowID = High;
    instance.seq = Low;
    // The extremes are spread over the fields of talker, bridge and listener with -1 and 0 among
    // them, so that a field handled with another width or sign than the rest shows up.
    instance.talker = {-1, 65535, -1};
    instance.bridges = {{Low, High, Low, -1, High}};
    instance.listeners = {{0, Low, High}};
    plan.instances = {instance};
    std::string reason;
    QCOMPARE(writePlanFile("plan.xml", plan, reason), 0);
    // A slot of -1 is written as 2^32 - 1 = 4294967295. Checking the text as well as the values
    // read back matters, because a writer that put out "-1" would also be read back correctly.
    QVERIFY(fileBytes("plan.xml").find("<txslotID>4294967295</txslotID>") != std::string::npos);
    PlanFile back;
    QCOMPARE(readPlanFile("plan.xml", back, reason), 0);
    QCOMPARE(back.schedCycle, plan.schedCycle);
    QCOMPARE(back.slotLen, plan.slotLen);
    QVERIFY(back.instances == plan.instances);
}

// Each row replaces one number of an otherwise valid plan. The value column is qint64 because it
// has to hold both 4294967295, the largest cycle, and -2147483648, the lowest slot.
void tst_FileFormats::planNumbers_data()
{
    QTest::addColumn<QString>("field"); // schedCycle, flowID or txslotID
    QTest::addColumn<std::string>("text");
    QTest::addColumn<qint64>("value");       // as read, when the file reads
    QTest::addColumn<std::string>("reason"); // a part of it; empty: the file reads

    // The empty reason marks the row as one that reads; planNumbers chooses its checks by it.
    const auto reads
        = [](const char *name, const char *field, const std::string &text, qint64 value) {
              QTest::newRow(name) << QString::fromLatin1(field) << text << value << std::string();
          };
    // The value of 0 is a filler, as planNumbers returns before it would compare it.
    const auto refused = [](const char *name,
                            const char *field,
                            const std::string &text,
                            const std::string &reason) {
        QTest::newRow(name) << QString::fromLatin1(field) << text << qint64(0) << reason;
    };
    reads("the largest cycle", "schedCycle", "4294967295", 4294967295LL);
    // Blanks and a line break around a number are accepted; the rows further down refuse what is
    // not a decimal number itself, such as "1.5" or an empty text.
    reads("a cycle with blanks around", "schedCycle", " 2000\n", 2000);
    // The expected part starts with the colon that follows the file's name, so the field has to
    // come straight after it, with no flow named in between.
    refused("a cycle beyond 32 bits",
            "schedCycle",
            "99999999999",
            ": schedCycle \"99999999999\" is out of range (0 to 4294967295)");
    // The cycle is unsigned, so -1 is refused here, while the same text is accepted for a slot
    // further down.
    refused("a negative cycle", "schedCycle", "-1", "schedCycle \"-1\" is out of range");
    refused("a cycle that is a fraction",
            "schedCycle",
            "1.5",
            "schedCycle \"1.5\" is not a decimal number");
    refused("an empty cycle", "schedCycle", "", "schedCycle \"\" is not a decimal number");
    // The writer's pattern of a negative slot, and the signed text itself.
    reads("a slot's unsigned pattern", "txslotID", "4294967295", -1);
    reads("a slot's signed text", "txslotID", "-1", -1);
    // Patterns above the signed range wrap by 2^32: 2147483648 - 4294967296 = -2147483648. Slots
    // are thus accepted from -2147483648 to 4294967295, and the next two rows go one step beyond
    // each end.
    reads("the pattern of the lowest slot", "txslotID", "2147483648", -2147483648LL);
    refused("a slot beyond 32 bits",
            "txslotID",
            "4294967296",
            "flow 3 seq 0: talker txslotID \"4294967296\" does not fit in 32 bits");
    refused("a slot below 32 bits",
            "txslotID",
            "-2147483649",
            "talker txslotID \"-2147483649\" does not fit in 32 bits");
    refused("a slot that is a fraction",
            "txslotID",
            "1.5",
            "flow 3 seq 0: talker txslotID \"1.5\" is not a decimal number");
    // The other refusals name the record as "flow 3 seq 0". This one cannot, since the flowID is
    // itself the number that does not read, and says "an Instance's flowID" instead.
    refused("a hexadecimal flowID",
            "flowID",
            "0x7D0",
            "an Instance's flowID \"0x7D0\" is not a decimal number");
    // The reason quotes the first 200 digits and then an ellipsis, so a damaged file cannot make
    // the message as long as itself.
    refused("a number of a thousand digits, quoted in part",
            "flowID",
            std::string(1000, '7'),
            "flowID \"" + std::string(200, '7') + "…\" does not fit in 32 bits");
}

// A number that does not fit its field refuses the plan as damaged, naming the
// field and quoting its text; it is never wrapped or cut to another number.
void tst_FileFormats::planNumbers()
{
    QFETCH(QString, field);
    QFETCH(std::string, text);
    QFETCH(qint64, value);
    QFETCH(std::string, reason);
    // Three values that read, of which the row replaces one. The field has to be one of these
    // keys; another would be added to the map and never reach the file.
    std::map<QString, std::string> texts{
        {"schedCycle", "2000"}, {"flowID", "3"}, {"txslotID", "1"}};
    texts[field] = text;
    ScopedWorkingDirectory cwd;
    // The smallest plan that holds all three fields; its bridges and listeners are present but
    // empty, which the reader accepts.
    writeFileBytes("plan.xml",
                   "<vsk_output><schedCycle>" + texts["schedCycle"]
                       + "</schedCycle><slotLen>200</slotLen><flows><flow><Instance><flowID>"
                       + texts["flowID"]
                       + "</flowID><seq>0</seq><path_slot><talker><nodeID>1</nodeID>"
                       + "<outport>1</outport><txslotID>" + texts["txslotID"]
                       + "</txslotID></talker><bridges/><listeners/></path_slot></Instance></flow>"
                       + "</flows></vsk_output>");
    PlanFile plan;
    std::string actual;
    const int code = readPlanFile("plan.xml", plan, actual);
    // For a refusal, the reason has to contain the row's text and start with the file's name. The
    // call to rfind with position 0 looks for a match at the very start and nowhere later.
    if (!reason.empty()) {
        QCOMPARE(code, -1);
        QVERIFY2(actual.find(reason) != std::string::npos, actual.c_str());
        QVERIFY2(actual.rfind("plan.xml: ", 0) == 0, actual.c_str());
        return;
    }
    QVERIFY2(code == 0, actual.c_str());
    // Widened to qint64 before the comparison, so that an unsigned cycle and a signed slot can
    // share one column. A field other than the first two is taken as txslotID.
    const qint64 read = field == "schedCycle" ? qint64(plan.schedCycle)
                        : field == "flowID"   ? qint64(plan.instances.at(0).flowID)
                                              : qint64(plan.instances.at(0).talker.txslotID);
    QCOMPARE(read, value);
}

// Sets -2, no file, apart from -1, a file that is there but refused. A null text asks for no file;
// an empty one would still be written.
void tst_FileFormats::missingAndMalformed_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text"); // null: no file at all
    QTest::addColumn<int>("result");
    const QString none;
    for (const char *format : {"input", "hs", "plan"}) {
        const QString f = QString::fromLatin1(format);
        QTest::addRow("%s: no file", format) << f << none << -2;
        QTest::addRow("%s: not well-formed", format) << f << QStringLiteral("<a><b></a>") << -1;
        // Well-formed XML, so the refusal has to come from the elements the format needs and not
        // from the parser.
        QTest::addRow("%s: empty root", format) << f << QStringLiteral("<root/>") << -1;
    }
    QTest::newRow("input: host without nodeID")
        << "input"
        << QStringLiteral("<r><topology><hosts><host><hostname>\"h\"</hostname></host></hosts>"
                          "<switches/><links/></topology><virtuallinks/><flows/></r>")
        << -1;
    // The period counts because the type is "TT" in quotes; inputKeepsOnlyTimeTriggeredFlows has
    // flows of other types with no more than a type, and they are accepted.
    QTest::newRow("input: TT flow without period")
        << "input"
        << QStringLiteral("<r><topology><hosts/><switches/><links/></topology><virtuallinks/>"
                          "<flows><flow><type>\"TT\"</type><flowID>1</flowID></flow></flows></r>")
        << -1;
    QTest::newRow("plan: instance without talker")
        << "plan"
        << QStringLiteral("<r><schedCycle>1000</schedCycle><slotLen>200</slotLen><flows><flow>"
                          "<Instance><flowID>1</flowID><seq>0</seq><path_slot/></Instance>"
                          "</flow></flows></r>")
        << -1;
    // Just one element of the bridge is left out and the rest is complete, so the refusal can have
    // no other cause.
    QTest::newRow("plan: bridge without rxslotID")
        << "plan"
        << QStringLiteral("<r><schedCycle>1000</schedCycle><slotLen>200</slotLen><flows><flow>"
                          "<Instance><flowID>1</flowID><seq>0</seq><path_slot><talker><nodeID>1"
                          "</nodeID><outport>1</outport><txslotID>0</txslotID></talker><bridges>"
                          "<bridge><nodeID>2</nodeID><inport>1</inport><outport>2</outport>"
                          "<txslotID>2</txslotID></bridge></bridges><listeners/></path_slot>"
                          "</Instance></flow></flows></r>")
        << -1;
    // A plan without instances is valid as long as its two header values and the flows element are
    // there. It also shows that the reader does not insist on the name of the root element, which
    // is r here.
    QTest::newRow("plan: empty plan")
        << "plan"
        << QStringLiteral("<r><schedCycle>1000</schedCycle><slotLen>300</slotLen><flows/></r>")
        << 0;
}

void tst_FileFormats::missingAndMalformed()
{
    QFETCH(QString, format);
    QFETCH(QString, text);
    QFETCH(int, result);
    ScopedWorkingDirectory cwd;
    // Tests for null and not for empty, in keeping with the text column's rule.
    if (!text.isNull())
        writeFileBytes("file.xml", text.toStdString());
    std::string reason;
    int r = 0;
    if (format == "input") {
        InputFileTexts input;
        r = readInputFile("file.xml", input, reason);
    } else if (format == "hs") {
        HsFile hs;
        r = readHsFile("file.xml", hs, reason);
    } else {
        PlanFile plan;
        r = readPlanFile("file.xml", plan, reason);
    }
    QCOMPARE(r, result);
    // A reason is set exactly when the read fails, so a caller may show it without looking at more
    // than the result.
    QCOMPARE(reason.empty(), result == 0);
}

// Rows of valid and damaged files alike. No result is given, because the test compares the two
// ways of reading with each other and not with a fixed outcome.
void tst_FileFormats::intermediateFileInPieces_data()
{
    QTest::addColumn<std::string>("text");

    const std::string instance
        = "<Instance><flowID>1</flowID><vlid>1</vlid><seq>0</seq><period>10</period><size>64</size>"
          "<path_schedwin><path><talker><nodeID>1</nodeID><outport>1</outport><schedtxwin>[0,2]"
          "</schedtxwin><buffernum>4</buffernum></talker><bridge><nodeID>10</nodeID><inport>1"
          "</inport><outport>2</outport><schedtxwin>[1,9]</schedtxwin><buffernum>4</buffernum>"
          "</bridge><listener><nodeID>20</nodeID><inport>1</inport><schedrxwin>[1,9]</schedrxwin>"
          "</listener></path></path_schedwin></Instance>";
    // A copy of the instance with another seq; the 12 characters replaced are the whole of
    // <seq>0</seq>. The rows below also count on <Instance> being the first 10 characters:
    // insert(10, ...) puts text directly inside the element.
    const auto seq = [&](int n) {
        std::string t = instance;
        return t.replace(t.find("<seq>0</seq>"), 12, "<seq>" + std::to_string(n) + "</seq>");
    };
    // The head goes before the root element, for a declaration or a document type; the flows go
    // inside the flows element as they are, matching tags or not.
    const auto file = [](const std::string &flows, const std::string &head = "") {
        return head + "<vsk_hs xmlns=\"urn:ietf:params:xml:ns:yang:vsk_hs\"><slotLen>200</slotLen>"
               + "<schedCycle>4000</schedCycle><flows>" + flows + "</flows></vsk_hs>\n";
    };
    QTest::newRow("plain") << file("<flow>" + seq(0) + seq(1) + "</flow><flow>" + seq(2)
                                   + "</flow>");
    // The <Instance> inside the comment must not be taken for the start of a piece, and a size
    // given as CDATA has to read like plain text.
    QTest::newRow("declaration, comments, CDATA, a byte-order mark") << file(
        "<!-- flows --><flow>" + seq(0) + "<!-- <Instance> -->"
            + seq(1).replace(seq(1).find("<size>64"), 8, "<size><![CDATA[64]]>") + "</flow>",
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n");
    QTest::newRow("elements before the first flow and instance are not read")
        << file("<note>" + seq(5) + "</note><flow><name>" + seq(6) + "</name>" + seq(0) + "<other>"
                + seq(1).substr(10) + "</flow><extra>" + seq(2) + "</extra>");
    // A > is allowed inside an attribute value, so a search for the end of the flow's tag has to
    // skip quoted text.
    QTest::newRow("attributes with a closing bracket")
        << file("<flow kind=\"a>b\">" + seq(0) + "</flow>");
    // The element opens and closes in one tag, so there is no end tag for the reader in pieces to
    // look for.
    QTest::newRow("an empty instance") << file("<flow><Instance/></flow>");
    QTest::newRow("a second root") << file("<flow>" + seq(0) + "</flow>") + "<vsk_hs/>";
    // The repeated instance stands before the mismatched tag, so reading in pieces meets it first.
    // Both modes must still give the same reason.
    QTest::newRow("a refused instance before a malformed one")
        << file("<flow>" + seq(0) + seq(0) + "<Instance><flowID>1</Instance></flow>");
    QTest::newRow("tags that do not match") << file("<flow>" + seq(0) + "</flows>");
    QTest::newRow("a document type") << file("<flow>" + seq(0) + "</flow>", "<!DOCTYPE x>");
    QTest::newRow("text outside the root") << file("<flow>" + seq(0) + "</flow>") + "x";
    // The first 300 characters end inside the talker of the first instance, so that the file stops
    // in the middle of a piece.
    QTest::newRow("cut short") << file("<flow>" + seq(0) + "</flow>").substr(0, 300);
    QTest::newRow("a processing instruction in an instance")
        << file("<flow>" + seq(0).insert(10, "<?app data?>") + "</flow>");
    QTest::newRow("an undefined entity in an instance")
        << file("<flow>" + seq(0).insert(10, "<note>&nope;</note>") + "</flow>");
    // The faulty instance is the second one, so the reader in pieces has already taken a good
    // record when it meets the fault.
    QTest::newRow("an attribute that tinyxml2 refuses in an instance")
        << file("<flow>" + seq(0) + seq(1).insert(10, "<note a/>") + "</flow>");
    // Deep enough for tinyxml2 to refuse the document, not the instance alone.
    std::string nested = "1";
    // With 96 levels the instance alone is 97 elements deep, and vsk_hs, flows and flow make it
    // 100 in the whole document. The parser's limit has to fall between the two, so the number
    // cannot be changed freely.
    for (int i = 0; i < 96; ++i)
        nested = "<x>" + nested + "</x>";
    QTest::newRow("elements nested too deep for tinyxml2")
        << file("<flow>" + seq(0).insert(10, nested) + "</flow>");
}

// Read piece by piece or whole, a file gives the same records, result and
// reason.
void tst_FileFormats::intermediateFileInPieces()
{
    QFETCH(std::string, text);

    ScopedWorkingDirectory cwd;
    writeFileBytes("hs.xml", text);
    HsFile pieces, whole;
    std::string piecesReason, wholeReason;
    // Both calls read the same file under the same name, so that the reasons can be compared as
    // whole texts.
    const int piecesResult = readHsFile("hs.xml", pieces, piecesReason, HsReadingMode::InPieces);
    const int wholeResult = readHsFile("hs.xml", whole, wholeReason, HsReadingMode::Whole);
    QCOMPARE(piecesResult, wholeResult);
    QCOMPARE(piecesReason, wholeReason);
    QCOMPARE(pieces.schedCycle, whole.schedCycle);
    QCOMPARE(pieces.slotLen, whole.slotLen);
    std::string reason;
    // The records are compared by writing them out and comparing bytes. This is done for refused
    // files too, where both modes have to leave the same records behind.
    QCOMPARE(writeHsFile("pieces.xml", pieces, reason), 0);
    QCOMPARE(writeHsFile("whole.xml", whole, reason), 0);
    QCOMPARE(fileBytes("pieces.xml"), fileBytes("whole.xml"));
}

// Each row puts a snippet into the valid file of each reader. Where a reason names a line, it
// follows from the place: 1 before the root, 2 in the root, 3 in the piece and 4 after the root,
// plus the line breaks inside the snippet.
void tst_FileFormats::wellFormedness_data()
{
    QTest::addColumn<Place>("place");
    QTest::addColumn<std::string>("snippet");
    // A part of the reason; empty when the file is accepted. @Piece@ stands for
    // the name of the element the reader takes one at a time.
    QTest::addColumn<std::string>("reason");

    const auto row
        = [](const char *name, Place place, const std::string &snippet, const std::string &reason) {
              QTest::newRow(name) << place << snippet << reason;
          };
    row("a plain file", Place::Piece, "", "");
    row("the XML declaration", Place::Before, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "");
    row("a byte order mark and the XML declaration",
        Place::Before,
        "\xEF\xBB\xBF<?xml version=\"1.0\"?>",
        "");
    row("the XML declaration and a processing instruction",
        Place::Before,
        "<?xml version=\"1.0\"?><?app data?>",
        "");
    row("a processing instruction first in the root", Place::Root, "<?app data?>", "");
    // A > alone does not end a processing instruction, only ?> does.
    row("a processing instruction in a piece", Place::Piece, "<?app a > b?>", "");
    // The instruction splits the text of the element in two, which must not disturb the reader.
    row("a processing instruction in a text", Place::Piece, "<note>1<?app?>2</note>", "");
    row("a processing instruction after the root", Place::After, "\n<?app data?>\n", "");
    // The reserved name is xml itself; a longer name that starts with it is an ordinary processing
    // instruction.
    row("a processing instruction whose name starts with xml",
        Place::Before,
        "<?xml-stylesheet href=\"a.css\"?>",
        "");
    // The declaration ends at the last > here. Those in the entity's value and in the comment, and
    // the ] in the comment, must not end it early.
    row("a document type with an internal subset",
        Place::Before,
        "<!DOCTYPE vsk [<!ENTITY e \"<x>\"> <!-- ] > -->]>",
        "");
    // Covers decimal and hexadecimal references in attributes and text: &#65; is A and &#x42; is
    // B. &#x10FFFF; is the highest code point and &#9; a tab, one of the few control characters
    // XML allows.
    row("predefined entities and character references",
        Place::Piece,
        "<note a=\"&lt;&#65;&#x42;\">&amp;&gt;&apos;&quot;&#x10FFFF;&#9;</note>",
        "");
    row("references in CDATA and comments are none",
        Place::Piece,
        "<note><![CDATA[&nope; < &]]><!-- &nope; --></note>",
        "");
    row("comments around the root", Place::After, "<!-- end -->", "");

    row("two root elements", Place::After, "<second/>", "a second root element <second> at line 4");
    // One mark at the start belongs to the encoding and is skipped; a second one is content in
    // front of the root.
    row("a doubled byte order mark",
        Place::Before,
        "\xEF\xBB\xBF\xEF\xBB\xBF",
        "a second byte order mark at line 1");
    row("an undefined entity in a text",
        Place::Piece,
        "<note>&nope;</note>",
        "the entity reference &nope; names no predefined entity at line 3");
    row("an undefined entity in an attribute",
        Place::Root,
        "<note a=\"x&nope;\"/>",
        "the entity reference &nope; names no predefined entity at line 2");
    row("an entity a document type declares",
        Place::Piece,
        "<note>&e;</note>",
        "the entity reference &e; names no predefined entity at line 3");
    // The blank after the & means that no name follows, so the reason is another one than for an
    // unknown entity.
    row("a bare ampersand",
        Place::Piece,
        "<note>a & b</note>",
        "a & that starts no entity or character reference");
    row("a reference to a character XML does not allow",
        Place::Piece,
        "<note>&#0;</note>",
        "the character reference &#0; names no character XML allows at line 3");
    // One more than 0x10FFFF, the last value accepted above, so the two rows hold the limit from
    // both sides.
    row("a reference beyond the characters",
        Place::Piece,
        "<note>&#x110000;</note>",
        "names no character XML allows at line 3");
    row("a character reference without digits",
        Place::Piece,
        "<note>&#x;</note>",
        "a character reference that is not of the form &#number; or &#xhex; at line 3");
    row("text before the root", Place::Before, "x", "text before the root element at line 1");
    row("text after the root", Place::After, "\nx", "text after the root element at line 5");
    // A single blank before the declaration is enough to refuse it, as XML allows it at the very
    // first character alone or, as a row above shows, after the byte order mark.
    row("the XML declaration after white space",
        Place::Before,
        " <?xml version=\"1.0\"?>",
        "an XML declaration that is not at the very start of the file at line 1");
    row("the XML declaration in the root",
        Place::Root,
        "<?xml version=\"1.0\"?>",
        "an XML declaration that is not at the very start of the file at line 2");
    row("a processing instruction without a name",
        Place::Piece,
        "<? x?>",
        "a processing instruction without a name at line 3");
    // The length is passed along because a string made from the literal alone would end at the
    // first NUL.
    row("a NUL character",
        Place::Piece,
        std::string("<note>\0</note>", 15),
        "a NUL character at line 3");
    row("a < in an attribute value",
        Place::Root,
        "<note a=\"<\"/>",
        "a < in an attribute value of <note> at line 2");
    // The element left open is the one the piece sits in, so its name depends on the reader; the
    // test puts in flow or Instance for @Piece@.
    row("an end tag that does not match",
        Place::Piece,
        "</wrong>",
        "the end tag </wrong> that does not close <@Piece@> at line 3");
    row("a document type after the root",
        Place::After,
        "<!DOCTYPE x>",
        "a document type declaration after the root element at line 4");
    row("markup of a document type in the root",
        Place::Root,
        "<!ELEMENT x ANY>",
        "markup that is neither a comment, a CDATA section nor a document type declaration at "
        "line 2");
    row("a comment that does not end",
        Place::After,
        "<!-- end",
        "a comment that does not end at line 4");
    // tinyxml2's own refusals: the piece reader then reads the whole document,
    // which says where in the file.
    row("an attribute without a value",
        Place::Piece,
        "<note a/>",
        "XML_ERROR_PARSING_ATTRIBUTE ErrorID=7 (0x7) Line number=3");
}

// Every reader accepts a well-formed file and refuses one that is not, with
// what is wrong and where; the intermediate file's reader gives the same in
// both modes.
void tst_FileFormats::wellFormedness()
{
    QFETCH(Place, place);
    QFETCH(std::string, snippet);
    QFETCH(std::string, reason);

    ScopedWorkingDirectory cwd;
    // The same name is written again for each reader, so each one sees its own format. A failed
    // check ends the test function, and the readers after it are not run for that row.
    for (const Reader reader : EveryReader) {
        writeFileBytes("file.xml", withSnippet(reader, place, snippet));
        const Reading r = readAs(reader, "file.xml");
        const std::string what = std::string(readerName(reader)) + ": " + r.reason;
        // The input file is taken flow by flow and the other two formats by Instance. Reasons
        // without the marker pass through unchanged.
        const std::string expected
            = replaced(reason, "@Piece@", reader == Reader::Input ? "flow" : "Instance");
        QVERIFY2(r.result == (reason.empty() ? 0 : -1), what.c_str());
        // For an accepted file the expected text is empty and is found at once, so the result and
        // the record count carry the check there.
        QVERIFY2(r.reason.find(expected) != std::string::npos, what.c_str());
        QCOMPARE(r.records, size_t(reason.empty() ? 1 : 0));
    }
}

// The kind tells the test how to make the file. For the encodings it is also taken apart: its
// start gives the size of a unit, and its end the byte order and whether there is a mark.
void tst_FileFormats::cannotBeReadOrNotUtf8_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<std::string>("reason");
    QTest::newRow("a folder in its place")
        << "folder" << std::string("cannot be read: Is a directory");
    QTest::newRow("a pipe in its place")
        << "pipe" << std::string("cannot be read: it is not a regular file");
    QTest::newRow("no permission to read")
        << "unreadable" << std::string("cannot be read: Permission denied");
    QTest::newRow("UTF-16 little-endian")
        << "utf-16le"
        << std::string("not UTF-8 (the file starts with a UTF-16 little-endian byte order mark)");
    QTest::newRow("UTF-16 big-endian")
        << "utf-16be"
        << std::string("not UTF-8 (the file starts with a UTF-16 big-endian byte order mark)");
    // The UTF-32 little-endian mark FF FE 00 00 begins with the UTF-16 one, FF FE. The reader has
    // to look at all four bytes before it settles on UTF-16, or this row would get the reason of
    // the other.
    QTest::newRow("UTF-32 little-endian")
        << "utf-32le"
        << std::string("not UTF-8 (the file starts with a UTF-32 little-endian byte order mark)");
    QTest::newRow("UTF-32 big-endian")
        << "utf-32be"
        << std::string("not UTF-8 (the file starts with a UTF-32 big-endian byte order mark)");
    // Without a mark the encoding has to be guessed from the bytes: in ASCII text, one byte of
    // every two is zero, as in 3C 00 for <. The reason therefore says that it looks like UTF-16 or
    // UTF-32 and does not name one.
    QTest::newRow("UTF-16 without a byte order mark")
        << "utf-16 unmarked"
        << std::string("not UTF-8 (it looks like UTF-16 or UTF-32 without a byte order mark)");
}

// A file that cannot be read, or is not UTF-8, is refused as such (-1), not
// as a file that is missing or not well-formed.
void tst_FileFormats::cannotBeReadOrNotUtf8()
{
    QFETCH(QString, kind);
    QFETCH(std::string, reason);
    if (kind == "unreadable" && geteuid() == 0)
        QSKIP("running as root, which reads a file without read permission all the same; the "
              "folder and pipe rows show the refusal");

    ScopedWorkingDirectory cwd;
    for (const Reader reader : EveryReader) {
        // The text is the valid file without a snippet, so that the way it is stored is the one
        // thing wrong with it.
        const std::string text = withSnippet(reader, Place::Piece, "");
        if (kind == "folder") {
            QVERIFY(QDir().mkpath("file.xml"));
        } else if (kind == "pipe") {
            // The pipe of the previous reader is still there, and mkfifo fails when the name
            // exists. The folder above needs no such step, as mkpath succeeds for a folder that is
            // already there.
            QFile::remove("file.xml");
            // Nothing ever writes to this pipe. An ordinary open for reading would wait for a
            // writer, so a reader that did not find out first what kind of file it has would hang
            // here instead of failing.
            QCOMPARE(mkfifo("file.xml", 0600), 0);
        } else if (kind == "unreadable") {
            writeFileBytes("file.xml", text);
            QCOMPARE(chmod("file.xml", 0), 0);
        } else {
            // "utf-16 unmarked" ends in neither "be" nor a byte order, so it is written
            // little-endian in units of two bytes, without a mark.
            const int unitBytes = kind.startsWith("utf-32") ? 4 : 2;
            writeFileBytes(
                "file.xml",
                encoded(text, unitBytes, kind.endsWith("be"), !kind.endsWith("unmarked")));
        }
        const Reading r = readAs(reader, "file.xml");
        const std::string what = std::string(readerName(reader)) + ": " + r.reason;
        QVERIFY2(r.result == -1, what.c_str());
        QVERIFY2(r.reason.find(reason) != std::string::npos, what.c_str());
        // The reason has to name the file too, not just say what is wrong with it.
        QVERIFY2(r.reason.find("file.xml") != std::string::npos, what.c_str());
    }
}

// Flows of other types are not planned: the reader keeps none of them, yet
// counts them when it names a flow.
void tst_FileFormats::inputKeepsOnlyTimeTriggeredFlows()
{
    const auto file = [](const std::string &flows) {
        return "<r><topology><hosts/><switches/><links/></topology><virtuallinks/><flows>" + flows
               + "</flows></r>";
    };
    // The body of a complete time-triggered flow without its type, which each use puts in front of
    // it.
    const std::string tt = "<flowID>3</flowID><period>1000</period><vlid>1</vlid><talker><name>"
                           "\"h1\"</name><txwin>[0,200]</txwin></talker>";
    ScopedWorkingDirectory cwd;
    // Four flows, of which the third alone is kept. The second has TT without quotes and is not
    // taken as time-triggered, and the window x of the BE flow does no harm because the flow is
    // not kept.
    writeFileBytes("input.xml",
                   file("<flow><type>\"RC\"</type></flow><flow><type>TT</type></flow><flow><type>"
                        "\"TT\"</type>"
                        + tt + "</flow><flow><type>\"BE\"</type><talker><txwin>x</txwin></talker>"
                        + "</flow>"));
    InputFileTexts input;
    std::string reason;
    QCOMPARE(readInputFile("input.xml", input, reason), 0);
    QCOMPARE(input.flows.size(), size_t(1));
    QCOMPARE(input.flows[0].flowID, std::string("3"));

    writeFileBytes("input.xml",
                   file("<flow><type>\"RC\"</type></flow><flow><type>\"TT\"</type></flow>"));
    // Reads into the same object that still holds the flow of the first read, so the empty list
    // checked below shows that a refused file does not leave earlier flows behind.
    QCOMPARE(readInputFile("input.xml", input, reason), -1);
    // The number is the flow's position in the file, counted from 1: the RC flow before it is
    // dropped but still counted, so a person can find flow 2 in the file.
    QVERIFY2(reason.find("flow 2 has no flowID") != std::string::npos, reason.c_str());
    QVERIFY(input.flows.empty());
}

// Starts the tests with a QCoreApplication, so they need no display. The include below it brings
// in the code moc makes for the class, which is necessary because a class with Q_OBJECT is
// declared in a source file here and not in a header.
QTEST_GUILESS_MAIN(tst_FileFormats)
#include "tst_fileformats.moc"
