// Edits of the shipped example with feet through the main frame, as a user makes them: deletes,
// conversions and numbering, each one undo step of its own, so that 撤消 after a command that kept
// no step of its own (删除指定构件, the combined-angle conversions, 构件编号) takes back that
// command, never an older step against today's model; a pad plate deleted by its handle; the
// examples passing the program's data check. The frame fixture checks every reference of the
// model after each action, including that no handle is carried by two objects.
#include "commands/reshape_commands.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "dialogs/props/group_jg_dlgs.h"
#include "dialogs/search/search_dialogs.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/joint/joint.h"
#include "model/parts/plate/footplank.h"
#include "model/tower/undo.h"
#include "view_clicks.h"

#include <algorithm>
#include <map>
#include <string>

using namespace frametest;

namespace {

class ExampleEditsFrame : public ViewClicksFrame {
protected:
    void SetUp() override
    {
        StartOn({ ExamplePath("tower-with-feet.vek").string() });
        CombineJgSymmetryDlg() = CSymmetryDlg();
    }

    static std::filesystem::path ExamplePath(const char* name)
    {
        return std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples" / name;
    }
    // The model as the document saves it.
    std::string Saved(const char* name)
    {
        const std::filesystem::path path = vektest::Home() / name;
        EXPECT_TRUE(app->GetVekDoc()->OnSaveDocument(path));
        return FileBytes(path);
    }
    // Two saves of the model hold the same bytes; else the first byte that differs is named.
    static void ExpectSameModel(const std::string& now, const std::string& before)
    {
        const auto diff = std::mismatch(now.begin(), now.end(), before.begin(), before.end());
        EXPECT_TRUE(diff.first == now.end() && diff.second == before.end())
            << "the model saved differs at byte " << (diff.first - now.begin()) << " of " << now.size() << " ("
            << before.size() << " before)";
    }
    void Undo() { FromMenu(57643); }
    void Select(uint32_t h)
    {
        view->Entities()->SetEntitySelected(static_cast<int32_t>(h), 1);
        EXPECT_TRUE(Highlighted(h)) << std::hex << h;
    }
    // Whether the current view shows the part.
    bool Shown(uint32_t h)
    {
        for (CPart* const& part : tower->DispPartSet) {
            if (part->handle == h)
                return true;
        }
        return false;
    }
    // 编辑 > 删除指定构件 with the handle typed.
    void DeleteByHandle(uint32_t h)
    {
        ui.AnswerDialogAs<CSearchPartDlgRecord>(CSearchPartDlgRecord::kDialogName, IDOK,
            [h](CSearchPartDlgRecord& d) { d.handleText = FormatText("0X%X", h); });
        FromMenu(32864);
    }
    // 输入 > 转换为组合角钢 of the selected angle, as a cross.
    void ConvertToCross(uint32_t h)
    {
        Select(h);
        ui.AnswerDialogAs<CGroupJgStyleDlg>("CGroupJgStyleDlg", IDOK, [](CGroupJgStyleDlg& d) { d.m_iStyle = 2; });
        FromMenu(32901);
    }
    // A command armed for a node pick (删除塔脚板, 删除角钢接头) on the node, then Esc.
    void OnNode(uint32_t command, uint32_t node)
    {
        FromMenu(command);
        Pick(tower->Node.FromHandle(node));
        view->OnKeyDown(27);
    }
    void Number()
    {
        ui.AnswerMessage(IDYES, "真的要进行构件编号吗?");
        ui.AnswerMessage(IDNO, "是否将编号过程保存下来");
        FromMenu(40010);
    }
    std::map<uint32_t, std::string> PartNumbers()
    {
        std::map<uint32_t, std::string> numbers;
        for (CJgPart& jg : tower->Jg)
            numbers[jg.handle] = jg.partNo;
        for (CPlankPart& plate : tower->Plank)
            numbers[plate.handle] = plate.partNo;
        return numbers;
    }
    // 输入 > 合并角钢 on the angles, each clicked at two fifths of its length in the front view once
    // the command waits for it, then a right click; the symmetry chosen in its dialog (none unless
    // told).
    void Merge(std::vector<uint32_t> angles, int symmetry = 0)
    {
        ui.AnswerDialogAs<CSymmetryDlg>(
            "CSymmetryDlg", IDOK, [symmetry](CSymmetryDlg& d) { d.m_iSymmetry = symmetry; });
        std::vector<ClickStep> steps;
        for (uint32_t h : angles) {
            const CJgPart* jg = tower->Jg.FromHandle(h);
            ASSERT_NE(jg, nullptr);
            const f3dPoint at = jg->startNode->pos + (jg->endNode->pos - jg->startNode->pos) * 0.3;
            steps.push_back(At(at, [this, h] { return Highlighted(h); }));
        }
        steps.push_back({ [this] { view->OnContextMenu(10, 10); }, {} });
        ClickInTurn(std::move(steps));
        FromMenu(32944);
    }
    // The front view shown, and a joint whose two main angles it shows.
    const CJoint* ShownJoint()
    {
        Frame()->resize(1200, 800);
        Frame()->show();
        ShowFront();
        for (CJoint& joint : tower->Joint) {
            if (Shown(joint.baseJgHandle1) && Shown(joint.baseJgHandle2))
                return &joint;
        }
        return nullptr;
    }
    // 输入 > 塔材分段 of the member, its distances along the member, with the symmetry chosen;
    // then Esc.
    void Subdivide(uint32_t member, int symmetry, std::vector<double> dists)
    {
        ui.AnswerDialogAs<CSegmentDlg>("CSegmentDlg", IDOK, [=](CSegmentDlg& d) {
            d.m_iAxis = 3;
            d.m_iSymmetry = symmetry;
            d.OnInitDialog();
            for (double v : dists) {
                d.m_fDist = v;
                ASSERT_TRUE(d.OnAdd());
            }
        });
        FromMenu(32774);
        view->OnPickFinish(member, 1);
        view->OnKeyDown(27);
    }
    // Every bolt's position design gives the place the bolt has: a later design of the bolts
    // leaves them where they are.
    void ExpectDesignsGiveTheirPlaces(const char* when)
    {
        for (CLsPart& bolt : tower->Ls) {
            const f3dPoint place = bolt.basePos;
            bolt.CalBasePos();
            EXPECT_LT((bolt.basePos - place).mod(), 0.5)
                << "bolt 0x" << std::hex << bolt.handle << " designed " << when << std::dec << " moves by "
                << (bolt.basePos - place).mod();
            bolt.SetBasePoint(place);
        }
    }
    // A main angle with all three mirrors that is no segment of a bent angle, shown in the view
    // when asked.
    const CJgPart* MirroredMember(bool shown)
    {
        for (CJgPart& jg : tower->Jg) {
            if (jg.GetMirJg(1) && jg.GetMirJg(2) && jg.GetMirJg(3) && !(jg.classFlags & JG_CLASS_SEGMENT)
                && (!shown || Shown(jg.handle)))
                return &jg;
        }
        return nullptr;
    }
    // A member of a kind to cut in pieces: 0 a mirrored angle, 1 a combined angle (one converted to
    // a cross first when the model has none), 2 a segment of a bent angle; null when there is none.
    const CJgPart* MemberToSubdivide(int kind)
    {
        if (kind == 0)
            return MirroredMember(false);
        if (kind == 1) {
            if (tower->GroupJg.GetNodeNum() == 0) {
                if (const CJgPart* jg = MirroredMember(true))
                    ConvertToCross(jg->handle);
            }
            return tower->GroupJg.GetNodeNum() > 0 ? &*tower->GroupJg.begin() : nullptr;
        }
        for (CJgPart& jg : tower->Jg) {
            if (jg.classFlags & JG_CLASS_SEGMENT)
                return &jg;
        }
        return nullptr;
    }
    // A pad plate: the plate a bolt names as its pad.
    uint32_t PadPlate()
    {
        for (CLsPart& bolt : tower->Ls) {
            if (bolt.gasket.gasketType == 1 && tower->Plank.FromHandle(bolt.gasket.padHandle))
                return bolt.gasket.padHandle;
        }
        return 0;
    }
};

// 删除塔脚板, then 转换为组合角钢 of the foot's leg, then 撤消: the conversion is taken back (the
// leg is one plain angle again) and not the foot's deletion, which would have made a plain angle
// beside the combined one under the same handle; the next 撤消 brings the foot back.
TEST_F(ExampleEditsFrame, UndoAfterAConversionTakesBackTheConversion)
{
    // A foot whose leg the view shows, so that it can be selected.
    CFootPlank* foot = nullptr;
    for (CFootPlank& f : tower->Foot) {
        if (!foot && Shown(f.baseJgHandle))
            foot = &f;
    }
    ASSERT_NE(foot, nullptr);
    const uint32_t hFoot = foot->handle, node = foot->baseNodeHandle, leg = foot->baseJgHandle;
    ASSERT_NE(tower->Jg.FromHandle(leg), nullptr);

    OnNode(32987, node);
    ASSERT_EQ(tower->Foot.FromHandle(hFoot), nullptr);
    ConvertToCross(leg);
    ASSERT_NE(tower->GroupJg.FromHandle(leg), nullptr) << ui.LastMessage().Str();

    Undo();
    EXPECT_NE(tower->Jg.FromHandle(leg), nullptr);
    EXPECT_EQ(tower->GroupJg.FromHandle(leg), nullptr);
    EXPECT_EQ(tower->Foot.FromHandle(hFoot), nullptr);

    Undo();
    EXPECT_NE(tower->Foot.FromHandle(hFoot), nullptr);
    SaveAndReopen("after-undo.vek");
}

// 删除角钢接头, then 删除指定构件 of one of its base angles, then 撤消: the angle comes back with
// its bolts, its nodes' father angle and its mirror links.
TEST_F(ExampleEditsFrame, UndoOfADeleteByHandleGivesTheAngleBackWhole)
{
    ASSERT_GT(tower->Joint.GetNodeNum(), 0);
    const CJoint* joint = tower->Joint.GetFirst();
    const uint32_t hJoint = joint->handle, node = joint->baseNodeHandle, base = joint->baseJgHandle1;
    OnNode(32968, node);
    CJgPart* jg = tower->Jg.FromHandle(base);
    ASSERT_NE(jg, nullptr);
    const int32_t bolts = jg->lsRefList->GetNodeNum();
    const uint32_t mirrors[3] = { jg->mirXHandle, jg->mirYHandle, jg->mirZHandle };
    std::vector<uint32_t> fathered;
    for (CNode& n : tower->Node) {
        if (n.fatherJgHandle == base)
            fathered.push_back(n.handle);
    }
    ASSERT_FALSE(fathered.empty());

    DeleteByHandle(base);
    ASSERT_EQ(tower->Jg.FromHandle(base), nullptr);
    EXPECT_EQ(ui.LastMessage(), CString("指定构件已被删除!"));
    Undo();
    jg = tower->Jg.FromHandle(base);
    ASSERT_NE(jg, nullptr);
    EXPECT_EQ(jg->lsRefList->GetNodeNum(), bolts);
    EXPECT_EQ(jg->mirXHandle, mirrors[0]);
    EXPECT_EQ(jg->mirYHandle, mirrors[1]);
    EXPECT_EQ(jg->mirZHandle, mirrors[2]);
    for (uint32_t h : fathered)
        EXPECT_EQ(tower->Node.FromHandle(h)->fatherJgHandle, base) << std::hex << h;
    // The joint's deletion is the step before.
    EXPECT_EQ(tower->Joint.FromHandle(hJoint), nullptr);
}

// 删除指定构件 of the first angle another angle's leg normal is designed from (the leg lies in the
// plane of the two): the other angle's design still named the angle, emptied to no handle, and F3
// reported it ("角钢X肢法线计算过程中缺少参照角钢"). Now the leg keeps the normal it has, as typed
// in, as a bolt's axis does when its datum angle goes; 撤消 gives back the model before the delete.
TEST_F(ExampleEditsFrame, AnAngleWhoseLegWasDesignedFromADeletedAngleKeepsItsNormal)
{
    CJgPart* designed = nullptr;
    uint32_t reference = 0;
    for (CJgPart& jg : tower->Jg) {
        const CJgNormPara& x = jg.NormXDesign();
        const CJgPart* ref = tower->Jg.FromHandle(x.refJgHandle);
        if (!designed && !x.specified && !x.byOtherWing && ref && ref != &jg && ref->classFlags == JG_CLASS_PLAIN) {
            designed = &jg;
            reference = ref->handle;
        }
    }
    ASSERT_NE(designed, nullptr);
    const uint32_t h = designed->handle;
    const f3dPoint normX = designed->normX;
    const std::string before = Saved("before.vek");

    DeleteByHandle(reference);
    ASSERT_EQ(tower->Jg.FromHandle(reference), nullptr) << ui.LastMessage().Str();
    designed = tower->Jg.FromHandle(h);
    ASSERT_NE(designed, nullptr);
    const CJgNormPara& x = designed->NormXDesign();
    EXPECT_TRUE(x.specified || x.byOtherWing || tower->FromRodHandle(x.refJgHandle))
        << "the X leg's design names no angle";
    EXPECT_LT((designed->normX - normX).mod(), 1e-9);
    Undo();
    ExpectSameModel(Saved("undone.vek"), before);
}

// 删除指定构件 of a pad plate, 删除角钢接头, 构件编号, then 撤消: the numbering is taken back, and
// the joint stays deleted.
TEST_F(ExampleEditsFrame, UndoAfterNumberingTakesBackTheNumbering)
{
    const uint32_t pad = PadPlate();
    ASSERT_NE(pad, 0u);
    ASSERT_GT(tower->Joint.GetNodeNum(), 0);
    const uint32_t hJoint = tower->Joint.GetFirst()->handle, node = tower->Joint.GetFirst()->baseNodeHandle;
    DeleteByHandle(pad);
    OnNode(32968, node);
    ASSERT_EQ(tower->Joint.FromHandle(hJoint), nullptr);
    const auto numbers = PartNumbers();
    const std::string before = Saved("before-numbering.vek");

    Number();
    ASSERT_NE(PartNumbers(), numbers);
    Undo();
    EXPECT_EQ(tower->Joint.FromHandle(hJoint), nullptr);
    EXPECT_EQ(PartNumbers(), numbers);
    ExpectSameModel(Saved("after-undo.vek"), before);
}

// 删除指定构件 of a pad plate deletes the pad and says so; the bolts through it stay with the
// angle and the plate they join, washers filling the gap the pad leaves. Deleting one bolt of a
// pad of two leaves the pad to the other bolt. The detailer's check passes after each.
TEST_F(ExampleEditsFrame, DeletingAPadPlateByHandle)
{
    const uint32_t pad = PadPlate();
    ASSERT_NE(pad, 0u);
    const int32_t thick = tower->Plank.FromHandle(pad)->GetThick();
    std::map<uint32_t, double> grips;
    for (CLsPart& bolt : tower->Ls) {
        if (bolt.gasket.gasketType == 1 && bolt.gasket.padHandle == pad)
            grips[bolt.handle] = bolt.throughThick;
    }
    ASSERT_EQ(grips.size(), 2u);
    const int32_t bolts = tower->Ls.GetNodeNum();

    DeleteByHandle(grips.begin()->first);
    EXPECT_EQ(ui.LastMessage(), CString("指定构件已被删除!"));
    ASSERT_NE(tower->Plank.FromHandle(pad), nullptr);
    const CLsPart* other = tower->Ls.FromHandle(std::next(grips.begin())->first);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->gasket.padHandle, pad);
    EXPECT_EQ(other->throughThick, std::next(grips.begin())->second);
    Undo();
    ASSERT_EQ(tower->Ls.GetNodeNum(), bolts);

    DeleteByHandle(pad);
    EXPECT_EQ(ui.LastMessage(), CString("指定构件已被删除!"));
    EXPECT_EQ(tower->Plank.FromHandle(pad), nullptr);
    EXPECT_EQ(tower->Ls.GetNodeNum(), bolts);
    for (const auto& [h, grip] : grips) {
        const CLsPart* bolt = tower->Ls.FromHandle(h);
        ASSERT_NE(bolt, nullptr);
        EXPECT_EQ(bolt->gasket.gasketType, 0);
        EXPECT_EQ(bolt->gasket.padHandle, 0u);
        EXPECT_EQ(bolt->throughThick, grip - thick + double(bolt->gasket.thick) * bolt->gasket.count);
    }
    ExpectFitsADetailer("after the pad's deletion");
    SaveAndReopen("without-pad.vek");
}

// 合并角钢 of the two main angles of a joint: nothing names the angle merged away (the plates
// that had it as their datum angle take the merged one, its mirror partners let go of a link the
// merged angle does not return), the model reads back as saved, and 撤消 gives back the model of
// before.
TEST_F(ExampleEditsFrame, MergingAcrossAJointLeavesNoReferenceToTheAngleMergedAway)
{
    const CJoint* joint = ShownJoint();
    ASSERT_NE(joint, nullptr);
    const uint32_t first = joint->baseJgHandle1, second = joint->baseJgHandle2;
    std::vector<uint32_t> datumPlates;
    for (CPlankPart& plate : tower->Plank) {
        if (plate.datumJgHandle == second)
            datumPlates.push_back(plate.handle);
    }
    Merge({ first, second });
    ASSERT_EQ(tower->Jg.FromHandle(second), nullptr);
    for (uint32_t h : datumPlates)
        EXPECT_EQ(tower->Plank.FromHandle(h)->datumJgHandle, first) << std::hex << h;
    SaveAndReopen("merged.vek");
    for (uint32_t h : datumPlates)
        EXPECT_EQ(tower->Plank.FromHandle(h)->datumJgHandle, first) << std::hex << h;
}

// The same merge, alone and with all three mirrors: the bolts the angles merged away held (those of
// the joint and of its plates) are in the merged angles' bolt lists, each inside its length and
// legs at the table's edge distances, with nothing to report, and stay so once the model is
// reopened. The merged angle keeps its direction whichever way the chain grows, and the bolt
// designs counted from an end that is now inside it count from its node: a later design of the
// bolts leaves them where they are.
TEST_F(ExampleEditsFrame, MergingAcrossAJointKeepsItsBoltsOnTheMergedAngle)
{
    for (const int symmetry : { 0, 4 }) {
        SCOPED_TRACE(symmetry);
        app.reset();
        StartOn({ ExamplePath("tower-with-feet.vek").string() });
        const CJoint* joint = ShownJoint();
        ASSERT_NE(joint, nullptr);
        const uint32_t first = joint->baseJgHandle1, second = joint->baseJgHandle2;
        std::map<uint32_t, uint32_t> bolts; // bolt, the angle that holds it after the merge
        CJgPart* removed = tower->Jg.FromHandle(second);
        CJgPart* kept = tower->Jg.FromHandle(first);
        const f3dPoint direction = kept->GetEndPos() - kept->GetStartPos();
        for (int t = 0; t <= (symmetry ? 3 : 0); ++t) {
            CJgPart* from = t ? removed->GetMirJg(t) : removed;
            CJgPart* into = t ? kept->GetMirJg(t) : kept;
            ASSERT_TRUE(from && into) << t;
            for (const CLsRef& ref : *from->lsRefList)
                bolts[ref.pLs->handle] = into->handle;
        }
        ASSERT_FALSE(bolts.empty());
        ExpectFitsADetailer("before the merge");
        ExpectDesignsGiveTheirPlaces("before the merge");
        ui.ClearEvents();
        Merge({ first, second }, symmetry);
        ASSERT_EQ(tower->Jg.FromHandle(second), nullptr);
        EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
        const CJgPart* merged = tower->Jg.FromHandle(first);
        ASSERT_NE(merged, nullptr);
        EXPECT_GT((merged->GetEndPos() - merged->GetStartPos()) * direction, 0);
        for (const auto& [h, into] : bolts) {
            const CJgPart* jg = tower->Jg.FromHandle(into);
            ASSERT_NE(jg, nullptr);
            EXPECT_NE(jg->lsRefList->FromHandle(h), nullptr) << std::hex << h;
        }
        ExpectFitsADetailer("after the merge");
        ExpectDesignsGiveTheirPlaces("after the merge");
        SaveAndReopen("merged.vek");
        ExpectFitsADetailer("after reopening");
    }
}

// The same merge taken back: the model saved after 撤消 is the model saved before the merge.
TEST_F(ExampleEditsFrame, UndoOfAMergeGivesBackTheModel)
{
    const CJoint* joint = ShownJoint();
    ASSERT_NE(joint, nullptr);
    const uint32_t first = joint->baseJgHandle1, second = joint->baseJgHandle2;
    const std::string before = Saved("before-merge.vek");
    Merge({ first, second });
    ASSERT_EQ(tower->Jg.FromHandle(second), nullptr);
    Undo();
    ASSERT_NE(tower->Jg.FromHandle(second), nullptr);
    ExpectSameModel(Saved("after-undo.vek"), before);
}

// 塔材分段 into three of a member of each kind the shipped examples hold (a mirrored angle, a
// combined angle, a segment of a bent angle), alone and with all three mirrors, then 撤消: the
// model saved after the undo is the model saved before the step, byte for byte (the angles cut
// come back at their places in the list).
TEST_F(ExampleEditsFrame, UndoOfASubdivisionGivesBackTheModel)
{
    for (const char* example : { "tower.vek", "tower-with-feet.vek", "tower-with-bent-legs.vek" }) {
        for (const int kind : { 0, 1, 2 }) {
            for (const int symmetry : { 0, 4 }) {
                SCOPED_TRACE(testing::Message() << example << " kind " << kind << " symmetry " << symmetry);
                app.reset();
                StartOn({ ExamplePath(example).string() });
                const CJgPart* member = MemberToSubdivide(kind);
                if (!member)
                    continue;
                const uint32_t h = member->handle;
                const int32_t angles = tower->Jg.GetNodeNum() + tower->GroupJg.GetNodeNum();
                const std::string before = Saved("before-subdivision.vek");
                Subdivide(h, symmetry, { 500, 500 });
                EXPECT_GT(tower->Jg.GetNodeNum() + tower->GroupJg.GetNodeNum(), angles);
                Undo();
                EXPECT_EQ(tower->Jg.GetNodeNum() + tower->GroupJg.GetNodeNum(), angles);
                ExpectSameModel(Saved("after-undo.vek"), before);
            }
        }
    }
}

// 删除指定构件 of a part of the bent legs (a segment of each bent angle, a bend node, a plate) and
// 塔材分段 of a main angle with all its mirrors, each followed by 撤消: the front view draws what it
// drew before the step. The undo drew the angles it put back whether or not the view showed them:
// those of the back face, lying over the front ones the other way round, added their start markers
// at the bend nodes.
TEST_F(ExampleEditsFrame, UndoGivesBackTheViewAsItWas)
{
    const char* example = "tower-with-bent-legs.vek";
    std::vector<uint32_t> deleted;
    {
        app.reset();
        StartOn({ ExamplePath(example).string() });
        for (CHuoQuJgPart& bent : tower->HuoQuJg) {
            ASSERT_GE(bent.segList.GetNodeNum(), 2);
            deleted.push_back((*bent.segList.GetTail())->handle);
        }
        ASSERT_FALSE(deleted.empty());
        deleted.push_back((*tower->HuoQuJg.GetFirst()->segList.GetTail())->startNode->handle);
        ASSERT_GT(tower->Plank.GetNodeNum(), 0);
        deleted.push_back(tower->Plank.GetFirst()->handle);
    }
    const auto picture = [this](const char* name) {
        const std::filesystem::path path = vektest::Home() / name;
        view->OnDraw();
        EXPECT_EQ(view->Entities()->SaveBmp(path.string().c_str(), 0, 0, view->width(), view->height(), view->width(),
                      view->height()),
            1);
        return FileBytes(path);
    };
    for (size_t k = 0; k <= deleted.size(); ++k) {
        const bool subdivision = k == deleted.size();
        SCOPED_TRACE(subdivision ? std::string("subdivision") : FormatText("0X%X deleted", deleted[k]).Str());
        app.reset();
        StartOn({ ExamplePath(example).string() });
        Frame()->resize(1200, 800);
        Frame()->show();
        ShowFront();
        const std::string before = picture("before.bmp");
        if (subdivision) {
            const CJgPart* member = MirroredMember(true);
            ASSERT_NE(member, nullptr);
            Subdivide(member->handle, 4, { 500, 500 });
        } else {
            DeleteByHandle(deleted[k]);
            ASSERT_EQ(tower->FromHandle(deleted[k]), nullptr);
        }
        Undo();
        EXPECT_TRUE(picture("after-undo.bmp") == before);
    }
}

// 删除指定构件 of the node of a joint takes the joint with it whole: no splice angle is left to
// float in space with its part number (it would reach the tables), no joint names no node.
TEST_F(ExampleEditsFrame, DeletingAJointsNodeTakesTheJointWhole)
{
    ASSERT_GT(tower->Joint.GetNodeNum(), 0);
    const CJoint* joint = tower->Joint.GetFirst();
    const uint32_t hJoint = joint->handle, node = joint->baseNodeHandle;
    std::vector<uint32_t> splices;
    for (const CJointPartKey& entry : joint->jgList)
        splices.push_back(entry.handle);
    ASSERT_FALSE(splices.empty());
    DeleteByHandle(node);
    ASSERT_EQ(tower->Node.FromHandle(node), nullptr);
    EXPECT_EQ(tower->Joint.FromHandle(hJoint), nullptr);
    for (uint32_t h : splices)
        EXPECT_EQ(tower->FromRodHandle(h), nullptr) << std::hex << h;
    SaveAndReopen("without-joint-node.vek");
}

// A member deleted whose end bolts the node plate holds: the bolts stay in the plate, their grip
// without the member and their base point on the next part they pass, as a detailer checks them.
TEST_F(ExampleEditsFrame, ABoltLeftByADeletedMemberStartsWhereItsGripDoes)
{
    ExpectFitsADetailer("as shipped");
    uint32_t member = 0;
    for (CJgPart& jg : tower->Jg) {
        if (!jg.lsRefList)
            continue;
        for (const CLsRef& ref : *jg.lsRefList) {
            const CLsPosPara& pos = ref.pLs->PosDesign();
            bool inPlate = false;
            for (CPlankPart& plate : tower->Plank)
                inPlate = inPlate || (plate.lsRefList && plate.lsRefList->FromHandle(ref.pLs->handle));
            if (inPlate && pos.datumJg1Handle != jg.handle && pos.datumJg2Handle != jg.handle
                && static_cast<uint32_t>(ref.pLs->NormDesign().hDatumPart) != jg.handle)
                member = jg.handle;
        }
        if (member)
            break;
    }
    ASSERT_NE(member, 0u);
    DeleteByHandle(member);
    ASSERT_EQ(tower->Jg.FromHandle(member), nullptr);
    ExpectFitsADetailer("after the member's deletion");
}

// Deleting one segment of a bent angle leaves the others plain angles, none marked as the segment
// of a bent angle that is gone.
TEST_F(ExampleEditsFrame, DeletingASegmentLeavesTheOthersPlain)
{
    app.reset();
    StartOn({ ExamplePath("tower-with-bent-legs.vek").string() });
    ASSERT_GT(tower->HuoQuJg.GetNodeNum(), 0);
    const CHuoQuJgPart* bent = tower->HuoQuJg.GetFirst();
    const uint32_t hBent = bent->handle;
    std::vector<uint32_t> segs;
    for (CJgPart* const& seg : bent->segList)
        segs.push_back(seg->handle);
    ASSERT_GE(segs.size(), 2u);
    DeleteByHandle(segs.front());
    EXPECT_EQ(tower->HuoQuJg.FromHandle(hBent), nullptr);
    for (size_t i = 1; i < segs.size(); ++i) {
        const CJgPart* seg = tower->Jg.FromHandle(segs[i]);
        ASSERT_NE(seg, nullptr);
        EXPECT_EQ(seg->classFlags & JG_CLASS_SEGMENT, 0u) << std::hex << segs[i];
        EXPECT_LT(seg->bentJgHandle, kFirstHandle);
    }
    SaveAndReopen("without-segment.vek");
}

// Each shipped example as shipped and with every kind of its objects deleted.
class ShippedExampleFrame : public ExampleEditsFrame, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { StartOn({ ExamplePath(GetParam()).string() }); }

    // The first object of each kind the example holds.
    std::vector<std::pair<const char*, uint32_t>> FirstOfEachKind()
    {
        std::vector<std::pair<const char*, uint32_t>> kinds;
        auto add = [&](const char* kind, auto& list) {
            if (list.GetNodeNum() > 0)
                kinds.push_back({ kind, list.begin()->handle });
        };
        add("node", tower->Node);
        add("angle", tower->Jg);
        add("combined angle", tower->GroupJg);
        add("bent angle", tower->HuoQuJg);
        add("plate", tower->Plank);
        add("bolt", tower->Ls);
        add("joint", tower->Joint);
        add("foot", tower->Foot);
        return kinds;
    }
};

// It passes the program's own 数据完整性校验 (F3): the anchor bolts of a foot's base plate, whose
// normal the plate gives, are whole.
TEST_P(ShippedExampleFrame, PassesTheDataCheck)
{
    ASSERT_GT(tower->Node.GetNodeNum(), 0);
    FromMenu(33008); // 文件 > 数据完整性校验
    EXPECT_EQ(ui.LastMessage(), CString("顺利通过数据完整性校验!"));
}

// Every kind of its objects deleted by its handle (删除指定构件): the model reads back as saved,
// and 撤消 gives back the model of before, content and order alike.
TEST_P(ShippedExampleFrame, EachKindDeletedIsUndoneToTheSameModel)
{
    const auto kinds = FirstOfEachKind();
    ASSERT_FALSE(kinds.empty());
    for (const auto& [kind, h] : kinds) {
        SCOPED_TRACE(kind);
        app.reset();
        StartOn({ ExamplePath(GetParam()).string() });
        const std::string before = Saved("before.vek");
        DeleteByHandle(h);
        EXPECT_EQ(ui.LastMessage(), CString("指定构件已被删除!"));
        EXPECT_EQ(tower->FromHandle(h), nullptr);
        Undo();
        ExpectSameModel(Saved("after-undo.vek"), before);
        DeleteByHandle(h);
        SaveAndReopen("deleted.vek");
    }
}

INSTANTIATE_TEST_SUITE_P(ShippedExamples, ShippedExampleFrame,
    ::testing::Values("tower.vek", "tower-with-feet.vek", "tower-with-bent-legs.vek"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        std::string name = info.param;
        for (char& c : name) {
            if (c == '-' || c == '.')
                c = '_';
        }
        return name;
    });

} // namespace

