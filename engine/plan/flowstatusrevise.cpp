#include "plan/flowstatusrevise.h"

#include <algorithm>
#include <limits>

namespace vivivu {

namespace {

// Window arithmetic runs in 64 bits. A bound beyond the 32-bit slot numbers
// is held at the nearest one: such a window lies past every slot (a start
// above the largest slot, an end below the smallest), and whatever slot a hop
// then gets there fails the plan check, which sees a frame that cannot move
// on from it.
int32_t i32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(
        value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int32_t max3(int32_t a, int32_t b, int32_t c)
{
    return std::max(a, std::max(b, c));
}

int32_t min3(int32_t a, int32_t b, int32_t c)
{
    return std::min(a, std::min(b, c));
}

// Bridges first .. n-1 follow a hop fixed or narrowed before them; `k` counts
// the bridges after each one.
void narrowFollowingBridges(DataPath &path, size_t first, int64_t B)
{
    const int64_t n = int64_t(path.bridges.size());
    const SlotWindow &rx = path.rxWin;
    for (size_t i = first; i < path.bridges.size(); ++i) {
        const int64_t k = n - 1 - int64_t(i);
        const SlotWindow previous = path.bridges[i - 1].win;
        SlotWindow &win = path.bridges[i].win;
        win.start = max3(i32(int64_t(previous.start) + 1), win.start, i32(rx.start - B * k));
        win.end = min3(i32(previous.end + B), win.end, i32(rx.end - k));
    }
}

void reviseFromTalker(DataPath &path, int64_t B)
{
    const int64_t a = path.txSlot;
    const int64_t n = int64_t(path.bridges.size());
    SlotWindow &rx = path.rxWin;
    const SlotWindow &tx = path.txWin;
    rx.start = std::max(i32(a + n), rx.start);
    rx.end = std::min(i32(a + B * n), rx.end);
    if (path.bridges.empty())
        return;
    SlotWindow &first = path.bridges.front().win;
    first.start = max3(i32(int64_t(tx.start) + 1), first.start, i32(rx.start - B * (n - 1)));
    first.end = min3(i32(tx.end + B), first.end, i32(rx.end - (n - 1)));
    narrowFollowingBridges(path, 1, B);
}

void reviseFromBridge(DataPath &path, size_t j, int64_t B)
{
    const int64_t a = path.bridges[j].txSlot;
    const int64_t n = int64_t(path.bridges.size());
    const int64_t m = n - int64_t(j) - 1;
    const int64_t before = int64_t(j);
    SlotWindow &tx = path.txWin;
    SlotWindow &rx = path.rxWin;

    tx.start = std::max(i32(a - B * (before + 1)), tx.start);
    tx.end = std::min(i32(a - (before + 1)), tx.end);
    for (size_t i = 0; i < j; ++i) {
        const int64_t d = before - int64_t(i); // hops from this bridge to the resolved one
        SlotWindow &win = path.bridges[i].win;
        if (i == 0) {
            win.start = max3(i32(a - B * d), win.start, i32(int64_t(tx.start) + 1));
            win.end = min3(i32(a - d), win.end, i32(tx.end + B));
        } else {
            const SlotWindow previous = path.bridges[i - 1].win;
            win.start = max3(i32(int64_t(previous.start) + 1), win.start, i32(a - B * d));
            win.end = min3(i32(previous.end + B), win.end, i32(a - d));
        }
    }

    rx.start = std::max(i32(a + m), rx.start);
    rx.end = std::min(i32(a + B * m), rx.end);
    if (m == 0)
        return;
    SlotWindow &next = path.bridges[j + 1].win;
    next.start = max3(i32(a + 1), next.start, i32(rx.start - B * (m - 1)));
    next.end = min3(i32(a + B), next.end, i32(rx.end - (m - 1)));
    narrowFollowingBridges(path, j + 2, B);
}

} // namespace

void reviseWindows(TTStreamInstance &instance, uint16_t node, uint16_t outport, uint16_t B)
{
    for (DataPath &path : instance.paths) {
        if (path.talkerID == node && path.outport == outport) {
            reviseFromTalker(path, B);
            continue;
        }
        for (size_t j = 0; j < path.bridges.size(); ++j) {
            if (path.bridges[j].nodeID == node && path.bridges[j].outport == outport) {
                reviseFromBridge(path, j, B);
                break;
            }
        }
    }
}

void finalizeSlots(std::vector<TTStreamInstance> &instances)
{
    for (TTStreamInstance &instance : instances) {
        for (DataPath &path : instance.paths) {
            path.txSlot = path.txWin.start;
            int32_t previous = path.txWin.start;
            for (BridgeHop &bridge : path.bridges) {
                bridge.rxSlot = previous;
                bridge.txSlot = bridge.win.start;
                previous = bridge.win.start;
            }
            path.rxSlot = path.rxWin.start;
        }
    }
}

} // namespace vivivu
