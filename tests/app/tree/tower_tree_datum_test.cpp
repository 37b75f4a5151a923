// Model tree datum items: new datum points, lines and planes numbered from their pools, their
// properties written back and recomputed, cancel, delete, client mode, stale items, and the
// datum dialogs' records (handle texts, labels by type, OK checks).
#include "fake_server.h"
#include "view_test_support.h"

#include "dialogs/datum/datum_dialogs.h"
#include "app/tree/tower_tree.h"
#include "app/tree/tower_tree_vekview.h"
#include "app/tree/tower_tree_view.h"
#include "model/base/client_mode.h"

#include <cmath>
#include <deque>
#include <memory>
#include <string>
#include <vector>

using namespace viewtest;

namespace {

// Stands in for the frame around the tree. Each notification is added to one list in the order it
// comes, so a test can compare the whole list and catch a missing, doubled or unexpected call.
class RecordingHost : public ITowerTreeHost {
public:
    // Takes part in client mode only: set to false it refuses there whatever the mask, and left
    // true the session's user decides.
    bool permitted = true;
    std::vector<std::string> calls;
    void SetDocModified() override { calls.push_back("modified"); }
    int32_t GetViewType() const override { return 1; }
    void ShowStandardView(int32_t t) override { calls.push_back("view" + std::to_string(t)); }
    void RefreshDisplay() override { calls.push_back("refresh"); }
    // Outside client mode the answer is yes whatever the mask. The "::" is needed: without it the
    // name finds this member again and the call would recurse without end.
    bool HasPermission(uint32_t mask) const override
    {
        return !IsClientMode() || (permitted && ::HasPermission(mask));
    }
};

// The collaboration server as the lists see it: handles from a queue, then "服务器已关闭！".
class QueueSession : public IHandleSession {
public:
    // The bit is the user's permission mask: 0x2 in these tests is one user, 0x4 another.
    explicit QueueSession(uint32_t bit)
        : m_bit(bit)
    {
    }
    // Handles are given from the front. A test fills the queue before it makes items, one entry
    // for each handle it expects to be asked for.
    std::deque<uint32_t> replies;
    uint32_t GetNewHandle() override
    {
        // The check has to come first, as front() on an empty deque is undefined. The text is
        // thrown as a CString, and the tree widget's test expects to see that same text as a
        // message.
        if (replies.empty())
            throw CString("服务器已关闭！");
        uint32_t h = replies.front();
        replies.pop_front();
        return h;
    }
    uint32_t GetCurUserPerm() const override { return m_bit; }

private:
    uint32_t m_bit;
};

// Compares each coordinate by absolute difference, for the small coordinates these tests use. A
// NaN coordinate fails, since its comparison is false.
bool Near(const f3dPoint& p, double x, double y, double z)
{
    return std::abs(p.x - x) < 1e-9 && std::abs(p.y - y) < 1e-9 && std::abs(p.z - z) < 1e-9;
}

// Puts datum elements straight into the tower, past the dialogs and the tree commands. A tree
// built earlier doesn't know of them, and nothing is reported to the host.
class TreeDatumTest : public G2Fixture {
protected:
    // Marks the number used in the pool as well as on the element. Without that the pool would
    // still count it as free, and the GetFreeNo checks of the tests would be off.
    CDatumPoint* AddPoint(int32_t number, const char* description, double x, double y, double z)
    {
        CDatumPoint* p = tower.DatumPoint.Add(true);
        p->number = number;
        p->SetDescription(description);
        p->pos.Set(x, y, z);
        tower.NoPool.FindPool(NO_POOL_DATUM_POINT)->SetNoState(number, 1);
        return p;
    }
    // Stores the two point handles only; the line's end points are not computed here, so a test
    // sees when a command does it.
    CDatumLine* AddLine(int32_t number, const char* description, uint32_t a, uint32_t b)
    {
        CDatumLine* l = tower.DatumLine.Add(true);
        l->number = number;
        l->SetDescription(description);
        l->hPointArr[0] = a;
        l->hPointArr[1] = b;
        tower.NoPool.FindPool(NO_POOL_DATUM_LINE)->SetNoState(number, 1);
        return l;
    }
    // The order of the three handles matters: it decides which way the computed normal points. The
    // normal itself is not computed here.
    CDatumPlane* AddPlane(int32_t number, const char* description, uint32_t a, uint32_t b, uint32_t c)
    {
        CDatumPlane* f = tower.DatumPlane.Add(true);
        f->number = number;
        f->SetDescription(description);
        f->hPointArr[0] = a;
        f->hPointArr[1] = b;
        f->hPointArr[2] = c;
        tower.NoPool.FindPool(NO_POOL_DATUM_PLANE)->SetNoState(number, 1);
        return f;
    }
    // The text expected of a tree item: description, handle in hex, number in brackets.
    // Description "A", handle 0x2A and number 3 give "A0X2A(3)"; with no description the text
    // starts at "0X".
    static CString ItemText(const char* description, uint32_t handle, int32_t number)
    {
        return FormatText("%s0X%X(%d)", CString(description), handle, number);
    }

    RecordingHost host;
};

// Makes one item of each kind through its dialog and follows it from the dialog's fields to the
// element, the tree item, the pool and the host. The groups are the root's children in the order
// points, lines, planes.
TEST_F(TreeDatumTest, NewItemsTakeNumbersFromTheirPoolsAndGoUnderTheirGroups)
{
    CDatumPoint* a = AddPoint(1, "A", 0, 0, 0);
    CDatumPoint* b = AddPoint(2, "B", 10, 10, 10);
    CDatumPoint* c = AddPoint(3, "C", 0, 10, 0);
    CTowerTreeItem root = BuildTowerTree(tower);
    CTowerTreeCommands commands(tower, host);
    // Cleared after the set-up, so the modified flag checked below can only come from the new
    // item.
    tower.SetModified(0);

    // A point on a line through A and B whose Z stays as typed: its position is computed.
    CDatumLine* ab = AddLine(7, "AB", a->handle, b->handle);
    // The line AB went straight into the tower, so the tree is built again to hold it; the line
    // group's count of two further down includes it.
    root = BuildTowerTree(tower);
    ui.AnswerDialogAs<CDatumPointDlg>("CDatumPointDlg", IDOK, [&](CDatumPointDlg& d) {
        EXPECT_TRUE(d.m_sHandleLabel.IsEmpty()); // a new point runs with the constructor's values
        EXPECT_EQ(d.m_sHandle1Label, CString("基准角钢句柄:"));
        d.m_sDescription = "中点";
        d.m_iPosType = DATUM_POS_LINE_AXIS;
        d.m_hHandle1 = ab->handle;
        // Axis 2 keeps Z. On the line from (0,0,0) to (10,10,10), Z = 5 lies halfway, so the
        // computed position is (5,5,5).
        d.m_iAxis = 2;
        d.m_fPosZ = 5;
    });
    ASSERT_TRUE(commands.NewItem(root, TREE_DATUM_POINT_GROUP));
    CDatumPoint* p = tower.DatumPoint.GetTail();
    EXPECT_EQ(p->number, 4); // 1 to 3 are used
    EXPECT_GE(p->handle, kFirstHandle);
    EXPECT_EQ(p->description, CString("中点"));
    EXPECT_EQ(p->datum_pos_style, DATUM_POS_LINE_AXIS);
    EXPECT_EQ(p->hDatumLine, ab->handle);
    EXPECT_TRUE(Near(p->pos, 5, 5, 5));
    EXPECT_TRUE(tower.IsModified());
    // The three points from the set-up and the new one, which goes to the end of its group.
    ASSERT_EQ(root.children[0].children.size(), 4u);
    // This reference is read again at the end of the test. It holds as long as no further point is
    // added to this tree, which could move the group's children.
    const CTowerTreeItem& pointItem = root.children[0].children.back();
    EXPECT_EQ(pointItem.text, ItemText("中点", p->handle, 4));
    // An item's value is its kind's base plus the element's number, not its place in the group.
    EXPECT_EQ(pointItem.value, TREE_DATUM_POINT + 4);
    EXPECT_EQ(pointItem.image, 33);

    // A line: its end points wait for its first update.
    ui.AnswerDialogAs<CDatumLineDlg>("CDatumLineDlg", IDOK, [&](CDatumLineDlg& d) {
        d.m_sDescription = "AC";
        d.m_hPoint1 = a->handle;
        d.m_hPoint2 = c->handle;
    });
    ASSERT_TRUE(commands.NewItem(root, TREE_DATUM_LINE_GROUP));
    CDatumLine* line = tower.DatumLine.GetTail();
    // Number 7 is in use by AB, yet the new line gets 1: free numbers below the highest used one
    // are taken first.
    EXPECT_EQ(line->number, 1);
    EXPECT_EQ(line->hPointArr[0], a->handle);
    EXPECT_EQ(line->hPointArr[1], c->handle);
    // C lies at (0,10,0), so a computed end point would differ from zero here. Editing a line's
    // properties, in contrast, does compute it.
    EXPECT_TRUE(Near(line->endPt, 0, 0, 0));
    ASSERT_EQ(root.children[1].children.size(), 2u);
    EXPECT_EQ(root.children[1].children.back().text, ItemText("AC", line->handle, 1));
    EXPECT_EQ(root.children[1].children.back().value, TREE_DATUM_LINE + 1);

    // A plane through A, B' and C: base point and normal computed.
    CDatumPoint* x = AddPoint(9, "X", 10, 0, 0);
    ui.AnswerDialogAs<CDatumPlaneDlg>("CDatumPlaneDlg", IDOK, [&](CDatumPlaneDlg& d) {
        d.m_sDescription = "底面";
        d.m_hPoint[0] = a->handle;
        d.m_hPoint[1] = x->handle;
        d.m_hPoint[2] = c->handle;
    });
    ASSERT_TRUE(commands.NewItem(root, TREE_DATUM_PLANE_GROUP));
    CDatumPlane* plane = tower.DatumPlane.GetTail();
    EXPECT_EQ(plane->number, 1);
    // A to X is (10,0,0) and A to C is (0,10,0); their cross product (0,0,100) scaled to length
    // one is (0,0,1).
    EXPECT_TRUE(Near(plane->GetNorm(), 0, 0, 1));
    EXPECT_TRUE(Near(plane->GetBasePt(), 0, 0, 0));
    ASSERT_EQ(root.children[2].children.size(), 1u);
    EXPECT_EQ(root.children[2].children[0].text, ItemText("底面", plane->handle, 1));
    EXPECT_EQ(root.children[2].children[0].image, 35);

    // Every number is marked used; the handles are new ones.
    EXPECT_EQ(tower.NoPool.FindPool(NO_POOL_DATUM_POINT)->GetFreeNo(), 5);
    EXPECT_EQ(tower.NoPool.FindPool(NO_POOL_DATUM_LINE)->GetFreeNo(), 2);
    EXPECT_EQ(tower.NoPool.FindPool(NO_POOL_DATUM_PLANE)->GetFreeNo(), 2);
    EXPECT_NE(plane->handle, line->handle);
    // One notification for each new item, and no refresh or change of view with it.
    EXPECT_EQ(host.calls, (std::vector<std::string> { "modified", "modified", "modified" }));
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
    // The tree built from the tower now reads the same.
    CTowerTreeItem rebuilt = BuildTowerTree(tower);
    // Index 3 is the new point, behind A, B and C; X, added to the tower after it, comes later.
    EXPECT_EQ(rebuilt.children[0].children[3].text, pointItem.text);
}

// Two limits on numbering: a number is free only if neither the pool nor an element holds it, and
// with no number left no element is made.
TEST_F(TreeDatumTest, NumberHeldByAnElementIsPassedOverAndFullPoolRefuses)
{
    // A point numbered 1 that the pool does not know of (a pool out of step with its list).
    CDatumPoint* stray = tower.DatumPoint.Add(true);
    // Only the element gets the number. The pool would still offer 1, so the new point can get 2
    // only if the command also looks through the existing points.
    stray->number = 1;
    CTowerTreeItem root = BuildTowerTree(tower);
    CTowerTreeCommands commands(tower, host);
    ui.AnswerDialog("CDatumPointDlg", IDOK);
    ASSERT_TRUE(commands.NewItem(root, TREE_DATUM_POINT_GROUP));
    EXPECT_EQ(tower.DatumPoint.GetTail()->number, 2);

    // Uses up each number from 1 to the pool's maximum while the line list itself stays empty, so
    // the refusal comes from the pool alone.
    CNoPool* lines = tower.NoPool.FindPool(NO_POOL_DATUM_LINE);
    for (int32_t n = 1; n <= lines->maxNo; ++n)
        lines->SetNoState(n, 1);
    ui.AnswerDialog("CDatumLineDlg", IDOK);
    // A refusal has to leave nothing half made: no line in the tower and no child in the tree.
    EXPECT_FALSE(commands.NewItem(root, TREE_DATUM_LINE_GROUP));
    EXPECT_EQ(ui.LastMessage(), CString("编号已全部占用,不能再新建!"));
    EXPECT_EQ(tower.DatumLine.GetNodeNum(), 0);
    EXPECT_TRUE(root.children[1].children.empty());
}

// Opens a point of one position type, checks that the dialog shows what is stored, then changes it
// to another type and checks what is written back and what is computed anew.
TEST_F(TreeDatumTest, PointPropertiesRoundTrip)
{
    CDatumPoint* a = AddPoint(1, "A", 0, 0, 0);
    CDatumPoint* b = AddPoint(2, "B", 0, 0, 0);
    CDatumPoint* p = AddPoint(3, "旧", 0, 0, 0);
    CNode* n0 = AddNode(0, 0, 0);
    CNode* n1 = AddNode(0, 0, 1000);
    CJgPart* jg = AddJg(n0, n1);
    p->datum_pos_style = DATUM_POS_JG_NODE;
    p->hDatumRod = jg->handle;
    p->hDatumNode = n1->handle;
    p->len_offset = -100;
    p->direction = 1;
    p->offset_wing = 1;
    p->wing_offset = 20;
    // A position that doesn't follow from the node and offsets above. The dialog showing 1 and 3
    // proves that it displays the stored position and doesn't compute one on opening.
    p->pos.Set(1, 2, 3);
    CTowerTreeItem root = BuildTowerTree(tower);
    CTowerTreeCommands commands(tower, host);
    // Added after the tree was built, so it has no tree item; the point needs only its handle,
    // which is looked up in the tower.
    CDatumLine* ab = AddLine(1, "AB", a->handle, b->handle);
    a->pos.Set(0, 0, 0);
    // Both points were made at the origin. Moving B gives the line a direction, along Z, without
    // which no point on it could be computed.
    b->pos.Set(0, 0, 100);
    ui.AnswerDialogAs<CDatumPointDlg>("CDatumPointDlg", IDOK, [&](CDatumPointDlg& d) {
        // Filled from the point: caption, description, stored position and its type's fields.
        EXPECT_EQ(d.m_sHandleLabel, FormatText("基准点句柄:0X%X", p->handle));
        EXPECT_EQ(d.m_sDescription, CString("旧"));
        EXPECT_EQ(d.m_iPosType, DATUM_POS_JG_NODE);
        EXPECT_EQ(d.m_hHandle1, jg->handle);
        EXPECT_EQ(d.m_hHandle2, n1->handle);
        // The point dialog's handle text carries the "0X" prefix, unlike the texts of the line
        // dialog.
        EXPECT_EQ(d.m_sHandle1, FormatText("0X%X", jg->handle));
        EXPECT_EQ(d.m_fLenOffset, -100);
        EXPECT_EQ(d.m_fWingOffset, 20);
        EXPECT_EQ(d.m_iDirection, 1);
        EXPECT_EQ(d.m_iOffsetWing, 1);
        EXPECT_EQ(d.m_fPosX, 1);
        EXPECT_EQ(d.m_fPosZ, 3);
        // Edited: the point on the line AB (along Z) at the typed Z; the typed X is recomputed.
        d.m_sDescription = "新";
        d.m_iPosType = DATUM_POS_LINE_AXIS;
        d.m_hHandle1 = ab->handle;
        // Keeping Z = 40 on the line from (0,0,0) to (0,0,100) gives (0,0,40). The typed X of 9
        // has no part in it and must be gone afterwards.
        d.m_iAxis = 2;
        d.m_fPosX = 9;
        d.m_fPosZ = 40;
    });
    // The item is found by number: base plus 3 is the point numbered 3. The last argument is the
    // value of the item's parent.
    ASSERT_TRUE(commands.Properties(root, TREE_DATUM_POINT + 3, TREE_DATUM_POINT_GROUP));
    EXPECT_EQ(p->description, CString("新"));
    EXPECT_EQ(p->datum_pos_style, DATUM_POS_LINE_AXIS);
    EXPECT_EQ(p->hDatumLine, ab->handle);
    EXPECT_EQ(p->axis, 2);
    EXPECT_TRUE(Near(p->pos, 0, 0, 40)); // recomputed on the line
    EXPECT_EQ(p->hDatumRod, jg->handle); // the old type's parameters are kept
    // The tree item is changed in place, so the caller's tree shows the new description without
    // being built again.
    EXPECT_EQ(root.children[0].children[2].text, ItemText("新", p->handle, 3));
    EXPECT_TRUE(tower.IsModified());
    EXPECT_EQ(host.calls, (std::vector<std::string> { "modified" }));
}

// The same round trip for lines and planes, where the points' descriptions are shown beside their
// handles and the geometry is computed from the points on OK.
TEST_F(TreeDatumTest, LineAndPlanePropertiesRoundTrip)
{
    CDatumPoint* a = AddPoint(1, "A", 0, 0, 0);
    CDatumPoint* b = AddPoint(2, "B", 0, 10, 0);
    CDatumPoint* c = AddPoint(3, "C", 0, 0, 10);
    CDatumLine* line = AddLine(4, "L", a->handle, b->handle);
    CDatumPlane* plane = AddPlane(5, "F", a->handle, b->handle, c->handle);
    // Deliberately not the plane's real normal, which for A, B, C is (1,0,0). Seeing 0.5 and 0.125
    // in the dialog shows that it is filled from the stored value.
    plane->work_norm.Set(0.5, 0.25, 0.125);
    CTowerTreeItem root = BuildTowerTree(tower);
    CTowerTreeCommands commands(tower, host);

    ui.AnswerDialogAs<CDatumLineDlg>("CDatumLineDlg", IDOK, [&](CDatumLineDlg& d) {
        EXPECT_EQ(d.m_sHandleLabel, FormatText("基准线句柄:0X%X", line->handle));
        EXPECT_EQ(d.m_sDescription, CString("L"));
        EXPECT_EQ(d.m_sPoint1, FormatText("%X", a->handle)); // plain digits, the label shows "0X"
        EXPECT_EQ(d.m_sPoint1Desc, CString("A"));
        EXPECT_EQ(d.m_sPoint2Desc, CString("B"));
        d.m_sDescription = "竖线";
        d.m_hPoint2 = c->handle;
    });
    ASSERT_TRUE(commands.Properties(root, TREE_DATUM_LINE + 4, TREE_DATUM_LINE_GROUP));
    EXPECT_EQ(line->description, CString("竖线"));
    EXPECT_EQ(line->hPointArr[1], c->handle);
    // The line now ends at C, (0,0,10). The value is checked on the member itself, so the command
    // must have updated the line before it returned.
    EXPECT_TRUE(Near(line->endPt, 0, 0, 10)); // recomputed
    EXPECT_EQ(root.children[1].children[0].text, ItemText("竖线", line->handle, 4));

    ui.AnswerDialogAs<CDatumPlaneDlg>("CDatumPlaneDlg", IDOK, [&](CDatumPlaneDlg& d) {
        EXPECT_EQ(d.m_sHandleLabel, FormatText("基准面句柄:0X%X", plane->handle));
        EXPECT_EQ(d.m_fNormX, 0.5); // the stored normal, shown only
        EXPECT_EQ(d.m_fNormZ, 0.125);
        EXPECT_EQ(d.m_sPointDesc[2], CString("C"));
        d.m_sDescription = "侧面";
        d.m_fNormX = 99; // read-only: not written back
        // Swapping two points turns the normal round, from +X to -X, which shows that the order in
        // the dialog is kept.
        std::swap(d.m_hPoint[1], d.m_hPoint[2]);
    });
    ASSERT_TRUE(commands.Properties(root, TREE_DATUM_PLANE + 5, TREE_DATUM_PLANE_GROUP));
    EXPECT_EQ(plane->description, CString("侧面"));
    EXPECT_EQ(plane->hPointArr[1], c->handle);
    EXPECT_TRUE(Near(plane->GetNorm(), -1, 0, 0)); // A, C, B: (0,0,10) x (0,10,-10) points to -X
    EXPECT_EQ(root.children[2].children[0].text, ItemText("侧面", plane->handle, 5));
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
}

// Cancels the properties and the new item dialog of each kind. The callbacks change fields before
// cancelling, so it is the dialog's result and not its contents that must decide.
TEST_F(TreeDatumTest, CancelChangesNothing)
{
    CDatumPoint* a = AddPoint(1, "A", 1, 2, 3);
    // One handle is enough for all the points: nothing is computed when the dialogs are cancelled.
    CDatumLine* line = AddLine(1, "L", a->handle, a->handle);
    CDatumPlane* plane = AddPlane(1, "F", a->handle, a->handle, a->handle);
    CTowerTreeItem root = BuildTowerTree(tower);
    // A full copy, so the item texts can be compared after the commands have had the tree in hand.
    const CTowerTreeItem before = root;
    CTowerTreeCommands commands(tower, host);
    tower.SetModified(0);
    ui.AnswerDialogAs<CDatumPointDlg>("CDatumPointDlg", IDCANCEL, [](CDatumPointDlg& d) {
        d.m_sDescription = "X";
        d.m_fPosX = 50;
    });
    ui.AnswerDialogAs<CDatumLineDlg>("CDatumLineDlg", IDCANCEL, [](CDatumLineDlg& d) { d.m_hPoint1 = 0x99; });
    ui.AnswerDialogAs<CDatumPlaneDlg>(
        "CDatumPlaneDlg", IDCANCEL, [](CDatumPlaneDlg& d) { d.m_sDescription = "Y"; });
    EXPECT_FALSE(commands.Properties(root, TREE_DATUM_POINT + 1, TREE_DATUM_POINT_GROUP));
    EXPECT_FALSE(commands.Properties(root, TREE_DATUM_LINE + 1, TREE_DATUM_LINE_GROUP));
    EXPECT_FALSE(commands.Properties(root, TREE_DATUM_PLANE + 1, TREE_DATUM_PLANE_GROUP));
    // A second set of answers, for the new items; the three above go to the properties dialogs.
    ui.AnswerDialog("CDatumPointDlg", IDCANCEL);
    ui.AnswerDialog("CDatumLineDlg", IDCANCEL);
    ui.AnswerDialog("CDatumPlaneDlg", IDCANCEL);
    EXPECT_FALSE(commands.NewItem(root, TREE_DATUM_POINT_GROUP));
    EXPECT_FALSE(commands.NewItem(root, TREE_DATUM_LINE_GROUP));
    EXPECT_FALSE(commands.NewItem(root, TREE_DATUM_PLANE_GROUP));

    EXPECT_EQ(a->description, CString("A"));
    EXPECT_TRUE(Near(a->pos, 1, 2, 3));
    EXPECT_EQ(line->hPointArr[0], a->handle);
    EXPECT_EQ(plane->description, CString("F"));
    EXPECT_EQ(tower.DatumPoint.GetNodeNum(), 1);
    EXPECT_EQ(tower.DatumLine.GetNodeNum(), 1);
    EXPECT_EQ(tower.DatumPlane.GetNodeNum(), 1);
    // Still 2: a cancelled new item must not use up a number.
    EXPECT_EQ(tower.NoPool.FindPool(NO_POOL_DATUM_POINT)->GetFreeNo(), 2);
    EXPECT_FALSE(tower.IsModified());
    EXPECT_TRUE(host.calls.empty());
    for (int g = 0; g < 3; ++g) {
        ASSERT_EQ(root.children[g].children.size(), 1u);
        EXPECT_EQ(root.children[g].children[0].text, before.children[g].children[0].text);
    }
}

// Runs the same steps for each kind: three new items, the middle one deleted, then one more, which
// must get the freed number.
TEST_F(TreeDatumTest, DeleteReleasesTheNumberForTheNextNewItem)
{
    // The group's value is used to make items and the kind's base to name one; the pool and the
    // dialog are those belonging to the same kind.
    struct Case {
        int32_t group;
        int32_t kind;
        int32_t pool;
        const char* dialog;
    } cases[] = {
        { TREE_DATUM_POINT_GROUP, TREE_DATUM_POINT, NO_POOL_DATUM_POINT, "CDatumPointDlg" },
        { TREE_DATUM_LINE_GROUP, TREE_DATUM_LINE, NO_POOL_DATUM_LINE, "CDatumLineDlg" },
        { TREE_DATUM_PLANE_GROUP, TREE_DATUM_PLANE, NO_POOL_DATUM_PLANE, "CDatumPlaneDlg" },
    };
    CTowerTreeItem root = BuildTowerTree(tower);
    CTowerTreeCommands commands(tower, host);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // Turns the group's value into its index under the root: 2000000 / 1000000 - 2 is 0, the
        // points, and the next two groups give 1 and 2.
        const size_t g = static_cast<size_t>(c.group / 1000000 - 2);
        for (int i = 0; i < 3; ++i) {
            ui.AnswerDialog(c.dialog, IDOK);
            ASSERT_TRUE(commands.NewItem(root, c.group));
        }
        ASSERT_EQ(root.children[g].children.size(), 3u);
        // With empty pools the three items were numbered 1, 2 and 3, so this deletes the middle
        // one and leaves a gap.
        ASSERT_TRUE(commands.DeleteItem(root, c.kind + 2));
        ASSERT_EQ(root.children[g].children.size(), 2u);
        // The item numbered 3 has moved up a place but keeps its value, as values follow numbers
        // and not positions.
        EXPECT_EQ(root.children[g].children[1].value, c.kind + 3);
        EXPECT_EQ(tower.NoPool.FindPool(c.pool)->GetFreeNo(), 2);
        EXPECT_FALSE(commands.DeleteItem(root, c.kind + 2)); // gone: nothing happens
        ui.AnswerDialog(c.dialog, IDOK);
        ASSERT_TRUE(commands.NewItem(root, c.group));
        // The freed number 2 is used again, but the item goes to the end of the group and not back
        // to its old place.
        EXPECT_EQ(root.children[g].children.back().value, c.kind + 2);
    }
    // Three made, one deleted, one made again, for each kind.
    EXPECT_EQ(tower.DatumPoint.GetNodeNum(), 3);
    EXPECT_EQ(tower.DatumLine.GetNodeNum(), 3);
    EXPECT_EQ(tower.DatumPlane.GetNodeNum(), 3);
}

// A tree item holds a number, not a pointer, so it can outlive what it names. Such an item must be
// ignored in silence, without a dialog, a message or a change.
TEST_F(TreeDatumTest, StaleItemNumberDoesNothing)
{
    CDatumPoint* a = AddPoint(1, "A", 0, 0, 0);
    CDatumLine* line = AddLine(2, "L", a->handle, a->handle);
    CDatumPlane* plane = AddPlane(3, "F", a->handle, a->handle, a->handle);
    CTowerTreeItem root = BuildTowerTree(tower);
    // The elements change their numbers behind the tree's back.
    a->number = 11;
    line->number = 12;
    plane->number = 13;
    tower.SetModified(0);
    CTowerTreeCommands commands(tower, host);
    for (int32_t value : { TREE_DATUM_POINT + 1, TREE_DATUM_LINE + 2, TREE_DATUM_PLANE + 3 }) {
        SCOPED_TRACE(value);
        // Integer division drops the item's number and leaves the parent group's value: 2000001
        // becomes 2000000.
        EXPECT_FALSE(commands.Properties(root, value, value / 1000000 * 1000000)); // no dialog
        EXPECT_FALSE(commands.DeleteItem(root, value));
    }
    EXPECT_EQ(tower.DatumPoint.GetNodeNum(), 1);
    EXPECT_EQ(tower.DatumLine.GetNodeNum(), 1);
    EXPECT_EQ(tower.DatumPlane.GetNodeNum(), 1);
    EXPECT_FALSE(tower.IsModified());
    EXPECT_TRUE(host.calls.empty());
    // Neither a dialog nor a message came up, since the item is looked up before the user is asked
    // anything.
    EXPECT_TRUE(ui.Events().empty());
}

// When the geometry has no solution the user is told, but the element and the parameters typed for
// it are kept.
TEST_F(TreeDatumTest, ComputationMessagesReachTheUser)
{
    CDatumPoint* a = AddPoint(1, "A", 0, 0, 0);
    CDatumPoint* b = AddPoint(2, "B", 0, 0, 100);
    CDatumPoint* c = AddPoint(3, "C", 10, 0, 0);
    CDatumPoint* d = AddPoint(4, "D", 10, 0, 100);
    CDatumLine* l1 = AddLine(1, "L1", a->handle, b->handle);
    // L1 runs along Z at X = 0 and L2 along Z at X = 10, so they are parallel and never meet.
    CDatumLine* l2 = AddLine(2, "L2", c->handle, d->handle);
    CTowerTreeItem root = BuildTowerTree(tower);
    CTowerTreeCommands commands(tower, host);
    // Two parallel lines have no crossing: the point is created, its position stays, the message shows.
    ui.AnswerDialogAs<CDatumPointDlg>("CDatumPointDlg", IDOK, [&](CDatumPointDlg& dlg) {
        dlg.m_iPosType = DATUM_POS_LINE_CROSS;
        dlg.m_hHandle1 = l1->handle;
        dlg.m_hHandle2 = l2->handle;
        dlg.m_fPosX = 7;
    });
    ASSERT_TRUE(commands.NewItem(root, TREE_DATUM_POINT_GROUP));
    EXPECT_EQ(ui.LastMessage(), CString("两基准线平行重合或异面!"));
    // The typed position (7,0,0) stays, as no crossing was found to replace it.
    EXPECT_TRUE(Near(tower.DatumPoint.GetTail()->pos, 7, 0, 0));
    // The four points of the set-up and the new one: the failed computation doesn't take the
    // creation back.
    EXPECT_EQ(root.children[0].children.size(), 5u);
    // A line along Z asked for a fixed X.
    CDatumPoint* p = tower.DatumPoint.GetTail();
    ui.AnswerDialogAs<CDatumPointDlg>("CDatumPointDlg", IDOK, [&](CDatumPointDlg& dlg) {
        // The dialog opens with the stored crossing type, so both labels already speak of datum
        // lines.
        EXPECT_EQ(dlg.m_sHandle1Label, CString("基准线1句柄:"));
        EXPECT_EQ(dlg.m_sHandle2Label, CString("基准线2句柄:"));
        dlg.m_iPosType = DATUM_POS_LINE_AXIS;
        // Axis 0 fixes X. X is the same all along L1, so it can't pick out one point of the line.
        dlg.m_iAxis = 0;
    });
    ASSERT_TRUE(commands.Properties(root, TREE_DATUM_POINT + p->number, TREE_DATUM_POINT_GROUP));
    EXPECT_EQ(ui.LastMessage(), CString("基准线与基准轴向平行!"));
    // The callback left the first handle as the dialog had filled it, so the crossing's first line
    // becomes the line of the new type, written back despite the message.
    EXPECT_EQ(p->hDatumLine, l1->handle);
}

// A description has to fit its field in code page 936. Text that is too long is cut, while text
// with no form in that code page leaves the old description in place.
TEST_F(TreeDatumTest, DescriptionsAreCutToTheirFieldAndUnsavableTextIsRefused)
{
    CDatumPoint* a = AddPoint(1, "A", 0, 0, 0);
    CTowerTreeItem root = BuildTowerTree(tower);
    CTowerTreeCommands commands(tower, host);
    // 30 Chinese characters are 60 code page 936 bytes: 24 fit in the 49 bytes of the field.
    std::string longText;
    for (int i = 0; i < 30; ++i)
        longText += "塔";
    ui.AnswerDialogAs<CDatumPointDlg>(
        "CDatumPointDlg", IDOK, [&](CDatumPointDlg& d) { d.m_sDescription = CString(longText); });
    ASSERT_TRUE(commands.Properties(root, TREE_DATUM_POINT + 1, TREE_DATUM_POINT_GROUP));
    // Counted here in UTF-8, where this character takes three bytes, so 24 characters are 72
    // bytes. The 49th byte of the field would hold half a character, so the cut falls before it.
    EXPECT_EQ(a->description.Str(), longText.substr(0, 24 * 3));
    ui.AnswerDialogAs<CDatumPointDlg>("CDatumPointDlg", IDOK, [&](CDatumPointDlg& d) {
        d.m_sDescription = "\xF0\x9F\x98\x80"; // an emoji: no code page 936 form
        d.m_fPosX = 5;
    });
    // Still a success, as the other fields are taken over; only the description is refused.
    ASSERT_TRUE(commands.Properties(root, TREE_DATUM_POINT + 1, TREE_DATUM_POINT_GROUP));
    EXPECT_EQ(ui.LastMessage(), CString("描述中含有无法保存的字符,描述未修改!"));
    EXPECT_EQ(a->description.Str(), longText.substr(0, 24 * 3));
    EXPECT_EQ(a->pos.x, 5); // the rest is written back
}

// ---- client mode ------------------------------------------------------------------------------

class TreeDatumClientTest : public TreeDatumTest {
protected:
    // The tower is made while the session is in force, and its first module takes a handle, so a
    // reply must be queued before the CTower is made; otherwise GetNewHandle throws. The scope
    // ends with the constructor, so each test opens its own.
    TreeDatumClientTest()
    {
        CClientSessionScope scope(&session); // the tower links the session in force when made
        session.replies = { 0x600 }; // the first calculation module's handle
        clientTower = std::make_unique<CTower>();
        previous = CTower::SetCurTower(clientTower.get());
    }
    // The former current tower is put back before this one is destroyed, so the current tower
    // never points to a destroyed object.
    ~TreeDatumClientTest() override
    {
        CTower::SetCurTower(previous);
        clientTower.reset();
    }

    // Declared before the tower: members are destroyed in reverse order, so the session outlives
    // the tower linked to it.
    QueueSession session { 0x2 }; // user 2
    std::unique_ptr<CTower> clientTower;
    CTower* previous = nullptr;
};

// In client mode a new item takes its handle from the server and its permission from the user, and
// only a user whose bit it carries may delete it.
TEST_F(TreeDatumClientTest, NewItemTakesServerHandleAndUserBitAndDeleteNeedsTheBit)
{
    CClientSessionScope scope(&session);
    CTower& t = *clientTower;
    CTowerTreeItem root = BuildTowerTree(t);
    CTowerTreeCommands commands(t, host);
    // One handle for each of the two lines made below.
    session.replies = { 0x777, 0x778 };
    ui.AnswerDialog("CDatumLineDlg", IDOK);
    ASSERT_TRUE(commands.NewItem(root, TREE_DATUM_LINE_GROUP));
    CDatumLine* mine = t.DatumLine.GetTail();
    EXPECT_EQ(mine->handle, 0x777u);
    EXPECT_EQ(mine->permission, 0x2u);
    EXPECT_EQ(root.children[1].children[0].text, CString("0X777(1)"));

    // Another user's line: delete changes nothing, not even the modified flags.
    ui.AnswerDialog("CDatumLineDlg", IDOK);
    ASSERT_TRUE(commands.NewItem(root, TREE_DATUM_LINE_GROUP));
    CDatumLine* theirs = t.DatumLine.GetTail();
    // Has no bit in common with the session's 0x2, so for this user the line belongs to someone
    // else.
    theirs->permission = 0x4;
    t.SetModified(0);
    host.calls.clear();
    EXPECT_FALSE(commands.DeleteItem(root, TREE_DATUM_LINE + 2));
    EXPECT_EQ(t.DatumLine.GetNodeNum(), 2);
    EXPECT_EQ(root.children[1].children.size(), 2u);
    EXPECT_EQ(t.NoPool.FindPool(NO_POOL_DATUM_LINE)->GetFreeNo(), 3);
    EXPECT_FALSE(t.IsModified());
    EXPECT_TRUE(host.calls.empty());
    // The user's own line goes.
    ASSERT_TRUE(commands.DeleteItem(root, TREE_DATUM_LINE + 1));
    EXPECT_EQ(t.DatumLine.GetNodeNum(), 1);
    EXPECT_EQ(t.NoPool.FindPool(NO_POOL_DATUM_LINE)->GetFreeNo(), 1);
}

// The failure comes in the middle of making an item, when the handle is asked for. No element,
// number, tree item or modified flag may be left behind.
TEST_F(TreeDatumClientTest, ServerClosedLeavesEverythingAsItWas)
{
    CClientSessionScope scope(&session);
    CTower& t = *clientTower;
    CTowerTreeView view(t, host);
    t.SetModified(0);
    ASSERT_TRUE(view.SelectValue(TREE_DATUM_PLANE_GROUP));
    ui.AnswerDialog("CDatumPlaneDlg", IDOK);
    // The fixture's one queued handle went to the tower's module. The text thrown by the session
    // must be caught inside the command and shown as a message, or it would end the test here.
    view.OnTreeCommand(ID_TREE_NEW); // no reply queued: the server is closed
    EXPECT_EQ(ui.LastMessage(), CString("服务器已关闭！"));
    EXPECT_EQ(t.DatumPlane.GetNodeNum(), 0);
    EXPECT_EQ(view.topLevelItem(0)->child(2)->childCount(), 0);
    EXPECT_EQ(t.NoPool.FindPool(NO_POOL_DATUM_PLANE)->GetFreeNo(), 1);
    EXPECT_FALSE(t.IsModified());
    EXPECT_TRUE(host.calls.empty());
}

// ---- the widget and the frame's host ------------------------------------------------------------

TEST_F(TreeDatumTest, WidgetCreatesShowsAndDeletesDatumItems)
{
    // Goes through the widget as a user does: select an item, ask for its menu, run an entry. Each
    // step depends on the selection made before it.
    CTowerTreeView view(tower, host);
    ASSERT_TRUE(view.SelectValue(TREE_DATUM_POINT_GROUP));
    bool shown = false;
    std::vector<CTreeMenuItem> menu = view.ContextMenuItems(&shown);
    ASSERT_EQ(menu.size(), 1u);
    EXPECT_EQ(menu[0].text, CString("新建基准点"));
    ui.AnswerDialogAs<CDatumPointDlg>(
        "CDatumPointDlg", IDOK, [](CDatumPointDlg& d) { d.m_sDescription = "P"; });
    // Runs the command that the menu entry carries, which ties the entry's text to what it does.
    view.OnTreeCommand(menu[0].command);
    // The widget's single top item is the root, and its first child is the group of the points.
    QTreeWidgetItem* group = view.topLevelItem(0)->child(0);
    ASSERT_EQ(group->childCount(), 1);
    CDatumPoint* p = tower.DatumPoint.GetTail();
    EXPECT_EQ(group->child(0)->text(0), QString::fromUtf8(ItemText("P", p->handle, 1).GetString()));

    ASSERT_TRUE(view.SelectValue(TREE_DATUM_POINT + 1));
    menu = view.ContextMenuItems(&shown);
    ASSERT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu[0].text, CString("属性"));
    EXPECT_EQ(menu[1].text, CString("删除基准点"));
    ui.AnswerDialogAs<CDatumPointDlg>(
        "CDatumPointDlg", IDOK, [](CDatumPointDlg& d) { d.m_sDescription = "Q"; });
    view.OnTreeCommand(menu[0].command);
    // Looked up from the top again, so the check holds whether the widget changed the item's text
    // or made its items anew.
    EXPECT_EQ(view.topLevelItem(0)->child(0)->child(0)->text(0),
        QString::fromUtf8(ItemText("Q", p->handle, 1).GetString()));
    // Selected by value again before deleting, so the step doesn't rely on the selection surviving
    // the edit.
    ASSERT_TRUE(view.SelectValue(TREE_DATUM_POINT + 1));
    view.OnTreeCommand(menu[1].command);
    EXPECT_EQ(view.topLevelItem(0)->child(0)->childCount(), 0);
    EXPECT_EQ(tower.DatumPoint.GetNodeNum(), 0);
}

// Uses the frame's real host in place of the recording one, to check its permission answers and
// that a deletion reaches the document's modified flag.
TEST_F(TreeDatumTest, FrameHostMarksTheDocumentAndGrantsRemovalOutsideClientMode)
{
    FakeDrawServer server;
    // The drawing server is registered before the view is made, so that the view can bind to it;
    // the assertion below stops the test if it did not.
    FakeServerRegistration registration(server);
    auto view = std::make_unique<CVekView>(&doc, nullptr);
    view->m_cfgPath = vektest::Home() / "vek.cfg";
    ASSERT_TRUE(view->IsDisplayBound());
    CVekViewTreeHost frameHost(*view, tower);
    // A model saved by collaboration user 3 opened standalone: its items can still be removed.
    EXPECT_TRUE(frameHost.HasPermission(0x4));
    {
        QueueSession user2(0x2);
        // Client mode lasts only for this block. The deletion further down runs outside it.
        CClientSessionScope scope(&user2);
        EXPECT_FALSE(frameHost.HasPermission(0x4));
        // 0x6 contains the user's 0x2: one shared bit is enough, the mask need not match as a
        // whole.
        EXPECT_TRUE(frameHost.HasPermission(0x6));
    }
    CDatumPoint* a = AddPoint(1, "A", 0, 0, 0);
    // The bit of another user, which a client with 0x2 could not remove; outside client mode the
    // deletion goes through.
    a->permission = 0x4;
    CTowerTreeItem root = BuildTowerTree(tower);
    CTowerTreeCommands commands(tower, frameHost);
    // Cleared last, so the flag checked at the end comes from the deletion alone.
    doc.SetModifiedFlag(false);
    ASSERT_TRUE(commands.DeleteItem(root, TREE_DATUM_POINT + 1));
    EXPECT_TRUE(doc.IsModified()); // opening another model now asks to save
    // The view goes while the registration and the server are still there. The host and the
    // commands refer to it, so they must not be used after this.
    view.reset();
}

// ---- the modules beside the datum items -------------------------------------------------------

TEST_F(TreeDatumTest, ModuleChangesMarkTheModelAndAChoiceOutsideTheSetChangesNothing)
{
    CTowerModule* first = tower.Module.GetFirst();
    // The sets are indexed from 0, so index 1 is quadrant 2.
    first->legSets[1] = 0; // quadrant 2: an empty set lists nothing to choose
    CTowerTreeItem root = BuildTowerTree(tower);
    CTowerTreeCommands commands(tower, host);
    tower.SetModified(0);
    ui.AnswerDialogAs<CActiveLegDlg>("CActiveLegDlg", IDOK, [](CActiveLegDlg& d) {
        EXPECT_TRUE(d.m_legNos.empty());
        EXPECT_TRUE(d.m_sChosen.IsEmpty());
    });
    // The dialog was closed with OK, but with nothing chosen there is no leg to activate, so the
    // command reports no change.
    EXPECT_FALSE(commands.Activate(root, TREE_LEGSET_Q2, TREE_MODULE + 1));
    EXPECT_EQ(first->activeLegs[1], 1);
    EXPECT_TRUE(host.calls.empty());

    ui.AnswerDialogAs<CModelPropDlg>("CModelPropDlg", IDOK, [](CModelPropDlg& d) { d.m_sName = "呼高A"; });
    ASSERT_TRUE(commands.Properties(root, TREE_MODULE + 1, TREE_ROOT));
    EXPECT_TRUE(tower.IsModified());
    EXPECT_EQ(host.calls, (std::vector<std::string> { "modified" }));
    // Children of a module are never taken for the module itself.
    EXPECT_FALSE(commands.DeleteItem(root, TREE_LEGSET_Q1));
    // The parent's value tells a child from the module: with the module as parent, the item is one
    // of its children and has no properties here.
    EXPECT_FALSE(commands.Properties(root, TREE_BODY, TREE_MODULE + 1));
    // These refusals are silent.
    EXPECT_TRUE(ui.Messages().empty());
}

// ---- the dialogs' records ---------------------------------------------------------------------

TEST(DatumDialogRecord, HexHandlesReadLikeX)
{
    // The rules covered: an optional "0x" in either case, leading blanks skipped, and 0 for text
    // without a hex digit at its start. A value past 32 bits also reads as 0, but leading zeros
    // don't count towards that, so twelve digits ending in 21 give 0x21.
    struct Case {
        const char* text;
        uint32_t handle;
    } cases[] = {
        { "1A3", 0x1A3 },
        { "0X1a3", 0x1A3 },
        { "0x20", 0x20 },
        { "  ff", 0xFF },
        { "", 0 },
        { "zz", 0 },
        { "0X", 0 },
        { "FFFFFFFF", 0xFFFFFFFF },
        { "100000000", 0 },
        { "000000000021", 0x21 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadHexHandle(c.text), c.handle) << c.text;
}

// Runs ShowPosType on a bare dialog, without a tower or a window, for the six position types.
// Types with no use for a second handle still show the node label.
TEST(DatumDialogRecord, PointDialogLabelsFollowTheType)
{
    struct Case {
        int32_t type;
        const char* label1;
        const char* label2;
    } cases[] = {
        { 0, "基准角钢句柄:", "基准节点句柄:" },
        { 1, "基准角钢句柄:", "基准节点句柄:" },
        { 2, "基准角钢句柄:", "基准节点句柄:" },
        { 3, "基准线1句柄:", "基准线2句柄:" },
        { 4, "基准线1句柄:", "基准节点句柄:" },
        { 5, "基准面句柄:", "基准节点句柄:" },
    };
    for (const Case& c : cases) {
        CDatumPointDlg dlg;
        dlg.m_iPosType = c.type;
        dlg.m_hHandle1 = 0x2A;
        // Sets the labels from the type and the handle texts from the numeric handles, so both
        // have to be set before the call.
        dlg.ShowPosType();
        EXPECT_EQ(dlg.m_sHandle1Label, CString(c.label1)) << c.type;
        EXPECT_EQ(dlg.m_sHandle2Label, CString(c.label2)) << c.type;
        EXPECT_EQ(dlg.m_sHandle1, CString("0X2A"));
        // The second handle was not set; zero is shown as "0X0" and not as an empty text.
        EXPECT_EQ(dlg.m_sHandle2, CString("0X0"));
    }
}

// The type decides which lists a handle text is looked up in: a handle that exists but belongs to
// another kind of element is refused like one that doesn't exist.
TEST_F(TreeDatumTest, PointDialogChecksHandlesByType)
{
    CNode* n0 = AddNode(0, 0, 0);
    CNode* n1 = AddNode(0, 0, 1000);
    CJgPart* jg = AddJg(n0, n1);
    // Kept in a list of its own, which makes its handle a real one that the angle check must still
    // turn down.
    CGroupJgPart* group = tower.GroupJg.Add(true);
    CDatumPoint* a = AddPoint(1, "A", 0, 0, 0);
    CDatumLine* line = AddLine(1, "L", a->handle, a->handle);
    CDatumPlane* plane = AddPlane(1, "F", a->handle, a->handle, a->handle);
    auto hex = [](uint32_t h) { return FormatText("0X%X", h); };
    // Type 0 checks no handle, so even "junk" passes. Types 2 and 3 need both handles, and type 3
    // accepts one line given twice, because each text is checked on its own.
    struct Case {
        int32_t type;
        CString h1;
        CString h2;
        const char* message; // null: accepted
    } cases[] = {
        { 0, "junk", "", nullptr }, { 1, hex(jg->handle), "", nullptr },
        { 1, hex(group->handle), "", "指定角钢句柄非法!" }, // only the plain angle list
        { 2, hex(jg->handle), hex(n1->handle), nullptr },
        { 2, hex(jg->handle), hex(jg->handle), "指定角钢或节点句柄非法!" },
        { 3, hex(line->handle), hex(line->handle), nullptr },
        { 3, hex(line->handle), "0", "指定基准线句柄非法!" }, { 4, hex(line->handle), "", nullptr },
        { 4, hex(plane->handle), "", "指定基准线句柄非法!" }, { 5, hex(plane->handle), "", nullptr },
        { 5, "10", "", "指定基准面句柄非法!" }, // below 0x20: none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Cleared for each case, so an accepted one can be held to showing no message and a
        // refused one can't pass on an earlier message.
        ui.ClearEvents();
        CDatumPointDlg dlg;
        dlg.m_iPosType = c.type;
        // Only the texts are set, as if typed by the user; CheckOK has to read the handles from
        // them.
        dlg.m_sHandle1 = c.h1;
        dlg.m_sHandle2 = c.h2;
        EXPECT_EQ(dlg.CheckOK(tower), c.message == nullptr);
        if (c.message)
            EXPECT_EQ(ui.LastMessage(), CString(c.message));
        else
            EXPECT_TRUE(ui.Messages().empty());
    }
}

// CheckOK reads the point texts, looks each one up among the datum points and, when all are found,
// leaves the numeric handles for the command to use.
TEST_F(TreeDatumTest, LineAndPlaneDialogsCheckTheirPoints)
{
    CDatumPoint* a = AddPoint(1, "A", 0, 0, 0);
    CDatumPoint* b = AddPoint(2, "B", 0, 0, 1);
    CDatumLineDlg line;
    line.m_sPoint1 = FormatText("0X%X", a->handle); // a "0X" prefix is read too
    line.m_sPoint2 = FormatText("%X", b->handle);
    EXPECT_TRUE(line.CheckOK(tower));
    EXPECT_EQ(line.m_hPoint1, a->handle);
    EXPECT_EQ(line.m_hPoint2, b->handle);
    // A readable handle that names no point, so the refusal comes from the lookup and not from
    // reading the text.
    line.m_sPoint2 = "FFFF";
    EXPECT_FALSE(line.CheckOK(tower));
    EXPECT_EQ(ui.LastMessage(), CString("指定基准点句柄非法!"));

    CDatumPlaneDlg plane;
    plane.m_hPoint[0] = a->handle;
    plane.m_hPoint[1] = b->handle;
    plane.m_hPoint[2] = 0x5555;
    // Goes the other way from CheckOK: it fills the texts and descriptions from the handles, so
    // the handles must be set first. One that names no point leaves its description empty.
    plane.InitTexts(tower);
    EXPECT_EQ(plane.m_sPointDesc[1], CString("B"));
    EXPECT_TRUE(plane.m_sPointDesc[2].IsEmpty());
    ui.ClearEvents();
    EXPECT_FALSE(plane.CheckOK(tower));
    EXPECT_EQ(ui.LastMessage(), CString("指定基准点句柄非法!"));
    // Replaces the unknown point by the first one. A point used twice passes, as only its
    // existence is checked.
    plane.m_sPoint[2] = plane.m_sPoint[0];
    EXPECT_TRUE(plane.CheckOK(tower));
    // The handle follows the changed text and replaces the 0x5555 set before.
    EXPECT_EQ(plane.m_hPoint[2], a->handle);
}

} // namespace
