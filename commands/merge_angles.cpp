// Merging a chain of angles of one size into its first angle ("合并角钢").
#include "commands/command_host.h"
#include "commands/reshape_commands.h"

#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "geometry/entities/tolerances.h"
#include "model/base/client_mode.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "model/tower/undo_reshape.h"
#include "model/tower/view_items.h"
#include "platform/ui.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>

namespace {

CNode* MirNodeOr(CNode* node, int type)
{
    CNode* mir = node ? node->GetMirNode(type) : nullptr;
    return mir ? mir : node;
}

// The end of `to` at `at` takes over the end that `from` has at `from`'s node `fromNode`: its
// connection record, its oddment and its cuts, so that the bolts near that end stay inside the
// merged angle. Cuts of a leg go to the leg of `to` that lies where it lay (none when the legs of
// the two angles differ).
void TakeEnd(CJgPart& to, bool toStart, const CJgPart& from, const CNode* fromNode)
{
    const bool fromStart = from.startNode == fromNode;
    if (!fromStart && from.endNode != fromNode)
        return;
    const int t = toStart ? 0 : 1, f = fromStart ? 0 : 1;
    (toStart ? to.startLink : to.endLink) = fromStart ? from.startLink : from.endLink;
    (toStart ? to.startOddment : to.endOddment) = fromStart ? from.startOddment : from.endOddment;
    // The same legs on the same sides when the normals agree; turned round, an angle's legs swap.
    const double parallel = EPS_COS_NORM_PARALLEL;
    const bool same = from.normX * to.normX > parallel && from.normY * to.normY > parallel;
    const bool swapped = from.normX * to.normY > parallel && from.normY * to.normX > parallel;
    if (!same && !swapped)
        return;
    to.cutWing[t] = from.cutWing[f];
    const int side = from.cutWingSide[f];
    to.cutWingSide[t] = side == 0 || same ? side : 3 - side;
    for (int leg = 0; leg < 2; ++leg) {
        const int into = same ? leg : 1 - leg;
        to.cutAngle[t * 4 + into * 2] = from.cutAngle[f * 4 + leg * 2];
        to.cutAngle[t * 4 + into * 2 + 1] = from.cutAngle[f * 4 + leg * 2 + 1];
    }
}

// Moves the end of `jg` that is not at `kept` to `to` (the start when `kept` is neither end), the
// end of `last` at `lastNode` taken over with it; the ridge points follow the nodes.
void Stretch(CJgPart& jg, CNode* kept, CNode* to, const CJgPart* last, const CNode* lastNode)
{
    const bool moveStart = jg.endNode == kept;
    if (!moveStart && jg.startNode != kept)
        jg.startNode = kept;
    (moveStart ? jg.startNode : jg.endNode) = to;
    if (last)
        TakeEnd(jg, moveStart, *last, lastNode);
    jg.SetStartPos(jg.startNode->pos);
    jg.SetEndPos(jg.endNode->pos);
    jg.SetModified();
}

// The merged-away angle's bolts stay in the model: its references go over to the merged angle
// (once per bolt), and every bolt designed from it is designed from the merged angle.
void HandOverBolts(CTower& tower, CJgPart& from, CJgPart* to, std::vector<uint32_t>& handed)
{
    if (to && from.lsRefList && to->lsRefList) {
        std::vector<CLsRef> refs;
        for (CLsRef* ref = from.lsRefList->GetFirst(); ref; ref = from.lsRefList->GetNext())
            if (ref->pLs)
                refs.push_back(*ref);
        std::set<uint32_t> bolts;
        for (const CLsRef& ref : refs) {
            if (!bolts.insert(ref.pLs->handle).second)
                continue;
            if (!to->lsRefList->FromHandle(ref.pLs->handle))
                to->lsRefList->Append(ref.pLs, ref.GetFlagWord(), ref.attr1, ref.attr2);
            handed.push_back(ref.pLs->handle);
        }
        for (uint32_t h : bolts)
            from.lsRefList->DeleteByLsHandle(h);
    }
    const uint32_t target = to ? to->handle : 0;
    for (CLsPart& bolt : tower.Ls) {
        if (bolt.PosDesign().datumJg1Handle == from.handle)
            bolt.EditPosDesign().datumJg1Handle = target;
        if (bolt.PosDesign().datumJg2Handle == from.handle)
            bolt.EditPosDesign().datumJg2Handle = target;
        if (static_cast<uint32_t>(bolt.NormDesign().hDatumPart) == from.handle)
            bolt.EditNormDesign().hDatumPart = static_cast<int32_t>(target);
    }
}

// A bolt position designed along an angle of the chain (from one of its ends, from a node on it, or
// from another bolt), kept as the place it gives: where its length offset counts from, in which
// direction, and the leg its cross offset lies in. Once the chain is one angle the design is
// written again on the merged angle so that it gives the same place: an end that is no end of the
// merged angle any more becomes its node.
struct AlongChain {
    CLsPart* bolt = nullptr;
    uint32_t into = 0; // the merged angle the bolt's datum angle becomes
    CNode* node = nullptr; // the node of the end it counts from, or its datum node
    f3dPoint from; // where a length offset of 0 puts it
    f3dPoint along; // the direction it counts in
    f3dPoint leg; // the leg its cross offset lies in
};

f3dPoint LegVec(const CJgPart& jg, int leg)
{
    return leg == 0 ? jg.GetWingVecX() : jg.GetWingVecY();
}

std::vector<AlongChain> DesignsAlong(CTower& tower, const std::map<uint32_t, uint32_t>& into)
{
    std::vector<AlongChain> designs;
    for (CLsPart& bolt : tower.Ls) {
        const CLsPosPara& pos = bolt.PosDesign();
        const auto target = into.find(pos.datumJg1Handle);
        CJgPart* jg = target == into.end() ? nullptr : tower.Jg.FromHandle(pos.datumJg1Handle);
        if (!jg || !jg->startNode || !jg->endNode || (pos.direction != 0 && pos.direction != 1))
            continue;
        AlongChain d;
        d.bolt = &bolt;
        d.into = target->second;
        const bool fromStart = pos.direction == 0;
        d.along = (fromStart ? jg->endPos - jg->startPos : jg->startPos - jg->endPos).normalized();
        d.leg = LegVec(*jg, pos.offsetWing == 0 ? 0 : 1);
        if (pos.posStyle == LS_POS_JG_END) {
            d.node = fromStart ? jg->startNode : jg->endNode;
            const double oddment = fromStart ? jg->startOddment : jg->endOddment;
            d.from = (fromStart ? jg->startPos : jg->endPos) - d.along * oddment;
        } else if (pos.posStyle == LS_POS_NODE) {
            d.node = tower.Node.FromHandle(pos.datumNodeHandle);
            if (!d.node)
                continue;
            d.from = jg->GetDatumPosBer(d.node);
        } else if (pos.posStyle != LS_POS_LS_RELATIVE) {
            continue;
        }
        designs.push_back(d);
    }
    return designs;
}

void DesignOnMerged(CTower& tower, const AlongChain& d)
{
    CJgPart* jg = tower.Jg.FromHandle(d.into);
    if (!jg || !tower.Ls.FromHandle(d.bolt->handle))
        return;
    CLsPosPara& pos = d.bolt->EditPosDesign();
    const int direction = (jg->GetEndPos() - jg->GetStartPos()) * d.along > 0 ? 0 : 1;
    int leg = pos.offsetWing == 0 ? 0 : 1;
    if (LegVec(*jg, 0) * d.leg > EPS_COS_NORM_PARALLEL)
        leg = 0;
    else if (LegVec(*jg, 1) * d.leg > EPS_COS_NORM_PARALLEL)
        leg = 1;
    else if (std::fabs(pos.wingOffset) > EPS)
        return; // the merged angle has no leg where the offset lay: the design stays as it was
    pos.datumJg1Handle = jg->handle;
    pos.direction = direction;
    pos.offsetWing = leg;
    if (pos.posStyle == LS_POS_LS_RELATIVE)
        return;
    CNode* end = direction == 0 ? jg->startNode : jg->endNode;
    f3dPoint from;
    if (pos.posStyle == LS_POS_JG_END && end == d.node) {
        const double oddment = direction == 0 ? jg->startOddment : jg->endOddment;
        from = (direction == 0 ? jg->startPos : jg->endPos) - d.along * oddment;
    } else {
        pos.posStyle = LS_POS_NODE;
        pos.datumNodeHandle = d.node->handle;
        from = jg->GetDatumPosBer(d.node);
    }
    pos.lenOffset += (d.from - from) * d.along;
}

// Of the bolts handed over to a merged angle, those that lie in none of its legs (the angles of the
// chain had their legs elsewhere), each once.
std::vector<uint32_t> BoltsOffTheAngle(CTower& tower, CJgPart* jg, const std::vector<uint32_t>& handed)
{
    std::vector<uint32_t> off;
    for (uint32_t h : handed) {
        const CLsPart* bolt = tower.Ls.FromHandle(h);
        if (jg && bolt && !jg->IsLsInWing(bolt) && std::find(off.begin(), off.end(), h) == off.end())
            off.push_back(h);
    }
    return off;
}

// A merged-away segment of a bent angle: the merged angle takes its place in the bent angle, unless
// it is a segment of another one already (the bent angle then loses the segment).
void HandOverSegment(CTower& tower, const CJgPart& from, CJgPart* to)
{
    CHuoQuJgPart* bent = tower.HuoQuJg.FromHandle(from.bentJgHandle);
    if (!to || !bent || from.bentJgHandle < kFirstHandle)
        return;
    if (to->bentJgHandle >= kFirstHandle && to->bentJgHandle != bent->handle)
        return;
    to->bentJgHandle = bent->handle;
    to->classFlags = (to->classFlags & ~static_cast<uint32_t>(JG_CLASS_PLAIN)) | JG_CLASS_SEGMENT;
}

// Removes a merged-away angle and moves every reference to it to `into` (0 when there is none);
// the undo record keeps what that changes.
void RemoveMerged(CTower& tower, CJgPart* jg, CJgPart* into, std::set<uint32_t>& removed, CReshapeRecord& undo,
    std::vector<uint32_t>& handed)
{
    const uint32_t h = jg->handle;
    vek::towerdel::DelViewEntity(h);
    if (removed.count(h))
        return;
    if (IsClientMode() && !HasPermission(jg->permission))
        return;
    removed.insert(h);
    undo.SaveJg(*jg);
    undo.SaveBoltsDesignedFrom(tower, h);
    undo.SaveHandleRefs(tower, h);
    HandOverBolts(tower, *jg, into, handed);
    HandOverSegment(tower, *jg, into);
    tower.DispPartSet.DeleteByHandle(h);
    vek::towerdel::RepointJg(tower, jg, into);
    vek::towerdel::RemoveJg(tower, h, vek::towerdel::HandleRefs::keep);
    tower.ReplaceHandleRef(h, into ? into->handle : 0);
}

// The partners of the merged-away angles name the merged angles by now, which keep partners of
// their own: a mirror link the merged angle does not return is let go (the undo record saved it).
void DropOneWayMirrors(CTower& tower, const std::set<uint32_t>& merged)
{
    auto check = [&](CJgPart& jg) {
        uint32_t* mine[3] = { &jg.mirXHandle, &jg.mirYHandle, &jg.mirZHandle };
        for (int t = 0; t < 3; ++t) {
            if (!merged.count(*mine[t]) || *mine[t] == jg.handle)
                continue;
            CJgPart* partner = tower.Jg.FromHandle(*mine[t]);
            const uint32_t back = !partner ? 0 : t == 0 ? partner->mirXHandle : t == 1 ? partner->mirYHandle : partner->mirZHandle;
            if (back != jg.handle)
                *mine[t] = 0;
        }
    };
    for (CJgPart& jg : tower.Jg)
        check(jg);
    for (CGroupJgPart& g : tower.GroupJg)
        check(g);
}

} // namespace

CSymmetryDlg& CombineJgSymmetryDlg()
{
    static CSymmetryDlg dlg;
    return dlg;
}

void OnCombineJg(ICommandHost& host, CTower& tower)
{
    const CommandLockScope scope(host, false);
    if (!scope.Locked()) {
        ShowMessage("有一函数命令正在执行，请按ESC键取消该命令后再执行其它操作!");
        return;
    }

    ShowPrompt("请依次选择,要组合为一根角钢的子角钢");
    std::vector<CJgPart*> picked;
    CNode* chainStart = nullptr;
    CNode* farEnd = nullptr;
    for (;;) {
        std::optional<uint32_t> id = host.PickLine();
        if (!id)
            break;
        CJgPart* jg = tower.Jg.FromHandle(*id);
        const bool usable = jg && jg->startNode && jg->endNode;
        if (picked.empty()) {
            if (!usable) {
                host.ClearSelection();
                return;
            }
            picked.push_back(jg);
            chainStart = jg->startNode;
            farEnd = jg->endNode;
            host.SetEntitySelected(jg->handle, 1);
            continue;
        }
        if (!usable)
            continue; // a later pick of no angle: pick again
        CJgPart* first = picked.front();
        CJgPart* previous = picked.back();
        // An angle already in the chain cannot join it twice (it would be removed twice).
        if (std::find(picked.begin(), picked.end(), jg) != picked.end()) {
            ShowMessage("重复选择了同一根角钢,请重新选择!");
            continue;
        }
        if (jg->wingWide != previous->wingWide || jg->wingThick != previous->wingThick) {
            ShowMessage("角钢规格不同，不能组合为同一根角钢");
            host.ClearSelection();
            return;
        }
        if (jg->startNode == farEnd) {
            farEnd = jg->endNode;
        } else if (jg->endNode == farEnd) {
            farEnd = jg->startNode;
        } else if (picked.size() == 1 && (jg->startNode == first->startNode || jg->endNode == first->startNode)) {
            chainStart = first->endNode;
            farEnd = jg->startNode == first->startNode ? jg->endNode : jg->startNode;
        } else {
            ShowMessage("所选角钢与上一角钢没有连接，请重新选择!");
            continue;
        }
        picked.push_back(jg);
        host.SetEntitySelected(jg->handle, 1);
    }
    if (picked.size() < 2)
        return;
    CSymmetryDlg& dlg = CombineJgSymmetryDlg();
    if (RunDialog(dlg) != IDOK) {
        ShowMessage("操作取消");
        return;
    }

    // One undo step: the chain, its mirrors and their end nodes are saved before anything moves.
    CReshapeUndoStep undo(tower);
    // The bolts handed over from the merged-away angles, by the mirror type of the angle that
    // took them (0 the merged angle itself), and those of them that it does not hold in a leg.
    std::vector<uint32_t> handed[4];
    std::vector<uint32_t> offAngle;
    RunShowingErrors([&] {
        host.ClearSelection();
        std::vector<int> types;
        if (dlg.m_iSymmetry >= 1 && dlg.m_iSymmetry <= 3)
            types.push_back(dlg.m_iSymmetry);
        else if (dlg.m_iSymmetry == 4)
            types = { 1, 2, 3 };
        CJgPart* first = picked.front();
        // The mirror partners are found before any end node moves.
        CJgPart* firstMir[4] = {};
        // Angles are named by handle from here on: removing one may free another's mirror.
        std::vector<std::array<uint32_t, 4>> mirs(picked.size());
        std::vector<uint32_t> pickedHandles;
        for (CJgPart* x : picked)
            pickedHandles.push_back(x->handle);
        for (int t : types) {
            firstMir[t] = first->GetMirJg(t);
            for (size_t i = 0; i < picked.size(); ++i) {
                CJgPart* m = picked[i]->GetMirJg(t);
                mirs[i][t] = m ? m->handle : 0;
            }
        }

        CReshapeRecord& record = undo.Record();
        // Bent angles first: their segments are found again once the angles are back.
        for (CHuoQuJgPart& bent : tower.HuoQuJg)
            record.SaveBentSegs(bent);
        for (size_t i = 0; i < picked.size(); ++i) {
            record.SaveJg(*picked[i]);
            for (int t : types)
                if (CJgPart* m = tower.Jg.FromHandle(mirs[i][t]))
                    record.SaveJg(*m);
            for (CNode* node : { picked[i]->startNode, picked[i]->endNode }) {
                record.SaveNodeLinks(*node);
                for (int t : types)
                    if (CNode* mir = node->GetMirNode(t))
                        record.SaveNodeLinks(*mir);
            }
        }
        for (int t : types)
            if (firstMir[t])
                record.SaveJg(*firstMir[t]);

        // The bolt designs along the chain, each for the merged angle its datum angle becomes.
        std::map<uint32_t, uint32_t> into;
        for (size_t i = 0; i < picked.size(); ++i) {
            into[pickedHandles[i]] = first->handle;
            for (int t : types)
                if (mirs[i][t] && firstMir[t])
                    into.emplace(mirs[i][t], firstMir[t]->handle);
        }
        for (int t : types)
            if (firstMir[t])
                into[firstMir[t]->handle] = firstMir[t]->handle;
        const std::vector<AlongChain> designs = DesignsAlong(tower, into);
        for (const AlongChain& d : designs)
            record.SaveBoltDesign(*d.bolt);

        CJgPart* last = picked.back();
        CJgPart* lastMir[4] = {};
        for (int t : types)
            lastMir[t] = tower.Jg.FromHandle(mirs.back()[t]);

        for (CJgPart* x : picked) {
            for (CNode* node : { x->startNode, x->endNode }) {
                node->fatherJgHandle = first->handle;
                for (int t : types)
                    if (CNode* mir = node->GetMirNode(t))
                        mir->fatherJgHandle = firstMir[t] ? firstMir[t]->handle : first->handle;
            }
        }

        // The merged angle keeps its direction and its legs: a chain turned round grows from its
        // start. (Turned end for end with its leg normals kept, it would lay its legs over on the
        // other side of its ridge, off every bolt it holds.)
        Stretch(*first, chainStart, farEnd, last, farEnd);
        first->fatherJgHandle = 0;
        for (int t : types) {
            CJgPart* m = firstMir[t];
            if (!m)
                continue;
            m->fatherJgHandle = first->handle;
            Stretch(*m, MirNodeOr(chainStart, t), MirNodeOr(farEnd, t), lastMir[t], MirNodeOr(farEnd, t));
        }

        // The merged angle and its mirrors are never removed, whatever else they mirror.
        std::set<uint32_t> removed;
        std::set<uint32_t> kept { first->handle };
        for (int t : types)
            if (firstMir[t])
                kept.insert(firstMir[t]->handle);
        for (size_t i = 0; i < pickedHandles.size(); ++i) {
            for (int t : types) {
                const uint32_t hm = mirs[i][t];
                if (!hm || removed.count(hm))
                    continue;
                vek::towerdel::DelViewEntity(hm);
                CJgPart* m = tower.Jg.FromHandle(hm);
                if (m && i > 0 && !kept.count(hm))
                    RemoveMerged(tower, m, firstMir[t], removed, record, handed[t]);
            }
            const uint32_t hx = pickedHandles[i];
            if (removed.count(hx))
                continue;
            vek::towerdel::DelViewEntity(hx);
            CJgPart* x = tower.Jg.FromHandle(hx);
            if (x && i > 0 && !kept.count(hx))
                RemoveMerged(tower, x, first, removed, record, handed[0]);
        }
        for (const AlongChain& d : designs)
            DesignOnMerged(tower, d);
        DropOneWayMirrors(tower, kept);
        offAngle = BoltsOffTheAngle(tower, first, handed[0]);
        for (int t : types) {
            const std::vector<uint32_t> off = BoltsOffTheAngle(tower, firstMir[t], handed[t]);
            offAngle.insert(offAngle.end(), off.begin(), off.end());
        }
        AddViewRod(first);
        for (int t : types)
            if (firstMir[t])
                AddViewRod(firstMir[t]);
    });
    undo.Finish();
    host.Invalidate();
    ClosePrompt();
    host.SetDocModified();
    if (!offAngle.empty()) {
        CString list;
        for (uint32_t h : offAngle)
            list += FormatText(list.IsEmpty() ? "0X%X" : ",0X%X", h);
        ShowMessage(FormatText("下列螺栓不在合并后的角钢上,请检查:%s", list.GetString()));
    }
}
