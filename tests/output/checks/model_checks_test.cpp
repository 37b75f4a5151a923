// The check menu's checks on small towers: the exact report lines, the clean-run messages, the
// repairs of the bolt count, the node merge and the angle length limit.
#include "numbering/numbering_fixture.h"

#include "dialogs/props/ls_design_dlgs.h"
#include "model/base/client_mode.h"
#include "model/parts/plate/plankpart_profile.h"
#include "model/settings/syspara.h"
#include "output/checks/model_checks.h"
#include "platform/paths.h"
#include "platform/textfile.h"

#include <limits>
#include <functional>

using namespace numberingtest;

namespace {

// Runs the check menu's functions on a small tower built in memory and compares their return
// counts, report texts, messages and selected handles with exact expectations. A test adds nodes,
// angles, plates and bolts to tower, links bolts through lsRefList, and calls the check with tower
// and context. The results then come back by three routes: the report read by name, the events
// recorded in ui, and the handles in selected. Answers to dialogs and inputs have to be queued in
// ui before the check that asks for them. Checks that repair or merge change the tower itself, so
// later runs in the same test see the changed model.
class ModelChecksTest : public NumberingFixture {
protected:
    // The bolt belongs to the tower only: no part refers to it until the test appends it to a
    // part's lsRefList. It points along +Z, so a test that needs it through an angle's leg has to
    // set workNorm itself.
    CLsPart* AddBolt(const f3dPoint& pos, int d = 20, double len = 60)
    {
        CLsPart* ls = tower.Ls.Add(true);
        ls->diameter = d;
        ls->validLen = len;
        ls->basePos = pos;
        ls->workNorm = f3dPoint(0, 0, 1);
        return ls;
    }
    void TearDown() override { sys = savedSys; }
    // Copied while the fixture is constructed, before the test body runs, so TearDown can put back
    // the shared sys that a test such as ShowingAndHidingAllHoles changes.
    CSysPara savedSys = sys;
};

TEST_F(ModelChecksTest, LayerNames)
{
    CNode* bad = AddNode(0, 0, 0, "TPA");
    AddNode(0, 0, 0, "SP1");
    CJgPart* lower = AddJg(1, 1000, 0, 0, "tz1");
    CJgPart* wrong = AddJg(1, 1000, 0, 0, "TQZ");
    CJgPart* shortJg = AddJg(1, 1000, 0, 0, "XXX");
    // This flag is what sets the angle apart from the one on TQZ: the report has no line for XXX,
    // and the count stays at 2.
    shortJg->classFlags = JG_CLASS_SHORT;
    // Gives LPT to the whole node list except bad, the node added as SP1 included, so TPA is the
    // one node layer left to report.
    for (CNode& node : tower.Node) {
        if (&node != bad)
            node.SetLayer("LPT");
    }
    EXPECT_EQ(OnLayerCheck(tower, context), 2);
    EXPECT_EQ(Report(kLayerCheckReportName),
              FormatText("节点0X%X图层名\"TPA\"不合法\n角钢0X%X图层名\"TQZ\"不合法\n", bad->handle, wrong->handle).Str());
    EXPECT_STREQ(lower->layer, "TZ1"); // read, and left upper-cased
    EXPECT_EQ(ui.EventsOf(UIEvent::report).size(), 1u);

    tower.Node.DeleteByHandle(bad->handle);
    wrong->SetLayer("SH2");
    ui.ClearEvents();
    EXPECT_EQ(OnLayerCheck(tower, context), 0);
    EXPECT_EQ(ui.LastMessage(), "通过构件层名合法性检测!");
    EXPECT_EQ(Report(kLayerCheckReportName), ""); // the empty report stays
}

TEST_F(ModelChecksTest, AngleSizeList)
{
    CJgPart* a = AddJg(1, 1000, 0, 0, "SZ1", 63);
    CJgPart* b = AddJg(1, 1000, 0, 0, "SZ1", 50);
    CJgPart* c = AddJg(1, 1000, 0, 0, "SZ1", 63);
    CJgPart* g = AddJg(1, 1000, 0, 0, "SZ1", 63);
    // A split angle still counts: it is marked in the list, yet the subtotal of its group is 2.
    c->classFlags = JG_CLASS_SPLIT;
    g->material = 'G';
    // Four angles make three groups, by material and size together. Material orders the groups
    // before width does: the Q390 63X5 stands ahead of the Q235 50X5, which stands ahead of the
    // Q235 63X5.
    EXPECT_EQ(OnOutputJgGuiGeList(tower, context), 3);
    EXPECT_EQ(Report(kJgGuiGeReportName),
              FormatText("   1#Q390L 63X 5 :0X%X;\n     小计:1根.\n"
                         "   2#Q235L 50X 5 :0X%X;\n     小计:1根.\n"
                         "   3#Q235L 63X 5 :0X%X,0X%X(被拆分);\n     小计:2根.\n",
                         g->handle, b->handle, a->handle, c->handle)
                  .Str());
    // Opened whatever it holds.
    tower.Jg.Empty();
    ui.ClearEvents();
    EXPECT_EQ(OnOutputJgGuiGeList(tower, context), 0);
    EXPECT_EQ(ui.EventsOf(UIEvent::report).size(), 1u);
}

TEST_F(ModelChecksTest, BoltCountsAreRepairedAndListed)
{
    CJgPart* a = AddJg(1, 1000);
    CJgPart* b = AddJg(1, 1000, 300);
    CPlankPart* plate = AddPlate(1, 100, 100);
    CLsPart* three = AddBolt(f3dPoint(1, 2, 3), 20, 60);
    // No part refers to this bolt, so its count is 0 and its line also gives direction and
    // position, there being no related handles to find it by.
    CLsPart* lone = AddBolt(f3dPoint(0, 0, 0), 16, 45);
    plate->lsRefList->Append(three, 1);
    a->lsRefList->Append(three, 1);
    b->lsRefList->Append(three, 1);
    // The return value counts the bolts listed, whether repaired or not: one with 3 corrected and
    // one with 0 left as it is.
    EXPECT_EQ(OnLsNumCheck(tower, context), 2);
    EXPECT_EQ(Report(kLsNumReportName),
              FormatText("1#0X%X(M20X60)螺栓数量为3,不合常规,已修正;相关句柄为:0X%X,0X%X,0X%X\n"
                         "2#0X%X(M16X45;NORM:0.00,0.00,1.00;POS:  0.0,  0.0,  0.0)螺栓数量为0,不合常规.相关句柄：无\n",
                         three->handle, plate->handle, a->handle, b->handle, lone->handle)
                  .Str());
    EXPECT_EQ(ui.EventsOf(UIEvent::progressBegin).front().text, "螺栓数量校核...");
    // Repaired: the second run finds only the bolt nothing references.
    EXPECT_EQ(OnLsNumCheck(tower, context), 1);
    tower.Ls.DeleteByHandle(lone->handle);
    EXPECT_EQ(OnLsNumCheck(tower, context), 0);
    EXPECT_EQ(ui.LastMessage(), "顺利通过螺栓数量校核!");
}

TEST_F(ModelChecksTest, AllConditionsOffPassTheBoltLegality)
{
    CJgPart* a = AddJg(1, 1000);
    a->lsRefList->Append(AddBolt(f3dPoint(0, 0, 1)), 1); // a bolt at the very end of the angle
    CLsValidCondDlg conditions;
    conditions.m_bRollingDist = conditions.m_bCutAngleDist = conditions.m_bEndDist = 0;
    // Cancel does not end this check, unlike the solid collision check: it goes on to the pass
    // message with the conditions handed in.
    ui.AnswerDialog(CLsValidCondDlg::kDialogName, IDCANCEL);
    EXPECT_EQ(OnJgLsCheck(tower, context, conditions), 0);
    EXPECT_EQ(ui.LastMessage(), "通过角钢螺栓合法性检测!");
    ui.Verify();
}

TEST_F(ModelChecksTest, AnAngleFailingEachCriterionGetsThreeNumberedLines)
{
    CJgPart* jg = AddJg(1, 1000);
    // On the X leg 10 mm from the start, 60 mm out on a leg of 63, beside a cut corner.
    CLsPart* ls = AddBolt(f3dPoint(60, 0, 10));
    // Turned along -Y the bolt goes through the X leg. Its rolled edge distance is then 63 - 60 =
    // 3.0, under the 26 asked for, and its end distance 10.0, under 30.
    ls->workNorm = f3dPoint(0, -1, 0);
    jg->lsRefList->Append(ls, 1);
    jg->cutAngle[0] = 30;
    jg->cutAngle[1] = 30;
    CLsValidCondDlg conditions;
    ui.AnswerDialog(CLsValidCondDlg::kDialogName, IDOK);
    EXPECT_EQ(OnJgLsCheck(tower, context, conditions), 3);
    const std::string text = Report(kLsCheckReportName);
    // Each line names the bolt and what it measures against the table.
    const std::string rolled = FormatText("   1#  0X%X角钢{}(L63X5:M20)X肢上螺栓不满足轧制边距要求(0X%X螺栓轧制边距3.0,"
                                          "应不小于26);\n",
                                          jg->handle, ls->handle)
                                   .Str();
    const std::string end
        = FormatText("   3#  0X%X角钢{}上始端螺栓不满足端距范围要求(0X%X螺栓端距10.0,应不小于30);\n", jg->handle, ls->handle).Str();
    // The first line must open the text and the third must close it. For the second only the
    // number is checked, so its wording can change without failing this test.
    EXPECT_EQ(text.rfind(rolled, 0), 0u) << text;
    EXPECT_NE(text.find("   2#  "), std::string::npos) << text;
    EXPECT_EQ(text.size() - end.size(), text.rfind(end)) << text;
    // The angle is selected once for each line it gets, so its handle stands three times and is
    // not reduced to one.
    EXPECT_EQ(selected, std::vector<uint32_t>(3, jg->handle));
    ui.Verify();
}

TEST_F(ModelChecksTest, PlateEdgesAndTheirProgress)
{
    for (int i = 0; i < 10; ++i)
        AddPlate(1, 200, 200);
    CPlankPart* bad = AddPlate(1, 200, 200);
    // Five millimetres from two edges of the plate, which gives the 5.0 in the report. The ten
    // plates before this one have no bolts and add no line.
    CLsPart* corner = AddBolt(f3dPoint(5, 5, 0));
    bad->lsRefList->Append(corner, 1);
    ui.AnswerInput(CString("1.5"), "输入边距误差范围：");
    EXPECT_EQ(OnPlankLsEdgeCheck(tower, context), 1);
    EXPECT_DOUBLE_EQ(PlankEdgeTolerance(), 1.5);
    // The bolt and its distance are named (the plate alone said too little).
    EXPECT_EQ(Report(kPlankLsEdgeReportName),
              FormatText("0X%X连接板螺栓边距不满足！(0X%X螺栓边距5.0,应不小于%d)\n\n总计：1块板不满足螺栓边距要求。", bad->handle,
                         corner->handle, PlankLsEdgeDistance(corner->GetDiameter()))
                  .Str());
    // The selection holds the plate's datum node, not the plate's own handle.
    EXPECT_EQ(selected, std::vector<uint32_t> { bad->datumNodeHandle });
    EXPECT_EQ(ui.EventsOf(UIEvent::progressSet).back().percent, 100);
    // The tolerance outlives the call that asked for it, so the 1.5 entered here would carry over
    // into later checks in the same process.
    PlankEdgeTolerance() = 0.5;
    ui.Verify();
}

// The checks with a progress window close it before their result shows: the clean-run message of
// a run without findings, the report of a run with one; the window is not left under either.
TEST_F(ModelChecksTest, TheProgressWindowClosesBeforeTheResultShows)
{
    CPlankPart* plate = AddPlate(1, 200, 200);
    // The cases share one tower and run in this order. The clean ones must come first, because the
    // finding ones add bolts that stay for the cases after them.
    const struct {
        const char* name;
        bool finding;
        std::function<void()> run;
    } cases[] = {
        { "plate edges, clean", false, [&] { OnPlankLsEdgeCheck(tower, context); } },
        { "bolt counts, clean", false, [&] { OnLsNumCheck(tower, context); } },
        { "plate edges, finding", true, [&] {
             plate->lsRefList->Append(AddBolt(f3dPoint(5, 5, 0)), 1);
             OnPlankLsEdgeCheck(tower, context);
         } },
        { "bolt counts, finding", true, [&] {
             AddBolt(f3dPoint(500, 500, 0)); // counted by no part
             OnLsNumCheck(tower, context);
         } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.ClearEvents();
        // Only the plate edge check asks for a tolerance, and the case name decides whether an
        // answer is queued. A plate case renamed to start otherwise would run without one.
        if (std::string(c.name).rfind("plate", 0) == 0)
            ui.AnswerInput(CString("0.5"), "输入边距误差范围：");
        c.run();
        const std::vector<UIEvent>& events = ui.Events();
        // Stops the test here if there are fewer than two events, since the index size - 2 below
        // would otherwise wrap round.
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events.back().kind, c.finding ? UIEvent::report : UIEvent::message);
        EXPECT_EQ(events[events.size() - 2].kind, UIEvent::progressEnd);
    }
    ui.Verify();
}

TEST_F(ModelChecksTest, ShowingAndHidingAllHoles)
{
    CJgPart* a = AddJg(1, 1000);
    // Cleared first, so that the 1 expected below can only come from the switch.
    a->isModified = 0;
    SetAllHolesShown(tower, true);
    EXPECT_EQ(sys.showAllHoles, 1);
    EXPECT_EQ(sys.dispSolidLs, 0);
    EXPECT_EQ(a->isModified, 1);
    SetAllHolesShown(tower, false);
    EXPECT_EQ(sys.showAllHoles, 0);
    EXPECT_EQ(sys.dispSolidLs, 1);
}

TEST_F(ModelChecksTest, CoincidentNodesMergeIntoTheFirst)
{
    CNode* n = AddNode(10, 20, 30);
    // The two offsets bracket the tolerance: a node 1e-10 away merges, while the one 1e-8 away
    // stays.
    CNode* s1 = AddNode(10, 20, 30 + 1e-10);
    CNode* s2 = AddNode(10, 20, 30);
    CNode* apart = AddNode(10, 20, 30 + 1e-8);
    CNode* other = AddNode(0, 0, 2000);
    other->attachNode[0] = s1->handle;
    CJgPart* jg = AddJg(1, 1000, 500);
    jg->startNode = s2;
    CPlankPart* plate = AddPlate(1, 100, 100);
    plate->datumNodeHandle = s1->handle;
    s2->linkRec.plankHandle[1] = plate->handle;
    tower.DispNodeSet.Append(s1);
    // Taken before the merge, which deletes both nodes; s1 and s2 must not be read afterwards.
    const uint32_t h1 = s1->handle;
    const uint32_t h2 = s2->handle;
    int merged = 0;
    EXPECT_EQ(OnMergeOverlapNodes(tower, context, &merged), 2);
    EXPECT_EQ(merged, 2);
    EXPECT_EQ(Report(kOverlapNodeReportName),
              FormatText("0X%X & 0X%X-->0X%X\n0X%X & 0X%X-->0X%X\n", n->handle, h1, n->handle, n->handle, h2, n->handle)
                  .Str());
    EXPECT_EQ(tower.Node.FromHandle(h1), nullptr);
    EXPECT_EQ(tower.Node.FromHandle(h2), nullptr);
    EXPECT_NE(tower.Node.FromHandle(apart->handle), nullptr);
    EXPECT_EQ(other->attachNode[0], n->handle);
    EXPECT_EQ(jg->startNode, n);
    EXPECT_EQ(plate->datumNodeHandle, n->handle);
    EXPECT_EQ(n->linkRec.plankHandle[1], plate->handle);
    // The merged node leaves the display set and the node kept is not put there in its place.
    EXPECT_EQ(tower.DispNodeSet.GetNodeNum(), 0);
    EXPECT_TRUE(tower.IsModified());
}

TEST_F(ModelChecksTest, NodesThatCannotMergeStayAndNodesOfOtherLegsAreNotCompared)
{
    CNode* n = AddNode(0, 0, 0);
    CNode* s = AddNode(0, 0, 0);
    n->linkRec.jointHandle = 0x100;
    s->linkRec.jointHandle = 0x101;
    CNode* otherLeg = AddNode(0, 0, 0);
    n->cfgWord = s->cfgWord = 1;
    otherLeg->cfgWord = 2;
    // Counts the pair reported, although nothing was merged: all three nodes are still there.
    EXPECT_EQ(OnMergeOverlapNodes(tower, context), 1);
    EXPECT_EQ(Report(kOverlapNodeReportName),
              FormatText("0X%X & 0X%X-->有重叠连接设计，无法合并\n", n->handle, s->handle).Str());
    EXPECT_EQ(tower.Node.GetNodeNum(), 3);
    tower.Node.DeleteByHandle(s->handle);
    // n and otherLeg still share a point, but their cfgWord values 1 and 2 have no bit in common,
    // so they are no pair.
    EXPECT_EQ(OnMergeOverlapNodes(tower, context), 0);
    EXPECT_EQ(ui.LastMessage(), "无重复节点需要合并！");
}

// Nodes at one point are found wherever they lie, a whole millimetre between their coordinates or
// not, far from the origin or below it; a node whose position is no number is at no point.
TEST_F(ModelChecksTest, NodesAtOnePointMergeOnEitherSideOfAWholeMillimetre)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Truncated, the x values of a and b are 0 and 1 although they lie 2e-10 apart, so comparing
    // whole millimetres alone would miss the pair.
    CNode* a = AddNode(1.0 - 2e-10, -3.0, 1e12);
    CNode* b = AddNode(1.0, -3.0 + 2e-10, 1e12);
    CNode* c = AddNode(-5.0 + 1e-10, -7.0, -1.0);
    CNode* d = AddNode(-5.0, -7.0, -1.0 - 1e-10);
    AddNode(nan, 0, 0);
    AddNode(nan, 0, 0);
    const uint32_t hb = b->handle, hd = d->handle;
    EXPECT_EQ(OnMergeOverlapNodes(tower, context), 2);
    EXPECT_EQ(Report(kOverlapNodeReportName),
              FormatText("0X%X & 0X%X-->0X%X\n0X%X & 0X%X-->0X%X\n", a->handle, hb, a->handle, c->handle, hd, c->handle)
                  .Str());
    // Six nodes less the two merged: a, c and both NaN nodes, which do not even match each other.
    EXPECT_EQ(tower.Node.GetNodeNum(), 4);
}

// A collaboration user whose owner bit is 1.
class UserOne : public IHandleSession {
public:
    uint32_t GetNewHandle() override { return next++; }
    uint32_t GetCurUserPerm() const override { return 1; }
    uint32_t next = 0x9000;
};

TEST_F(ModelChecksTest, InClientModeNodesOfOtherOwnersStayApart)
{
    CNode* n = AddNode(0, 0, 0);
    CNode* s = AddNode(0, 0, 0);
    CNode* foreign = AddNode(500, 0, 0);
    CNode* foreignTwin = AddNode(500, 0, 0);
    n->permission = 1;
    s->permission = 2;
    // Neither of these two belongs to user 1, and the pair gets no line at all; n and s get one
    // because n is the user's own.
    foreign->permission = foreignTwin->permission = 2;
    UserOne user;
    // The scope is given a pointer to user, so user is declared first and destroyed last.
    CClientSessionScope session(&user);
    EXPECT_EQ(OnMergeOverlapNodes(tower, context), 1);
    EXPECT_EQ(Report(kOverlapNodeReportName),
              FormatText("0X%X & 0X%X-->权限不同，无法合并\n", n->handle, s->handle).Str());
    EXPECT_EQ(tower.Node.GetNodeNum(), 4);
}

TEST_F(ModelChecksTest, AnglesOverTheLengthLimit)
{
    tower.m_fMaxJgLength = 8500;
    // Less than a millimetre over 8500 is let through: only the 9000.4 angle is counted, and its
    // length is printed as 9000.
    AddJg(1, 8500.9);
    CJgPart* longer = AddJg(1, 9000.4);
    EXPECT_EQ(OnCheckJgLengthLimit(tower, context), 1);
    EXPECT_EQ(Report(kJgLenLimitReportName),
              FormatText("此塔中角钢长度极限设为8500mm\n角钢0X%X 的长度=9000mm,长度超限!\n", longer->handle).Str());
    // The report's own path: it is not in the program's folder.
    EXPECT_EQ(ui.LastMessage(),
              "有1根角钢长度,超限,具体情况请查看" + FromPath(context.reportFolder / kJgLenLimitReportName));
    EXPECT_EQ(ui.EventsOf(UIEvent::report).size(), 1u);
    EXPECT_EQ(selected, std::vector<uint32_t> { longer->handle });

    // Within the limit the check passes and says so; there is no report to open.
    longer->endPos = longer->startPos + f3dPoint(0, 0, 8000);
    ui.ClearEvents();
    EXPECT_EQ(OnCheckJgLengthLimit(tower, context), 0);
    EXPECT_EQ(ui.Messages(), std::vector<CString> { "通过角钢长度超限校核:没有角钢长度超过8500mm" });
    EXPECT_TRUE(ui.EventsOf(UIEvent::report).empty());

    // A report that cannot be created: the message, nothing else.
    WriteTextFile(vektest::Home() / "blocked", "x");
    // A plain file now stands where the report folder should be, so no report can be created in
    // it. The return value is 0 as on a pass; only the message tells the two apart.
    context.reportFolder = vektest::Home() / "blocked";
    ui.ClearEvents();
    EXPECT_EQ(OnCheckJgLengthLimit(tower, context), 0);
    EXPECT_EQ(ui.Messages(), std::vector<CString> { "无法存取文件jglenlim.txt" });
    EXPECT_TRUE(ui.EventsOf(UIEvent::report).empty());
}

} // namespace
