// Two-face node plates through the main frame: the node plate command from the menu, the angles of
// both faces and the bend datum angle clicked in the view, every dialog and question answered by
// the script. Plates designed at a leg's slope change and beside the datum angle's leg pass the
// detailer's check, as does a three-face plate there; a ray laid in its bent face stays there when
// it is placed again; a bend datum angle picked from the bent face is refused; a design given up in
// the datum angle's end dialog puts the bend datum angle back. The frame fixture checks every
// reference of the model after each command, click and cancel.
#include "design/plate/plank_designer.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "dialogs/search/search_dialogs.h"
#include "design/plate/step_bolts.h"
#include "model/library/library_lookup.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/settings/syspara.h"
#include "model/tower/body_gen.h"
#include "model/tower/undo.h"
#include "offered_answers_ui.h"
#include "step_bolt_on_plate.h"
#include "view_clicks.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <cmath>
#include <functional>

using namespace frametest;

namespace {

class BentNodePlateFrame : public ViewClicksFrame {
protected:
    BentNodePlateFrame() { designsParts = true; }
    void SetUp() override
    {
        ViewClicksFrame::SetUp();
        DesPlankDlg() = CDesPlankDlg();
    }
    // The kept dialog goes back to its first values for the tests that follow.
    void TearDown() override { DesPlankDlg() = CDesPlankDlg(); }
    bool Said(const char* text) const
    {
        const std::vector<CString> messages = ui.Messages();
        return std::find(messages.begin(), messages.end(), CString(text)) != messages.end();
    }
    // A vertical 100X10 V from z 0 to 3000 through its middle node M, the father of its nodes, with
    // its X leg on the front face towards x > 0, its nodes on its ridge as File New puts a leg's.
    void MakeVertical()
    {
        top = AddNode(0, 0, 0, "SZQ");
        bottom = AddNode(0, 0, 3000, "SZQ");
        mid = AddNode(0, 0, 1500, "SZQ");
        vertical = AddJg(top, bottom, f3dPoint(0, -1, 0), "SZQ", 100, 10);
        for (CNode* n : { top, bottom, mid })
            n->fatherJgHandle = vertical->handle;
        SetNodeOnRidge(vertical->EditStartPosPara());
        SetNodeOnRidge(vertical->EditEndPosPara());
    }
    // A ray from M, its end at M on V's X-leg gauge line as linking members puts it.
    // The tower's one plate, two faces and recorded on the middle node; nullptr when there is none.
    CPlankPart* TheTwoFacePlateOfTheMiddleNode()
    {
        EXPECT_EQ(tower->Plank.GetNodeNum(), 1);
        CPlankPart* plate = tower->Plank.GetFirst();
        if (!plate)
            return nullptr;
        EXPECT_EQ(plate->faceCount, 2);
        EXPECT_EQ(mid->linkRec.plankHandle[0], plate->handle);
        return plate;
    }
    // The plate's bolts whose axes are not its own: those of its bent face.
    static int BoltsOnTheBentFace(CPlankPart& plate)
    {
        int count = 0;
        for (CLsRef& ref : *plate.lsRefList)
            count += std::fabs(ref.GetLsPtr()->workNorm * plate.ucs.axis_z) < 0.999;
        return count;
    }
    CJgPart* Ray(f3dPoint to, f3dPoint normX)
    {
        CJgPart* ray = AddJg(mid, AddNode(to.x, to.y, to.z, "SXQ"), normX, "SXQ", 63, 6);
        OnDatumXLegGauge(ray->EditStartPosPara());
        ray->ClearCalFlags();
        ray->CalPosition();
        return ray;
    }
    // The picks of a two-face plate at M: the angles of face 1, a right click and Yes, the angles
    // of face 2, a right click, then the bend datum angle; each clicked at the point given.
    void PickFaces(std::vector<std::pair<CJgPart*, f3dPoint>> face1, std::vector<std::pair<CJgPart*, f3dPoint>> face2,
        f3dPoint bendDatum, std::vector<ClickStep> after = {})
    {
        std::vector<ClickStep> steps;
        for (auto& [jg, at] : face1)
            steps.push_back(At(at, [this, h = jg->handle] { return Highlighted(h); }));
        steps.push_back({ [this] { view->OnContextMenu(10, 10); }, [this] { return Said("你确定已经选完了第一面的所有射线角钢了吗?"); } });
        for (auto& [jg, at] : face2)
            steps.push_back(At(at, [this, h = jg->handle] { return Highlighted(h); }));
        steps.push_back({ [this] { view->OnContextMenu(10, 10); }, [this] { return Said("各面射线角钢输入完毕!"); } });
        steps.push_back(At(bendDatum, [this] { return Said("你需要端连接射线角钢吗?"); }));
        steps.insert(steps.end(), after.begin(), after.end());
        ClickInTurn(steps);
        FromMenu(40073);
        view->OnPickFinish(mid->handle, 0);
        view->OnKeyDown(27);
    }
    // The plate's first answers: 双面板, face 1 picked whole, no end-connected ray.
    void AnswerPlateKindAndFaceOne()
    {
        ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 1; });
        ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
        ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
    }
    // The two-face plate at M bent beside V's leg edge, every dialog as offered: face 1 V and the
    // ray left (up to the left), face 2 the ray right (down to the right, picked at its middle), V
    // the bend datum angle.
    void DesignBesideTheDatumAngle(CJgPart* left, CJgPart* right)
    {
        AnswerPlateKindAndFaceOne();
        ui.AnswerDialog("CDesPlankDlg", IDOK);
        for (int end = 0; end < 3; ++end) {
            ui.AnswerDialog("CJgEndParaDlg", IDOK);
            ui.AnswerDialog("CJgOddLsDlg", IDOK);
        }
        PickFaces({ { vertical, f3dPoint(0, 0, 700) }, { left, f3dPoint(-750, 0, 750) } },
            { { right, f3dPoint(750, 300, 2250) } }, f3dPoint(0, 0, 700));
    }
    // Designs that plate and checks it was made without a question left, with the right ray's leg in
    // face 2; the plate, or null when none was made.
    CPlankPart* DesignedBesideTheDatumAngle(CJgPart* left, CJgPart* right)
    {
        DesignBesideTheDatumAngle(left, right);
        EXPECT_FALSE(Said("设计失败"));
        EXPECT_EQ(ui.PendingAnswers(), 0u);
        CPlankPart* plate = TheTwoFacePlateOfTheMiddleNode();
        EXPECT_NE(plate, nullptr);
        if (plate) {
            EXPECT_GT(std::fabs(right->GetWingNormX() * plate->Bends().huoQuNorm[0]), 0.99999);
        }
        return plate;
    }
    CNode* top = nullptr;
    CNode* bottom = nullptr;
    CNode* mid = nullptr;
    CJgPart* vertical = nullptr;
};

// The bend datum angle placed by control points is moved and both its ends locked while the design
// runs; given up, the design puts it back where it was, unlocked as it was (it stayed moved and
// locked).
TEST_F(BentNodePlateFrame, GivenUpDesignPutsTheBendDatumAngleBackUnlocked)
{
    // V, a ray R1 up to the right on face 1, the bend datum angle, and a ray R2 down to the right on
    // face 2; all in the front face.
    const f3dPoint front(0, -1, 0);
    MakeVertical();
    CJgPart* up = AddJg(mid, AddNode(1500, 0, 0, "SXQ"), front, "SXQ", 63, 8);
    CJgPart* down = AddJg(mid, AddNode(1500, 0, 3000, "SXQ"), front, "SXQ", 63, 8);
    ShowFront();
    ui.ClearEvents();
    const f3dPoint start = up->GetStartPos(), end = up->GetEndPos();
    const int32_t locks[2] = { up->startLocked, up->endLocked };

    AnswerPlateKindAndFaceOne();
    ui.AnswerMessage(IDYES, "是否以基准角钢X肢为基准肢(YES),否则以Y肢(NO)?");
    ui.AnswerDialogAs<CDesPlankDlg>("CDesPlankDlg", IDOK, [](CDesPlankDlg& d) {
        EXPECT_EQ(d.m_bEnableCtrlPt, 1);
        d.m_bHuoQuByCtrlPt = 1;
    });
    // The bend line is placed by then; the datum angle's end dialog gives the design up.
    ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDCANCEL, [&](CJgEndParaDlg&) {
        EXPECT_TRUE(up->startLocked && up->endLocked);
        EXPECT_FALSE(up->GetStartPos() == start);
    });
    PickFaces({ { vertical, f3dPoint(0, 0, 700) }, { up, f3dPoint(750, 0, 750) } }, { { down, f3dPoint(750, 0, 2250) } },
        f3dPoint(750, 0, 750));

    EXPECT_TRUE(Said("设计中途取消"));
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
    EXPECT_EQ(mid->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(up->GetStartPos(), start);
    EXPECT_EQ(up->GetEndPos(), end);
    EXPECT_EQ(up->startLocked, locks[0]);
    EXPECT_EQ(up->endLocked, locks[1]);
}

// The bend datum angle picked from face 2 (the ray R2 itself, which the prompt asks to be of face
// 1): the bend line ran along R2, and after every dialog the outline fell apart with
// "连接板外形顶点不足三个,无法生成连接板外形!". Now the angle is refused before the dialogs, and
// nothing is made or moved.
TEST_F(BentNodePlateFrame, BendDatumAngleOfTheBentFaceIsRefusedBeforeTheDialogs)
{
    MakeVertical();
    CJgPart* up = Ray(f3dPoint(1500, 0, 0), f3dPoint(0, -1, 0));
    CJgPart* down = Ray(f3dPoint(1500, 600, 3000), f3dPoint(0.4, -1, 0));
    ShowFront();
    ui.ClearEvents();
    const f3dPoint start = down->GetStartPos();

    AnswerPlateKindAndFaceOne();
    PickFaces({ { vertical, f3dPoint(0, 0, 700) }, { up, f3dPoint(750, 0, 750) } },
        { { down, f3dPoint(750, 300, 2250) } }, f3dPoint(750, 300, 2250));

    EXPECT_TRUE(Said("没有这个火曲基准角钢,数据输入错误!"));
    EXPECT_TRUE(Said("设计失败"));
    EXPECT_FALSE(Said("连接板外形顶点不足三个,无法生成连接板外形!"));
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
    EXPECT_EQ(mid->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(down->GetStartPos(), start);
}

// The bent face beside the datum angle's leg: face 1 is V with the ray R1 up to the left, face 2
// carries the ray R2 down to the right and 600 mm back, bent along V's leg edge (V its bend datum
// angle). The plate fits a detailer: its outline is simple, R2's bolts lie in face 2 and grip it.
// R2's start is moved onto the bend line, so R2 turns about its far end (0.7 degrees); its leg
// normal, made square to the new axis, leaned its leg off face 2 by that turn, the far bolt 1.3 mm
// off the face's grip. Its leg now lies in face 2.
TEST_F(BentNodePlateFrame, PlateBentBesideTheDatumAngleFitsADetailer)
{
    MakeVertical();
    CJgPart* left = Ray(f3dPoint(-1500, 0, 0), f3dPoint(0, -1, 0));
    CJgPart* right = Ray(f3dPoint(1500, 600, 3000), f3dPoint(0.4, -1, 0));
    ShowFront();
    ui.ClearEvents();

    CPlankPart* plate = DesignedBesideTheDatumAngle(left, right);
    ASSERT_NE(plate, nullptr);
    const int onFace2 = BoltsOnTheBentFace(*plate);
    EXPECT_EQ(onFace2, right->startLink.lsCount);
    EXPECT_GT(onFace2, 0);
}

// The same plate with R2 linked from its far node, which lies on an angle W of face 2's plane running
// 6 degrees off R2: its X-leg normal is worked out from W (their plane; the Y leg follows), as
// linking the members gives it. The design turns R2 about its far end onto the bend line and its
// leg into face 2; the normal was kept only until the leg was next worked out from W, and with W so
// near R2's direction that plane turned 1.5 degrees off face 2: placing R2 again (单角钢到位), or
// the whole tower after the model is saved and opened again, turned its leg off face 2 while its
// bolts and the plate stayed (the plate overlapped R2 by 1 mm at its bolts). The design now stores
// the normal it sets in R2's record, as a normal the user specifies.
TEST_F(BentNodePlateFrame, BentFaceRayStaysInItsFaceWhenPlacedAgain)
{
    MakeVertical();
    CJgPart* left = Ray(f3dPoint(-1500, 0, 0), f3dPoint(0, -1, 0));
    CJgPart* brace = AddJg(AddNode(1200, 480, 2760, "SXQ"), AddNode(2500, 1000, 3800, "SXQ"), f3dPoint(0.4, -1, 0), "SXQ", 63, 6);
    CNode* far = AddNode(1500, 600, 3000, "SXQ");
    far->fatherJgHandle = brace->handle;
    CJgPart* right = AddJg(far, mid, f3dPoint(0.4, -1, 0), "SXQ", 63, 6);
    OnDatumXLegGauge(right->EditEndPosPara());
    right->EditNormXDesign().specified = 0;
    right->EditNormXDesign().byOtherWing = 0;
    right->EditNormXDesign().refJgHandle = brace->handle;
    right->EditNormXDesign().nearNorm = f3dPoint(0.4, -1, 0);
    right->EditNormYDesign().specified = 0;
    right->EditNormYDesign().byOtherWing = 1;
    right->ClearCalFlags();
    right->DesignWingNormX();
    right->DesignWingNormY();
    right->CalPosition();
    const uint32_t rayHandle = right->handle;
    ShowFront();
    ui.ClearEvents();

    CPlankPart* plate = DesignedBesideTheDatumAngle(left, right);
    ASSERT_NE(plate, nullptr);
    const f3dPoint face2 = plate->Bends().huoQuNorm[0];

    // R2 placed again from its records.
    ui.ClearEvents();
    ASSERT_TRUE(Frame()->OnCommand(32959));
    Pick(right);
    ASSERT_EQ(ui.LastMessage(), CString("单角钢到位计算成功"));
    EXPECT_GT(std::fabs(right->GetWingNormX() * face2), 0.99999);
    ExpectFitsADetailer("after the bent face's ray is placed again");

    // Saved, opened again, and the whole tower placed.
    ASSERT_NO_FATAL_FAILURE(SaveAndReopen("bent-ray.vek"));
    ui.ClearEvents();
    FromMenu(32790);
    CJgPart* again = tower->Jg.FromHandle(rayHandle);
    ASSERT_NE(again, nullptr);
    EXPECT_GT(std::fabs(again->GetWingNormX() * face2), 0.99999);
    ExpectFitsADetailer("after the whole tower is placed in the model opened again");
}

// A front face whose leg changes slope at the middle node M (1500, 1500, 4000): below M the leg L
// stands in the plane y = 1500, above it the leg U leans in to (1000, 1000, 0), so the face above
// is the plane y = 1000 + z / 8; both faces hold the horizontal H at M's level. A two-face plate at
// M: face 1 on L's X leg with H, face 2 bent along H to carry U.
class SlopeChangePlate : public BentNodePlateFrame {
protected:
    // The legs' ends at M designed as File New designs a leg's: M's father the lower leg, its
    // node on the lower leg's ridge, the upper leg's end on the lower leg's ridge.
    void LegEndsAtMAsFileNewDesignsThem() { LegEndsAtTheNodeAsFileNewDesignsThem(mid, lower, upper); }
    void MakeFace()
    {
        const SlopeChangeFace face = MakeSlopeChangeFace(1000, 100, 10);
        mid = face.mid;
        lower = face.lower;
        upper = face.upper;
        horizontal = face.horizontal;
        // The horizontal's ridge on top and its leg in the face hanging down, its gauge line through
        // the nodes as members are linked: its X leg on the lower leg's X-leg gauge line, its ridge
        // a gauge above; the far ends stay where they were put.
        JgZhunJu zj {};
        ASSERT_TRUE(GetJgZhunJu(zj, 63));
        horizontal->SetStartPos(face.across->pos - f3dPoint(0, 0, zj.g));
        horizontal->SetEndPos(mid->pos - f3dPoint(0, 0, zj.g));
        ShowFront();
        ui.ClearEvents();
    }
    // The datum end dialog's answer that lays the lower leg's bolts from M down.
    static void FromTheNodeDown(CJgEndParaDlg& d)
    {
        d.m_bSymmetric = 0;
        d.m_bFirstLsOnBase = 0;
    }
    // The command from the menu on M: face 1 the lower leg and the horizontal, face 2 the upper
    // leg, the horizontal the bend datum angle; the lower leg's end dialog answered in turn by
    // each of datumEnds (more than one when a layout is refused and the dialog shown again), each
    // followed by its angle-end dialog, answered by the datumBolts of the same place (as offered
    // when there is none); every other dialog as offered. The upper
    // leg's end meets the horizontal's: asked while the upper leg's end is designed, the
    // horizontal gives way (and would again if asked while the horizontal's end is designed).
    void DesignOnMid(std::vector<std::function<void(CJgEndParaDlg&)>> datumEnds = { FromTheNodeDown },
        std::vector<std::function<void(CJgOddLsDlg&)>> datumBolts = {})
    {
        AnswerPlateKindAndFaceOne();
        ui.AnswerDialog("CDesPlankDlg", IDOK);
        for (size_t i = 0; i < datumEnds.size(); ++i) {
            ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDOK, [answer = datumEnds[i]](CJgEndParaDlg& d) {
                EXPECT_EQ(d.m_sJgGuiGe, CString("基准L100X10"));
                answer(d);
            });
            if (i < datumBolts.size() && datumBolts[i])
                ui.AnswerDialogAs<CJgOddLsDlg>("CJgOddLsDlg", IDOK, datumBolts[i]);
            else
                ui.AnswerDialog("CJgOddLsDlg", IDOK);
        }
        for (int end = 0; end < 2; ++end) {
            ui.AnswerDialog("CJgEndParaDlg", IDOK);
            ui.AnswerDialog("CJgOddLsDlg", IDOK);
        }
        const size_t prompts = PromptCount();
        PickFaces({ { lower, lowerAt }, { horizontal, f3dPoint(0, 1500, 4000) } },
            { { upper, f3dPoint(1250, 1250, 2000) } }, f3dPoint(0, 1500, 4000),
            { At(f3dPoint(0, 1500, 4000), [this, prompts] { return PromptCount() > prompts + 5; }),
                At(f3dPoint(0, 1500, 4000), [this, prompts] { return PromptCount() > prompts + 7; }) });
    }
    // The face of a tower whose leg is bent at M, as the bent-legs example's: below M the leg L
    // runs out to (2500, 2500, 8000), so both faces lean, the face below in the plane
    // y = 500 + z / 4. The horizontal as linking the members with the placement offered puts it:
    // its end at M on L's X-leg gauge line, a gauge along its X-leg normal, its Y leg on the face
    // below; its ridge ends 46 mm below M and 11.6 mm outside it, and its bend line (beside its leg)
    // 31 mm from where the legs' planes meet. Then the leg's two pieces bent into one angle with
    // 输入 > 角钢制弯, the upper piece clicked first.
    void MakeBentLegFace()
    {
        mid = AddNode(1500, 1500, 4000, "SZQ");
        CNode* foot = AddNode(2500, 2500, 8000, "SZQ");
        CNode* top = AddNode(1000, 1000, 0, "SZQ");
        CNode* across = AddNode(-1500, 1500, 4000, "SZQ");
        lower = AddJg(mid, foot, f3dPoint(0, 4, -1), "SZQ", 100, 10);
        upper = AddJg(top, mid, f3dPoint(0, 8, -1), "SZQ", 100, 10);
        horizontal = AddJg(across, mid, f3dPoint(0, 1, 4), "SHQ", 63, 5);
        horizontal->EditEndPosPara().basePosStyle = 2;
        horizontal->EditEndPosPara().offsetXStyle = 0;
        horizontal->EditEndPosPara().offsetYStyle = 4;
        horizontal->EditEndPosPara().offsetYDist = 0;
        LegEndsAtMAsFileNewDesignsThem();
        horizontal->ClearCalFlags();
        horizontal->CalEndPos();
        const f3dPoint end = horizontal->GetEndPos();
        // Its far end at the image of that end across the tower, where it is kept.
        horizontal->SetStartPos(f3dPoint(-end.x, end.y, end.z));
        horizontal->startLocked = 1;
        ASSERT_NEAR(end.z, 4046.4, 0.5);
        ASSERT_NEAR(end.y, 1511.6, 0.5);
        lowerAt = f3dPoint(2000, 2000, 6000);
        ShowFront();
        ui.ClearEvents();
        ui.AnswerDialog("CDesBendLineDlg", IDOK);
        InPicks({
            [this] { Click(f3dPoint(1250, 1250, 2000)); },
            [this] { Click(lowerAt); },
            [this] { view->OnContextMenu(10, 10); },
        });
        FromMenu(32860);
        ASSERT_EQ(ui.LastMessage(), CString("角钢制弯成功"));
        ASSERT_EQ(tower->HuoQuJg.GetNodeNum(), 1);
        ASSERT_TRUE(upper->endLocked);
        ui.ClearEvents();
    }
    // A three-face plate on M: face 1 the lower leg and the horizontal, face 2 the upper leg bent
    // along the horizontal, face 3 a ray R3 from M to outTo (its X-leg normal outNormX), on the lower
    // leg's X-leg gauge line as linking puts it, bent along the lower leg (its ridge side). Chosen
    // as the third kind of the plate-type dialog, the faces' angles picked in turn, then the two
    // bend datum angles; the horizontal gives way at the collision questions. Each ray's bolts lie
    // on its face and the plate fits a detailer.
    void DesignThreeFaces(f3dPoint outTo, f3dPoint outNormX, const char* when)
    {
        CJgPart* out = AddJg(mid, AddNode(outTo.x, outTo.y, outTo.z, "SXQ"), outNormX, "SXQ", 63, 6);
        OnDatumXLegGauge(out->EditStartPosPara());
        out->ClearCalFlags();
        out->CalPosition();
        ShowFront();
        ui.ClearEvents();

        ui.AnswerDialogAs<CNodePlateTypeDlg>("CNodePlateTypeDlg", IDOK, [](CNodePlateTypeDlg& d) { d.m_iPlateType = 2; });
        ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
        ui.AnswerMessage(IDNO, "你需要端连接射线角钢吗?");
        ui.AnswerDialog("CDesPlankDlg", IDOK);
        ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDOK, [](CJgEndParaDlg& d) {
            EXPECT_EQ(d.m_sJgGuiGe, CString("基准L100X10"));
            FromTheNodeDown(d);
        });
        ui.AnswerDialog("CJgOddLsDlg", IDOK);
        for (int end = 0; end < 3; ++end) {
            ui.AnswerDialog("CJgEndParaDlg", IDOK);
            ui.AnswerDialog("CJgOddLsDlg", IDOK);
        }
        const f3dPoint onH(0, 1500, 4000), onL(lowerAt), onU(1250, 1250, 2000), onOut((mid->pos + outTo) * 0.5);
        std::vector<ClickStep> steps;
        steps.push_back(At(onL, [this] { return Highlighted(lower->handle); }));
        steps.push_back(At(onH, [this] { return Highlighted(horizontal->handle); }));
        steps.push_back({ [this] { view->OnContextMenu(10, 10); }, [this] { return Said("请输入第二面的射线角钢!"); } });
        steps.push_back(At(onU, [this] { return Highlighted(upper->handle); }));
        steps.push_back({ [this] { view->OnContextMenu(10, 10); }, [this] { return Said("请输入第三面的射线角钢!"); } });
        steps.push_back(At(onOut, [this, out] { return Highlighted(out->handle); }));
        steps.push_back({ [this] { view->OnContextMenu(10, 10); }, [this] { return Said("各面射线角钢输入完毕!"); } });
        // The bend datum angles: H for face 2, then L for face 3. The two collision picks (prompts 7
        // and 9 of the command): H gives way.
        const size_t before = PromptCount();
        steps.push_back(At(onH, [this] {
            const std::vector<CString> p = Prompts();
            return !p.empty() && p.back() == CString("请选择该节点板第二根火曲线基准角钢(应在第一面上)!");
        }));
        steps.push_back(At(onL, [this] { return Said("你需要端连接射线角钢吗?"); }));
        steps.push_back(At(onH, [this, before] { return PromptCount() > before + 7; }));
        steps.push_back(At(onH, [this, before] { return PromptCount() > before + 9; }));
        ClickInTurn(steps);
        FromMenu(40073);
        view->OnPickFinish(mid->handle, 0);
        view->OnKeyDown(27);

        EXPECT_FALSE(Said("设计失败"));
        EXPECT_EQ(ui.PendingAnswers(), 0u);
        // The upper leg's end meets the horizontal's, asked once as on the two-face plate.
        const std::vector<CString> prompts = Prompts();
        EXPECT_EQ(std::count(prompts.begin(), prompts.end(), CString("系统检测到有两根角钢发生碰撞(缺省为当前角钢),请选择要退出的角钢")), 1);
        EXPECT_EQ(tower->Plank.GetNodeNum(), 1);
        CPlankPart* plate = tower->Plank.GetFirst();
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->faceCount, 3);
        EXPECT_EQ(mid->linkRec.plankHandle[0], plate->handle);
        // Each ray's bolts on its own face; faces 2 and 3 meet only at the bend point, where the bend
        // lines cross, and the outline goes from face 3 straight on to face 2 there.
        int onFace[3] = { 0, 0, 0 };
        for (CLsRef& ref : *plate->lsRefList) {
            const f3dPoint n = ref.GetLsPtr()->workNorm;
            onFace[0] += std::fabs(n * plate->ucs.axis_z) > 0.999;
            onFace[1] += std::fabs(n * plate->Bends().huoQuNorm[0]) > 0.999;
            onFace[2] += std::fabs(n * plate->Bends().huoQuNorm[1]) > 0.999;
        }
        EXPECT_EQ(onFace[0], lower->startLink.lsCount + horizontal->endLink.lsCount);
        EXPECT_EQ(onFace[1], upper->endLink.lsCount);
        EXPECT_EQ(onFace[2], out->startLink.lsCount);
        EXPECT_GT(onFace[2], 0);
        EXPECT_EQ(onFace[0] + onFace[1] + onFace[2], plate->lsRefList->GetLsCount());
        // An upper leg held where it is (a bent leg's piece): its face lies on its leg, the face's
        // plane through its bend line holding the piece's ridge.
        if (upper->endLocked) {
            f3dPoint onBend = plate->Bends().huoQuLine[0].startPt;
            onBend.z = 0;
            coord_trans(onBend, plate->ucs, 1);
            EXPECT_NEAR((upper->GetStartPos() - onBend) * plate->Bends().huoQuNorm[0], 0, 0.1);
            EXPECT_NEAR((upper->GetEndPos() - onBend) * plate->Bends().huoQuNorm[0], 0, 0.1);
        }
        ExpectFitsADetailer(when);
    }
    // After a datum layout refused with `refusal` (said `times` times) and asked again: the design
    // went on, and nothing of the refused layout is left: the lower leg's two bolts from M down,
    // its end at M, six bolts in all. Returns the plate (null when none was made).
    CPlankPart* ExpectARefusedLayoutLeftNothing(const char* refusal, int times)
    {
        EXPECT_FALSE(Said("设计失败"));
        EXPECT_EQ(ui.PendingAnswers(), 0u);
        const std::vector<CString> messages = ui.Messages();
        EXPECT_EQ(std::count(messages.begin(), messages.end(), CString(refusal)), times);
        EXPECT_EQ(lower->startOddment, 0);
        EXPECT_EQ(lower->GetLsRefList()->GetLsCount(), 2);
        EXPECT_EQ(tower->Ls.GetNodeNum(), 6);
        return TheTwoFacePlateOfTheMiddleNode();
    }
    // Where p (given in plate coordinates) lies from the plate's first bend line in the plate's
    // plane: positive on face 1's side, that of the lower leg's foot.
    double FromTheBendLine(const CPlankPart& plate, const f3dPoint& p) const
    {
        f3dPoint a = plate.Bends().huoQuLine[0].startPt, b = plate.Bends().huoQuLine[0].endPt;
        a.z = b.z = 0;
        f3dPoint d = b - a;
        normalize(d);
        auto across = [&](const f3dPoint& q) { return d.x * (q.y - a.y) - d.y * (q.x - a.x); };
        f3dPoint foot = lower->GetEndPos();
        coord_trans(foot, plate.ucs, 0);
        return across(foot) > 0 ? across(p) : -across(p);
    }
    // The same for a point of the model.
    double ModelPointFromTheBendLine(const CPlankPart& plate, f3dPoint p) const
    {
        coord_trans(p, plate.ucs, 0);
        return FromTheBendLine(plate, p);
    }
    // Where a bolt of the plate passes it, in the plane of face 1 (a bolt of face 2 turned with its
    // face about the bend line), in plate coordinates.
    static f3dPoint Unfolded(const CPlankPart& plate, const CLsPart& bolt)
    {
        const int face = std::fabs(bolt.workNorm * plate.ucs.axis_z) > 0.999 ? 1 : 2;
        return detailcheck::Unfolded(plate, bolt.basePos, bolt.workNorm, face);
    }
    // A two-face plate at M as a detailer checks its bend: the legs of face 1's angles (where they
    // lie on the plate, from their ends at M past their last bolts by the end distance) and their
    // bolts on face 1's side of the bend line, the bolts the edge distance from it; each outline
    // vertex labelled with the face on whose side of the bend line it lies; each bolt inside its own
    // face's outline (a bolt of face 2 beyond the bend line), the edge distance from every edge the
    // face is cut along.
    void ExpectTheBendLineKeepsTheFacesApart(CPlankPart& plate, std::vector<CJgPart*> face1)
    {
        for (CJgPart* jg : face1) {
            const bool starts = jg->startNode == mid;
            const f3dPoint end = starts ? jg->GetStartPos() : jg->GetEndPos();
            f3dPoint along = starts ? jg->GetEndPos() - jg->GetStartPos() : jg->GetStartPos() - jg->GetEndPos();
            normalize(along);
            const bool xLeg = std::fabs(jg->GetWingNormX() * plate.ucs.axis_z) > 0.999;
            ASSERT_TRUE(xLeg || std::fabs(jg->GetWingNormY() * plate.ucs.axis_z) > 0.999) << jg->handle;
            const f3dPoint leg = (xLeg ? jg->GetWingVecX() : jg->GetWingVecY()) * jg->GetWidth();
            double reach = 0;
            for (CLsRef& ref : *jg->GetLsRefList()) {
                CLsPart* bolt = ref.GetLsPtr();
                LsSpace space {};
                if (!plate.lsRefList->FromHandle(bolt->handle) || !GetLsSpace(space, bolt->diameter))
                    continue;
                reach = std::max(reach, (bolt->basePos - end) * along + space.endSpace);
                EXPECT_GE(FromTheBendLine(plate, Unfolded(plate, *bolt)), space.cutEdgeSpace - 1)
                    << "bolt " << bolt->handle << " of angle " << jg->handle;
            }
            for (const f3dPoint& p : { end, end + leg, end + along * reach, end + along * reach + leg })
                EXPECT_GE(ModelPointFromTheBendLine(plate, p), -0.5) << "leg of angle " << jg->handle;
        }
        std::vector<f3dPoint> outline;
        for (int i = 0; i < plate.vertexList.GetNodeNum(); ++i)
            outline.push_back(plate.vertexList[i]);
        for (const f3dPoint& v : outline) {
            f3dPoint p = v;
            p.z = 0;
            const double side = FromTheBendLine(plate, p);
            if (v.feature == 1)
                EXPECT_GE(side, -0.5) << "a face-1 vertex (" << v.x << ", " << v.y << ")";
            else if (v.feature == 2)
                EXPECT_LE(side, 0.5) << "a face-2 vertex (" << v.x << ", " << v.y << ")";
            else
                EXPECT_NEAR(side, 0, 0.5) << "a vertex on the bend line (" << v.x << ", " << v.y << ")";
        }
        for (CLsRef& ref : *plate.lsRefList) {
            const CLsPart& bolt = *ref.GetLsPtr();
            LsSpace table {};
            ASSERT_TRUE(GetLsSpace(table, bolt.diameter)) << bolt.diameter;
            const int face = std::fabs(bolt.workNorm * plate.ucs.axis_z) > 0.999 ? 1 : 2;
            const std::vector<f3dPoint> own = detailcheck::FaceOutline(outline, face, 2);
            const f3dPoint q = Unfolded(plate, bolt);
            const std::string name = "bolt " + std::to_string(bolt.handle) + " of face " + std::to_string(face);
            EXPECT_TRUE(detailcheck::InsidePolygon(q.x, q.y, own)) << name;
            if (face == 2) {
                EXPECT_LT(FromTheBendLine(plate, q), 0) << name;
            }
            // The edges the plate is cut along; the bend line between the faces is none.
            for (size_t i = 0; i < own.size(); ++i) {
                const f3dPoint& u = own[i];
                const f3dPoint& w = own[(i + 1) % own.size()];
                if (u.feature == PLANK_FACE_BEND_12 && w.feature == PLANK_FACE_BEND_12)
                    continue;
                EXPECT_GE(detailcheck::EdgeDistance(q.x, q.y, u, w), table.cutEdgeSpace - 1) << name;
            }
        }
    }
    CJgPart* lower = nullptr;
    CJgPart* upper = nullptr;
    CJgPart* horizontal = nullptr;
    f3dPoint lowerAt { 1500, 1500, 6000 };
};

TEST_F(SlopeChangePlate, TwoFacePlateAtTheSlopeChangeFitsADetailer)
{
    MakeFace();
    DesignOnMid();
    EXPECT_FALSE(Said("设计失败"));
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    const std::vector<CString> prompts = Prompts();
    // Asked while the upper leg's end is designed; its end, then laid back off the bend line, no
    // longer meets the horizontal's when that is designed (it was asked a second time there).
    EXPECT_EQ(std::count(prompts.begin(), prompts.end(), CString("系统检测到有两根角钢发生碰撞(缺省为当前角钢),请选择要退出的角钢")), 1);
    CPlankPart* plate = TheTwoFacePlateOfTheMiddleNode();
    ASSERT_NE(plate, nullptr);
    // Bolts on both faces: the lower leg's and the horizontal's on face 1, the upper leg's on face 2.
    EXPECT_EQ(BoltsOnTheBentFace(*plate), upper->endLink.lsCount);
    EXPECT_EQ(plate->lsRefList->GetLsCount(), 6);
    // The upper leg's end, square across it, lies on face 2's side of the bend line along the
    // horizontal, its leg's corner too.
    for (const std::string& finding : detailcheck::BendFindings(*tower, *plate))
        ADD_FAILURE() << finding;
}

// The lower leg starts at M and the bend line runs along the horizontal 41 mm above M. Its two
// bolts laid about M, as the end dialog offers, stand 30 mm below and above M and lengthen the leg
// by 60 mm past M: the upper bolt's end distance and the leg's end reached 19 mm over the bend line,
// the plate's outline crossed itself there and the upper leg's bolts fell outside face 2. Now that
// layout is refused before a bolt is made, the user is told why and the end dialog is shown again,
// offering the bolts laid from M down, away from the bend (it offered the refused layout again, so
// that taking the offer went round for ever); taken as offered, the plate is designed and fits a
// detailer (checked at the end of the test).
TEST_F(SlopeChangePlate, DatumBoltsReachingOverTheBendLineAreAskedAgain)
{
    MakeFace();
    DesignOnMid({ [](CJgEndParaDlg& d) {
                     EXPECT_EQ(d.m_bSymmetric, 1);
                     EXPECT_EQ(d.m_nLsCount, 2);
                 },
        [](CJgEndParaDlg& d) {
            EXPECT_EQ(d.m_bSymmetric, 0);
            EXPECT_EQ(d.m_bFirstLsOnBase, 0);
        } });
    CPlankPart* plate = ExpectARefusedLayoutLeftNothing(kDatumLsOverBendLine, 1);
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(plate->lsRefList->GetLsCount(), 6);
    EXPECT_EQ(BoltsOnTheBentFace(*plate), upper->endLink.lsCount);
}

// One bolt laid about M stands on M, its end distance and the leg's end (30 mm past M) below the
// bend line: the symmetric choice works as asked.
TEST_F(SlopeChangePlate, OneDatumBoltLaidAboutTheNodeIsKept)
{
    MakeFace();
    DesignOnMid({ [](CJgEndParaDlg& d) {
        EXPECT_EQ(d.m_bSymmetric, 1);
        d.m_nLsCount = 1;
    } });
    EXPECT_FALSE(Said("设计失败"));
    EXPECT_FALSE(Said(kDatumLsOverBendLine));
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    CPlankPart* plate = TheTwoFacePlateOfTheMiddleNode();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(lower->startOddment, 30);
    EXPECT_EQ(lower->GetLsRefList()->GetLsCount(), 1);
    EXPECT_EQ(plate->lsRefList->GetLsCount(), 5);
}

// A refused layout leaves nothing made: when the end dialog is shown again no bolt is in the tower
// and the lower leg's end is as it was; given up there, the design puts every angle back.
TEST_F(SlopeChangePlate, GivenUpAfterARefusedLayoutLeavesNothing)
{
    MakeFace();
    const f3dPoint lowerStart = lower->GetStartPos(), upperEnd = upper->GetEndPos();
    AnswerPlateKindAndFaceOne();
    ui.AnswerDialog("CDesPlankDlg", IDOK);
    ui.AnswerDialog("CJgEndParaDlg", IDOK);
    ui.AnswerDialog("CJgOddLsDlg", IDOK);
    ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDCANCEL, [this](CJgEndParaDlg&) {
        EXPECT_TRUE(Said(kDatumLsOverBendLine));
        EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
        EXPECT_EQ(lower->startOddment, 0);
        EXPECT_EQ(lower->GetLsRefList()->GetLsCount(), 0);
    });
    PickFaces({ { lower, f3dPoint(1500, 1500, 6000) }, { horizontal, f3dPoint(0, 1500, 4000) } },
        { { upper, f3dPoint(1250, 1250, 2000) } }, f3dPoint(0, 1500, 4000));
    EXPECT_TRUE(Said("设计中途取消"));
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
    EXPECT_EQ(mid->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(lower->GetStartPos(), lowerStart);
    EXPECT_EQ(upper->GetEndPos(), upperEnd);
}

// The end dialog answered again with the layout just refused (its bolts laid about M once more):
// asked once more, the same answer would go round for ever with 取消 the only way out. The design
// ends instead, says why, and leaves nothing made.
TEST_F(SlopeChangePlate, TheRefusedLayoutGivenAgainEndsTheDesign)
{
    MakeFace();
    const f3dPoint lowerStart = lower->GetStartPos(), upperEnd = upper->GetEndPos();
    AnswerPlateKindAndFaceOne();
    ui.AnswerDialog("CDesPlankDlg", IDOK);
    ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDOK, [](CJgEndParaDlg& d) { EXPECT_EQ(d.m_bSymmetric, 1); });
    ui.AnswerDialog("CJgOddLsDlg", IDOK);
    ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", IDOK, [](CJgEndParaDlg& d) {
        EXPECT_EQ(d.m_bSymmetric, 0) << "the offer after the refusal lays the bolts on one side";
        d.m_bSymmetric = 1;
    });
    ui.AnswerDialog("CJgOddLsDlg", IDOK);
    PickFaces({ { lower, f3dPoint(1500, 1500, 6000) }, { horizontal, f3dPoint(0, 1500, 4000) } },
        { { upper, f3dPoint(1250, 1250, 2000) } }, f3dPoint(0, 1500, 4000));
    const std::vector<CString> messages = ui.Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), CString(kDatumLsOverBendLine)), 2);
    EXPECT_TRUE(Said(kDatumLsRefusedAgain));
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
    EXPECT_EQ(mid->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(lower->GetStartPos(), lowerStart);
    EXPECT_EQ(upper->GetEndPos(), upperEnd);
}

// The lower leg ends at M: the angle-end dialog's oddment and bolt positions as typed could leave
// its nearest bolt at the leg's very end (one bolt on M, the oddment typed 0) or beyond it (the
// first of the bolts laid from M down typed 50 mm above M, past the leg's end), and the design went
// on with a bolt hole at or off the end of the angle. Each is refused before a bolt is made and the
// end dialogs are shown again; as offered then, the plate is designed and fits a detailer.
TEST_F(SlopeChangePlate, DatumBoltsTypedOffTheLegsEndAreAskedAgain)
{
    MakeFace();
    DesignOnMid({ [](CJgEndParaDlg& d) { d.m_nLsCount = 1; }, FromTheNodeDown, FromTheNodeDown },
        { [](CJgOddLsDlg& d) {
             EXPECT_EQ(d.m_fOddment, 30);
             d.m_fOddment = 0;
         },
            [](CJgOddLsDlg& d) {
                ASSERT_EQ(d.m_lsList.size(), 2u);
                EXPECT_EQ(d.m_lsList[0].lenPos, 30);
                d.m_lsList[0].lenPos = -50;
            } });
    EXPECT_NE(ExpectARefusedLayoutLeftNothing(kDatumLsOffTheAngle, 2), nullptr);
}

// Three-face plates at the slope change and at the bent leg: face 3 a ray from M down and out of
// the face, bent along the lower leg's ridge side. Faces 2 and 3 meet only at the bend point, where
// the outline passes from face 3 straight on to face 2 (the check had taken face 1 without that
// corner and found every bolt outside its face).
TEST_F(SlopeChangePlate, ThreeFacePlateFitsADetailer)
{
    MakeFace();
    DesignThreeFaces(f3dPoint(2700, 1800, 5500), f3dPoint(-0.25, 1, 0), "the three-face plate at the slope change");
}

TEST_F(SlopeChangePlate, ThreeFacePlateAtABentLegFitsADetailer)
{
    ASSERT_NO_FATAL_FAILURE(MakeBentLegFace());
    const f3dPoint upperEnd = upper->GetEndPos();
    DesignThreeFaces(f3dPoint(3500, 2300, 6000), f3dPoint(-0.2, 1, -0.2), "the three-face plate at the bent leg");
    EXPECT_EQ(upper->GetEndPos(), upperEnd);
}


// Step bolts up the leg through the three-face plate at the slope change, from the foot, through
// 脚钉布置 as a user lays them: the substitute-hole range set to its least, the first two spacings
// typed so that the second bolt falls on face 1 of the plate between its bolts, the next 200 (the
// least the dialog takes) so that it falls by the bend or on face 2, the rest as first offered.
// A bolt that would run through the plate (through a face, or through the bend) moves on up the
// leg until it is clear of it: no bolt runs through a part that does not hold it, the detailer's
// check passes, the data check finds nothing new, and one 撤消 takes the step bolts back.
TEST_F(SlopeChangePlate, StepBoltsUpTheLegKeepClearOfTheThreeFacePlate)
{
    MakeFace();
    DesignThreeFaces(f3dPoint(2700, 1800, 5500), f3dPoint(-0.25, 1, 0), "the three-face plate at the slope change");
    ASSERT_EQ(tower->Plank.GetNodeNum(), 1);
    CPlankPart* plate = tower->Plank.GetFirst();
    struct Range {
        double was = sys.footNailHoleRange;
        ~Range() { sys.footNailHoleRange = was; }
    } range;
    sys.footNailHoleRange = 10;
    int wing = 0;
    const int target = StepBoltPlaceOnPlate(*lower, *plate, wing);
    ASSERT_GT(target, 400) << "no place on the plate clear of its bolts";

    // 文件 > 数据完整性校验 (F3): its message, or the report it wrote. The hand-made face has nodes
    // without a father angle, which it reports before the step bolts as after them.
    auto dataCheck = [this] {
        ui.ClearEvents();
        FromMenu(33008);
        std::string said = ui.LastMessage().Str();
        for (const UIEvent& e : ui.Events())
            if (e.kind == UIEvent::report) {
                std::ifstream in(e.text.Str());
                said += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            }
        return said;
    };
    const std::string checkedBefore = dataCheck();
    const int bolts = tower->Ls.GetNodeNum();
    const int plateBolts = plate->lsRefList->GetNodeNum();
    const int32_t steps = UndoBuffers().kinds.GetCount();
    {
        frametest::OfferedAnswersUI offered;
        offered.rules = { { "脚钉自下向上布置", IDYES } };
        int shown = 0;
        offered.edits["CStepBoltSpaceDlg"] = [&shown, target, wing](CDialogRecord& r) {
            auto& d = static_cast<CStepBoltSpaceDlg&>(r);
            ++shown;
            d.m_nSpace = shown == 1 ? target / 2 : shown == 2 ? target - target / 2 : shown == 3 ? 200 : 450;
            if (shown == 2)
                d.m_iWing = wing;
        };
        InPicks({
            [this] { Click(lowerAt); },
            [this] { Click(f3dPoint(1250, 1250, 2000)); },
            [this] { view->OnContextMenu(10, 10); },
        });
        FromMenu(kLayFootNailCommand);
        EXPECT_GT(shown, 4);
    }
    int steppers = 0;
    for (CLsPart& bolt : tower->Ls)
        steppers += bolt.footNail;
    EXPECT_GE(steppers, 4);
    EXPECT_EQ(plate->lsRefList->GetNodeNum(), plateBolts);
    for (const std::string& finding : detailcheck::PlatesPassedUnheld(*tower))
        ADD_FAILURE() << "after the step bolts: " << finding;
    ExpectFitsADetailer("after the step bolts");
    EXPECT_EQ(dataCheck(), checkedBefore);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), steps + 1);
    FromMenu(57643);
    EXPECT_EQ(tower->Ls.GetNodeNum(), bolts);
}

// The leg bent at M into one angle, the horizontal linked as a user links it: the upper piece's
// end is the bent angle's and stays where it is, so face 2 must lie on its leg. The bend line
// beside the horizontal ran 31 mm from where the legs' planes meet, and face 2, put through it
// parallel to the upper piece, stood 1 mm into the piece (the detailer's check: the plate overlaps
// the upper piece along its bolts; 2.4 mm on the bent-legs example). The bend line is now where
// face 1 meets the upper piece's leg.
TEST_F(SlopeChangePlate, TwoFacePlateAtABentLegLiesOnTheUpperPiece)
{
    ASSERT_NO_FATAL_FAILURE(MakeBentLegFace());
    const f3dPoint upperEnd = upper->GetEndPos();
    DesignOnMid();
    EXPECT_FALSE(Said("设计失败"));
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    CPlankPart* plate = TheTwoFacePlateOfTheMiddleNode();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(upper->GetEndPos(), upperEnd);
    EXPECT_EQ(BoltsOnTheBentFace(*plate), upper->endLink.lsCount);
    EXPECT_GT(BoltsOnTheBentFace(*plate), 0);
    // Face 2 on the upper piece's leg: its plane, through the bend line, holds the piece's ridge.
    f3dPoint onBend = plate->Bends().huoQuLine[0].startPt;
    onBend.z = 0;
    coord_trans(onBend, plate->ucs, 1);
    const f3dPoint n = plate->Bends().huoQuNorm[0];
    EXPECT_NEAR((upper->GetStartPos() - onBend) * n, 0, 0.1);
    EXPECT_NEAR((upper->GetEndPos() - onBend) * n, 0, 0.1);
    ExpectFitsADetailer("the plate at the bent leg");
}

// The same plate: the bend line laid where face 1 meets the upper piece's leg ran through the
// horizontal's leg, 15 mm of that leg reaching past it and the horizontal's bolts 11.8 mm from it,
// so part of the leg lay under face 2, which turns into it. The line stays where the planes meet
// (face 2 lies on the upper piece) and the horizontal's end at M moves down across face 1 until its
// leg stands the bend gap clear; every outline corner is labelled by its side of the bend line.
TEST_F(SlopeChangePlate, BendLineAtABentLegLiesBeyondTheLegsOfFace1)
{
    ASSERT_NO_FATAL_FAILURE(MakeBentLegFace());
    DesignOnMid();
    EXPECT_FALSE(Said("设计失败"));
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    CPlankPart* plate = TheTwoFacePlateOfTheMiddleNode();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(BoltsOnTheBentFace(*plate), upper->endLink.lsCount);
    ExpectTheBendLineKeepsTheFacesApart(*plate, { lower, horizontal });
}

} // namespace
