// Part properties by type: the node sheet and the angle sheet filled, edited and written back, what
// follows their OK (mirror nodes, recalculated positions, combined angles, the part editor), the
// "数据更新失败" path, and the bent-angle, joint and composite-part dialogs.
#include "dialogs/props/jg_prop_sheet.h"
#include "dialogs/props/node_prop_sheet.h"
#include "dialogs/props/part_dialogs.h"
#include "dialogs/props/part_props.h"
#include "dialogs/props/props_text.h"

#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Unlike a plain counter, the list keeps the order of calls across all host methods, the part
// editor and the full refresh included, so the tests can state what follows a dialog step by step.
class NPropHost : public IPartPropHost {
public:
    std::vector<std::string> calls;
    CPart* edited = nullptr;
    void SetEntitySelected(uint32_t id, int32_t state) override
    {
        char text[32];
        // Upper-case hex without a prefix: handle 26 marked as selected gives "select1A:1". Sel
        // builds the expected entries with the same format.
        std::snprintf(text, sizeof text, "select%X:%d", id, state);
        calls.push_back(text);
    }
    void SetDocModified() override { calls.push_back("modified"); }
    void Invalidate() override { calls.push_back("invalidate"); }
    int32_t GetViewType() const override { return 1; }
    void SendToPartEditor(CPart* part) override
    {
        edited = part;
        calls.push_back("editor");
    }
    void RefreshDisplay() override { calls.push_back("refresh"); }
};

// The format must stay identical to the one in SetEntitySelected; a change in just one of them
// breaks every comparison of call lists that uses Sel.
std::string Sel(uint32_t h, int state)
{
    char text[32];
    std::snprintf(text, sizeof text, "select%X:%d", h, state);
    return text;
}

class PropSheetsTest : public testing::Test {
protected:
    // SetCurTower returns the tower it replaces. The call sits in the initializer of previous, and
    // members are built in declaration order, so tower must stay declared before previous to exist
    // when its address is handed over.
    PropSheetsTest() : previous(CTower::SetCurTower(&tower))
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    }
    // The destructor body runs before the members are destroyed, so the global current tower is
    // switched back while this one is still alive.
    ~PropSheetsTest() override
    {
        ui.Verify();
        CTower::SetCurTower(previous);
    }
    CNode* AddNode(double x, double y, double z)
    {
        CNode* n = tower.Node.Add(true);
        n->pos = f3dPoint(x, y, z);
        n->SetLayer("SZQ");
        return n;
    }
    // An angle along z from a to b, legs along x and y.
    template <class T = CJgPart> T* AddJg(CHandleList<T>& list, CNode* a, CNode* b)
    {
        // The list type decides which class is made, so the same helper builds plain angles and
        // combined ones. The end positions are copied from the nodes here; moving a node
        // afterwards does not move the angle by itself.
        T* jg = list.Add(true);
        jg->SetLayer("SZQ");
        jg->material = 'S';
        jg->startNode = a;
        jg->endNode = b;
        jg->startPos = a->pos;
        jg->endPos = b->pos;
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        return jg;
    }

    CTower tower;
    CTower* previous;
    CScriptedUI ui;
    NPropHost host;
};

// ---- node sheet ---------------------------------------------------------------------------------

TEST_F(PropSheetsTest, NodeSheetFillsFromTheNode)
{
    CNode* node = AddNode(1, 2, 3);
    node->nodeNo = 17;
    node->linkRec.segNo = 4;
    node->linkRec.jointHandle = 0x44;
    // The configuration word is a bit mask shown as numbers counted from 1. This one, 0x5, has
    // bits 0 and 2 set and reads "1,3"; the node's own word 0x15 adds bit 4 and reads "1,3,5".
    // They fill two different boxes, so the values must differ.
    node->linkRec.cfgWord = 0x5;
    node->cfgWord = 0x15;
    // A father handle other than zero is what makes the sheet call the node "子节点".
    node->fatherNodeHandle = 0x30;
    node->attachType = 5;
    node->attachScale = 0.25;
    node->attachOffset = -40;
    node->attachNode[0] = 0x21;
    node->mirXHandle = 0x2A;
    node->datumPlaneHandle = 0x3B;
    CNodePropSheet sheet(&host);
    sheet.InitNode(node);
    // Filling the sheet has one effect on the host: it marks the node as selected. Taking the mark
    // off is left to the end of the dialog.
    EXPECT_EQ(host.calls, (std::vector<std::string> { Sel(node->handle, 1) }));
    EXPECT_EQ(sheet.m_sHandle, HandleText(node->handle));
    EXPECT_EQ(sheet.m_nNodeNo, 17);
    EXPECT_EQ(sheet.m_nSegNo, 4);
    EXPECT_EQ(sheet.m_sLayer, CString("SZQ"));
    EXPECT_EQ(sheet.m_sFatherOrSon, CString("子节点"));
    EXPECT_EQ(sheet.m_sJoint, CString("接头:0X44"));
    // A zero handle is shown as "0X0", not as an empty text.
    EXPECT_EQ(sheet.m_sFoot, CString("塔脚:0X0"));
    EXPECT_EQ(sheet.m_sCfgNo, CString("1,3,5"));
    EXPECT_EQ(sheet.m_sGroupCfgNo, CString("1,3"));
    EXPECT_EQ(sheet.m_iAttachType, 5);
    EXPECT_DOUBLE_EQ(sheet.m_fAttachScale, 0.25);
    EXPECT_DOUBLE_EQ(sheet.m_fAttachOffset, -40);
    EXPECT_EQ(sheet.m_sAttachNode1, CString("0X21"));
    EXPECT_EQ(sheet.m_sAttachNode2, CString("0X0"));
    EXPECT_EQ(sheet.m_sMirX, CString("0X2A"));
    // The datum plane is shown without the "0X" prefix that the mirror and attach handles carry.
    EXPECT_EQ(sheet.m_sDatumPlane, CString("3B"));
    EXPECT_DOUBLE_EQ(sheet.m_fPosZ, 3);

    // Outside 0 to 11: no type selected. OK keeps the stored type (storing 12, as the sheet once
    // did, would lose the node's value for a type nobody chose).
    node->attachType = 40;
    // A sheet made without a host can be filled and applied as well, which lets the tests call
    // InitNode and ApplyNode with no dialog running.
    CNodePropSheet other;
    other.InitNode(node);
    EXPECT_EQ(other.m_iAttachType, 12);
    other.ApplyNode();
    EXPECT_EQ(node->attachType, 40);
    EXPECT_EQ(other.m_bModified, 0);
}

TEST_F(PropSheetsTest, NodeSheetModifiedFlagByWhatChanged)
{
    // Each row makes one kind of edit and states the resulting m_bModified. Position, attach type,
    // proportion, offset and datum plane set it; handles, layer and numbers are stored without
    // setting it. For coordinates a difference up to the 1e-9 tolerance counts as no change, so
    // 5e-10 leaves the flag at 0 and 2e-9 sets it.
    struct Case {
        const char* what;
        std::function<void(CNodePropSheet&)> edit;
        int modified;
    } cases[] = {
        { "nothing", [](CNodePropSheet&) {}, 0 },
        { "x within 1e-9", [](CNodePropSheet& s) { s.m_fPosX += 5e-10; }, 0 },
        { "y beyond 1e-9", [](CNodePropSheet& s) { s.m_fPosY += 2e-9; }, 1 },
        { "z", [](CNodePropSheet& s) { s.m_fPosZ = 800; }, 1 },
        { "attach type", [](CNodePropSheet& s) { s.m_iAttachType = 7; }, 1 },
        { "proportion", [](CNodePropSheet& s) { s.m_fAttachScale = 0.5000001; }, 1 },
        { "offset", [](CNodePropSheet& s) { s.m_fAttachOffset = 1; }, 1 },
        { "datum plane", [](CNodePropSheet& s) { s.m_sDatumPlane = "4C"; }, 1 },
        { "attach handles only",
            [](CNodePropSheet& s) {
                // The three spellings are all accepted as handles: with "0X", with "0x" and with
                // bare digits.
                s.m_sAttachNode1 = "0X55";
                s.m_sAttachJg2 = "66";
                s.m_sFatherJg = "0x77";
            },
            0 },
        { "layer, numbers, coefficient",
            [](CNodePropSheet& s) {
                s.m_sLayer = "HXP";
                s.m_nNodeNo = 9;
                s.m_nStatMatCoef = 3;
                s.m_nSegNo = 6;
            },
            0 },
    };
    for (const Case& c : cases) {
        // A fresh node for each row, because ApplyNode writes into it and one row's edit would
        // otherwise be the next one's starting value.
        CNode* node = AddNode(10, 20, 30);
        node->attachType = 5;
        node->attachScale = 0.5;
        CNodePropSheet sheet;
        sheet.InitNode(node);
        c.edit(sheet);
        sheet.ApplyNode();
        EXPECT_EQ(sheet.m_bModified, c.modified) << c.what;
    }
    // The written values.
    CNode* node = AddNode(0, 0, 0);
    CNodePropSheet sheet;
    sheet.InitNode(node);
    sheet.m_sAttachNode1 = "0X55";
    sheet.m_sAttachJg2 = "not a handle"; // keeps what the node had
    sheet.m_sFatherJg = "0x77";
    sheet.m_sLayer = "HXPQ"; // four letters: refused, the old code stays
    sheet.m_nSegNo = 6;
    sheet.m_nStatMatCoef = 3;
    sheet.m_sDatumPlane = "4C";
    // Changed after the sheet was filled and before it is applied: the unreadable text must leave
    // the node's present value 0x99 alone, not put back what the sheet read at the start.
    node->attachJg[1] = 0x99;
    sheet.ApplyNode();
    EXPECT_EQ(node->attachNode[0], 0x55u);
    EXPECT_EQ(node->attachJg[1], 0x99u);
    EXPECT_EQ(node->fatherJgHandle, 0x77u);
    EXPECT_STREQ(node->layer, "SZQ");
    EXPECT_EQ(node->linkRec.segNo, 6);
    EXPECT_EQ(node->statMatCoef, 3);
    EXPECT_EQ(node->datumPlaneHandle, 0x4Cu);
}

// The script moves the node to x = 99 in the sheet and then cancels. The call still returns true,
// so its result says that the part was handled, not that something changed.
TEST_F(PropSheetsTest, CancelledNodeSheetOnlyTakesTheMarkOff)
{
    CNode* node = AddNode(0, 0, 0);
    ui.AnswerDialogAs<CNodePropSheet>("CNodePropSheet", IDCANCEL, [](CNodePropSheet& s) { s.m_fPosX = 99; });
    EXPECT_TRUE(ShowPartProperty(host, tower, node));
    EXPECT_DOUBLE_EQ(node->pos.x, 0);
    EXPECT_EQ(host.calls, (std::vector<std::string> { Sel(node->handle, 1), Sel(node->handle, 0) }));
}

TEST_F(PropSheetsTest, OffsetSignChangeReachesMirrorsBeforeTheyCopy)
{
    CNode* node = AddNode(100, 200, 0);
    // Node and mirror start with the same offset of +200, and the mirror relation is set on both
    // sides: the mirror names its father, the node names the mirror.
    node->attachType = NODE_ATTACH_OFFSET;
    node->attachOffset = 200;
    CNode* mir = AddNode(100, -200, 0);
    mir->attachType = NODE_ATTACH_OFFSET;
    mir->attachOffset = 200;
    mir->fatherNodeHandle = node->handle;
    node->mirXHandle = mir->handle;
    ui.AnswerDialogAs<CNodePropSheet>(
        "CNodePropSheet", IDOK, [](CNodePropSheet& s) { s.m_fAttachOffset = -200; });
    ShowPartProperty(host, tower, node);
    EXPECT_DOUBLE_EQ(node->attachOffset, -200);
    // Option 2 turned the mirror to -200 first; option 1 then kept its sign relation. Copying
    // alone would have left it at +200.
    EXPECT_DOUBLE_EQ(mir->attachOffset, -200);
    // After OK the mark is taken off twice, where Cancel does it once. The changed offset asks for
    // "refresh"; an edit that leaves the modified flag at 0 ends in "invalidate" instead.
    EXPECT_EQ(host.calls,
        (std::vector<std::string> { Sel(node->handle, 1), Sel(node->handle, 0), Sel(node->handle, 0), "refresh",
            "modified" }));

    // Same sign: only option 1, which keeps the mirror's own sign.
    ui.AnswerDialogAs<CNodePropSheet>(
        "CNodePropSheet", IDOK, [](CNodePropSheet& s) { s.m_fAttachOffset = -150; });
    // Both nodes stand at -200 by now, so the new -150 involves no change of sign and the mirror
    // follows with its sign kept.
    ShowPartProperty(host, tower, node);
    EXPECT_DOUBLE_EQ(mir->attachOffset, -150);
}

TEST_F(PropSheetsTest, MovedNodeRecalculatesTheTower)
{
    CNode* a = AddNode(0, 0, 0);
    CNode* b = AddNode(0, 0, 1000);
    CJgPart* jg = AddJg(tower.Jg, a, b);
    CNode* c = AddNode(0, 0, 500);
    // Attached halfway between a and b, this node gets its position from theirs: after a moves to
    // z = 200 it must land at 200 + 0.5 * (1000 - 200) = 600.
    c->attachType = NODE_ATTACH_SCALE;
    c->attachScale = 0.5;
    c->attachNode[0] = a->handle;
    c->attachNode[1] = b->handle;
    c->attachJg[0] = jg->handle;
    c->fatherJgHandle = jg->handle;
    // Cleared so that the flag found after the dialog can only come from the recalculation.
    jg->isModified = 0;
    ui.AnswerDialogAs<CNodePropSheet>("CNodePropSheet", IDOK, [](CNodePropSheet& s) { s.m_fPosZ = 200; });
    ShowPartProperty(host, tower, a);
    EXPECT_DOUBLE_EQ(a->pos.z, 200);
    EXPECT_DOUBLE_EQ(c->pos.z, 600); // halfway again
    EXPECT_EQ(jg->isModified, 1); // the angle ending at the node went through its position design
    EXPECT_EQ(host.calls.back(), "modified");
    EXPECT_EQ(host.calls[host.calls.size() - 2], "refresh");

    // Only the layer: no recalculation, but the document still needs saving.
    host.calls.clear();
    ui.AnswerDialogAs<CNodePropSheet>("CNodePropSheet", IDOK, [](CNodePropSheet& s) { s.m_sLayer = "HZQ"; });
    ShowPartProperty(host, tower, a);
    EXPECT_STREQ(a->layer, "HZQ");
    EXPECT_EQ(host.calls, (std::vector<std::string> { Sel(a->handle, 1), Sel(a->handle, 0), Sel(a->handle, 0),
                              "invalidate", "modified" }));
}

TEST_F(PropSheetsTest, BrokenAttachChainIsReportedAndTheRestRecalculated)
{
    CNode* a = AddNode(0, 0, 0);
    CNode* b = AddNode(0, 0, 1000);
    CJgPart* jg = AddJg(tower.Jg, a, b);
    // Added before the intact node c, which is attached in the same way; the failure on this one
    // must not keep c from being recalculated.
    CNode* lost = AddNode(5, 5, 5);
    lost->attachType = NODE_ATTACH_SCALE;
    lost->attachNode[0] = 0x7FFF; // names no node
    lost->attachNode[1] = b->handle;
    lost->fatherJgHandle = jg->handle;
    CNode* c = AddNode(0, 0, 500);
    c->attachType = NODE_ATTACH_SCALE;
    c->attachScale = 0.5;
    c->attachNode[0] = a->handle;
    c->attachNode[1] = b->handle;
    c->fatherJgHandle = jg->handle;
    ui.AnswerDialogAs<CNodePropSheet>("CNodePropSheet", IDOK, [](CNodePropSheet& s) { s.m_fPosZ = 200; });
    ShowPartProperty(host, tower, a);
    // Only the presence of a message is required, not its text or number.
    EXPECT_FALSE(ui.Messages().empty());
    EXPECT_DOUBLE_EQ(c->pos.z, 600);
    EXPECT_EQ(host.calls.back(), "modified");
}

// ---- angle sheet --------------------------------------------------------------------------------

TEST_F(PropSheetsTest, AngleSheetRoundTrip)
{
    CNode* a = AddNode(0, 0, 0);
    CNode* b = AddNode(0, 0, 1000);
    CJgPart* jg = AddJg(tower.Jg, a, b);
    jg->cfgWord = 0x15;
    jg->fatherJgHandle = 0x40;
    // Differs from the 20 that the other end keeps, so the sheet cannot pass by reading the wrong
    // link.
    jg->startLink.lsDiameter = 16;
    std::strcpy(jg->partNo, "101");
    // The callback plays the user: its expectations check how the sheet was filled, its
    // assignments are the typing, and IDOK then writes them to the angle.
    ui.AnswerDialogAs<CJgPropSheet>("CJgPropSheet", IDOK, [&](CJgPropSheet& s) {
        EXPECT_EQ(s.m_sJgGuiGe, CString("100X10"));
        EXPECT_EQ(s.m_iMaterial, 0);
        EXPECT_EQ(s.m_sHandle, HandleText(jg->handle));
        EXPECT_EQ(s.m_sFatherOrSon, CString("子角钢"));
        EXPECT_EQ(s.m_sCfgNo, CString("1,3,5"));
        EXPECT_EQ(s.m_sStartNode, HandleText(a->handle));
        EXPECT_EQ(s.m_sStartLsGuiGe, CString("16"));
        // The two leg normals set by AddJg are perpendicular, hence 90; the text carries one
        // decimal, and this angle lies in the range without special treatment.
        EXPECT_EQ(s.m_sWingAngle, CString("90.0"));
        EXPECT_EQ(s.m_sWingAngleTreatment, CString("无特殊处理"));
        EXPECT_EQ(s.m_bGroupJg, 0);
        EXPECT_EQ(s.m_sPartNo, CString("101"));
        EXPECT_DOUBLE_EQ(s.m_fLength, 1000);
        s.m_sJgGuiGe = "90X7";
        s.m_iMaterial = 1;
        s.m_sPartNo = "长编号一二三四五六"; // nine characters: eight are kept
        s.m_sNotes = "备注";
        s.m_sLayer = "HXQ";
        s.m_fStartOddment = 15;
        s.m_fEndOddment = -5;
        s.m_endPos = f3dPoint(0, 0, 1200);
        s.m_sStartLsGuiGe = "24";
        s.m_nStartLsCount = 4;
        s.m_sEndLsGuiGe = "M?"; // no number: the diameter stays
        s.m_iFlatPos = 1;
        s.m_fFlatLength = 80;
        s.m_bVirtual = 1;
        s.m_nSegNo = 3;
        s.m_bSendToPartEditor = 1;
    });
    ShowPartProperty(host, tower, jg);
    EXPECT_DOUBLE_EQ(jg->GetWidth(), 90);
    EXPECT_DOUBLE_EQ(jg->GetThick(), 7);
    EXPECT_EQ(jg->material, 'H');
    // The number box takes 8 code page 936 bytes: four Chinese characters.
    EXPECT_STREQ(jg->partNo, "长编号一");
    EXPECT_STREQ(jg->Notes(), "备注");
    EXPECT_STREQ(jg->layer, "HXQ");
    EXPECT_DOUBLE_EQ(jg->startOddment, 15);
    EXPECT_DOUBLE_EQ(jg->endOddment, -5);
    EXPECT_DOUBLE_EQ(jg->endPos.z, 1200); // no position design at these nodes: the typed point stands
    EXPECT_EQ(jg->startLink.lsDiameter, 24);
    EXPECT_EQ(jg->startLink.lsCount, 4);
    // 20 is the diameter this end had before the dialog: a text without a number is skipped while
    // the rest of the sheet is still applied.
    EXPECT_EQ(jg->endLink.lsDiameter, 20);
    EXPECT_EQ(jg->flatPos, 1);
    EXPECT_DOUBLE_EQ(jg->flatLength, 80);
    EXPECT_EQ(jg->isVirtual, 1);
    EXPECT_EQ(jg->segNo, 3);
    EXPECT_EQ(host.edited, jg);
    // The order matters to the host: the document is marked modified before the part goes to the
    // editor, and the final unmarking and redraw come after both.
    EXPECT_EQ(host.calls,
        (std::vector<std::string> { Sel(jg->handle, 1), Sel(jg->handle, 0), "modified", "editor", Sel(jg->handle, 0),
            "invalidate" }));
}

TEST_F(PropSheetsTest, WingAngleTreatmentThresholds)
{
    EXPECT_STREQ(WingAngleTreatment(92.0), "无特殊处理");
    EXPECT_STREQ(WingAngleTreatment(92.05), "开角处理");
    EXPECT_STREQ(WingAngleTreatment(87.95), "合角处理");
    EXPECT_STREQ(WingAngleTreatment(88.0), "无特殊处理");
}

TEST_F(PropSheetsTest, FailedPositionDesignShowsDataUpdateFailed)
{
    CNode* a = AddNode(0, 0, 0);
    CNode* b = AddNode(0, 0, 1000);
    CJgPart* jg = AddJg(tower.Jg, a, b);
    // Both ends designed from the nodes' father angle.
    a->fatherJgHandle = jg->handle;
    b->fatherJgHandle = jg->handle;
    ui.AnswerDialogAs<CJgPropSheet>("CJgPropSheet", IDOK, [](CJgPropSheet& s) {
        // The failure has to come from the size: width 77 can be typed and stored, but the
        // position design of the ends finds no gauge for it.
        s.m_sJgGuiGe = "77X7"; // no gauge row for width 77
        s.m_fStartOddment = 12;
        s.m_sPartNo = "A1";
        s.m_iMaterial = 1; // after the failure: not applied
        s.m_sNotes = "later";
        s.m_nStartLsCount = 9;
    });
    ShowPartProperty(host, tower, jg);
    const CString text = "77X7规格的角钢在准距库中找不到,位置计算失败!";
    // The gauge message comes twice because both ends are designed from an angle of this width;
    // the sheet then adds its own message once.
    EXPECT_EQ(ui.Messages(), (std::vector<CString> { text, text, "数据更新失败" }));
    // OK writes in a fixed order with the position design in the middle. Size, oddment and part
    // number are stored before it and stay although it failed; material, notes and bolt count come
    // after it and keep their old values. Moving a field across that point changes what a failed
    // update leaves behind.
    EXPECT_DOUBLE_EQ(jg->GetWidth(), 77);
    EXPECT_DOUBLE_EQ(jg->startOddment, 12);
    EXPECT_STREQ(jg->partNo, "A1");
    EXPECT_EQ(jg->material, 'S');
    EXPECT_STREQ(jg->Notes(), "");
    EXPECT_EQ(jg->startLink.lsCount, 2);
    // The caller goes on: the document is marked modified.
    EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "modified"), host.calls.end());
}

TEST_F(PropSheetsTest, CombinedAngleGapAndSubAngleMark)
{
    CNode* a = AddNode(0, 0, 0);
    CNode* b = AddNode(0, 0, 1000);
    CGroupJgPart* group = AddJg(tower.GroupJg, a, b);
    group->groupStyle = GROUP_JG_T;
    // AppendSonJg returns the number of sub-angles. The checks below need both of them, so the
    // test stops here if they were not made.
    ASSERT_EQ(group->AppendSonJg(), 2);
    ui.AnswerDialogAs<CJgPropSheet>("CJgPropSheet", IDOK, [](CJgPropSheet& s) {
        EXPECT_EQ(s.m_bGroupJg, 1);
        EXPECT_DOUBLE_EQ(s.m_fGroupJgSpace, 12);
        s.m_fGroupJgSpace = 20;
        s.m_sJgGuiGe = "90X7";
    });
    ShowPartProperty(host, tower, group);
    EXPECT_DOUBLE_EQ(group->jgSpace, 20);
    // The sub-angles follow: the size, and ridge lines half the gap off along the Y leg.
    for (int slot = 1; slot <= 2; ++slot) {
        // Slots are counted from 1, not from 0.
        CJgPart* son = group->SonJg(slot);
        ASSERT_NE(son, nullptr);
        EXPECT_DOUBLE_EQ(son->GetWidth(), 90);
        f3dPoint d = son->startPos - group->startPos;
        // Half the gap of 20 is 10, measured between the start points of the sub-angle and the
        // combined angle whatever the direction.
        EXPECT_NEAR(std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z), 10, 1e-9) << slot;
    }
    // A gap beyond the page's limits keeps the one in force.
    ui.AnswerDialogAs<CJgPropSheet>("CJgPropSheet", IDOK, [](CJgPropSheet& s) { s.m_fGroupJgSpace = 2500; });
    ShowPartProperty(host, tower, group);
    EXPECT_DOUBLE_EQ(group->jgSpace, 20);

    // A sub-angle: its combined angle loses the mark.
    CJgPart* son = AddJg(tower.Jg, a, b);
    // The flag and the handle together make this plain angle a sub-angle. The sheet treats it as
    // an ordinary angle, so m_bGroupJg is 0 for it.
    son->classFlags |= JG_CLASS_SON;
    son->groupJgHandle = group->handle;
    host.calls.clear();
    ui.AnswerDialogAs<CJgPropSheet>("CJgPropSheet", IDCANCEL, [](CJgPropSheet& s) { EXPECT_EQ(s.m_bGroupJg, 0); });
    ShowPartProperty(host, tower, son);
    // The mark is set on the sub-angle but taken off its combined angle, so the two entries carry
    // different handles. Cancel adds no "modified" for an angle.
    EXPECT_EQ(host.calls,
        (std::vector<std::string> { Sel(son->handle, 1), Sel(group->handle, 0), "invalidate" }));
}

// ---- bent angle, joint, composite part ----------------------------------------------------------

class PartDialogsTest : public PropSheetsTest {
protected:
    // Builds a chain in which each segment starts at the node where the previous one ended. Bends
    // are the joints between segments, so n segments give n - 1 bends.
    CHuoQuJgPart* AddBent(int segments)
    {
        CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
        bent->cfgWord = 0x3;
        std::strcpy(bent->partNo, "HQ1");
        CNode* prev = AddNode(0, 0, 0);
        for (int i = 0; i < segments; ++i) {
            CNode* next = AddNode(0, i + 1.0, 1000.0 * (i + 1));
            CJgPart* seg = AddJg(tower.Jg, prev, next);
            seg->classFlags |= JG_CLASS_SEGMENT;
            seg->bentJgHandle = bent->handle;
            // Segment numbers 10, 11, 12 and radii 100, 200, 300 differ along the chain, so a
            // value shown in a dialog tells which segment it was read from.
            seg->segNo = 10 + i;
            seg->bendRadius = 100.0 * (i + 1);
            // The bent angle's list holds pointers to segments that live in the tower's angle
            // list, which is why GetByIndex has to be dereferenced to get the segment itself.
            bent->segList.Append(seg);
            prev = next;
        }
        return bent;
    }
};

TEST_F(PartDialogsTest, BentAngleDialogWalksTheBends)
{
    CHuoQuJgPart* bent = AddBent(3);
    CJgPart* s0 = *bent->segList.GetByIndex(0);
    CJgPart* s1 = *bent->segList.GetByIndex(1);
    CJgPart* s2 = *bent->segList.GetByIndex(2);
    ui.AnswerDialogAs<CHuoQuJgDlg>("CHuoQuJgDlg", IDCANCEL, [&](CHuoQuJgDlg& d) {
        EXPECT_EQ(d.m_bNextBendEnabled, 1);
        EXPECT_EQ(d.m_sStartJg, FormatText("始端角钢:0X%X", s0->handle));
        EXPECT_DOUBLE_EQ(d.m_fHuoQuR, 100);
        EXPECT_EQ(d.m_nSegNo, 10);
        EXPECT_EQ(d.m_sCfgNo, CString("1,2"));
        // Moving on reloads the bend fields: the bend now joins s1 and s2, so the end label names
        // s2 while the radius is that of s1.
        d.OnNextBend();
        EXPECT_EQ(d.m_bNextBendEnabled, 0);
        EXPECT_EQ(d.m_sEndJg, FormatText("终端角钢:0X%X", s2->handle));
        EXPECT_DOUBLE_EQ(d.m_fHuoQuR, 200);
        d.m_fHuoQuR = 250; // typed: stored at once
        // No widget is there to send the change, so the test calls the handler itself; it is this
        // call, not the assignment, that stores the radius.
        d.OnBendRadiusChanged();
        d.OnFirstBend();
        EXPECT_EQ(d.m_bNextBendEnabled, 1);
    });
    ShowPartProperty(host, tower, bent);
    EXPECT_DOUBLE_EQ(s1->bendRadius, 250); // Cancel keeps the radius already typed
    EXPECT_EQ(s1->segNo, 11); // nothing else applied
    // Only unmarking and a redraw are recorded, although the radius was stored.
    EXPECT_EQ(host.calls, (std::vector<std::string> { Sel(bent->handle, 0), "invalidate" }));

    ui.AnswerDialogAs<CHuoQuJgDlg>("CHuoQuJgDlg", IDOK, [](CHuoQuJgDlg& d) { d.m_nStatMatNo = 7; });
    ShowPartProperty(host, tower, bent);
    for (CJgPart* seg : bent->segList) {
        // OK spreads one set of values over the whole chain: the box was filled with the first
        // segment's 10, and the 11 and 12 of the others are overwritten with it.
        EXPECT_EQ(seg->segNo, 10); // the first segment's number
        EXPECT_EQ(seg->statMatNo, 7);
        EXPECT_EQ(seg->cfgWord, 0x3u);
    }
}

TEST_F(PartDialogsTest, FourSegmentsReachTheLastBendInTwoPresses)
{
    CHuoQuJgPart* bent = AddBent(4);
    CHuoQuJgDlg d;
    // The dialog takes its bent angle from this member, so it must be set before OnInitDialog
    // fills the fields.
    d.m_pHuoQuJg = bent;
    d.OnInitDialog();
    EXPECT_EQ(d.m_bNextBendEnabled, 1);
    d.OnNextBend();
    EXPECT_EQ(d.m_bNextBendEnabled, 1);
    d.OnNextBend();
    EXPECT_EQ(d.m_bNextBendEnabled, 0);
    // Four segments have three bends, numbered 0 to 2, so two presses from bend 0 reach the last
    // one. A further call must change nothing, even when the handler is reached without the
    // button.
    EXPECT_EQ(d.m_iCurBend, 2);
    d.OnNextBend(); // disabled: stays
    EXPECT_EQ(d.m_iCurBend, 2);
    CHuoQuJgDlg two;
    two.m_pHuoQuJg = AddBent(2);
    two.OnInitDialog();
    // Two segments have a single bend, which is both first and last: the button is disabled from
    // the start.
    EXPECT_EQ(two.m_bNextBendEnabled, 0);
}

TEST_F(PartDialogsTest, JointDialogAppliesMembershipAndSegment)
{
    CNode* node = AddNode(0, 0, 0);
    CJoint* joint = tower.Joint.Add(true);
    // Bits 0 and 3 are set, shown as "1,4"; OK copies the same word to the joint's parts.
    joint->cfgWord = 0x9;
    joint->jointStyle = 1;
    joint->baseNodeHandle = node->handle;
    CJgPart* jg = joint->AppendJg('A');
    std::strcpy(jg->partNo, "J1");
    CPlankPart* plate = joint->AppendPlank('E');
    std::strcpy(plate->partNo, "P1");
    joint->AppendJgHandle(0x7FFF, 'B'); // names no part: left out
    CNodeLinkRec* rec = node->AppendModuleRec(2);
    // The joint stores no segment number in this test: the dialog finds it through the base node,
    // in the record whose joint handle names this joint. That is where the 7 comes from.
    rec->jointHandle = joint->handle;
    rec->segNo = 7;
    ui.AnswerDialogAs<CJointDlg>("CJointDlg", IDCANCEL, [&](CJointDlg& d) {
        ASSERT_EQ(d.m_arrPart.size(), 2u);
        EXPECT_EQ(d.m_nSegNo, 7);
        EXPECT_EQ(d.m_iJointStyle, 1);
        EXPECT_EQ(d.m_sCfgNo, CString("1,4"));
        EXPECT_EQ(d.m_sKey, CString("标识符:A"));
        EXPECT_EQ(d.m_sJgPartNo, CString("J1"));
        EXPECT_EQ(d.m_sJgGuiGe, CString("L100X10"));
        d.m_sJgPartNo = "J2";
        // Edits of a part number or material go through a handler that writes to the current part
        // at once, so they must be made while the right row is selected.
        d.OnJgPartNoChanged();
        d.m_iCurPart = 1;
        // Setting m_iCurPart alone is not enough; OnSelectPart loads the chosen part's fields and
        // switches the angle boxes off for a plate.
        d.OnSelectPart();
        EXPECT_EQ(d.m_bJgEditable, 0);
        EXPECT_EQ(d.m_sPlankPartNo, CString("P1"));
        d.m_iPlankMaterial = 1;
        d.OnPlankMaterialChanged();
    });
    EXPECT_TRUE(ShowPartProperty(host, tower, joint));
    EXPECT_STREQ(jg->partNo, "J2"); // immediate edits stay after Cancel
    EXPECT_EQ(plate->material, 'H');
    // The segment number belongs to the values written only on OK, so the 7 shown in the dialog
    // must not have reached the angle.
    EXPECT_NE(jg->segNo, 7);

    ui.AnswerDialogAs<CJointDlg>("CJointDlg", IDOK, [](CJointDlg& d) { d.m_nSegNo = 8; });
    ShowPartProperty(host, tower, joint);
    // OK hands the joint's segment number and configuration word to its angles and plates alike.
    EXPECT_EQ(jg->segNo, 8);
    EXPECT_EQ(plate->segNo, 8);
    EXPECT_EQ(jg->cfgWord, 0x9u);
    EXPECT_EQ(plate->cfgWord, 0x9u);

    // A node whose member groups do not name the joint: segment number 0.
    rec->jointHandle = 0;
    CJointDlg d;
    d.m_pJoint = joint;
    d.OnInitDialog();
    EXPECT_EQ(d.m_nSegNo, 0);
}

TEST_F(PartDialogsTest, CompositePartOpensTheChosenSegment)
{
    CFootPlank* foot = tower.Foot.Add(true);
    CPlankPart* p1 = foot->AppendPlank();
    CPlankPart* p2 = foot->AppendPlank();
    // The blanks are there to be trimmed: the row shows "F2", while the part's own text has them.
    std::strcpy(p2->partNo, " F2 ");
    ui.AnswerDialogAs<CGroupPartDlg>("CGroupPartDlg", IDOK, [&](CGroupPartDlg& d) {
        ASSERT_EQ(d.m_arrRow.size(), 2u);
        EXPECT_EQ(d.m_arrRow[0].handle, HandleText(p1->handle));
        EXPECT_EQ(d.m_arrRow[1].partNo, CString("F2"));
        EXPECT_EQ(d.m_arrRow[1].kind, CString("板"));
        EXPECT_FALSE(d.OnSegProp()); // no row selected: the button does nothing
        d.m_iSelRow = 1;
        // True means a row was chosen and its part is to be opened; the answer queued below for
        // the plate dialog belongs to that.
        EXPECT_TRUE(d.OnSegProp());
    });
    ui.AnswerDialog("CLinkPropDlg", IDCANCEL);
    // A cancelled plate dialog still marks its plate as modified, so this cleared flag shows that
    // the second row's plate was the one opened.
    p2->isModified = 0;
    ShowPartProperty(host, tower, foot);
    EXPECT_EQ(p2->isModified, 1);

    // OK without "分段属性" opens nothing.
    ui.AnswerDialog("CGroupPartDlg", IDOK);
    ShowPartProperty(host, tower, foot);

    // A joint's rows: angles, then plates.
    CJoint* joint = tower.Joint.Add(true);
    joint->AppendJg('A');
    joint->AppendPlank('E');
    CGroupPartDlg d;
    d.m_pPart = joint;
    d.OnInitDialog();
    ASSERT_EQ(d.m_arrRow.size(), 2u);
    EXPECT_EQ(d.m_arrRow[0].kind, CString("角钢"));
    EXPECT_EQ(d.m_arrRow[1].kind, CString("钢板"));
    CGroupPartDlg empty;
    // No part is assigned here: filling the dialog must cope with that and give an empty list.
    empty.OnInitDialog();
    EXPECT_TRUE(empty.m_arrRow.empty());
}

// ---- text helpers -------------------------------------------------------------------------------

TEST(PropsText, HandleTexts)
{
    struct Case {
        const char* text;
        bool ok;
        uint32_t value;
    } cases[] = {
        { "0X2A", true, 0x2A }, { "0x2a", true, 0x2A }, { " 3B ", true, 0x3B }, { "FFFFFFFF", true, 0xFFFFFFFF },
        { "", false, 0 }, { "0X", false, 0 }, { "12G", false, 0 }, { "123456789", false, 0 }, { "-1", false, 0 },
    };
    for (const Case& c : cases) {
        // 7 stands for a caller's earlier value: a refused text must leave it untouched, so
        // callers can parse straight into a field they want to keep. Eight hex digits are the most
        // accepted, blanks around the text are ignored, and a lone prefix is no handle.
        uint32_t v = 7;
        EXPECT_EQ(ParseHandleText(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : 7u) << c.text;
    }
    // Widths count code page 936 bytes (two a Chinese character) and cut between characters; the
    // field's own room counts UTF-8 bytes (three a Chinese character).
    char field[8];
    // The terminator takes one of the 8 bytes. Two characters need 6 in UTF-8 and a third would
    // need 9, so the field's room decides here before the width does.
    CopyTextField(field, sizeof field, "编号一二", 8); // 8 bytes in code page 936, but 7 of room: two fit
    EXPECT_STREQ(field, "编号");
    // Here the width of 3 decides, although the field has room for 7 letters.
    CopyTextField(field, sizeof field, "ABCDEFGHIJ", 3);
    EXPECT_STREQ(field, "ABC");
    char wide[64];
    CopyTextField(wide, sizeof wide, "A一二三四五", 8); // "A一二三" is 7 bytes; "四" would make 9
    EXPECT_STREQ(wide, "A一二三");
    EXPECT_EQ(LeftBytes("一二三", 4), CString("一二"));
    // Five bytes would cut the third character in half, so the result is the same as for four.
    EXPECT_EQ(LeftBytes("一二三", 5), CString("一二"));
}

} // namespace
