// A seeded walk of mixed edits on each shipped example through the main frame, as a detailer works an
// afternoon: new nodes, links, divisions, segment numbers, conversions, merges, splits, deletes,
// features pasted in the part editor, node plates of one or two faces, folded plates, end bends,
// end bolts, single-bolt ends, and now and then 撤消 of the last step, which gives back the
// bytes saved before it. After every step the model's references hold (the frame fixture checks
// them after each user action), every bolt stands in a part and the program's data check (F3)
// passes where it passed before; then 撤消 step by step gives back, each time, the bytes saved
// before its step, and the last gives back the file as opened. The seed is printed; VEK_WALK_SEED
// runs the walk with another one.
#include "commands/reshape_commands.h"
#include "design/foot/foot_plank_cmd.h"
#include "design/plate/filler_plates.h"
#include "design/plate/node_plate_cmd.h"
#include "design/plate/plank_designer.h"
#include "dialogs/foot/foot_plank_dlg.h"
#include "dialogs/joint/joint_design_dlgs.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "dialogs/link/link_jg_dlg.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "dialogs/props/group_jg_dlgs.h"
#include "dialogs/search/search_dialogs.h"
#include "geometry/entities/line3d.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/joint/joint.h"
#include "model/parts/plate/footplank.h"
#include "model/tower/undo.h"
#include "edit_walk_design_steps.h"
#include "view_clicks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace frametest;

namespace {

// The answer of 塔材分段's dialog: the angle cut along its length in `pieces` pieces, each `piece`
// long, with the symmetry given.
auto CutInPiecesAnswer(int symmetry, int pieces, double piece)
{
    return [=](CSegmentDlg& d) {
        d.m_iAxis = 3;
        d.m_iSymmetry = symmetry;
        d.OnInitDialog();
        for (int i = 1; i < pieces; ++i) {
            d.m_fDist = piece;
            d.OnAdd();
        }
    };
}

// The answers of 角钢接头's dialogs: both base angles and the gauges as offered, no mirrored copy.
void AnswerJointDialogs(CScriptedUI& ui)
{
    ui.AnswerDialog("CDesJointBaseJgDlg", IDOK);
    ui.AnswerDialog("CDesJointBaseJgDlg", IDOK);
    ui.AnswerDialogAs<CDesJointDlg>("CDesJointDlg", IDOK, [](CDesJointDlg& d) { d.m_iMirMsg = 0; });
    ui.AnswerDialog("CJointGaugeDlg", IDOK);
}

constexpr int kWalkSteps = 50;
constexpr int kWalkCommands = 23;
// The step that takes back the walk's last step (编辑 > 撤消) in the middle of the walk.
const char* const kUndoLastStep = "撤消";

class EditWalkFrame : public EditWalkDesignSteps, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        StartOn({ ExamplePath(Example().c_str()).string() });
        LinkJgDlg() = CLinkJgDlg();
        DivideJgDlg() = CDivideJgDlg();
        CombineJgSymmetryDlg() = CSymmetryDlg();
        FootPlankStepDlg() = CFootPlankDlg();
        FillPlankLayoutDlg() = CFillPlankLayoutDlg();
        DesPlankDlg() = CDesPlankDlg();
        PlankMirInfoDlg() = CPlankMirInfoDlg();
        // The walk answers only what it means to answer: a question nobody scripted takes its
        // default button, a dialog or an input nobody scripted is cancelled.
        ui.SetFailureHandler([](const std::string&) {});
    }
    void TearDown() override
    {
        LinkJgDlg() = CLinkJgDlg();
        DivideJgDlg() = CDivideJgDlg();
        FootPlankStepDlg() = CFootPlankDlg();
        FillPlankLayoutDlg() = CFillPlankLayoutDlg();
        DesPlankDlg() = CDesPlankDlg();
        PlankMirInfoDlg() = CPlankMirInfoDlg();
    }

    // The example of the parameter "name" or "name@seed"; the seed when one is given, else 0.
    std::string Example() const
    {
        const std::string param = GetParam();
        return param.substr(0, param.find('@'));
    }
    uint32_t GivenSeed() const
    {
        const std::string param = GetParam();
        const size_t at = param.find('@');
        return at == std::string::npos ? 0 : static_cast<uint32_t>(std::stoul(param.substr(at + 1)));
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
    // The angles whose two leg normals are empty or lie in one line: no plane for their legs.
    std::vector<uint32_t> AnglesWithoutLegPlane()
    {
        std::vector<uint32_t> found;
        for (const CJgPart& jg : tower->Jg) {
            if ((jg.normX ^ jg.normY).mod() < 1e-6)
                found.push_back(jg.handle);
        }
        return found;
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

    // A node without a joint where two plain angles meet end to end in one line, and the two.
    bool JointPlace(std::mt19937& rng, CNode*& node, CJgPart*& first, CJgPart*& second)
    {
        struct Place {
            CNode* node;
            CJgPart* a;
            CJgPart* b;
        };
        std::vector<Place> places;
        for (CNode& n : tower->Node) {
            if (n.linkRec.jointHandle != 0)
                continue;
            std::vector<CJgPart*> ending;
            for (CJgPart& jg : tower->Jg) {
                if (!(jg.classFlags & (JG_CLASS_SON | JG_CLASS_SEGMENT)) && jg.startNode && jg.endNode
                    && (jg.startNode == &n || jg.endNode == &n))
                    ending.push_back(&jg);
            }
            for (size_t i = 0; i < ending.size(); ++i) {
                for (size_t k = i + 1; k < ending.size(); ++k) {
                    f3dPoint u = ending[i]->endNode->pos - ending[i]->startNode->pos;
                    f3dPoint v = ending[k]->endNode->pos - ending[k]->startNode->pos;
                    if (u.mod() > 1 && v.mod() > 1 && std::fabs(u * v) / (u.mod() * v.mod()) > 0.9999)
                        places.push_back({ &n, ending[i], ending[k] });
                }
            }
        }
        if (places.empty())
            return false;
        const Place& p = places[std::uniform_int_distribution<size_t>(0, places.size() - 1)(rng)];
        node = p.node;
        first = p.a->startNode == p.node ? p.b : p.a; // the lower one first when they run upwards
        second = first == p.a ? p.b : p.a;
        return true;
    }
    // A main angle's lower end without a foot, and the angle.
    bool FootPlace(std::mt19937& rng, CNode*& node, CJgPart*& leg)
    {
        std::vector<std::pair<CNode*, CJgPart*>> places;
        for (CJgPart& jg : tower->Jg) {
            if ((jg.classFlags & (JG_CLASS_SON | JG_CLASS_SEGMENT)) || !jg.startNode || !jg.endNode
                || jg.GetLayer()[1] != 'Z')
                continue;
            CNode* low = jg.startNode->pos.z > jg.endNode->pos.z ? jg.startNode : jg.endNode;
            bool lowest = true, footed = false;
            for (CNode& n : tower->Node)
                lowest = lowest && n.pos.z <= low->pos.z + 1;
            for (CFootPlank& f : tower->Foot)
                footed = footed || f.baseNodeHandle == low->handle;
            if (lowest && !footed)
                places.emplace_back(low, &jg);
        }
        if (places.empty())
            return false;
        const auto& p = places[std::uniform_int_distribution<size_t>(0, places.size() - 1)(rng)];
        node = p.first;
        leg = p.second;
        return true;
    }

    // One step of the walk, said in the trace.
    std::string Step(std::mt19937& rng)
    {
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        // The last command (删除塔脚板) takes every number past the others.
        switch (pick(0, kWalkCommands - 1)) {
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
        case 9: { // 偏移点 from an angle's start node along it
            CJgPart* jg = AnyPlainAngle(rng);
            if (!jg)
                return "no angle for offset points";
            const double len = (jg->endNode->pos - jg->startNode->pos).mod();
            const double up = pick(1, 4) * len / 10, down = pick(0, 3) * len / 10;
            const int symmetry = pick(0, 4);
            const uint32_t h = jg->handle, n = jg->startNode->handle;
            EXPECT_TRUE(Frame()->OnCommand(32954));
            FromMenu(32796);
            Pick(jg->startNode);
            ui.AnswerDialogAs<COffsetNodeDlg>("COffsetNodeDlg", IDOK, [=](COffsetNodeDlg& d) {
                d.m_fUpOffset = std::round(up);
                d.m_fDownOffset = std::round(down);
                d.m_iSymmetry = symmetry;
            });
            Pick(jg);
            return FormatText("偏移点 from 0x%X on 0x%X up %.0f down %.0f symmetry %d", n, h, up, down, symmetry).Str();
        }
        case 10: { // 等高点 of a node on an angle that spans its height
            CJgPart* jg = AnyPlainAngle(rng);
            CNode* base = jg ? Any(tower->Node, rng) : nullptr;
            if (!base)
                return "no node for an equal-height point";
            const double low = std::min(jg->startNode->pos.z, jg->endNode->pos.z);
            const double high = std::max(jg->startNode->pos.z, jg->endNode->pos.z);
            if (!(base->pos.z > low + 100 && base->pos.z < high - 100))
                return "no node at a height the angle spans";
            const int symmetry = pick(0, 4);
            const uint32_t h = jg->handle, n = base->handle;
            EXPECT_TRUE(Frame()->OnCommand(32954));
            FromMenu(32798);
            Pick(base);
            ui.AnswerDialogAs<CEqualHeightNodeDlg>(
                "CEqualHeightNodeDlg", IDOK, [=](CEqualHeightNodeDlg& d) { d.m_iSymmetry = symmetry; });
            Pick(jg);
            return FormatText("等高点 of 0x%X on 0x%X symmetry %d", n, h, symmetry).Str();
        }
        case 11: { // 塔材分段 of an angle at distances along it
            CJgPart* jg = AnyPlainAngle(rng);
            if (!jg)
                return "no angle to cut in pieces";
            const double len = (jg->endNode->pos - jg->startNode->pos).mod();
            const int symmetry = pick(0, 4), pieces = pick(2, 3);
            const double dist = std::round(len / pieces);
            const uint32_t h = jg->handle;
            ui.AnswerDialogAs<CSegmentDlg>("CSegmentDlg", IDOK, CutInPiecesAnswer(symmetry, pieces, dist));
            FromMenu(32774);
            view->OnPickFinish(h, 1);
            return FormatText("塔材分段 0x%X in %d symmetry %d", h, pieces, symmetry).Str();
        }
        case 12: { // 角钢接头 where two angles meet in one line without one, the offered answers
            CNode* node = nullptr;
            CJgPart* first = nullptr;
            CJgPart* second = nullptr;
            if (!JointPlace(rng, node, first, second))
                return "no place for a joint";
            const uint32_t h = node->handle, a = first->handle, b = second->handle;
            FromMenu(32914);
            Pick(node);
            AnswerJointDialogs(ui);
            Pick(first);
            Pick(second);
            return FormatText("角钢接头 at 0x%X of 0x%X and 0x%X", h, a, b).Str();
        }
        case 13: { // 底脚板 at a main angle's lowest end without a foot, the offered answers
            CNode* node = nullptr;
            CJgPart* leg = nullptr;
            if (!FootPlace(rng, node, leg))
                return "no place for a foot";
            const uint32_t h = node->handle, jh = leg->handle;
            FootPlankStepDlg() = CFootPlankDlg();
            FromMenu(32857);
            ui.AnswerDialog("CFootPlankParaDlg", IDOK);
            ui.AnswerDialog("CFootPlankDlg", IDOK);
            ui.AnswerDialog("CJgEndParaDlg", IDOK);
            ui.AnswerDialog("CJgOddLsDlg", IDOK);
            Pick(node);
            Pick(leg);
            return FormatText("底脚板 at 0x%X on 0x%X", h, jh).Str();
        }
        case 14: { // 填板布置 along a combined angle, the offered layout
            CGroupJgPart* group = Any(tower->GroupJg, rng);
            if (!group || !group->startNode || !group->endNode)
                return "no combined angle to fill";
            const uint32_t h = group->handle;
            FillPlankLayoutDlg() = CFillPlankLayoutDlg();
            FromMenu(kLayFillPlankCommand);
            ui.AnswerDialog("CFillPlankLayoutDlg", IDOK);
            Pick(group);
            return FormatText("填板布置 on 0x%X", h).Str();
        }
        case 15: { // 打断角钢 of a plain angle at a node inside it
            CJgPart* jg = AnyPlainAngle(rng);
            if (!jg)
                return "no angle to split";
            std::vector<CNode*> inside;
            const f3dLine line(jg->startNode->pos, jg->endNode->pos);
            for (CNode& n : tower->Node) {
                if (line.PtInLine(n.pos, 1e-9) == 2)
                    inside.push_back(&n);
            }
            if (inside.empty())
                return "no node inside the angle";
            CNode* node = inside[std::uniform_int_distribution<size_t>(0, inside.size() - 1)(rng)];
            const uint32_t h = jg->handle, n = node->handle;
            FromMenu(335);
            Pick(jg);
            Pick(node);
            return FormatText("打断角钢 0x%X at 0x%X", h, n).Str();
        }
        case 16: // 撤消 of the last step, handled by the walk
            return kUndoLastStep;
        case 17: { // 构件编辑器: an angle's or a plate's features pasted onto a plate as new bolts
            CPart* from = pick(0, 1) == 0 ? static_cast<CPart*>(AnyPlainAngle(rng)) : Any(tower->Plank, rng);
            CPlankPart* to = Any(tower->Plank, rng);
            if (!from || !to || from == to)
                return "no parts to paste between";
            const uint32_t hFrom = from->handle, hTo = to->handle;
            auto import = [this](uint32_t h) {
                ui.AnswerDialogAs<CSearchPartDlgRecord>(CSearchPartDlgRecord::kDialogName, IDOK,
                    [h](CSearchPartDlgRecord& d) { d.handleText = FormatText("0X%X", h); });
                EXPECT_TRUE(Frame()->OnCommand(32820)); // 文件 > 导入构件
            };
            EXPECT_TRUE(Frame()->OnCommand(32983)); // 文件 > 构件编辑器
            import(hFrom);
            view->Entities()->SetAllSelected(1);
            EXPECT_TRUE(Frame()->OnCommand(32912)); // 编辑 > 复制特征
            import(hTo);
            ui.AnswerMessage(IDNO, "是对已有螺栓的再引用(Y)还是新生成螺栓体(N)?");
            ui.AnswerMessage(IDYES, "生成统计螺栓(Y)还是螺栓孔(N)?");
            ui.AnswerDialog("CModifyPartPosDlg", IDOK);
            EXPECT_TRUE(Frame()->OnCommand(32913)); // 编辑 > 粘贴特征
            EXPECT_TRUE(Frame()->OnCommand(32806)); // 文件 > 退出构件编辑器
            return FormatText("粘贴特征 of 0x%X onto 0x%X", hFrom, hTo).Str();
        }
        case 18: // 节点板 at a node where angles meet
            return NodePlateStep(rng);
        case 19: // 折叠板 between two angles
            return FoldedPlateStep(rng);
        case 20: // 端头制弯 of an angle at a node
            return EndBendStep(rng);
        case 21: // 布置角钢端螺栓 or 单塔材端点 of an angle's end
            return EndBoltsStep(rng);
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
    // A walk that once found a fault keeps its seed.
    if (GivenSeed() != 0)
        seed = GivenSeed();
    const std::string example = Example();
    std::printf("edit walk on %s: seed %u (VEK_WALK_SEED=%u repeats it)\n", example.c_str(), seed, seed);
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
    std::vector<uint32_t> withoutLegPlane = AnglesWithoutLegPlane();
    for (int i = 0; i < kWalkSteps; ++i) {
        const std::string before = Saved("before.vek");
        const int32_t steps = UndoSteps();
        const std::set<uint32_t> freeBolts = BoltsNoPartHolds();
        const std::string what = Step(rng);
        EndCommand();
        SCOPED_TRACE("step " + std::to_string(i) + ": " + what);
        if (what == kUndoLastStep) {
            if (done.empty())
                continue;
            const Done last = done.back();
            done.pop_back();
            for (int32_t k = 0; k < last.steps; ++k)
                FromMenu(57643);
            EndCommand();
            std::printf("  step %d: 撤消 of %s\n", i, last.what.c_str());
            EXPECT_EQ(FirstDifference(Saved("undone.vek"), last.before), "") << "撤消 of " << last.what;
            withoutLegPlane = AnglesWithoutLegPlane();
            continue;
        }
        for (uint32_t h : BoltsNoPartHolds()) {
            EXPECT_TRUE(freeBolts.count(h)) << "bolt 0x" << std::hex << h << " stands in no part";
        }
        ASSERT_GE(UndoSteps(), steps) << "the undo history lost steps";
        if (UndoSteps() > steps)
            done.push_back({ what, before, UndoSteps() - steps });
        std::printf("  step %d: %s%s\n", i, what.c_str(), UndoSteps() > steps ? "" : " (no undo step)");
        std::fflush(stdout);
        // An angle the step made or touched has a plane for its legs, as one drawn by hand has.
        const std::vector<uint32_t> nowWithout = AnglesWithoutLegPlane();
        for (uint32_t h : nowWithout) {
            EXPECT_NE(std::find(withoutLegPlane.begin(), withoutLegPlane.end(), h), withoutLegPlane.end())
                << "angle 0x" << std::hex << h << " has leg normals that are empty or in one line";
        }
        withoutLegPlane = nowWithout;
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

// The faults the walk found, each alone.
class EditWalkFaultsFrame : public ViewClicksFrame {
protected:
    void SetUp() override
    {
        StartOn({ (std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples"
            / "tower.vek")
                      .string() });
        LinkJgDlg() = CLinkJgDlg();
        CombineJgSymmetryDlg() = CSymmetryDlg();
    }
    void TearDown() override { LinkJgDlg() = CLinkJgDlg(); }
    // 输入 > 控制点 at the point, without symmetry: the new node.
    CNode* ControlPoint(double x, double y, double z)
    {
        ui.AnswerDialogAs<CCtrlPointDlg>("CCtrlPointDlg", IDOK, [=](CCtrlPointDlg& d) {
            d.m_fX = x;
            d.m_fY = y;
            d.m_fZ = z;
            d.m_iSymmetry = 0;
            d.OnAdd();
        });
        FromMenu(40035);
        for (CNode& n : tower->Node) {
            if ((n.pos - f3dPoint(x, y, z)).mod() < 1e-6)
                return &n;
        }
        return nullptr;
    }
    std::string Saved(const char* name)
    {
        const std::filesystem::path path = vektest::Home() / name;
        EXPECT_TRUE(app->GetVekDoc()->OnSaveDocument(path));
        return FileBytes(path);
    }
    // 输入 > 塔材分段 of the angle in equal pieces along its length, without symmetry.
    void CutInPieces(uint32_t h, int pieces, int symmetry = 0)
    {
        const CJgPart* jg = tower->Jg.FromHandle(h);
        ASSERT_NE(jg, nullptr);
        const double piece = std::round((jg->endNode->pos - jg->startNode->pos).mod() / pieces);
        ui.AnswerDialogAs<CSegmentDlg>("CSegmentDlg", IDOK, CutInPiecesAnswer(symmetry, pieces, piece));
        FromMenu(32774);
        view->OnPickFinish(h, 1);
        view->OnKeyDown(27);
        ui.Verify();
    }
    // 文件 > 数据完整性校验 (F3): what it said, or the report it showed.
    CString DataCheck()
    {
        ui.ClearEvents();
        FromMenu(33008);
        std::string report;
        for (const UIEvent& e : ui.EventsOf(UIEvent::report))
            report += FileBytes(std::filesystem::path(e.text.Str()));
        return report.empty() ? ui.LastMessage() : CString(report.c_str());
    }
};

// tower.vek: two control points without mirrors linked in the front view with a symmetry, for
// each symmetry and member kind: no mirror can be made ("此工况不能这样的对称，对称失败") and the
// member stays, as before, but it is placed on its nodes with the leg normals and ends the same
// member linked without symmetry gets: it was left with neither (its normals empty, its ends at the
// origin), and a later 转换为组合角钢 refused it. Converted now; 撤消 of both gives back the model
// before them, and of everything the file as opened.
TEST_F(EditWalkFaultsFrame, AMemberWhoseMirrorFailsGetsItsLegNormals)
{
    const std::string opened = Saved("opened.vek");
    CNode* a = ControlPoint(3000, 5000, 0);
    CNode* b = ControlPoint(4000, 5000, 2000);
    ASSERT_TRUE(a && b);
    const std::string pointed = Saved("pointed.vek");
    const int32_t stepsBefore = UndoBuffers().kinds.GetCount();
    ShowFront();
    // The member linked without symmetry, of each kind: its leg normals and ends.
    struct Placed {
        f3dPoint normX, normY, start, end;
    };
    auto link = [&](int symmetry, int kind) -> const CJgPart* {
        ui.ClearEvents();
        ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [=](CLinkJgDlg& d) {
            d.m_iSymmetry = symmetry;
            d.m_iJgType = kind;
            d.m_iPosition = 1;
        });
        if (kind != 1) // a web member in the face takes its placement from the face
            ui.AnswerDialog("CJgPlaceDlg", IDOK);
        const int32_t angles = tower->Jg.GetNodeNum();
        FromMenu(32775);
        Pick(a);
        Pick(b);
        view->OnKeyDown(27);
        ui.Verify();
        if (tower->Jg.GetNodeNum() != angles + 1)
            return nullptr;
        return tower->Jg.GetTail();
    };
    Placed plain[4];
    for (int kind = 0; kind <= 3; ++kind) {
        const CJgPart* jg = link(0, kind);
        ASSERT_NE(jg, nullptr);
        EXPECT_GT((jg->normX ^ jg->normY).mod(), 0.5);
        plain[kind] = { jg->normX, jg->normY, jg->startPos, jg->endPos };
        FromMenu(57643);
        ASSERT_EQ(Saved("undone.vek"), pointed);
    }
    for (int symmetry = 1; symmetry <= 4; ++symmetry) {
        for (int kind = 0; kind <= 3; ++kind) {
            SCOPED_TRACE("symmetry " + std::to_string(symmetry) + " kind " + std::to_string(kind));
            const CJgPart* jg = link(symmetry, kind);
            EXPECT_EQ(ui.Messages(), std::vector<CString> { CString("此工况不能这样的对称，对称失败") });
            ASSERT_NE(jg, nullptr);
            ASSERT_TRUE(jg->startNode == a && jg->endNode == b);
            EXPECT_GT((jg->normX ^ jg->normY).mod(), 0.5) << "leg normals empty or in one line";
            EXPECT_LT((jg->normX - plain[kind].normX).mod(), 1e-9);
            EXPECT_LT((jg->normY - plain[kind].normY).mod(), 1e-9);
            EXPECT_LT((jg->startPos - plain[kind].start).mod(), 1e-6);
            EXPECT_LT((jg->endPos - plain[kind].end).mod(), 1e-6);
            EXPECT_EQ(UndoBuffers().kinds.GetCount(), stepsBefore + 1);
            const uint32_t h = jg->handle;

            // The member converts to a combined angle.
            ASSERT_TRUE(Frame()->OnCommand(32954));
            view->Entities()->SetEntitySelected(static_cast<int32_t>(h), 1);
            ui.AnswerDialogAs<CGroupJgStyleDlg>("CGroupJgStyleDlg", IDOK, [](CGroupJgStyleDlg& d) { d.m_iStyle = 1; });
            FromMenu(32901);
            view->Entities()->ClearSelection();
            EXPECT_NE(tower->GroupJg.FromHandle(h), nullptr) << ui.LastMessage().Str();
            ui.Verify();

            while (UndoBuffers().kinds.GetCount() > stepsBefore)
                FromMenu(57643);
            EXPECT_EQ(Saved("undone.vek"), pointed);
            ShowFront();
        }
    }
    while (UndoBuffers().kinds.GetCount() > 0)
        FromMenu(57643);
    EXPECT_EQ(Saved("undone.vek"), opened);
}

// tower.vek: the leg angle 0x23 cut in three pieces (塔材分段), then one piece deleted (删除指定构件):
// the first, whose handle the cut kept, or the last. The pieces lay their ends on the line from
// the first piece to the last; with one of them gone the others keep the ends where they are, and
// F3 finds no end without its line ("角钢始端缺少共线位置基准角钢" named each piece left). 撤消 gives
// back the cut model.
TEST_F(EditWalkFaultsFrame, PiecesKeepTheirEndsWhenAPieceTheyLineUpWithIsDeleted)
{
    for (const bool first : { true, false }) {
        SCOPED_TRACE(first ? "the first piece" : "the last piece");
        app.reset();
        SetUp();
        ASSERT_EQ(DataCheck(), CString("顺利通过数据完整性校验!"));
        const int32_t before = tower->Jg.GetNodeNum();
        CutInPieces(0x23, 3);
        ASSERT_EQ(tower->Jg.GetNodeNum(), before + 2);
        ASSERT_EQ(DataCheck(), CString("顺利通过数据完整性校验!"));
        const std::string cut = Saved("cut.vek");
        const uint32_t gone = first ? 0x23u : tower->Jg.GetTail()->handle;
        std::map<uint32_t, std::pair<f3dPoint, f3dPoint>> ends;
        for (const CJgPart& jg : tower->Jg)
            ends[jg.handle] = { jg.startPos, jg.endPos };
        ui.AnswerDialogAs<CSearchPartDlgRecord>(CSearchPartDlgRecord::kDialogName, IDOK,
            [gone](CSearchPartDlgRecord& d) { d.handleText = FormatText("0X%X", gone); });
        FromMenu(32864);
        ui.Verify();
        ASSERT_EQ(tower->Jg.FromHandle(gone), nullptr);
        // The nodes no member ends at any more are left for the user (F3 names them).
        EXPECT_LT(DataCheck().Find("缺少共线位置基准角钢"), 0) << DataCheck().Str();
        for (const CJgPart& jg : tower->Jg) {
            auto it = ends.find(jg.handle);
            if (it == ends.end())
                continue;
            EXPECT_LT((jg.startPos - it->second.first).mod(), 1e-6) << std::hex << jg.handle;
            EXPECT_LT((jg.endPos - it->second.second).mod(), 1e-6) << std::hex << jg.handle;
        }
        FromMenu(57643);
        EXPECT_EQ(Saved("undone.vek"), cut);
    }
}

// tower.vek: the leg angle 0x23 cut in two (塔材分段, Z-axis symmetry), then 角钢接头 where the two
// pieces meet, the offered answers: every angle the joint makes has leg normals that span a plane.
TEST_F(EditWalkFaultsFrame, AJointOfTwoPiecesOfACutMakesAnglesWithLegPlanes)
{
    CutInPieces(0x23, 2, 3);
    const CJgPart* lower = tower->Jg.FromHandle(0x23);
    ASSERT_NE(lower, nullptr);
    CNode* node = lower->endNode;
    CJgPart* upper = nullptr;
    for (CJgPart& jg : tower->Jg) {
        if (jg.startNode == node && &jg != lower)
            upper = &jg;
    }
    ASSERT_NE(upper, nullptr);
    ui.SetFailureHandler([](const std::string&) {});
    FromMenu(32914);
    Pick(node);
    AnswerJointDialogs(ui);
    Pick(tower->Jg.FromHandle(0x23));
    Pick(upper);
    view->OnKeyDown(27);
    ui.Verify();
    EXPECT_EQ(ui.LastMessage(), CString("接头设计成功!"));
    for (const CJgPart& jg : tower->Jg)
        EXPECT_GT((jg.normX ^ jg.normY).mod(), 1e-6) << "angle 0x" << std::hex << jg.handle;
}

// tower-with-feet.vek: the horizontal 0x3E cut in three with its mirrors (塔材分段, Z-axis symmetry),
// then its mirror 0x40 in two with the Y-axis symmetry: 0x40 is a third of what it was and its Y
// mirror is not its image any more; the mirrored cut point lay on the mirror's end, and the cut made
// an angle of no length there (F3: "角钢长度为零"). Now that mirror is not cut and every angle has a
// length; 撤消 gives back the model before the cut.
TEST_F(EditWalkFaultsFrame, AMirrorThatIsNoImageOfTheMemberIsNotCut)
{
    app.reset();
    StartOn({ (std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples"
        / "tower-with-feet.vek")
                  .string() });
    CutInPieces(0x3E, 3, 3);
    const std::string before = Saved("before.vek");
    const int32_t steps = UndoBuffers().kinds.GetCount();
    CutInPieces(0x40, 2, 1);
    ASSERT_GT(UndoBuffers().kinds.GetCount(), steps);
    for (const CJgPart& jg : tower->Jg) {
        if (jg.startNode && jg.endNode) {
            EXPECT_GT((jg.endNode->pos - jg.startNode->pos).mod(), 1) << "angle 0x" << std::hex << jg.handle;
        }
    }
    FromMenu(57643);
    EXPECT_TRUE(Saved("undone.vek") == before) << "the model undone differs from the model before the cut";
}

// tower.vek: 塔材分段 with all mirrors of the leg 0x23, with a node (控制点) standing on it and on
// each of its mirrors, its cut points on nodes already there: on that node, on the leg's lower end
// (a distance of 0), on the cut point before (a second distance of 0). The cut made a second node at
// that point, and on an end or on the cut point before a piece of no length (F3: "节点位置重合"). Now
// the pieces meet at the node there (a node without a father angle takes a piece that ends at it)
// and a point that cuts nothing is left out; F3 passes, no two nodes stand at one point, and 撤消
// gives back the model before the cut. A cut whose only point is the leg's end is refused.
TEST_F(EditWalkFaultsFrame, ACutPointOnANodeUsesThatNode)
{
    // 塔材分段 of the leg along its length at the distances, with all its mirrors.
    auto cutLeg = [this](const std::vector<double>& dists) {
        ui.AnswerDialogAs<CSegmentDlg>("CSegmentDlg", IDOK, [dists](CSegmentDlg& d) {
            d.m_iAxis = 3;
            d.m_iSymmetry = 4;
            d.OnInitDialog();
            for (double dist : dists) {
                d.m_fDist = dist;
                d.OnAdd();
            }
        });
        FromMenu(32774);
        view->OnPickFinish(0x23, 1);
        view->OnKeyDown(27);
        ui.Verify();
    };
    struct Case {
        const char* what;
        std::vector<double> dists; // fractions of the leg's length
        int nodesMade; // on the leg itself
        bool nodeOn = true; // a node on the leg and its mirrors at 0.4 of its length
    };
    const Case cases[] = {
        { "on the node", { 0.4 }, 0 },
        { "on the end, then halfway", { 0, 0.5 }, 1, false },
        { "on the node, then on it again", { 0.4, 0 }, 0 },
        { "on the node, then beyond it", { 0.4, 0.3 }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.reset();
        SetUp();
        const CJgPart* leg = tower->Jg.FromHandle(0x23);
        ASSERT_NE(leg, nullptr);
        // The dialog counts from the leg's lower end.
        const bool up = leg->startNode->pos.z < leg->endNode->pos.z;
        const f3dPoint low = up ? leg->startNode->pos : leg->endNode->pos;
        const f3dPoint high = up ? leg->endNode->pos : leg->startNode->pos;
        const double length = (high - low).mod();
        const f3dPoint on = low + (high - low) * 0.4;
        int mirrors = 0;
        for (int t = 1; t <= 3; ++t)
            mirrors += tower->Jg.FromHandle(0x23)->GetMirJg(t) ? 1 : 0;
        const int signs[3][2] = { { -1, 1 }, { 1, -1 }, { -1, -1 } };
        if (c.nodeOn) {
            ASSERT_NE(ControlPoint(on.x, on.y, on.z), nullptr);
        }
        for (int t = 1; t <= 3; ++t) {
            if (c.nodeOn && tower->Jg.FromHandle(0x23)->GetMirJg(t)) {
                ASSERT_NE(ControlPoint(signs[t - 1][0] * on.x, signs[t - 1][1] * on.y, on.z), nullptr);
            }
        }
        const std::string before = Saved("before.vek");
        const int32_t nodes = tower->Node.GetNodeNum();
        const int32_t angles = tower->Jg.GetNodeNum();
        std::vector<double> dists;
        for (double f : c.dists)
            dists.push_back(f * length);
        cutLeg(dists);
        EXPECT_EQ(DataCheck(), CString("顺利通过数据完整性校验!"));
        EXPECT_EQ(tower->Node.GetNodeNum(), nodes + (1 + mirrors) * c.nodesMade);
        EXPECT_GT(tower->Jg.GetNodeNum(), angles);
        std::vector<const CNode*> all;
        for (const CNode& node : tower->Node)
            all.push_back(&node);
        for (size_t i = 0; i < all.size(); ++i) {
            for (size_t k = i + 1; k < all.size(); ++k)
                EXPECT_GT((all[i]->pos - all[k]->pos).mod(), 1) << std::hex << "nodes 0x" << all[i]->handle
                                                                << " and 0x" << all[k]->handle;
        }
        FromMenu(57643);
        EXPECT_TRUE(Saved("undone.vek") == before) << "the model undone differs from the model before the cut";
    }

    // A cut whose only point is the leg's end cuts nothing: it says so and changes nothing.
    app.reset();
    SetUp();
    const std::string opened = Saved("opened.vek");
    cutLeg({ 0 });
    EXPECT_EQ(ui.LastMessage(), CString("分段点都落在角钢的端节点上，没有可分的段！"));
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 0);
    EXPECT_TRUE(Saved("after.vek") == opened) << "a cut that cuts nothing changed the model";
}

std::string WalkName(const ::testing::TestParamInfo<const char*>& info)
{
    std::string name = info.param;
    for (char& c : name) {
        if (c == '-' || c == '.' || c == '@')
            c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(ShippedExamples, EditWalkFrame,
    ::testing::Values("tower.vek", "tower-with-feet.vek", "tower-with-bent-legs.vek"), WalkName);

// The same examples on seeds of their own, so that the designs drawn seldom are met more often.
INSTANTIATE_TEST_SUITE_P(MoreSeeds, EditWalkFrame,
    ::testing::Values("tower-with-feet.vek@301", "tower-with-bent-legs.vek@302", "tower.vek@303"), WalkName);

// Walks that found a fault, kept with their seeds: the 48th step of seed 7 on tower-with-feet.vek
// cut a member (塔材分段) whose pieces' ends were worked out from one another without end, until
// the stack ran out; the 46th of seed 5 on tower.vek, a joint (角钢接头), designed the legs of an
// angle in line with their reference and without a near normal, and left them empty; the 49th of
// seed 401 on tower-with-feet.vek, a node plate on a leg converted to a T-shaped combined angle
// with filler plates, left two bolts standing in no part.
INSTANTIATE_TEST_SUITE_P(FoundFaults, EditWalkFrame,
    ::testing::Values("tower-with-feet.vek@7", "tower.vek@5", "tower-with-feet.vek@401"), WalkName);

} // namespace
