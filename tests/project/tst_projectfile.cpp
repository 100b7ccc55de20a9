// The project file: its byte layout, a round trip through save and open,
// damaged files, the name rules and the failures a save can meet.

#include "arrow.h"
#include "diagramitem.h"
#include "diagramscene.h"
#include "filefaults.h"
#include "projecteditor.h"
#include "projectstream.h"
#include "projectworkflow.h"
#include "vlinkfloweditor.h"
#include "vlinkflowlists.h"
#include "vlinkflowtestsupport.h"

#include <QBuffer>
#include <QFile>
#include <QtTest>
#include <cstring>

namespace {

// The expected bytes, written out by hand: big-endian counts, UTF-16BE texts.
QByteArray be32(quint32 value)
{
    // The shift falls by 8 with each byte, from 24 to 0, so the highest byte lands first: be32(20)
    // gives 00 00 00 14.
    QByteArray bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(value >> (24 - 8 * i));
    return bytes;
}

QByteArray text(const QString &s)
{
    // A null text and an empty one differ in the file: null is the length 0xFFFFFFFF with nothing
    // after it, empty is the length 0. The {} passed in the expected bytes below makes a null
    // QString, standing for a field that was never set.
    if (s.isNull())
        return be32(0xFFFFFFFF);
    // The length counts bytes, not characters, hence the doubling: "h1" is 00 00 00 04 and then 00
    // 68 00 31.
    QByteArray bytes = be32(quint32(s.size() * 2));
    for (QChar c : s)
        bytes += char(c.unicode() >> 8) + QByteArray(1, char(c.unicode() & 0xff));
    return bytes;
}

QByteArray be64(double value)
{
    // memcpy takes over the bit pattern without converting the value, so 1.5 becomes
    // 3ff8000000000000; the upper half then goes first.
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    return be32(quint32(bits >> 32)) + be32(quint32(bits));
}

QByteArray streamed(const ProjectData &project)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream out(&buffer);
    // The stream's settings decide how each value is encoded, so this has to run before the first
    // one is written, and read() has to do the same.
    setUpProjectStream(out);
    out << project;
    return bytes;
}

// Returns whatever was decoded even when the stream reports an error, so that callers can check
// what a damaged file still yields. The flag is written on each call; it need not be reset between
// calls.
ProjectData read(const QByteArray &bytes, bool *damaged)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    setUpProjectStream(in);
    ProjectData project;
    in >> project;
    *damaged = in.status() != QDataStream::Ok;
    return project;
}

// One entry in each of the four lists, with some texts left null to show that null survives. Only
// s1 is a node here: h1 and h2 are just names in the link, the path and the flow, which matters
// once the project is opened in an editor. Changing a value here shifts the bytes that
// byteLayout() spells out and the cuts in damagedFiles_data().
ProjectData smallProject()
{
    ProjectData project;
    FileNodeInfo node;
    node.diagramType = 1;
    node.pos = QPointF(1.5, -2);
    node.nodeName = QStringLiteral("s1");
    node.nodeId = QStringLiteral("0");
    project.nodes.append(node); // MAC, ports, MTU, buffers never set: null
    project.arrows.append({QString(),
                           QStringLiteral("h1"),
                           QStringLiteral("s1"),
                           QStringLiteral("1"),
                           QStringLiteral("2"),
                           QString()});
    project.vLines.append({QStringLiteral("7"), {{QStringLiteral("h1"), QStringLiteral("s1")}}});
    FlowInfo flow;
    flow.flowType = QStringLiteral("TT");
    flow.flowId = QStringLiteral("3");
    flow.dstNodes.append({QStringLiteral("h2"), QStringLiteral("0"), QStringLiteral("9")});
    project.flows.append(flow);
    return project;
}

using Editor = ProjectEditor;

// A file that cannot be opened gives the same empty array as an empty file, so a comparison with
// expected content fails in both cases.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs each private slot as a test and takes a slot whose name ends in _data as the source
// of rows for the slot without that ending, so the two names of a pair must change together.
class TestProjectFile : public QObject
{
    Q_OBJECT

private slots:
    void byteLayout();
    void settingsBlock_data();
    void settingsBlock();
    void settingsThroughTheEditor();
    void roundTripThroughTheEditor();
    void damagedFiles_data();
    void damagedFiles();
    void missingFileLoadsNothing();
    void unreadableListLeavesEditorAlone();
    void fileNames_data();
    void fileNames();
    void failedSaveKeepsEarlierFile_data();
    void failedSaveKeepsEarlierFile();
    void saveThroughALink();
    void ambiguousNamesWarn();
};

void TestProjectFile::byteLayout()
{
    // An empty project is four list counts of zero, 4 * 4 = 16 bytes; with the settings at their
    // default no block follows.
    QCOMPARE(streamed(ProjectData()), QByteArray(16, '\0'));

    // The lists come in a fixed order: links, nodes, virtual links, flows. Each starts with its
    // count, and nested lists do too: the virtual link "7" has one path, be32(1), of two names,
    // be32(2).
    const QByteArray expected
        = be32(1) + text({}) + text("h1") + text("s1") + text("1") + text("2") + text({}) // links
          + be32(1) + be32(1) + be64(1.5) + be64(-2) + text("s1") + text("0") + text({}) + text({})
          + text({}) + text({})                                               // nodes
          + be32(1) + text("7") + be32(1) + be32(2) + text("h1") + text("s1") // virtual links
          + be32(1) + text("TT") + text("3") + text({}) + text({}) + text({}) + text({}) + text({})
          + text({}) + be32(1) + text("h2") + text("0") + text("9"); // flows
    QCOMPARE(streamed(smallProject()).toHex(), expected.toHex());

    // Starts as true so that the check below passes only if read() cleared it.
    bool damaged = true;
    const ProjectData back = read(expected, &damaged);
    QVERIFY(!damaged);
    // The field never set must come back null rather than empty, while the name that was set must
    // not be null.
    QVERIFY(back.nodes[0].nodeMac.isNull());
    QVERIFY(!back.nodes[0].nodeName.isNull());
    QCOMPARE(back.nodes[0].pos, QPointF(1.5, -2));
    QCOMPARE(back.vLines[0].paths, (QList<QStringList>{{"h1", "s1"}}));
    QCOMPARE(back.flows[0].dstNodes[0].rcvWindowHigh, QStringLiteral("9"));
}

void TestProjectFile::settingsBlock_data()
{
    QTest::addColumn<QByteArray>("block"); // after the small project's lists
    QTest::addColumn<bool>("damaged");
    QTest::addColumn<int>("slotLength");

    // An entry is a two-byte key, a four-byte value length and the value: entry(1, be32(20)) is 00
    // 01, 00 00 00 04, 00 00 00 14, ten bytes in all.
    const auto entry = [](quint16 key, const QByteArray &value) {
        return QByteArray(1, char(key >> 8)) + char(key & 0xff) + be32(quint32(value.size()))
               + value;
    };
    QTest::newRow("none: a file saved before settings")
        << QByteArray() << false << int(vivivu::SlotLength);
    QTest::newRow("slot length") << be32(1) + entry(1, be32(20)) << false << 20;
    // The length lets a reader step over the five bytes of key 9, which it does not know, and
    // still find the slot length after it.
    QTest::newRow("a setting of a later build skipped")
        << be32(2) + entry(9, "later") + entry(1, be32(20)) << false << 20;
    QTest::newRow("empty block") << be32(0) << false << int(vivivu::SlotLength);
    QTest::newRow("slot length 0")
        << be32(1) + entry(1, be32(0)) << true << int(vivivu::SlotLength);
    QTest::newRow("slot length beyond a second")
        << be32(1) + entry(1, be32(1000001)) << true << int(vivivu::SlotLength);
    // The key is known but its value has two bytes where four are needed, so the length is checked
    // too, not just the key.
    QTest::newRow("slot length of two bytes")
        << be32(1) + entry(1, QByteArray(2, '\1')) << true << int(vivivu::SlotLength);
    // The count promises 1000 entries and ten bytes follow. The one entry present is valid, yet
    // the default is expected: a damaged block does not change the slot length.
    QTest::newRow("more entries than bytes")
        << be32(1000) + entry(1, be32(20)) << true << int(vivivu::SlotLength);
    // Three of the value's four bytes remain.
    QTest::newRow("cut inside a value")
        << (be32(1) + entry(1, be32(20))).chopped(1) << true << int(vivivu::SlotLength);
    QTest::newRow("cut inside the count") << QByteArray(2, '\0') << true << int(vivivu::SlotLength);
}

// The settings block read after the four lists, which it never disturbs.
void TestProjectFile::settingsBlock()
{
    QFETCH(QByteArray, block);
    QFETCH(bool, damaged);
    QFETCH(int, slotLength);

    const ProjectData project = smallProject();
    // Starts as the opposite of what the row expects, so the comparison cannot pass on a leftover
    // value.
    bool wasDamaged = !damaged;
    const ProjectData back = read(streamed(project) + block, &wasDamaged);
    QCOMPARE(wasDamaged, damaged);
    QCOMPARE(int(back.settings.slotLength), slotLength);
    QCOMPARE(back.flows.size(), project.flows.size());
    QCOMPARE(back.vLines.size(), project.vLines.size());
}

// A project with settings: the four lists as before, then the block, which
// reads back; an older build that stops after the lists reads the same lists.
// At the default the file is the lists alone, as it always was.
void TestProjectFile::settingsThroughTheEditor()
{
    TestWorkspace cwd;
    MessageRecorder boxes;
    Editor first({"h1:h", "s1:s"}, {"h1-s1"});
    {
        // The block ends the life of these answers before the next dialog gets its own.
        PromptAnswers answers({cwd.filePath("plain")});
        first.workflow.handleActionSaveProject(nullptr);
    }
    const QByteArray plain = fileBytes(cwd.filePath("plain.rypro"));
    QCOMPARE(plain, streamed(first.workflow.projectData()));
    // The flow count comes last in the lists, so with no flows a file without a settings block has
    // to end in four zero bytes.
    QVERIFY(plain.endsWith(be32(0))); // no flows, and nothing after them

    first.network.document.changePlanningSettings({20});
    {
        PromptAnswers answers({cwd.filePath("grid")});
        first.workflow.handleActionSaveProject(nullptr);
    }
    const QByteArray grid = fileBytes(cwd.filePath("grid.rypro"));
    // Changing one setting adds exactly 14 bytes: count 1, key 1, length 4 and the value 20. The
    // key's array needs its explicit size because its first byte is zero, which would otherwise
    // end the string.
    QCOMPARE(grid.toHex(), (plain + be32(1) + QByteArray("\0\1", 2) + be32(4) + be32(20)).toHex());

    Editor second({"x:h"}, {});
    // 50 differs from the 20 in the file, so the value checked after opening can only come from
    // the file. Opening must also leave nothing to undo, or an undo could bring back state from
    // before it.
    second.network.document.changePlanningSettings({50});
    {
        PromptAnswers answers({cwd.filePath("grid.rypro")});
        second.workflow.handleActionOpenProject(nullptr);
    }
    QCOMPARE(second.lists.planningSettings().slotLength, quint32(20));
    QVERIFY(!second.network.document.undoStack().canUndo());
    {
        // This file has no settings block, so opening it must put the default back and not keep
        // the 20 of the project opened before.
        PromptAnswers answers({cwd.filePath("plain.rypro")});
        second.workflow.handleActionOpenProject(nullptr);
    }
    QCOMPARE(second.lists.planningSettings().slotLength, vivivu::SlotLength);
    // Moves the setting off its default once more, so that newProject() has something to reset.
    second.network.document.changePlanningSettings({20});
    second.workflow.newProject();
    QCOMPARE(second.lists.planningSettings().slotLength, vivivu::SlotLength);
    QCOMPARE(boxes.messages().size(), 0);
}

void TestProjectFile::roundTripThroughTheEditor()
{
    TestWorkspace cwd;
    MessageRecorder boxes;
    Editor first({"h1:h", "s1:s", "s2:s", "h2:h"}, {"h1-s1", "s1-s2", "s2-h2"});
    first.network.node("h1")->setPos(10, 20);
    first.lists.appendVLine(
        {"1",
         {{first.network.node("h1"), first.network.node("s1"), first.network.node("h2")},
          {first.network.node("h1"), first.network.node("s2"), first.network.node("h2")}}});
    // The identifiers run against the order of adding, 2 and then 1, so the checks after opening
    // would notice a list sorted by identifier.
    FlowInfo a, b;
    a.flowId = "2";
    b.flowId = "1";
    first.lists.appendFlow(a);
    first.lists.appendFlow(b);
    {
        PromptAnswers answers({cwd.filePath("net")});
        first.workflow.handleActionSaveProject(nullptr);
        QCOMPARE(answers.dialogs[0].caption, QStringLiteral("保存文件"));
        QCOMPARE(answers.dialogs[0].filter, QStringLiteral("Vi-Vivu工程配置文件 (*.rypro)"));
        QVERIFY(answers.dialogs[0].nonNative);
    }
    QVERIFY(QFile::exists(cwd.filePath("net.rypro")));

    // Starts with a node of its own: the count of 4 after opening, not 5, shows that the drawing
    // was replaced and not added to.
    Editor second({"x:h"}, {});
    {
        PromptAnswers answers({cwd.filePath("net.rypro")});
        second.workflow.handleActionOpenProject(nullptr);
        QCOMPARE(answers.dialogs[0].caption, QStringLiteral("打开工程"));
    }
    QCOMPARE(boxes.messages().size(), 0);
    const ProjectData again = second.workflow.projectData();
    const ProjectData original = first.workflow.projectData();
    QCOMPARE(again.nodes.size(), 4);
    QCOMPARE(again.arrows.size(), 3);
    QCOMPARE(DiagramScene::nodesByName().value("h1")->pos(), QPointF(10, 20));
    QCOMPARE(again.vLines[0].paths, original.vLines[0].paths);
    QCOMPARE(second.lists.flowInfoList()[0].flowId, QStringLiteral("2"));
    QCOMPARE(second.lists.flowInfoList()[1].flowId, QStringLiteral("1"));
    // Saved topmost first and added back in file order: the stacking order and
    // so the renumbered identifiers come back reversed.
    QStringList names, ids;
    for (const FileNodeInfo &n : original.nodes)
        names << n.nodeName;
    // Despite its name, ids collects node names. Prepending turns the second project's order
    // round, so the lists match only if opening reversed the stacking.
    for (const FileNodeInfo &n : again.nodes)
        ids.prepend(n.nodeName);
    QCOMPARE(ids, names);
}

void TestProjectFile::damagedFiles_data()
{
    QTest::addColumn<int>("keep"); // bytes of the small project kept
    // The nodes read from the file; 0 also selects the message for a file from which nothing was
    // loaded.
    QTest::addColumn<int>("nodes");
    const QByteArray whole = streamed(smallProject());
    const int linksEnd = 4 + 6 * 4 + 4 * 2 + 4 * 2 + 4 * 2; // count, 2 null + 4 short texts
    QTest::newRow("cut inside the nodes") << linksEnd + 10 << 0;
    // The last text, "9", takes six bytes: four of length and two of content. Dropping three cuts
    // into its length, so the flow is lost while the node list before it is complete.
    QTest::newRow("cut inside the flows") << whole.size() - 3 << 1;
}

void TestProjectFile::damagedFiles()
{
    QFETCH(int, keep);
    QFETCH(int, nodes);
    TestWorkspace cwd;
    QFile file(cwd.filePath("cut.rypro"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(streamed(smallProject()).left(keep));
    // Closing flushes the bytes to disk before the editor opens the same path.
    file.close();

    MessageRecorder boxes;
    Editor editor({"old:h"}, {});
    PromptAnswers answers({cwd.filePath("cut.rypro")});
    editor.workflow.handleActionOpenProject(nullptr);
    const ProjectData loaded = editor.workflow.projectData();
    QCOMPARE(loaded.arrows.size(), 0); // h1 is not in the file: the link is skipped
    // Nothing read: the drawing stays as it was, and the box says so.
    QCOMPARE(loaded.nodes.size(), nodes ? nodes : 1);
    // A flow cut short is dropped whole and does not show up half filled.
    QVERIFY(editor.lists.flowInfoList().isEmpty());
    QCOMPARE(boxes.messages().size(), 1);
    QCOMPARE(boxes.messages()[0].title, QStringLiteral("打开工程"));
    QCOMPARE(boxes.messages()[0].text,
             (nodes ? QStringLiteral("工程文件已损坏，部分内容未能读取：%1")
                    : QStringLiteral("工程文件无法读取，未加载任何内容：%1"))
                 .arg(cwd.filePath("cut.rypro")));
}

void TestProjectFile::missingFileLoadsNothing()
{
    TestWorkspace cwd;
    MessageRecorder boxes;
    Editor editor({"old:h"}, {});
    PromptAnswers answers({cwd.filePath("gone.rypro")});
    editor.workflow.handleActionOpenProject(nullptr);
    QCOMPARE(editor.workflow.projectData().nodes.size(), 1);
    // Each entry of texts() is the title and the text joined by a bar.
    QCOMPARE(boxes.texts(),
             QStringList{QStringLiteral("打开工程|工程文件无法读取，未加载任何内容：%1")
                             .arg(cwd.filePath("gone.rypro"))});
    QVERIFY(!boxes.messages()[0].details.isEmpty());
}

void TestProjectFile::unreadableListLeavesEditorAlone()
{
    // No links, then a node count that the file cannot hold.
    bool damaged = false;
    // After the node count only eight bytes remain for 0x7FFFFFFF nodes. The count must be refused
    // by comparing it with the data left, before memory is set aside for it.
    const QByteArray bytes = be32(0) + be32(0x7FFFFFFF) + be32(0) + be32(0);
    QVERIFY(read(bytes, &damaged).nodes.isEmpty());
    QVERIFY(damaged);
    // A path count inside a virtual link is guarded the same way.
    const QByteArray nested = be32(0) + be32(0) + be32(1) + text("1") + be32(1000) + be32(0);
    // The virtual link's identifier was readable, but with its paths refused the link is left out
    // altogether.
    QVERIFY(read(nested, &damaged).vLines.isEmpty());
    QVERIFY(damaged);

    TestWorkspace cwd;
    QFile file(cwd.filePath("bad.rypro"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    MessageRecorder boxes;
    Editor editor({"old:h"}, {});
    PromptAnswers answers({cwd.filePath("bad.rypro")});
    editor.workflow.handleActionOpenProject(nullptr);
    QCOMPARE(editor.workflow.projectData().nodes.size(), 1);
    QCOMPARE(boxes.messages().size(), 1);
}

void TestProjectFile::fileNames_data()
{
    QTest::addColumn<QString>("typed");
    // The name expected on disk; empty means that the save was declined and the old file must be
    // untouched.
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("completedExists");
    QTest::addColumn<bool>("replace");
    QTest::newRow("no extension") << "a"
                                  << "a.rypro" << false << true;
    QTest::newRow("extension typed") << "a.rypro"
                                     << "a.rypro" << false << true;
    // The extension is matched by exact letter case, so .RYPRO does not count as typed and .rypro
    // is added after it.
    QTest::newRow("other letter case") << "a.RYPRO"
                                       << "a.RYPRO.rypro" << false << true;
    // The name typed is "a" but the file at stake is a.rypro, so the replacement needs a question
    // of its own, which the replace column answers.
    QTest::newRow("completed name exists, replaced") << "a"
                                                     << "a.rypro" << true << true;
    QTest::newRow("completed name exists, kept") << "a"
                                                 << "" << true << false;
}

void TestProjectFile::fileNames()
{
    QFETCH(QString, typed);
    QFETCH(QString, written);
    QFETCH(bool, completedExists);
    QFETCH(bool, replace);
    TestWorkspace cwd;
    if (completedExists) {
        // Local to this block, so the file is closed and its content on disk before the save
        // starts.
        QFile old(cwd.filePath("a.rypro"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    MessageRecorder boxes;
    Editor editor({}, {});
    PromptAnswers answers({cwd.filePath(typed)}, replace);
    editor.workflow.handleActionSaveProject(nullptr);
    QCOMPARE(answers.questions.size(), completedExists ? 1 : 0);
    if (written.isEmpty())
        QCOMPARE(fileBytes(cwd.filePath("a.rypro")), QByteArray("old"));
    else
        QCOMPARE(fileBytes(cwd.filePath(written)), QByteArray(16, '\0'));
}

void TestProjectFile::failedSaveKeepsEarlierFile_data()
{
    QTest::addColumn<QString>("chosen");
    // Empty leaves the workspace alone, as the chosen path fails by itself; "limit" caps the size
    // of written files; "folder" puts a folder where the file should go.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("details"); // the system's reason
    QTest::newRow("no such folder") << "no/such/folder/p.rypro"
                                    << "" << qt_error_string(ENOENT);
    QTest::newRow("file-size limit") << "p.rypro"
                                     << "limit" << qt_error_string(EFBIG);
    QTest::newRow("a folder in its place") << "p.rypro"
                                           << "folder" << qt_error_string(EISDIR);
}

// A save that fails, however late, leaves the earlier file as it was and
// nothing beside it, and says so with the system's reason.
void TestProjectFile::failedSaveKeepsEarlierFile()
{
    QFETCH(QString, chosen);
    QFETCH(QString, fault);
    QFETCH(QString, details);
    TestWorkspace cwd;
    // The relative path works because the workspace is the current directory. The inner folder
    // keeps p.rypro from being empty.
    if (fault == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(QStringLiteral("p.rypro/inside")));
    else if (fault == QLatin1String("limit"))
        cwd.writeFile(QStringLiteral("p.rypro"), "earlier");
    // Taken after the fault is prepared and before the save, so an equal list afterwards proves
    // that no temporary file stayed behind.
    const QStringList before = entriesOf(cwd.path());
    MessageRecorder boxes;
    Editor editor({"h1:h", "s1:s"}, {"h1-s1"});
    const QString path = cwd.filePath(chosen);
    PromptAnswers answers({path});
    {
        // Two nodes and a link need more than 16 bytes, so the write itself fails part way. The
        // block lifts the limit again before the checks; the other rows run without one.
        FileSizeLimit limit(fault == QLatin1String("limit") ? 16 : RLIM_INFINITY);
        editor.workflow.handleActionSaveProject(nullptr);
    }
    QCOMPARE(boxes.messages().size(), 1);
    QCOMPARE(boxes.messages()[0].title, QStringLiteral("保存工程"));
    QCOMPARE(boxes.messages()[0].text, QStringLiteral("工程文件保存失败：%1").arg(path));
    QCOMPARE(boxes.messages()[0].details, details);
    QCOMPARE(entriesOf(cwd.path()), before);
    if (fault == QLatin1String("limit"))
        QCOMPARE(fileBytes(path), QByteArray("earlier"));
}

// A project saved under a link the user chose replaces the file the link leads
// to; the link stays.
void TestProjectFile::saveThroughALink()
{
    TestWorkspace cwd;
    cwd.writeFile(QStringLiteral("projects/real.rypro"), "earlier");
    // The target is relative to the folder of the link, which is the workspace itself.
    QVERIFY(QFile::link(QStringLiteral("projects/real.rypro"), QStringLiteral("chosen.rypro")));
    MessageRecorder boxes;
    Editor editor({"h1:h"}, {});
    PromptAnswers answers({cwd.filePath(QStringLiteral("chosen.rypro"))});
    editor.workflow.handleActionSaveProject(nullptr);
    QCOMPARE(boxes.messages().size(), 0);
    // Replacing the chosen path directly would have turned the link into a plain file and left
    // real.rypro with its earlier content.
    QVERIFY(QFileInfo(QStringLiteral("chosen.rypro")).isSymLink());
    QCOMPARE(fileBytes(QStringLiteral("projects/real.rypro")),
             streamed(editor.workflow.projectData()));
    // Anything written on the way to the target must be gone from the target's folder too.
    QCOMPARE(entriesOf(cwd.filePath(QStringLiteral("projects"))), QStringList{"real.rypro"});
}

void TestProjectFile::ambiguousNamesWarn()
{
    TestWorkspace cwd;
    MessageRecorder boxes;
    Editor editor({"h1:h", "s1:s", "x:h", "x:h"}, {"h1-s1"});
    // Two unnamed nodes joined by a link, and a name two nodes share in a path.
    Arrow *link = editor.network.linksBetween("h1", "s1").first();
    // The link is fetched above while its ends still have names to look it up by. One node gets a
    // null name and the other an empty one; both count as unnamed and are reported as a single "".
    editor.network.node("h1")->nodeName = QString();
    editor.network.node("s1")->nodeName = QStringLiteral("");
    // A link keeps its own copy of the end names, so they have to be changed along with the nodes.
    link->srcNodeName = QString();
    link->dstNodeName = QStringLiteral("");
    ProjectData project = editor.workflow.projectData();
    // This goes into the copied project only, not into the editor. x is reported because two nodes
    // share it; h2, which no node has, is not.
    project.vLines.append({"1", {{"x", "h2"}}});
    QCOMPARE(ProjectWorkflow::ambiguousNames(project), (QStringList{"", "x"}));

    // Saving asks first; No saves nothing and asks for no file.
    for (const bool yes : {false, true}) {
        // No comes first: after a Yes run p.rypro would exist, and the check that nothing was
        // saved would fail.
        PromptAnswers answers({cwd.filePath("p")}, yes);
        editor.workflow.handleActionSaveProject(nullptr);
        QCOMPARE(answers.questions.size(), 1);
        // Only the empty name is listed: in the editor itself no link or path refers to x, so its
        // two nodes do no harm.
        QCOMPARE(answers.questions[0].text,
                 QStringLiteral("节点名称为空或重复：（空）。重新打开工程后，这些节点的连线和虚链路"
                                "会丢失或接错。仍要保存吗？"));
        QCOMPARE(answers.dialogs.size(), yes ? 1 : 0);
        QCOMPARE(QFile::exists(cwd.filePath("p.rypro")), yes);
    }
    QVERIFY(boxes.messages().isEmpty());
}

QTEST_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
