// Plate merge on square plates checked by hand: two coplanar plates into one outline, plates at an
// angle into a bent plate, a two-face and a one-face plate into three faces kept under the first
// node's handle, and the refusals that change nothing.
#include "design_fixture.h"

#include "design/plate/merge_plank.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "model/base/client_mode.h"
#include "model/base/handle_session.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"

#include <cmath>
#include <functional>
#include <vector>

using namespace designtest;

namespace {

// Nodes N1 (0,0,1000) and N2 (300,0,1000) of the front face y = 0, N3 (0,-300,1000) on the left.
class MergePlankTest : public DesignTest {
protected:
    MergePlankTest()
    {
        n1 = Node(0, 0, 1000);
        n2 = Node(300, 0, 1000);
        n3 = Node(0, -300, 1000);
    }

    // A 100 x 100 square plate about its origin with one M20 bolt there, recorded in the node's slot.
    CPlankPart* Square(CNode* node, f3dPoint x, f3dPoint y, int thick = 8, char material = 'S', int slot = 0)
    {
        CPlankPart* plate = tower.Plank.Add(true);
        plate->ucs.origin = node->pos;
        plate->ucs.axis_x = x;
        plate->ucs.axis_y = y;
        plate->ucs.axis_z = x ^ y;
        plate->SetThick(thick);
        plate->material = material;
        for (auto [u, v] : { std::pair { -50, -50 }, { 50, -50 }, { 50, 50 }, { -50, 50 } }) {
            f3dPoint* p = plate->vertexList.append(f3dPoint(u, v, 0), 0);
            p->feature = 1;
        }
        CLsPart* bolt = tower.Ls.Add(true);
        bolt->SetDiameter(20);
        bolt->SetWorkNorm(plate->ucs.axis_z);
        bolt->SetBasePoint(node->pos);
        plate->AppendLsRef(bolt->GetLsRef(1), 1);
        node->linkRec.plankHandle[slot] = plate->handle;
        return plate;
    }
    CPlankPart* Front(CNode* node, int thick = 8, char material = 'S')
    {
        return Square(node, f3dPoint(1, 0, 0), f3dPoint(0, 0, 1), thick, material);
    }
    // World points of the plate's outline (every vertex taken as lying in face 1).
    static std::vector<f3dPoint> Outline(CPlankPart* plate)
    {
        std::vector<f3dPoint> v;
        for (f3dPoint* p = plate->vertexList.GetFirst(); p; p = plate->vertexList.GetNext())
            v.push_back(*p);
        return v;
    }

    CNode* n1;
    CNode* n2;
    CNode* n3;
};

TEST_F(MergePlankTest, CoplanarPlatesBecomeOneOutlineWithBothBolts)
{
    CPlankPart* p1 = Front(n1);
    const uint32_t h1 = p1->handle;
    Front(n2);
    ASSERT_EQ(MergePlanks(ctx, n1, n2), 1);
    EXPECT_EQ(ui.LastMessage(), CString("连接板合并成功(合并到第一个节点)!"));
    ASSERT_EQ(tower.Plank.GetNodeNum(), 1);
    EXPECT_EQ(tower.Plank.GetFirst(), p1);
    EXPECT_EQ(n1->linkRec.plankHandle[0], h1);
    EXPECT_EQ(n2->linkRec.plankHandle[0], 0u);
    EXPECT_EQ(p1->lsRefList->GetNodeNum(), 2);
    EXPECT_EQ(p1->faceCount, 1);
    // The squares from x = -50 to 50 and from 250 to 350 give the rectangle round both.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const f3dPoint& p : Outline(p1)) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        EXPECT_EQ(p.feature, 1);
    }
    EXPECT_NEAR(minX, -50, 1e-6);
    EXPECT_NEAR(maxX, 350, 1e-6);
    EXPECT_NEAR(minY, -50, 1e-6);
    EXPECT_NEAR(maxY, 50, 1e-6);
    EXPECT_EQ(Outline(p1).size(), 4u);
    EXPECT_EQ(view.modified, 1);
}

TEST_F(MergePlankTest, PlatesAtAnAngleBecomeABentPlate)
{
    CPlankPart* p1 = Front(n1);
    // The second plate stands in the plane x = 300, from y = 0 to 100 away from the front face.
    CNode* side = Node(300, 50, 1000);
    Square(side, f3dPoint(0, 1, 0), f3dPoint(0, 0, 1));
    ASSERT_EQ(MergePlanks(ctx, n1, side), 1);
    EXPECT_EQ(p1->faceCount, 2);
    EXPECT_EQ(p1->designType, 0);
    EXPECT_NEAR(std::fabs(p1->Bends().huoQuNorm[0].x), 1, 1e-9);
    // The bend line is where the planes meet: x = 300 in plate coordinates, 400 mm long.
    EXPECT_NEAR(p1->Bends().huoQuLine[0].startPt.x, 300, 1e-6);
    EXPECT_NEAR(p1->Bends().huoQuLine[0].endPt.x, 300, 1e-6);
    EXPECT_NEAR(std::fabs(p1->Bends().huoQuLine[0].endPt.y - p1->Bends().huoQuLine[0].startPt.y), 400, 1e-6);
    EXPECT_EQ(p1->lsRefList->GetNodeNum(), 2);
    EXPECT_EQ(side->linkRec.plankHandle[0], 0u);
    // The second face is unfolded beside the bend line: up to 100 mm from it, with a vertex on
    // the bend line where the outline crosses it.
    int face2 = 0, onBend = 0;
    for (const f3dPoint& p : Outline(p1)) {
        if (p.feature == 2) {
            ++face2;
            EXPECT_LE(std::fabs(p.x - 300), 100 + 1e-6);
            EXPECT_LE(std::fabs(p.y), 50 + 1e-6);
        } else if (p.feature == 12) {
            ++onBend;
            EXPECT_NEAR(p.x, 300, 1e-6);
        }
    }
    EXPECT_GE(face2, 2);
    EXPECT_GE(onBend, 1);
}

TEST_F(MergePlankTest, TwoFaceAndOneFacePlateBecomeThreeFacesUnderTheFirstHandle)
{
    CPlankPart* front = Front(n1);
    CNode* side = Node(300, 50, 1000);
    Square(side, f3dPoint(0, 1, 0), f3dPoint(0, 0, 1));
    ASSERT_EQ(MergePlanks(ctx, n1, side), 1);
    ASSERT_EQ(front->faceCount, 2);
    // A one-face plate in the plane x = -100, facing -x, from y = 0 to 100 like the other bent face;
    // its node is picked first, so its handle stays, carried by the plate with more faces.
    CNode* left = Node(-100, 50, 1000);
    CPlankPart* one = Square(left, f3dPoint(0, -1, 0), f3dPoint(0, 0, 1));
    const uint32_t hLeft = one->handle;
    const uint32_t hFront = front->handle;
    ASSERT_EQ(MergePlanks(ctx, left, n1), 1);
    ASSERT_EQ(tower.Plank.GetNodeNum(), 1);
    CPlankPart* kept = tower.Plank.FromHandle(hLeft);
    ASSERT_EQ(kept, front);
    EXPECT_EQ(tower.Plank.FromHandle(hFront), nullptr);
    EXPECT_EQ(kept->faceCount, 3);
    EXPECT_EQ(kept->designType, 5);
    EXPECT_EQ(left->linkRec.plankHandle[0], hLeft);
    EXPECT_EQ(n1->linkRec.plankHandle[0], 0u);
    EXPECT_NEAR(kept->Bends().huoQuNorm[1].x, -1, 1e-9);
    EXPECT_NEAR(kept->Bends().huoQuLine[1].startPt.x, -100, 1e-6);
    EXPECT_EQ(kept->lsRefList->GetNodeNum(), 3);
    // The third face is unfolded on the far side of its bend line, up to 100 mm beyond it.
    int face3 = 0;
    for (const f3dPoint& p : Outline(kept)) {
        if (p.feature != 3)
            continue;
        ++face3;
        EXPECT_GE(p.x, -200 - 1e-6);
        EXPECT_LE(p.x, -100 + 1e-6);
    }
    EXPECT_GE(face3, 2);
}

// Every refusal comes before anything changes.
TEST_F(MergePlankTest, RefusalsChangeNothing)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        CPart* first;
        CPart* second;
        const char* message;
    };
    CPlankPart* p1 = Front(n1);
    CJgPart* jg = Jg(n1, n2, 63, 6, f3dPoint(0, -1, 0));
    CPlankPart* p2 = nullptr;
    const Case cases[] = {
        { "an angle picked", [] {}, n1, jg, "选中了不是节点的塔构件,操作错误!" },
        { "no plate at the second node", [] {}, n1, n2, "至少有一个节点上找不到已设计的连接板!" },
        // One plate named twice would be merged with itself and then deleted: refused.
        { "the same node twice", [] {}, n1, n1, "两节点上是同一块连接板,无法合并" },
        { "three faces",
            [&] {
                p2 = Front(n2);
                p2->faceCount = 3;
            },
            n1, n2, "不能合并多于两面的连接板" },
        { "other material", [&] { p2 = Front(n2, 8, 'H'); }, n1, n2, "两连接板的板材质不同,无法合并" },
        { "other thickness", [&] { p2 = Front(n2, 10); }, n1, n2, "两连接板的板厚不同,无法合并" },
        { "two bent plates at an angle",
            [&] {
                p1->faceCount = 2;
                p2 = Square(n3, f3dPoint(0, 1, 0), f3dPoint(0, 0, 1));
                p2->faceCount = 2;
            },
            n1, n3, "不能同时合并两块多面板," },
        // Planes facing each other have no line to bend about: refused rather than bent about
        // nothing.
        { "parallel planes apart",
            [&] {
                // Facing the other way, 200 mm behind the first plate.
                CNode* behind = Node(0, 200, 1000);
                p2 = Square(behind, f3dPoint(-1, 0, 0), f3dPoint(0, 0, 1));
                n2->linkRec.plankHandle[0] = p2->handle;
            },
            n1, n2, "两连接板所在平面平行,无法合并" },
        { "coplanar with other bend normals",
            [&] {
                p1->faceCount = 2;
                p1->EditBends().huoQuNorm[0] = f3dPoint(1, 0, 0);
                p2 = Front(n2);
            },
            n1, n2, "两连接板的火曲面法线不一致,无法合并" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p1->faceCount = 1;
        p1->EditBends().huoQuNorm[0] = f3dPoint();
        if (p2) {
            for (CNode* n : { n2, n3 })
                n->linkRec.plankHandle[0] = 0;
            tower.Plank.DeleteByHandle(p2->handle);
            p2 = nullptr;
        }
        c.arrange();
        const int plates = tower.Plank.GetNodeNum();
        const uint32_t slot2 = n2->linkRec.plankHandle[0];
        ui.ClearEvents();
        EXPECT_EQ(MergePlanks(ctx, c.first, c.second), 0);
        EXPECT_EQ(ui.LastMessage(), CString(c.message));
        EXPECT_EQ(tower.Plank.GetNodeNum(), plates);
        EXPECT_EQ(n1->linkRec.plankHandle[0], p1->handle);
        EXPECT_EQ(n2->linkRec.plankHandle[0], slot2);
        EXPECT_EQ(Outline(p1).size(), 4u);
        EXPECT_EQ(p1->lsRefList->GetNodeNum(), 1);
        EXPECT_EQ(view.modified, 0);
    }
}

TEST_F(MergePlankTest, PerspectiveViewAsksTheSlots)
{
    view.viewType = 0;
    CPlankPart* p1 = Square(n1, f3dPoint(1, 0, 0), f3dPoint(0, 0, 1), 8, 'S', 2);
    Square(n2, f3dPoint(1, 0, 0), f3dPoint(0, 0, 1), 8, 'S', 1);
    ui.AnswerDialog("CMergePlankDlg", IDCANCEL);
    EXPECT_EQ(MergePlanks(ctx, n1, n2), 0);
    EXPECT_EQ(ui.LastMessage(), CString("操作取消!"));
    ui.AnswerDialogAs<CMergePlankDlg>("CMergePlankDlg", IDOK, [&](CMergePlankDlg& d) {
        EXPECT_EQ(d.m_pDatumRec, &n1->linkRec);
        EXPECT_EQ(d.m_pAddRec, &n2->linkRec);
        d.m_iDatumFace = 2;
        d.m_iAddFace = 1;
    });
    ASSERT_EQ(MergePlanks(ctx, n1, n2), 1);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 1);
    EXPECT_EQ(n1->linkRec.plankHandle[2], p1->handle);
    EXPECT_EQ(n2->linkRec.plankHandle[1], 0u);
}

TEST_F(MergePlankTest, SideViewTakesTheSideSlots)
{
    view.viewType = 3;
    CPlankPart* p1 = Square(n1, f3dPoint(1, 0, 0), f3dPoint(0, 0, 1), 8, 'S', 1);
    Square(n2, f3dPoint(1, 0, 0), f3dPoint(0, 0, 1), 8, 'S', 1);
    ASSERT_EQ(MergePlanks(ctx, n1, n2), 1);
    EXPECT_EQ(n1->linkRec.plankHandle[1], p1->handle);
    EXPECT_EQ(n2->linkRec.plankHandle[1], 0u);
}

// A plate recorded at a second node (a shared plate) that is merged away leaves no handle there.
TEST_F(MergePlankTest, MergedAwayPlateLeavesNoSlotNamingIt)
{
    Front(n1);
    CPlankPart* p2 = Front(n2);
    n3->linkRec.plankHandle[1] = p2->handle;
    ASSERT_EQ(MergePlanks(ctx, n1, n2), 1);
    EXPECT_EQ(n3->linkRec.plankHandle[1], 0u);
}

// Coplanar two-face plates: where the kept outline ends on its bend line, the other plate's first
// vertex beyond the bend segment replaces the nearer bend end by its foot on the bend line.
TEST_F(MergePlankTest, CoplanarBentPlatesMoveTheBendEnd)
{
    // Face 1 from x = -50 to the bend line x = 100, face 2 beyond it; the outline ends on the bend
    // end (100, 50).
    CPlankPart* p1 = Front(n1);
    p1->faceCount = 2;
    p1->EditBends().huoQuNorm[0] = f3dPoint(1, 0, 0);
    p1->EditBends().huoQuLine[0] = f3dLine(f3dPoint(100, -200, 0), f3dPoint(100, 200, 0));
    p1->vertexList.Empty();
    const struct {
        double x, y;
        int face;
    } outline[] = { { -50, 50, 1 }, { -50, -50, 1 }, { 100, -50, 12 }, { 150, -50, 2 }, { 150, 50, 2 }, { 100, 50, 12 } };
    for (const auto& v : outline)
        p1->vertexList.append(f3dPoint(v.x, v.y, 0), 0)->feature = v.face;
    // The other plate, in the same frame, reaches up to y = 80 on both faces.
    CPlankPart* p2 = Front(n2);
    p2->ucs = p1->ucs;
    p2->faceCount = 2;
    p2->EditBends().huoQuNorm[0] = f3dPoint(1, 0, 0);
    p2->vertexList.Empty();
    for (const auto& v : { f3dPoint(120, 80, 0), f3dPoint(-50, 80, 0) })
        p2->vertexList.append(v, 0)->feature = v.x > 100 ? 2 : 1;
    ASSERT_EQ(MergePlanks(ctx, n1, n2), 1);
    bool oldEnd = false, newEnd = false;
    for (const f3dPoint& p : Outline(p1)) {
        if (p.feature != 12)
            continue;
        EXPECT_NEAR(p.x, 100, 1e-6);
        oldEnd |= std::fabs(p.y - 50) < 1e-6;
        newEnd |= std::fabs(p.y - 80) < 1e-6;
    }
    EXPECT_FALSE(oldEnd);
    EXPECT_TRUE(newEnd);
}

// In collaboration client mode the user needs the rights of both nodes and both plates.
TEST_F(MergePlankTest, ClientModeRights)
{
    struct Session : IHandleSession {
        uint32_t GetNewHandle() override { return next++; }
        uint32_t GetCurUserPerm() const override { return 0x4; }
        uint32_t next = 0x9000;
    } session;
    CPlankPart* p1 = Front(n1);
    CPlankPart* p2 = Front(n2);
    CClientSessionScope scope(&session);
    n1->permission = n2->permission = 0x4;
    p1->permission = 0x4;
    p2->permission = 0x1;
    EXPECT_EQ(MergePlanks(ctx, n1, n2), 0);
    EXPECT_EQ(ui.LastMessage(), CString("没有此连接板的修改权限！"));
    n2->permission = 0x1;
    EXPECT_EQ(MergePlanks(ctx, n1, n2), 0);
    EXPECT_EQ(ui.LastMessage(), CString("没有此节点的修改权限！"));
    n2->permission = 0x4;
    p2->permission = 0x4;
    ASSERT_EQ(MergePlanks(ctx, n1, n2), 1);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 1);
}

} // namespace
