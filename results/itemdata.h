#pragma once

// One tile of a flow list: the flow with the position of the slot among the
// flow's slots on the port, the slot, and the flow's worst latency. Stored in the tile's item under
// ItemDataRole, with the flow's colour under FlowColorRole.

#include <QMetaType>
#include <QString>

struct ItemData
{
    QString flowLabel;    // "流id <flow>-<position>"
    QString slotLabel;    // "发送时隙编号: <slot>" or "接收时隙编号: <slot>"
    QString latencyLabel; // "最大时延: <us>us", or "最大时延: 无"
};

Q_DECLARE_METATYPE(ItemData)

inline constexpr int FlowColorRole = Qt::UserRole;
inline constexpr int ItemDataRole = Qt::UserRole + 1;

// Registers ItemData under its name; calling it again does nothing more.
void registerItemData();
