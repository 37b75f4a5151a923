// "端头制弯": bending the end of an angle at a node into the plane of a crossed angle's leg, or of a
// face given by hand, with a new end piece, a new node at the bend point and a bent angle of the two.
#include "commands/bend_angle.h"

#include "commands/bend_angle_undo.h"
#include "commands/command_host.h"

#include "dialogs/angle/short_jg_dlgs.h"
#include "dialogs/nodecmd/value_dlgs.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/entities/line3d.h"
#include "model/parts/angle/huoqujg.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "model/tower/view_items.h"
#include "platform/ui.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace {

constexpr double kTol = 1e-9;
const char* const kTooFew = "选择条件不足,角钢端头制弯失败!";

// The coordinate of the bend system that runs across the bend face.
enum class Across { x, y, z };

void Flatten(f3dPoint& p, Across across)
{
    (across == Across::x ? p.x : across == Across::y ? p.y : p.z) = 0;
}

// The face the end is bent into: its normal n, the direction L in which the face runs away from
// the bend line, the bend coordinate system and the bend line itself.
struct BendFace {
    f3dPoint n;
    f3dPoint L;
    UCS_STRU ucs {};
    Across across = Across::z;
    CJgPart* crossed = nullptr;
    f3dPoint p0; // the node's gauge point on the angle (a face given by hand)
};

// The value of the input dialog "输入" with its value title.
CInputDlg ValueDialog(const char* title, int32_t value)
{
    CInputDlg dlg;
    dlg.m_sValueTitle = title;
    dlg.m_nValue = value;
    return dlg;
}

// Steps 1 to 3: the node, the angle ending at it and the face. False when the command ends.
// The angle goes into before as soon as it is picked, ahead of the leg normals read from it: reading
// them makes them square to the angle again and writes them back, and undo and cancel give back the
// normals as they were. So do, before the picks, the other angles whose normals have drifted.
bool PickBend(
    ICommandHost& host, CTower& tower, CNode*& node, CJgPart*& angle, BendFace& face, CBentJgSnapshot& before)
{
    ShowPrompt("请首先选择制弯节点!");
    const std::optional<uint32_t> nodeId = host.PickPointAllowingSelected();
    if (!nodeId) {
        ShowMessage("选择条件不足,端头制弯失败!");
        return false;
    }
    node = tower.Node.FromHandle(*nodeId);

    ShowPrompt("请选择需要端头制弯的角钢!");
    for (;;) {
        const std::optional<uint32_t> id = host.PickLine();
        if (!id) {
            ShowMessage(kTooFew);
            return false;
        }
        CJgPart* jg = tower.Jg.FromHandle(*id);
        if (!jg)
            continue;
        if (node && (jg->startNode == node || jg->endNode == node)) {
            angle = jg;
            before.SaveJg(*jg);
            break;
        }
        ShowMessage(kTooFew);
    }

    ShowPrompt("请选择制弯角钢所跨越的火曲线基准角钢,或空击鼠标左键,手动指定制弯面和制弯线!");
    if (const std::optional<uint32_t> id = host.PickLine()) {
        CJgPart* crossed = tower.Jg.FromHandle(*id);
        if (!crossed || !crossed->startNode || !crossed->endNode) {
            ShowMessage(kTooFew);
            return false;
        }
        if (f3dLine(crossed->startNode->pos, crossed->endNode->pos).PtInLine(node->pos, kTol) == 0) {
            ShowMessage("被跨越角钢未通过所选制弯节点,跨越角钢不合法请重新选择!");
            return false;
        }
        const bool xLeg
            = ShowMessageCaptioned("请选择跨越角钢的基准肢X(Y)/Y(N)为跨越基准肢", "提示", MB_YESNO) == IDYES;
        face.crossed = crossed;
        face.n = xLeg ? crossed->GetWingNormX() : crossed->GetWingNormY();
        face.L = xLeg ? crossed->GetWingVecX() : crossed->GetWingVecY();
        crossed->BuildUCS(face.ucs, xLeg ? 0 : 1);
        face.across = xLeg ? Across::y : Across::x;
        return true;
    }
    CSpecZhiWanFaceVecDlg dlg;
    dlg.m_faceNorm = f3dPoint(0, 0, 1);
    if (RunDialog(dlg) != IDOK) {
        ShowMessage("操作取消!");
        return false;
    }
    face.n = dlg.m_faceNorm.normalized();
    const f3dPoint line = dlg.m_lineVec - face.n * (dlg.m_lineVec * face.n);
    // A bend line along the face normal gives no direction in the face.
    if (line.mod() < kTol)
        throw CString("制弯线方向与制弯面法线平行,无法确定制弯线!");
    face.L = (line ^ face.n).normalized();
    const bool xInFace = std::fabs(angle->GetWingNormX() * face.n) > std::fabs(angle->GetWingNormY() * face.n);
    face.p0 = xInFace ? angle->GetDatumPosWingX(node) : angle->GetDatumPosWingY(node);
    face.ucs.origin = face.p0;
    face.ucs.axis_x = face.L;
    face.ucs.axis_z = face.n;
    face.ucs.axis_y = face.n ^ face.L;
    face.across = Across::z;
    return true;
}

// The leg of the new piece that does not lie in the face is designed from the leg that does:
// the piece comes with no leg normal designs of its own, and one worked out from a reference
// angle it has none of left the leg's normal empty.
void DesignFromTheOtherLeg(CJgPart& piece, bool xLeg)
{
    CJgNormPara& design = xLeg ? piece.EditNormXDesign() : piece.EditNormYDesign();
    design.byOtherWing = 1;
    design.specified = 0;
    if (xLeg)
        piece.DesignWingNormX();
    else
        piece.DesignWingNormY();
}

} // namespace

void OnJgEndHuoQu(ICommandHost& host, CTower& tower)
{
    CommandLockScope scope(host);
    if (!scope.Locked())
        return;

    std::vector<uint32_t> made;
    CBentJgSnapshot before;
    bool recorded = false;
    auto record = [&] {
        if (!recorded && !made.empty())
            RecordBentJgStep(made, std::move(before));
        recorded = true;
    };
    RunShowingErrors([&] {
        CNode* N = nullptr;
        CJgPart* A = nullptr;
        BendFace face;
        // The crossed angle, and any other the placing or the drawing reads.
        before.SaveJgsWithDriftedLegs(tower);
        if (!PickBend(host, tower, N, A, face, before))
            return;

        CInputDlg gapDlg = ValueDialog("火曲间隙", sys.huoQuGap);
        RunDialog(gapDlg); // the value counts however the dialog was closed
        const double gap = gapDlg.m_nValue;

        const bool atStart = A->startNode == N;
        const f3dPoint q0World = atStart ? A->startPos : A->endPos;
        f3dPoint d = ((atStart ? A->endPos : A->startPos) - q0World).normalized();
        f3dLine bendLine;
        if (CJgPart* B = face.crossed) {
            const f3dPoint shift = d * face.L > 0 ? face.L * (B->GetWidth() + gap) : face.L * -gap;
            bendLine = f3dLine(B->startPos + shift, B->endPos + shift);
        } else {
            const f3dPoint through = face.p0 + face.L * (d * face.L > 0 ? gap : -gap);
            bendLine = f3dLine(through - face.ucs.axis_y * 1000, through + face.ucs.axis_y * 1000);
        }

        const bool xInFace = std::fabs(A->GetWingNormX() * face.n) > std::fabs(A->GetWingNormY() * face.n);
        // The datum leg goes to A only here, after A was saved as it was (PickBend): undo and
        // cancel give back its own.
        const int32_t datumWing = xInFace ? 0 : 1;
        f3dPoint q0 = q0World;
        f3dPoint q1 = q0 + (xInFace ? A->GetWingVecX() : A->GetWingVecY()) * A->GetWidth();
        for (f3dPoint* p : { &q0, &q1, &bendLine.startPt, &bendLine.endPt }) {
            coord_trans(*p, face.ucs, 0);
            Flatten(*p, face.across);
        }
        vector_trans(d, face.ucs, 0);
        Flatten(d, face.across);
        d = d.normalized();

        f3dPoint i0, i1;
        const double reach0 = Int3dpl(bendLine, f3dLine(q0, q0 + d * 200), i0) == 1 ? (i0 - q0).mod() : 0;
        const double reach1 = Int3dpl(bendLine, f3dLine(q1, q1 + d * 200), i1) == 1 ? (i1 - q1).mod() : 0;
        // A line nearly along the bend line meets it as far off as the arithmetic reaches: the
        // whole millimetres offered stop at the largest the dialog holds.
        const double reach = std::min(std::max(reach0, reach1), static_cast<double>(INT32_MAX));
        CInputDlg offsetDlg = ValueDialog("火曲点偏移量:", static_cast<int32_t>(reach));
        if (RunDialog(offsetDlg) != IDOK)
            return;
        const double offset = offsetDlg.m_nValue;
        if (A->classFlags & JG_CLASS_SEGMENT || A->bentJgHandle >= kFirstHandle) {
            ShowMessage("无法对火曲子角钢进行端头火曲!");
            return;
        }
        // The new piece runs from the node to the bend point and the angle on from there: a bend
        // point on the node (the offset 0 offered where the angle does not meet the bend line)
        // left a piece of no length without leg normals, and one at or beyond the angle's other
        // end an angle of no length, or turned round.
        {
            f3dPoint k = q0 + d * offset, start = q0;
            coord_trans(k, face.ucs, 1);
            coord_trans(start, face.ucs, 1);
            const f3dPoint far = atStart ? A->endPos : A->startPos;
            const f3dPoint toFar = far - q0World;
            if ((k - start).mod() < 1) {
                before.Restore(tower);
                ShowMessage("火曲点与制弯节点重合,端头角钢长度为零,端头制弯失败!");
                return;
            }
            if ((far - k) * toFar < toFar * toFar * 1e-3 || (far - k).mod() < 1) {
                before.Restore(tower);
                ShowMessage("火曲点超出角钢另一端,端头制弯失败!");
                return;
            }
        }

        A->bendDatumWing = datumWing;
        f3dPoint dWorld = d;
        vector_trans(dWorld, face.ucs, 1);
        f3dPoint K = q0 + d * offset;
        coord_trans(K, face.ucs, 1);
        coord_trans(q0, face.ucs, 1);

        CNode* M = tower.Node.Add(true);
        made.push_back(M->handle);
        M->SetLayer(A->layer);
        *M->GetLayerChar(1) = 'P';
        M->pos = N->pos + dWorld * offset;
        M->fatherJgHandle = A->handle;

        CJgPart* C = tower.Jg.Add(true);
        made.push_back(C->handle);
        C->modifiedFlag = &tower.m_bModified;
        C->CopyProperty(*A);
        C->startNode = N;
        C->endNode = M;
        C->EditEndPosPara().ridgeStyle = JG_RIDGE_TWO_STEP;
        C->EditEndPosPara().basePosStyle = 1;
        C->EditEndPosPara().offsetXStyle = C->EditEndPosPara().offsetYStyle = 4;
        C->EditEndPosPara().offsetXDist = C->EditEndPosPara().offsetYDist = 0;
        C->SetEndPos(K);
        C->PreBendEnd() = K;
        C->LockEnd();

        const f3dPoint legNorm = xInFace ? A->GetWingNormX() : A->GetWingNormY();
        const f3dPoint inFace = legNorm * face.n > 0 ? face.n : -face.n;
        if (atStart) {
            C->SetStartPosPara(A->StartPosPara());
            C->startOddment = A->startOddment;
            A->SetStartOddment(0, 0);
            C->SetStartPos(q0);
            A->SetStartPos(K);
            if (xInFace) {
                C->SetWingNormX(inFace, 1);
                DesignFromTheOtherLeg(*C, false);
            } else {
                C->SetWingNormY(inFace, 1);
                DesignFromTheOtherLeg(*C, true);
            }
            A->EditStartPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
            A->PreBendStart() = K;
            A->LockStart();
            A->startNode = M;
        } else {
            // The piece runs away from A's end, so its legs are A's legs exchanged.
            C->SetStartPosPara(A->EndPosPara());
            std::swap(C->EditStartPosPara().offsetXStyle, C->EditStartPosPara().offsetYStyle);
            std::swap(C->EditStartPosPara().offsetXDist, C->EditStartPosPara().offsetYDist);
            C->startOddment = A->endOddment;
            A->SetEndOddment(0, 0);
            C->SetStartPos(q0);
            A->SetEndPos(K);
            if (xInFace) {
                C->SetWingNormY(inFace, 1);
                DesignFromTheOtherLeg(*C, true);
            } else {
                C->SetWingNormX(inFace, 1);
                DesignFromTheOtherLeg(*C, false);
            }
            A->EditEndPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
            A->PreBendEnd() = K;
            A->LockEnd();
            A->endNode = M;
        }
        A->SetModified();
        C->CalPosition();

        CHuoQuJgPart* H = tower.HuoQuJg.Add(true);
        made.push_back(H->handle);
        H->segList.Append(A);
        H->segList.Append(C);
        // A bent angle is known by its first segment, as a model read back gives it.
        H->wingWide = A->wingWide;
        H->wingThick = A->wingThick;
        H->material = A->material;
        H->cfgWord = A->cfgWord;
        H->statMatCoef = A->statMatCoef;
        H->statMatNo = A->statMatNo;
        std::memcpy(H->partNo, A->partNo, sizeof H->partNo);
        C->LockEnd();
        A->bentJgHandle = C->bentJgHandle = H->handle;
        A->bendEnd = 2;
        CDesBendLineDlg bendDlg;
        bendDlg.m_iBendDatumLeg = A->bendDatumWing;
        if (RunDialog(bendDlg) != IDOK) {
            // Nothing of the command stays: A as it was, the piece, the node and H taken back.
            H->ClearSegDesign();
            before.Restore(tower);
            TakeBackMade(tower, made);
            made.clear();
            recorded = true;
            host.RefreshDisplay();
            ShowMessage("角钢制弯工作被取消");
            return;
        }
        A->bendRadius = bendDlg.m_fBendRadius;
        A->bendDatumWing = bendDlg.m_iBendDatumLeg;
        A->classFlags = C->classFlags = JG_CLASS_SEGMENT;

        record();
        AddViewNode(M);
        AddViewRod(C);
        AddViewRod(A);
        host.RefreshDisplay();
        ShowMessage("角钢端头制弯成功");
        host.SetDocModified();
    });
    // What a failure left built stays, and can be undone as one step.
    if (!recorded && !made.empty()) {
        record();
        host.SetDocModified();
    }
}
