/*
 * Sorts the windows by start, then compares direct neighbours.
 */
#include "plan/conflictdegree.h"

#include <algorithm>

namespace vivivu {

uint32_t countOverlaps(std::vector<SlotWindow> &windows)
{
    if (windows.size() < 2)
        return 0;
    std::stable_sort(windows.begin(), windows.end(), [](const SlotWindow &a, const SlotWindow &b) {
        return a.start < b.start;
    });
    uint32_t count = 0;
    for (size_t i = 0; i + 1 < windows.size(); ++i) {
        // Ends are inclusive. Sorted [1,9], [2,3], [4,5] count 1: 2 <= 9, but 4 is compared with
        // 3, not 9.
        if (windows[i + 1].start <= windows[i].end)
            ++count;
    }
    return count;
}

} // namespace vivivu
