// A three-face node plate at the waist of a tower, designed as a user designs it through the main
// frame: File New with the body wizard on levels whose slope changes at the waist, a horizontal
// across the front face at the waist, a diagonal up the face above it and a plan brace lying in the
// waist's plan from the leg node across the tower. At the waist node of the front face the plate's
// face 1 lies on the lower leg piece with the horizontal, face 2 is bent along the horizontal to
// carry the upper leg piece and the diagonal, face 3 is bent along the lower leg to carry the plan
// brace; every dialog as it offers. The brace leads into the tower, back over face 1, so that
// face would fold past a right angle: the design is refused before its dialogs.
//
// A plan member lies edge-on in the front view, drawn over the horizontal from the node they share,
// and behind it: a click where both are drawn takes the horizontal, the one in front; picked for
// face 1 and shown selected, it is passed over by the next pick, so the plan brace is clicked at the
// same place.
//
// Step bolts laid up the waist leg keep clear of the node plate lying on it.
#include "app/mainfrm_menu_table.h"
#include "app/vekview.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "dialogs/search/search_dialogs.h"
#include "frame_test_support.h"
#include "model/document/vekdoc_dialogs.h"
#include "model/settings/syspara.h"
#include "model/tower/undo.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "offered_answers_ui.h"
#include "pick_inputs.h"
#include "step_bolt_on_plate.h"
#include "tower_design_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace frametest;

namespace {

constexpr uint32_t kWaistFrontView = 32782, kWaistNodePlate = 40073;
constexpr uint32_t kWaistDivideAngle = 32788, kWaistStepBolts = 32873;

// One waist: the levels from the top down as (z, width across x, width across y), the waist the
// second, and the side of the front face's leg node the plate is designed at (-1 left, 1 right).
// The plan brace runs from that node to the middle of the back face's horizontal.
struct Waist {
    const char* name;
    std::vector<std::array<double, 3>> levels;
    double side;
};

class WaistThreeFacePlateFrame : public TowerDesignFrame, public ::testing::WithParamInterface<Waist> {
protected:
    WaistThreeFacePlateFrame() : TowerDesignFrame(false) { }
    CNode* Corner(int level, double sx, double sy)
    {
        const auto& [z, x, y] = GetParam().levels[level];
        return NodeNear(*Tower(), sx * x / 2, sy * y / 2, z);
    }
    // A left click on an angle at the fraction of its length given, where it is drawn now.
    void ClickAt(const CJgPart& jg, double at) { ClickAngleOnScreen(view, jg, Qt::NoModifier, at); }
    // The clicks the modal picks wait for, in order: an angle at a fraction of its length, or a
    // right click (null).
    void ClickWhilePicking(std::vector<std::pair<CJgPart*, double>> targets)
    {
        std::vector<std::function<void()>> clicks;
        for (auto [jg, at] : targets)
            clicks.push_back([this, jg, at] {
                if (jg)
                    ClickAt(*jg, at);
                else
                    view->OnContextMenu(10, 10);
            });
        picks.Give(std::move(clicks));
    }
    // 连接塔材 in the front view: a member of the size and kind given (1 diagonal, 3 horizontal)
    // from a to b with two M16 bolts at each end, with the symmetry given.
    void Link(CNode* a, CNode* b, int kind, const char* size, int symmetry)
    {
        LinkMember(a, b, kind, size, "16", 2, 2, symmetry);
    }
    // The tower: the body wizard on the levels, the waist's horizontal across the front face, the
    // diagonal from the waist node up to the top of the face's other leg, and the plan brace.
    void MakeTower()
    {
        offered->edits[CTowerBodyInputDlg::kDialogName] = [](CDialogRecord& r) {
            static_cast<CTowerBodyInputDlg&>(r).m_iInputMethod = CTowerBodyInputDlg::kManualWizard;
        };
        offered->edits[CTowerBodyMainJgDlg::kDialogName] = [this](CDialogRecord& r) {
            FillBodyRows(static_cast<CTowerBodyMainJgDlg&>(r), GetParam().levels);
        };
        ASSERT_TRUE(Frame()->OnCommand(ID_FILE_NEW));
        ASSERT_NO_FATAL_FAILURE(Show(kWaistFrontView));
        const double s = GetParam().side;
        node = Corner(1, s, 1);
        ASSERT_NE(node, nullptr);
        ASSERT_NO_FATAL_FAILURE(Link(Corner(1, -1, 1), Corner(1, 1, 1), 3, "63X5", 2));
        ASSERT_NO_FATAL_FAILURE(Link(node, Corner(0, -s, 1), 1, "56X5", 2));
        // The horizontal's copy on the back face divided in two: the plan brace runs to its middle.
        CJgPart* back = AngleBetween(Corner(1, -1, -1), Corner(1, 1, -1));
        ASSERT_NE(back, nullptr);
        offered->edits["CDivideJgDlg"] = [](CDialogRecord& r) {
            auto& d = static_cast<CDivideJgDlg&>(r);
            d.m_nCount = 2;
            d.m_iSymmetry = 0;
        };
        ASSERT_TRUE(Frame()->OnCommand(kWaistDivideAngle));
        Pick(back);
        view->OnKeyDown(27);
        const auto& [zw, xw, yw] = GetParam().levels[1];
        braceEnd = NodeNear(*Tower(), 0, -yw / 2, zw);
        ASSERT_NE(braceEnd, nullptr);
        ASSERT_NO_FATAL_FAILURE(Show(kWaistFrontView));
        ASSERT_NO_FATAL_FAILURE(Link(node, braceEnd, 3, "56X5", 0));
        lower = LegPiece(node, false);
        upper = LegPiece(node, true);
        horizontal = AngleBetween(Corner(1, -1, 1), Corner(1, 1, 1));
        diagonal = AngleBetween(node, Corner(0, -s, 1));
        brace = AngleBetween(node, braceEnd);
        ASSERT_TRUE(lower && upper && horizontal && diagonal && brace);
        ASSERT_NO_FATAL_FAILURE(Show(kWaistFrontView));
        view->Entities()->ClearSelection();
        offered->messages.clear();
    }
    // 节点板 on the waist node, the third kind: face 1 the lower leg and the horizontal, face 2 the
    // upper leg and the diagonal, face 3 the plan brace; the bend datum angles the horizontal, then
    // the lower leg; the datum leg the one in the front face, no member linked by its end alone.
    void DesignThreeFacePlate()
    {
        offered->edits[CNodePlateTypeDlg::kDialogName] = [](CDialogRecord& r) { static_cast<CNodePlateTypeDlg&>(r).m_iPlateType = 2; };
        const bool yLeg = std::fabs(lower->GetWingNormY().y) > std::fabs(lower->GetWingNormX().y);
        offered->rules = { { "选完了第一面", IDYES }, { "端连接射线角钢", IDNO }, { "X肢", yLeg ? IDNO : IDYES } };
        ASSERT_TRUE(Frame()->OnCommand(kWaistNodePlate));
        // The horizontal is first clicked where the plan brace is drawn over it, then as a bend datum
        // on the half away from the node; the plan brace at the same place as the first click.
        const double onH = GetParam().side < 0 ? 0.8 : 0.2;
        ClickWhilePicking({ { lower, 0.4 }, { brace, 0.4 }, { nullptr, 0 }, { upper, 0.4 }, { diagonal, 0.4 }, { nullptr, 0 },
            { brace, 0.4 }, { nullptr, 0 }, { horizontal, onH }, { lower, 0.4 }, { nullptr, 0 }, { nullptr, 0 }, { nullptr, 0 },
            { nullptr, 0 } });
        Pick(node);
        picks.Stop();
        view->OnKeyDown(27);
        offered->rules.clear();
        offered->edits.erase(CNodePlateTypeDlg::kDialogName);
    }
    // 节点板 on the waist node of the kind given (0 one face, 1 two, 2 three): the angles of each face
    // clicked at the fractions given, each face closed by a right click, then the bend datum angles;
    // every question and dialog as offered.
    void DesignPlate(int kind, std::vector<std::vector<std::pair<CJgPart*, double>>> faces, std::vector<std::pair<CJgPart*, double>> bends)
    {
        offered->edits[CNodePlateTypeDlg::kDialogName] = [kind](CDialogRecord& r) { static_cast<CNodePlateTypeDlg&>(r).m_iPlateType = kind; };
        const bool yLeg = std::fabs(lower->GetWingNormY().y) > std::fabs(lower->GetWingNormX().y);
        offered->rules = { { "选完了第一面", IDYES }, { "端连接射线角钢", IDNO }, { "X肢", yLeg ? IDNO : IDYES } };
        ASSERT_TRUE(Frame()->OnCommand(kWaistNodePlate));
        std::vector<std::pair<CJgPart*, double>> clicks;
        for (auto& f : faces) {
            for (auto c : f)
                clicks.push_back(c);
            clicks.push_back({ nullptr, 0 });
        }
        for (auto c : bends)
            clicks.push_back(c);
        for (int i = 0; i < 5; ++i)
            clicks.push_back({ nullptr, 0 });
        ClickWhilePicking(clicks);
        Pick(node);
        picks.Stop();
        view->OnKeyDown(27);
        offered->rules.clear();
        offered->edits.erase(CNodePlateTypeDlg::kDialogName);
    }
    // 脚钉布置 from the bottom up along the chain of angles, each clicked at 0.3 of its length.
    void StepBolts(std::vector<CJgPart*> chain)
    {
        offered->rules = { { "脚钉自下向上布置", IDYES } };
        std::vector<std::pair<CJgPart*, double>> clicks;
        for (CJgPart* jg : chain)
            clicks.push_back({ jg, 0.3 });
        clicks.push_back({ nullptr, 0 });
        ClickWhilePicking(clicks);
        ASSERT_TRUE(Frame()->OnCommand(kWaistStepBolts));
        picks.Stop();
        offered->rules.clear();
    }
    // The three-face plate at the waist node; null when there is none.
    CPlankPart* ThePlate()
    {
        for (CPlankPart& plate : Tower()->Plank)
            if (plate.faceCount == 3 && plate.datumNodeHandle == node->handle)
                return &plate;
        return nullptr;
    }
    CNode* node = nullptr;
    CNode* braceEnd = nullptr;
    CJgPart *lower = nullptr, *upper = nullptr, *horizontal = nullptr, *diagonal = nullptr, *brace = nullptr;
};

// The faces follow the bend datum angles picked: the face bent along the horizontal takes the upper
// leg and the diagonal, the face bent along the lower leg the plan brace. That face folds back over
// face 1 past a right angle (the brace leads into the tower, to the horizontal's side of the leg),
// which the bent faces are not laid for: the design is refused at once, naming the brace, before
// any dialog, and nothing is made or moved. (Sorted by their turn in face 1's plane, across which
// the brace lies, the sets went to the other bend datum angles; the design went through every
// dialog to a plate whose faces were tens of degrees off the angles they carried, its bolts
// holding the plate alone, or to a refusal for the datum angle's bolts that the offered answers
// could never pass.)
TEST_P(WaistThreeFacePlateFrame, PlanBraceOnAFaceBentAlongTheLegIsRefusedBeforeTheDialogs)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    std::vector<f3dPoint> ends;
    for (const CJgPart* jg : { lower, upper, horizontal, diagonal, brace }) {
        ends.push_back(jg->GetStartPos());
        ends.push_back(jg->GetEndPos());
    }
    const int bolts = Tower()->Ls.GetNodeNum();
    offered->dialogs.clear();
    ASSERT_NO_FATAL_FAILURE(DesignThreeFacePlate());
    CString refusal;
    refusal.Format("第3面射线角钢0X%X折向第一面一侧", brace->handle);
    CString other;
    other.Format("第2面射线角钢0X%X折向第一面一侧", brace->handle);
    EXPECT_TRUE(offered->Said(refusal.GetString()) || offered->Said(other.GetString()))
        << (offered->messages.empty() ? "" : offered->messages.back().GetString());
    EXPECT_TRUE(std::find(offered->dialogs.begin(), offered->dialogs.end(), CString("CDesPlankDlg")) == offered->dialogs.end());
    EXPECT_EQ(ThePlate(), nullptr);
    EXPECT_EQ(Tower()->Ls.GetNodeNum(), bolts);
    size_t k = 0;
    for (const CJgPart* jg : { lower, upper, horizontal, diagonal, brace }) {
        EXPECT_EQ(jg->GetStartPos(), ends[k++]) << std::hex << jg->handle;
        EXPECT_EQ(jg->GetEndPos(), ends[k++]) << std::hex << jg->handle;
    }
}

// The plan brace on a face bent along the horizontal (the plane of the waist), the other leg piece
// on a face bent along the leg, face 1 the lower or the upper leg face, every pick as a user makes
// it. Either way one of the bent faces leads back over face 1: the leg pieces' faces and the plan
// meet the horizontal's line all three, so that only one of them can be bent along it, and the
// other leg piece seen from a face bent along the leg lies inside the tower, past a right angle
// from face 1 (its leg stands across that face, not on it). No plate can be made there: the design
// is refused before any dialog, naming the angle, and nothing is made or moved.
TEST_P(WaistThreeFacePlateFrame, PlanBraceOnAFaceBentAlongTheHorizontalIsRefusedBeforeTheDialogs)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    const double onH = GetParam().side < 0 ? 0.8 : 0.2;
    struct Design {
        const char* name;
        std::vector<std::vector<std::pair<CJgPart*, double>>> faces;
        std::vector<std::pair<CJgPart*, double>> bends;
    };
    const Design designs[] = {
        { "face 1 the lower leg's", { { { lower, 0.4 }, { horizontal, onH } }, { { brace, 0.4 } }, { { upper, 0.4 }, { diagonal, 0.4 } } },
            { { horizontal, onH }, { lower, 0.4 } } },
        { "face 1 the upper leg's", { { { upper, 0.4 }, { diagonal, 0.4 }, { horizontal, onH } }, { { brace, 0.4 } }, { { lower, 0.4 } } },
            { { horizontal, onH }, { upper, 0.4 } } },
    };
    for (const Design& design : designs) {
        SCOPED_TRACE(design.name);
        std::vector<f3dPoint> ends;
        for (const CJgPart* jg : { lower, upper, horizontal, diagonal, brace }) {
            ends.push_back(jg->GetStartPos());
            ends.push_back(jg->GetEndPos());
        }
        const int bolts = Tower()->Ls.GetNodeNum();
        offered->dialogs.clear();
        offered->messages.clear();
        ASSERT_NO_FATAL_FAILURE(DesignPlate(2, design.faces, design.bends));
        EXPECT_TRUE(offered->Said("折向第一面一侧,该面与第一面的火曲角超过90°,不能设计此多面板"))
            << (offered->messages.empty() ? "" : offered->messages.back().GetString());
        EXPECT_TRUE(std::find(offered->dialogs.begin(), offered->dialogs.end(), CString("CDesPlankDlg")) == offered->dialogs.end());
        EXPECT_EQ(ThePlate(), nullptr);
        EXPECT_EQ(Tower()->Plank.GetNodeNum(), 0);
        EXPECT_EQ(Tower()->Ls.GetNodeNum(), bolts);
        size_t k = 0;
        for (const CJgPart* jg : { lower, upper, horizontal, diagonal, brace }) {
            EXPECT_EQ(jg->GetStartPos(), ends[k++]) << std::hex << jg->handle;
            EXPECT_EQ(jg->GetEndPos(), ends[k++]) << std::hex << jg->handle;
        }
        view->Entities()->ClearSelection();
    }
}

// The horizontal picked for both bend lines, as a user might to take the upper leg face and the
// plan brace along it: the design went on to a refusal that named no reason ("没有这个火曲基准角钢,
// 数据输入错误!"). It is refused before any dialog, saying why, and nothing is made.
TEST_P(WaistThreeFacePlateFrame, TheSameAngleForBothBendLinesIsRefusedBeforeTheDialogs)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    const double onH = GetParam().side < 0 ? 0.8 : 0.2;
    const int bolts = Tower()->Ls.GetNodeNum();
    offered->dialogs.clear();
    ASSERT_NO_FATAL_FAILURE(DesignPlate(2, { { { lower, 0.4 }, { horizontal, onH } }, { { upper, 0.4 }, { diagonal, 0.4 } }, { { brace, 0.4 } } },
        { { horizontal, onH }, { horizontal, onH } }));
    CString refusal;
    refusal.Format("两根火曲线基准角钢是同一根角钢0X%X,第二面与第三面不能沿同一条火曲线弯出", horizontal->handle);
    EXPECT_TRUE(offered->Said(refusal.GetString())) << (offered->messages.empty() ? "" : offered->messages.back().GetString());
    EXPECT_TRUE(std::find(offered->dialogs.begin(), offered->dialogs.end(), CString("CDesPlankDlg")) == offered->dialogs.end());
    EXPECT_EQ(Tower()->Plank.GetNodeNum(), 0);
    EXPECT_EQ(Tower()->Ls.GetNodeNum(), bolts);
}

// In the front view the plan brace is drawn over the horizontal, behind it. A click there takes the
// horizontal, wherever along the brace it is; the same click again passes over the horizontal, now
// selected, to the brace. (The display judged the two by their nearer ends, the node they share, so
// that rounding decided: the same click took the brace at one leg and the horizontal at the other.)
TEST_P(WaistThreeFacePlateFrame, APlanBraceDrawnOverTheHorizontalIsTakenByTheSecondClick)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    auto selected = [this] {
        int32_t* ids = nullptr;
        const int32_t n = view->Pick()->GetSelectedIds(&ids);
        std::vector<uint32_t> out;
        for (int32_t i = 0; i < n; ++i)
            out.push_back(static_cast<uint32_t>(ids[i]));
        std::sort(out.begin(), out.end());
        return out;
    };
    std::vector<uint32_t> both { horizontal->handle, brace->handle };
    std::sort(both.begin(), both.end());
    for (double at : { 0.2, 0.5, 0.8 }) {
        view->Entities()->ClearSelection();
        QCoreApplication::processEvents(); // the view laid out and drawn as the user sees it
        view->repaint();
        ClickAt(*brace, at);
        EXPECT_EQ(selected(), std::vector<uint32_t> { horizontal->handle }) << at;
        ClickAt(*brace, at);
        EXPECT_EQ(selected(), both) << at;
    }
}


// Step bolts up the waist leg from the foot, through 脚钉布置 as a user lays them: the first two
// spacings typed so that the second bolt falls on the node plate at the waist, on the plate's leg,
// between its bolts, with the substitute-hole range set to its least (so no bolt of the plate is
// taken for it), the rest at the spacing first offered. The bolt
// was drilled through the leg alone, with the plate lying against the leg there: a hole through a
// plate that does not hold it, the grip short by the plate. Now a bolt that would run through a
// plate moves on along the leg until it is clear of it (here over the node onto the upper piece);
// the detailer's check and the data check pass, and one 撤消 takes the step bolts back.
TEST_P(WaistThreeFacePlateFrame, StepBoltsUpTheWaistLegKeepClearOfThePlateOnIt)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    const double onH = GetParam().side < 0 ? 0.8 : 0.2;
    ASSERT_NO_FATAL_FAILURE(DesignPlate(0, { { { lower, 0.4 }, { horizontal, onH } } }, {}));
    CPlankPart* plate = nullptr;
    for (CPlankPart& p : Tower()->Plank)
        if (p.datumNodeHandle == node->handle)
            plate = &p;
    ASSERT_NE(plate, nullptr);
    ExpectFitsADetailer("after the node plate");
    struct Range {
        double was = sys.footNailHoleRange;
        ~Range() { sys.footNailHoleRange = was; }
    } range;
    sys.footNailHoleRange = 10;

    // A place on the plate's leg of the lower piece, inside the plate and clear of its bolts.
    int wing = 0;
    const int target = StepBoltPlaceOnPlate(*lower, *plate, wing);
    ASSERT_GT(target, 400) << "no place on the plate clear of its bolts";

    const int bolts = Tower()->Ls.GetNodeNum();
    const int plateBolts = plate->lsRefList->GetNodeNum();
    const int32_t steps = UndoBuffers().kinds.GetCount();
    int shown = 0;
    offered->edits["CStepBoltSpaceDlg"] = [&shown, target, wing](CDialogRecord& r) {
        auto& d = static_cast<CStepBoltSpaceDlg&>(r);
        ++shown;
        if (shown == 1) {
            d.m_nSpace = target / 2;
        } else if (shown == 2) {
            d.m_nSpace = target - target / 2;
            d.m_iWing = wing;
        } else {
            d.m_nSpace = 450;
        }
    };
    ASSERT_NO_FATAL_FAILURE(StepBolts({ lower, upper }));
    offered->edits.erase("CStepBoltSpaceDlg");
    int steppers = 0;
    for (CLsPart& bolt : Tower()->Ls)
        steppers += bolt.footNail;
    EXPECT_GE(steppers, 4);
    EXPECT_EQ(plate->lsRefList->GetNodeNum(), plateBolts);
    for (const std::string& finding : detailcheck::PlatesPassedUnheld(*Tower()))
        ADD_FAILURE() << "after the step bolts: " << finding;
    ExpectFitsADetailer("after the step bolts");
    offered->messages.clear();
    ASSERT_TRUE(Frame()->OnCommand(33008));
    ASSERT_FALSE(offered->messages.empty());
    EXPECT_EQ(offered->messages.back(), CString("顺利通过数据完整性校验!"));
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), steps + 1);
    ASSERT_TRUE(Frame()->OnCommand(57643));
    EXPECT_EQ(Tower()->Ls.GetNodeNum(), bolts);
    int left = 0;
    for (CLsPart& bolt : Tower()->Ls)
        left += bolt.footNail;
    EXPECT_EQ(left, 0);
}

// What a detailer makes at the waist leg node: face 1 on the lower leg piece with the horizontal,
// face 2 bent along the horizontal on the upper leg piece with the diagonal; every answer as
// offered. The plate fits: the upper piece's end stays on its own side of the bend line, every bolt
// holds its parts one after the other, face 1's bolts lie inside face 1; the data check passes and
// one 撤消 takes the plate, its bolts and the angles' moves back. On the oblong waist whose brace
// runs along x the plate bends by under 2°, so that both faces are nearly square to every bolt: each
// bolt is judged on the face nearest square to it (judged on face 1, the diagonal's bolts seemed to
// lie outside it, 5 to 6 mm into the plate).
TEST_P(WaistThreeFacePlateFrame, TheTwoFaceSlopeChangePlateFits)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    // Where the diagonal's leg faces away from the plate (at the left leg), its end is moved out by
    // the plate's thickness while its other end stays bolted to the leg at the top: the diagonal
    // leans, and at its bolts on face 2, some 300 mm up from the node, its leg stood about 1 mm
    // into the plate. Its end is laid out farther, so that the leg lies on face 2 at every bolt.
    const double onH = GetParam().side < 0 ? 0.8 : 0.2;
    std::vector<f3dPoint> ends;
    for (const CJgPart* jg : { lower, upper, horizontal, diagonal, brace }) {
        ends.push_back(jg->GetStartPos());
        ends.push_back(jg->GetEndPos());
    }
    const int bolts = Tower()->Ls.GetNodeNum();
    const int32_t steps = UndoBuffers().kinds.GetCount();
    ASSERT_NO_FATAL_FAILURE(DesignPlate(1, { { { lower, 0.4 }, { horizontal, onH } }, { { upper, 0.4 }, { diagonal, 0.4 } } },
        { { horizontal, onH } }));
    EXPECT_FALSE(offered->Said("设计失败")) << (offered->messages.empty() ? "" : offered->messages.back().GetString());
    CPlankPart* plate = nullptr;
    for (CPlankPart& p : Tower()->Plank)
        if (p.datumNodeHandle == node->handle)
            plate = &p;
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->faceCount, 2);
    EXPECT_GT(Tower()->Ls.GetNodeNum(), bolts);
    for (const std::string& finding : detailcheck::PlatesPassedUnheld(*Tower()))
        ADD_FAILURE() << "after the plate: " << finding;
    for (const std::string& finding : detailcheck::BendFindings(*Tower(), *plate))
        ADD_FAILURE() << "bend of the plate: " << finding;
    ExpectFitsADetailer("after the two-face plate");
    ExpectLegsOnThePlates("after the two-face plate");
    offered->messages.clear();
    ASSERT_TRUE(Frame()->OnCommand(33008));
    ASSERT_FALSE(offered->messages.empty());
    EXPECT_EQ(offered->messages.back(), CString("顺利通过数据完整性校验!"));
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), steps + 1);
    ASSERT_TRUE(Frame()->OnCommand(57643));
    EXPECT_EQ(Tower()->Plank.GetNodeNum(), 0);
    EXPECT_EQ(Tower()->Ls.GetNodeNum(), bolts);
    size_t k = 0;
    for (const CJgPart* jg : { lower, upper, horizontal, diagonal, brace }) {
        EXPECT_EQ(jg->GetStartPos(), ends[k++]) << std::hex << jg->handle;
        EXPECT_EQ(jg->GetEndPos(), ends[k++]) << std::hex << jg->handle;
    }
}


INSTANTIATE_TEST_SUITE_P(Waists, WaistThreeFacePlateFrame,
    ::testing::Values(
        // A square plan: the brace leans across it, at the left leg and at the right one.
        Waist { "SquareLeftLeg", { { 0, 1000, 1000 }, { 3000, 2200, 2200 }, { 6000, 2800, 2800 } }, -1 },
        Waist { "SquareRightLeg", { { 0, 1000, 1000 }, { 3000, 2200, 2200 }, { 6000, 2800, 2800 } }, 1 },
        // Oblong plans with steeper waists: the brace runs mostly along x, then mostly along y.
        Waist { "BraceAlongX", { { 0, 1600, 600 }, { 2500, 3600, 1200 }, { 6000, 4200, 1800 } }, -1 },
        Waist { "BraceAlongY", { { 0, 600, 1600 }, { 2500, 1200, 3600 }, { 6000, 1800, 4200 } }, 1 }),
    [](const ::testing::TestParamInfo<Waist>& info) { return std::string(info.param.name); });

} // namespace
