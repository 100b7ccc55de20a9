// The engine input written from the editor: the file element by element
// against a fixture, the names the input cannot carry, a target that cannot
// be written, and a network drawn, composed, generated and planned.

#include "adddstnodeform.h"
#include "addvlineform.h"
#include "arrow.h"
#include "core/workingfiles.h"
#include "diagramitem.h"
#include "diagramscene.h"
#include "floweditorform.h"
#include "flowtablepanel.h"
#include "io/outputxml.h"
#include "plan/planningrun.h"
#include "planningchecks.h"
#include "topologytestsupport.h"
#include "vlineeditorform.h"
#include "vlinenodeselectform.h"
#include "vlinetablepanel.h"
#include "vlinkfloweditor.h"
#include "vlinkflowlists.h"
#include "vlinkflowtestsupport.h"
#include "vskinputgenerator.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>
#include <memory>

namespace {
// Every element of the file as "path=text", attributes as "path@name=value",
// in document order.
QStringList elementsOf(const QString &path)
{
    // A file that cannot be opened comes back as a one-entry list instead of an assertion, because
    // QVERIFY returns without a value and cannot stand in a function that returns a list. The
    // caller's comparison then shows the path that failed.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot open ") + path};
    QXmlStreamReader xml(&file);
    QStringList elements;
    // Holds the names of the elements open at this point, outermost first. Joined with slashes
    // they form the path, so the root's first child may read "vsk_input/topology".
    QStringList stack;
    QString text;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            stack.append(xml.name().toString());
            const QString where = stack.join(QLatin1Char('/'));
            // Attributes are listed when an element opens, but its own text entry is added only
            // when it closes, so children come before their parent. For <a x="1"><b>t</b></a> the
            // list is "a@x=1", "a/b=t", "a=".
            const QXmlStreamAttributes attributes = xml.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                elements.append(where + QLatin1Char('@') + attribute.qualifiedName().toString()
                                + QLatin1Char('=') + attribute.value().toString());
            // With namespace processing on, the reader keeps xmlns declarations out of
            // attributes(), so they need a loop of their own. The prefix is not recorded, only the
            // URI.
            for (const QXmlStreamNamespaceDeclaration &ns : xml.namespaceDeclarations())
                elements.append(where + QStringLiteral("@xmlns=") + ns.namespaceUri().toString());
            // Text standing before a child element is dropped here, so an entry holds only what
            // follows its last child. That suits a file whose elements carry either text or
            // children, not both.
            text.clear();
            break;
        }
        // The reader may deliver one text in several pieces, so they are joined. Pieces of pure
        // white space are skipped, which keeps indentation and line breaks out of the comparison.
        case QXmlStreamReader::Characters:
            if (!xml.isWhitespace())
                text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            // The path must be joined before the name leaves the stack. Clearing the text
            // afterwards keeps a child's text from turning up in its parent's entry.
            elements.append(stack.join(QLatin1Char('/')) + QLatin1Char('=') + text);
            text.clear();
            stack.removeLast();
            break;
        default:
            break;
        }
    }
    // atEnd() also becomes true on a parse error, so a malformed or cut-off file ends the loop
    // quietly. The extra entry makes sure such a file does not pass for a complete one.
    if (xml.hasError())
        elements.append(QStringLiteral("error: ") + xml.errorString());
    return elements;
}

// Resolved against the current directory at each call, so it has to be called while the test's
// workspace is in place and not be kept from one test to the next.
QString inputPath()
{
    return QDir::current().filePath(QStringLiteral("ResourceXML/vsk_input.xml"));
}

// The texts go in by position: type, identifier, period, size, virtual link, source node, lower
// and upper bound of the send window. All eight must be present, since at() does not accept an
// index past the end. Nothing is checked or converted, so tests can pass texts that are not
// numbers.
FlowInfo flowRecord(const QStringList &texts, const QList<DstNodeInfo> &dsts)
{
    FlowInfo flow;
    flow.flowType = texts.at(0);
    flow.flowId = texts.at(1);
    flow.flowPeriod = texts.at(2);
    flow.flowSize = texts.at(3);
    flow.vLineId = texts.at(4);
    flow.srcNode = texts.at(5);
    flow.sendWindowLow = texts.at(6);
    flow.sendWindowHigh = texts.at(7);
    flow.dstNodes = dsts;
    return flow;
}

// Chooses the picker's entry of that name and confirms it.
void pickNode(const QString &name)
{
    // A failed QVERIFY in this helper records the failure but returns only from the helper, so the
    // calling test runs on with the picker unconfirmed.
    auto *picker = openDialog<VLineNodeSelectForm>();
    QVERIFY(picker);
    QComboBox *box = comboBox(picker, "comboBox_vLineNode");
    // findText gives -1 when no entry matches. Setting that index would merely clear the
    // selection, so the name is checked first and printed on failure.
    const int index = box->findText(name);
    QVERIFY2(index >= 0, qPrintable(name));
    box->setCurrentIndex(index);
    click(picker, "confirmButton");
}
} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// test of the same name, which then runs once per row. Each test builds its own workspace, network
// and lists, so none depends on what another left behind. The workspace is declared before the
// network and lists, and is therefore destroyed after them.
class TestVskInput : public QObject
{
    Q_OBJECT

private slots:
    void fileAsFixture()
    {
        TestWorkspace working;
        Network network({"h1", "s1:s", "h2"}, {"h1-s1", "s1-h2"});
        VLinkFlowLists &lists = network.lists;
        VLinkFlowEditor editor(network.document, &network.window);
        DiagramItem *h1 = network.node("h1");
        DiagramItem *s1 = network.node("s1");
        DiagramItem *h2 = network.node("h2");
        h1->nodeMac = "00:11:22:33:44:55";
        h1->mtu = "900";
        h1->bufferNum = "4";
        s1->nodeMac = "aa:bb";
        s1->portNum = "3";
        s1->mtu = "1500";
        s1->bufferNum = "8";
        // Only the buffer count is set on h2. Its MAC address and MTU stay as a new node has them,
        // so the fixture also covers fields the user never filled in.
        h2->bufferNum = "2";
        // The bottom of the stacking order comes first: h2, then h1 and s1.
        h2->setZValue(-1);
        Arrow *up = network.linksBetween("h1", "s1").constFirst();
        up->srcPort = "1";
        up->dstPort = "2";
        up->bandWidth = "1000";
        Arrow *down = network.linksBetween("s1", "h2").constFirst();
        down->srcPort = "3";
        down->dstPort = "1";
        // One bandwidth is a bare number and the other has a letter behind it, so the fixture
        // fixes how both kinds of text are written.
        down->bandWidth = "100M";

        lists.appendVLine(VLineInfo{"vl1", {VLineItems{h1, s1, h2}}});
        // The identifier ends in a space and the path has a single node. The second flow names the
        // same "2 " with its space.
        lists.appendVLine(VLineInfo{"2 ", {VLineItems{h1}}});
        lists.appendFlow(flowRecord({"TT", "1", "1000", "64", "vl1", "h1", "0", "1000"},
                                    {DstNodeInfo{"h2", "100", "900"}}));
        lists.appendFlow(
            flowRecord({"RC", "x", "abc", "", "2 ", "h1", "", ""}, {DstNodeInfo{"h1", {}, {}}}));
        // A flow without listeners. Together with the flow before it, whose identifier and period
        // are not numbers and whose size and windows are empty, it shows that writing the file
        // does not judge the contents. That is left to the checks made by
        // prepareVskInputForPlanning.
        lists.appendFlow(flowRecord({"BE", "y", "500", "8", "vl1", "h1", "0", "50"}, {}));
        // Renamed after it was put on a path and into a flow.
        network.renameNode("h2", "h2b");

        QString reason;
        InputItems items;
        QVERIFY(generate_vsk_input(*network.window.getScence(), lists, &reason, &items));
        QVERIFY(reason.isEmpty());
        // The items behind the file's entries, in its order.
        QCOMPARE(items.hosts, (std::vector<DiagramItem *>{h2, h1}));
        QCOMPARE(items.switches, std::vector<DiagramItem *>{s1});
        QCOMPARE(items.links, (std::vector<Arrow *>{up, down}));

        const QStringList expected = elementsOf(QFINDTESTDATA("fixtures/editor-input.xml"));
        const QStringList written = elementsOf(inputPath());
        // elementsOf gives a single entry for a file it cannot open, so the count exposes a
        // missing or shortened fixture before the long comparison does.
        QCOMPARE(expected.size(), 86);
        QCOMPARE(written, expected);
        // The element lists say nothing about what precedes the root. Reading the raw first line
        // shows that the file begins directly with the root element, with no XML declaration
        // before it, and that xmlns comes first in the tag.
        QFile file(inputPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readLine().startsWith("<vsk_input xmlns="));
    }

    // The slot length goes into the file only when it is not the default, as
    // the root's first child, so that the file of a network planned as ever
    // stays byte for byte what it was.
    void slotLengthWrittenWhenNotTheDefault_data()
    {
        QTest::addColumn<int>("slotLength");
        QTest::addColumn<QString>("firstChild");
        // The default is taken from the engine's own constant, so this row still means "default"
        // if that constant changes.
        QTest::newRow("default") << int(vivivu::SlotLength) << QStringLiteral("topology");
        QTest::newRow("20 us") << 20 << QStringLiteral("slotLen");
    }

    void slotLengthWrittenWhenNotTheDefault()
    {
        QFETCH(int, slotLength);
        QFETCH(QString, firstChild);
        TestWorkspace working;
        Network network({"h1", "s1:s", "h2"}, {"h1-s1", "s1-h2"});
        network.lists.setPlanningSettings({quint32(slotLength)});
        QVERIFY(generate_vsk_input(*network.window.getScence(), network.lists));

        QFile file(inputPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        // The first call enters the root and the second its first child, which is the element the
        // row names.
        xml.readNextStartElement();
        xml.readNextStartElement();
        QCOMPARE(xml.name().toString(), firstChild);
        // The file is then read back through the engine's reader, where 0 means success. The slot
        // length is optional there and kept as text: absent for the default row, "20" for the
        // other.
        vivivu::InputFileTexts input;
        std::string reason;
        QCOMPARE(vivivu::readInputFile(inputPath().toStdString(), input, reason), 0);
        QCOMPARE(input.slotLen.has_value(), slotLength != int(vivivu::SlotLength));
        if (input.slotLen)
            QCOMPARE(*input.slotLen, std::to_string(slotLength));
    }

    // A node written "s1:s" is a switch named s1, and one without the suffix is a host. Paths use
    // the bare names. The last column holds the names expected in the warning, each in quotes.
    void unusableNames_data()
    {
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<QStringList>("path");
        QTest::addColumn<QString>("names"); // empty: planning may go on

        // The nameless fourth node lies on no path, so it does not stop planning. Names are judged
        // only for nodes that a virtual link uses.
        QTest::newRow("distinct names")
            << QStringList{"h1", "s1:s", "h2", ""} << QStringList{"h1", "s1", "h2"} << "";
        QTest::newRow("empty name on a path")
            << QStringList{"h1", "s1:s", ""} << QStringList{"h1", "s1", ""} << "\"\"";
        QTest::newRow("comma") << QStringList{"h,1", "s1:s", "h2"} << QStringList{"h,1", "s1", "h2"}
                               << "\"h,1\"";
        // Duplicates are looked for in the whole scene, not just along the path: the path holds
        // one s1, and the host of the same name beside it is enough for a refusal.
        QTest::newRow("a node off the path has the name too")
            << QStringList{"h1", "s1:s", "h2", "s1"} << QStringList{"h1", "s1", "h2"} << "\"s1\"";
        // Two nodes are called b but the path uses one, and the name is reported once. The comma
        // and the empty name follow in path order.
        QTest::newRow("each name once, in path order")
            << QStringList{"b", "a,c:s", "b", ""} << QStringList{"b", "a,c", ""}
            << "\"b\"、\"a,c\"、\"\"";
        QTest::newRow("double quote")
            << QStringList{"H\"1", "s1:s", "h2"} << QStringList{"H\"1", "s1", "h2"} << "\"H\"1\"";
        // The names differ as typed, but H"1 without its quote is H1, so both are reported. They
        // come in path order, which here is the reverse of the order in which the nodes were
        // created.
        QTest::newRow("equal once quotes are removed")
            << QStringList{"H\"1", "s1:s", "H1"} << QStringList{"H1", "s1", "H\"1"}
            << "\"H1\"、\"H\"1\"";
    }

    void unusableNames()
    {
        QFETCH(QStringList, nodes);
        QFETCH(QStringList, path);
        QFETCH(QString, names);
        TestWorkspace working;
        Network network(nodes, {});
        // Nodes of one name: the path takes them in the order given.
        QList<DiagramItem *> byOrder = nodesOf(network.window.getScence());
        VLineItems items;
        for (const QString &name : path) {
            for (int i = 0; i < byOrder.size(); ++i) {
                if (byOrder.at(i)->nodeName == name) {
                    // Taking the node out of the list means that a name occurring twice on a path
                    // would get two different nodes. The list has changed by then, so the inner
                    // loop must stop here.
                    items.append(byOrder.takeAt(i));
                    break;
                }
            }
        }
        // A path name that matches no node would simply be left out above. This check catches such
        // a mistake in a row before it weakens the test.
        QCOMPARE(items.size(), path.size());
        VLinkFlowLists lists;
        lists.appendVLine(VLineInfo{"vl", {items}});
        MessageRecorder log;

        InputItems written;
        // The null link stands for leftovers in a reused object. It must be gone afterwards
        // whether the input was written or refused, and since this network has no links the list
        // has to end up empty in both cases.
        written.links.push_back(nullptr); // an earlier run's
        const bool planned
            = prepareVskInputForPlanning(*network.window.getScence(), lists, &written);

        QCOMPARE(planned, names.isEmpty());
        // A refusal must come before anything is written, so the file exists exactly when planning
        // may go on.
        QCOMPARE(QFile::exists(inputPath()), planned);
        // On success the items cover every node of the scene, on a path or not: four for the first
        // row. After a refusal they are empty.
        QCOMPARE(written.hosts.size() + written.switches.size(),
                 planned ? size_t(nodes.size()) : size_t(0));
        QVERIFY(written.links.empty());
        if (planned) {
            QVERIFY(log.messages().isEmpty());
            return;
        }
        QCOMPARE(
            log.texts(),
            QStringList{QStringLiteral(
                            "调度规划|节点名称为空、重复或含有逗号或双引号：%1，请先修改节点名称。")
                            .arg(names)});
        QCOMPARE(log.messages().at(0).icon, QMessageBox::Warning);
    }

    void linkPorts_data()
    {
        QTest::addColumn<QStringList>("ports"); // "src,dst" of h1-s1, then of s1-h2
        QTest::addColumn<QStringList>("problems");

        // Port 1 occurs on h1, s1 and h2 without conflict, because a port number has to be unique
        // only within its node.
        QTest::newRow("every port given") << QStringList{"1,1", "2,1"} << QStringList{};
        QTest::newRow("a port left empty")
            << QStringList{"1,", "2,1"} << QStringList{"链路 h1—s1 的端口号为空"};
        // The first link ends at port 1 of s1 and the second starts at port 01 of s1. Ports are
        // compared as numbers, so these are the same, and the message quotes the spelling of the
        // later link.
        QTest::newRow("both links on one port of the switch, written alike or not")
            << QStringList{"1,1", "01,1"} << QStringList{"节点 s1 的端口 01 被多条链路使用"};
        // A port of blanks counts as empty. Both links also use port 1 of s1 here, yet only the
        // two empty ports are expected in the list.
        QTest::newRow("each problem in the links' order")
            << QStringList{" ,1", "1, "}
            << QStringList{"链路 h1—s1 的端口号为空", "链路 s1—h2 的端口号为空"};
    }

    // Ports the engine would read as 0, or one port of a node on two links,
    // plan without a word: planning is refused before the input is written.
    void linkPorts()
    {
        QFETCH(QStringList, ports);
        QFETCH(QStringList, problems);
        TestWorkspace working;
        Network network({"h1", "s1:s", "h2"}, {"h1-s1", "s1-h2"});
        const QList<Arrow *> links{network.linksBetween("h1", "s1").value(0),
                                   network.linksBetween("s1", "h2").value(0)};
        for (int i = 0; i < links.size(); ++i) {
            // section() splits at the comma and gives an empty text for a missing part, so "1,"
            // sets source port 1 and an empty destination port.
            links[i]->srcPort = ports.at(i).section(QLatin1Char(','), 0, 0);
            links[i]->dstPort = ports.at(i).section(QLatin1Char(','), 1, 1);
        }
        // The lists stay empty, so a refusal in this test can come only from the ports.
        VLinkFlowLists lists;
        MessageRecorder log;

        const bool planned = prepareVskInputForPlanning(*network.window.getScence(), lists);

        QCOMPARE(planned, problems.isEmpty());
        QCOMPARE(QFile::exists(inputPath()), planned);
        // The list from the check itself must match what the user sees, where the same problems
        // are joined with one on each line.
        QCOMPARE(linkPortProblems(*network.window.getScence()), problems);
        if (!planned)
            QCOMPARE(log.texts(),
                     QStringList{QStringLiteral("调度规划|") + problems.join(QLatin1Char('\n'))});
    }

    void inputProblems_data()
    {
        QTest::addColumn<QStringList>("vLines"); // "id=a,b,c;a,b,d": paths by node name
        QTest::addColumn<QList<FlowInfo>>("flows");
        QTest::addColumn<QStringList>("problems");
        QTest::addColumn<int>("slotLength");

        // The usual virtual link of the rows below: talker H1, with one path to H2 through SW1 and
        // one to H3 through both switches.
        const QStringList vLine{"1=H1,SW1,H2;H1,SW1,SW2,H3"};
        // Builds a flow without problems and lets a row spoil just the fields it is about. An
        // empty std::function tests as false, so flow() returns the flow unchanged.
        const auto flow = [](const std::function<void(FlowInfo &)> &change = {}) {
            FlowInfo flow
                = ttFlow("5", "1", "H1", "1000", {{"H2", "0", "2000"}, {"H3", "0", "2000"}});
            if (change)
                change(flow);
            return flow;
        };
        QTest::newRow("what the engine plans")
            << vLine << QList<FlowInfo>{flow()} << QStringList{} << int(vivivu::SlotLength);
        // Each virtual link breaks one rule. The path {H1} has one node where three are needed,
        // while {H1->SW1->SW2} is long enough but ends at a switch.
        QTest::newRow("a path of the talker alone, a path ending at a switch")
            << QStringList{"1=H1", "2=H1,SW1,SW2"} << QList<FlowInfo>{}
            << QStringList{"虚链路 1 的数据路径 {H1} 少于三个节点",
                           "虚链路 2 的数据路径 {H1->SW1->SW2} 不以终端结束"}
            << int(vivivu::SlotLength);
        // Identifiers are compared by value, so "1" and "01" collide. The message quotes the
        // second one.
        QTest::newRow("two virtual links with one identifier, written apart")
            << QStringList{"1=H1,SW1,H2", "01=H1,SW1,H2"} << QList<FlowInfo>{}
            << QStringList{"虚链路 id 01 重复"} << int(vivivu::SlotLength);
        // When the virtual link is missing, that is the only problem reported, since there are no
        // paths against which to check the talker and listeners.
        QTest::newRow("virtual link deleted")
            << QStringList{} << QList<FlowInfo>{flow()} << QStringList{"流 5 的虚链路 1 不存在"}
            << int(vivivu::SlotLength);
        // H2 is on the path but does not start it, so it cannot be the talker. H3 is not on the
        // path at all, while H2 as a listener is accepted.
        QTest::newRow("talker and listener not on the paths")
            << QStringList{"1=H1,SW1,H2"}
            << QList<FlowInfo>{flow([](FlowInfo &f) { f.srcNode = "H2"; })}
            << QStringList{"流 5 的发送端 H2 不是虚链路 1 的发送端",
                           "流 5 的接收端 H3 不在虚链路 1 的数据路径上"}
            << int(vivivu::SlotLength);
        // Three ways to fail: a thousands separator and an empty text are not integers, while
        // -3000000000 is one but lies below -2147483648. Problems come in the order send window,
        // then listener by listener.
        QTest::newRow("window bounds that are not 32-bit integers")
            << vLine << QList<FlowInfo>{flow([](FlowInfo &f) {
                   f.sendWindowHigh = "1,000";
                   f.dstNodes[0].rcvWindowHigh = "-3000000000";
                   f.dstNodes[1].rcvWindowLow = "";
               })}
            << QStringList{"流 5 的发送窗口上限“1,000”不是整数",
                           "流 5 的接收端 H2 的接收窗口上限 -3000000000 超出 -2147483648 到 "
                           "2147483647 的范围",
                           "流 5 的接收端 H3 的接收窗口下限“”不是整数"}
            << int(vivivu::SlotLength);
        // Exponent notation is not taken as an integer, so "1e3" is refused although it would mean
        // 1000. A period of 199 is the largest value that is still shorter than the default slot
        // of 200.
        QTest::newRow("periods") << vLine
                                 << QList<FlowInfo>{flow([](FlowInfo &f) { f.flowPeriod = "1e3"; }),
                                                    flow([](FlowInfo &f) {
                                                        f.flowId = "6";
                                                        f.flowPeriod = "199";
                                                    })}
                                 << QStringList{"流 5 的周期“1e3”不是 1 到 4294967295 之间的整数",
                                                "流 6 的周期 199 us 短于一个时隙（200 us）"}
                                 << int(vivivu::SlotLength);
        // A period of 400 would pass with the default slot of 200. It fails here because the limit
        // is the slot length set for this network, 500.
        QTest::newRow("period shorter than the network's slot")
            << vLine << QList<FlowInfo>{flow([](FlowInfo &f) { f.flowPeriod = "400"; })}
            << QStringList{"流 5 的周期 400 us 短于一个时隙（500 us）"} << 500;
        QTest::newRow("two flows with one identifier")
            << vLine << QList<FlowInfo>{flow(), flow()} << QStringList{"流 id 5 重复"}
            << int(vivivu::SlotLength);
        // This flow has no virtual link and a window bound that is not a number, yet no problem is
        // expected, because the checks pass over flows of this type.
        QTest::newRow("flows of other types are not planned")
            << QStringList{} << QList<FlowInfo>{flow([](FlowInfo &f) {
                   f.flowType = "RC";
                   f.sendWindowLow = "x";
               })}
            << QStringList{} << int(vivivu::SlotLength);
    }

    // What the editor accepts but the engine would refuse or misread is
    // refused before planning, in Chinese, naming the virtual link or flow.
    void inputProblems()
    {
        QFETCH(QStringList, vLines);
        QFETCH(QList<FlowInfo>, flows);
        QFETCH(QStringList, problems);
        QFETCH(int, slotLength);
        TestWorkspace working;
        Network network({"H1", "SW1:s", "SW2:s", "H2", "H3"},
                        {"H1-SW1", "SW1-H2", "SW1-SW2", "SW2-H3"});
        // Numbers run on across the links, 1 and 2 for the first up to 7 and 8 for the fourth, so
        // no port is empty or shared and the port check cannot interfere with the problems under
        // test.
        int port = 0;
        for (Arrow *link : linksOf(network.window.getScence())) {
            link->srcPort = QString::number(++port);
            link->dstPort = QString::number(++port);
        }
        VLinkFlowLists lists;
        for (const QString &entry : vLines) {
            // Takes an entry apart: for "1=H1,SW1,H2;H1,SW1,SW2,H3" the identifier is "1", the
            // semicolon separates two paths and the commas separate the nodes, which are looked up
            // by name.
            VLineInfo vLine{entry.section(QLatin1Char('='), 0, 0), {}};
            const QStringList paths = entry.section(QLatin1Char('='), 1).split(QLatin1Char(';'));
            for (const QString &path : paths) {
                VLineItems items;
                for (const QString &name : path.split(QLatin1Char(',')))
                    items.append(network.node(name));
                vLine.dataPaths.append(items);
            }
            lists.appendVLine(vLine);
        }
        for (const FlowInfo &flow : flows)
            lists.appendFlow(flow);
        lists.setPlanningSettings({quint32(slotLength)});
        MessageRecorder log;

        // The check is first called directly, so that a wrong list shows up by itself, and then
        // through the preparation, which must refuse and show the same list.
        QCOMPARE(planningInputProblems(
                     lists.vLineInfoList(), lists.flowInfoList(), lists.planningSettings()),
                 problems);
        const bool planned = prepareVskInputForPlanning(*network.window.getScence(), lists);

        QCOMPARE(planned, problems.isEmpty());
        QCOMPARE(QFile::exists(inputPath()), planned);
        if (!planned)
            QCOMPARE(log.texts(),
                     QStringList{QStringLiteral("调度规划|") + problems.join(QLatin1Char('\n'))});
    }

    // A long list shows its first twenty problems and how many there are.
    void manyInputProblems()
    {
        TestWorkspace working;
        Network network({"H1"}, {});
        VLinkFlowLists lists;
        // Each of the 25 flows names virtual link 9, which does not exist, and gives exactly one
        // problem.
        for (int i = 1; i <= 25; ++i)
            lists.appendFlow(ttFlow(QString::number(i), "9", "H1", "1000", {}));
        MessageRecorder log;

        QVERIFY(!prepareVskInputForPlanning(*network.window.getScence(), lists));

        QCOMPARE(log.messages().size(), 1);
        const QStringList lines = log.messages().at(0).text.split(QLatin1Char('\n'));
        // Twenty problems and one closing line. Index 19 is therefore flow 20, the last one shown,
        // and index 20 gives the total of 25, not the number left out.
        QCOMPARE(lines.size(), 21);
        QCOMPARE(lines.at(19), QStringLiteral("流 20 的虚链路 9 不存在"));
        QCOMPARE(lines.at(20), QStringLiteral("…（共 25 项）"));
    }

    void unwritableTarget_data()
    {
        // Both rows block the write by the kind of entry in the way, not by permissions, so they
        // also fail for a user whom permissions do not restrict.
        QTest::addColumn<bool>("folderIsFile");
        QTest::newRow("ResourceXML is a file") << true;
        QTest::newRow("vsk_input.xml is a folder") << false;
    }

    void unwritableTarget()
    {
        QFETCH(bool, folderIsFile);
        TestWorkspace working;
        if (folderIsFile) {
            QFile blocker(QStringLiteral("ResourceXML"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else {
            QVERIFY(QDir().mkpath(QStringLiteral("ResourceXML/vsk_input.xml")));
        }
        Network network({"h1"}, {});
        VLinkFlowLists lists;

        QString reason;
        InputItems written;
        // Has to be registered before the call that logs the message. One registration covers one
        // message, and the test fails if it never arrives, so it is repeated before the second
        // attempt.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^write vsk_input.xml failed: "));
        QVERIFY(!generate_vsk_input(*network.window.getScence(), lists, &reason, &written));
        QVERIFY(!reason.isEmpty());
        QVERIFY(written.hosts.empty());

        MessageRecorder log;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^write vsk_input.xml failed: "));
        // A single node without links, virtual links or flows passes the checks on names, ports
        // and lists, so the refusal here comes from the write itself.
        QVERIFY(!prepareVskInputForPlanning(*network.window.getScence(), lists));
        QCOMPARE(log.texts(),
                 QStringList{QStringLiteral(
                     "vivivu 预处理|无法写入vsk_input.xml文件，请检查ResourceXML文件夹的权限")});
        QCOMPARE(log.messages().at(0).icon, QMessageBox::Warning);
        // The system's reason behind "Show Details...".
        QCOMPARE(log.messages().at(0).details, reason);
    }

    // A user draws two hosts and a switch, composes a virtual link and a flow
    // in the dialogs, and the engine plans what the editor wrote.
    void drawnNetworkIsPlanned()
    {
        TestWorkspace working;
        ShownEditor drawing;
        VLinkFlowLists &lists = drawing.lists;
        VLinkFlowEditor editor(drawing.document, &drawing.window);
        // The test owns both panels. Being declared after the editor, they are destroyed before
        // it.
        std::unique_ptr<VLineTablePanel> vLinePanel(editor.createVLinePanel());
        std::unique_ptr<FlowTablePanel> flowPanel(editor.createFlowPanel());

        // The same points serve for placing the nodes and for drawing the links, so each link
        // starts and ends on a node.
        const QPointF talkerAt(150, 150), switchAt(450, 150), listenerAt(750, 150);
        DiagramItem *talker = drawing.insertNode(DiagramItem::Host, talkerAt);
        DiagramItem *bridge = drawing.insertNode(DiagramItem::Switch, switchAt);
        DiagramItem *listener = drawing.insertNode(DiagramItem::Host, listenerAt);
        QVERIFY(talker && bridge && listener);
        drawing.drawLink(talkerAt, switchAt);
        drawing.drawLink(switchAt, listenerAt);
        QCOMPARE(linksOf(drawing.scene()).size(), 2);
        renameNode(drawing.window, talker, "h1");
        renameNode(drawing.window, bridge, "s1");
        renameNode(drawing.window, listener, "h2");
        // The ports run from 1 to 4 over the two links, so none is empty or used twice on the
        // switch, which would make the preparation refuse the network.
        int port = 1;
        for (Arrow *link : linksOf(drawing.scene())) {
            link->srcPort = QString::number(port++);
            link->dstPort = QString::number(port++);
            link->bandWidth = "1000";
        }
        for (DiagramItem *node : {talker, bridge, listener}) {
            // Ending the address in the node's identifier gives each node a different one.
            node->nodeMac = "02:00:00:00:00:0" + node->nodeId;
            node->mtu = "1500";
            node->bufferNum = "4";
        }
        bridge->portNum = "2";

        QTest::mouseClick(vLinePanel->addButton(), Qt::LeftButton);
        VLineEditorForm *vLineEditor = editor.vLineEditorForm();
        lineEdit(vLineEditor, "lineEdit_VLineId")->setText("1");
        click(vLineEditor, "addVLineButton");
        AddVLineForm *composer = vLineEditor->addVLineForm();
        for (const char *name : {"h1", "s1", "h2"}) {
            click(composer, "addNodeButton");
            pickNode(QLatin1String(name));
            // Deferred deletions otherwise wait for the event loop. Running them here clears away
            // a closed picker before the next round opens and looks up another.
            processDeferredDeletes();
        }
        // The confirmations go from the inside out: the composer hands its path to the virtual
        // link editor, and only then does confirming the editor add the row to the table.
        click(composer, "confirmButton");
        click(vLineEditor, "confirmButton");
        QCOMPARE(vLinePanel->table()->model()->rowCount(), 1);

        QTest::mouseClick(flowPanel->addButton(), Qt::LeftButton);
        FlowEditorForm *flowEditor = editor.flowEditorForm();
        // Virtual link, source and listener are not chosen here but left as the forms offer them.
        // The checks on the plan at the end show that these were h1 as talker and h2 as listener.
        lineEdit(flowEditor, "lineEdit_flowId")->setText("5");
        lineEdit(flowEditor, "lineEdit_flowPeriod")->setText("1000");
        lineEdit(flowEditor, "lineEdit_flowSize")->setText("64");
        lineEdit(flowEditor, "lineEdit_sendWindowLow")->setText("0");
        lineEdit(flowEditor, "lineEdit_sendWindowHigh")->setText("1000");
        click(flowEditor, "addDstButton");
        lineEdit(flowEditor->addDstNodeForm(), "lineEdit_rcvWindowLow")->setText("0");
        lineEdit(flowEditor->addDstNodeForm(), "lineEdit_rcvWindowHigh")->setText("1000");
        click(flowEditor->addDstNodeForm(), "confirmButton");
        click(flowEditor, "confirmButton");
        QCOMPARE(flowPanel->table()->model()->rowCount(), 1);

        MessageRecorder log;
        // Must come before runPlanning, which is given only options and no lists: the written file
        // is what carries the network to the engine.
        QVERIFY(prepareVskInputForPlanning(*drawing.scene(), lists));
        QVERIFY(log.messages().isEmpty());
        const vivivu::PlanningRunResult run
            = vivivu::runPlanning(vivivu::enginePhases(vivivu::PlannerOptions()));
        QCOMPARE(run.outcome.code, 0);

        vivivu::PlanFile plan;
        std::string reason;
        QCOMPARE(
            vivivu::readPlanFile(vivivu::workingPath("OutputXML/vsk_output.xml"), plan, reason), 0);
        // With a single flow of period 1000, the schedule repeats after exactly that period.
        QCOMPARE(plan.schedCycle, 1000);
        // front() on an empty vector is undefined, so the plan must hold an instance before the
        // first one is taken.
        QVERIFY(!plan.instances.empty());
        const vivivu::PlanInstance &instance = plan.instances.front();
        QCOMPARE(instance.flowID, 5);
        // The plan refers to nodes by their numeric identifiers, not by name, so they are compared
        // with the identifiers of the drawn items.
        QCOMPARE(instance.talker.nodeID, talker->nodeId.toInt());
        QCOMPARE(instance.bridges.size(), size_t(1));
        QCOMPARE(instance.bridges.front().nodeID, bridge->nodeId.toInt());
        QCOMPARE(instance.listeners.size(), size_t(1));
        QCOMPARE(instance.listeners.front().nodeID, listener->nodeId.toInt());
        // The switch can pass a frame on only after receiving it, so its sending slot must be
        // later than the talker's.
        QVERIFY(instance.bridges.front().txslotID > instance.talker.txslotID);
    }
};

// Supplies main() with the application object that the windows and dialogs need. The .moc file is
// included below because the class with Q_OBJECT is declared in a source file, not a header.
QTEST_MAIN(TestVskInput)
#include "tst_vskinput.moc"
