// Mirror plates through the main frame: the node plate command from the menu on a leg square in
// the front view, the node picked, the angles of the face clicked in the view and the choice ended
// by a right click, the diagonal and turned copies ticked in the symmetry window, and the four
// plates found again in the saved model file; a plate design as one undo step of its own.
#include "design/plate/merge_plank.h"
#include "design/plate/node_plate_cmd.h"
#include "design/plate/plank_designer.h"
#include "view_clicks.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "model/parts/angle/groupjg.h"
#include "model/tower/tower_integrity.h"
#include "model/tower/undo.h"

#include <algorithm>
#include <functional>
#include <map>
#include <tuple>

using namespace frametest;

namespace {

class MirrorPlankFrame : public ViewClicksFrame {
protected:
    void SetUp() override
    {
        ViewClicksFrame::SetUp();
        DesPlankDlg() = CDesPlankDlg();
        PlankMirInfoDlg() = CPlankMirInfoDlg();
    }
    // The kept dialogs go back to their first values for the tests that follow.
    void TearDown() override
    {
        DesPlankDlg() = CDesPlankDlg();
        PlankMirInfoDlg() = CPlankMirInfoDlg();
    }
    bool Asked(const char* text) const
    {
        const std::vector<CString> messages = ui.Messages();
        return std::find(messages.begin(), messages.end(), CString(text)) != messages.end();
    }
    // The answers of a node plate on one face: a plain plate, the rays chosen, no end connection,
    // the datum angle's X leg, the dialogs as offered.
    void AnswerOneFacePlate()
    {
        ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 0; });
        ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
        ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
        ui.AnswerMessage(IDYES, "基准角钢X肢"); // the X leg is the datum leg
        ui.AnswerDialog("CDesPlankDlg", IDOK);
        for (int end = 0; end < 2; ++end) {
            ui.AnswerDialog("CJgEndParaDlg", IDOK);
            ui.AnswerDialog("CJgOddLsDlg", IDOK);
        }
    }
    // The leg square: corner i at (±1000, ±1000), quadrants counter-clockwise from (+, +); a ring
    // of horizontal angles between the middle nodes at z = 1500. The face y = -1000 carries the
    // front layers, so that the front view shows it alone. A node plate is designed at quadrant 4's
    // middle node on its leg and the horizontal to quadrant 3, with its diagonal and turned copies.
    // `alter` changes the tower before the plate is designed; `whole` expects all four plates.
    void DesignMirroredPlates(const std::function<void()>& alter = nullptr, bool whole = true)
    {
        const double sx[4] = { 1, -1, -1, 1 };
        const double sy[4] = { 1, 1, -1, -1 };
        const char* layers[4] = { "LZH", "LZH", "LZQ", "LZQ" };
        for (int i = 0; i < 4; ++i) {
            CNode* top = AddNode(1000 * sx[i], 1000 * sy[i], 0, layers[i]);
            CNode* bottom = AddNode(1000 * sx[i], 1000 * sy[i], 3000, layers[i]);
            mid[i] = AddNode(1000 * sx[i], 1000 * sy[i], 1500, layers[i]);
            // Both legs of each leg angle lie in its faces and point to the middle of the face:
            // the legs of quadrants 2 and 4 run up.
            const bool up = sx[i] * sy[i] < 0;
            leg[i] = AddJg(up ? bottom : top, up ? top : bottom, f3dPoint(0, sy[i], 0), layers[i], 125, 10);
            for (CNode* n : { top, bottom, mid[i] })
                n->fatherJgHandle = leg[i]->handle;
        }
        const char* ringLayers[4] = { "SHH", "SHZ", "SHQ", "SHY" };
        for (int i = 0; i < 4; ++i)
            ring[i] = AddJg(mid[i], mid[(i + 1) % 4], f3dPoint(0, 0, -1), ringLayers[i]);
        if (alter)
            alter();
        ASSERT_TRUE(Frame()->OnCommand(32782)); // the front view
        view->Operate()->ZoomAll(0.95);
        view->OnDraw();
        ASSERT_TRUE(std::find(tower->DispPartSet.begin(), tower->DispPartSet.end(), leg[3]) != tower->DispPartSet.end());
        ASSERT_TRUE(std::find(tower->DispPartSet.begin(), tower->DispPartSet.end(), leg[0]) == tower->DispPartSet.end());
        ui.ClearEvents();

        AnswerOneFacePlate();
        ui.AnswerDialogAs<CPlankMirInfoDlg>("CPlankMirInfoDlg", IDOK, [](CPlankMirInfoDlg& d) {
            d.m_bMirZ = 1;
            d.m_bMirX = 0;
            d.m_bMirY = 0;
            d.m_bMirSide = 1;
        });
        ClickInTurn({
            At(f3dPoint(1000, -1000, 700), [this, h = leg[3]->handle] { return Highlighted(h); }),
            At(f3dPoint(0, -1000, 1500), [this, h = ring[2]->handle] { return Highlighted(h); }),
            { [this] { view->OnContextMenu(10, 10); }, [this] { return Asked("你确定已经选完了第一面的所有射线角钢了吗?"); } },
        });
        ASSERT_TRUE(Frame()->OnCommand(40073));
        view->OnPickFinish(mid[3]->handle, 0);
        for (int i = 0; i < 4; ++i)
            hMid[i] = mid[i]->handle;
        if (!whole) {
            view->OnKeyDown(27);
            return;
        }
        for (const CString& m : ui.Messages()) {
            EXPECT_EQ(m.Str().find("失败"), std::string::npos) << m.Str();
            EXPECT_EQ(m.Str().find("丢失"), std::string::npos) << m.Str();
        }
        ASSERT_EQ(tower->Plank.GetNodeNum(), 4);
        EXPECT_TRUE(app->GetVekDoc()->IsModified());
        view->OnKeyDown(27);
    }
    // A leg in the front face y = -1000 and a horizontal ray from its middle node to x = -1000.
    std::tuple<CNode*, CJgPart*, CJgPart*> LegAndRay()
    {
        CNode* top = AddNode(1000, -1000, 0, "LZQ");
        CNode* bottom = AddNode(1000, -1000, 3000, "LZQ");
        CNode* mid = AddNode(1000, -1000, 1500, "LZQ");
        CJgPart* leg = AddJg(top, bottom, f3dPoint(0, -1, 0), "LZQ", 125, 10);
        for (CNode* n : { top, bottom, mid })
            n->fatherJgHandle = leg->handle;
        CNode* far = AddNode(-1000, -1000, 1500, "LZQ");
        CJgPart* ray = AddJg(mid, far, f3dPoint(0, 0, -1), "SHQ");
        far->fatherJgHandle = ray->handle;
        return { mid, leg, ray };
    }
    // The answers and clicks of a node plate on the leg at x = 1000 and a ray along the front face
    // at z = 1500, without copies; the command is started after this.
    void AnswerPlateOnLegAndRay(uint32_t hLeg, uint32_t hRay)
    {
        AnswerOneFacePlate();
        ClickInTurn({
            At(f3dPoint(1000, -1000, 700), [this, hLeg] { return Highlighted(hLeg); }),
            At(f3dPoint(0, -1000, 1500), [this, hRay] { return Highlighted(hRay); }),
            { [this] { view->OnContextMenu(10, 10); }, [this] { return Asked("你确定已经选完了第一面的所有射线角钢了吗?"); } },
        });
    }
    // The base point of every bolt, by handle.
    std::map<uint32_t, f3dPoint> BoltPlaces()
    {
        std::map<uint32_t, f3dPoint> places;
        for (CLsPart& bolt : tower->Ls)
            places[bolt.handle] = bolt.basePos;
        return places;
    }
    // Each bolt lies in a part, and grips the parts that hold it.
    void ExpectBoltsGripTheirParts()
    {
        for (CLsPart& bolt : tower->Ls) {
            double thick = 0;
            int parts = 0;
            auto add = [&](CLsRefList* refs, double t) {
                if (refs && refs->FromHandle(bolt.handle)) {
                    thick += t;
                    ++parts;
                }
            };
            for (CJgPart& jg : tower->Jg)
                add(jg.lsRefList, jg.GetThick());
            for (CPlankPart& plate : tower->Plank)
                add(plate.lsRefList, plate.GetThick());
            EXPECT_GT(parts, 0) << std::hex << bolt.handle;
            EXPECT_NEAR(bolt.throughThick, thick, 0.5) << std::hex << bolt.handle;
        }
    }
    CNode* mid[4] = {};
    CJgPart* leg[4] = {};
    CJgPart* ring[4] = {};
    uint32_t hMid[4] = {};
};

TEST_F(MirrorPlankFrame, NodePlateWithItsDiagonalAndTurnedCopiesIsSaved)
{
    designsParts = true; // the plate and its copies pass the detailer's check
    ASSERT_NO_FATAL_FAILURE(DesignMirroredPlates());
    const int bolts = tower->Ls.GetNodeNum();
    SaveAndReopen("mirrored.vek");
    EXPECT_EQ(tower->Plank.GetNodeNum(), 4);
    EXPECT_EQ(tower->Ls.GetNodeNum(), bolts);
    // The plate at quadrant 4's front slot, its diagonal copy at quadrant 2's, and the turned
    // copies at the side slots of quadrants 3 and 1.
    const std::pair<int, int> places[4] = { { 3, 0 }, { 1, 0 }, { 2, 1 }, { 0, 1 } };
    int plateBolts = -1;
    for (auto [q, slot] : places) {
        CNode* node = tower->Node.FromHandle(hMid[q]);
        ASSERT_NE(node, nullptr);
        CPlankPart* plate = tower->Plank.FromHandle(node->linkRec.plankHandle[slot]);
        ASSERT_NE(plate, nullptr) << q;
        EXPECT_EQ(plate->datumNodeHandle, hMid[q]);
        if (plateBolts < 0)
            plateBolts = plate->lsRefList->GetLsCount();
        EXPECT_EQ(plate->lsRefList->GetLsCount(), plateBolts) << q;
    }
    EXPECT_GT(plateBolts, 0);
    EXPECT_EQ(bolts, 4 * plateBolts);
}

// The copies' bolts are placed as mirror images of the source plate's bolts. 删除连接 at the
// source node took the source plate and its bolts and left 8 bolts of the copies naming them as
// their position datum, also in the saved file. The copies keep their bolts where they are.
TEST_F(MirrorPlankFrame, DeletingTheSourceLinkLeavesTheCopiesWhole)
{
    designsParts = true;
    ASSERT_NO_FATAL_FAILURE(DesignMirroredPlates());
    const uint32_t source = tower->Node.FromHandle(hMid[3])->linkRec.plankHandle[0];
    std::map<uint32_t, f3dPoint> kept = BoltPlaces();
    for (const CLsRef& ref : *tower->Plank.FromHandle(source)->lsRefList)
        kept.erase(ref.pLs->handle);
    bool mirrored = false;
    for (CLsPart& bolt : tower->Ls)
        mirrored = mirrored || bolt.PosDesign().datumLsHandle >= kFirstHandle;
    ASSERT_TRUE(mirrored);

    FromMenu(32961);
    EXPECT_EQ(Prompts().back(), CString("请选择要删除连接板所在的节点!"));
    view->OnPickFinish(hMid[3], 0);
    EXPECT_EQ(ui.LastMessage(), CString("成功删除此连接!"));
    view->OnKeyDown(27);
    EXPECT_EQ(tower->Plank.FromHandle(source), nullptr);
    EXPECT_EQ(tower->Plank.GetNodeNum(), 3);
    EXPECT_EQ(BoltPlaces(), kept);
    EXPECT_EQ(CheckTowerIntegrity(*tower), std::vector<std::string>());

    SaveAndReopen("link-deleted.vek");
    EXPECT_EQ(CheckTowerIntegrity(*tower), std::vector<std::string>());
    EXPECT_EQ(BoltPlaces(), kept);
}

// 编辑 > 删除角钢节点 on the source plate's node takes the two horizontals that end there. It
// left 10 bolts naming what was gone (two of them turned by a deleted horizontal and gripping it)
// and could not be undone.
TEST_F(MirrorPlankFrame, DeletingTheSourceNodeLeavesTheCopiesWholeAndIsUndone)
{
    designsParts = true;
    ASSERT_NO_FATAL_FAILURE(DesignMirroredPlates());
    const int counts[4] = { tower->Node.GetNodeNum(), tower->Jg.GetNodeNum(), tower->Plank.GetNodeNum(),
        tower->Ls.GetNodeNum() };
    const std::map<uint32_t, f3dPoint> places = BoltPlaces();
    const uint32_t rings[2] = { ring[2]->handle, ring[3]->handle };
    auto deleteTheNode = [&] {
        Click(f3dPoint(1000, -1000, 1500));
        ASSERT_TRUE(Highlighted(hMid[3]));
        FromMenu(32866);
        EXPECT_EQ(tower->Node.FromHandle(hMid[3]), nullptr);
        for (uint32_t h : rings)
            EXPECT_EQ(tower->Jg.FromHandle(h), nullptr);
        EXPECT_EQ(CheckTowerIntegrity(*tower), std::vector<std::string>());
        ExpectBoltsGripTheirParts();
    };
    ASSERT_NO_FATAL_FAILURE(deleteTheNode());

    FromMenu(57643); // 撤消
    const int after[4] = { tower->Node.GetNodeNum(), tower->Jg.GetNodeNum(), tower->Plank.GetNodeNum(),
        tower->Ls.GetNodeNum() };
    EXPECT_TRUE(std::equal(std::begin(counts), std::end(counts), std::begin(after)));
    ASSERT_NE(tower->Node.FromHandle(hMid[3]), nullptr);
    for (uint32_t h : rings)
        EXPECT_NE(tower->Jg.FromHandle(h), nullptr);
    EXPECT_EQ(BoltPlaces(), places);
    EXPECT_EQ(CheckTowerIntegrity(*tower), std::vector<std::string>());

    view->OnDraw();
    ASSERT_NO_FATAL_FAILURE(deleteTheNode());
    SaveAndReopen("node-deleted.vek");
    EXPECT_EQ(CheckTowerIntegrity(*tower), std::vector<std::string>());
    ExpectBoltsGripTheirParts();
}

// A ray's end is designed on its plate, with an oddment. Turned into a combined angle and back
// it went back to its node with no oddment, while the plate's bolts stayed where the end had been.
TEST_F(MirrorPlankFrame, ARayTurnedIntoACombinedAngleAndBackKeepsItsDesignedEnd)
{
    auto [mid, leg, ray] = LegAndRay();
    const uint32_t hRay = ray->handle;
    ShowFront();
    ui.ClearEvents();
    AnswerPlateOnLegAndRay(leg->handle, hRay);
    ASSERT_TRUE(Frame()->OnCommand(40073));
    view->OnPickFinish(mid->handle, 0);
    view->OnKeyDown(27);
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    const f3dPoint start = ray->GetStartPos();
    const double oddment = ray->startOddment;
    const CJgPosPara design = ray->StartPosPara();
    ASSERT_GT((start - mid->pos).mod(), 1.0); // designed off the node
    const std::map<uint32_t, f3dPoint> places = BoltPlaces();

    Click(f3dPoint(0, -1000, 1500));
    ASSERT_TRUE(Highlighted(hRay));
    ui.AnswerDialog("CGroupJgStyleDlg", IDOK);
    FromMenu(32901); // 输入 > 转换为组合角钢
    EXPECT_EQ(ui.LastMessage(), CString("已成功转换1根角钢为组合角钢!"));
    CGroupJgPart* group = tower->GroupJg.FromHandle(hRay);
    ASSERT_NE(group, nullptr);
    EXPECT_LT((group->GetStartPos() - start).mod(), 0.1);
    EXPECT_EQ(group->startOddment, oddment);

    view->Entities()->ClearSelection();
    Click(f3dPoint(0, -1000, 1500));
    ASSERT_TRUE(Highlighted(hRay));
    bool offered = false;
    for (const CVekView::ContextMenuItem& item : view->BuildContextMenu())
        offered = offered || (item.id == 32973 && item.enabled);
    ASSERT_TRUE(offered);
    emit view->contextCommand(32973); // 整塔环境 > 转换为单角钢
    EXPECT_EQ(ui.LastMessage(), CString("已成功转换1根组合角钢为单角钢!"));
    ray = tower->Jg.FromHandle(hRay);
    ASSERT_NE(ray, nullptr);
    EXPECT_LT((ray->GetStartPos() - start).mod(), 0.1);
    EXPECT_EQ(ray->startOddment, oddment);
    EXPECT_EQ(ray->StartPosPara().ridgeStyle, design.ridgeStyle);
    EXPECT_EQ(ray->StartPosPara().offsetXStyle, design.offsetXStyle);
    EXPECT_EQ(ray->StartPosPara().offsetYStyle, design.offsetYStyle);
    EXPECT_EQ(BoltPlaces(), places);
    SaveAndReopen("converted.vek");
}

// The ray angle is the newest modelling step; the plate designed on it after that is a step of its
// own. 撤消 took back the ray angle before and left the plate's bolts naming it.
TEST_F(MirrorPlankFrame, UndoTakesBackThePlateDesignAndThenTheStepBeforeIt)
{
    auto [mid, leg, ray] = LegAndRay();
    const uint32_t hRay = ray->handle;
    {
        CUndoStep step(UNDO_NEW_JGS);
        step.AddHandle(hRay);
    }
    ASSERT_TRUE(Frame()->OnCommand(32782)); // the front view
    view->Operate()->ZoomAll(0.95);
    view->OnDraw();
    ui.ClearEvents();
    const double legOdd[2] = { leg->startOddment, leg->endOddment };
    const double rayOdd[2] = { ray->startOddment, ray->endOddment };

    AnswerPlateOnLegAndRay(leg->handle, hRay);
    const int32_t steps = UndoBuffers().kinds.GetCount();
    ASSERT_TRUE(Frame()->OnCommand(40073));
    view->OnPickFinish(mid->handle, 0);
    view->OnKeyDown(27);
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    ASSERT_GT(tower->Ls.GetNodeNum(), 0);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), steps + 1);

    // The design goes as a whole: its plate, its bolts, the slot and the angles' ends as they were.
    ASSERT_TRUE(Frame()->OnCommand(57643));
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
    ASSERT_EQ(tower->Jg.FromHandle(hRay), ray);
    EXPECT_EQ(mid->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(ray->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(leg->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(leg->startOddment, legOdd[0]);
    EXPECT_EQ(leg->endOddment, legOdd[1]);
    EXPECT_EQ(ray->startOddment, rayOdd[0]);
    EXPECT_EQ(ray->endOddment, rayOdd[1]);

    // The next 撤消 is the modelling step before the design.
    ASSERT_TRUE(Frame()->OnCommand(57643));
    EXPECT_EQ(tower->Jg.FromHandle(hRay), nullptr);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), steps - 1);
}

// The diagonal copy goes onto the angle the source's leg names as its partner. When that angle is
// not the leg's image (another member named as the partner, or the leg at the place with its legs
// turned), the copy's bolts stood in nothing of it: the copy is refused, saying which angles, and
// the angle is left as it was. The plate and its turned copy stand.
TEST_F(MirrorPlankFrame, ACopyOntoAnAngleThatIsNotTheImageIsRefused)
{
    // Case 0: another member named as the partner; case 1: the leg at the place, its legs turned.
    const char* cases[] = { "partner named by hand", "legs turned at the place" };
    auto alter = [this](int k) {
        if (k == 0) {
            leg[3]->mirZHandle = ring[0]->handle;
            ring[0]->mirZHandle = leg[3]->handle;
            return;
        }
        CJgPart* jg = leg[1];
        const f3dPoint axis = jg->GetEndPos() - jg->GetStartPos();
        jg->SetWingNormX(f3dPoint(-1, 0, 0), 1);
        const f3dPoint nx = jg->normX;
        jg->SetWingNormY(
            f3dPoint(nx.y * axis.z - nx.z * axis.y, nx.z * axis.x - nx.x * axis.z, nx.x * axis.y - nx.y * axis.x), 1);
    };
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(cases[k]);
        if (app) {
            app.reset();
            StartOn({});
        }
        CJgPart* partner = nullptr;
        f3dPoint ends[2];
        ASSERT_NO_FATAL_FAILURE(DesignMirroredPlates(
            [&] {
                alter(k);
                partner = leg[3]->GetMirJg(3);
                ends[0] = partner->GetStartPos();
                ends[1] = partner->GetEndPos();
            },
            false));
        const std::vector<CString> messages = ui.Messages();
        const CString refusal = FormatText(
            "0X%X角钢与对称位置的0X%X角钢不对称(位置、规格或肢朝向不同),不能对称连接板", leg[3]->handle, partner->handle);
        auto at = std::find(messages.begin(), messages.end(), refusal);
        ASSERT_NE(at, messages.end());
        ASSERT_NE(at + 1, messages.end());
        EXPECT_EQ(*(at + 1), CString("对角部位的对称连接板设计失败"));
        // The plate at quadrant 4 and its turned copy at quadrant 3 only.
        EXPECT_EQ(tower->Plank.GetNodeNum(), 2);
        EXPECT_EQ(mid[1]->linkRec.plankHandle[0], 0u);
        EXPECT_GT(mid[3]->linkRec.plankHandle[0], kFirstHandle);
        EXPECT_GT(mid[2]->linkRec.plankHandle[1], kFirstHandle);
        EXPECT_EQ(partner->GetStartPos(), ends[0]);
        EXPECT_EQ(partner->GetEndPos(), ends[1]);
        EXPECT_EQ(partner->lsRefList->GetNodeNum(), 0);
        ExpectFitsADetailer(cases[k]);
        EXPECT_EQ(CheckTowerIntegrity(*tower), std::vector<std::string>());
    }
}

// Two node plates designed on the leg, at its middle node and at a node 400 above, each with a
// horizontal, merged by 合并连接板 with the two nodes picked: the merged plate
// keeps every bolt of both, its outline is simple and holds them at their edge distances, every
// bolt names live parts, and the tower passes the detailer's check, also after saving.
TEST_F(MirrorPlankFrame, MergingTwoDesignedPlatesKeepsAPlateThatFits)
{
    designsParts = true;
    auto [mid, leg, ray] = LegAndRay();
    CNode* up = AddNode(1000, -1000, 1100, "LZQ");
    up->fatherJgHandle = leg->handle;
    CNode* far = AddNode(-1000, -1000, 1100, "SHQ");
    CJgPart* upper = AddJg(up, far, f3dPoint(0, 0, -1), "SHQ");
    far->fatherJgHandle = upper->handle;
    const uint32_t hLeg = leg->handle, hRay = ray->handle, hUpper = upper->handle;
    ShowFront();
    ui.ClearEvents();

    AnswerPlateOnLegAndRay(hLeg, hRay);
    ASSERT_TRUE(Frame()->OnCommand(40073));
    view->OnPickFinish(mid->handle, 0);
    view->OnKeyDown(27);
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);

    ui.ClearEvents();
    AnswerOneFacePlate();
    ClickInTurn({
        At(f3dPoint(1000, -1000, 700), [this, hLeg] { return Highlighted(hLeg); }),
        At(f3dPoint(0, -1000, 1100), [this, hUpper] { return Highlighted(hUpper); }),
        { [this] { view->OnContextMenu(10, 10); }, [this] { return Asked("你确定已经选完了第一面的所有射线角钢了吗?"); } },
    });
    ASSERT_TRUE(Frame()->OnCommand(40073));
    view->OnPickFinish(up->handle, 0);
    view->OnKeyDown(27);

    ASSERT_EQ(tower->Plank.GetNodeNum(), 2);
    ExpectFitsADetailer("before the merge");
    const uint32_t kept = mid->linkRec.plankHandle[0];
    const uint32_t gone = up->linkRec.plankHandle[0];
    std::vector<uint32_t> bolts;
    for (CLsPart& bolt : tower->Ls)
        bolts.push_back(bolt.handle);
    ASSERT_EQ(static_cast<int>(bolts.size()), tower->Plank.FromHandle(kept)->lsRefList->GetNodeNum()
            + tower->Plank.FromHandle(gone)->lsRefList->GetNodeNum());

    ui.ClearEvents();
    FromMenu(kMergePlanksCommand);
    view->OnPickFinish(mid->handle, 0);
    view->OnPickFinish(up->handle, 0);
    EXPECT_EQ(ui.LastMessage(), CString("连接板合并成功(合并到第一个节点)!"));
    view->OnKeyDown(27);
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    CPlankPart* plate = tower->Plank.FromHandle(kept);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(up->linkRec.plankHandle[0], 0u);
    for (uint32_t h : bolts)
        EXPECT_NE(plate->lsRefList->FromHandle(h), nullptr) << std::hex << h;
    EXPECT_EQ(plate->lsRefList->GetNodeNum(), static_cast<int>(bolts.size()));
    EXPECT_EQ(CheckTowerIntegrity(*tower), std::vector<std::string>());
    ExpectFitsADetailer("after the merge");

    SaveAndReopen("merged.vek");
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    EXPECT_EQ(tower->Plank.GetFirst()->lsRefList->GetNodeNum(), static_cast<int>(bolts.size()));
    EXPECT_EQ(CheckTowerIntegrity(*tower), std::vector<std::string>());
}

// A node plate with only the leg picked, no ray: the plate was made with four corners and no bolt,
// bolted to nothing, and no word said. It is refused, and nothing is left of it.
TEST_F(MirrorPlankFrame, ANodePlateOnItsLegAloneIsRefused)
{
    designsParts = true;
    auto [mid, leg, ray] = LegAndRay();
    const uint32_t hLeg = leg->handle;
    ShowFront();
    ui.ClearEvents();
    ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 0; });
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
    ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
    ClickInTurn({
        At(f3dPoint(1000, -1000, 700), [this, hLeg] { return Highlighted(hLeg); }),
        { [this] { view->OnContextMenu(10, 10); }, [this] { return Asked("你确定已经选完了第一面的所有射线角钢了吗?"); } },
    });
    ASSERT_TRUE(Frame()->OnCommand(40073));
    view->OnPickFinish(mid->handle, 0);
    view->OnKeyDown(27);
    const std::vector<CString> messages = ui.Messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], CString("第一面至少应有一根射线角钢才有必要进行节点板设计"));
    EXPECT_EQ(messages.back(), CString("设计失败"));
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
    EXPECT_EQ(mid->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(leg->lsRefList->GetNodeNum(), 0);
    (void)ray;
}

} // namespace
