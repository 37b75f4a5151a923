// A tower whose legs are combined (double) angles, designed as a user designs it through the main
// frame: File New with the body wizard, a horizontal and a diagonal linked in the front face and
// copied onto the back, the legs converted to diagonal combined angles with the gap offered, then
// node plates where the members meet the legs, filler plates, step bolts up a leg and the feet,
// every dialog answered as it offers. The parts on a combined angle lie against the sub-angles'
// legs, half the gap off the combined angle's leg planes; the fixture passes each designed tower
// through the detailer's check.
#include "app/mainfrm_menu_table.h"
#include "app/vekview.h"
#include "design/plate/filler_plates.h"
#include "design/plate/step_bolts.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "dialogs/search/search_dialogs.h"
#include "frame_test_support.h"
#include "model/document/vekdoc_dialogs.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/joint/joint.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/footplank.h"
#include "model/parts/plate/plankpart.h"
#include "offered_answers_ui.h"
#include "pick_inputs.h"
#include "tower_design_frame.h"

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace frametest;

namespace {

constexpr uint32_t kFrontView = 32782, kBackView = 32784;
constexpr uint32_t kToCombined = 32901, kDesignFoot = 32857, kJoint = 32914;

class CombinedLegTowerFrame : public TowerDesignFrame {
protected:
    CombinedLegTowerFrame() : TowerDesignFrame(true) { }
    void SetUp() override
    {
        TowerDesignFrame::SetUp();
        FillPlankLayoutDlg() = CFillPlankLayoutDlg();
    }
    CNode* NodeAt(double x, double y, double z) { return NodeNear(*Tower(), x, y, z); }
    // The corner of a level at the side signs given.
    CNode* Corner(int level, double sx, double sy)
    {
        const auto& [z, x, y] = levels[level];
        return NodeAt(sx * x / 2, sy * y / 2, z);
    }
    // The combined leg piece that ends (upper) or starts (lower) at a leg node.
    CGroupJgPart* LegPiece(const CNode* node, bool upper)
    {
        for (CGroupJgPart& g : Tower()->GroupJg)
            if ((upper ? g.endNode : g.startNode) == node)
                return &g;
        return nullptr;
    }

    // File New with the body wizard on the levels, a horizontal across the front face at level 1
    // and a diagonal from its end down to the far corner of level 2, both copied onto the back;
    // then every leg piece (or, with lowerOnly, every piece below level 1) converted to a combined
    // angle as the conversion offers it.
    void MakeTower(bool lowerOnly = false)
    {
        offered->edits[CTowerBodyInputDlg::kDialogName] = [](CDialogRecord& r) {
            static_cast<CTowerBodyInputDlg&>(r).m_iInputMethod = CTowerBodyInputDlg::kManualWizard;
        };
        offered->edits[CTowerBodyMainJgDlg::kDialogName] = [this](CDialogRecord& r) {
            FillBodyRows(static_cast<CTowerBodyMainJgDlg&>(r), levels);
        };
        ASSERT_TRUE(Frame()->OnCommand(ID_FILE_NEW));
        ASSERT_NO_FATAL_FAILURE(Show(kFrontView));
        ASSERT_NO_FATAL_FAILURE(Link(Corner(1, -1, 1), Corner(1, 1, 1), 3, "63X5", 2, 2));
        ASSERT_NO_FATAL_FAILURE(Link(Corner(1, -1, 1), Corner(2, 1, 1), 1, "56X5", 2, 2));
        ASSERT_NO_FATAL_FAILURE(ConvertLegs(lowerOnly));
        for (CJgPart& jg : Tower()->Jg)
            EXPECT_TRUE(jg.layer[1] != 'Z' || (jg.classFlags & JG_CLASS_SON) || (lowerOnly && !IsLowerPiece(jg))) << std::hex << jg.handle;
        EXPECT_EQ(Tower()->GroupJg.GetNodeNum(), lowerOnly ? 4 : 8);
        ASSERT_NO_FATAL_FAILURE(Show(kFrontView));
        view->Entities()->ClearSelection();
        offered->messages.clear();
    }
    // The single leg pieces (or, with lowerOnly, those below level 1) converted to combined angles
    // as the conversion offers it. It takes the angles selected in the view shown: the front legs
    // in the front view, the back ones in the back view.
    void ConvertLegs(bool lowerOnly)
    {
        for (uint32_t shown : { kFrontView, kBackView }) {
            ASSERT_NO_FATAL_FAILURE(Show(shown));
            std::vector<uint32_t> legs;
            for (CJgPart& jg : Tower()->Jg)
                if (jg.layer[1] == 'Z' && !(jg.classFlags & (JG_CLASS_SON | JG_CLASS_GROUP)) && (!lowerOnly || IsLowerPiece(jg)))
                    legs.push_back(jg.handle);
            view->Entities()->ClearSelection();
            for (uint32_t h : legs)
                view->Entities()->SetEntitySelected(h, 1);
            offered->messages.clear();
            ASSERT_TRUE(Frame()->OnCommand(kToCombined));
            ASSERT_FALSE(offered->messages.empty());
            EXPECT_EQ(offered->messages.back().Find("已成功转换"), 0) << offered->messages.back().GetString();
        }
    }
    // A leg piece below level 1.
    bool IsLowerPiece(const CJgPart& jg) const { return jg.startNode && jg.startNode->pos.z > levels[1][0] - 1; }
    // The single (not combined) leg piece that ends at a leg node.
    CJgPart* SingleUpperPiece(const CNode* node)
    {
        for (CJgPart& jg : Tower()->Jg)
            if (jg.layer[1] == 'Z' && !(jg.classFlags & (JG_CLASS_SON | JG_CLASS_GROUP)) && jg.endNode == node)
                return &jg;
        return nullptr;
    }
    // 连接塔材 in the view shown: a member of the size and kind given (1 diagonal, 3 horizontal)
    // from a to b with M16 bolts, copied across y.
    void Link(CNode* a, CNode* b, int kind, const char* size, int startBolts, int endBolts)
    {
        LinkMember(a, b, kind, size, "16", startBolts, endBolts, 2);
    }
    // 节点板 at a leg node of the front face: the lower combined piece (the datum angle), the upper
    // one and the face's members ending at the node clicked, then a right click; the datum leg the
    // one in the face, no member linked by its end alone, the rest as offered.
    void DesignNodePlate(CNode* node)
    {
        DesignFrontLegNodePlate(node, LegPiece(node, false), LegPiece(node, true));
    }

    // Levels from the top down, as (z, width across x, width across y).
    std::vector<std::array<double, 3>> levels { { 0, 1600, 1600 }, { 3000, 2200, 2200 }, { 6000, 2800, 2800 } };
};

// A node plate where the horizontal and the diagonal meet a combined leg: it stood with its
// underside on the combined angle's leg plane, the middle of the gap, 6 mm beyond its bolts' grip
// and half inside the opposite sub-angle. Now it fills the gap between the sub-angles' legs.
TEST_F(CombinedLegTowerFrame, NodePlateOnACombinedLegFillsTheGap)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    ASSERT_NO_FATAL_FAILURE(Show(kFrontView));
    CNode* node = Corner(1, -1, 1);
    ASSERT_NE(node, nullptr);
    ASSERT_NO_FATAL_FAILURE(DesignNodePlate(node));
    EXPECT_FALSE(offered->Said("设计失败"));
    ASSERT_EQ(Tower()->Plank.GetNodeNum(), 1);
    const CPlankPart& plate = *Tower()->Plank.GetFirst();
    const CGroupJgPart* leg = LegPiece(node, false);
    EXPECT_EQ(plate.GetThick(), static_cast<int>(leg->jgSpace));
    // The plate is bolted to both sub-angles of both leg pieces, each bolt through its
    // sub-angle's leg and the plate.
    for (CGroupJgPart* piece : { LegPiece(node, false), LegPiece(node, true) })
        for (int slot = 1; slot <= 2; ++slot) {
            CJgPart* sub = piece->SonJg(slot);
            ASSERT_NE(sub, nullptr);
            int held = 0;
            for (CLsRef& ref : *sub->lsRefList)
                held += plate.lsRefList->FromHandle(ref.GetLsPtr()->handle) != nullptr;
            EXPECT_GT(held, 0) << std::hex << sub->handle;
        }
    ExpectFitsADetailer("after the node plate");
}

// Filler plates along a combined leg piece, as the layout dialog offers them: they were made 8 mm
// thick for the 12 mm gap, their bolts' grips passing through the gap left beside them. Now each
// is as thick as the gap and fills it, bolted to both sub-angles.
TEST_F(CombinedLegTowerFrame, FillerPlatesAreAsThickAsTheGap)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    CGroupJgPart* piece = LegPiece(Corner(1, 1, 1), false);
    ASSERT_NE(piece, nullptr);
    ASSERT_TRUE(Frame()->OnCommand(kLayFillPlankCommand));
    Pick(piece);
    view->OnKeyDown(27);
    EXPECT_TRUE(offered->messages.empty()) << offered->messages.front().GetString();
    ExpectFillersThroughBothSubAngles(piece, static_cast<int>(piece->jgSpace));
    ExpectFitsADetailer("after the filler plates");
}

// Step bolts up a combined leg, both its pieces picked from the foot up, every spacing as offered:
// they were drilled on the combined angle's ridge and leg plane, 6 mm off the sub-angle's leg and in
// no angle. Now each goes through the first sub-angle's leg, the leg it was laid on.
TEST_F(CombinedLegTowerFrame, StepBoltsOnACombinedLegGoThroughTheSubAngle)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    CGroupJgPart* lower = LegPiece(Corner(1, 1, 1), false);
    CGroupJgPart* upper = LegPiece(Corner(1, 1, 1), true);
    ASSERT_TRUE(lower && upper);
    ASSERT_NO_FATAL_FAILURE(LayStepBoltsUp(lower, upper));
    int bolts = 0;
    for (CLsPart& bolt : Tower()->Ls) {
        EXPECT_EQ(bolt.footNail, 1);
        ++bolts;
        const bool onSub = lower->SonJg(1)->lsRefList->FromHandle(bolt.handle) || upper->SonJg(1)->lsRefList->FromHandle(bolt.handle);
        EXPECT_TRUE(onSub) << std::hex << bolt.handle;
    }
    EXPECT_GT(bolts, 4);
    ExpectFitsADetailer("after the step bolts");
}

// The foot at the bottom of a combined leg, every dialog as offered: its shoe plates were moved off
// the ridge by half their own thickness and touched neither sub-angle. Now they stand in the gap
// against the sub-angles' legs, as thick as the gap, and their bolts grip what they pass.
TEST_F(CombinedLegTowerFrame, FootOnACombinedLegStandsItsShoePlatesInTheGap)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    CNode* footNode = Corner(2, 1, 1);
    CGroupJgPart* leg = LegPiece(footNode, true);
    ASSERT_NE(leg, nullptr);
    ASSERT_TRUE(Frame()->OnCommand(kDesignFoot));
    Pick(footNode);
    Pick(leg);
    view->OnKeyDown(27);
    ASSERT_EQ(Tower()->Foot.GetNodeNum(), 1);
    int shoes = 0;
    for (CPlankPart& plate : Tower()->Plank)
        if (plate.lsRefList->GetNodeNum() > 0 && plate.GetThick() == static_cast<int>(leg->jgSpace))
            ++shoes;
    EXPECT_GE(shoes, 2);
    ExpectFitsADetailer("after the foot");
}

// A joint where the pieces of a combined leg meet at a node of the back face, which carries no
// plate, with the copies the joint dialog offers onto the other legs.
TEST_F(CombinedLegTowerFrame, JointBetweenCombinedPiecesFitsADetailer)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    CNode* node = Corner(1, 1, -1);
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(Frame()->OnCommand(kJoint));
    Pick(node);
    Pick(LegPiece(node, true));
    Pick(LegPiece(node, false));
    view->OnKeyDown(27);
    EXPECT_TRUE(offered->Said("接头设计成功!")) << (offered->messages.empty() ? "" : offered->messages.back().GetString());
    EXPECT_GE(Tower()->Joint.GetNodeNum(), 1);
    ExpectFitsADetailer("after the joint");
}

// A node plate where the members meet a combined leg, then a joint on the leg across the face with
// the copies the joint dialog offers: a copy onto the node that carries the plate cut the upper
// sub-angles short, leaving the plate's bolts beyond their ends. A copy is laid out beyond the
// other parts' bolts or refused naming the node, as a single joint is.
TEST_F(CombinedLegTowerFrame, JointCopiesKeepTheNodePlatesBoltsOnTheirPieces)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    ASSERT_NO_FATAL_FAILURE(Show(kFrontView));
    ASSERT_NO_FATAL_FAILURE(DesignNodePlate(Corner(1, -1, 1)));
    ASSERT_EQ(Tower()->Plank.GetNodeNum(), 1);
    offered->messages.clear();
    CNode* node = Corner(1, 1, 1);
    ASSERT_TRUE(Frame()->OnCommand(kJoint));
    Pick(node);
    Pick(LegPiece(node, true));
    Pick(LegPiece(node, false));
    view->OnKeyDown(27);
    EXPECT_TRUE(offered->Said("接头设计成功!"));
    CString refusal;
    refusal.Format("0X%X节点上的节点板螺栓在接头截断的基准角钢上", Corner(1, -1, 1)->handle);
    EXPECT_TRUE(offered->Said(refusal.GetString()));
    // The joint and its copies on the three legs without plates.
    EXPECT_EQ(Tower()->Joint.GetNodeNum(), 3);
    EXPECT_EQ(Corner(1, -1, 1)->GetCurModuleRec() ? Corner(1, -1, 1)->GetCurModuleRec()->jointHandle : 0u, 0u);
    ExpectFitsADetailer("after the joint");
}

// Where a single leg piece above meets a combined one below, the joint is refused before any
// dialog, saying why (the single angle lies in the combined angle's gap, across both sub-angles'
// legs, which no wrap angle or plate can hold together) and what to do; nothing is made or moved.
// Done as it says, the upper piece converted too, the joint is designed and fits a detailer.
TEST_F(CombinedLegTowerFrame, JointBetweenASingleAndACombinedPieceSaysWhyAndWhatToDo)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower(true));
    ASSERT_NO_FATAL_FAILURE(Show(kBackView));
    CNode* node = Corner(1, 1, -1);
    ASSERT_NE(node, nullptr);
    CJgPart* single = SingleUpperPiece(node);
    CGroupJgPart* combined = LegPiece(node, false);
    ASSERT_TRUE(single && combined);
    EXPECT_EQ(LegPiece(node, true), nullptr);
    // The single angle's legs lie between the sub-angles' legs: its ridge on the combined angle's
    // ridge line, each of its legs in the middle of the gap.
    const f3dPoint axis = (combined->GetEndPos() - combined->GetStartPos()) * (1 / (combined->GetEndPos() - combined->GetStartPos()).mod());
    const f3dPoint off = single->GetEndPos() - combined->GetStartPos();
    EXPECT_LT((off - axis * (off * axis)).mod(), 1.0);
    for (const f3dPoint& n : { single->GetWingNormX(), single->GetWingNormY() })
        EXPECT_TRUE(n * combined->GetWingNormX() > 0.999 || n * combined->GetWingNormY() > 0.999);

    auto ends = [&] {
        std::vector<double> out;
        for (CJgPart& jg : Tower()->Jg)
            out.insert(out.end(), { jg.GetStartPos().x, jg.GetStartPos().y, jg.GetStartPos().z, jg.GetEndPos().x, jg.GetEndPos().y, jg.GetEndPos().z });
        return out;
    };
    const std::vector<double> before = ends();
    offered->dialogs.clear();
    for (const bool singleFirst : { true, false }) {
        SCOPED_TRACE(singleFirst ? "single piece picked first" : "combined piece picked first");
        offered->messages.clear();
        ASSERT_TRUE(Frame()->OnCommand(kJoint));
        Pick(node);
        Pick(singleFirst ? static_cast<CJgPart*>(single) : combined);
        Pick(singleFirst ? static_cast<CJgPart*>(combined) : single);
        view->OnKeyDown(27);
        ASSERT_FALSE(offered->messages.empty());
        const std::string said = offered->messages.back().GetString();
        EXPECT_EQ(said.rfind("两基准材类型不同，不适合在此处设计接头!\n", 0), 0u) << said;
        EXPECT_NE(said.find("单角钢的肢落在组合角钢两子角钢的间隙中"), std::string::npos) << said;
        EXPECT_NE(said.find("转换为组合角钢"), std::string::npos) << said;
        EXPECT_FALSE(offered->Said("接头设计成功!"));
    }
    EXPECT_TRUE(offered->dialogs.empty()) << offered->dialogs.front().GetString();
    EXPECT_EQ(Tower()->Joint.GetNodeNum(), 0);
    EXPECT_EQ(Tower()->Ls.GetNodeNum(), 0);
    EXPECT_EQ(Tower()->Plank.GetNodeNum(), 0);
    EXPECT_EQ(ends(), before);
    ASSERT_NE(node->GetCurModuleRec(), nullptr);
    EXPECT_EQ(node->GetCurModuleRec()->jointHandle, 0u);

    // As the refusal says: the upper pieces converted to combined angles as offered (all four,
    // for the joint's offered copies onto the other legs), then the joint.
    ASSERT_NO_FATAL_FAILURE(ConvertLegs(false));
    EXPECT_EQ(Tower()->GroupJg.GetNodeNum(), 8);
    ASSERT_NE(LegPiece(node, true), nullptr);
    view->Entities()->ClearSelection();
    offered->messages.clear();
    ASSERT_TRUE(Frame()->OnCommand(kJoint));
    Pick(node);
    Pick(LegPiece(node, true));
    Pick(LegPiece(node, false));
    view->OnKeyDown(27);
    EXPECT_TRUE(offered->Said("接头设计成功!")) << (offered->messages.empty() ? "" : offered->messages.back().GetString());
    EXPECT_GE(Tower()->Joint.GetNodeNum(), 1);
    ExpectFitsADetailer("after the joint");
}

} // namespace
