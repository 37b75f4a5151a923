// A joint designed with its mirror copies where only some of them can be made, as a user designs
// it through the main frame: File New with the body wizard, the legs' top pieces given their middle
// nodes with 角钢等分点 (all four legs), the two front legs broken there with 打断角钢, and 角钢接头
// at the front left middle node with every dialog as offered, 对称信息 left at "4.XYZ对称".
#include "design/joint/joint_designer.h"
#include "dialogs/joint/joint_design_dlgs.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/joint/joint.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "tower_design_frame.h"

#include <array>
#include <string>
#include <vector>

using namespace frametest;

namespace joint_mirror {

constexpr uint32_t kFrontView = 32782, kSplitJg = 335, kJoint = 32914;

const std::vector<std::array<double, 3>> kLevels { { 0, 1200, 1200 }, { 3000, 1800, 1800 },
    { 6000, 2400, 2400 } };

class JointMirrorFrame : public TowerDesignFrame {
protected:
    JointMirrorFrame() : TowerDesignFrame(true) { }
    // The middle of the leg's top piece at (sx, sy).
    CNode* MiddleAt(double sx, double sy)
    {
        const auto& [z0, x0, y0] = kLevels[0];
        const auto& [z1, x1, y1] = kLevels[1];
        return NodeNear(*Tower(), sx * (x0 + x1) / 4, sy * (y0 + y1) / 4, (z0 + z1) / 2);
    }
    void MakeTower()
    {
        ASSERT_NO_FATAL_FAILURE(NewBodyByWizard(kLevels));
        ASSERT_NO_FATAL_FAILURE(Show(kFrontView));
        const auto& [z1, x1, y1] = kLevels[1];
        ASSERT_NO_FATAL_FAILURE(DivideInTwo(LegPiece(NodeNear(*Tower(), x1 / 2, y1 / 2, z1), true), 4));
        // 打断角钢 on each front leg's top piece at its middle.
        for (double sx : { -1.0, 1.0 }) {
            CNode* middle = MiddleAt(sx, 1);
            ASSERT_NE(middle, nullptr);
            CJgPart* piece = Tower()->Jg.FromHandle(middle->fatherJgHandle);
            ASSERT_NE(piece, nullptr);
            ASSERT_TRUE(Frame()->OnCommand(kSplitJg));
            Pick(piece);
            Pick(middle);
            view->OnKeyDown(27);
            ASSERT_NE(LegPiece(middle, true), nullptr);
            ASSERT_NE(LegPiece(middle, false), nullptr);
        }
    }
};

// Of the three copies only the one across x, on the front right leg, has base angles; the copies
// onto the back legs, whose top pieces are whole, cannot be made. The refusal of those took the
// joint at the picked node back and left the front right copy alone, the picked leg in two pieces,
// one without a hole. Now the joint stands at the picked node with its copy on the right, and each
// copy not made is named.
TEST_F(JointMirrorFrame, JointAtThePickedNodeAndEachCopyNotMadeNamed)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    CNode* picked = MiddleAt(-1, 1);
    CJgPart* upper = LegPiece(picked, true);
    CJgPart* lower = LegPiece(picked, false);
    offered->messages.clear();
    ASSERT_TRUE(Frame()->OnCommand(kJoint));
    Pick(picked);
    Pick(upper);
    Pick(lower);
    view->OnKeyDown(27);
    std::string said;
    for (const CString& m : offered->messages)
        said += std::string(m.GetString()) + "\n";
    EXPECT_TRUE(offered->Said("接头设计成功!")) << said;
    std::vector<uint32_t> jointNodes;
    for (CJoint& joint : Tower()->Joint)
        jointNodes.push_back(joint.baseNodeHandle);
    ASSERT_EQ(jointNodes.size(), 2u) << said;
    EXPECT_EQ(jointNodes[0], picked->handle);
    EXPECT_EQ(jointNodes[1], MiddleAt(1, 1)->handle);
    for (double sx : { -1.0, 1.0 }) {
        CString named;
        named.Format("父接头的基准角钢不对称,接头不能对称到0X%X节点!", MiddleAt(sx, -1)->handle);
        EXPECT_TRUE(offered->Said(named.GetString())) << said;
    }
    // Both pieces of the picked leg hold the joint's bolts.
    for (CJgPart* piece : { upper, lower }) {
        ASSERT_NE(piece->GetLsRefList(), nullptr);
        EXPECT_GT(piece->GetLsRefList()->GetLsCount(), 0) << std::hex << piece->handle;
    }
    ExpectFitsADetailer("after the joint");
    for (const CString& finding : AngleBoltCheckFindings(*Tower()))
        ADD_FAILURE() << "角钢螺栓合法性校核: " << finding.GetString();
}

} // namespace joint_mirror
