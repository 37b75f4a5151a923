// 连接塔材 with a symmetry where one end of the member has a mirror node and the other has none, as
// a user links it through the main frame on a tower made by File New with the body wizard: the
// legs' top pieces given their middle nodes with 角钢等分点 on all four legs, the front horizontal its
// middle node on the front alone.
#include "designcmd/tower_design_frame.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"

#include <array>
#include <string>
#include <vector>

using namespace frametest;

namespace link_mirror_ends {

constexpr uint32_t kFrontView = 32782;

const std::vector<std::array<double, 3>> kLevels { { 0, 1200, 1200 }, { 3000, 1800, 1800 },
    { 6000, 2400, 2400 } };

class LinkMirrorEndsFrame : public TowerDesignFrame {
protected:
    LinkMirrorEndsFrame() : TowerDesignFrame(false) { }
    CNode* CornerAt(int level, double sx, double sy)
    {
        const auto& [z, x, y] = kLevels[level];
        return NodeNear(*Tower(), sx * x / 2, sy * y / 2, z);
    }
};

// A secondary from the front left leg's middle to the front horizontal's middle, copied across y
// onto the back face: the leg's middle has its mirror on the back leg, the horizontal's middle has
// none and lies off the plane of the symmetry. The copy was joined from the back leg's middle to the
// front horizontal's middle, across the tower, without a word. Now it is not made, and the end
// without a mirror is named; the member itself stays.
TEST_F(LinkMirrorEndsFrame, ACopyWhoseEndHasNoMirrorIsNotMadeAndNamed)
{
    ASSERT_NO_FATAL_FAILURE(NewBodyByWizard(kLevels));
    ASSERT_NO_FATAL_FAILURE(Show(kFrontView));
    ASSERT_NO_FATAL_FAILURE(DivideInTwo(LegPiece(CornerAt(1, 1, 1), true), 4));
    ASSERT_NO_FATAL_FAILURE(LinkMember(CornerAt(1, -1, 1), CornerAt(1, 1, 1), 3, "50X5", "16", 2, 2, 0));
    ASSERT_NO_FATAL_FAILURE(DivideInTwo(AngleBetween(CornerAt(1, -1, 1), CornerAt(1, 1, 1)), 0));
    const auto& [z0, x0, y0] = kLevels[0];
    const auto& [z1, x1, y1] = kLevels[1];
    CNode* apex = NodeNear(*Tower(), 0, y1 / 2, z1);
    CNode* middle = NodeNear(*Tower(), -(x0 + x1) / 4, (y0 + y1) / 4, (z0 + z1) / 2);
    CNode* backMiddle = NodeNear(*Tower(), -(x0 + x1) / 4, -(y0 + y1) / 4, (z0 + z1) / 2);
    ASSERT_TRUE(apex && middle && backMiddle);
    const int angles = Tower()->Jg.GetNodeNum();

    offered->messages.clear();
    ASSERT_NO_FATAL_FAILURE(LinkMember(middle, apex, 2, "45X4", "16", 1, 1, 2));
    EXPECT_EQ(Tower()->Jg.GetNodeNum(), angles + 1);
    for (CJgPart& jg : Tower()->Jg)
        EXPECT_FALSE(jg.startNode == backMiddle || jg.endNode == backMiddle) << std::hex << jg.handle;
    std::string said;
    for (const CString& m : offered->messages)
        said += std::string(m.GetString()) + "\n";
    CString named;
    named.Format("的终端节点0X%X没有X轴对称节点,不能对称", apex->handle);
    EXPECT_TRUE(offered->Said(named.GetString())) << said;
    EXPECT_TRUE(offered->Said("此工况不能这样的对称，对称失败")) << said;
}

} // namespace link_mirror_ends
