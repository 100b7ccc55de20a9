/*
 * Fills a list view with one tile per flow and slot of the selected port, and writes the header
 * line above it. The tile texts are put together here and stored in the items under ItemDataRole,
 * with the colour under FlowColorRole, for the delegate to paint. Each call of showPortFlows()
 * starts from clear(), so tiles of an earlier port never mix with the new ones.
 */
#include "flowlistwindow.h"

#include "flowcolorpalette.h"
#include "itemdata.h"
#include "itemdelegate.h"
#include "ui_flowlistwindow.h"

namespace {
const QString NothingSelectedText = QStringLiteral("未选择节点或端口");
} // namespace

FlowListWindow::FlowListWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::FlowListWindow>())
    , delegate(new ItemDelegate(this))
{
    registerItemData();
    ui->setupUi(this);
    // The view does not take ownership of the delegate; the window does, as its parent.
    ui->listView->setItemDelegate(delegate);
    ui->listView->setModel(&itemModel);
    // Tiles show the mouse over them; not every style turns hover on for views.
    ui->listView->viewport()->setAttribute(Qt::WA_Hover);
}

FlowListWindow::~FlowListWindow()
{
    // The view goes with the window's children, after the model; let it forget
    // the model first.
    ui->listView->setModel(nullptr);
}

void FlowListWindow::showPortFlows(const NodeInfo_Xml &slotMap,
                                   int node,
                                   const QString &nodeName,
                                   int port,
                                   int direction,
                                   const std::map<int32_t, int64_t> &flowLatencies)
{
    clear();
    ui->portHeaderLabel->setText(QStringLiteral("节点 %1 端口 %2 的消息")
                                     .arg(nodeName.isEmpty() ? QString::number(node) : nodeName)
                                     .arg(port));
    // value() returns an empty FlowSlots for a port the map lacks, so the loop adds no tiles and
    // just the header changes.
    const FlowSlots flows = portsOf(slotMap, node).value(port);
    // Any direction other than Receive is worded as sending.
    const QString slotText = direction == Receive ? QStringLiteral("接收时隙编号: %1")
                                                  : QStringLiteral("发送时隙编号: %1");
    QList<QStandardItem *> tiles;
    for (auto flow = flows.cbegin(); flow != flows.cend(); ++flow) {
        const QColor color = flowColor(flow.key());
        const auto latency = flowLatencies.find(flow.key());
        const QString latencyText = QStringLiteral("最大时延: %1")
                                        .arg(latency == flowLatencies.end()
                                                 ? QStringLiteral("无")
                                                 : QStringLiteral("%1us").arg(latency->second));
        // Numbers the slots within one flow and restarts for the next: flow 7 with slots 3 and 9
        // gives the tiles 7-0 and 7-1.
        int position = 0;
        for (const int slot : flow.value()) {
            // Owned by nobody until appendRows() below hands the tiles to the model, which deletes
            // them when clear() removes the rows.
            auto *tile = new QStandardItem;
            tile->setData(color, FlowColorRole);
            tile->setData(QVariant::fromValue(
                              ItemData{QStringLiteral("流id %1-%2").arg(flow.key()).arg(position),
                                       slotText.arg(slot),
                                       latencyText}),
                          ItemDataRole);
            tiles.append(tile);
            ++position;
        }
    }
    // One insertion for all tiles, so that the view lays them out once.
    if (!tiles.isEmpty())
        itemModel.invisibleRootItem()->appendRows(tiles);
}

void FlowListWindow::clear()
{
    // On an empty model the count is 0 and nothing is removed, so clearing twice does no harm.
    itemModel.removeRows(0, itemModel.rowCount());
    ui->portHeaderLabel->setText(NothingSelectedText);
}

QString FlowListWindow::headerText() const
{
    return ui->portHeaderLabel->text();
}
