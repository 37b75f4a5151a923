// The grid of boxes behind the collision check finds exactly the boxes a look at every box finds,
// whatever the sizes of the boxes and of the query.
#include "output/checks/box_grid.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

SCOPE_STRU Box(double x, double y, double z, double dx, double dy, double dz)
{
    SCOPE_STRU b;
    b.VerifyVertex(f3dPoint(x, y, z));
    b.VerifyVertex(f3dPoint(x + dx, y + dy, z + dz));
    return b;
}

std::vector<int> EveryBoxMeeting(const std::vector<SCOPE_STRU>& boxes, const SCOPE_STRU& q)
{
    std::vector<int> out;
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i) {
        const SCOPE_STRU& b = boxes[static_cast<size_t>(i)];
        if (b.fMinX <= q.fMaxX && b.fMaxX >= q.fMinX && b.fMinY <= q.fMaxY && b.fMaxY >= q.fMinY
            && b.fMinZ <= q.fMaxZ && b.fMaxZ >= q.fMinZ)
            out.push_back(i);
    }
    return out;
}

// Points (bolts), short boxes (plates), long members and a few boxes across the whole tower, queried
// by small boxes, members' boxes and boxes over most of the tower.
TEST(BoxGrid, FindsWhatALookAtEveryBoxFinds)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0, 40000), small(0, 400), longer(0, 9000);
    std::vector<SCOPE_STRU> boxes;
    for (int i = 0; i < 3000; ++i) {
        const double x = at(random), y = at(random), z = at(random);
        switch (i % 4) {
        case 0:
            boxes.push_back(Box(x, y, z, 0, 0, 0));
            break;
        case 1:
            boxes.push_back(Box(x, y, z, small(random), small(random), small(random)));
            break;
        case 2:
            boxes.push_back(Box(x, y, z, longer(random), small(random), longer(random)));
            break;
        default:
            boxes.push_back(i % 100 == 3 ? Box(0, 0, 0, 40000, 40000, 40000) : SCOPE_STRU {});
            break;
        }
    }
    const CBoxGrid grid(boxes);
    std::vector<int> found;
    for (int i = 0; i < 300; ++i) {
        const double x = at(random), y = at(random), z = at(random);
        SCOPE_STRU q;
        switch (i % 3) {
        case 0:
            q = Box(x, y, z, small(random), small(random), small(random));
            break;
        case 1:
            q = Box(x, y, z, longer(random), longer(random), longer(random));
            break;
        default:
            q = Box(x / 4, y / 4, z / 4, 30000, 30000, 30000);
            break;
        }
        grid.Query(q, found);
        EXPECT_EQ(found, EveryBoxMeeting(boxes, q)) << i;
    }
}

TEST(BoxGrid, AnEmptyQueryOrGridFindsNothing)
{
    const std::vector<SCOPE_STRU> none;
    const CBoxGrid empty(none);
    std::vector<int> found { 1 };
    empty.Query(Box(0, 0, 0, 10, 10, 10), found);
    EXPECT_TRUE(found.empty());
    const std::vector<SCOPE_STRU> one { Box(0, 0, 0, 10, 10, 10) };
    const CBoxGrid grid(one);
    grid.Query(SCOPE_STRU {}, found);
    EXPECT_TRUE(found.empty());
    grid.Query(Box(10, 10, 10, 0, 0, 0), found);
    EXPECT_EQ(found, std::vector<int> { 0 });
}

} // namespace
