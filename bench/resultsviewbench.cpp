#include "resultsviewbench.h"

#include "flowcolorpalette.h"
#include "flowlistwindow.h"
#include "planmodel.h"
#include "resultview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QListWidget>
#include <QProgressBar>
#include <QSplitter>
#include <QTableWidget>

#include <algorithm>
#include <vector>

namespace {

constexpr int Ports = 8;
constexpr int SlotsPerFlow = 10;
constexpr int Rounds = 5;
const QSize ViewSize(1400, 800);
// The reference table lays out a widget header item per slot, which takes it
// seconds and gigabytes for a long cycle.
constexpr int MostReferenceSlots = 100000;

// Two nodes, each with `cells` used cells spread evenly over the ports and over
// the cycle, ten slots per flow, every flow on one port only.
PlanModel busyPlan(int slotCount, int cells)
{
    PlanModel model;
    model.slotLen = 200;
    model.schedCycle = slotCount * model.slotLen;
    model.slotCount = slotCount;
    const int perPort = cells / Ports;
    // The distance between used slots of a port: 5000 slots and 20000 cells give 2500 cells per
    // port and a stride of 2. `cells` must be at least Ports, or perPort is 0 and this divides by
    // zero.
    const int stride = std::max(1, slotCount / perPort);
    int flow = 0;
    for (int node : {11, 12}) {
        model.inputNodeNames.insert(node, qMakePair(false, QStringLiteral("s%1").arg(node)));
        for (int port = 1; port <= Ports; ++port) {
            for (int k = 0; k < perPort; ++k) {
                // k restarts at 0 on every port, so each port opens with a new flow and no flow
                // spans two ports. The counter runs on across the nodes, so they have no flow in
                // common either.
                if (k % SlotsPerFlow == 0)
                    ++flow;
                // With a stride above 1, neighbouring ports start at different offsets: at a
                // stride of 6, port 1 uses slots 1, 7, 13 and port 2 uses 2, 8, 14. A port's slots
                // stay distinct as long as perPort does not exceed slotCount.
                const int slot = (k * stride + port % stride) % slotCount;
                generateNodesInfo(model.sendSlotMap, node, port, flow, slot);
            }
        }
    }
    return model;
}

// The first pass delivers what is already queued, such as layout requests. repaint() then paints
// at once instead of queueing an update, and the second pass handles events the painting has
// posted.
void settle(QWidget &widget)
{
    QCoreApplication::processEvents();
    widget.repaint();
    QCoreApplication::processEvents();
}

// The kernel's record of the process's largest resident size starts again from
// its current size, so that each case reports its own peak.
void resetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

// The largest resident size since the last reset, in megabytes; 0 where the
// kernel does not tell.
double peakMemoryMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

// Sorts its own copy, so the caller's round order survives. The list must not be empty; an even
// count gives the mean of the two middle values.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Both vectors need one entry per round, since report() pairs them by index.
struct Timings
{
    std::vector<double> first;
    std::vector<double> later;

    void report(const ViewBenchReport &out, const QString &name) const
    {
        // Each round counts with the slower of its two selections.
        std::vector<double> rounds;
        for (size_t round = 0; round < first.size(); ++round)
            rounds.push_back(std::max(first[round], later[round]));
        // This can exceed both medians below: first 5, 9, 5 and later 7, 4, 8 give rounds 7, 9, 8
        // and so 8, against 5 and 7.
        out(name, median(rounds));
        out(name + QStringLiteral("-first"), median(first));
        out(name + QStringLiteral("-later"), median(later));
    }
};

// The result dock's content as the program builds it.
Timings measureResultView(const PlanModel &full)
{
    // The view gets this object once and the loop changes the plan by assigning to it, so it is
    // declared first and outlives the view.
    PlanModel model;
    ResultView view(model);
    view.resize(ViewSize);
    view.show();
    auto *nodes = view.findChild<QListWidget *>(QStringLiteral("nodeInfoWidget"));
    Timings timings;
    QElapsedTimer timer;
    for (int round = 0; round < Rounds; ++round) {
        // The plan is read afresh: an empty plan in between drops the columns.
        model = PlanModel();
        view.updateNodeInfo();
        settle(view);
        // Assigned before the timer starts, so that handing over the plan is not counted.
        model = full;
        timer.start();
        view.updateNodeInfo();
        settle(view);
        timings.first.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        nodes->setCurrentRow(1);
        settle(view);
        timings.later.push_back(timer.nsecsElapsed() / 1e6);
    }
    return timings;
}

// A control table that puts a progress bar widget into every used cell and, for
// every node, clears itself, sets its style sheet and its header labels again:
// the straightforward table the drawn bars replace, kept to measure against.
class CellWidgetTable : public QTableWidget
{
public:
    void showNode(const PortFlows &ports, int slotCount)
    {
        clear();
        // clear() keeps the row count, but the loop below inserts from row 0, so the old rows have
        // to go here.
        setRowCount(0);
        // Column 0 holds the port name, which puts slot s in column s + 1.
        setColumnCount(slotCount + 1);
        setStyleSheet(QStringLiteral("QTableWidget::item{padding:0px;}"));
        QStringList labels{QStringLiteral("端口号")};
        for (int slot = 0; slot < slotCount; ++slot)
            labels.append(QStringLiteral("时隙%1").arg(slot));
        setHorizontalHeaderLabels(labels);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        verticalHeader()->hide();
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        int row = 0;
        for (auto port = ports.cbegin(); port != ports.cend(); ++port, ++row) {
            insertRow(row);
            auto *item = new QTableWidgetItem(QStringLiteral("端口%1").arg(port.key()));
            item->setTextAlignment(Qt::AlignCenter);
            setItem(row, 0, item);
            for (auto flow = port.value().cbegin(); flow != port.value().cend(); ++flow) {
                for (const int slot : flow.value()) {
                    if (slot >= slotCount)
                        continue;
                    auto *bar = new QProgressBar;
                    bar->setRange(0, 100);
                    bar->setValue(25);
                    bar->setTextVisible(false);
                    bar->setStyleSheet(
                        QStringLiteral("QProgressBar{background:#ffffff;border-width:0px;"
                                       "border-radius:0px;text-align:center;}QProgressBar::"
                                       "chunk{border-radius:0px;}QProgressBar{color:#0a0a0a;}"
                                       "QProgressBar::chunk{background:%1;}")
                            .arg(flowColor(flow.key()).name()));
                    // The table takes ownership of the bar, so nothing here deletes it.
                    setCellWidget(row, slot + 1, bar);
                }
            }
        }
        setCurrentCell(0, 0);
    }
};

Timings measureCellWidgets(const PlanModel &full)
{
    QSplitter page(Qt::Vertical);
    auto *table = new CellWidgetTable;
    auto *flows = new FlowListWindow;
    page.addWidget(table);
    page.addWidget(flows);
    page.resize(ViewSize);
    page.show();
    const auto select = [&](int node) {
        const PortFlows ports = full.sendSlotMap.value(node);
        table->showNode(ports, full.slotCount);
        flows->showPortFlows(
            full.sendSlotMap, node, QString(), ports.firstKey(), FlowListWindow::Send, {});
        settle(page);
    };
    Timings timings;
    QElapsedTimer timer;
    for (int round = 0; round < Rounds; ++round) {
        table->clear();
        table->setRowCount(0);
        table->setColumnCount(0);
        settle(page);
        timer.start();
        select(11);
        timings.first.push_back(timer.nsecsElapsed() / 1e6);
        timer.start();
        select(12);
        timings.later.push_back(timer.nsecsElapsed() / 1e6);
    }
    return timings;
}

} // namespace

void runResultsViewBenchmarks(const ViewBenchReport &report, bool cellWidgetReference)
{
    fillFlowColorPalette();
    const struct
    {
        const char *name;
        int slotCount;
        int cells;
    } cases[] = {
        {"select-node-640x2000", 640, 2000},
        {"select-node-5000x6000", 5000, 6000},
        {"select-node-5000x20000", 5000, 20000},
        {"select-node-50000x20000", 50000, 20000},
        {"select-node-100000x20000", 100000, 20000},
        {"select-node-21474836x20000", 21474836, 20000},
        // A cycle the engine plans at once: 10,000,000 slots of 1 us.
        {"select-node-10000000x20000", 10000000, 20000},
    };
    for (const auto &c : cases) {
        const PlanModel plan = busyPlan(c.slotCount, c.cells);
        const QString name = QString::fromLatin1(c.name);
        resetPeakMemory();
        measureResultView(plan).report(report, name);
        report(name + QStringLiteral("-peak-MB"), peakMemoryMegabytes());
        if (cellWidgetReference && c.slotCount <= MostReferenceSlots)
            measureCellWidgets(plan).report(report, name + QStringLiteral("-cellwidgets"));
    }
}
