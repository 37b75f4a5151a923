// The measuring tools: the distance formats, key points between angles, the angle length, the
// extension direction and the working-plane normal, and the wrong picks.
#include "command_fixture.h"

#include "commands/reshape_commands.h"
#include "dialogs/geom/ucs_dialogs.h"
#include "dialogs/tools/key_point_dlg.h"

using namespace cmdtest;

namespace {

// Calls the measuring commands with picks passed as arguments and reads their results from what
// the user would see: a message text or the vector handed to CVectorDirDlg. A command returns 1
// when it has shown a result and 0 when the picks do not fit or its dialog is cancelled.
// CatchVector must be called before the command whose vector it is to catch.
class MeasureTest : public CommandTest {
protected:
    // The vector the next CVectorDirDlg shows lands in *shown.
    void CatchVector(f3dPoint* shown)
    {
        // The pointer is written to when the dialog is shown, so the caller's vector has to live
        // until the command has returned.
        ui.AnswerDialogAs<CVectorDirDlg>("CVectorDirDlg", IDOK, [shown](CVectorDirDlg& d) {
            *shown = f3dPoint(d.m_fX, d.m_fY, d.m_fZ);
        });
    }
};

TEST_F(MeasureTest, DistanceBetweenTwoNodesInItsFormat)
{
    // Lengths have two decimals in a field six characters wide: 12.50 has five and gets a leading
    // space, while 5000.00, from the sides 3000 and 4000, is wider and gets none.
    struct Case {
        f3dPoint q;
        const char* text;
    } cases[] = {
        { f3dPoint(3000, 4000, 0), "L = 5000.00mm" },
        { f3dPoint(12.5, 0, 0), "L =  12.50mm" },
    };
    CNode* p = Node(0, 0, 0);
    for (const Case& c : cases) {
        CNode* q = Node(c.q.x, c.q.y, c.q.z);
        EXPECT_EQ(MeasureDist(host, tower, { p, q }), 1);
        ASSERT_FALSE(ui.EventsOf(UIEvent::message).empty());
        EXPECT_EQ(ui.EventsOf(UIEvent::message).back().text, CString(c.text));
        EXPECT_EQ(ui.EventsOf(UIEvent::message).back().caption, CString("测量结果"));
    }
    EXPECT_EQ(host.modified, 0);
}

TEST_F(MeasureTest, KeyPointsOfAnglesAtTheirNodes)
{
    CNode* s = Node(0, 0, 0);
    CNode* e = Node(0, 0, 3000);
    CJgPart* a = Jg(s, e);
    a->normX = f3dPoint(0, -1, 0);
    a->normY = f3dPoint(-1, 0, 0);
    CNode* p = Node(0, 4000, 0);
    // Node, angle, node: the ridge point (the start node's end point) to the node.
    ui.AnswerDialog("CKeyPointDlg", IDOK);
    // The node after the angle names the end to measure at: from (0, 4000, 0) to the ridge at s,
    // the origin, is 4000.
    EXPECT_EQ(MeasureDist(host, tower, { p, a, s }), 1);
    EXPECT_EQ(ui.LastMessage(), CString("L = 4000.00mm"));
    // Cancelled: nothing shown.
    ui.ClearEvents();
    ui.AnswerDialog("CKeyPointDlg", IDCANCEL);
    EXPECT_EQ(MeasureDist(host, tower, { a, s, p }), 0);
    EXPECT_TRUE(ui.Messages().empty());
    // Angle, node, angle, node: both preset to the working leg's centre line; ridge to ridge when chosen.
    CNode* f = Node(2000, 0, 3000);
    CJgPart* b = Jg(e, f);
    b->normX = f3dPoint(0, -1, 0);
    b->normY = f3dPoint(0, 0, 1);
    // Set to -1, so presets that were never read from the dialog cannot pass.
    int preset1 = -1, preset2 = -1;
    ui.AnswerDialogAs<CKeyPointPairDlg>("CKeyPointPairDlg", IDOK, [&](CKeyPointPairDlg& d) {
        preset1 = d.m_iKeyPointType1;
        preset2 = d.m_iKeyPointType2;
        d.m_iKeyPointType1 = KEY_POINT_BER;
        d.m_iKeyPointType2 = KEY_POINT_BER;
    });
    // Ridge to ridge runs from (0, 0, 0) to (2000, 0, 3000), the root of 13000000, or 3605.55.
    EXPECT_EQ(MeasureDist(host, tower, { a, s, b, f }), 1);
    EXPECT_EQ(preset1, KEY_POINT_WING_X);
    EXPECT_EQ(preset2, KEY_POINT_WING_X);
    EXPECT_EQ(ui.LastMessage(), CString("L = 3605.55mm"));
    // Sequences the tool does not measure.
    EXPECT_EQ(MeasureDist(host, tower, { a, b }), 0);
}

TEST_F(MeasureTest, LengthDirectionAndPlaneNormal)
{
    CJgPart* a = Jg(Node(0, 0, 0), Node(0, 0, 6000));
    a->SetStartOddment(20);
    a->SetEndOddment(-10);
    // The node distance plus both oddments: 6000 + 20 - 10 = 6010.
    EXPECT_EQ(CalJgLength(host, tower, a), 1);
    EXPECT_EQ(ui.LastMessage(), CString("6010.0mm"));
    CNode* n = Node(0, 0, 0);
    EXPECT_EQ(CalJgLength(host, tower, n), 0);
    EXPECT_EQ(ui.LastMessage(), CString("选择了错误的塔构件!"));

    f3dPoint shown;
    CatchVector(&shown);
    // The unit vector from start to end, whatever the length.
    EXPECT_EQ(CalJgExtendDir(host, tower, a), 1);
    EXPECT_EQ(shown, f3dPoint(0, 0, 1));
    EXPECT_EQ(CalJgExtendDir(host, tower, nullptr), 0);

    CJgPart* x = Jg(Node(0, 0, 0), Node(1000, 0, 0));
    CJgPart* y = Jg(Node(0, 0, 0), Node(0, 1000, 0));
    CJgPart* x2 = Jg(Node(0, 500, 0), Node(1000, 500, 0));
    struct Case {
        CJgPart* first;
        CJgPart* second;
        f3dPoint normal;
    } cases[] = {
        { x, y, f3dPoint(0, 0, 1) },
        { y, x, f3dPoint(0, 0, -1) },
        { x, x2, f3dPoint(0, 0, 0) },
    };
    // The normal is the cross product in the order of the picks, so swapping them turns its sign;
    // parallel angles give the zero vector and still return 1.
    for (const Case& c : cases) {
        ui.AnswerMessage(IDNO, "以角钢实际外楞线为基准(Y)还是以单线图为基准(N)?");
        // Starts at a value no case expects, so the zero normal can only have come from the
        // dialog.
        f3dPoint normal(9, 9, 9);
        CatchVector(&normal);
        EXPECT_EQ(CalWorkPlaneNorm(host, tower, c.first, c.second), 1);
        EXPECT_EQ(normal, c.normal);
    }
    EXPECT_EQ(CalWorkPlaneNorm(host, tower, x, nullptr), 0);
    EXPECT_EQ(host.modified, 0);
}

} // namespace
