// The handle dialogs: "%X" reading, the lookups by kind with their refusals, and the symmetry
// choice that a datum-plane lookup turns off.
#include "dialogs/memory_controls.h"
#include "dialogs/nodecmd/handle_dlgs.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// Checks how typed handles are read and resolved against the current tower. Each fixture test
// starts with one node and one angle, which gives a real handle of either kind to offer where the
// other is wanted. The text goes through the hex scan, the resulting handle is looked up by the
// record's lookup kind, and OK either stores the handle or refuses with a message.
class HandleDlgsTest : public testing::Test {
protected:
    void SetUp() override
    {
        previous = CTower::SetCurTower(&tower);
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        node = tower.Node.Add(true);
        jg = tower.Jg.Add(true);
    }
    // Runs before the members are destroyed, so the current tower never points at the dead fixture
    // tower.
    void TearDown() override { CTower::SetCurTower(previous); }
    CTower tower;
    CTower* previous = nullptr;
    CScriptedUI ui;
    CScopedUI scope { ui };
    CNode* node = nullptr;
    CJgPart* jg = nullptr;
};

// Leading blanks and a 0x prefix in either case are skipped, and reading stops at the first
// character that is not a hex digit: "  7fz" gives 0x7F. Text without any usable digit gives 0, so
// 0 also stands for unreadable input.
TEST(ScanHandle, ReadsLeadingHexDigitsAsScanfDoes)
{
    const struct {
        const char* text;
        uint32_t handle;
    } cases[] = {
        { "1A", 0x1A }, { "0X2f", 0x2F }, { "0x", 0 }, { "  7fz", 0x7F }, { "", 0 }, { "xyz", 0 }, { "0x0", 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanHandle(c.text), c.handle) << c.text;
}

TEST_F(HandleDlgsTest, NoObjectIsAcceptedAsZeroUnlessARodIsRequired)
{
    // With the kind set to one of these three, a handle that names no object at all is taken as
    // "none" and stored as 0. The default record further down refuses the same text.
    for (int32_t kind : { HANDLE_LOOKUP_NODE, HANDLE_LOOKUP_ROD, HANDLE_LOOKUP_DATUM_PLANE }) {
        CModifyNodeFatherJgDlg r;
        r.m_iLookupKind = kind;
        CModifyNodeFatherJgDlgBehaviour b(r);
        CMemoryControls c;
        b.OnInitDialog(c);
        c.SetText("m_sHandle", "1A");
        EXPECT_TRUE(b.OnOK(c)) << kind;
        EXPECT_EQ(r.m_hHandle, 0u);
        // The record's text is rewritten to match the stored handle, so the typed 1A does not
        // survive.
        EXPECT_EQ(r.m_sHandle, CString("0X0"));
    }
    CModifyNodeFatherJgDlg r; // the parent angle: kind 2
    CModifyNodeFatherJgDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetCaption(), CString("修改节点父角钢"));
    EXPECT_EQ(c.GetText("m_sLabel"), CString("父角钢句柄(0X):"));
    c.SetText("m_sHandle", "1A");
    EXPECT_FALSE(b.OnOK(c));
    EXPECT_EQ(ui.LastMessage(), CString("没有找到指定的构件"));
    c.SetText("m_sHandle", FormatText("%X", jg->handle));
    EXPECT_TRUE(b.OnOK(c));
    EXPECT_EQ(r.m_hHandle, jg->handle);
}

// A handle that names an object of the wrong kind is refused, unlike one that names nothing, which
// these kinds accept as 0. A kind outside the known ones, here 7, refuses even a real node.
TEST_F(HandleDlgsTest, LookupKindDecidesWhatAHandleMustName)
{
    CDatumPlane* plane = tower.DatumPlane.Add(true);
    const struct {
        int32_t kind;
        uint32_t handle;
        bool found;
    } cases[] = {
        { HANDLE_LOOKUP_NODE, node->handle, true },
        { HANDLE_LOOKUP_NODE, jg->handle, false },
        { HANDLE_LOOKUP_ROD, jg->handle, true },
        { HANDLE_LOOKUP_ROD, node->handle, false },
        { HANDLE_LOOKUP_DATUM_PLANE, plane->handle, true },
        { HANDLE_LOOKUP_DATUM_PLANE, node->handle, false },
        { 7, node->handle, false },
    };
    for (const auto& t : cases) {
        CModifyNodeFatherJgDlg r;
        r.m_iLookupKind = t.kind;
        CModifyNodeFatherJgDlgBehaviour b(r);
        CMemoryControls c;
        b.OnInitDialog(c);
        c.SetText("m_sHandle", FormatText("0X%X", t.handle));
        // Clears earlier messages, because an accepted handle is expected to leave the last
        // message empty.
        ui.ClearEvents();
        EXPECT_EQ(b.OnOK(c), t.found) << t.kind << " " << t.handle;
        EXPECT_EQ(ui.LastMessage(), CString(t.found ? "" : "没有找到指定的构件"));
    }
}

TEST_F(HandleDlgsTest, DatumPlaneLookupTurnsTheSymmetryOff)
{
    CModifyNodeFatherJgDlg r;
    r.m_iLookupKind = HANDLE_LOOKUP_DATUM_PLANE;
    r.m_sCaption = "修改依附基准面";
    CModifyNodeFatherJgDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_FALSE(c.IsEnabled("m_iSymmetry"));
    EXPECT_EQ(c.GetValue("m_iSymmetry"), 0);
    EXPECT_EQ(c.GetCaption(), CString("修改依附基准面"));
    // No handle was typed, and this kind accepts that.
    EXPECT_TRUE(b.OnOK(c));
    EXPECT_EQ(r.m_iSymmetry, 0);
}

TEST_F(HandleDlgsTest, EndNodesMustBeNodesOfTheTower)
{
    CModifyJgHandleDlg r;
    CModifyJgHandleDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetItems("m_iSymmetry").size(), 5u);
    // The list opens on index 4, the last of its five entries.
    EXPECT_EQ(c.GetValue("m_iSymmetry"), 4);
    const CString start = FormatText("%X", node->handle);
    const CString end = FormatText("%X", jg->handle); // an angle, not a node
    c.SetText("m_sStartHandle", start);
    c.SetText("m_sEndHandle", end);
    // The start names a real node, so the check gets as far as the end.
    EXPECT_FALSE(b.OnOK(c));
    EXPECT_EQ(ui.LastMessage(), CString("没有找到指定的末端节点"));
    EXPECT_EQ(c.GetText("m_sStartHandle"), start); // both texts stay as typed
    EXPECT_EQ(c.GetText("m_sEndHandle"), end);
    // Both handles are wrong now, since the end still names the angle. The start's message
    // appears, so the start is checked first.
    c.SetText("m_sStartHandle", "0");
    EXPECT_FALSE(b.OnOK(c));
    EXPECT_EQ(ui.LastMessage(), CString("没有找到指定的始端节点"));
    c.SetText("m_sStartHandle", start);
    // The same node at both ends is accepted, and the 0X prefix makes no difference to the lookup.
    c.SetText("m_sEndHandle", "0X" + start);
    EXPECT_TRUE(b.OnOK(c));
    EXPECT_EQ(r.m_hStartNode, node->handle);
    EXPECT_EQ(r.m_hEndNode, node->handle);
}

} // namespace
