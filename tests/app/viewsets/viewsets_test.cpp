// View sets: standard views, spread faces, work plane, handle lists and view files.
#include "app/viewsets/view_files.h"
#include "app/viewsets/viewsets.h"

#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/file_dialog.h"
#include "platform/files.h"
#include "platform/scripted_ui.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <string>
#include <vector>

namespace {

// Keeps the view's state in plain fields that a test can set and read, and logs the display
// requests in calls in the order they arrive. Tests compare that log to check both which requests
// were made and their sequence.
class FakeViewHost : public IViewSetHost {
public:
    int32_t viewType = VIEW_TYPE_FRONT;
    bool solid = false;
    int32_t displayMode = 0;
    // Setting this to false makes BeginFuncCommand() refuse, as if another command were already
    // running.
    bool lockFree = true;
    // True between BeginFuncCommand() and EndFuncCommand(), so a test can check that a command has
    // released the lock on the way out, on failure as well as on success.
    bool locked = false;
    UCS_STRU ucs;
    std::vector<std::string> calls;
    std::vector<uint32_t> selected;
    // The ids the user will pick, taken from the front one by one. Once the queue is empty
    // PickPoint() returns nothing, which is how a test ends the picking.
    std::deque<uint32_t> picks;
    int32_t armed = -1;

    int32_t GetViewType() const override { return viewType; }
    void SetViewType(int32_t t) override { viewType = t; }
    bool IsSolidDisplay() const override { return solid; }
    int32_t GetDisplayMode() override { return displayMode; }
    void RebuildSolids() override { calls.push_back("rebuild"); }
    void SetViewUcs(const UCS_STRU& u) override
    {
        ucs = u;
        calls.push_back("ucs");
    }
    UCS_STRU GetViewUcs() const override { return ucs; }
    // std::to_string() writes six decimals, so 0.95 becomes "0.950000" and the first four
    // characters give "zoom 0.95".
    void ZoomAll(double fill) override { calls.push_back("zoom " + std::to_string(fill).substr(0, 4)); }
    void ResetView() override { calls.push_back("reset"); }
    void Repaint() override { calls.push_back("repaint"); }
    void RefreshDisplay() override { calls.push_back("refresh"); }
    std::vector<uint32_t> GetSelectedIds() override { return selected; }
    void SetEntitySelected(uint32_t id, int32_t state) override
    {
        // Deselecting one entity is not recorded; the list is emptied through ClearSelection()
        // alone.
        if (state)
            selected.push_back(id);
    }
    void ClearSelection() override
    {
        selected.clear();
        calls.push_back("clear");
    }
    bool BeginFuncCommand() override
    {
        if (!lockFree)
            return false;
        locked = true;
        return true;
    }
    void EndFuncCommand() override { locked = false; }
    void ArmPickOperation(int32_t code) override { armed = code; }
    std::optional<uint32_t> PickPoint() override
    {
        if (picks.empty())
            return std::nullopt;
        uint32_t id = picks.front();
        picks.pop_front();
        return id;
    }
};

class ViewSetsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        // Puts the display filter in a known state, since the expected part lists depend on which
        // layer letters it lets through.
        para.ResetDisplayFilter();
    }

    // The default layer "SPQ" passes the filters of the front view, so tests that are not about
    // filtering need not care about layers.
    CNode* AddNode(double x, double y, double z, const char* layer = "SPQ")
    {
        CNode* node = tower.Node.Add(true);
        node->pos = f3dPoint(x, y, z);
        node->SetLayer(layer);
        return node;
    }
    // Either end may be null, which gives an angle without an end node. The flags replace the
    // class outright, so a caller that wants a plain angle with a further property must pass
    // JG_CLASS_PLAIN as well.
    CJgPart* AddJg(CNode* a, CNode* b, const char* layer = "SPQ", uint32_t flags = JG_CLASS_PLAIN)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startNode = a;
        jg->endNode = b;
        jg->classFlags = flags;
        jg->SetLayer(layer);
        return jg;
    }
    // Both helpers return the handles in the order of the view's sets, so the comparisons in the
    // tests check order as well as content.
    std::vector<uint32_t> Parts() { return ViewPartHandles(tower); }
    std::vector<uint32_t> Nodes() { return ViewNodeHandles(tower); }

    // Scripts one file dialog and checks what the command put into it. It must be called before
    // the command, once for each dialog expected. The extension is copied into a string because
    // the lambda runs after this function has returned.
    void AnswerFile(const std::filesystem::path& path, const char* ext)
    {
        std::string expectedExt = ext;
        ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
                                             [path, expectedExt](CFileDialogRecord& r) {
                                                 // An import offers the name "part"; an export of a
                                                 // handle list offers the model's title with the
                                                 // extension, "无标题.hst".
                                                 EXPECT_EQ(r.m_sDefExt.Str(), expectedExt);
                                                 // Exports are offered under the model's title.
                                                 EXPECT_EQ(r.m_sFileName.Str(), r.m_bOpenFileDialog
                                                               ? std::string("part")
                                                               : "无标题." + expectedExt);
                                                 r.m_sFileName = path.string();
                                             });
    }

    CScriptedUI ui;
    CSysPara para;
    CTower tower;
    FakeViewHost host;
};

// The expected texts are built here, independently of the writers.
std::string UcsLine(const double (&v)[12])
{
    std::string s;
    char buf[64];
    for (double d : v) {
        // Each number is followed by a space, the last one included, so the line ends in a space
        // and then CR LF. For example 1.5 is written as "1.50000000000000 ".
        std::snprintf(buf, sizeof(buf), "%.14f ", d);
        s += buf;
    }
    return s + "\r\n";
}

TEST(ViewFiles, HandleListTextAndTolerantReading)
{
    // The digits are upper case without padding, and every line is closed with CR LF, the last one
    // too. An empty list gives empty text, not a blank line.
    EXPECT_EQ(FormatHandleList({0x20, 0xABC, 0x7FFFFFFF}), "0X20\r\n0XABC\r\n0X7FFFFFFF\r\n");
    EXPECT_EQ(FormatHandleList({}), "");
    // Reading is looser than writing: lower-case digits, a missing 0X prefix and a bare line feed
    // are all accepted.
    EXPECT_EQ(ParseHandleList("0X20\r\n0xabc\r\n1F\n"), (std::vector<uint32_t>{0x20, 0xABC, 0x1F}));
    // A token that is no hexadecimal number counts as 0 and the reader moves on.
    EXPECT_EQ(ParseHandleList("0X21 zz 0X22"), (std::vector<uint32_t>{0x21, 0, 0x22}));
    EXPECT_TRUE(ParseHandleList("  \r\n").empty());
}

TEST(ViewFiles, ViewFileTextMatchesTheClipboardForm)
{
    UCS_STRU ucs;
    ucs.origin = f3dPoint(1.5, -2, 3);
    ucs.axis_x = f3dPoint(1, 0, 0);
    ucs.axis_y = f3dPoint(0, 0, -1);
    ucs.axis_z = f3dPoint(0, 1, 0);
    // The same system in file order, four groups of three: the origin, then the x, y and z axes.
    const double v[12] = {1.5, -2, 3, 1, 0, 0, 0, 0, -1, 0, 1, 0};
    std::string expected = UcsLine(v) + "0X21\r\n0X22\r\n0X40\r\n";
    // The two handle lists follow each other with nothing to mark where the first one ends.
    EXPECT_EQ(FormatViewFile(ucs, {0x21, 0x22}, {0x40}), expected);

    std::filesystem::path file = vektest::Home() / "a.vew";
    ASSERT_TRUE(WriteViewFile(file, ucs, {0x21, 0x22}, {0x40}));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes));
    // Compared byte for byte, so a line ending changed while writing the file would be noticed.
    EXPECT_EQ(bytes, expected);

    UCS_STRU back;
    std::vector<uint32_t> handles;
    ASSERT_EQ(ReadViewFile(file, &back, &handles), ViewFileRead::ok);
    EXPECT_DOUBLE_EQ(back.origin.x, 1.5);
    EXPECT_DOUBLE_EQ(back.axis_y.z, -1);
    EXPECT_DOUBLE_EQ(back.axis_z.y, 1);
    // Both lists come back as one, in file order. The file does not tell nodes from parts, so a
    // reader has to find that out by looking up each handle.
    EXPECT_EQ(handles, (std::vector<uint32_t>{0x21, 0x22, 0x40}));
}

TEST(ViewFiles, DamagedOrMissingViewFile)
{
    CScriptedUI ui;
    ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    UCS_STRU ucs;
    std::vector<uint32_t> handles;
    // A file that cannot be opened is reported through the result alone, and the caller decides
    // whether to say anything.
    EXPECT_EQ(ReadViewFile(vektest::Home() / "none.vew", &ucs, &handles), ViewFileRead::cannotOpen);
    EXPECT_TRUE(ui.Messages().empty());

    std::filesystem::path file = vektest::Home() / "cut.vew";
    // Five numbers where the coordinate system needs twelve, so reading stops inside the x axis.
    ASSERT_TRUE(WriteFileAtomically(file, std::string("1.0 2.0 3.0 1.0 0.0")));
    // A recognisable value, to show that an incomplete file leaves the caller's system untouched
    // instead of half filled.
    ucs.origin = f3dPoint(7, 7, 7);
    EXPECT_EQ(ReadViewFile(file, &ucs, &handles), ViewFileRead::incomplete);
    EXPECT_EQ(ui.LastMessage().Str(), "粘贴数据不完整");
    EXPECT_DOUBLE_EQ(ucs.origin.x, 7);
}

TEST_F(ViewSetsTest, FrontViewShowsOnlyPartsPassingTheFilters)
{
    CNode* a = AddNode(0, 0, 0, "SPQ");
    CNode* b = AddNode(0, 0, 1000, "TZ1");
    // The third letter 3 is not among "12Q", so this node must be missing from the expected nodes
    // although the other two letters pass.
    CNode* c = AddNode(0, 0, 2000, "SP3");
    CNode* d = AddNode(0, 0, 3000, "spq"); // letters compare regardless of case
    CJgPart* j1 = AddJg(a, b, "SPQ");
    AddJg(b, c, "SA1");  // second letter not in "PZXBH"
    AddJg(c, d, "LX4");  // third letter not in "12Q"
    // Lower case again, this time on an angle: l, h and 2 all pass, so it is shown.
    CJgPart* j4 = AddJg(a, d, "lh2");
    AddJg(a, nullptr, "SPQ"); // without an end node
    // Has the same ends and layer as the first angle, so the hidden class is the one thing that
    // keeps it out.
    AddJg(a, b, "SPQ", JG_CLASS_HIDDEN);
    // A segment counts as displayable too and must appear along with the plain angles.
    CJgPart* seg = AddJg(b, d, "TXQ", JG_CLASS_SEGMENT);
    DisplayStandardView(host, tower, para, VIEW_TYPE_FRONT);
    EXPECT_EQ(Parts(), (std::vector<uint32_t>{j1->handle, j4->handle, seg->handle}));
    EXPECT_EQ(Nodes(), (std::vector<uint32_t>{a->handle, b->handle, d->handle}));
    EXPECT_EQ(host.viewType, VIEW_TYPE_FRONT);
    EXPECT_DOUBLE_EQ(host.ucs.axis_y.z, -1);
    EXPECT_DOUBLE_EQ(host.ucs.axis_z.y, 1);
    // The coordinate system has to be set before zooming, because the zoom depends on the
    // direction of view.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ucs", "zoom 0.95", "reset"}));
}

TEST_F(ViewSetsTest, StandardViewAxesAndPerspectiveKeepsZoom)
{
    struct Case {
        int32_t type;
        f3dPoint x, y, z;
    };
    // In every row y is (0, 0, -1), so the tower stands upright with y running down the screen,
    // and z is x cross y. For the right view (0, -1, 0) x (0, 0, -1) gives (1, 0, 0).
    const Case cases[] = {
        {VIEW_TYPE_FRONT, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {VIEW_TYPE_BACK, {-1, 0, 0}, {0, 0, -1}, {0, -1, 0}},
        {VIEW_TYPE_RIGHT, {0, -1, 0}, {0, 0, -1}, {1, 0, 0}}, {VIEW_TYPE_LEFT, {0, 1, 0}, {0, 0, -1}, {-1, 0, 0}},
        {VIEW_TYPE_PERSPECTIVE, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        UCS_STRU u = StandardViewUcs(c.type);
        // All three axes are checked in one expectation, so the type is added to the message to
        // show which row failed.
        EXPECT_TRUE(u.axis_x == c.x && u.axis_y == c.y && u.axis_z == c.z) << c.type;
    }
    EXPECT_EQ(StandardViewFilterKind(VIEW_TYPE_LEFT), kViewLeft);
    EXPECT_EQ(StandardViewFilterKind(VIEW_TYPE_RIGHT), kViewRight);
    host.solid = true;
    host.displayMode = 2;
    DisplayStandardView(host, tower, para, VIEW_TYPE_PERSPECTIVE);
    // Differs from the front view above: the solids are rebuilt first, there is no zoom, and a
    // repaint takes the place of the reset.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"rebuild", "ucs", "repaint"}));
    EXPECT_EQ(host.viewType, VIEW_TYPE_PERSPECTIVE);
}

TEST_F(ViewSetsTest, SubAnglesStandForTheirCombinedAngleOnce)
{
    CNode* a = AddNode(0, 0, 0);
    CNode* b = AddNode(0, 0, 1000);
    CGroupJgPart* group = tower.GroupJg.Add(true);
    CJgPart* s1 = AddJg(a, b, "SPQ", JG_CLASS_PLAIN | JG_CLASS_SON);
    CJgPart* s2 = AddJg(a, b, "SPQ", JG_CLASS_PLAIN | JG_CLASS_SON);
    // Both sub-angles name the same combined angle, so its handle would appear twice if the set
    // did not check for duplicates.
    s1->groupJgHandle = s2->groupJgHandle = group->handle;
    CJgPart* orphan = AddJg(a, b, "SPQ", JG_CLASS_PLAIN | JG_CLASS_SON);
    orphan->groupJgHandle = 0x7777; // no such combined angle: contributes nothing
    FillStandardViewSets(tower, para, VIEW_TYPE_FRONT);
    EXPECT_EQ(Parts(), (std::vector<uint32_t>{group->handle}));
}

TEST_F(ViewSetsTest, ImportAddsEachHandleOnceAndSkipsUnknown)
{
    CNode* a = AddNode(0, 0, 0);
    CNode* b = AddNode(0, 0, 1000);
    CJgPart* jg = AddJg(a, b);
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    std::filesystem::path file = vektest::Home() / "p.hst";
    // Six lines are written: the angle, the node, the angle again, an unknown handle, the bent
    // angle and the node again. Once repeats and the unknown one are dropped, two parts and one
    // node remain, in order of first appearance.
    ASSERT_TRUE(WriteFileAtomically(file, FormatText("0X%X\r\n0X%X\r\n0X%X\r\n0XFFFF\r\n0X%X\r\n0X%X\r\n", jg->handle,
                                                     a->handle, jg->handle, bent->handle, a->handle)
                                              .Str()));
    AnswerFile(file, "hst");
    ASSERT_TRUE(OnImportPartList(host, tower));
    EXPECT_EQ(Parts(), (std::vector<uint32_t>{jg->handle, bent->handle}));
    EXPECT_EQ(Nodes(), (std::vector<uint32_t>{a->handle}));
    EXPECT_EQ(host.calls.back(), "refresh");
    // Importing a list changes the view's contents, not its direction.
    EXPECT_EQ(host.viewType, VIEW_TYPE_FRONT);

    // A file that cannot be opened: nothing read, no message.
    AnswerFile(vektest::Home() / "missing.hst", "hst");
    EXPECT_FALSE(OnImportPartList(host, tower));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ViewSetsTest, ExportPartListWritesSelectionAndOpensIt)
{
    // These ids need no parts behind them: the export receives just the host and writes the
    // selected ids as they are.
    host.selected = {0x25, 0x3A};
    std::filesystem::path file = vektest::Home() / "sel.hst";
    AnswerFile(file, "hst");
    ASSERT_TRUE(OnExportPartList(host));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes));
    EXPECT_EQ(bytes, "0X25\r\n0X3A\r\n");
    std::vector<UIEvent> reports = ui.EventsOf(UIEvent::report);
    // An assertion rather than an expectation, because the next line reads the first element and
    // must not run on an empty list.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].text.Str(), file.string());

    // A file that cannot be created: nothing written, said so.
    AnswerFile(vektest::Home() / "no" / "dir.hst", "hst");
    EXPECT_FALSE(OnExportPartList(host));
    EXPECT_FALSE(std::filesystem::exists(vektest::Home() / "no"));
    EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST_F(ViewSetsTest, ViewExportAndImportRoundTrip)
{
    CNode* a = AddNode(0, 0, 0);
    CNode* b = AddNode(0, 0, 1000);
    CNode* c = AddNode(0, 500, 1000);
    CJgPart* j1 = AddJg(a, b);
    CJgPart* j2 = AddJg(b, c);
    // Filled in the reverse of the order of creation, so the test can tell that the file follows
    // the order of the sets and not that of the tower's lists.
    tower.DispNodeSet.Append(b);
    tower.DispNodeSet.Append(a);
    tower.DispPartSet.Append(j2);
    tower.DispPartSet.Append(j1);
    host.ucs = StandardViewUcs(VIEW_TYPE_LEFT);
    host.ucs.origin = f3dPoint(10, 20, 30);
    std::filesystem::path file = vektest::Home() / "v.vew";
    AnswerFile(file, "vew");
    ASSERT_TRUE(OnExportView(host, tower));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes));
    // The changed origin followed by the axes of the left view: x (0, 1, 0), y (0, 0, -1) and z
    // (-1, 0, 0).
    const double v[12] = {10, 20, 30, 0, 1, 0, 0, 0, -1, -1, 0, 0};
    EXPECT_EQ(bytes, UcsLine(v) + FormatText("0X%X\r\n0X%X\r\n0X%X\r\n0X%X\r\n", b->handle, a->handle, j2->handle,
                                             j1->handle)
                                      .Str());

    // Deleted parts are skipped on import; the dialog shows the file's system.
    tower.Jg.DeleteByHandle(j2->handle);
    tower.DispPartSet.Empty();
    tower.DispNodeSet.Empty();
    // A node that is not in the file. It must be gone after the import, which shows that the
    // import replaces the view's contents instead of adding to them.
    tower.DispNodeSet.Append(c);
    // Reset so that the values checked after the import can only have come from the file.
    host.ucs = UCS_STRU();
    AnswerFile(file, "vew");
    // The import opens two dialogs, the file dialog and then this one, so the answers are scripted
    // in that order.
    ui.AnswerDialogAs<CRelativeUcsDlgRecord>(CRelativeUcsDlgRecord::kDialogName, IDOK, [](CRelativeUcsDlgRecord& r) {
        EXPECT_DOUBLE_EQ(r.ucs.origin.y, 20);
        EXPECT_DOUBLE_EQ(r.ucs.axis_z.x, -1);
    });
    ASSERT_TRUE(OnImportView(host, tower));
    EXPECT_EQ(Nodes(), (std::vector<uint32_t>{b->handle, a->handle}));
    EXPECT_EQ(Parts(), (std::vector<uint32_t>{j1->handle}));
    EXPECT_DOUBLE_EQ(host.ucs.origin.z, 30);
    EXPECT_EQ(host.viewType, VIEW_TYPE_ANY_FACE);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"ucs", "zoom 0.95", "reset", "refresh"}));

    // Cancel in the coordinate-system dialog changes nothing.
    host.calls.clear();
    AnswerFile(file, "vew");
    ui.AnswerDialog(CRelativeUcsDlgRecord::kDialogName, IDCANCEL);
    EXPECT_FALSE(OnImportView(host, tower));
    EXPECT_TRUE(host.calls.empty());
    // The dialog comes before the sets are emptied; otherwise cancelling would leave the user with
    // an empty view.
    EXPECT_EQ(Parts(), (std::vector<uint32_t>{j1->handle}));
}

// A cross-arm face in the plane z = 0: start A, end B and their mirrors (x, -y, z).
struct ArmFace {
    CNode *a, *b, *a2, *b2, *inside, *above;
    // The first two belong to the face. The other two must be left out: split because of its
    // class, above1 because its far end lies outside the plane.
    CJgPart *ab, *aa2, *split, *above1;
};

TEST_F(ViewSetsTest, AngleSpreadFaceOfALevelAngle)
{
    ArmFace f;
    f.a = AddNode(-1000, -1000, 0);
    f.b = AddNode(-3000, -200, 0);
    f.a2 = AddNode(-1000, 1000, 0);
    f.b2 = AddNode(-3000, 200, 0);
    f.inside = AddNode(-2000, 0, 0);
    // Lies 100 above the plane, so neither this node nor an angle that ends in it may enter the
    // face.
    f.above = AddNode(-2000, 0, 100);
    // Links are set from the start and end nodes to their mirrors, not back again, so the face
    // must be found from the selected angle's own nodes.
    f.a->mirXHandle = f.a2->handle;
    f.b->mirXHandle = f.b2->handle;
    f.ab = AddJg(f.a, f.b);
    f.aa2 = AddJg(f.a, f.a2);
    f.split = AddJg(f.b, f.b2, "SPQ", JG_CLASS_PLAIN | JG_CLASS_SPLIT);
    f.above1 = AddJg(f.a, f.above);
    CJgPart* lonely = AddJg(f.inside, f.above); // neither end node has a mirror
    // Something for the refusals to preserve, and for the successful call to clear: this node is
    // not in the face.
    tower.DispNodeSet.Append(f.above);

    // Refusals leave the sets alone.
    host.viewType = VIEW_TYPE_PERSPECTIVE;
    // Each refusal below is told apart by its message, as they all return 0. The state is restored
    // before the next one so that a single reason applies at a time.
    EXPECT_EQ(SpreadJgFace(host, tower, f.ab), 0);
    EXPECT_EQ(ui.LastMessage().Str(), "不能在透视图或展开视图下展开任意面!");
    host.viewType = VIEW_TYPE_FRONT;
    EXPECT_EQ(SpreadJgFace(host, tower, lonely), 0);
    EXPECT_EQ(ui.LastMessage().Str(), "不满足展开条件(缺少对称构件),不能展开");
    EXPECT_EQ(SpreadJgFace(host, tower, nullptr), 0);
    EXPECT_EQ(ui.LastMessage().Str(), "选择了错误的塔构件!");
    host.solid = true;
    EXPECT_EQ(SpreadJgFace(host, tower, f.ab), 0);
    EXPECT_EQ(ui.LastMessage().Str(), "实体图中不能,展开任意面!");
    EXPECT_EQ(Nodes(), (std::vector<uint32_t>{f.above->handle}));
    host.solid = false;

    // Cancelling the dialog for the normal does not cancel the command. The face is still spread,
    // with the proposed normal (0, 0, -1).
    ui.AnswerDialogAs<CSpreadFaceNormDlgRecord>(CSpreadFaceNormDlgRecord::kDialogName, IDCANCEL,
                                                [](CSpreadFaceNormDlgRecord& r) {
                                                    EXPECT_DOUBLE_EQ(r.x, 0);
                                                    EXPECT_DOUBLE_EQ(r.z, -1);
                                                });
    ASSERT_EQ(SpreadJgFace(host, tower, f.ab), 1);
    // The four corner nodes come first, then the inner node, which is linked to none of them and
    // is taken in because it lies in the plane.
    EXPECT_EQ(Nodes(), (std::vector<uint32_t>{f.a->handle, f.b->handle, f.a2->handle, f.b2->handle,
                                              f.inside->handle}));
    // The split angle and the angle that leaves the plane are not in the face.
    EXPECT_EQ(Parts(), (std::vector<uint32_t>{f.ab->handle, f.aa2->handle}));
    EXPECT_EQ(host.viewType, VIEW_TYPE_ANY_FACE);
    // Level angle: Y along the mirror direction, X = Y x n, origin at the start node.
    EXPECT_TRUE(host.ucs.origin == f.a->pos);
    // Y x n worked out: (0, 1, 0) x (0, 0, -1) = (-1, 0, 0).
    EXPECT_TRUE(host.ucs.axis_x == f3dPoint(-1, 0, 0));
    EXPECT_TRUE(host.ucs.axis_y == f3dPoint(0, 1, 0));
    EXPECT_TRUE(host.ucs.axis_z == f3dPoint(0, 0, -1));
}

TEST_F(ViewSetsTest, AngleSpreadFaceOfASlopingAngleWithOneMirror)
{
    // A leg face x = -1000 seen from the left: mirror (-x, y, z) is missing, the end's is there.
    CNode* s = AddNode(-1000, -1000, 0);
    CNode* e = AddNode(-1000, -500, 3000);
    CNode* e2 = AddNode(1000, -500, 3000);
    // One mirror is enough to define the plane: the angle's two ends and the mirror of its end
    // node make three points that are not in line.
    e->mirYHandle = e2->handle;
    CJgPart* jg = AddJg(s, e);
    host.viewType = VIEW_TYPE_LEFT;
    ui.AnswerDialog(CSpreadFaceNormDlgRecord::kDialogName, IDOK);
    ASSERT_EQ(SpreadJgFace(host, tower, jg), 1);
    // The triangle s, e, e2: e1 = s - e = (0, -500, -3000); e2 = (2000, 0, 0).
    EXPECT_EQ(Nodes(), (std::vector<uint32_t>{s->handle, e->handle, e2->handle}));
    EXPECT_EQ(Parts(), (std::vector<uint32_t>{jg->handle}));
    // X along e2, Y = n x e2 pointing down (reversed when up); both then normalised.
    EXPECT_TRUE(host.ucs.axis_y.z <= 0);
    EXPECT_NEAR(host.ucs.axis_x.x * host.ucs.axis_x.x + host.ucs.axis_x.y * host.ucs.axis_x.y +
                    host.ucs.axis_x.z * host.ucs.axis_x.z,
                1.0, 1e-12);
    // The absolute value is taken because the test leaves open which way along the line between
    // the mirrored nodes the axis points.
    EXPECT_NEAR(std::fabs(host.ucs.axis_x.x), 1.0, 1e-12);
    // For the two vectors above, e1 x e2 = (0, -6000000, 1000000), which points upwards. A z of at
    // most 0 means the normal was turned round, to about (0, 0.986, -0.164).
    EXPECT_TRUE(host.ucs.axis_z.z <= 0);
}

TEST_F(ViewSetsTest, OnSpreadJgFaceArmsPickUnderTheLock)
{
    OnSpreadJgFace(host);
    EXPECT_EQ(host.armed, kPickOperSpreadJgFace);
    // The lock covers the arming alone and is released before the function returns, so the pick
    // that follows does not run under it.
    EXPECT_FALSE(host.locked);
    host.armed = -1;
    host.lockFree = false;
    OnSpreadJgFace(host);
    EXPECT_EQ(host.armed, -1);
}

TEST_F(ViewSetsTest, NodeOutlineFace)
{
    // Four corners of a square with sides of 1000 in the plane y = 0. The node mid lies in that
    // plane, and off is 10 away from it.
    CNode* n1 = AddNode(0, 0, 0);
    CNode* n2 = AddNode(1000, 0, 0);
    CNode* n3 = AddNode(1000, 0, 1000);
    CNode* n4 = AddNode(0, 0, 1000);
    CNode* mid = AddNode(500, 0, 500);
    CNode* off = AddNode(500, 10, 500);
    CJgPart* diag = AddJg(n1, n3);
    AddJg(n2, n4, "SPQ", JG_CLASS_PLAIN | JG_CLASS_SPLIT);
    CJgPart* out = AddJg(n1, off);

    // Two nodes: too few, both sets emptied.
    tower.DispNodeSet.Append(off);
    host.picks = {n1->handle, n2->handle};
    EXPECT_EQ(OnSpreadNodeFace(host, tower), 0);
    EXPECT_EQ(ui.LastMessage().Str(), "选择节点太少不能展开任意节点面!");
    EXPECT_TRUE(Nodes().empty());
    EXPECT_FALSE(host.locked);
    // The nodes picked so far must not stay highlighted when the command ends early.
    EXPECT_TRUE(host.selected.empty());

    // A deleted node ends the command.
    host.picks = {n1->handle, 0x9999};
    // The second handle belongs to no node, so the command stops there with its own message and
    // does not go on to count the nodes.
    EXPECT_EQ(OnSpreadNodeFace(host, tower), 0);
    EXPECT_EQ(ui.LastMessage().Str(), "节点已被删除!");

    host.picks = {n1->handle, n2->handle, n3->handle, n4->handle};
    ui.AnswerDialog(CSpreadFaceNormDlgRecord::kDialogName, IDCANCEL);
    ASSERT_EQ(OnSpreadNodeFace(host, tower), 1);
    // The picked nodes keep the order of picking, and the node found in the plane follows them.
    EXPECT_EQ(Nodes(), (std::vector<uint32_t>{n1->handle, n2->handle, n3->handle, n4->handle, mid->handle}));
    // The diagonal has both ends in the face. The other two are left out, one for its split class
    // and one because it ends at off.
    EXPECT_EQ(Parts(), (std::vector<uint32_t>{diag->handle}));
    (void)out;
    // e1 = P0 - P1 = (-1000, 0, 0); e2 = P0 - P2 = (-1000, 0, -1000); n = e1 x e2 normalised = (0, -1, 0).
    EXPECT_TRUE(host.ucs.axis_z == f3dPoint(0, -1, 0));
    // The axes form a right-handed system: (0, 0, 1) x (-1, 0, 0) = (0, -1, 0), the normal checked
    // above.
    EXPECT_TRUE(host.ucs.axis_x == f3dPoint(0, 0, 1));
    EXPECT_TRUE(host.ucs.axis_y == f3dPoint(-1, 0, 0));
    EXPECT_EQ(host.viewType, VIEW_TYPE_ANY_FACE);
    EXPECT_FALSE(host.locked);

    // Solid display refuses before anything changes.
    host.solid = true;
    host.picks = {n1->handle, n2->handle, n3->handle};
    EXPECT_EQ(OnSpreadNodeFace(host, tower), 0);
    EXPECT_EQ(ui.LastMessage().Str(), "实体图中不能,展开任意节点面!");
    // The face from the previous run is still in the view, so the check for the solid display has
    // to come before the sets are emptied.
    EXPECT_EQ(Parts(), (std::vector<uint32_t>{diag->handle}));
}

TEST_F(ViewSetsTest, WorkPlaneKeepsItsValuesBetweenRuns)
{
    // Gives the view some content, because a new work plane is expected to start empty.
    tower.DispNodeSet.Append(AddNode(0, 0, 0));
    ui.AnswerDialogAs<CRelativeUcsDlgRecord>(CRelativeUcsDlgRecord::kDialogName, IDOK,
                                             [](CRelativeUcsDlgRecord& r) { r.ucs.origin = f3dPoint(5, 6, 7); });
    ASSERT_EQ(OnNewWorkPlane(host, tower), 1);
    EXPECT_TRUE(Nodes().empty());
    EXPECT_DOUBLE_EQ(host.ucs.origin.y, 6);
    EXPECT_EQ(host.viewType, VIEW_TYPE_ANY_FACE);
    // The second run must offer the origin accepted in the first, here checked by its z of 7.
    ui.AnswerDialogAs<CRelativeUcsDlgRecord>(CRelativeUcsDlgRecord::kDialogName, IDCANCEL,
                                             [](CRelativeUcsDlgRecord& r) { EXPECT_DOUBLE_EQ(r.ucs.origin.z, 7); });
    // Set back so that the check after cancelling can show that the type of view was left alone.
    host.viewType = VIEW_TYPE_FRONT;
    EXPECT_EQ(OnNewWorkPlane(host, tower), 0);
    EXPECT_EQ(host.viewType, VIEW_TYPE_FRONT);
}

} // namespace
