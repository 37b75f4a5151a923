// A seeded walk of mixed edits on each shipped example through the main frame, as a detailer works an
// afternoon: new nodes, links, divisions, segment numbers, conversions, merges, deletes. After every
// step the model's references hold (the frame fixture checks them after each user action) and the
// program's data check (F3) passes where it passed before; then 撤消 step by step gives back, each
// time, the bytes saved before its step, and the last gives back the file as opened. The seed is
// printed; VEK_WALK_SEED runs the walk with another one.
#include "commands/reshape_commands.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "dialogs/props/group_jg_dlgs.h"
#include "dialogs/search/search_dialogs.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/joint/joint.h"
#include "model/parts/plate/footplank.h"
#include "model/tower/undo.h"
#include "view_clicks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace frametest;

namespace {

constexpr int kWalkSteps = 50;

class EditWalkFrame : public ViewClicksFrame, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        StartOn({ ExamplePath(GetParam()).string() });
        LinkJgDlg() = CLinkJgDlg();
        DivideJgDlg() = CDivideJgDlg();
        CombineJgSymmetryDlg() = CSymmetryDlg();
        // The walk answers only what it means to answer: a question nobody scripted takes its
        // default button, a dialog or an input nobody scripted is cancelled.
        ui.SetFailureHandler([](const std::string&) {});
    }
    void TearDown() override
    {
        LinkJgDlg() = CLinkJgDlg();
        DivideJgDlg() = CDivideJgDlg();
    }

    static std::filesystem::path ExamplePath(const char* name)
    {
        return std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples" / name;
    }
    std::string Saved(const char* name)
    {
        const std::filesystem::path path = vektest::Home() / name;
        EXPECT_TRUE(app->GetVekDoc()->OnSaveDocument(path));
        return FileBytes(path);
    }
    static std::string FirstDifference(const std::string& now, const std::string& before)
    {
        const auto diff = std::mismatch(now.begin(), now.end(), before.begin(), before.end());
        if (diff.first == now.end() && diff.second == before.end())
            return {};
        return "differs at byte " + std::to_string(diff.first - now.begin()) + " of " + std::to_string(now.size())
            + " (" + std::to_string(before.size()) + " before)";
    }
    int32_t UndoSteps() const { return UndoBuffers().kinds.GetCount(); }
    // Whether a member ends at the node: a node without one (a control point not linked yet) is
    // left for the user to finish, and the data check names it for want of a father angle.
    bool MemberEndsAt(uint32_t node)
    {
        auto at = [node](const CJgPart& jg) {
            return (jg.startNode && jg.startNode->handle == node) || (jg.endNode && jg.endNode->handle == node);
        };
        return std::any_of(tower->Jg.begin(), tower->Jg.end(), at)
            || std::any_of(tower->GroupJg.begin(), tower->GroupJg.end(), at);
    }
    // 文件 > 数据完整性校验 (F3): empty when it passes, else what it found beyond the free nodes.
    std::string DataCheckFindings()
    {
        ui.ClearEvents();
        FromMenu(33008);
        if (ui.LastMessage() == CString("顺利通过数据完整性校验!"))
            return {};
        std::string report;
        for (const UIEvent& e : ui.EventsOf(UIEvent::report))
            report += FileBytes(std::filesystem::path(e.text.Str()));
        if (report.empty())
            return "F3 said: " + ui.LastMessage().Str();
        std::string findings;
        std::istringstream lines(report);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            unsigned node = 0;
            if (line.empty() || line.rfind("共计有", 0) == 0)
                continue;
            if (std::sscanf(line.c_str(), "0X%X", &node) == 1 && line.find("节点缺少节点父角钢") != std::string::npos
                && !MemberEndsAt(node))
                continue;
            findings += line + "\n";
        }
        return findings;
    }
    // Leaves the command that may still wait for picks, and any selection.
    void EndCommand()
    {
        view->OnKeyDown(27);
        view->Entities()->ClearSelection();
        ui.Verify();
    }

    // The part selected in the perspective view, which shows every part.
    void SelectInPerspective(uint32_t h)
    {
        ASSERT_TRUE(Frame()->OnCommand(32954));
        view->Entities()->SetEntitySelected(static_cast<int32_t>(h), 1);
    }

    template <class T> T* Any(CHandleList<T>& list, std::mt19937& rng)
    {
        const int32_t n = list.GetNodeNum();
        if (n == 0)
            return nullptr;
        int32_t k = std::uniform_int_distribution<int32_t>(0, n - 1)(rng);
        for (T& item : list) {
            if (k-- == 0)
                return &item;
        }
        return nullptr;
    }
    // A plain angle between two nodes that is no part of a combined or bent angle.
    CJgPart* AnyPlainAngle(std::mt19937& rng)
    {
        for (int tries = 0; tries < 20; ++tries) {
            CJgPart* jg = Any(tower->Jg, rng);
            if (jg && jg->startNode && jg->endNode && !(jg->classFlags & (JG_CLASS_SON | JG_CLASS_SEGMENT)))
                return jg;
        }
        return nullptr;
    }

    // One step of the walk, said in the trace.
    std::string Step(std::mt19937& rng)
    {
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        switch (pick(0, 8)) {
        case 0: { // 输入 > 控制点
            const double x = pick(5, 40) * 100, y = pick(5, 40) * 100, z = pick(0, 150) * 100;
            const int symmetry = pick(0, 4);
            ui.AnswerDialogAs<CCtrlPointDlg>("CCtrlPointDlg", IDOK, [=](CCtrlPointDlg& d) {
                d.m_fX = x;
                d.m_fY = y;
                d.m_fZ = z;
                d.m_iSymmetry = symmetry;
                d.OnAdd();
            });
            FromMenu(40035);
            return FormatText("控制点 (%.0f, %.0f, %.0f) symmetry %d", x, y, z, symmetry).Str();
        }
        case 1: { // 角钢等分点
            CJgPart* jg = AnyPlainAngle(rng);
            if (!jg)
                return "no angle to divide";
            const int parts = pick(2, 4), symmetry = pick(0, 4);
            const uint32_t h = jg->handle;
            ui.AnswerDialogAs<CDivideJgDlg>("CDivideJgDlg", IDOK, [=](CDivideJgDlg& d) {
                d.m_nCount = parts;
                d.m_iSymmetry = symmetry;
            });
            FromMenu(32788);
            Pick(jg);
            return FormatText("角钢等分点 0x%X in %d symmetry %d", h, parts, symmetry).Str();
        }
        case 2: { // 连接塔材 in the front view
            CNode* a = Any(tower->Node, rng);
            CNode* b = Any(tower->Node, rng);
            if (!a || !b || a == b)
                return "no pair of nodes";
            const int symmetry = pick(0, 4), kind = pick(0, 3), position = pick(0, 2);
            const uint32_t ha = a->handle, hb = b->handle;
            ShowFront();
            ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [=](CLinkJgDlg& d) {
                d.m_iSymmetry = symmetry;
                d.m_iJgType = kind;
                d.m_iPosition = position;
            });
            FromMenu(32775);
            Pick(a);
            Pick(b);
            return FormatText("连接塔材 0x%X-0x%X symmetry %d kind %d position %d", ha, hb, symmetry, kind, position)
                .Str();
        }
        case 3: { // 指定构件分段号 of a selected angle
            CJgPart* jg = AnyPlainAngle(rng);
            if (!jg)
                return "no angle to number";
            const int segNo = pick(1, 9);
            const uint32_t h = jg->handle;
            SelectInPerspective(h);
            ui.AnswerInput(FormatText("%d", segNo), "请输入当前分段号");
            FromMenu(40079);
            return FormatText("指定构件分段号 0x%X %d", h, segNo).Str();
        }
        case 4: { // 删除指定构件 of an angle, a plate or a bolt
            const int kind = pick(0, 2);
            CPart* part = kind == 0 ? static_cast<CPart*>(AnyPlainAngle(rng))
                : kind == 1         ? static_cast<CPart*>(Any(tower->Plank, rng))
                                    : static_cast<CPart*>(Any(tower->Ls, rng));
            if (!part)
                return "nothing to delete";
            const uint32_t h = part->handle;
            ui.AnswerDialogAs<CSearchPartDlgRecord>(CSearchPartDlgRecord::kDialogName, IDOK,
                [h](CSearchPartDlgRecord& d) { d.handleText = FormatText("0X%X", h); });
            FromMenu(32864);
            return FormatText("删除指定构件 0x%X", h).Str();
        }
        case 5: { // 转换为组合角钢 of a selected angle
            CJgPart* jg = AnyPlainAngle(rng);
            if (!jg)
                return "no angle to convert";
            const uint32_t h = jg->handle;
            const int style = pick(0, 2);
            SelectInPerspective(h);
            ui.AnswerDialogAs<CGroupJgStyleDlg>("CGroupJgStyleDlg", IDOK, [=](CGroupJgStyleDlg& d) { d.m_iStyle = style; });
            FromMenu(32901);
            return FormatText("转换为组合角钢 0x%X style %d", h, style).Str();
        }
        case 6: // 重复节点合并
            FromMenu(32977);
            return "重复节点合并";
        case 7: { // 删除角钢接头 at a joint's node
            CJoint* joint = Any(tower->Joint, rng);
            CNode* node = joint ? tower->Node.FromHandle(joint->baseNodeHandle) : nullptr;
            if (!node)
                return "no joint";
            const uint32_t h = node->handle;
            FromMenu(32968);
            Pick(node);
            return FormatText("删除角钢接头 at 0x%X", h).Str();
        }
        default: { // 删除塔脚板 at a foot's node
            CFootPlank* foot = Any(tower->Foot, rng);
            CNode* node = foot ? tower->Node.FromHandle(foot->baseNodeHandle) : nullptr;
            if (!node)
                return "no foot";
            const uint32_t h = node->handle;
            FromMenu(32987);
            Pick(node);
            return FormatText("删除塔脚板 at 0x%X", h).Str();
        }
        }
    }
};

TEST_P(EditWalkFrame, MixedEditsUndoneOneByOneGiveBackEachModelBeforeThem)
{
    uint32_t seed = 69;
    for (const char* c = GetParam(); *c; ++c)
        seed = seed * 31 + static_cast<unsigned char>(*c);
    if (const char* env = std::getenv("VEK_WALK_SEED"))
        seed = static_cast<uint32_t>(std::strtoul(env, nullptr, 10));
    std::printf("edit walk on %s: seed %u (VEK_WALK_SEED=%u repeats it)\n", GetParam(), seed, seed);
    std::mt19937 rng(seed);
    ShowFront();

    struct Done {
        std::string what;
        std::string before;
        int32_t steps = 0;
    };
    std::vector<Done> done;
    const std::string opened = Saved("opened.vek");
    bool checkPasses = DataCheckFindings().empty();
    for (int i = 0; i < kWalkSteps; ++i) {
        const std::string before = Saved("before.vek");
        const int32_t steps = UndoSteps();
        const std::string what = Step(rng);
        EndCommand();
        SCOPED_TRACE("step " + std::to_string(i) + ": " + what);
        ASSERT_GE(UndoSteps(), steps) << "the undo history lost steps";
        if (UndoSteps() > steps)
            done.push_back({ what, before, UndoSteps() - steps });
        std::printf("  step %d: %s%s\n", i, what.c_str(), UndoSteps() > steps ? "" : " (no undo step)");
        // Once it fails the check is not asked again: the step that broke it is the one named.
        if (checkPasses) {
            const std::string findings = DataCheckFindings();
            EXPECT_EQ(findings, "") << "F3 after the step";
            checkPasses = findings.empty();
        }
    }
    // Saved as the walk left it, for the reopen at the end.
    const std::string walked = Saved("walked.vek");
    while (!done.empty()) {
        const Done step = done.back();
        done.pop_back();
        SCOPED_TRACE("undo of " + step.what);
        for (int32_t k = 0; k < step.steps; ++k)
            FromMenu(57643);
        EndCommand();
        EXPECT_EQ(FirstDifference(Saved("undone.vek"), step.before), "");
    }
    EXPECT_EQ(UndoSteps(), 0);
    EXPECT_EQ(FirstDifference(Saved("undone.vek"), opened), "") << "every step undone";

    // The walked model, opened again, is saved to the same bytes.
    const std::filesystem::path walkedPath = vektest::Home() / "walked.vek";
    app.reset();
    StartOn({ walkedPath.string() });
    EXPECT_EQ(FirstDifference(Saved("walked-again.vek"), walked), "") << "the walked model saved, opened and saved";
}

INSTANTIATE_TEST_SUITE_P(ShippedExamples, EditWalkFrame,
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
