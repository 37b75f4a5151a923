// Single-bolt ends of light secondaries on a narrow tower, designed as a user designs them through
// the main frame: File New with the body wizard, the legs' top pieces and the front horizontal
// given their middle nodes with 角钢等分点, and a triangle of L45X4 secondaries with one M16 at each
// end from the legs' middles to the horizontal's middle, copied onto the back face. Each end
// designed keeps the bolt table's end distance; each end passed over is named with its reason.
#include "design/plate/single_ls_end.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "tower_design_frame.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

using namespace frametest;

namespace single_bolt_triangle {

constexpr uint32_t kFrontView = 32782;

// Levels from the top down as (z, width across x, width across y): square and straight.
const std::vector<std::array<double, 3>> kLevels { { 0, 1200, 1200 }, { 3000, 1800, 1800 },
    { 6000, 2400, 2400 } };

class SingleBoltTriangleFrame : public TowerDesignFrame {
protected:
    SingleBoltTriangleFrame() : TowerDesignFrame(true) { }
    CNode* CornerAt(int level, double sx, double sy)
    {
        const auto& [z, x, y] = kLevels[level];
        return NodeNear(*Tower(), sx * x / 2, sy * y / 2, z);
    }
    // The tower; the secondaries of the front face are left and right, those of the back face
    // their copies.
    void MakeTower()
    {
        ASSERT_NO_FATAL_FAILURE(NewBodyByWizard(kLevels));
        ASSERT_NO_FATAL_FAILURE(Show(kFrontView));
        ASSERT_NO_FATAL_FAILURE(DivideInTwo(LegPiece(CornerAt(1, 1, 1), true), 4));
        ASSERT_NO_FATAL_FAILURE(LinkMember(CornerAt(1, -1, 1), CornerAt(1, 1, 1), 3, "50X5", "16", 2, 2, 2));
        horizontal = AngleBetween(CornerAt(1, -1, 1), CornerAt(1, 1, 1));
        ASSERT_NO_FATAL_FAILURE(DivideInTwo(horizontal, 2));
        const auto& [z0, x0, y0] = kLevels[0];
        const auto& [z1, x1, y1] = kLevels[1];
        apex = NodeNear(*Tower(), 0, y1 / 2, z1);
        ASSERT_NE(apex, nullptr);
        ASSERT_EQ(apex->fatherJgHandle, horizontal->handle);
        for (double sx : { -1.0, 1.0 }) {
            CNode* middle = NodeNear(*Tower(), sx * (x0 + x1) / 4, (y0 + y1) / 4, (z0 + z1) / 2);
            ASSERT_NE(middle, nullptr);
            ASSERT_NO_FATAL_FAILURE(LinkMember(middle, apex, 2, "45X4", "16", 1, 1, 2));
            secondaries.push_back(AngleBetween(middle, apex));
        }
        for (CJgPart& jg : Tower()->Jg)
            if (jg.startLink.lsCount == 1 && jg.endLink.lsCount == 1)
                ++singleBoltMembers;
        ASSERT_EQ(singleBoltMembers, 4);
    }
    // Every single-bolt connection's bolt keeps the table's end distance on the member it joins,
    // the tower passes the detailer's check and 角钢螺栓合法性校核 finds nothing.
    void ExpectEndsAtTheTablesEndDistance(const char* when)
    {
        LsSpace m16 {};
        ASSERT_TRUE(GetLsSpace(m16, 16));
        for (CPlankPart& record : Tower()->Plank) {
            if (record.designType != 6)
                continue;
            for (CLsRef& ref : *record.lsRefList) {
                CLsPart* bolt = ref.GetLsPtr();
                CJgPart* member = Tower()->Jg.FromHandle(bolt->PosDesign().datumJg2Handle);
                ASSERT_NE(member, nullptr);
                // Where its position design puts it, as the NC data and every recalculation do.
                const f3dPoint stored = bolt->basePos;
                bolt->CalBasePos();
                const f3dPoint at = bolt->basePos;
                bolt->SetBasePoint(stored);
                f3dPoint axis = member->GetEndPos() - member->GetStartPos();
                const double length = axis.mod();
                axis = axis * (1 / length);
                const double along = (at - member->GetStartPos()) * axis;
                const double fromEnd = std::min(along + member->startOddment, length + member->endOddment - along);
                EXPECT_GE(fromEnd, m16.endSpace - 0.05) << "bolt 0x" << std::hex << bolt->handle << " " << when;
            }
        }
        ExpectFitsADetailer(when);
        for (const CString& finding : AngleBoltCheckFindings(*Tower()))
            ADD_FAILURE() << "角钢螺栓合法性校核 " << when << ": " << finding.GetString();
    }

    CJgPart* horizontal = nullptr;
    CNode* apex = nullptr;
    std::vector<CJgPart*> secondaries;
    int singleBoltMembers = 0;
};

// 所有单塔材端点, answered Yes: the secondaries' ends at the legs' middles are designed at the table's
// end distance (their bolts stood 24.4 mm from the ends where M16 asks 25), and the two ends that
// meet at each horizontal's middle in one face, which a single bolt each would lay into each other,
// are named with the reason in the closing message with the count designed (the command said
// nothing at all).
TEST_F(SingleBoltTriangleFrame, EveryEndDesignedAtTheEndDistanceOrNamed)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    offered->messages.clear();
    offered->rules = { { "你真的要设计所有的塔材端点单螺栓连接吗?", IDYES } };
    ASSERT_TRUE(Frame()->OnCommand(kDesignAllSingleLsEndsCommand));
    offered->rules.clear();
    int records = 0;
    for (CPlankPart& plate : Tower()->Plank)
        records += plate.designType == 6;
    EXPECT_EQ(records, 4);
    ASSERT_FALSE(offered->messages.empty());
    const CString summary = offered->messages.back();
    EXPECT_EQ(summary.Find("共设计4个单螺栓连接"), 0) << summary.GetString();
    // The ends at the horizontals' middles (x = 0), front and back.
    int named = 0;
    for (CJgPart& jg : Tower()->Jg) {
        if (jg.startLink.lsCount != 1 || jg.endLink.lsCount != 1)
            continue;
        CNode* node = std::fabs(jg.startNode->pos.x) < 1 ? jg.startNode : jg.endNode;
        CJgPart* other = nullptr;
        for (CJgPart& o : Tower()->Jg)
            if (&o != &jg && o.startLink.lsCount == 1 && (o.startNode == node || o.endNode == node))
                other = &o;
        ASSERT_NE(other, nullptr);
        CString line;
        line.Format("0X%X角钢%s(节点0X%X):与0X%X角钢在同一面端接于此节点,需设计节点板", jg.handle,
            jg.startNode == node ? "始端" : "终端", node->handle, other->handle);
        EXPECT_GE(summary.Find(line), 0) << summary.GetString() << "\n" << line.GetString();
        ++named;
    }
    EXPECT_EQ(named, 4);
    ExpectEndsAtTheTablesEndDistance("after 所有单塔材端点");
}

// 单塔材端点 picked at the horizontal's middle for both secondaries: the first is designed, the second
// is refused in words that say a single-bolt connection is there (it said a node plate was), and
// the model keeps the first.
TEST_F(SingleBoltTriangleFrame, TheSecondEndAtOneNodeIsRefusedNamingTheSingleBolt)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    ASSERT_EQ(secondaries.size(), 2u);
    offered->messages.clear();
    ASSERT_TRUE(Frame()->OnCommand(kDesignSingleLsEndCommand));
    Pick(apex);
    Pick(secondaries[0]);
    view->OnKeyDown(27);
    ASSERT_FALSE(offered->messages.empty());
    EXPECT_EQ(offered->messages.back(), CString("设计完毕"));
    const int bolts = Tower()->Ls.GetNodeNum();
    offered->messages.clear();
    ASSERT_TRUE(Frame()->OnCommand(kDesignSingleLsEndCommand));
    Pick(apex);
    Pick(secondaries[1]);
    view->OnKeyDown(27);
    CString refusal;
    refusal.Format("此处当前面已设计0X%X角钢的单螺栓连接，不能重复设计！", secondaries[0]->handle);
    ASSERT_EQ(offered->messages.size(), 2u);
    EXPECT_EQ(offered->messages[0], refusal);
    EXPECT_EQ(offered->messages[1], CString("设计失败"));
    EXPECT_EQ(Tower()->Ls.GetNodeNum(), bolts);
    // The detailer's check only: the first end's bolt at the horizontal's middle keeps its end
    // distance, but the cut of the member's other leg there comes nearer it than the table's cut
    // edge distance, which 角钢螺栓合法性校核 reports; the pick step cuts that end as it did.
    ExpectFitsADetailer("after 单塔材端点");
}

} // namespace single_bolt_triangle
