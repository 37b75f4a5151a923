// Towers of several shapes and sizes, each designed as a user designs it through the main frame:
// File New with the body wizard, the legs given their size in the angle's property sheet, a
// horizontal and a diagonal linked in the front face and copied onto the back, the legs converted
// to combined (double) angles with the gap given where the shape has them (all, or only those below
// a slope change), or the face braced as a K; then node plates, filler
// plates, step bolts, feet and joints, every dialog answered as it offers. After each design the
// tower passes the detailer's check and 角钢螺栓合法性校核 finds nothing on its angles.
#include "app/mainfrm_menu_table.h"
#include "app/vekview.h"
#include "design/foot/foot_plank_cmd.h"
#include "design/plate/filler_plates.h"
#include "design/plate/jg_end_ls.h"
#include "design/plate/step_bolts.h"
#include "dialogs/foot/foot_plank_dlg.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "dialogs/props/group_jg_dlgs.h"
#include "dialogs/props/jg_prop_sheet.h"
#include "dialogs/props/ls_design_dlgs.h"
#include "frame_test_support.h"
#include "model/document/vekdoc_dialogs.h"
#include "model/library/library_lookup.h"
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
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

using namespace frametest;

namespace {

constexpr uint32_t kFrontView = 32782, kBackView = 32784, kNodePlate = 40073;
constexpr uint32_t kFrontCrossNodes = 32792, kDivideJg = 32788, kToCombined = 32901, kDesignFoot = 32857, kJoint = 32914, kPartProperties = 32816;

// A tower's shape: its levels from the top down as (z, width across x, width across y), the legs'
// size and the gap of their combined angles (0: single legs), the horizontal's and the diagonal's
// sizes and the bolts' diameter. The slope of the faces changes at level 1 where the widths do not
// grow evenly. With singleAbove the leg pieces above level 1 stay single and only those below are
// combined. With kBracing the front face is braced as a K: a horizontal at level 2 too, and from
// both ends of the level 1 horizontal a diagonal down to its middle.
struct TowerShape {
    const char* name;
    std::vector<std::array<double, 3>> levels;
    const char* legSize;
    double gap;
    const char* horizontalSize;
    const char* diagonalSize;
    const char* boltDiameter;
    bool singleAbove = false;
    bool kBracing = false;
    int groupStyle = 0; // how the combined legs' angles stand: 0 diagonal, 1 T, 2 cross
};

std::ostream& operator<<(std::ostream& os, const TowerShape& s) { return os << s.name; }

const TowerShape kShapes[] = {
    { "Oblong125Gap10", { { 0, 1800, 1400 }, { 3000, 2400, 2000 }, { 6000, 3000, 2600 } }, "125X10", 10, "70X5", "63X5",
        "20" },
    { "Square160Gap16", { { 0, 2000, 2000 }, { 4000, 3000, 3000 }, { 8000, 4000, 4000 } }, "160X12", 16, "90X7", "75X6",
        "24" },
    { "NarrowSingle90", { { 0, 900, 900 }, { 3000, 1200, 1200 }, { 6000, 1500, 1500 } }, "90X7", 0, "50X5", "45X4",
        "16" },
    { "Oblong110Gap12", { { 0, 1500, 2100 }, { 2500, 2000, 2600 }, { 5000, 2500, 3100 } }, "110X8", 12, "63X5", "56X5",
        "16" },
    { "Oblong180Gap18", { { 0, 2400, 1800 }, { 4500, 3600, 3000 }, { 9000, 4800, 4200 } }, "180X14", 18, "100X8", "80X7",
        "24" },
    { "SlopeChangeSingle100", { { 0, 1200, 1200 }, { 3000, 1800, 1800 }, { 6000, 3200, 3200 } }, "100X10", 0, "63X5", "56X5",
        "16" },
    { "SlopeChangeCombinedBelow140Gap14", { { 0, 1400, 1400 }, { 3500, 2200, 2200 }, { 7000, 3800, 3800 } }, "140X10", 14,
        "70X5", "63X5", "20", true },
    // Combined above the slope change too: the bent plate's face 2 stood 2 mm off the middle of the
    // upper piece's gap (into one sub-angle, off the other's bolts' grip), its sub-angles left where
    // the combined angle had been before it was laid on the bend line.
    { "SlopeChangeCombined140Gap14", { { 0, 1400, 1400 }, { 3500, 2200, 2200 }, { 7000, 3800, 3800 } }, "140X10", 14,
        "70X5", "63X5", "20" },
    // A slight change of slope, the upper piece leaning 0.8 degrees out of the lower one's face: a
    // single angle's leg rests on a flat plate, a combined one's legs either side of it cannot.
    { "SlightSlopeChangeCombined125Gap10", { { 0, 1400, 1800 }, { 3500, 2000, 2400 }, { 6500, 2600, 3000 } }, "125X10",
        10, "70X5", "63X5", "20" },
    { "SlopeChangeHighCombined125Gap10", { { 0, 1000, 1000 }, { 1500, 1500, 1500 }, { 6000, 3600, 3600 } }, "125X10",
        10, "70X5", "63X5", "20" },
    { "KBracedSquare140Gap12", { { 0, 1600, 1600 }, { 3000, 2400, 2400 }, { 6000, 3200, 3200 } }, "140X10", 12, "70X5",
        "63X5", "20", false, true },
    // M20 bolts chosen for members of which the diagonal's 56 leg keeps the M20's rolled-edge
    // distance only off the library's gauge.
    { "SquareSingle100M20On56Diagonal", { { 0, 1400, 1400 }, { 3000, 2000, 2000 }, { 6000, 2600, 2600 } }, "100X10", 0,
        "63X5", "56X5", "20" },
    { "Oblong125Gap10M20On56Diagonal", { { 0, 1800, 1400 }, { 3000, 2400, 2000 }, { 6000, 3000, 2600 } }, "125X10", 10,
        "70X5", "56X5", "20" },
    { "OblongSingle125Bolt24", { { 0, 1600, 1200 }, { 3000, 2200, 1800 }, { 6000, 2800, 2400 } }, "125X10", 0, "80X7",
        "75X6", "24" },
    // Legs of two angles in a T: a front leg holds the face with its flange (both angles' legs in
    // one plane: the plate lay half the gap into them) or with its stem (the plate in the gap,
    // gripped between both angles' legs: the second angle laid its own bolts beside the plate).
    { "FlatTCombined125Gap10", { { 0, 1800, 1400 }, { 3000, 2400, 2000 }, { 6000, 3000, 2600 } }, "125X10", 10,
        "70X5", "63X5", "20", false, false, GROUP_JG_T },
    // Legs of four angles in a cross: every face's plate lies between two pairs of legs, and every
    // bolt grips a leg on either side of it (each angle laid its own bolts, one leg each; the
    // fillers' bolts gripped one leg and the plate).
    { "FlatCrossCombined125Gap10", { { 0, 1800, 1400 }, { 3000, 2400, 2000 }, { 6000, 3000, 2600 } }, "125X10", 10,
        "70X5", "63X5", "20", false, false, GROUP_JG_CROSS },
    // A T-shaped leg bent at a slope change on its flange: the plate's face 2 stood half the gap
    // into the upper piece's legs.
    { "SlopeChangeTCombined140Gap14", { { 0, 1400, 1400 }, { 3500, 2200, 2200 }, { 7000, 3800, 3800 } }, "140X10", 14,
        "70X5", "63X5", "20", false, false, GROUP_JG_T },
    // T-shaped legs combined below the slope change only, and braced as a K.
    { "SlopeChangeTCombinedBelow140Gap14", { { 0, 1400, 1400 }, { 3500, 2200, 2200 }, { 7000, 3800, 3800 } }, "140X10", 14,
        "70X5", "63X5", "20", true, false, GROUP_JG_T },
    { "KBracedTSquare140Gap12", { { 0, 1600, 1600 }, { 3000, 2400, 2400 }, { 6000, 3200, 3200 } }, "140X10", 12, "70X5",
        "63X5", "20", false, true, GROUP_JG_T },
    // Cross-shaped legs whose legs are not square (faces that slope): its angles stood off the
    // member's leg planes by offsets along the legs, one pair nearer a plane than the other, and the
    // plate half the gap about the plane lay 0.1 mm (at a slope change 0.3 mm, a filler 0.7 mm)
    // into one pair's legs.
    { "KBracedCrossSquare140Gap12", { { 0, 1600, 1600 }, { 3000, 2400, 2400 }, { 6000, 3200, 3200 } }, "140X10", 12, "70X5",
        "63X5", "20", false, true, GROUP_JG_CROSS },
    { "SlopeChangeCrossCombined140Gap14", { { 0, 1400, 1400 }, { 3500, 2200, 2200 }, { 7000, 3800, 3800 } }, "140X10", 14,
        "70X5", "63X5", "20", false, false, GROUP_JG_CROSS },
    { "KBracedSingle110SlopeChange", { { 0, 1200, 1200 }, { 2500, 1800, 1800 }, { 6000, 3000, 3000 } }, "110X8", 0,
        "63X5", "56X5", "16", false, true },
};

class TowerShapesFrame : public TowerDesignFrame, public ::testing::WithParamInterface<TowerShape> {
protected:
    TowerShapesFrame() : TowerDesignFrame(true) { }
    void SetUp() override
    {
        TowerDesignFrame::SetUp();
        FillPlankLayoutDlg() = CFillPlankLayoutDlg();
        FootPlankStepDlg() = CFootPlankDlg();
    }
    const TowerShape& Shape() const { return GetParam(); }
    bool Combined() const { return Shape().gap > 0; }
    bool SlopeChangesAtLevel1() const
    {
        const auto& l = Shape().levels;
        return std::fabs((l[1][1] - l[0][1]) / (l[1][0] - l[0][0]) - (l[2][1] - l[1][1]) / (l[2][0] - l[1][0])) > 1e-6;
    }
    CNode* Corner(int level, double sx, double sy)
    {
        const auto& [z, x, y] = Shape().levels[level];
        return NodeNear(*Tower(), sx * x / 2, sy * y / 2, z);
    }
    // The leg piece, combined or single, that ends (upper) or starts (lower) at a leg node.
    CJgPart* LegPiece(const CNode* node, bool upper)
    {
        if (Combined()) {
            for (CGroupJgPart& g : Tower()->GroupJg)
                if ((upper ? g.endNode : g.startNode) == node)
                    return &g;
            if (!Shape().singleAbove)
                return nullptr;
        }
        return LegPieceAt(*Tower(), node, upper);
    }
    // Where the diagonal from the level 1 horizontal's left end ends: the far corner of level 2,
    // or with K bracing the middle of the level 2 horizontal.
    CNode* DiagonalFoot()
    {
        if (!Shape().kBracing)
            return Corner(2, 1, 1);
        const auto& [z, x, y] = Shape().levels[2];
        return NodeNear(*Tower(), 0, y / 2, z);
    }
    // The node plate at the leg node where it is not designed yet, with why; null where it is.
    // (A plate bent at a slope change whose datum, the lower piece, is combined was refused for the
    // second sub-angle's end lying 12 mm beyond the bend line, whatever the user answered; its end
    // is now offered laid back from the node, and the single upper piece no longer stands the
    // whole gap under face 2. With K bracing the diagonal's lower end lies on a single horizontal:
    // laid half the gap off the combined leg at its upper end only, it leaned 0.6 mm into the plate
    // at its far bolt; its end is now laid out so far that its leg lies on the plate there.)
    const char* NodePlateLeftOut() const
    {
        return nullptr;
    }
    static bool IsCombined(const CJgPart* piece) { return piece && (piece->classFlags & JG_CLASS_GROUP); }
    // A combined piece whose angles stand in a T: no joint or foot is designed on it.
    static bool TShaped(const CJgPart* piece)
    {
        return IsCombined(piece) && static_cast<const CGroupJgPart*>(piece)->groupStyle == GROUP_JG_T;
    }
    // The angles whose legs the bolts on the piece go through: its sub-angles, or itself.
    std::vector<CJgPart*> Holders(CJgPart* piece)
    {
        if (!IsCombined(piece))
            return { piece };
        auto* g = static_cast<CGroupJgPart*>(piece);
        std::vector<CJgPart*> sons;
        for (int slot = 1; slot <= (g->groupStyle == GROUP_JG_CROSS ? 4 : 2); ++slot)
            sons.push_back(g->SonJg(slot));
        return sons;
    }
    // The single leg pieces of the view shown that the shape combines, selected.
    void SelectLegs()
    {
        std::vector<uint32_t> legs;
        const double belowZ = Shape().levels[1][0] - 1;
        for (CJgPart& jg : Tower()->Jg)
            if (jg.layer[1] == 'Z' && !(jg.classFlags & JG_CLASS_SON)
                && (!Shape().singleAbove || std::min(jg.startNode->pos.z, jg.endNode->pos.z) > belowZ))
                legs.push_back(jg.handle);
        view->Entities()->ClearSelection();
        for (uint32_t h : legs)
            view->Entities()->SetEntitySelected(h, 1);
    }

    // File New with the body wizard on the shape's levels; every leg piece given the shape's size
    // in its property sheet; a horizontal across the front face at level 1 and a diagonal from its
    // end down to the far corner of level 2, both copied onto the back; then, for a combined shape,
    // every leg piece converted with the shape's gap.
    void MakeTower()
    {
        offered->edits[CTowerBodyInputDlg::kDialogName] = [](CDialogRecord& r) {
            static_cast<CTowerBodyInputDlg&>(r).m_iInputMethod = CTowerBodyInputDlg::kManualWizard;
        };
        offered->edits[CTowerBodyMainJgDlg::kDialogName] = [this](CDialogRecord& r) {
            FillBodyRows(static_cast<CTowerBodyMainJgDlg&>(r), Shape().levels);
        };
        ASSERT_TRUE(Frame()->OnCommand(ID_FILE_NEW));
        ASSERT_NO_FATAL_FAILURE(Show(kFrontView));
        const std::string legSize = Shape().legSize;
        offered->edits["CJgPropSheet"] = [legSize](CDialogRecord& r) {
            static_cast<CJgPropSheet&>(r).m_sJgGuiGe = legSize.c_str();
        };
        std::vector<uint32_t> legs;
        for (CJgPart& jg : Tower()->Jg)
            if (jg.layer[1] == 'Z')
                legs.push_back(jg.handle);
        for (uint32_t h : legs) {
            view->Entities()->ClearSelection();
            view->Entities()->SetEntitySelected(h, 1);
            ASSERT_TRUE(Frame()->OnCommand(kPartProperties));
        }
        offered->edits.erase("CJgPropSheet");
        view->Entities()->ClearSelection();
        for (CJgPart& jg : Tower()->Jg)
            if (jg.layer[1] == 'Z') {
                CString size;
                size.Format("%.0fX%.0f", jg.GetWidth(), jg.GetThick());
                EXPECT_EQ(size, CString(Shape().legSize)) << std::hex << jg.handle;
            }
        ASSERT_NO_FATAL_FAILURE(Link(Corner(1, -1, 1), Corner(1, 1, 1), 3, Shape().horizontalSize, 2, 2));
        if (Shape().kBracing) {
            // The level 2 horizontal, in the front face only, given its middle node with
            // 角钢等分点 in two; the diagonals from both ends of the level 1 horizontal meet there.
            ASSERT_NO_FATAL_FAILURE(Link(Corner(2, -1, 1), Corner(2, 1, 1), 3, Shape().horizontalSize, 2, 2, 0));
            offered->edits[CDivideJgDlg::kDialogName] = [](CDialogRecord& r) { static_cast<CDivideJgDlg&>(r).m_nCount = 2; };
            ASSERT_TRUE(Frame()->OnCommand(kDivideJg));
            Pick(AngleBetween(Corner(2, -1, 1), Corner(2, 1, 1)));
            view->OnKeyDown(27);
            offered->edits.erase(CDivideJgDlg::kDialogName);
            ASSERT_NE(DiagonalFoot(), nullptr);
            ASSERT_NO_FATAL_FAILURE(Link(Corner(1, -1, 1), DiagonalFoot(), 1, Shape().diagonalSize, 2, 2));
            ASSERT_NO_FATAL_FAILURE(Link(Corner(1, 1, 1), DiagonalFoot(), 1, Shape().diagonalSize, 2, 2));
        } else {
            ASSERT_NO_FATAL_FAILURE(Link(Corner(1, -1, 1), Corner(2, 1, 1), 1, Shape().diagonalSize, 2, 2));
        }
        if (Combined()) {
            const double gap = Shape().gap;
            const int style = Shape().groupStyle;
            offered->edits[CGroupJgStyleDlg::kDialogName] = [gap, style](CDialogRecord& r) {
                static_cast<CGroupJgStyleDlg&>(r).m_fFillThick = gap;
                static_cast<CGroupJgStyleDlg&>(r).m_iStyle = style;
            };
            // The conversion takes the angles selected in the view shown: the front legs in the
            // front view, the back ones in the back view.
            for (uint32_t shown : { kFrontView, kBackView }) {
                ASSERT_NO_FATAL_FAILURE(Show(shown));
                SelectLegs();
                offered->messages.clear();
                ASSERT_TRUE(Frame()->OnCommand(kToCombined));
                ASSERT_FALSE(offered->messages.empty());
                EXPECT_EQ(offered->messages.back().Find("已成功转换"), 0) << offered->messages.back().GetString();
            }
            offered->edits.erase(CGroupJgStyleDlg::kDialogName);
            EXPECT_EQ(Tower()->GroupJg.GetNodeNum(), Shape().singleAbove ? 4 : 8);
            for (CGroupJgPart& g : Tower()->GroupJg)
                EXPECT_DOUBLE_EQ(g.jgSpace, gap);
        }
        ASSERT_NO_FATAL_FAILURE(Show(kFrontView));
        view->Entities()->ClearSelection();
        offered->messages.clear();
    }
    // 连接塔材 in the view shown: a member of the size and kind given (1 diagonal, 3 horizontal)
    // from a to b with the shape's bolts, copied across y (symmetry 2) or not (0).
    void Link(CNode* a, CNode* b, int kind, const char* size, int startBolts, int endBolts, int symmetry = 2)
    {
        LinkMember(a, b, kind, size, Shape().boltDiameter, startBolts, endBolts, symmetry);
    }
    // 节点板 at a leg node of the front face: the lower leg piece (the datum angle), the upper one
    // and the face's members ending at the node clicked, then a right click; the datum leg the one
    // in the face, no member linked by its end alone, the rest as offered.
    void DesignNodePlate(CNode* node)
    {
        DesignFrontLegNodePlate(node, LegPiece(node, false), LegPiece(node, true));
    }
    // 节点板 of two faces at a leg node of the front face: face 1 the lower leg piece and the face's
    // members ending at the node, face 2 the upper piece, the bend along the horizontal; the datum
    // leg the one in the face, the rest as offered.
    void DesignBentNodePlate(CNode* node)
    {
        CJgPart* lower = LegPiece(node, false);
        CJgPart* upper = LegPiece(node, true);
        ASSERT_TRUE(lower && upper);
        std::vector<CJgPart*> clicks { lower };
        CJgPart* horizontal = nullptr;
        for (CJgPart& jg : Tower()->Jg)
            if (jg.layer[1] != 'Z' && jg.layer[2] == 'Q' && (jg.startNode == node || jg.endNode == node)) {
                clicks.push_back(&jg);
                if (jg.layer[1] == 'H')
                    horizontal = &jg;
            }
        ASSERT_NE(horizontal, nullptr);
        clicks.insert(clicks.end(), { nullptr, upper, nullptr, horizontal, nullptr, nullptr, nullptr, nullptr });
        const bool yLeg = std::fabs(lower->GetWingNormY().y) > std::fabs(lower->GetWingNormX().y);
        offered->edits["CNodePlateTypeDlg"] = [](CDialogRecord& r) { static_cast<CNodePlateTypeDlg&>(r).m_iPlateType = 1; };
        offered->rules = { { "选完了第一面", IDYES }, { "端连接射线角钢", IDNO }, { "X肢", yLeg ? IDNO : IDYES } };
        ASSERT_TRUE(Frame()->OnCommand(kNodePlate));
        ClickWhilePicking(clicks);
        Pick(node);
        picks.Stop();
        view->OnKeyDown(27);
        offered->rules.clear();
        offered->edits.erase("CNodePlateTypeDlg");
    }
    // The node plate a user ends with at a leg node of the front face: one face, or where the slope
    // changes a plate bent along the horizontal.
    void DesignLegNodePlate(CNode* node)
    {
        if (SlopeChangesAtLevel1())
            DesignBentNodePlate(node);
        else
            DesignNodePlate(node);
    }
    // 接头 at a leg node between its upper and lower pieces, with the copies offered: laid; refused
    // between a single and a combined piece, which no wrap angle holds both; or at a slope change
    // refused as the pieces do not lie in one line.
    void DesignJoint(CNode* node)
    {
        ASSERT_NE(node, nullptr);
        offered->messages.clear();
        const int joints = Tower()->Joint.GetNodeNum();
        ASSERT_TRUE(Frame()->OnCommand(kJoint));
        Pick(node);
        Pick(LegPiece(node, true));
        Pick(LegPiece(node, false));
        view->OnKeyDown(27);
        if (IsCombined(LegPiece(node, true)) != IsCombined(LegPiece(node, false))) {
            EXPECT_TRUE(offered->Said("两基准材类型不同")) << (offered->messages.empty() ? "" : offered->messages.back().GetString());
            EXPECT_EQ(Tower()->Joint.GetNodeNum(), joints);
        } else if (SlopeChangesAtLevel1()) {
            EXPECT_TRUE(offered->Said("两基准材不在一条直线上")) << (offered->messages.empty() ? "" : offered->messages.back().GetString());
            EXPECT_EQ(Tower()->Joint.GetNodeNum(), joints);
        } else if (TShaped(LegPiece(node, true))) {
            EXPECT_TRUE(offered->Said("程序暂不支持T型组合角钢接头！")) << (offered->messages.empty() ? "" : offered->messages.back().GetString());
            EXPECT_EQ(Tower()->Joint.GetNodeNum(), joints);
        } else {
            EXPECT_TRUE(offered->Said("接头设计成功!")) << (offered->messages.empty() ? "" : offered->messages.back().GetString());
            EXPECT_GT(Tower()->Joint.GetNodeNum(), joints);
        }
    }
    // The detailer's check and the bolt check, both without findings.
    void ExpectSoundDesign(const char* when)
    {
        ExpectFitsADetailer(when);
        for (CPlankPart& plate : Tower()->Plank)
            for (const std::string& finding : detailcheck::BendFindings(*Tower(), plate))
                ADD_FAILURE() << "bend " << when << ": " << finding;
        for (const CString& finding : AngleBoltCheckFindings(*Tower()))
            ADD_FAILURE() << "角钢螺栓合法性校核 " << when << ": " << finding.GetString();
    }
};

// A node plate where the horizontal and the diagonal meet a leg, as offered: it holds both leg
// pieces (each sub-angle of a combined one) and both members, and for a combined leg it is as thick
// as the gap it fills.
TEST_P(TowerShapesFrame, NodePlateAtALegNode)
{
    if (NodePlateLeftOut() && !SlopeChangesAtLevel1())
        GTEST_SKIP() << NodePlateLeftOut();
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    CNode* node = Corner(1, -1, 1);
    ASSERT_NE(node, nullptr);
    ASSERT_NO_FATAL_FAILURE(DesignNodePlate(node));
    if (SlopeChangesAtLevel1()) {
        // The upper piece's leg leans out of face 1: the plate is refused naming it and saying to
        // bend the plate; designed as it says, it fits.
        CString reason;
        reason.Format("射线角钢0X%X的连接肢与节点板第一面不平行", LegPiece(node, true)->handle);
        EXPECT_TRUE(offered->Said(reason.GetString()));
        EXPECT_EQ(Tower()->Plank.GetNodeNum(), 0);
        EXPECT_EQ(Tower()->Ls.GetNodeNum(), 0);
        if (NodePlateLeftOut())
            GTEST_SKIP() << NodePlateLeftOut();
        offered->messages.clear();
        // Every angle as it stands before the bent plate, to compare after one 撤消.
        std::vector<std::array<double, 8>> before;
        auto angles = [this] {
            std::vector<std::array<double, 8>> all;
            for (CJgPart& jg : Tower()->Jg)
                all.push_back({ jg.GetStartPos().x, jg.GetStartPos().y, jg.GetStartPos().z, jg.GetEndPos().x,
                    jg.GetEndPos().y, jg.GetEndPos().z, jg.startOddment, jg.endOddment });
            return all;
        };
        before = angles();
        ASSERT_NO_FATAL_FAILURE(DesignBentNodePlate(node));
        ASSERT_EQ(Tower()->Plank.GetNodeNum(), 1);
        EXPECT_EQ(Tower()->Plank.GetFirst()->faceCount, 2);
        EXPECT_FALSE(offered->Said("设计失败")) << (offered->messages.empty() ? "" : offered->messages.back().GetString());
        ExpectSoundDesign("after the bent plate");
        // One 撤消 gives the tower back as it was: no plate, no bolt, every angle where it stood.
        ASSERT_TRUE(Frame()->OnCommand(57643));
        EXPECT_EQ(Tower()->Plank.GetNodeNum(), 0);
        EXPECT_EQ(Tower()->Ls.GetNodeNum(), 0);
        const auto after = angles();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
            for (size_t k = 0; k < 8; ++k)
                EXPECT_NEAR(after[i][k], before[i][k], 0.01) << "angle " << i << " value " << k;
        // Designed again, it is the same plate.
        offered->messages.clear();
        ASSERT_NO_FATAL_FAILURE(DesignBentNodePlate(node));
        ASSERT_EQ(Tower()->Plank.GetNodeNum(), 1);
        EXPECT_EQ(Tower()->Plank.GetFirst()->faceCount, 2);
    }
    EXPECT_FALSE(offered->Said("设计失败")) << (offered->messages.empty() ? "" : offered->messages.back().GetString());
    ASSERT_EQ(Tower()->Plank.GetNodeNum(), 1);
    const CPlankPart& plate = *Tower()->Plank.GetFirst();
    if (Combined()) {
        EXPECT_EQ(plate.GetThick(), static_cast<int>(Shape().gap));
    }
    for (CJgPart* piece : { LegPiece(node, false), LegPiece(node, true) })
        for (CJgPart* holder : Holders(piece)) {
            ASSERT_NE(holder, nullptr);
            int held = 0;
            for (CLsRef& ref : *holder->lsRefList)
                held += plate.lsRefList->FromHandle(ref.GetLsPtr()->handle) != nullptr;
            EXPECT_GT(held, 0) << std::hex << holder->handle;
        }
    ExpectSoundDesign("after the node plate");
    ExpectLegsOnThePlates("after the node plate");
}

// A plate bent at a slope change on combined legs lays a sub-angle's end back from the bend line
// where its leg would reach over it, by 13 to 17 mm on these towers. It laid each sub-angle on its
// own, and the other angle of the member went on to the node: one member, two lengths in every
// document. Now the member's angles are laid back together: the angle laid after its fellow is
// offered their end, the one laid before is cut back with its bolts, and the member takes the
// end. Every bolt keeps its end distance.
TEST_P(TowerShapesFrame, BentPlateLaysACombinedMembersAnglesBackTogether)
{
    if (!Combined() || !SlopeChangesAtLevel1())
        GTEST_SKIP() << "only combined legs that change slope take a bent plate on their sub-angles";
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    CNode* node = Corner(1, -1, 1);
    ASSERT_NE(node, nullptr);
    // The combined pieces at the node, and how many bolts each of their angles holds before.
    std::vector<CGroupJgPart*> pieces;
    for (bool upper : { false, true })
        if (CJgPart* piece = LegPiece(node, upper); IsCombined(piece))
            pieces.push_back(static_cast<CGroupJgPart*>(piece));
    ASSERT_FALSE(pieces.empty());
    auto bolts = [](CJgPart* sub) { return sub->lsRefList ? sub->lsRefList->GetNodeNum() : 0; };
    std::map<CJgPart*, int> before;
    for (CGroupJgPart* piece : pieces)
        for (CJgPart* sub : Holders(piece))
            before[sub] = bolts(sub);
    // The end offered to the angle of each piece laid last: the first angle-end dialog after all
    // its other angles took their bolts (a piece's angles are laid one after another; of a
    // cross-shaped piece two at a time, an angle with the one across the plate's gap).
    std::map<CGroupJgPart*, double> offeredLast;
    offered->edits[CJgOddLsDlg::kDialogName] = [&](CDialogRecord& r) {
        for (CGroupJgPart* piece : pieces) {
            int laid = 0;
            for (CJgPart* sub : Holders(piece))
                laid += bolts(sub) > before[sub];
            if (laid > 0 && laid < static_cast<int>(Holders(piece).size()) && !offeredLast.count(piece))
                offeredLast[piece] = static_cast<CJgOddLsDlg&>(r).m_fOddment;
        }
    };
    ASSERT_NO_FATAL_FAILURE(DesignBentNodePlate(node));
    offered->edits.erase(CJgOddLsDlg::kDialogName);
    ASSERT_EQ(Tower()->Plank.GetNodeNum(), 1);
    const CPlankPart& plate = *Tower()->Plank.GetFirst();
    ASSERT_EQ(plate.faceCount, 2);
    bool laidBack = false;
    for (CGroupJgPart* piece : pieces) {
        const bool start = piece->startNode == node;
        const double member = start ? piece->startOddment : piece->endOddment;
        laidBack = laidBack || member < -0.5;
        for (CJgPart* sub : Holders(piece)) {
            ASSERT_NE(sub, nullptr);
            EXPECT_NEAR(start ? sub->startOddment : sub->endOddment, member, 0.05)
                << std::hex << "angle 0x" << sub->handle << " of member 0x" << piece->handle;
            // Its bolts in the plate stand at least the end distance from its cut end.
            const f3dPoint at = start ? sub->GetStartPos() : sub->GetEndPos();
            const f3dPoint away = (start ? sub->GetEndPos() - sub->GetStartPos() : sub->GetStartPos() - sub->GetEndPos()).normalized();
            for (CLsRef& ref : *sub->lsRefList) {
                const CLsPart* bolt = ref.GetLsPtr();
                LsSpace space {};
                if (!plate.lsRefList->FromHandle(bolt->handle) || !GetLsSpace(space, bolt->diameter))
                    continue;
                EXPECT_GE((bolt->basePos - at) * away + (start ? sub->startOddment : sub->endOddment), space.endSpace - 0.5)
                    << std::hex << "bolt 0x" << bolt->handle << " of angle 0x" << sub->handle;
            }
        }
        ASSERT_TRUE(offeredLast.count(piece)) << std::hex << "member 0x" << piece->handle;
        EXPECT_NEAR(offeredLast[piece], member, 0.05) << std::hex << "member 0x" << piece->handle;
    }
    EXPECT_TRUE(laidBack) << "no angle reached over the bend line: the tower does not show the case";
    ExpectSoundDesign("after the bent plate");
}

// Filler plates along a combined leg piece, as the layout dialog offers them: each is as thick as
// the gap and bolted to both sub-angles.
TEST_P(TowerShapesFrame, FillerPlatesAlongACombinedLeg)
{
    if (!Combined())
        GTEST_SKIP() << "single legs take no filler plates";
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    auto* piece = static_cast<CGroupJgPart*>(LegPiece(Corner(1, 1, 1), false));
    ASSERT_NE(piece, nullptr);
    ASSERT_TRUE(Frame()->OnCommand(kLayFillPlankCommand));
    Pick(piece);
    view->OnKeyDown(27);
    EXPECT_TRUE(offered->messages.empty()) << offered->messages.front().GetString();
    ExpectFillersThroughBothSubAngles(piece, static_cast<int>(Shape().gap));
    ExpectSoundDesign("after the filler plates");
}

// Step bolts up a leg, both its pieces picked from the foot up, every spacing as offered: each goes
// through a leg piece (the first sub-angle of a combined one).
TEST_P(TowerShapesFrame, StepBoltsUpALeg)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    CJgPart* lower = LegPiece(Corner(1, 1, 1), false);
    CJgPart* upper = LegPiece(Corner(1, 1, 1), true);
    ASSERT_TRUE(lower && upper);
    ASSERT_NO_FATAL_FAILURE(LayStepBoltsUp(lower, upper));
    int bolts = 0;
    for (CLsPart& bolt : Tower()->Ls) {
        EXPECT_EQ(bolt.footNail, 1);
        ++bolts;
        const bool onLeg = Holders(lower).front()->lsRefList->FromHandle(bolt.handle)
            || Holders(upper).front()->lsRefList->FromHandle(bolt.handle);
        EXPECT_TRUE(onLeg) << std::hex << bolt.handle;
    }
    EXPECT_GT(bolts, 4);
    ExpectSoundDesign("after the step bolts");
}

// The foot at the bottom of a leg, every dialog as offered.
TEST_P(TowerShapesFrame, FootAtTheBottomOfALeg)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    CNode* footNode = Corner(2, 1, 1);
    CJgPart* leg = LegPiece(footNode, true);
    ASSERT_NE(leg, nullptr);
    ASSERT_TRUE(Frame()->OnCommand(kDesignFoot));
    Pick(footNode);
    Pick(leg);
    view->OnKeyDown(27);
    if (TShaped(leg)) {
        // A T-shaped leg takes no shoe plates: refused before anything is made.
        EXPECT_TRUE(offered->Said("系统暂时不支持这种形式的底牛蹄板!"));
        EXPECT_EQ(Tower()->Foot.GetNodeNum(), 0);
        EXPECT_EQ(Tower()->Plank.GetNodeNum(), 0);
    } else {
        ASSERT_EQ(Tower()->Foot.GetNodeNum(), 1);
    }
    ExpectSoundDesign("after the foot");
}

// Feet at the bottom of two legs whose combined pieces have different gaps, the second leg's gap
// changed in its property sheet: the foot dialog offered the shoe thickness kept from the first
// foot, and the second foot's shoe plates, thicker or thinner than their gap, pressed into a
// sub-angle or left a gap beside them. On a combined leg the shoe plates are as thick as its gap.
TEST_P(TowerShapesFrame, FeetOnCombinedLegsOfTwoGaps)
{
    if (!Combined())
        GTEST_SKIP() << "single legs have no gap";
    if (Shape().groupStyle == GROUP_JG_T)
        GTEST_SKIP() << "T-shaped legs take no shoe plates";
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    // The two legs where no diagonal ends, so that no member is laid between gaps that differ.
    CNode* first = Corner(2, -1, 1);
    CNode* second = Corner(2, -1, -1);
    auto* otherLeg = static_cast<CGroupJgPart*>(LegPiece(second, true));
    ASSERT_NE(otherLeg, nullptr);
    const double otherGap = Shape().gap + 4;
    offered->edits["CJgPropSheet"] = [otherGap](CDialogRecord& r) {
        static_cast<CJgPropSheet&>(r).m_fGroupJgSpace = otherGap;
    };
    // The back leg is selected in the back view, which shows it.
    ASSERT_NO_FATAL_FAILURE(Show(kBackView));
    view->Entities()->ClearSelection();
    view->Entities()->SetEntitySelected(otherLeg->handle, 1);
    ASSERT_TRUE(Frame()->OnCommand(kPartProperties));
    offered->edits.erase("CJgPropSheet");
    view->Entities()->ClearSelection();
    ASSERT_DOUBLE_EQ(otherLeg->jgSpace, otherGap);
    ASSERT_NO_FATAL_FAILURE(Show(kFrontView));
    for (CNode* node : { first, second }) {
        ASSERT_TRUE(Frame()->OnCommand(kDesignFoot));
        Pick(node);
        Pick(LegPiece(node, true));
        view->OnKeyDown(27);
    }
    ASSERT_EQ(Tower()->Foot.GetNodeNum(), 2);
    for (const auto& [leg, gap] : { std::pair { LegPiece(first, true), Shape().gap }, std::pair { LegPiece(second, true), otherGap } }) {
        int shoes = 0;
        for (CPlankPart& plate : Tower()->Plank) {
            bool onLeg = false;
            for (CJgPart* sub : Holders(leg))
                for (CLsRef& ref : *plate.lsRefList)
                    onLeg = onLeg || sub->lsRefList->FromHandle(ref.GetLsPtr()->handle) != nullptr;
            if (onLeg) {
                EXPECT_EQ(plate.GetThick(), static_cast<int>(gap)) << std::hex << plate.handle;
                ++shoes;
            }
        }
        EXPECT_GE(shoes, 2) << std::hex << leg->handle;
    }
    ExpectSoundDesign("after the feet");
}

// 布置角钢端螺栓 where the diagonal ends on the legs, at the foot and at its top, every dialog as
// offered: on single legs the end is laid with bolts that fit both legs. A combined leg was refused
// as "选择了错误的塔构件!", as if the user had picked something else; the refusal now names the
// combined angle and says what to design instead, and nothing is made.
TEST_P(TowerShapesFrame, EndBoltsOfTheDiagonalOnTheLegs)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    CJgPart* diagonal = AngleBetween(Corner(1, -1, 1), DiagonalFoot());
    ASSERT_NE(diagonal, nullptr);
    // With K bracing the diagonal's lower end lies on a horizontal, not on a leg.
    std::vector<CJgPart*> legs { LegPiece(Corner(1, -1, 1), false) };
    if (!Shape().kBracing)
        legs.insert(legs.begin(), LegPiece(Corner(2, 1, 1), true));
    for (CJgPart* leg : legs) {
        ASSERT_NE(leg, nullptr);
        offered->messages.clear();
        const int bolts = Tower()->Ls.GetNodeNum();
        ASSERT_TRUE(Frame()->OnCommand(kLayJgEndLsCommand));
        Pick(leg);
        Pick(diagonal);
        view->OnKeyDown(27);
        ASSERT_FALSE(offered->messages.empty());
        if (IsCombined(leg)) {
            CString refusal;
            refusal.Format("0X%X是组合角钢,角钢端螺栓不能直接连接组合角钢,请设计节点板!", leg->handle);
            EXPECT_EQ(offered->messages.back(), refusal) << offered->messages.back().GetString();
            EXPECT_EQ(Tower()->Ls.GetNodeNum(), bolts);
        } else {
            EXPECT_EQ(offered->messages.back(), CString("角钢端螺栓设计成功")) << offered->messages.back().GetString();
            EXPECT_GT(Tower()->Ls.GetNodeNum(), bolts);
        }
        ExpectSoundDesign("after the end bolts");
    }
}

// X bracing: a second diagonal in the front face, from the level 1 horizontal's right end down to
// the far corner of level 2, copied onto the back; 正面塔身斜材交叉点 makes the node where the two
// diagonals cross. The diagonals are linked back to back in the face's plane: the cross plate there
// (内部交叉板, every dialog as offered) was made as thick as the dialog's default and lay 8 mm into
// a diagonal at every bolt, the gap of 0 never taken as a thickness. It is refused at the node
// click, saying the diagonals' ends are not designed yet. With the node plates at the diagonals'
// upper ends designed first (where the shape takes them), the cross plate holds both diagonals and
// the tower passes the detailer's check and 角钢螺栓合法性校核. On T-shaped legs one diagonal's
// upper end lies on the plate on a flange, the other's on the plate in a stem's gap: their lower
// ends, laid alike only at legs of the same kind, stayed where they were linked, and at the crossing
// the diagonals stood 3 mm apart, too near for the shortest bolt. Each lower end is now laid where a
// plate at that leg puts it.
TEST_P(TowerShapesFrame, CrossPlateWhereTheDiagonalsCross)
{
    if (Shape().kBracing)
        GTEST_SKIP() << "K bracing has no crossing diagonals";
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    ASSERT_NO_FATAL_FAILURE(Link(Corner(1, 1, 1), Corner(2, -1, 1), 1, Shape().diagonalSize, 2, 2));
    CJgPart* first = AngleBetween(Corner(1, -1, 1), Corner(2, 1, 1));
    CJgPart* second = AngleBetween(Corner(1, 1, 1), Corner(2, -1, 1));
    ASSERT_TRUE(first && second);
    offered->rules = { { "真的要定义塔身正面斜材交叉点吗?", IDYES } };
    ASSERT_TRUE(Frame()->OnCommand(kFrontCrossNodes));
    offered->rules.clear();
    CNode* cross = nullptr;
    for (CNode& node : Tower()->Node)
        if (node.attachType == NODE_ATTACH_CROSS
            && ((node.attachJg[0] == first->handle && node.attachJg[1] == second->handle)
                || (node.attachJg[0] == second->handle && node.attachJg[1] == first->handle)))
            cross = &node;
    ASSERT_NE(cross, nullptr);
    auto designCrossPlate = [&] {
        offered->messages.clear();
        offered->edits["CNodePlateTypeDlg"] = [](CDialogRecord& r) { static_cast<CNodePlateTypeDlg&>(r).m_iPlateType = 3; };
        ASSERT_TRUE(Frame()->OnCommand(kNodePlate));
        Pick(cross);
        view->OnKeyDown(27);
        offered->edits.erase("CNodePlateTypeDlg");
    };
    ASSERT_NO_FATAL_FAILURE(designCrossPlate());
    EXPECT_TRUE(offered->Said("板厚过薄,数据有误,有可能是交叉材的两端尚未设计!"));
    EXPECT_EQ(std::count(offered->dialogs.begin(), offered->dialogs.end(), CString("CDesCrossLjbDlg")), 0);
    EXPECT_EQ(Tower()->Plank.GetNodeNum(), 0);
    EXPECT_EQ(Tower()->Ls.GetNodeNum(), 0);
    if (NodePlateLeftOut())
        GTEST_SKIP() << NodePlateLeftOut();

    ASSERT_NO_FATAL_FAILURE(DesignLegNodePlate(Corner(1, -1, 1)));
    ASSERT_NO_FATAL_FAILURE(DesignLegNodePlate(Corner(1, 1, 1)));
    ASSERT_EQ(Tower()->Plank.GetNodeNum(), 2);
    ExpectSoundDesign("after the node plates");
    ASSERT_NO_FATAL_FAILURE(designCrossPlate());
    for (const CString& m : offered->messages)
        ADD_FAILURE() << m.GetString();
    const CPlankPart* plate = nullptr;
    for (CPlankPart& p : Tower()->Plank)
        if (p.designType == 2)
            plate = &p;
    ASSERT_NE(plate, nullptr);
    for (CJgPart* diagonal : { first, second }) {
        int held = 0;
        for (CLsRef& ref : *diagonal->lsRefList)
            held += plate->lsRefList->FromHandle(ref.GetLsPtr()->handle) != nullptr;
        EXPECT_GT(held, 1) << std::hex << diagonal->handle;
    }
    ExpectSoundDesign("after the cross plate");
}

// A joint where the leg pieces meet at a node of the back face, which carries no plate, with the
// copies the joint dialog offers onto the other legs.
TEST_P(TowerShapesFrame, JointWithItsCopies)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    ASSERT_NO_FATAL_FAILURE(DesignJoint(Corner(1, 1, -1)));
    ExpectSoundDesign("after the joint");
}

// A node plate at a leg node, then a joint with its copies at another node of the face: the copy
// onto the node that carries the plate is refused naming it; the others are laid.
TEST_P(TowerShapesFrame, NodePlateThenJointCopies)
{
    if (NodePlateLeftOut())
        GTEST_SKIP() << NodePlateLeftOut();
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    ASSERT_NO_FATAL_FAILURE(DesignLegNodePlate(Corner(1, -1, 1)));
    ASSERT_EQ(Tower()->Plank.GetNodeNum(), 1);
    ASSERT_NO_FATAL_FAILURE(DesignJoint(Corner(1, 1, 1)));
    ExpectSoundDesign("after the joint");
}

// Every design of the tests above, one after the other on one tower.
TEST_P(TowerShapesFrame, DesignedEndToEnd)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    // Where the node plate is left out, the rest is designed.
    if (!NodePlateLeftOut()) {
        ASSERT_NO_FATAL_FAILURE(DesignLegNodePlate(Corner(1, -1, 1)));
        ASSERT_EQ(Tower()->Plank.GetNodeNum(), 1);
        ExpectSoundDesign("after the node plate");
    }
    ASSERT_NO_FATAL_FAILURE(Show(kBackView));
    ASSERT_NO_FATAL_FAILURE(DesignJoint(Corner(1, 1, -1)));
    ExpectSoundDesign("after the joint");
    ASSERT_NO_FATAL_FAILURE(Show(kFrontView));
    if (Combined()) {
        ASSERT_TRUE(Frame()->OnCommand(kLayFillPlankCommand));
        Pick(LegPiece(Corner(1, 1, 1), false));
        view->OnKeyDown(27);
        ExpectSoundDesign("after the filler plates");
    }
    CJgPart* lower = LegPiece(Corner(1, 1, 1), false);
    CJgPart* upper = LegPiece(Corner(1, 1, 1), true);
    ASSERT_NO_FATAL_FAILURE(LayStepBoltsUp(lower, upper));
    ExpectSoundDesign("after the step bolts");
    for (double sx : { -1.0, 1.0 }) {
        CNode* footNode = Corner(2, sx, 1);
        ASSERT_TRUE(Frame()->OnCommand(kDesignFoot));
        Pick(footNode);
        Pick(LegPiece(footNode, true));
        view->OnKeyDown(27);
    }
    ExpectSoundDesign("after the feet");
}

INSTANTIATE_TEST_SUITE_P(Shapes, TowerShapesFrame, ::testing::ValuesIn(kShapes),
    [](const ::testing::TestParamInfo<TowerShape>& info) { return std::string(info.param.name); });

} // namespace
