// Model data checks: integrity and redundancy reports, the bolt reference query and the redesign of all.
#include "app/checks/data_checks.h"

#include "model/tower/tower.h"
#include "platform/files.h"
#include "platform/scripted_ui.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds small towers by hand, runs the model checks on them and compares the returned count, the
// report file, the messages and the selected handles with fixed expectations. SoundJg and
// SoundBolt add parts the checks accept, so a test can spoil one thing and know that the errors
// counted come from it. The checks write their reports under vektest::Home(), where ReportText
// reads them back, while ui records messages and report events and select gathers handles in the
// order they are given. The last tests cover the handle text of the search dialog and the redesign
// of all bolts and plates.
class ChecksTest : public testing::Test {
protected:
    void SetUp() override { ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; }); }

    // A sound member: two nodes whose father angle it is, its ridge line between them and its
    // legs square to each other.
    CJgPart* SoundJg()
    {
        CNode* a = tower.Node.Add(true);
        CNode* b = tower.Node.Add(true);
        // Only b is moved: left where a stands, the two nodes would coincide and the angle would
        // have no length, which are two errors of their own.
        b->pos = f3dPoint(0, 0, 1000);
        CJgPart* jg = tower.Jg.Add(true);
        jg->classFlags = JG_CLASS_PLAIN;
        jg->startNode = a;
        jg->endNode = b;
        jg->startPos = a->pos;
        jg->endPos = b->pos;
        // The member runs along z, so (0,-1,0) and (-1,0,0) are square to it and to each other,
        // which gives the legs a plane.
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        // Both nodes name the angle by handle. A node whose father handle finds no angle is itself
        // reported, as the orphan node of the integrity test shows.
        a->fatherJgHandle = b->fatherJgHandle = jg->handle;
        return jg;
    }
    CLsPart* SoundBolt()
    {
        CLsPart* ls = tower.Ls.Add(true);
        // With a manual normal the bolt needs no datum part. The integrity test sets this to 0
        // with a datum handle that finds nothing, and that is an error.
        ls->EditNormDesign().bManual = 1;
        return ls;
    }
    std::string ReportText(const char* name)
    {
        std::string bytes;
        // A failed read counts as a failure in its own right, so an unreadable report cannot pass
        // for an empty one. ASSERT_TRUE would not compile here, because it returns without a
        // value.
        EXPECT_TRUE(ReadWholeFile(vektest::Home() / name, bytes));
        return bytes;
    }
    std::vector<UIEvent> Reports() { return ui.EventsOf(UIEvent::report); }

    CScriptedUI ui;
    CTower tower;
    std::vector<uint32_t> selected;
    // Handles pile up over successive calls, so a test that runs a check more than once clears
    // `selected` before it compares again.
    SelectEntityFn select = [this](uint32_t h) { selected.push_back(h); };
};

std::string Hex(const char* format, uint32_t h) { return FormatText(format, h).Str(); }

TEST_F(ChecksTest, CleanModelPassesWithAnEmptyReport)
{
    SoundJg();
    SoundBolt();
    tower.Plank.Add(true);
    EXPECT_EQ(DataValidCheck(tower, select, vektest::Home()), 0);
    // A model without errors still gets its report file, but with no summary line in it. The
    // result is told by a message, and no report is shown.
    EXPECT_EQ(ReportText(kDataValidReportName), "");
    EXPECT_EQ(ui.Messages(), (std::vector<CString>{"顺利通过数据完整性校验!"}));
    EXPECT_TRUE(Reports().empty());
    EXPECT_TRUE(selected.empty());
}

TEST_F(ChecksTest, IntegrityReportLinesInListOrder)
{
    CJgPart* good = SoundJg();
    CNode* orphan = tower.Node.Add(true); // father angle missing
    orphan->fatherJgHandle = 0x7000;
    CJgPart* open = tower.Jg.Add(true); // no end nodes
    open->classFlags = JG_CLASS_PLAIN;
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    // One segment is one short of the required two. The segment is a sound angle, so it adds no
    // error of its own.
    bent->segList.Append(good);
    CLsPart* ls = tower.Ls.Add(true); // normal datum missing
    ls->EditNormDesign().bManual = 0;
    ls->EditNormDesign().hDatumPart = 0x7001;
    SoundBolt();

    // The four are the orphan node, the open angle, the bent angle and the bolt without its datum;
    // the sound angle, its nodes and the sound bolt add nothing.
    EXPECT_EQ(DataValidCheck(tower, select, vektest::Home()), 4);
    // The bent-angle line has no line end: the bolt's line follows on the same line.
    std::string expected = Hex("0X%X节点缺少节点父角钢,数据有误!\r\n", orphan->handle) +
                           Hex("0X%X角钢始终端节点为空,数据有误!\r\n", open->handle) +
                           Hex("0X%X火曲角钢火曲段数量小于2,数据有误!", bent->handle) +
                           Hex("0X%X螺栓法线设计缺少基准角钢,数据有误!\r\n", ls->handle) + "共计有4条错误信息!";
    EXPECT_EQ(ReportText(kDataValidReportName), expected);
    // Nodes and angles in error are selected; bent angles and bolts are not.
    EXPECT_EQ(selected, (std::vector<uint32_t>{orphan->handle, open->handle}));
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_EQ(Reports()[0].text.Str(), (vektest::Home() / kDataValidReportName).string());
    EXPECT_TRUE(ui.Messages().empty());
}

// Beyond the design codes: an angle whose legs have no plane, one of no length, and a member
// whose end nodes stand at one point (the later named with the earlier).
TEST_F(ChecksTest, AnglesWithoutLegPlaneOrLengthAndNodesAtOnePoint)
{
    // Each row spoils one property of a fresh sound angle, so exactly one line is expected. The
    // second row makes normY (0,1,0), the reverse of normX. The third moves only the angle's own
    // end point and leaves its nodes 1000 apart, so that no coinciding nodes are reported as well.
    struct Case {
        const char* what;
        void (*spoil)(CJgPart&);
        const char* line;
    } cases[] = {
        { "an empty leg normal", [](CJgPart& jg) { jg.normY = f3dPoint(); },
            "0X%X角钢肢法线为零或两肢法线共线,没有肢平面,数据有误!\r\n" },
        { "leg normals in one line", [](CJgPart& jg) { jg.normY = jg.normX * -1.0; },
            "0X%X角钢肢法线为零或两肢法线共线,没有肢平面,数据有误!\r\n" },
        { "no length", [](CJgPart& jg) { jg.endPos = jg.startPos; }, "0X%X角钢长度为零,数据有误!\r\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The spoiled angle and its nodes of the round before would otherwise be counted again,
        // and the total would no longer be 1.
        tower.Node.Empty();
        tower.Jg.Empty();
        selected.clear();
        CJgPart* jg = SoundJg();
        c.spoil(*jg);
        EXPECT_EQ(DataValidCheck(tower, select, vektest::Home()), 1);
        EXPECT_EQ(ReportText(kDataValidReportName), Hex(c.line, jg->handle) + "共计有1条错误信息!");
        EXPECT_EQ(selected, std::vector<uint32_t> { jg->handle });
    }
    tower.Node.Empty();
    tower.Jg.Empty();
    selected.clear();
    CJgPart* jg = SoundJg();
    // Only the node moves. The angle keeps its own endPos 1000 away, so its length stays sound and
    // the coinciding nodes are the single error.
    jg->endNode->pos = jg->startNode->pos;
    EXPECT_EQ(DataValidCheck(tower, select, vektest::Home()), 1);
    EXPECT_EQ(ReportText(kDataValidReportName),
        FormatText("0X%X节点与0X%X节点位置重合,数据有误!\r\n", jg->endNode->handle, jg->startNode->handle).Str()
            + "共计有1条错误信息!");
    EXPECT_EQ(selected, std::vector<uint32_t> { jg->endNode->handle });
}

TEST_F(ChecksTest, ReportThatCannotBeCreatedIsNotWritten)
{
    // A lone node without a father angle gives the one error that is still returned although no
    // report can be written.
    tower.Node.Add(true);
    std::filesystem::path missing = vektest::Home() / "no-such-folder";
    EXPECT_EQ(DataValidCheck(tower, select, missing), 1);
    EXPECT_FALSE(std::filesystem::exists(missing));
    ASSERT_EQ(ui.Messages().size(), 1u);
    // Only the file name is looked for in the message; Find gives -1 when the text is absent.
    EXPECT_NE(ui.LastMessage().Find("datavalidcheck.txt"), -1);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(ChecksTest, RedundantPlatesBoltsAndSubAngles)
{
    CJgPart* jg = SoundJg();
    CNode* node = jg->startNode;
    CPlankPart* byNode = tower.Plank.Add(true);
    CPlankPart* byAttach = tower.Plank.Add(true);
    CPlankPart* byJoint = tower.Plank.Add(true);
    CPlankPart* byLostJoint = tower.Plank.Add(true);
    CPlankPart* byBolt = tower.Plank.Add(true);
    CPlankPart* alone = tower.Plank.Add(true);
    // Four plates are kept, each by another route: byNode by this slot, byAttach by byNode's
    // attached plates, byJoint by the joint of the node's second link record, and byBolt as the
    // datum part of a bolt. byLostJoint and alone have no such link and are reported.
    node->linkRec.plankHandle[1] = byNode->handle;
    byNode->AppendAttachPlank(byAttach->handle);
    CJoint* joint = tower.Joint.Add(true);
    joint->AppendPlankHandle(byJoint->handle, 'E');
    CNodeLinkRec* second = node->AppendModuleRec(2);
    second->jointHandle = joint->handle;
    // The only joint that held byLostJoint is gone; the node still names it.
    jg->endNode->linkRec.jointHandle = 0x6000;
    (void)byLostJoint;

    CLsPart* used = SoundBolt();
    jg->lsRefList->Append(used, 1);
    CLsPart* unused = SoundBolt();
    // The reference runs from the bolt to the plate. It keeps byBolt from being redundant, but the
    // bolt stands in no part's bolt list and so is reported itself.
    unused->EditNormDesign().hDatumPart = static_cast<int32_t>(byBolt->handle);
    CJgPart* son = tower.Jg.Add(true);
    son->classFlags = JG_CLASS_PLAIN | JG_CLASS_SON;
    // No angle has this handle, so the sub-angle belongs to no group that exists.
    son->groupJgHandle = 0x6100;

    EXPECT_EQ(RedundantDataCheck(tower, vektest::Home()), 4);
    std::string expected = Hex("0X%X板，丢失关联信息，数据冗余！\r\n", byLostJoint->handle) +
                           Hex("0X%X板，丢失关联信息，数据冗余！\r\n", alone->handle) +
                           Hex("0X%X螺栓，丢失关联信息，数据冗余！\r\n", unused->handle) +
                           Hex("0X%X角钢，丢失关联信息，数据冗余！\r\n", son->handle);
    EXPECT_EQ(ReportText(kRedundantReportName), expected);
    // The check also changes the model: a joint handle that finds no joint is set to 0, while the
    // live one in the second record stays.
    EXPECT_EQ(jg->endNode->linkRec.jointHandle, 0u);
    EXPECT_EQ(second->jointHandle, joint->handle);
    EXPECT_EQ(Reports().size(), 1u);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ChecksTest, RedundantCheckOfASoundModel)
{
    CJgPart* jg = SoundJg();
    CLsPart* ls = SoundBolt();
    jg->lsRefList->Append(ls, 1);
    CPlankPart* plank = tower.Plank.Add(true);
    // A bolt may stand in the lists of several parts; here both the angle and the plate hold it.
    plank->lsRefList->Append(ls, 1);
    jg->startNode->linkRec.plankHandle[0] = plank->handle;
    EXPECT_EQ(RedundantDataCheck(tower, vektest::Home()), 0);
    EXPECT_EQ(ui.Messages(), (std::vector<CString>{"顺利通过冗余数据检测!"}));
    EXPECT_EQ(ReportText(kRedundantReportName), "");
}

// Lists a plate in a foot's plate list when the foot record has one; false otherwise.
template <class Foot>
bool ListFootPlate(Foot& foot, uint32_t plate)
{
    // The test is made at compile time, and the branch not taken is discarded only because this is
    // a template: in a plain function, a foot type without plankList would not compile.
    if constexpr (requires { foot.plankList.Append(plate); }) {
        foot.plankList.Append(plate);
        return true;
    } else {
        return false;
    }
}

TEST_F(ChecksTest, PlateOfAFootIsLinkedOnlyWithoutAJointLink)
{
    CJgPart* jg = SoundJg();
    CFootPlank* foot = tower.Foot.Add(true);
    CPlankPart* footPlate = tower.Plank.Add(true);
    if (!ListFootPlate(*foot, footPlate->handle))
        GTEST_SKIP() << "foot records without a plate list";
    CNodeLinkRec& rec = jg->startNode->linkRec;
    rec.footHandle = foot->handle;
    EXPECT_EQ(RedundantDataCheck(tower, vektest::Home()), 0);
    // With a joint link the foot is not looked at.
    CJoint* joint = tower.Joint.Add(true);
    // The joint exists but lists no plates, and footHandle is still set. The count going from 0 to
    // 1 therefore comes from the joint link alone.
    rec.jointHandle = joint->handle;
    EXPECT_EQ(RedundantDataCheck(tower, vektest::Home()), 1);
    EXPECT_EQ(ReportText(kRedundantReportName), Hex("0X%X板，丢失关联信息，数据冗余！\r\n", footPlate->handle));
}

TEST_F(ChecksTest, BoltReferenceQuery)
{
    CJgPart* jg = SoundJg();
    CLsPart* ls = SoundBolt();
    CLsPart* lonely = SoundBolt();
    CPlankPart* plank = tower.Plank.Add(true);
    // The plate is selected through this datum node: the handles expected below are the angle's
    // and then this node's, not the plate's.
    plank->datumNodeHandle = jg->startNode->handle;
    jg->lsRefList->Append(ls, 1);
    plank->lsRefList->Append(ls, 1);

    EXPECT_EQ(QueryBoltReferences(tower, 0x7777, select).Str(), "找不到指定螺栓！");
    EXPECT_EQ(QueryBoltReferences(tower, lonely->handle, select).Str(), "无相关构件");
    CString text = QueryBoltReferences(tower, ls->handle, select);
    EXPECT_EQ(text.Str(), Hex("相关构件句柄：0X%X角钢", jg->handle) + Hex(",0X%X板", plank->handle));
    EXPECT_EQ(ui.LastMessage(), text);
    EXPECT_EQ(selected, (std::vector<uint32_t>{jg->handle, jg->startNode->handle}));

    // Answers the search dialog with OK and the bolt's handle as text, so the command must arrive
    // at the same answer as the direct query.
    ui.AnswerDialogAs<CSearchPartDlgRecord>(CSearchPartDlgRecord::kDialogName, IDOK, [ls](CSearchPartDlgRecord& r) {
        r.handleText = FormatText("0X%X", ls->handle);
    });
    EXPECT_EQ(OnBoltReferenceQuery(tower, select), text);
}

TEST_F(ChecksTest, BoltQueryOverABrokenReferenceShowsTheFault)
{
    CJgPart* jg = SoundJg();
    CLsPart* ls = SoundBolt();
    // The empty reference comes before the real one, so the walk fails before it reaches the bolt,
    // and no partial answer is returned.
    jg->lsRefList->AppendEmpty(); // a reference without a bolt
    jg->lsRefList->Append(ls, 1);
    EXPECT_TRUE(QueryBoltReferences(tower, ls->handle, select).IsEmpty());
    EXPECT_EQ(ui.Messages(), (std::vector<CString>{"指针遭遇失败"}));
    EXPECT_TRUE(selected.empty());
    // The angle list's saved cursor was given back although the walk was cut short.
    EXPECT_EQ(tower.Jg.GetStackDepth(), 0);
}

TEST(SearchPartDlgRecord, HandleTexts)
{
    struct Case {
        const char* text;
        // An empty optional stands for text that is no handle, which keeps it apart from a handle
        // of 0.
        std::optional<uint32_t> handle;
    };
    // Plain digits are read as decimal, so "42" is 42 and not 0x42, while a hex letter as in "2a"
    // or an 0X prefix makes the text hexadecimal. Blanks around the digits are dropped. A prefix
    // without digits, a foreign letter and a number beyond 32 bits give no handle.
    const Case cases[] = {
        {"0X2A", 0x2A}, {"0x2a", 0x2A}, {"2a", 0x2A}, {"42", 42}, {" 64 ", 64},
        {"", std::nullopt}, {"0X", std::nullopt}, {"4g", std::nullopt}, {"123456789012", std::nullopt},
    };
    for (const Case& c : cases) {
        CSearchPartDlgRecord r;
        r.handleText = c.text;
        EXPECT_EQ(r.GetHandle(), c.handle) << c.text;
    }
}

// At namespace scope, so that the redesign lambda can count without capturing anything.
int g_redesigned = 0;

TEST_F(ChecksTest, RedesignAllWithoutBoltsRedesignsOnlyPlates)
{
    tower.Plank.Add(true);
    tower.Plank.Add(true);
    g_redesigned = 0;
    // The redesigner is shared beyond this test, so the previous one is kept and put back below;
    // the next test relies on the default.
    PlankRedesignFn previous = SetPlankRedesigner([](CPlankPart&) { ++g_redesigned; });
    RedesignAllBoltsAndPlates(tower);
    SetPlankRedesigner(previous);
    EXPECT_EQ(g_redesigned, 2);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ChecksTest, RedesignAllRunsThePlateRedesignByDefault)
{
    CPlankPart* plank = tower.Plank.Add(true);
    // A copy, not a reference, since the redesign could change the plate's frame in place.
    UCS_STRU before = plank->ucs;
    CLsPart* ls = SoundBolt();
    ls->SetWorkNorm(f3dPoint(0, 0, 1));
    RedesignAllBoltsAndPlates(tower);
    // A plate without design records keeps its frame; a bolt with a typed normal keeps it.
    EXPECT_TRUE(plank->ucs.axis_z == before.axis_z);
    EXPECT_TRUE(ls->GetWorkNorm() == f3dPoint(0, 0, 1));
}

} // namespace
