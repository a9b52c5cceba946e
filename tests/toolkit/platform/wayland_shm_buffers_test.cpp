// What a shared-memory buffer still lacks of the newest picture once parts of it were drawn anew:
// the stale rectangle minus every drawn one, in pieces that cover exactly the rest (none twice, no
// drawn pixel, nothing left out).
#include <gtest/gtest.h>

#include <vector>

#include "toolkit/platform/wayland_shm_buffers.h"

namespace {

using toolkit::platform::Uncovered;

// How many pieces hold each pixel of a 20 x 20 field.
std::vector<int> Coverage(const std::vector<CRect>& pieces)
{
    std::vector<int> count(20 * 20, 0);
    for (const CRect& p : pieces)
        for (int y = p.top; y < p.bottom; ++y)
            for (int x = p.left; x < p.right; ++x)
                ++count[static_cast<std::size_t>(y) * 20 + x];
    return count;
}

TEST(WaylandShmBuffers, TheStalePartsLeftAreExactlyTheUndrawnOnes)
{
    struct Case {
        const char* name;
        CRect stale;
        std::vector<CRect> drawn;
    };
    const std::vector<Case> cases = {
        {"nothing drawn", CRect(2, 3, 12, 9), {}},
        {"drawn over all of it", CRect(2, 3, 12, 9), {CRect(0, 0, 20, 20)}},
        {"the same place drawn again", CRect(2, 3, 12, 9), {CRect(2, 3, 12, 9)}},
        {"drawn elsewhere", CRect(2, 3, 12, 9), {CRect(14, 14, 18, 18)}},
        {"a hole in the middle", CRect(2, 3, 12, 9), {CRect(5, 5, 8, 7)}},
        {"a band across", CRect(2, 3, 12, 9), {CRect(0, 4, 20, 6)}},
        {"a corner", CRect(2, 3, 12, 9), {CRect(10, 0, 20, 5)}},
        {"two drawn parts overlapping", CRect(0, 0, 20, 20), {CRect(2, 2, 10, 10), CRect(6, 6, 15, 12)}},
        {"three drawn parts", CRect(1, 1, 19, 19), {CRect(0, 0, 5, 20), CRect(15, 0, 20, 20), CRect(5, 8, 15, 9)}},
        {"no stale part", CRect(), {CRect(1, 1, 4, 4)}},
    };
    for (const Case& c : cases) {
        const std::vector<int> count = Coverage(Uncovered(c.stale, c.drawn));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                const CPoint at(x, y);
                bool drawn = false;
                for (const CRect& d : c.drawn)
                    drawn = drawn || d.PtInRect(at);
                const int expected = c.stale.PtInRect(at) && !drawn ? 1 : 0;
                ASSERT_EQ(count[static_cast<std::size_t>(y) * 20 + x], expected) << c.name << " at " << x << "," << y;
            }
    }
}

} // namespace
