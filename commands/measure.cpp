// The measuring and angle inquiry tools of the tools menu: distances between key points, angle
// length, extension direction and working-plane normal. None of
// them changes the model.
#include "commands/command_host.h"
#include "commands/command_table.h"
#include "commands/reshape_commands.h"

#include "dialogs/geom/ucs_dialogs.h"
#include "dialogs/tools/key_point_dlg.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/jg_utils.h"
#include "model/parts/angle/placement.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <string>

namespace {

// Turns picked nodes and angles into a length or a direction and shows it in a message or dialog.
// Each tool is registered with a menu id, a pick filter, a prompt and a step, and the step looks
// its picks up again in the tower as nodes or angles before it calculates. Distance measuring
// writes the picks as a string of letters; the same strings decide when picking is complete and
// which calculation runs, so the lists in the registration and in MeasureDist must stay in step.
constexpr int32_t kFilterAll = -1;
constexpr int32_t kFilterPoints = 1;
constexpr int32_t kFilterLines = 2;
constexpr const char* kWrongPart = "选择了错误的塔构件!";

// The plain angles are searched first, then the combined ones, which come back as their CJgPart
// base. A rod found in neither list gives null, and callers must test for it.
CJgPart* AngleOf(CTower& tower, const CPart* part)
{
    if (!part || part->partType != PART_TYPE_ROD)
        return nullptr;
    if (CJgPart* jg = tower.Jg.FromHandle(part->handle))
        return jg;
    return tower.GroupJg.FromHandle(part->handle);
}

CNode* NodeOf(CTower& tower, const CPart* part)
{
    return part && part->partType == PART_TYPE_NODE ? tower.Node.FromHandle(part->handle) : nullptr;
}

// The kinds of the picks so far: 'N' a node, 'A' an angle, '?' anything else.
std::string Kinds(const std::vector<CPart*>& picks)
{
    std::string kinds;
    // One letter per pick, in pick order: node, angle, node reads "NAN". A null pick still takes
    // its place as '?', which no accepted string contains.
    for (const CPart* p : picks)
        kinds += !p ? '?' : p->partType == PART_TYPE_NODE ? 'N' : p->partType == PART_TYPE_ROD ? 'A' : '?';
    return kinds;
}

void ShowDistance(double l)
{
    CString text;
    text.Format("L = %6.2fmm", l);
    ShowMessageCaptioned(text, "测量结果");
}

// Fills only what the tools share; the caller still has to set the step before registering. The
// count is an upper limit where onPicks can finish earlier.
ModelCommand Tool(uint32_t menuId, int32_t code, int32_t filter, const char* prompt, int picks)
{
    ModelCommand c;
    c.menuId = menuId;
    c.pickCode = code;
    c.arming.filter = filter;
    c.arming.prompt = prompt;
    c.picks = picks;
    return c;
}

} // namespace

// A node stands for its own position, while an angle needs the node picked right after it to say
// which key point is meant. Returns 1 only when a distance was shown, and 0 for other
// combinations, parts not found or a cancelled dialog.
int MeasureDist(ICommandHost&, CTower& tower, const std::vector<CPart*>& picks)
{
    const std::string kinds = Kinds(picks);
    if (kinds == "NN") {
        CNode* p = NodeOf(tower, picks[0]);
        CNode* q = NodeOf(tower, picks[1]);
        if (!p || !q)
            return 0;
        ShowDistance((q->pos - p->pos).mod());
        return 1;
    }
    if (kinds == "NAN" || kinds == "ANN") {
        // In "NAN" pick 0 is the free node and picks 1 and 2 give the key point; in "ANN" picks 0
        // and 1 give the key point and pick 2 is the free node.
        const bool nodeFirst = kinds == "NAN";
        CNode* p = NodeOf(tower, nodeFirst ? picks[0] : picks[2]);
        CKeyPointDlg dlg;
        dlg.m_pJg = AngleOf(tower, nodeFirst ? picks[1] : picks[0]);
        dlg.m_pNode = NodeOf(tower, nodeFirst ? picks[2] : picks[1]);
        if (!p || !dlg.m_pJg || !dlg.m_pNode)
            return 0;
        dlg.CalKeyPoint();
        if (RunDialog(dlg) != IDOK)
            return 0;
        // Calculated from the types as they stand after the dialog closed, so the user's choice
        // counts and not the values it opened with.
        const f3dPoint k = JgKeyPoint(dlg.m_pJg, dlg.m_pNode, dlg.m_iKeyPointType, dlg.m_iOffsetType);
        ShowDistance((k - p->pos).mod());
        return 1;
    }
    if (kinds == "ANAN") {
        CJgPart* a = AngleOf(tower, picks[0]);
        CNode* n = NodeOf(tower, picks[1]);
        CJgPart* b = AngleOf(tower, picks[2]);
        CNode* m = NodeOf(tower, picks[3]);
        if (!a || !n || !b || !m)
            return 0;
        f3dPoint w;
        // The working leg of each angle is judged against the other one, hence the second call
        // with the arguments swapped. The leg indexes only preset the dialog, whose types count
        // one higher: leg 0 becomes type 1.
        CalWorkWingNorm(a, b, &w);
        int legA = 0;
        JudgeWorkWing(a, w, &legA);
        f3dPoint wb;
        CalWorkWingNorm(b, a, &wb);
        int legB = 0;
        JudgeWorkWing(b, wb, &legB);
        CKeyPointPairDlg dlg;
        dlg.m_iKeyPointType1 = legA + 1;
        dlg.m_iKeyPointType2 = legB + 1;
        if (RunDialog(dlg) != IDOK)
            return 0;
        const f3dPoint k1 = JgKeyPoint(a, n, dlg.m_iKeyPointType1, dlg.m_iOffsetType1);
        const f3dPoint k2 = JgKeyPoint(b, m, dlg.m_iKeyPointType2, dlg.m_iOffsetType2);
        ShowDistance((k2 - k1).mod());
        return 1;
    }
    return 0;
}

int CalJgLength(ICommandHost& host, CTower& tower, CPart* part)
{
    CJgPart* jg = AngleOf(tower, part);
    if (!jg) {
        ShowMessage(kWrongPart);
        return 0;
    }
    CString text;
    text.Format("%.1fmm", jg->GetLength());
    ShowMessage(text);
    host.ClearSelection();
    return 1;
}

int CalJgExtendDir(ICommandHost& host, CTower& tower, CPart* part)
{
    if (!part)
        return 0;
    CJgPart* jg = AngleOf(tower, part);
    if (!jg) {
        ShowMessage(kWrongPart);
        return 0;
    }
    CVectorDirDlg dlg;
    // Points from start to end, so the sign follows the angle's own end order. Ends (0, 0, 0) and
    // (3000, 4000, 0) give (0.6, 0.8, 0) once normalized.
    dlg.m_vector = jg->GetEndPos() - jg->GetStartPos();
    normalize(dlg.m_vector);
    dlg.Init();
    RunDialog(dlg);
    host.ClearSelection();
    return 1;
}

int CalWorkPlaneNorm(ICommandHost& host, CTower& tower, CPart* first, CPart* second)
{
    if (!first || !second)
        return 0;
    CJgPart* a = AngleOf(tower, first);
    CJgPart* b = AngleOf(tower, second);
    if (!a || !b) {
        ShowMessage(kWrongPart);
        return 0;
    }
    const bool ridge = ShowMessage("以角钢实际外楞线为基准(Y)还是以单线图为基准(N)?", MB_YESNO) == IDYES;
    auto direction = [ridge](const CJgPart& jg) {
        // An angle lacking an end node falls back to its real ends even when the single-line
        // drawing was chosen.
        if (ridge || !jg.startNode || !jg.endNode)
            return jg.GetEndPos() - jg.GetStartPos();
        return jg.endNode->pos - jg.startNode->pos;
    };
    CVectorDirDlg dlg;
    // The pick order sets the sign: directions (1, 0, 0) and (0, 1, 0) give (0, 0, 1), the reverse
    // order (0, 0, -1). The angles must not be parallel, as their cross product is then zero and
    // has no direction.
    dlg.m_vector = cross_prod(direction(*a), direction(*b));
    normalize(dlg.m_vector);
    dlg.Init();
    RunDialog(dlg);
    host.ClearSelection();
    return 1;
}

void RegisterMeasureCommands()
{
    ModelCommand dist = Tool(32858, kPickMeasureDist, kFilterAll, "请依次选择要测量关键点所在的角钢或相应的节点", 4);
    dist.onPicks = [](ICommandHost& host, CTower&, const std::vector<CPart*>& picks) {
        // Decides after each pick from the whole sequence: "A" waits for a node, "AN" for a node
        // or another angle, and "ANN" runs with three picks although four are allowed.
        const std::string kinds = Kinds(picks);
        if (kinds == "NN" || kinds == "NAN" || kinds == "ANN" || kinds == "ANAN")
            return CommandPickProgress::run;
        if (kinds == "N" || kinds == "AN") {
            ShowPrompt("请选择另一关键点所在的角钢或相应节点");
            host.SetPickFilter(kFilterAll);
            return CommandPickProgress::wait;
        }
        if (kinds == "A" || kinds == "NA" || kinds == "ANA") {
            ShowPrompt("请选择角钢上关键点所在的节点");
            host.SetPickFilter(kFilterPoints);
            return CommandPickProgress::wait;
        }
        // Sequences such as "AA" cannot become a measurement, so picking starts over with the
        // filter opened again.
        host.SetPickFilter(kFilterAll);
        return CommandPickProgress::restart;
    };
    dist.step = [](ICommandHost& host, CTower& tower, const std::vector<CPart*>& picks) {
        return MeasureDist(host, tower, picks);
    };
    dist.after = CMD_AFTER_DESELECT;
    // For "ANAN" the last filter set was points only, after "ANA"; left in place it would keep
    // angles from being picked next time.
    dist.afterStep = [](ICommandHost& host) { host.SetPickFilter(kFilterAll); };
    RegisterModelCommand(dist);

    ModelCommand length = Tool(32923, kPickCalJgLength, kFilterLines, "请依次选择要测量长度的角钢", 1);
    length.step = [](ICommandHost& host, CTower& tower, const std::vector<CPart*>& picks) {
        return picks.empty() ? 0 : CalJgLength(host, tower, picks[0]);
    };
    RegisterModelCommand(length);

    ModelCommand extend = Tool(32920, kPickJgExtendDir, kFilterLines, "选择要计算延伸方向的角钢", 1);
    extend.step = [](ICommandHost& host, CTower& tower, const std::vector<CPart*>& picks) {
        return picks.empty() ? 0 : CalJgExtendDir(host, tower, picks[0]);
    };
    RegisterModelCommand(extend);

    ModelCommand plane = Tool(32924, kPickWorkPlaneNorm, kFilterLines, "选择工作面上的两根不平行的角钢线", 2);
    plane.step = [](ICommandHost& host, CTower& tower, const std::vector<CPart*>& picks) {
        return picks.size() < 2 ? 0 : CalWorkPlaneNorm(host, tower, picks[0], picks[1]);
    };
    plane.after = CMD_AFTER_DESELECT;
    RegisterModelCommand(plane);

}
