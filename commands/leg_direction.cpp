// "计算角钢肢方向": the leg normals of an angle designed against a reference angle in its working
// plane, and the same for the angle's mirror members against the reference's mirrors.
#include "commands/command_host.h"
#include "commands/command_table.h"
#include "commands/reshape_commands.h"

#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "model/base/utilities.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/placement.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

namespace {

CJgPart* AngleOf(CTower& tower, const CPart* part)
{
    if (!part || part->partType != PART_TYPE_ROD)
        return nullptr;
    if (CJgPart* jg = tower.Jg.FromHandle(part->handle))
        return jg;
    return tower.GroupJg.FromHandle(part->handle);
}

// Type 1 is the Y partner, 2 the X partner and other values the Z partner, the same numbers as the
// symmetry choice. The partner may be single or combined.
CJgPart* MirrorOf(CTower& tower, CJgPart* jg, int type)
{
    const uint32_t h = type == 1 ? jg->mirYHandle : type == 2 ? jg->mirXHandle : jg->mirZHandle;
    CJgPart* mir = tower.Jg.FromHandle(h);
    return mir ? mir : tower.GroupJg.FromHandle(h);
}

// Turns the view direction the way the partner is mirrored: (1, 2, 3) becomes (-1, 2, 3), (1, -2,
// 3) or (-1, -2, 3) for types 1, 2 and 3.
f3dPoint MirrorView(const f3dPoint& v, int type)
{
    return type == 1 ? f3dPoint(-v.x, v.y, v.z) : type == 2 ? f3dPoint(v.x, -v.y, v.z) : f3dPoint(-v.x, -v.y, v.z);
}

// Puts the ends back on their nodes before normals are calculated; an end without a node keeps its
// position.
void FromNodes(CJgPart& jg)
{
    if (jg.startNode)
        jg.SetStartPos(jg.startNode->pos);
    if (jg.endNode)
        jg.SetEndPos(jg.endNode->pos);
}

} // namespace

CSymmetryDlg& LegDirectionSymmetryDlg()
{
    // One dialog object serves the whole run, so its state carries over from one use to the next.
    static CSymmetryDlg dlg;
    return dlg;
}

// Designs g's normals against r first and asks for the symmetry after, so cancelling that dialog
// still leaves g calculated. Mirrors of g are then calculated against the matching mirrors of r,
// not against r itself.
int FinishCalJgWingDir(ICommandHost& host, CTower& tower, CPart* anglePart, CPart* refPart)
{
    CJgPart* g = AngleOf(tower, anglePart);
    CJgPart* r = AngleOf(tower, refPart);
    if (!g || !r) {
        ShowMessage("选择了错误的塔构件!");
        return 0;
    }
    const bool ok = RunShowingErrors([&] {
        // square is 1 unless the user answers Yes; No is the default button.
        const int square = ShowMessageCaptioned("是否需要开合角处理?", CString(), MB_YESNO | MB_DEFBUTTON2) != IDYES;
        const f3dPoint v = host.GetViewNormal();
        CalWingNormByRefJg(g, r, v, square, 1);
        CSymmetryDlg& dlg = LegDirectionSymmetryDlg();
        if (RunDialog(dlg) == IDOK) {
            const int q = g->placeStyle;
            const char second = g->layer[1], first = g->layer[0];
            // k is 2 for layers with X second or beginning with SB, and 0 otherwise; MirQuadNo
            // takes it along with placeStyle.
            const int k = second == 'X' || (second == 'B' && first == 'S') ? 2 : 0;
            const int sym = dlg.m_iSymmetry;
            if (sym >= 1 && sym <= 3) {
                CJgPart* m = MirrorOf(tower, g, sym);
                CJgPart* n = r->GetMirJg(sym);
                if (m && n) {
                    if (sym == 2) {
                        if (m->layer[0] == '\0')
                            ShowMessage("程序出错");
                        host.SetEntitySelected(refPart->handle, 0);
                        host.SetEntitySelected(m->handle, 1);
                    }
                    // The half turn about Z keeps placeStyle; the single mirrorings pass it
                    // through MirQuadNo.
                    m->placeStyle = sym == 3 ? q : MirQuadNo(q, k);
                    FromNodes(*m);
                    CalWingNormByRefJg(m, n, MirrorView(v, sym), square, 0);
                }
            } else if (sym == 4) {
                CJgPart* mirs[4] = { nullptr, MirrorOf(tower, g, 1), MirrorOf(tower, g, 2), MirrorOf(tower, g, 3) };
                // All three partners must exist, or none is touched. A partner whose reference
                // mirror is missing gets its placeStyle and ends but no new normals.
                if (mirs[1] && mirs[2] && mirs[3]) {
                    mirs[1]->placeStyle = MirQuadNo(q, k);
                    mirs[2]->placeStyle = MirQuadNo(q, k);
                    mirs[3]->placeStyle = q;
                    for (int t = 1; t <= 3; ++t)
                        FromNodes(*mirs[t]);
                    for (int t = 1; t <= 3; ++t)
                        if (CJgPart* n = r->GetMirJg(t))
                            CalWingNormByRefJg(mirs[t], n, MirrorView(v, t), square, 0);
                }
            }
        }
        if (g->IsSubType(JG_CLASS_GROUP))
            if (CGroupJgPart* group = tower.GroupJg.FromHandle(g->handle))
                group->UpdateSonJgWingNorm();
        g->SetModified();
    });
    if (!ok)
        return 0;
    ShowMessage("法线方向计算成功");
    host.SetDocModified();
    return 1;
}

void RegisterLegDirectionCommand()
{
    ModelCommand c;
    c.menuId = 32876;
    c.pickCode = kPickCalJgWingDir;
    c.arming.filter = 2;
    c.arming.prompt = "请首先选择要计算肢方向的角钢,然后再选择一根共工作面参照角钢!";
    c.picks = 2;
    c.step = [](ICommandHost& host, CTower& tower, const std::vector<CPart*>& picks) {
        // The first pick is the angle to be designed, the second its reference; fewer than two
        // picks count as failure.
        return picks.size() < 2 ? 0 : FinishCalJgWingDir(host, tower, picks[0], picks[1]);
    };
    c.failureMessage = "法线方向计算失败";
    c.after = CMD_AFTER_DESELECT;
    RegisterModelCommand(c);
}
