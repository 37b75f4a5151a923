// A tower of a shape the examples do not have, designed end to end as a user designs it through the
// main frame: File New with the body wizard on a rectangular base (the front faces wider than the
// sides), the faces' horizontals and diagonals linked in the view of each face and mirrored onto
// the opposite one, the diagonals light members with one bolt at an end, node plates at the leg
// nodes where the horizontals meet the legs, every single-bolt end by 所有单塔材端点, a joint on the
// legs where their pieces meet without plates; every dialog answered as it offers. The fixture
// passes the designed tower through the detailer's check.
#include "app/designcmd/design_cmd_vekview.h"
#include "app/mainfrm_menu_table.h"
#include "app/splash.h"
#include "app/vekview.h"
#include "design/joint/joint_designer.h"
#include "design/plate/node_plate_cmd.h"
#include "design/plate/plank_designer.h"
#include "design/plate/single_ls_end.h"
#include "dialogs/joint/joint_design_dlgs.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "dialogs/props/ls_design_dlgs.h"
#include "frame_test_support.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "model/document/vekdoc_dialogs.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "offered_answers_ui.h"
#include "pick_inputs.h"
#include "tower_design_frame.h"
#include "view_clicks.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using namespace frametest;

namespace {

constexpr uint32_t kFrontView = 32782, kBackView = 32784, kRightView = 32785, kLeftView = 32786;
constexpr uint32_t kNodePlate = 40073, kJoint = 32914;

class RectangularTowerFrame : public TowerDesignFrame {
protected:
    RectangularTowerFrame() : TowerDesignFrame(true) { }
    CNode* NodeAt(double x, double y, double z) { return NodeNear(*Tower(), x, y, z); }

    // 连接塔材 in the view shown: a member of the size and kind given (1 diagonal, 2 secondary,
    // 3 horizontal) from a to b, with M16 bolts at its ends, copied by the symmetry given (1 across
    // x, 2 across y).
    void Link(CNode* a, CNode* b, int kind, const char* size, int startBolts, int endBolts, int symmetry)
    {
        LinkMember(a, b, kind, size, "16", startBolts, endBolts, symmetry);
    }

    // 节点板 at a leg node in the view of the face given (its layer letter): the leg's lower piece
    // (the node's father, the datum angle), its upper piece and the face's members ending at the
    // node clicked, then a right click; the leg of the datum angle that lies in the face is the
    // datum leg, no member is connected by its end alone, and the rest is as offered.
    void DesignNodePlate(CNode* node, char face)
    {
        CJgPart* lower = Tower()->Jg.FromHandle(node->fatherJgHandle);
        CJgPart* upper = LegPiece(node, true);
        ASSERT_TRUE(lower && upper && lower->startNode == node);
        std::vector<uint32_t> clicks { lower->handle, upper->handle };
        for (CJgPart& jg : Tower()->Jg)
            if (jg.layer[1] != 'Z' && jg.layer[2] == face && (jg.startNode == node || jg.endNode == node))
                clicks.push_back(jg.handle);
        clicks.insert(clicks.end(), { 0, 0, 0, 0 }); // the rays' end, then the defaults of collisions
        const f3dPoint normal = face == 'Q' || face == 'H' ? f3dPoint(0, 1, 0) : f3dPoint(1, 0, 0);
        const bool yLeg = std::fabs(lower->GetWingNormY() * normal) > std::fabs(lower->GetWingNormX() * normal);
        offered->rules = { { "选完了第一面", IDYES }, { "端连接射线角钢", IDNO }, { "X肢", yLeg ? IDNO : IDYES } };
        ClickWhilePicking(clicks);
        Pick(node);
        picks.Stop();
        offered->rules.clear();
    }

};

// Levels from the top down: the faces across x are wider than those across y, every face leans in
// by one in ten.
const std::vector<std::array<double, 3>> kLevels {
    { 0, 2000, 1500 }, { 3000, 2600, 2100 }, { 6000, 3200, 2700 }, { 9000, 3800, 3300 }
};

// The tower of the tests: the body by the wizard on kLevels, the top pieces of the legs divided in
// two (a node in the middle of each, on its leg), and in each face the horizontal at the first level
// below the top (two bolts at each end), a diagonal from its end down to the foot (one bolt at the
// foot) and a light secondary member between the middles of the top pieces (one bolt at each end);
// with lightDiagonals also a light diagonal from the top down to the horizontal's other end (one
// bolt at each end). The front face is linked in the front view and copied onto the back, the right
// one in the right view and copied onto the left.
class RectangularTowerDesign : public RectangularTowerFrame {
protected:
    CNode* CornerAt(int level, double sx, double sy)
    {
        const auto& [z, x, y] = levels[level];
        return NodeAt(sx * x / 2, sy * y / 2, z);
    }
    void MakeTower(bool lightDiagonals)
    {
        ASSERT_NO_FATAL_FAILURE(NewBodyByWizard(levels));
        ASSERT_EQ(Tower()->Jg.GetNodeNum(), 12);
        ASSERT_NO_FATAL_FAILURE(Show(kFrontView));
        CJgPart* topLeg = LegPiece(CornerAt(1, 1, 1), true);
        ASSERT_NE(topLeg, nullptr);
        offered->edits["CDivideJgDlg"] = [](CDialogRecord& r) {
            auto& d = static_cast<CDivideJgDlg&>(r);
            d.m_nCount = 2;
            d.m_iSymmetry = 4;
        };
        ASSERT_TRUE(Frame()->OnCommand(32788));
        Pick(topLeg);
        view->OnKeyDown(27);
        std::vector<CNode*> middles;
        for (double sx : { -1.0, 1.0 })
            for (double sy : { -1.0, 1.0 }) {
                const auto& [z0, x0, y0] = levels[0];
                const auto& [z1, x1, y1] = levels[1];
                middles.push_back(NodeAt(sx * (x0 + x1) / 4, sy * (y0 + y1) / 4, (z0 + z1) / 2));
                ASSERT_NE(middles.back(), nullptr) << sx << "," << sy;
                ASSERT_EQ(Tower()->Jg.FromHandle(middles.back()->fatherJgHandle), LegPiece(CornerAt(1, sx, sy), true));
            }
        struct Face {
            uint32_t view;
            bool front;
        };
        for (const Face& f : { Face { kFrontView, true }, Face { kRightView, false } }) {
            ASSERT_NO_FATAL_FAILURE(Show(f.view));
            // The face's corners: the first at +x +y, the second across x (front) or across y (right).
            auto corner = [&](int level, bool second) {
                return f.front ? CornerAt(level, second ? -1 : 1, 1) : CornerAt(level, 1, second ? -1 : 1);
            };
            auto middle = [&](bool second) {
                const f3dPoint p = f.front ? f3dPoint(second ? -1 : 1, 1, 0) : f3dPoint(1, second ? -1 : 1, 0);
                for (CNode* n : middles)
                    if (n->pos.x * p.x > 0 && n->pos.y * p.y > 0)
                        return n;
                return static_cast<CNode*>(nullptr);
            };
            const int symmetry = f.front ? 2 : 1;
            ASSERT_NO_FATAL_FAILURE(Link(corner(1, true), corner(1, false), 3, "63X5", 2, 2, symmetry));
            if (lightDiagonals) {
                ASSERT_NO_FATAL_FAILURE(Link(corner(0, true), corner(1, false), 1, "45X4", 1, 1, symmetry));
            }
            ASSERT_NO_FATAL_FAILURE(Link(corner(1, true), corner(3, false), 1, "56X5", 2, 1, symmetry));
            ASSERT_NO_FATAL_FAILURE(Link(middle(true), middle(false), 2, "40X4", 1, 1, symmetry));
        }
        EXPECT_EQ(Tower()->Jg.GetNodeNum(), 12 + (lightDiagonals ? 16 : 12));
    }
    // Node plates at the leg nodes of the first level, on both faces of every leg, each face in its
    // own view.
    void DesignNodePlatesAtTheFirstLevel()
    {
        const struct {
            uint32_t view;
            char face;
            double sx[2], sy[2];
        } faces[] = {
            { kFrontView, 'Q', { 1, -1 }, { 1, 1 } },
            { kBackView, 'H', { 1, -1 }, { -1, -1 } },
            { kRightView, 'Y', { 1, 1 }, { 1, -1 } },
            { kLeftView, 'Z', { -1, -1 }, { 1, -1 } },
        };
        for (const auto& f : faces) {
            ASSERT_NO_FATAL_FAILURE(Show(f.view));
            ASSERT_TRUE(Frame()->OnCommand(kNodePlate));
            for (int i = 0; i < 2; ++i) {
                const int plates = Tower()->Plank.GetNodeNum();
                ASSERT_NO_FATAL_FAILURE(DesignNodePlate(CornerAt(1, f.sx[i], f.sy[i]), f.face)) << f.face << i;
                EXPECT_EQ(Tower()->Plank.GetNodeNum(), plates + 1) << f.face << i;
            }
            view->OnKeyDown(27);
        }
    }
    // 所有单塔材端点, answered Yes.
    void DesignAllSingleBoltEnds()
    {
        ASSERT_NO_FATAL_FAILURE(Show(kFrontView));
        offered->rules = { { "你真的要设计所有的塔材端点单螺栓连接吗?", IDYES } };
        ASSERT_TRUE(Frame()->OnCommand(kDesignAllSingleLsEndsCommand));
        offered->rules.clear();
    }
    int SingleBoltConnections()
    {
        int count = 0;
        for (CPlankPart& plate : Tower()->Plank)
            count += plate.designType == 6;
        return count;
    }

    std::vector<std::array<double, 3>> levels = kLevels;
};

// Designed end to end: node plates at the first level, every single-bolt end, a joint with its
// copies where the legs' pieces meet at the second level. The secondary members are bolted to the
// legs at the middles of their top pieces; a diagonal's single bolt at a foot, where the bottom leg
// piece ends, would go through the leg's end (it was put there, 0 mm from the end): it is refused
// with the distance and the table's end distance named.
TEST_F(RectangularTowerDesign, DesignedEndToEndFitsADetailer)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower(false));
    ASSERT_NO_FATAL_FAILURE(DesignNodePlatesAtTheFirstLevel());
    EXPECT_EQ(Tower()->Plank.GetNodeNum(), 8);

    offered->messages.clear();
    ASSERT_NO_FATAL_FAILURE(DesignAllSingleBoltEnds());
    EXPECT_EQ(SingleBoltConnections(), 8);
    LsSpace m16 {};
    ASSERT_TRUE(GetLsSpace(m16, 16));
    int refusals = 0;
    // The refusals, each said as it comes (the closing message names them once more).
    for (const CString& m : offered->messages)
        if (m.Find("单螺栓距父角钢") == 0 && m.Find("端头0.0mm") > 0) {
            CString tail;
            tail.Format(",小于M16螺栓端距%dmm,不能进行单螺栓设计", m16.endSpace);
            EXPECT_GE(m.Find(tail), 0) << m.GetString();
            ++refusals;
        }
    EXPECT_EQ(refusals, 2) << "the two feet where one diagonal ends";
    for (double sx : { -1.0, 1.0 })
        for (double sy : { -1.0, 1.0 }) {
            const CNode* foot = CornerAt(3, sx, sy);
            EXPECT_EQ(foot->linkRec.plankHandle[0], 0u) << sx << "," << sy;
            EXPECT_EQ(foot->linkRec.plankHandle[1], 0u) << sx << "," << sy;
        }

    // A joint on a leg at the second level, where its pieces meet without plates, with the copies
    // offered.
    CNode* jointNode = CornerAt(2, 1, 1);
    ASSERT_NE(jointNode, nullptr);
    offered->messages.clear();
    ASSERT_TRUE(Frame()->OnCommand(kJoint));
    Pick(jointNode);
    Pick(LegPiece(jointNode, true));
    Pick(LegPiece(jointNode, false));
    view->OnKeyDown(27);
    EXPECT_TRUE(offered->Said("接头设计成功!"));
    EXPECT_EQ(Tower()->Joint.GetNodeNum(), 4);
    ExpectFitsADetailer("as designed");
}

// A joint with its offered copies at a leg node of the first level, where node plates were
// designed on both faces of every leg first. The copies were refused naming their nodes, as their
// cuts would leave the plates' bolts beyond the upper pieces' ends, but the joint at the node picked
// was laid, its upper piece cut 360 mm short under four plate bolts. It is refused too, naming the
// node and the piece, before its dialog; nothing is changed and the tower fits a detailer.
TEST_F(RectangularTowerDesign, JointAtANodeWithPlatesIsRefusedLikeItsCopies)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower(false));
    ASSERT_NO_FATAL_FAILURE(DesignNodePlatesAtTheFirstLevel());
    ASSERT_NO_FATAL_FAILURE(Show(kFrontView));
    CNode* jointNode = CornerAt(1, 1, 1);
    CJgPart* upper = LegPiece(jointNode, true);
    ASSERT_NE(upper, nullptr);
    const double oddment = upper->endOddment;
    offered->messages.clear();
    offered->dialogs.clear();
    ASSERT_TRUE(Frame()->OnCommand(kJoint));
    Pick(jointNode);
    Pick(upper);
    Pick(LegPiece(jointNode, false));
    view->OnKeyDown(27);
    CString refusal;
    refusal.Format("0X%X节点上的节点板螺栓在接头截断的基准角钢0X%X上", jointNode->handle, upper->handle);
    EXPECT_TRUE(offered->Said(refusal.GetString()));
    EXPECT_FALSE(offered->Said("接头设计成功!"));
    EXPECT_EQ(std::count(offered->dialogs.begin(), offered->dialogs.end(), CString("CDesJointDlg")), 0);
    EXPECT_EQ(Tower()->Joint.GetNodeNum(), 0);
    EXPECT_EQ(upper->endOddment, oddment);
}

// 单塔材端点 picked at the top of a leg, where its top piece starts, and a light diagonal ending
// there: the bolt would stand 0 mm from the leg's end. The design is refused naming the distance
// and the table's end distance, and the model is as it was.
TEST_F(RectangularTowerDesign, SingleBoltAtALegPieceEndIsRefusedNamingTheEndDistance)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower(true));
    CNode* top = CornerAt(0, -1, 1);
    CJgPart* leg = Tower()->Jg.FromHandle(top->fatherJgHandle);
    CJgPart* diagonal = AngleBetween(top, CornerAt(1, 1, 1));
    ASSERT_TRUE(leg && diagonal && leg->startNode == top);
    const int bolts = Tower()->Ls.GetNodeNum(), plates = Tower()->Plank.GetNodeNum();
    const double oddment = diagonal->startOddment;
    ASSERT_NO_FATAL_FAILURE(Show(kFrontView));
    offered->messages.clear();
    ASSERT_TRUE(Frame()->OnCommand(kDesignSingleLsEndCommand));
    Pick(top);
    Pick(diagonal);
    view->OnKeyDown(27);
    LsSpace m16 {};
    ASSERT_TRUE(GetLsSpace(m16, 16));
    CString refusal;
    refusal.Format("单螺栓距父角钢0X%X端头0.0mm,小于M16螺栓端距%dmm,不能进行单螺栓设计", leg->handle, m16.endSpace);
    ASSERT_EQ(offered->messages.size(), 2u);
    EXPECT_EQ(offered->messages[0], refusal);
    EXPECT_EQ(offered->messages[1], CString("设计失败"));
    EXPECT_EQ(Tower()->Ls.GetNodeNum(), bolts);
    EXPECT_EQ(Tower()->Plank.GetNodeNum(), plates);
    EXPECT_EQ(diagonal->startOddment, oddment);
    EXPECT_EQ(top->linkRec.plankHandle[0], 0u);
}

// The legs change slope at the first level below the top (the faces below it lean in by more, or
// by less, than those above). A node plate at a leg node there, the lower piece, the upper piece,
// the horizontal and the diagonal picked for its one face, every answer as offered: the upper
// piece's leg lies at the slope change's angle to the plate, its bolts were laid square to its leg
// through a plate they crossed aslant, and 角钢螺栓合法性校核 said "Y肢上终端螺栓不满足切肢边距要求"
// where the slope grows below. The design now says why it cannot, naming the upper piece, and
// makes nothing; designed as it says, a bent plate with the upper piece on its second face, bent
// along the horizontal, the bolt check passes on every criterion.
class SlopeChangeTower : public RectangularTowerDesign, public ::testing::WithParamInterface<double> {
protected:
    // 节点板 of two faces at a leg node in the view of the face given: face 1 the lower piece, the
    // face's members ending at the node, face 2 the upper piece, the bend along the horizontal; the
    // rest as offered.
    void DesignBentNodePlate(CNode* node, char face)
    {
        CJgPart* lower = Tower()->Jg.FromHandle(node->fatherJgHandle);
        CJgPart* upper = LegPiece(node, true);
        ASSERT_TRUE(lower && upper && lower->startNode == node);
        std::vector<uint32_t> clicks { lower->handle };
        uint32_t horizontal = 0;
        for (CJgPart& jg : Tower()->Jg)
            if (jg.layer[1] != 'Z' && jg.layer[2] == face && (jg.startNode == node || jg.endNode == node)) {
                clicks.push_back(jg.handle);
                if (jg.layer[1] == 'H')
                    horizontal = jg.handle;
            }
        ASSERT_NE(horizontal, 0u);
        clicks.insert(clicks.end(), { 0, upper->handle, 0, horizontal, 0, 0, 0, 0 });
        offered->edits["CNodePlateTypeDlg"] = [](CDialogRecord& r) { static_cast<CNodePlateTypeDlg&>(r).m_iPlateType = 1; };
        offered->rules = { { "选完了第一面", IDYES }, { "端连接射线角钢", IDNO } };
        ClickWhilePicking(clicks);
        Pick(node);
        picks.Stop();
        offered->rules.clear();
        offered->edits.erase("CNodePlateTypeDlg");
    }
};

TEST_P(SlopeChangeTower, OneFacePlateAtTheSlopeChangeSaysWhyItCannotAndABentOneFits)
{
    // The widths at the levels below the first grow by GetParam() each three metres (600 above).
    const double grow = GetParam();
    for (size_t i = 2; i < levels.size(); ++i)
        levels[i] = { levels[i][0], levels[i - 1][1] + grow, levels[i - 1][2] + grow };
    ASSERT_NO_FATAL_FAILURE(MakeTower(false));
    // A node in the front face, on the leg's X leg, and one in the right face, on its Y leg.
    const struct {
        uint32_t view;
        char face;
        double sx, sy;
    } places[] = { { kFrontView, 'Q', 1, 1 }, { kRightView, 'Y', 1, -1 } };
    for (const auto& at : places) {
        SCOPED_TRACE(std::string("face ") + at.face);
        ASSERT_NO_FATAL_FAILURE(Show(at.view));
        CNode* node = CornerAt(1, at.sx, at.sy);
        CJgPart* upper = LegPiece(node, true);
        ASSERT_NE(upper, nullptr);
        const int bolts = Tower()->Ls.GetNodeNum(), plates = Tower()->Plank.GetNodeNum();
        offered->messages.clear();
        ASSERT_TRUE(Frame()->OnCommand(kNodePlate));
        ASSERT_NO_FATAL_FAILURE(DesignNodePlate(node, at.face));
        view->OnKeyDown(27);
        CString reason;
        reason.Format("射线角钢0X%X的连接肢与节点板第一面不平行", upper->handle);
        EXPECT_TRUE(offered->Said(reason.GetString()));
        EXPECT_TRUE(offered->Said("请设计为制弯板,把它选为第二面的射线角钢!"));
        EXPECT_EQ(Tower()->Plank.GetNodeNum(), plates);
        EXPECT_EQ(Tower()->Ls.GetNodeNum(), bolts);

        offered->messages.clear();
        ASSERT_TRUE(Frame()->OnCommand(kNodePlate));
        ASSERT_NO_FATAL_FAILURE(DesignBentNodePlate(node, at.face));
        view->OnKeyDown(27);
        for (const CString& m : offered->messages)
            EXPECT_EQ(m.Find("失败"), -1) << m.GetString();
        ASSERT_EQ(Tower()->Plank.GetNodeNum(), plates + 1);
        EXPECT_EQ(Tower()->Plank.GetTail()->faceCount, 2);
    }
    for (const CString& finding : AngleBoltCheckFindings(*Tower()))
        ADD_FAILURE() << finding.GetString();
}

INSTANTIATE_TEST_SUITE_P(BothWays, SlopeChangeTower, ::testing::Values(1400.0, 300.0),
    [](const ::testing::TestParamInfo<double>& info) { return std::string(info.param > 600 ? "SteeperBelow" : "ShallowerBelow"); });

// 单塔材端点 from its menu entry with clicks in the front view, as the window gives them: the end
// node, then the member. After the node the pick takes lines: the click on the member was filtered
// out as no node, and the command could not be completed by clicking.
class SingleBoltEndClicks : public ViewClicksFrame {
protected:
    SingleBoltEndClicks() { designsParts = true; }
};

TEST_F(SingleBoltEndClicks, TheNodeThenTheMemberClickedDesignTheEnd)
{
    // A vertical 100X10 through its middle node M, the father of its nodes, and a 63X5 diagonal in
    // the front face ending at M with one M16 bolt.
    CNode* top = AddNode(0, 0, 0, "SZQ");
    CNode* bottom = AddNode(0, 0, 3000, "SZQ");
    CNode* mid = AddNode(0, 0, 1500, "SZQ");
    CJgPart* vertical = AddJg(top, bottom, f3dPoint(0, -1, 0), "SZQ", 100, 10);
    for (CNode* n : { top, bottom, mid })
        n->fatherJgHandle = vertical->handle;
    CNode* far = AddNode(1500, 0, 0, "SXQ");
    CJgPart* diagonal = AddJg(far, mid, f3dPoint(0, -1, 0), "SXQ", 63, 5);
    OnDatumXLegGauge(diagonal->EditEndPosPara());
    diagonal->endLink.lsCount = 1;
    diagonal->endLink.lsDiameter = 16;
    diagonal->CalPosition();
    ShowFront();
    ui.ClearEvents();
    FromMenu(kDesignSingleLsEndCommand);
    EXPECT_EQ(Prompts().back(), CString(kDesignSingleLsEndPrompt));
    ui.AnswerDialog("CInputDlg", IDOK); // "切割间隙" as offered
    // The display server hands each picked part to the view as a posted notice.
    Click(mid->pos);
    QCoreApplication::sendPostedEvents();
    Click((far->pos + mid->pos) * 0.5);
    for (int i = 0; i < 10 && tower->Ls.GetNodeNum() == 0; ++i)
        QCoreApplication::sendPostedEvents();
    view->OnKeyDown(27);
    EXPECT_EQ(ui.LastMessage(), CString("设计完毕"));
    ASSERT_EQ(tower->Ls.GetNodeNum(), 1);
    EXPECT_EQ(ui.PendingAnswers(), 0u);
}

} // namespace
