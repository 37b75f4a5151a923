// Single-angle towers of shapes the other frame tests do not build, each made and designed as a user
// does through the main frame: File New with the body wizard, horizontals and diagonals linked in
// the views of the front and right faces and mirrored onto the opposite ones, node plates at the leg
// nodes of the first level below the top (one face where the legs keep their slope, bent along the
// horizontal where the one-face plate is refused for a slope change), every single-bolt end, and a
// joint with its offered copies at a lower level; every dialog answered as it offers. After the
// design the tower passes the detailer's check, 角钢螺栓合法性校核 on every criterion and 数据完整性校验.
#include "app/mainfrm_menu_table.h"
#include "design/plate/single_ls_end.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "dialogs/props/ls_design_dlgs.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "tower_design_frame.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace frametest;

namespace single_angle_towers {

constexpr uint32_t kFrontView = 32782, kRightView = 32785;
constexpr uint32_t kNodePlate = 40073, kJoint = 32914, kDataCheck = 33008;

// A tower's shape: its levels from the top down as (z, width across x, width across y), the sizes
// of its horizontals and diagonals and the bolts of their ends.
struct TowerShape {
    const char* name;
    std::vector<std::array<double, 3>> levels;
    const char* horizontal;
    const char* diagonal;
    const char* bolt;
};

const TowerShape kShapes[] = {
    // Tall and narrow on a square base, its legs changing slope at both inner levels; light
    // members with M16.
    { "TallNarrowSquareTwoSlopeChanges",
        { { 0, 1200, 1200 }, { 4000, 1600, 1600 }, { 8000, 2600, 2600 }, { 12000, 4200, 4200 } }, "50X5",
        "45X4", "16" },
    // Wide and low on a rectangular base, its faces straight, the front ones leaning more than the
    // sides; heavier members with M20.
    { "WideRectangularBase",
        { { 0, 3000, 2000 }, { 3000, 3900, 2600 }, { 6000, 4800, 3200 }, { 9000, 5700, 3800 } }, "75X6",
        "63X5", "20" },
    // Square and straight with a short top panel, diagonals of 56X5 with M16.
    { "SquareShortTopPanel",
        { { 0, 1500, 1500 }, { 1800, 1860, 1860 }, { 5400, 2580, 2580 }, { 9000, 3300, 3300 } }, "56X5",
        "56X5", "16" },
    // Square and straight, M20 bolts chosen for members of 63X5 horizontals and 56X5 diagonals,
    // whose 56 leg keeps the M20's rolled-edge distance only off the library's gauge.
    { "SquareM20On56Diagonals",
        { { 0, 1600, 1600 }, { 3000, 2200, 2200 }, { 6000, 2800, 2800 }, { 9000, 3400, 3400 } }, "63X5",
        "56X5", "20" },
};

class SingleAngleTowers : public TowerDesignFrame, public ::testing::WithParamInterface<TowerShape> {
protected:
    SingleAngleTowers()
        : TowerDesignFrame(true)
    {
    }
    const TowerShape& Shape() const { return GetParam(); }
    CNode* CornerAt(int level, double sx, double sy)
    {
        const auto& [z, x, y] = Shape().levels[level];
        return NodeNear(*Tower(), sx * x / 2, sy * y / 2, z);
    }
    // 连接塔材 in the view shown: a member of the size and kind given (1 diagonal, 3 horizontal) from
    // a to b with the shape's bolts at its ends, copied by the symmetry given (1 across x, 2 across y).
    void Link(CNode* a, CNode* b, int kind, const char* size, int startBolts, int endBolts, int symmetry)
    {
        LinkMember(a, b, kind, size, Shape().bolt, startBolts, endBolts, symmetry);
    }
    // File New with the body wizard on the shape's levels; in the front face (copied onto the back)
    // and the right one (copied onto the left): the horizontal at the first level (two bolts at each
    // end), a diagonal from the horizontal's end down to the second level (two bolts at its top, one
    // at its foot); with lightDiagonals also a light diagonal from the top down to the horizontal's
    // other end (one bolt at each end).
    void MakeTower(bool lightDiagonals)
    {
        offered->edits[CTowerBodyInputDlg::kDialogName] = [](CDialogRecord& r) {
            static_cast<CTowerBodyInputDlg&>(r).m_iInputMethod = CTowerBodyInputDlg::kManualWizard;
        };
        const auto levels = Shape().levels;
        offered->edits[CTowerBodyMainJgDlg::kDialogName]
            = [levels](CDialogRecord& r) { FillBodyRows(static_cast<CTowerBodyMainJgDlg&>(r), levels); };
        ASSERT_TRUE(Frame()->OnCommand(ID_FILE_NEW));
        ASSERT_EQ(Tower()->Jg.GetNodeNum(), 12);
        for (const bool front : { true, false }) {
            ASSERT_NO_FATAL_FAILURE(Show(front ? kFrontView : kRightView));
            auto corner = [&](int level, bool second) {
                return front ? CornerAt(level, second ? -1 : 1, 1) : CornerAt(level, 1, second ? -1 : 1);
            };
            const int symmetry = front ? 2 : 1;
            ASSERT_NO_FATAL_FAILURE(
                Link(corner(1, true), corner(1, false), 3, Shape().horizontal, 2, 2, symmetry));
            if (lightDiagonals) {
                ASSERT_NO_FATAL_FAILURE(
                    Link(corner(0, true), corner(1, false), 1, Shape().diagonal, 1, 1, symmetry));
            }
            ASSERT_NO_FATAL_FAILURE(
                Link(corner(1, true), corner(2, false), 1, Shape().diagonal, 2, 1, symmetry));
        }
        EXPECT_EQ(Tower()->Jg.GetNodeNum(), lightDiagonals ? 24 : 20);
    }
    // 节点板 at a leg node in the view of the face given (its layer letter): the lower leg piece (the
    // datum angle), the upper piece and the face's members ending at the node; the datum leg the one
    // in the face, no member connected by its end alone, the rest as offered.
    void DesignOneFacePlate(CNode* node, char face)
    {
        CJgPart* lower = Tower()->Jg.FromHandle(node->fatherJgHandle);
        CJgPart* upper = LegPiece(node, true);
        ASSERT_TRUE(lower && upper && lower->startNode == node);
        std::vector<uint32_t> clicks { lower->handle, upper->handle };
        for (CJgPart& jg : Tower()->Jg)
            if (jg.layer[1] != 'Z' && jg.layer[2] == face && (jg.startNode == node || jg.endNode == node))
                clicks.push_back(jg.handle);
        clicks.insert(clicks.end(), { 0, 0, 0, 0 });
        const f3dPoint normal = face == 'Q' ? f3dPoint(0, 1, 0) : f3dPoint(1, 0, 0);
        const bool yLeg
            = std::fabs(lower->GetWingNormY() * normal) > std::fabs(lower->GetWingNormX() * normal);
        offered->rules
            = { { "选完了第一面", IDYES }, { "端连接射线角钢", IDNO }, { "X肢", yLeg ? IDNO : IDYES } };
        ClickWhilePicking(clicks);
        Pick(node);
        picks.Stop();
        offered->rules.clear();
    }
    // 节点板 of two faces at a leg node: face 1 the lower piece, the horizontal and the face's members
    // coming up to the node, face 2 the upper piece and the members coming down to it, bent along
    // the horizontal; the rest as offered.
    void DesignBentPlate(CNode* node, char face)
    {
        CJgPart* lower = Tower()->Jg.FromHandle(node->fatherJgHandle);
        CJgPart* upper = LegPiece(node, true);
        ASSERT_TRUE(lower && upper && lower->startNode == node);
        std::vector<uint32_t> clicks { lower->handle }, above { upper->handle };
        uint32_t horizontal = 0;
        for (CJgPart& jg : Tower()->Jg)
            if (jg.layer[1] != 'Z' && jg.layer[2] == face && (jg.startNode == node || jg.endNode == node)) {
                const CNode* far = jg.startNode == node ? jg.endNode : jg.startNode;
                (far->pos.z < node->pos.z - 1 ? above : clicks).push_back(jg.handle);
                if (jg.layer[1] == 'H')
                    horizontal = jg.handle;
            }
        ASSERT_NE(horizontal, 0u);
        clicks.push_back(0);
        clicks.insert(clicks.end(), above.begin(), above.end());
        clicks.insert(clicks.end(), { 0, horizontal, 0, 0, 0, 0 });
        offered->edits["CNodePlateTypeDlg"]
            = [](CDialogRecord& r) { static_cast<CNodePlateTypeDlg&>(r).m_iPlateType = 1; };
        offered->rules = { { "选完了第一面", IDYES }, { "端连接射线角钢", IDNO } };
        ClickWhilePicking(clicks);
        Pick(node);
        picks.Stop();
        offered->rules.clear();
        offered->edits.erase("CNodePlateTypeDlg");
    }
    // A node plate at a leg node as a user makes it: one face; where that is refused saying to bend
    // it, bent as the refusal says. It is made either way.
    void DesignNodePlate(CNode* node, char face)
    {
        const int plates = Tower()->Plank.GetNodeNum();
        offered->messages.clear();
        ASSERT_TRUE(Frame()->OnCommand(kNodePlate));
        ASSERT_NO_FATAL_FAILURE(DesignOneFacePlate(node, face));
        view->OnKeyDown(27);
        if (Tower()->Plank.GetNodeNum() == plates) {
            ASSERT_TRUE(offered->Said("请设计为制弯板"))
                << "the one-face plate was refused for another reason";
            offered->messages.clear();
            ASSERT_TRUE(Frame()->OnCommand(kNodePlate));
            ASSERT_NO_FATAL_FAILURE(DesignBentPlate(node, face));
            view->OnKeyDown(27);
        }
        std::string said;
        for (const CString& m : offered->messages)
            said += std::string(m.GetString()) + "\n";
        EXPECT_EQ(said.find("失败"), std::string::npos) << said;
        EXPECT_EQ(Tower()->Plank.GetNodeNum(), plates + 1) << said;
    }
    // Whether the legs change slope at the level given, across x or across y.
    bool SlopeChangesAt(size_t level) const
    {
        const auto& l = Shape().levels;
        for (int k = 1; k <= 2; ++k) {
            const double above = (l[level][k] - l[level - 1][k]) / (l[level][0] - l[level - 1][0]);
            const double below = (l[level + 1][k] - l[level][k]) / (l[level + 1][0] - l[level][0]);
            if (std::fabs(above - below) > 1e-6)
                return true;
        }
        return false;
    }
    // Node plates at the first level, each in its face's view: on the front face at both legs, on the
    // right face at the leg behind; with bothFacesAtOneNode also on the right face at the front leg,
    // whose node then holds two plates. The tower then passes the detailer's and the program's
    // checks.
    void DesignNodePlatesAtTheFirstLevel(bool bothFacesAtOneNode)
    {
        const struct {
            uint32_t view;
            char face;
            double sx, sy;
        } plates[] = { { kFrontView, 'Q', 1, 1 }, { kFrontView, 'Q', -1, 1 }, { kRightView, 'Y', 1, -1 },
            { kRightView, 'Y', 1, 1 } };
        for (const auto& p : plates) {
            if (!bothFacesAtOneNode && &p == &plates[3])
                break;
            SCOPED_TRACE(
                std::string("face ") + p.face + " at " + std::to_string(p.sx) + "," + std::to_string(p.sy));
            ASSERT_NO_FATAL_FAILURE(Show(p.view));
            ASSERT_NO_FATAL_FAILURE(DesignNodePlate(CornerAt(1, p.sx, p.sy), p.face));
        }
        ExpectFitsADetailer("after the node plates");
        for (CPlankPart& plate : Tower()->Plank)
            for (const std::string& finding : detailcheck::BendFindings(*Tower(), plate))
                ADD_FAILURE() << "bend after the node plates: " << finding;
        ASSERT_NO_FATAL_FAILURE(ExpectTheProgramsChecksPass("after the node plates"));
    }
    // 所有单塔材端点, answered Yes; the tower then passes the detailer's and the program's checks.
    void DesignAllSingleBoltEnds()
    {
        ASSERT_NO_FATAL_FAILURE(Show(kFrontView));
        offered->rules = { { "你真的要设计所有的塔材端点单螺栓连接吗?", IDYES } };
        ASSERT_TRUE(Frame()->OnCommand(kDesignAllSingleLsEndsCommand));
        offered->rules.clear();
        ExpectFitsADetailer("after the single-bolt ends");
        ASSERT_NO_FATAL_FAILURE(ExpectTheProgramsChecksPass("after the single-bolt ends"));
    }
    // The program's own checks on the tower as it stands: 角钢螺栓合法性校核 and 数据完整性校验.
    void ExpectTheProgramsChecksPass(const char* when)
    {
        for (const CString& finding : AngleBoltCheckFindings(*Tower()))
            ADD_FAILURE() << "bolt check " << when << ": " << finding.GetString();
        offered->messages.clear();
        ASSERT_TRUE(Frame()->OnCommand(kDataCheck));
        ASSERT_FALSE(offered->messages.empty()) << when;
        EXPECT_EQ(offered->messages.back(), CString("顺利通过数据完整性校验!")) << when;
    }
};

// Node plates at the first level on the front face's two legs and on the right face's leg behind,
// each in its face's view; then every single-bolt end. Each step passes the program's checks and
// the detailer's.
TEST_P(SingleAngleTowers, NodePlatesAndSingleBoltEndsFit)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower(false));
    ASSERT_NO_FATAL_FAILURE(DesignNodePlatesAtTheFirstLevel(false));
    ASSERT_NO_FATAL_FAILURE(DesignAllSingleBoltEnds());
}

// As above with a light diagonal (one bolt at each end) from the top down to each plate, taken into
// the plate, into its bent face where the legs change slope.
TEST_P(SingleAngleTowers, LightDiagonalsIntoTheNodePlatesFit)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower(true));
    ASSERT_NO_FATAL_FAILURE(DesignNodePlatesAtTheFirstLevel(false));
    ASSERT_NO_FATAL_FAILURE(DesignAllSingleBoltEnds());
}

// A joint with its offered copies where the legs' pieces meet at the second level, below node
// plates on the front face. Where the legs keep their slope through the node it is designed with
// its three copies; where they change slope there it is refused, as the pieces do not lie on one
// line, and nothing is made. Either way the tower passes every check.
TEST_P(SingleAngleTowers, JointWithItsCopiesBelowThePlatesFits)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower(false));
    ASSERT_NO_FATAL_FAILURE(Show(kFrontView));
    for (double sx : { 1.0, -1.0 })
        ASSERT_NO_FATAL_FAILURE(DesignNodePlate(CornerAt(1, sx, 1), 'Q'));
    CNode* node = CornerAt(2, 1, 1);
    ASSERT_NE(node, nullptr);
    const int bolts = Tower()->Ls.GetNodeNum();
    offered->messages.clear();
    ASSERT_TRUE(Frame()->OnCommand(kJoint));
    Pick(node);
    Pick(LegPiece(node, true));
    Pick(LegPiece(node, false));
    view->OnKeyDown(27);
    std::string said;
    for (const CString& m : offered->messages)
        said += std::string(m.GetString()) + "\n";
    if (SlopeChangesAt(2)) {
        EXPECT_TRUE(offered->Said("两基准材不在一条直线上，不适合在此处设计接头!")) << said;
        EXPECT_EQ(Tower()->Joint.GetNodeNum(), 0) << said;
        EXPECT_EQ(Tower()->Ls.GetNodeNum(), bolts);
    } else {
        EXPECT_TRUE(offered->Said("接头设计成功!")) << said;
        EXPECT_EQ(Tower()->Joint.GetNodeNum(), 4) << said;
    }
    ExpectFitsADetailer("after the joint");
    ASSERT_NO_FATAL_FAILURE(ExpectTheProgramsChecksPass("after the joint"));
}

INSTANTIATE_TEST_SUITE_P(Shapes, SingleAngleTowers, ::testing::ValuesIn(kShapes),
    [](const ::testing::TestParamInfo<TowerShape>& info) { return std::string(info.param.name); });

// Node plates on both faces of one leg node, the front one first, then every single-bolt end.
// Where the legs keep their slope the plates are of one face each and fit. Where they change slope
// both are bent along their horizontals with the upper leg piece on face 2: the second one moved
// the piece's end onto its own bend line and cut it shorter, which left the first one's two bolts
// in the piece 1.4 mm inside that plate's bent face, the first of them 25 mm from the piece's end
// where M20 needs 30 (角钢螺栓合法性校核 rejected it too). The piece's end now stays where the first
// plate laid it, and the second plate's bent face lies on the piece's other leg.
class BothFacesAtOneLegNode : public SingleAngleTowers { };

TEST_P(BothFacesAtOneLegNode, PlatesAndSingleBoltEndsFit)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower(false));
    ASSERT_NO_FATAL_FAILURE(DesignNodePlatesAtTheFirstLevel(true));
    ASSERT_NO_FATAL_FAILURE(DesignAllSingleBoltEnds());
}

// As above with the light diagonals, the right face's one ending at the node with both plates and
// taken into the second one. That diagonal's leg lies 0.16 degrees off the plate's face on the wide
// base, and its bolt, square to the diagonal's leg, found the diagonal 0.5 to 0.7 mm inside the
// plate: its end is laid out until the leg lies on the plate at the bolt.
TEST_P(BothFacesAtOneLegNode, WithLightDiagonalsFit)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower(true));
    ASSERT_NO_FATAL_FAILURE(DesignNodePlatesAtTheFirstLevel(true));
    ExpectLegsOnThePlates("after the node plates");
    ASSERT_NO_FATAL_FAILURE(DesignAllSingleBoltEnds());
}

// At a leg node where the legs change slope, the side face's bent plate designed after the front
// face's: the upper leg piece, which holds the front plate's bolts, keeps its ends, its legs and its
// end's length, so those bolts stay where they were, inside the piece at their end distance; one
// 撤消 takes the side plate back and leaves the front one as it was.
TEST_P(BothFacesAtOneLegNode, TheSecondBentPlateLeavesTheFirstOnesBoltsOnTheUpperPiece)
{
    if (!SlopeChangesAt(1))
        GTEST_SKIP() << "the plates at a straight leg are of one face";
    ASSERT_NO_FATAL_FAILURE(MakeTower(false));
    CNode* node = CornerAt(1, 1, 1);
    ASSERT_NE(node, nullptr);
    ASSERT_NO_FATAL_FAILURE(Show(kFrontView));
    ASSERT_NO_FATAL_FAILURE(DesignNodePlate(node, 'Q'));
    CJgPart* upper = LegPiece(node, true);
    ASSERT_NE(upper, nullptr);
    const f3dPoint start = upper->GetStartPos(), end = upper->GetEndPos();
    const f3dPoint normX = upper->GetWingNormX(), normY = upper->GetWingNormY();
    const double oddment = upper->endOddment;
    std::vector<std::pair<uint32_t, f3dPoint>> frontBolts;
    for (CLsRef& ref : *upper->GetLsRefList())
        frontBolts.emplace_back(ref.GetLsPtr()->handle, ref.GetLsPtr()->basePos);
    ASSERT_FALSE(frontBolts.empty());
    const int plates = Tower()->Plank.GetNodeNum(), bolts = Tower()->Ls.GetNodeNum();

    ASSERT_NO_FATAL_FAILURE(Show(kRightView));
    ASSERT_NO_FATAL_FAILURE(DesignNodePlate(node, 'Y'));
    ASSERT_EQ(Tower()->Plank.GetNodeNum(), plates + 1);
    EXPECT_EQ(Tower()->Plank.GetTail()->faceCount, 2);
    auto expectTheFrontPlateAsItWas = [&](const char* when) {
        EXPECT_LT((upper->GetStartPos() - start).mod(), 0.01) << when;
        EXPECT_LT((upper->GetEndPos() - end).mod(), 0.01) << when;
        EXPECT_GT(upper->GetWingNormX() * normX, 0.999999) << when;
        EXPECT_GT(upper->GetWingNormY() * normY, 0.999999) << when;
        EXPECT_DOUBLE_EQ(upper->endOddment, oddment) << when;
        for (const auto& [handle, at] : frontBolts) {
            CLsPart* bolt = Tower()->Ls.FromHandle(handle);
            ASSERT_NE(bolt, nullptr) << when;
            EXPECT_LT((bolt->basePos - at).mod(), 0.01) << std::hex << handle << " " << when;
        }
    };
    expectTheFrontPlateAsItWas("after the side plate");
    ExpectFitsADetailer("after the side plate");
    ASSERT_NO_FATAL_FAILURE(ExpectTheProgramsChecksPass("after the side plate"));

    ASSERT_TRUE(Frame()->OnCommand(57643));
    EXPECT_EQ(Tower()->Plank.GetNodeNum(), plates);
    EXPECT_EQ(Tower()->Ls.GetNodeNum(), bolts);
    expectTheFrontPlateAsItWas("after 撤消");
    ExpectFitsADetailer("after 撤消");
}

INSTANTIATE_TEST_SUITE_P(StraightLegs, BothFacesAtOneLegNode, ::testing::Values(kShapes[1], kShapes[2]),
    [](const ::testing::TestParamInfo<TowerShape>& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(SlopeChanges, BothFacesAtOneLegNode, ::testing::Values(kShapes[0]),
    [](const ::testing::TestParamInfo<TowerShape>& info) { return std::string(info.param.name); });

} // namespace single_angle_towers
