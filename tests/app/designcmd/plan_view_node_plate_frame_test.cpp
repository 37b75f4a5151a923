// A plan member picked for a node plate in the plan of its level, as a user does it through the
// main frame: File New with the body wizard, a horizontal across the front face at level 1 copied
// onto the back, the back one divided at its middle. 展开轮廓面 through the level's four leg
// nodes, clicked in the perspective view, gives the level's plan, where the plan brace is linked
// from the front left leg node to the back horizontal's middle and lies flat and apart from every
// other line. A node plate at that middle node takes the back horizontal and the brace, each
// clicked once where it is drawn; every dialog as it offers. (In an elevation the brace lies
// edge-on, over the horizontals.)
#include "app/mainfrm_menu_table.h"
#include "app/vekview.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "frame_test_support.h"
#include "model/document/vekdoc_dialogs.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "offered_answers_ui.h"
#include "pick_inputs.h"
#include "tower_design_frame.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace frametest;

namespace {

constexpr uint32_t kPlanFrontView = 32782, kPlanNodePlate = 40073;
constexpr uint32_t kPlanDivideAngle = 32788, kPlanOutlineFace = 32964, kPlanPerspectiveView = 32954;
constexpr int kPlanViewKindAnyFace = 5;

class PlanViewNodePlateFrame : public TowerDesignFrame {
protected:
    PlanViewNodePlateFrame()
        : TowerDesignFrame(true)
    {
    }
    CNode* Corner(int level, double sx, double sy)
    {
        const auto& [z, x, y] = levels[level];
        return NodeNear(*Tower(), sx * x / 2, sy * y / 2, z);
    }
    // A left click where the node is drawn now.
    void ClickNode(const CNode& node)
    {
        f3dPoint p = node.pos;
        coord_trans(p, view->m_serverUcs, 1);
        double sx = 0, sy = 0;
        view->Operate()->WorldToScreen(p.x, p.y, p.z, &sx, &sy);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier,
            QPoint(static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy))));
    }
    // 连接塔材 in the view shown: a member of the size and kind given (3 horizontal) from a to b
    // with two M16 bolts at each end, with the symmetry given.
    void Link(CNode* a, CNode* b, int kind, const char* size, int symmetry)
    {
        LinkMember(a, b, kind, size, "16", 2, 2, symmetry);
    }
    // The tower: the levels, then in level 1's plan a horizontal across the front face copied
    // onto the back, the back one divided in two.
    void MakeTower()
    {
        offered->edits[CTowerBodyInputDlg::kDialogName] = [](CDialogRecord& r) {
            static_cast<CTowerBodyInputDlg&>(r).m_iInputMethod = CTowerBodyInputDlg::kManualWizard;
        };
        offered->edits[CTowerBodyMainJgDlg::kDialogName]
            = [this](CDialogRecord& r) { FillBodyRows(static_cast<CTowerBodyMainJgDlg&>(r), levels); };
        ASSERT_TRUE(Frame()->OnCommand(ID_FILE_NEW));
        ASSERT_NO_FATAL_FAILURE(ShowLevelPlan());
        ASSERT_NO_FATAL_FAILURE(Link(Corner(1, -1, 1), Corner(1, 1, 1), 3, "63X5", 2));
        back = AngleBetween(Corner(1, -1, -1), Corner(1, 1, -1));
        ASSERT_NE(back, nullptr);
        offered->edits["CDivideJgDlg"] = [](CDialogRecord& r) {
            auto& d = static_cast<CDivideJgDlg&>(r);
            d.m_nCount = 2;
            d.m_iSymmetry = 0;
        };
        ASSERT_TRUE(Frame()->OnCommand(kPlanDivideAngle));
        Pick(back);
        view->OnKeyDown(27);
        middle = NodeNear(*Tower(), 0, -levels[1][2] / 2, levels[1][0]);
        ASSERT_NE(middle, nullptr);
        EXPECT_TRUE(offered->messages.empty()) << offered->messages.front().GetString();
        offered->messages.clear();
    }
    // 展开轮廓面 from the perspective view, which shows every face: the level's four leg nodes
    // clicked round the plan, front left and right, back right and left; Esc ends the picks; the
    // face's normal as offered.
    void ShowLevelPlan()
    {
        ASSERT_NO_FATAL_FAILURE(Show(kPlanPerspectiveView));
        std::vector<std::function<void()>> clicks;
        const std::array<std::pair<double, double>, 4> round { { { -1, 1 }, { 1, 1 }, { 1, -1 },
            { -1, -1 } } };
        for (const auto& [sx, sy] : round) {
            CNode* corner = Corner(1, sx, sy);
            ASSERT_NE(corner, nullptr);
            clicks.push_back([this, corner] { ClickNode(*corner); });
        }
        clicks.push_back([this] { view->OnKeyDown(27); });
        picks.Give(std::move(clicks));
        ASSERT_TRUE(Frame()->OnCommand(kPlanOutlineFace));
        picks.Stop();
        EXPECT_TRUE(offered->messages.empty()) << offered->messages.front().GetString();
        ASSERT_EQ(view->m_nViewKind, kPlanViewKindAnyFace);
        // The plan holds the level's four leg nodes and its horizontals.
        for (double sx : { -1.0, 1.0 })
            for (double sy : { -1.0, 1.0 })
                EXPECT_NE(Tower()->DispNodeSet.FromHandle(Corner(1, sx, sy)->handle), nullptr)
                    << sx << " " << sy;
        if (back) {
            EXPECT_NE(Tower()->DispPartSet.FromHandle(back->handle), nullptr);
        }
        view->Entities()->ClearSelection();
    }
    // 节点板 at the back horizontal's middle in the plan, one face or two: face 1 the back
    // horizontal (the node's father), then the brace, in face 1 or, a right click before, in face 2
    // with the back horizontal as the bend datum angle; each clicked once where it is drawn. The
    // datum leg the back horizontal's flat one, no member linked by its end alone, the rest as
    // offered.
    void DesignPlanPlate(int faces)
    {
        offered->edits[CNodePlateTypeDlg::kDialogName]
            = [faces](CDialogRecord& r) { static_cast<CNodePlateTypeDlg&>(r).m_iPlateType = faces - 1; };
        const bool xFlat = std::fabs(back->GetWingNormX().z) > std::fabs(back->GetWingNormY().z);
        offered->rules
            = { { "选完了第一面", IDYES }, { "端连接射线角钢", IDNO }, { "X肢", xFlat ? IDYES : IDNO } };
        ASSERT_TRUE(Frame()->OnCommand(kPlanNodePlate));
        auto click = [this](CJgPart* jg, double at) {
            return [this, jg, at] { ClickAngleOnScreen(view, *jg, Qt::NoModifier, at); };
        };
        auto rightClick = [this] { view->OnContextMenu(10, 10); };
        std::vector<std::function<void()>> clicks { click(back, 0.4) };
        if (faces == 2)
            clicks.push_back(rightClick);
        clicks.push_back(click(brace, 0.6));
        clicks.push_back(rightClick);
        if (faces == 2)
            clicks.push_back(click(back, 0.4));
        for (int i = 0; i < 4; ++i)
            clicks.push_back(rightClick);
        picks.Give(std::move(clicks));
        Pick(middle);
        picks.Stop();
        view->OnKeyDown(27);
        QCoreApplication::processEvents();
        offered->rules.clear();
        offered->edits.erase(CNodePlateTypeDlg::kDialogName);
    }

    // Levels from the top down, as (z, width across x, width across y).
    std::vector<std::array<double, 3>> levels { { 0, 1000, 1000 }, { 3000, 2200, 2200 },
        { 6000, 2800, 2800 } };
    CJgPart* back = nullptr;
    CJgPart* brace = nullptr;
    CNode* middle = nullptr;
};

// In the level's plan the brace is linked and then picked with one click where it is drawn, for a
// plate at its end on the back horizontal. The horizontal's flat leg leans with its face, so one
// face is refused, saying to bend the plate; bent, the plate lies in the plan, is kept as the
// node's plate of the any-face slot, holds the brace's bolts in its bent face and fits a detailer.
TEST_F(PlanViewNodePlateFrame, PlanBraceIsPickedForANodePlateInTheLevelsPlan)
{
    ASSERT_NO_FATAL_FAILURE(MakeTower());
    // The plan spread again, now with the horizontals; the brace linked in it.
    ASSERT_NO_FATAL_FAILURE(ShowLevelPlan());
    ASSERT_NO_FATAL_FAILURE(Link(Corner(1, -1, 1), middle, 3, "56X5", 0));
    brace = AngleBetween(Corner(1, -1, 1), middle);
    ASSERT_NE(brace, nullptr);
    EXPECT_EQ(view->m_nViewKind, kPlanViewKindAnyFace);
    // Linked in the plan, one of the brace's legs lies flat in it.
    EXPECT_GT(std::max(std::fabs(brace->GetWingNormX().z), std::fabs(brace->GetWingNormY().z)), 0.99);
    view->Entities()->ClearSelection();
    offered->messages.clear();

    // A single click on the brace where it is drawn takes it.
    QCoreApplication::processEvents(); // the view laid out and drawn as the user sees it
    view->repaint();
    ClickAngleOnScreen(view, *brace, Qt::NoModifier, 0.6);
    {
        int32_t* ids = nullptr;
        const int32_t n = view->Pick()->GetSelectedIds(&ids);
        ASSERT_EQ(n, 1);
        EXPECT_EQ(static_cast<uint32_t>(ids[0]), brace->handle);
    }
    QCoreApplication::processEvents();
    view->Entities()->ClearSelection();

    // The horizontal's flat leg leans with the face it was linked in, the brace's lies in the plan:
    // in one face the plate is refused, saying to bend it, and nothing is made.
    ASSERT_NO_FATAL_FAILURE(DesignPlanPlate(1));
    CString refusal;
    refusal.Format("射线角钢0X%X的连接肢与节点板第一面不平行", brace->handle);
    EXPECT_TRUE(offered->Said(refusal.GetString()));
    EXPECT_TRUE(offered->Said("请设计为制弯板"));
    EXPECT_EQ(Tower()->Plank.GetNodeNum(), 0);
    EXPECT_EQ(Tower()->Ls.GetNodeNum(), 0);
    offered->messages.clear();

    // Bent as it says, the brace on face 2.
    ASSERT_NO_FATAL_FAILURE(DesignPlanPlate(2));
    EXPECT_FALSE(offered->Said("设计失败"));
    EXPECT_FALSE(offered->Said("有一函数命令正在执行"));
    CPlankPart* plate = nullptr;
    for (CPlankPart& p : Tower()->Plank)
        if (p.datumNodeHandle == middle->handle)
            plate = &p;
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->faceCount, 2);
    CNodeLinkRec* rec = middle->GetCurModuleRec();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->plankHandle[2], plate->handle);
    EXPECT_GT(std::fabs(plate->ucs.axis_z.z), 0.99);
    // The brace's bolts go through the plate's bent face, square to the brace's flat leg.
    int onBrace = 0;
    for (CLsRef& ref : *brace->lsRefList)
        if (plate->lsRefList->FromHandle(ref.GetLsPtr()->handle)) {
            ++onBrace;
            EXPECT_GT(std::fabs(ref.GetLsPtr()->workNorm.z), 0.999);
        }
    EXPECT_GT(onBrace, 0);
    ExpectFitsADetailer("after the plate in the plan");
}

} // namespace
