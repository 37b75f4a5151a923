// Mirror plates: the copy of a designed plate at the symmetric place, its bolts, and the end design
// of every angle carried over to its counterpart.
#include "design/plate/mirror_plank.h"

#include "design/plate/node_plate_cmd.h"
#include "design/plate/plank_designer.h"
#include "geometry/algorithms/vector_math.h"
#include "model/base/utilities.h"
#include "model/parts/bolt/lspart.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

constexpr double kSamePlace = 0.03;

// One symmetry: a reflection of mirror type 1..3, or the quarter turn of a view kind.
struct Symmetry {
    bool turn = false;
    int code = 0;

    f3dPoint Of(const f3dPoint& p) const
    {
        f3dPoint out = p;
        if (turn)
            CalQuadPoint(out, p, code);
        else
            MirPosPara(out, p, code);
        return out;
    }
    // A reflection of type 1 or 2 turns a right-handed frame into a left-handed one.
    bool Reflects() const { return !turn && (code == 1 || code == 2); }
    CNode* NodeOf(CTower& tower, CNode* node) const
    {
        if (!node)
            return nullptr;
        return turn ? FindTurnedNode(tower, node, code) : node->GetMirNode(code);
    }
    CJgPart* JgOf(CTower& tower, CJgPart* jg) const
    {
        if (!jg)
            return nullptr;
        return turn ? FindTurnedJg(tower, jg, code) : jg->GetMirJg(code);
    }
};

CJgPart* FindAngle(CTower& tower, uint32_t h)
{
    if (h <= kFirstHandle)
        return nullptr;
    if (CJgPart* jg = tower.Jg.FromHandle(h))
        return jg;
    return tower.GroupJg.FromHandle(h);
}

bool IsGroup(CTower& tower, const CJgPart* jg)
{
    return jg && (jg->classFlags & JG_CLASS_GROUP) && tower.GroupJg.FromHandle(jg->handle) != nullptr;
}

int CopyPlankLs(CTower& tower, CPlankPart* src, CPlankPart* dst, const Symmetry& sym)
{
    if (!src || !dst)
        return 1;
    // Taken first: the copies go into the tower's bolt list, not into src's list.
    std::vector<std::pair<CLsPart*, uint16_t>> bolts;
    for (CLsRef& ref : *src->lsRefList) {
        if (!ref.pLs)
            throw CPtrException();
        bolts.emplace_back(ref.pLs, ref.rayNo);
    }
    for (const auto& [bolt, rayNo] : bolts) {
        CLsPart* copy = tower.Ls.Add(true);
        copy->CopyProperty(*bolt);
        copy->SetBasePoint(sym.Of(bolt->GetBasePoint()));
        copy->SetWorkNorm(sym.Of(bolt->GetWorkNorm()));
        dst->AppendLsRef(copy->GetLsRef(rayNo), 1);
    }
    return 1;
}

CLsRef* AppendAt(CTower& tower, CJgPart* jg, CJgPart* mir, CLsPart* bolt, const CLsRef& ref)
{
    if (IsGroup(tower, jg) && IsGroup(tower, mir)) {
        CGroupJgPart* group = tower.GroupJg.FromHandle(mir->handle);
        switch (ref.posFlag) {
        case LS_REF_START:
            return group->AppendStartLsRef(bolt, ref.rayNo, 0, 0, 1);
        case LS_REF_END:
            return group->AppendEndLsRef(bolt, ref.rayNo, 0, 0, 1);
        default:
            return group->AppendMidLsRef(bolt, ref.rayNo, 0, 0, 1);
        }
    }
    const CLsRef copy = bolt->GetLsRef(ref.rayNo);
    switch (ref.posFlag) {
    case LS_REF_START:
        return mir->AppendStartLsRef(copy, 1);
    case LS_REF_END:
        return mir->AppendEndLsRef(copy, 1);
    default:
        return mir->AppendMidLsRef(copy, 1);
    }
}

void CopyJgLsRef(CTower& tower, CJgPart* jg, CJgPart* mir, CPlankPart* src, CPlankPart* dst, const Symmetry& sym)
{
    if (!jg || !mir || !src || !dst)
        return;
    // A combined angle collects the references of its sub-angles afresh.
    if (IsGroup(tower, jg)) {
        std::vector<uint32_t> own;
        for (CLsRef& ref : *jg->lsRefList)
            own.push_back(ref.pLs ? ref.pLs->handle : 0);
        for (uint32_t h : own)
            jg->lsRefList->DeleteByLsHandle(h);
        for (uint32_t h : jg->sonJgHandle) {
            if (h <= kFirstHandle)
                continue;
            CJgPart* son = tower.Jg.FromHandle(h);
            if (!son)
                continue;
            for (CLsRef& ref : *son->lsRefList)
                jg->lsRefList->Append(ref.pLs, ref.GetFlagWord(), ref.attr1, ref.attr2);
        }
    }
    // The walk goes over the references as they stand now: those appended below (when the angle
    // is its own counterpart) are not visited.
    std::vector<CLsRef> refs;
    for (CLsRef& ref : *jg->lsRefList)
        refs.push_back(ref);
    for (const CLsRef& ref : refs) {
        if (!ref.pLs)
            throw CPtrException();
        CLsRef* found = nullptr;
        if (sym.turn)
            found = src->lsRefList->FromHandle(ref.pLs->handle);
        else
            found = src->lsRefList->FindLsByPosNorm(ref.pLs->GetBasePoint(), ref.pLs->GetWorkNorm(), kSamePlace);
        if (!found || !found->pLs)
            continue; // not a bolt of this plate
        CLsPart* bolt = found->pLs;
        CLsRef* target = dst->lsRefList->FindLsByPosNorm(sym.Of(bolt->GetBasePoint()), sym.Of(bolt->GetWorkNorm()), kSamePlace);
        if (!target || !target->pLs) {
            if (sym.turn)
                return;
            ShowMessage("相应位置螺栓丢失！");
            continue;
        }
        CLsPart* copy = target->pLs;
        AppendAt(tower, jg, mir, copy, ref);
        copy->EditPosDesign().posStyle = sym.turn ? LS_POS_LS_QUAD : LS_POS_LS_MIRROR;
        copy->EditPosDesign().datumLsHandle = bolt->handle;
        copy->EditPosDesign().direction = sym.code;
        copy->EditNormDesign() = bolt->NormDesign();
        copy->EditNormDesign().hDatumPart = static_cast<int32_t>(mir->handle);
    }
}

// Swaps the X-leg and Y-leg values of a pair.
template <class T>
void PutLegs(T& x, T& y, const T& fromX, const T& fromY, bool swap)
{
    const T a = fromX, b = fromY;
    x = swap ? b : a;
    y = swap ? a : b;
}

int CopyJgEndPara(CTower& tower, CJgPart* jg, CJgPart* mir, CPlankPart* src, CPlankPart* dst, const Symmetry& sym)
{
    if (!jg || !mir || !src || !dst)
        return 1;
    CNode* node = tower.Node.FromHandle(src->datumNodeHandle);
    CNode* mirNode = sym.NodeOf(tower, node);
    const bool legsSwap = mir != jg && sym.Reflects();
    CopyJgLsRef(tower, jg, mir, src, dst, sym);

    int from = -1; // 0 start, 1 end
    if (node && jg->startNode == node)
        from = 0;
    else if (node && jg->endNode == node)
        from = 1;
    if (from >= 0) {
        const int to = mirNode && mir->startNode == mirNode ? 0 : 1;
        const bool otherEnd = from != to;
        const CJgPosPara para = from == 0 ? jg->StartPosPara() : jg->EndPosPara(); // as it was before the mirror is written
        CJgPosPara& mirPara = to == 0 ? mir->EditStartPosPara() : mir->EditEndPosPara();

        const f3dPoint ridge = sym.Of(from == 0 ? jg->GetStartPos() : jg->GetEndPos());
        const double oddment = from == 0 ? jg->startOddment : jg->endOddment;
        if (to == 0) {
            mir->SetStartPos(ridge);
            mir->SetStartOddment(oddment, 0);
        } else {
            mir->SetEndPos(ridge);
            mir->SetEndOddment(oddment, 0);
        }

        // Cuts follow the legs.
        const int32_t kind = jg->cutWingSide[from];
        mir->cutWingSide[to] = legsSwap && kind != 0 ? 3 - kind : kind;
        mir->cutWing[to] = jg->cutWing[from];
        const double* cut = jg->cutAngle + 4 * from;
        double* mirCut = mir->cutAngle + 4 * to;
        const double x[2] = { cut[0], cut[1] }, y[2] = { cut[2], cut[3] };
        const double* toX = legsSwap ? y : x;
        const double* toY = legsSwap ? x : y;
        mirCut[0] = toX[0];
        mirCut[1] = toX[1];
        mirCut[2] = toY[0];
        mirCut[3] = toY[1];

        // Normal offsets change legs when exactly one of legs swapping and the other end holds.
        mirPara.SetPosGroup(para.GetPosGroup());
        const bool swapOffsets = legsSwap != otherEnd;
        PutLegs(mirPara.offsetXStyle, mirPara.offsetYStyle, para.offsetXStyle, para.offsetYStyle, swapOffsets);
        PutLegs(mirPara.offsetXDist, mirPara.offsetYDist, para.offsetXDist, para.offsetYDist, swapOffsets);
        mirPara.offsetGauge = para.offsetGauge;

        const bool locked = from == 0 ? jg->startLocked != 0 : jg->endLocked != 0;
        if (locked) {
            if (to == 0)
                mir->LockStart();
            else
                mir->LockEnd();
        }
        mirPara.bendGap = para.bendGap;
        mirPara.specBasePos = sym.Of(para.specBasePos);
        if (CJgPart* bend = FindAngle(tower, para.bendDatumJgHandle)) {
            CJgPart* mirBend = sym.JgOf(tower, bend);
            mirPara.bendDatumJgHandle = mirBend ? mirBend->handle : 0;
        }
    }
    mir->SetModified(1);
    return 1;
}

bool NearPlace(const f3dPoint& a, const f3dPoint& b)
{
    return (a - b).mod() < 1.0;
}

bool SameDirection(f3dPoint a, f3dPoint b)
{
    normalize(a);
    normalize(b);
    return a * b > 0.999;
}

// Whether mir lies where the symmetry puts jg: the same size, its end nodes at the images of jg's
// (either way round) and its two legs facing where jg's legs face after the symmetry (either leg
// may take either place). A plate copied onto another angle would stand its bolts in nothing of
// it. Combined angles and their sub-angles are not compared.
bool IsImage(CJgPart* jg, CJgPart* mir, const Symmetry& sym)
{
    if ((jg->classFlags | mir->classFlags) & (JG_CLASS_GROUP | JG_CLASS_SON))
        return true;
    if (std::fabs(jg->GetWidth() - mir->GetWidth()) > 0.01 || std::fabs(jg->GetThick() - mir->GetThick()) > 0.01)
        return false;
    if (!jg->startNode || !jg->endNode || !mir->startNode || !mir->endNode)
        return false;
    const f3dPoint s = sym.Of(jg->startNode->pos), e = sym.Of(jg->endNode->pos);
    const f3dPoint& ms = mir->startNode->pos;
    const f3dPoint& me = mir->endNode->pos;
    if (!(NearPlace(s, ms) && NearPlace(e, me)) && !(NearPlace(s, me) && NearPlace(e, ms)))
        return false;
    const f3dPoint x = sym.Of(jg->GetWingNormX()), y = sym.Of(jg->GetWingNormY());
    const f3dPoint mx = mir->GetWingNormX(), my = mir->GetWingNormY();
    return (SameDirection(x, mx) && SameDirection(y, my)) || (SameDirection(x, my) && SameDirection(y, mx));
}

// Every face angle whose counterpart exists is its image; else the refusal is shown (nothing is
// written before it).
bool CounterpartsAreImages(CTower& tower, CPlankDesigner& src, const Symmetry& sym)
{
    for (const auto& list : src.faceJgList) {
        for (CJgPart* jg : list) {
            CJgPart* mir = sym.JgOf(tower, jg);
            if (mir && !IsImage(jg, mir, sym)) {
                ShowMessage(FormatText("0X%X角钢与对称位置的0X%X角钢不对称(位置、规格或肢朝向不同),不能对称连接板",
                    jg->handle, mir->handle));
                return false;
            }
        }
    }
    return true;
}

// Steps shared by both copies after the plate's own data: the angles of every face.
int CopyFaceJgs(CTower& tower, CPlankDesigner& src, CPlankDesigner* dst, CPlankPart* dstPlank, const Symmetry& sym)
{
    for (int face = 0; face < 3; ++face) {
        for (CJgPart* jg : src.faceJgList[face]) {
            CJgPart* mir = sym.JgOf(tower, jg);
            if (!mir) {
                ShowMessage("对称角钢不存在数据错误");
                return 0;
            }
            if (dst)
                dst->faceJgList[face].push_back(mir);
            CopyJgEndPara(tower, jg, mir, src.plank, dstPlank, sym);
        }
    }
    return 1;
}

void CopyPlankData(CPlankPart* from, CPlankPart* to, const Symmetry& sym)
{
    std::memcpy(to->partNo, from->partNo, sizeof(to->partNo));
    to->SetThick(from->GetThick());
    to->faceCount = from->faceCount;
    to->material = from->material;
    to->ucs.origin = sym.Of(from->ucs.origin);
    to->ucs.axis_x = sym.Of(from->ucs.axis_x);
    to->ucs.axis_y = sym.Of(from->ucs.axis_y);
    to->ucs.axis_z = sym.Of(from->ucs.axis_z);
    if (sym.Reflects())
        to->ucs.axis_x = to->ucs.axis_x * -1.0;
    CPlankBends bends = to->Bends();
    bends.huoQuNorm[0] = sym.Of(from->Bends().huoQuNorm[0]);
    bends.huoQuNorm[1] = sym.Of(from->Bends().huoQuNorm[1]);
    to->SetBends(bends);
}

int DesignCopy(CPlankDesigner& src, CPlankDesigner* dst, CPlankPart* to, const Symmetry& sym)
{
    CTower& tower = src.ctx.tower;
    CPlankPart* from = src.plank;
    if (!from || !to)
        return 0;
    CNode* node = tower.Node.FromHandle(from->datumNodeHandle);
    if (!node) {
        ShowMessage("系统暂时还能处理没有基准节点的连接板");
        return 0;
    }
    if (!CounterpartsAreImages(tower, src, sym))
        return 0;
    try {
        CopyPlankData(from, to, sym);
        if (!sym.turn)
            to->designType = from->designType;
        CNode* mirNode = sym.NodeOf(tower, node);
        to->datumNodeHandle = mirNode ? mirNode->handle : 0;
        CopyPlankLs(tower, from, to, sym);

        // Plate coordinates: a reflection of type 1 or 2 negates local x and reverses the outline,
        // so that it keeps its sense of rotation; type 3 and the turn keep them as they are.
        const bool flip = sym.Reflects();
        CPlankBends bends = to->Bends();
        bends.huoQuPoint = from->Bends().huoQuPoint;
        bends.huoQuLine[0] = from->Bends().huoQuLine[0];
        bends.huoQuLine[1] = from->Bends().huoQuLine[1];
        if (flip) {
            bends.huoQuPoint.x = -bends.huoQuPoint.x;
            for (f3dLine& line : bends.huoQuLine) {
                line.startPt.x = -line.startPt.x;
                line.endPt.x = -line.endPt.x;
            }
        }
        to->SetBends(bends);
        if (flip) {
            for (f3dPoint* v = from->vertexList.GetTail(); v; v = from->vertexList.GetPrev()) {
                f3dPoint copy = *v;
                copy.x = -copy.x;
                to->vertexList.append(copy, 0);
            }
        } else {
            for (f3dPoint* v = from->vertexList.GetFirst(); v; v = from->vertexList.GetNext())
                to->vertexList.append(*v, 0);
        }
        return CopyFaceJgs(tower, src, dst, to, sym);
    } catch (const CPtrException& e) {
        // A reference without its bolt: the model is damaged, the copy is abandoned.
        ShowMessage(e.m_sError);
    }
    return 0;
}

} // namespace

int MirPlankLs(CTower& tower, CPlankPart* src, CPlankPart* dst, int mirType)
{
    return CopyPlankLs(tower, src, dst, Symmetry { false, mirType });
}

int RotMirPlankLs(CTower& tower, CPlankPart* src, CPlankPart* dst, int32_t viewType)
{
    return CopyPlankLs(tower, src, dst, Symmetry { true, viewType });
}

int MirJgEndPara(CTower& tower, CJgPart* jg, CJgPart* mir, CPlankPart* src, CPlankPart* dst, int mirType)
{
    return CopyJgEndPara(tower, jg, mir, src, dst, Symmetry { false, mirType });
}

int RotMirJgEndPara(CTower& tower, CJgPart* jg, CJgPart* mir, CPlankPart* src, CPlankPart* dst, int32_t viewType)
{
    return CopyJgEndPara(tower, jg, mir, src, dst, Symmetry { true, viewType });
}

void MirJgLsRef(CTower& tower, CJgPart* jg, CJgPart* mir, CPlankPart* src, CPlankPart* dst, int mirType)
{
    CopyJgLsRef(tower, jg, mir, src, dst, Symmetry { false, mirType });
}

void RotMirJgLsRef(CTower& tower, CJgPart* jg, CJgPart* mir, CPlankPart* src, CPlankPart* dst, int32_t viewType)
{
    CopyJgLsRef(tower, jg, mir, src, dst, Symmetry { true, viewType });
}

int DesignMirPlank(CPlankDesigner& src, CPlankDesigner& dst, int mirType)
{
    if (mirType < 1 || mirType > 3)
        return 0;
    return DesignCopy(src, &dst, dst.plank, Symmetry { false, mirType });
}

int DesignRotMirPlank(CPlankDesigner& src, CPlankPart* dst, int32_t viewType)
{
    return DesignCopy(src, nullptr, dst, Symmetry { true, viewType });
}
