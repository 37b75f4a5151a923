// The folded plate on a small tower checkable by hand: two vertical angle pairs mirrored in y, the
// base plane 100.4 mm below their upper ends, the cut-back, the bolts with their mirror copies, the
// twelve outline vertices, the node slots; refusals, and every angle as before after a cancel.
//
// The tower (front view, mirror type 2): J1 from N1 (1000, 500, 0) down to (1000, 500, 2000) with
// its X-leg normal (1, 0, 0), M1 its mirror at y = -500; J2 from N2 (-1000, 500, 0) down to
// (-1000, 500, 2000) with its X-leg normal (-1, 0, 0), M2 its mirror. Both legs of each angle are
// level, so no leg overhangs the base plane. Base plane through (1000, 500, 100.4), normal (0, 0, -1):
// plate X axis (-1, 0, 0), Y (0, 1, 0), Z (0, 0, -1).
#include "design_fixture.h"

#include "design/plate/folded_plank.h"
#include "design/plate/plank_designer.h"
#include "dialogs/angle/jg_pos_design_dlgs.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "model/base/client_mode.h"
#include "model/library/library_lookup.h"
#include "model/parts/bolt/lspart.h"

#include <algorithm>
#include <cmath>
#include <functional>

using namespace designtest;

namespace {

struct FoldTower {
    CNode* n1;
    CNode* n2;
    CJgPart* j1;
    CJgPart* m1;
    CJgPart* j2;
    CJgPart* m2;
};

class FoldedPlankTest : public DesignTest {
protected:
    // J1 and M1 run from their lower nodes up, so that J1's X leg, in face 2, points to its
    // partner M1 (-y) as J2's does to M2. outward: J1 and M1 run down from N1, and J1's X leg
    // points away from M1 (+y), out of the plate.
    FoldTower MakeFoldTower(bool outward = false)
    {
        const bool reversed = !outward;
        FoldTower t {};
        auto pair = [&](double x, f3dPoint normX, CJgPart** jg, CJgPart** mir, CNode** top, bool flip) {
            CNode* a = Node(x, 500, 0);
            CNode* b = Node(x, 500, 2000);
            CNode* ma = Node(x, -500, 0);
            CNode* mb = Node(x, -500, 2000);
            *jg = flip ? Jg(b, a, 63, 6, normX) : Jg(a, b, 63, 6, normX);
            // The partner runs the other way round, so that its leg in the face points back.
            *mir = flip ? Jg(ma, mb, 63, 6, normX) : Jg(mb, ma, 63, 6, normX);
            *top = a;
        };
        pair(1000, f3dPoint(1, 0, 0), &t.j1, &t.m1, &t.n1, reversed);
        pair(-1000, f3dPoint(-1, 0, 0), &t.j2, &t.m2, &t.n2, false);
        // J1 uses gauges of its own; J2 those of the library.
        t.j1->useOwnGauge = 1;
        t.j1->gaugeX[0] = 30;
        return t;
    }
    void ScriptPicks(const FoldTower& t)
    {
        view.Pick(t.j1->handle).Pick(t.n1->handle).Pick(t.n2->handle).Pick(t.j2->handle);
    }
    void AnswerSpecial(int answer = IDOK)
    {
        ui.AnswerDialogAs<CDesSpecialPlankDlg>("CDesSpecialPlankDlg", answer, [](CDesSpecialPlankDlg& d) {
            EXPECT_EQ(d.m_nThick, 8);
            d.m_sPartNo = "F1";
            d.m_iMaterial = 1;
        });
    }
    void AnswerBase(int answer = IDOK, f3dPoint norm = f3dPoint(0, 0, -1))
    {
        ui.AnswerDialogAs<CFoldPlankBaseDlg>("CFoldPlankBaseDlg", answer, [norm](CFoldPlankBaseDlg& d) {
            EXPECT_NEAR(d.m_basePt.x, 1000, 1e-9); // the first design node
            EXPECT_NEAR(d.m_basePt.y, 500, 1e-9);
            d.m_basePt.z = 100.4;
            d.m_norm = norm;
        });
    }
    void AnswerEnd(int answer = IDOK, std::function<void(CDesJgEndDlg&)> edit = {})
    {
        ui.AnswerDialogAs<CDesJgEndDlg>("CDesJgEndDlg", answer, [edit](CDesJgEndDlg& d) {
            d.m_nLsSpace = 80;
            d.m_nLsEndSpace = 40;
            if (edit)
                edit(d);
        });
    }
    static void ExpectPoint(const f3dPoint& p, double x, double y, double z, const char* what)
    {
        EXPECT_NEAR(p.x, x, 1e-6) << what;
        EXPECT_NEAR(p.y, y, 1e-6) << what;
        EXPECT_NEAR(p.z, z, 1e-6) << what;
    }
    CLsPart* BoltAt(double x, double y, double z)
    {
        for (CLsPart& b : tower.Ls) {
            if (std::fabs(b.basePos.x - x) < 1e-6 && std::fabs(b.basePos.y - y) < 1e-6 && std::fabs(b.basePos.z - z) < 1e-6)
                return &b;
        }
        return nullptr;
    }
    int LibraryG63()
    {
        JgZhunJu zj {};
        GetJgZhunJu(zj, 63);
        return zj.g;
    }
};

TEST_F(FoldedPlankTest, TwoPairsMakeAPlateOfThreeFacesWithTwelveVertices)
{
    FoldTower t = MakeFoldTower();
    ScriptPicks(t);
    AnswerSpecial();
    AnswerBase();
    AnswerEnd(IDOK, [](CDesJgEndDlg& d) {
        // 100.4 mm from the bend point, no overhang, bend gap 5.
        EXPECT_DOUBLE_EQ(d.m_fOddment, -105);
        EXPECT_EQ(d.m_sJgGuiGe, CString("63X6"));
        EXPECT_EQ(d.m_sLsGuiGe, CString("20"));
        EXPECT_EQ(d.m_nLsNum, 2);
        EXPECT_EQ(d.m_g, 30); // J1's own gauge
    });
    const int g3 = LibraryG63();
    AnswerEnd(IDOK, [g3](CDesJgEndDlg& d) { EXPECT_EQ(d.m_g, g3); });
    ASSERT_EQ(DesignFoldPlankCommand(ctx), 1);
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
    std::vector<CString> prompts;
    for (const UIEvent& e : ui.EventsOf(UIEvent::prompt))
        prompts.push_back(e.text);
    EXPECT_EQ(prompts, (std::vector<CString> { kFoldPlankPrompts[0], kFoldPlankPrompts[1], kFoldPlankPrompts[2], kFoldPlankPrompts[3] }));

    ASSERT_EQ(tower.Plank.GetNodeNum(), 1);
    CPlankPart* plate = tower.Plank.GetFirst();
    EXPECT_EQ(plate->designType, 5);
    EXPECT_EQ(plate->faceCount, 3);
    EXPECT_EQ(plate->datumNodeHandle, t.n1->handle);
    EXPECT_EQ(plate->GetThick(), 8);
    EXPECT_EQ(plate->material, 'H');
    EXPECT_STREQ(plate->partNo, "F1");
    ExpectPoint(plate->ucs.origin, 1000, 500, 100.4, "origin");
    ExpectPoint(plate->ucs.axis_x, -1, 0, 0, "X");
    ExpectPoint(plate->ucs.axis_y, 0, 1, 0, "Y");
    ExpectPoint(plate->ucs.axis_z, 0, 0, -1, "Z");
    ExpectPoint(plate->Bends().huoQuNorm[0], 1, 0, 0, "face 2 normal");
    ExpectPoint(plate->Bends().huoQuNorm[1], -1, 0, 0, "face 3 normal");

    // Every angle cut back at its upper (lower-z) end: the end of J1 and M2, which run up, the
    // start of J2 and M1.
    for (CJgPart* jg : { t.j1, t.m1, t.j2, t.m2 }) {
        const bool up = jg == t.j1 || jg == t.m2;
        EXPECT_DOUBLE_EQ(up ? jg->endOddment : jg->startOddment, -105);
        EXPECT_DOUBLE_EQ(up ? jg->startOddment : jg->endOddment, 0);
        EXPECT_EQ(jg->lsRefList->GetLsCount(), 2);
    }

    // Bolts of J1 on its gauge line 30 along its X leg (0, -1, 0), towards M1, at 40 and 120 from
    // the cut end, their base points one angle thickness back along the face normal; the mirror
    // copies on M1.
    const double z1 = 40 + 105, z2 = 120 + 105;
    CLsPart* b1 = BoltAt(994, 470, z1);
    CLsPart* b2 = BoltAt(994, 470, z2);
    CLsPart* mb1 = BoltAt(994, -470, z1);
    ASSERT_TRUE(b1 && b2 && mb1);
    ExpectPoint(b1->workNorm, 1, 0, 0, "bolt normal");
    EXPECT_EQ(b1->PosDesign().posStyle, LS_POS_JG_END);
    EXPECT_EQ(b1->PosDesign().datumJg1Handle, t.j1->handle);
    EXPECT_EQ(b1->PosDesign().direction, 1);
    EXPECT_DOUBLE_EQ(b1->PosDesign().wingOffset, 30);
    EXPECT_DOUBLE_EQ(b2->PosDesign().lenOffset, 120);
    EXPECT_DOUBLE_EQ(b1->PosDesign().normOffset, -6);
    EXPECT_EQ(b1->PosDesign().offsetWing, 0);
    EXPECT_EQ(b1->NormDesign().hDatumPart, static_cast<int32_t>(t.j1->handle));
    EXPECT_DOUBLE_EQ(b1->throughThick, 14);
    EXPECT_EQ(b1->GetDiameter(), 20);
    EXPECT_EQ(mb1->PosDesign().datumJg1Handle, t.m1->handle);
    EXPECT_EQ(mb1->PosDesign().offsetWing, 1);
    EXPECT_EQ(mb1->NormDesign().hDatumPart, static_cast<int32_t>(t.m1->handle));
    EXPECT_EQ(mb1->NormDesign().norm_wing, 1);
    ASSERT_NE(t.j1->FindLsRef(b1->handle), nullptr);
    EXPECT_EQ(t.j1->FindLsRef(b1->handle)->posFlag, LS_REF_END);
    ASSERT_NE(t.m1->FindLsRef(mb1->handle), nullptr);
    // J2's bolts on the library gauge along its X leg (0, -1, 0).
    EXPECT_NE(BoltAt(-994, 500 - g3, z1), nullptr);
    EXPECT_NE(BoltAt(-994, -500 + g3, z2), nullptr);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 8);
    EXPECT_EQ(plate->lsRefList->GetLsCount(), 8);

    // The outline in plate coordinates: face 2 unfolded to x < 0, face 3 beyond x = 2000; the leg
    // of each angle in its face runs from the ridge towards the partner, so the outline never runs
    // back over itself.
    const double out = 265 - 100.4; // one end distance past the last bolt, below the base plane
    const struct {
        double x, y;
        int face;
    } expected[12] = {
        { -out, -63, 2 }, { -out, 0, 2 }, { 0, 0, 12 }, { 2000, 0, 13 }, { 2000 + out, 0, 3 }, { 2000 + out, -63, 3 },
        { 2000 + out, -937, 3 }, { 2000 + out, -1000, 3 }, { 2000, -1000, 13 }, { 0, -1000, 12 }, { -out, -1000, 2 },
        { -out, -937, 2 },
    };
    ASSERT_EQ(plate->vertexList.GetNodeNum(), 12);
    for (int i = 0; i < 12; ++i) {
        const f3dPoint& v = plate->vertexList[i];
        EXPECT_NEAR(v.x, expected[i].x, 1e-6) << i;
        EXPECT_NEAR(v.y, expected[i].y, 1e-6) << i;
        EXPECT_DOUBLE_EQ(v.z, 0) << i;
        EXPECT_EQ(v.feature, expected[i].face) << i;
    }

    // The any-face slot of both design nodes; the command lock given back, the document modified.
    EXPECT_EQ(t.n1->linkRec.plankHandle[2], plate->handle);
    EXPECT_EQ(t.n2->linkRec.plankHandle[2], plate->handle);
    EXPECT_FALSE(view.locked);
    EXPECT_EQ(view.modified, 1);
    EXPECT_TRUE(view.selected.empty());
    EXPECT_EQ(BoltsNotCountedOnce(), std::vector<uint32_t> {}); // each bolt counted by one part
}

TEST_F(FoldedPlankTest, LowerEndAtTheAnglesEndAndHalfSpacingArrangement)
{
    FoldTower t = MakeFoldTower();
    ScriptPicks(t);
    AnswerSpecial();
    AnswerBase();
    AnswerEnd(IDOK, [](CDesJgEndDlg& d) {
        d.m_iArrange = 1;
        d.m_nLsNum = 1;
    });
    AnswerEnd(IDOK);
    ASSERT_EQ(DesignFoldPlankCommand(ctx), 1);
    // J1 now ends at N1: its end is cut back and carries the bolt, half a spacing further on; its
    // X leg now extends towards -y.
    EXPECT_DOUBLE_EQ(t.j1->endOddment, -105);
    EXPECT_DOUBLE_EQ(t.j1->startOddment, 0);
    EXPECT_DOUBLE_EQ(t.m1->startOddment, -105); // M1 runs down from its upper end
    CLsPart* bolt = BoltAt(994, 470, 40 + 40 + 105);
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->PosDesign().direction, 1);
    EXPECT_EQ(t.j1->FindLsRef(bolt->handle)->posFlag, LS_REF_END);
}

// An angle whose leg in the face points away from its partner would carry its bolts outside the
// plate and give the face an outline that runs back over itself: the design is refused with the
// angle named, and nothing of it stays.
TEST_F(FoldedPlankTest, ALegPointingOutOfThePlateIsRefused)
{
    FoldTower t = MakeFoldTower(true);
    ScriptPicks(t);
    AnswerSpecial();
    AnswerBase();
    EXPECT_EQ(DesignFoldPlankCommand(ctx), 0);
    CString refused;
    refused.Format("0X%X角钢贴板的肢朝向板外,不能设计折叠板!", t.j1->handle);
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_EQ(ui.Messages().front(), refused);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
    for (CJgPart* jg : { t.j1, t.m1, t.j2, t.m2 }) {
        EXPECT_DOUBLE_EQ(jg->startOddment, 0);
        EXPECT_DOUBLE_EQ(jg->endOddment, 0);
    }
    EXPECT_FALSE(view.locked);
}

TEST_F(FoldedPlankTest, CancelOrFailureLeavesEveryAngleAsBefore)
{
    // A cancel of the second face's end dialog, after the first face changed its angles, and a
    // bolt size the library lacks.
    const std::function<void()> endings[] = {
        [this] {
            AnswerEnd(IDOK);
            AnswerEnd(IDCANCEL);
        },
        [this] { AnswerEnd(IDOK, [](CDesJgEndDlg& d) { d.m_sLsGuiGe = "7"; }); },
    };
    const char* last[] = { "设计失败", "设计失败" };
    const size_t messages[] = { 1, 2 }; // "找不到匹配的螺栓规格!" first in the second case
    for (size_t i = 0; i < std::size(endings); ++i) {
        FoldTower t = MakeFoldTower();
        ScriptPicks(t);
        AnswerSpecial();
        AnswerBase();
        endings[i]();
        EXPECT_EQ(DesignFoldPlankCommand(ctx), 0) << i;
        EXPECT_EQ(ui.LastMessage(), CString(last[i])) << i;
        EXPECT_EQ(ui.Messages().size(), messages[i]) << i;
        if (i == 1 && ui.Messages().size() == 2) {
            EXPECT_EQ(ui.Messages()[0], CString("找不到匹配的螺栓规格!"));
        }
        for (CJgPart* jg : { t.j1, t.m1, t.j2, t.m2 }) {
            EXPECT_DOUBLE_EQ(jg->startOddment, 0) << i;
            EXPECT_EQ(jg->lsRefList->GetLsCount(), 0) << i;
        }
        EXPECT_EQ(tower.Plank.GetNodeNum(), 0) << i;
        EXPECT_EQ(tower.Ls.GetNodeNum(), 0) << i;
        EXPECT_EQ(t.n1->linkRec.plankHandle[2], 0u) << i;
        EXPECT_FALSE(view.locked) << i;
        ui.ClearEvents();
    }
    // The bolt size message came before the failure of the second case.
}

TEST_F(FoldedPlankTest, RefusalsEndTheCommandWithNothingMade)
{
    FoldTower t = MakeFoldTower();
    // An angle at N2 without a partner in y.
    CJgPart* lone = Jg(t.n2, Node(-1000, 0, 2000), 63, 6, f3dPoint(-1, 0, 0));
    struct Case {
        const char* name;
        int32_t viewType;
        std::function<void()> script;
        const char* message;
    };
    const Case cases[] = {
        { "perspective", 0, [] {}, "不能在透视图下进行折叠板设计,请转到其它视图进行折叠板设计" },
        { "spread view", 5, [] {}, "不能在展开图下进行折叠板设计,请转到其它视图进行折叠板设计" },
        { "first pick cancelled", 1, [&] { view.Cancel(); }, "中途退出" },
        { "node pick cancelled", 1, [&] { view.Pick(t.j1->handle).Cancel(); }, "中途退出" },
        { "second point no node", 1, [&] { view.Pick(t.j1->handle).Pick(t.n1->handle).Pick(t.j2->handle); }, "中途退出" },
        { "second angle elsewhere", 1,
            [&] { view.Pick(t.j1->handle).Pick(t.n1->handle).Pick(t.n2->handle).Pick(t.j1->handle); },
            "选择角钢不合适,中途退出!" },
        { "second node cancelled", 1, [&] { view.Pick(t.j1->handle).Pick(t.n1->handle).Cancel().Pick(t.j2->handle); },
            "选择角钢不合适,中途退出!" },
        { "no partner", 1, [&] { view.Pick(t.j1->handle).Pick(t.n1->handle).Pick(t.n2->handle).Pick(lone->handle); },
            "缺少对称角钢，设计失败，中途退出!" },
        // In the left view the partners are mirrored in x: J1 and J2 are each other's.
        { "left view", 3, [&] { ScriptPicks(t), AnswerSpecial(IDCANCEL); }, "中途退出,设计失败!" },
        { "plate data cancelled", 1, [&] { ScriptPicks(t), AnswerSpecial(IDCANCEL); }, "中途退出,设计失败!" },
        { "base plane cancelled", 1, [&] { ScriptPicks(t), AnswerSpecial(), AnswerBase(IDCANCEL); }, "中途退出,设计失败!" },
        { "zero normal", 1, [&] { ScriptPicks(t), AnswerSpecial(), AnswerBase(IDOK, f3dPoint(0, 0, 0)); },
            "法线值不合法,设计失败!" },
        { "same node twice", 1,
            [&] {
                view.Pick(t.j1->handle).Pick(t.n1->handle).Pick(t.n1->handle).Pick(t.j1->handle);
                AnswerSpecial(), AnswerBase();
            },
            "两基准点重合,设计失败!" },
    };
    for (const Case& c : cases) {
        view.viewType = c.viewType;
        c.script();
        EXPECT_EQ(DesignFoldPlankCommand(ctx), 0) << c.name;
        EXPECT_EQ(ui.LastMessage(), CString(c.message)) << c.name;
        EXPECT_EQ(tower.Plank.GetNodeNum(), 0) << c.name;
        EXPECT_DOUBLE_EQ(t.j1->startOddment, 0) << c.name;
        EXPECT_FALSE(view.locked) << c.name;
        EXPECT_TRUE(view.picks.empty()) << c.name;
        view.picks.clear();
        ui.ClearEvents();
    }
}

TEST_F(FoldedPlankTest, BaseNormalAlongTheDesignNodesStillGivesARightHandedFrame)
{
    // The second pair a metre lower, so that the design nodes lie along (-2, 0, 1): the base normal
    // given along that direction leaves no X axis in the plane, which is then chosen square to it.
    // The first pair runs up, so that each angle's leg in its face points to its partner. The
    // angles are 6 m long, so that the plane through (0, 500, 3500) meets both inside them.
    auto pair = [&](double x, double z, f3dPoint normX, bool up, CJgPart** jg, CNode** top) {
        CNode* a = Node(x, 500, z);
        CNode* b = Node(x, 500, z + 6000);
        *jg = up ? Jg(b, a, 63, 6, normX) : Jg(a, b, 63, 6, normX);
        CNode* ma = Node(x, -500, z);
        CNode* mb = Node(x, -500, z + 6000);
        up ? Jg(ma, mb, 63, 6, normX) : Jg(mb, ma, 63, 6, normX); // the partner's leg points back
        *top = a;
    };
    CJgPart* j1 = nullptr;
    CJgPart* j2 = nullptr;
    CNode* n1 = nullptr;
    CNode* n2 = nullptr;
    pair(1000, 0, f3dPoint(1, 0, 0), true, &j1, &n1);
    pair(-1000, 1000, f3dPoint(-1, 0, 0), false, &j2, &n2);
    view.Pick(j1->handle).Pick(n1->handle).Pick(n2->handle).Pick(j2->handle);
    AnswerSpecial();
    ui.AnswerDialogAs<CFoldPlankBaseDlg>("CFoldPlankBaseDlg", IDOK, [](CFoldPlankBaseDlg& d) {
        d.m_basePt = f3dPoint(0, 500, 3500);
        d.m_norm = f3dPoint(-2, 0, 1);
    });
    AnswerEnd();
    AnswerEnd();
    ASSERT_EQ(DesignFoldPlankCommand(ctx), 1);
    const UCS_STRU& ucs = tower.Plank.GetFirst()->ucs;
    const f3dPoint z = f3dPoint(-2, 0, 1) * (1 / std::sqrt(5.0));
    ExpectPoint(ucs.axis_z, z.x, z.y, z.z, "Z");
    EXPECT_NEAR(ucs.axis_x.mod(), 1, 1e-9);
    EXPECT_NEAR(ucs.axis_x * ucs.axis_z, 0, 1e-9);
    const f3dPoint y = ucs.axis_z ^ ucs.axis_x;
    ExpectPoint(ucs.axis_y, y.x, y.y, y.z, "Y = Z x X");
}

// A base plane that holds the angles (normal along y, the angles in the plane y = 500) meets them
// at no bend point: the design fails with its reason and nothing is left.
TEST_F(FoldedPlankTest, AnglesParallelToTheBasePlaneFailTheDesign)
{
    FoldTower t = MakeFoldTower();
    ScriptPicks(t);
    AnswerSpecial();
    AnswerBase(IDOK, f3dPoint(0, 1, 0));
    EXPECT_EQ(DesignFoldPlankCommand(ctx), 0);
    const std::vector<CString> messages = ui.Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), CString("角钢与底平面平行,设计失败!")), messages.end());
    for (CJgPart* jg : { t.j1, t.m1, t.j2, t.m2 }) {
        EXPECT_DOUBLE_EQ(jg->startOddment, 0);
        EXPECT_EQ(jg->lsRefList->GetLsCount(), 0);
    }
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
    EXPECT_EQ(ui.PendingAnswers(), 0u);
    EXPECT_FALSE(view.locked);
}

TEST_F(FoldedPlankTest, ANodeOffTheFirstAngleIsPickedAgain)
{
    FoldTower t = MakeFoldTower();
    view.Pick(t.j1->handle).Pick(t.n2->handle).Pick(t.n1->handle).Pick(t.n2->handle).Pick(t.j2->handle);
    AnswerSpecial(IDCANCEL);
    EXPECT_EQ(DesignFoldPlankCommand(ctx), 0);
    ASSERT_GE(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[0], CString("选择角钢不合适!"));
    EXPECT_EQ(ui.LastMessage(), CString("中途退出,设计失败!"));
}

TEST_F(FoldedPlankTest, HeldCommandLockDoesNothingAndClientModeNeedsTheEndsRight)
{
    FoldTower t = MakeFoldTower();
    view.locked = true;
    EXPECT_EQ(DesignFoldPlankCommand(ctx), 0);
    EXPECT_TRUE(ui.Messages().empty());
    view.locked = false;

    struct Session : IHandleSession {
        uint32_t GetNewHandle() override { return next++; }
        uint32_t GetCurUserPerm() const override { return 0x4; }
        uint32_t next = 0x9000;
    } session;
    CClientSessionScope scope(&session);
    t.n1->permission = 0x4;
    t.j1->endPermission = 0x1; // N1 is J1's end
    view.Pick(t.j1->handle).Pick(t.n1->handle);
    EXPECT_EQ(DesignFoldPlankCommand(ctx), 0);
    EXPECT_EQ(ui.LastMessage(), CString("没有此角钢终端的修改权限！"));
}

} // namespace
