// Merging a chain of angles of one size into its first angle ("合并角钢").
#include "commands/command_host.h"
#include "commands/reshape_commands.h"

#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "model/base/client_mode.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "model/tower/undo_reshape.h"
#include "model/tower/view_items.h"
#include "platform/ui.h"

#include <algorithm>
#include <array>
#include <set>

namespace {

CNode* MirNodeOr(CNode* node, int type)
{
    CNode* mir = node ? node->GetMirNode(type) : nullptr;
    return mir ? mir : node;
}

// The merged-away angle's bolts stay in the model: its references go over to the merged angle
// (once per bolt), and every bolt designed from it is designed from the merged angle.
void HandOverBolts(CTower& tower, CJgPart& from, CJgPart* to)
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
        }
        for (uint32_t h : bolts)
            from.lsRefList->DeleteByLsHandle(h);
    }
    const uint32_t target = to ? to->handle : 0;
    for (CLsPart& bolt : tower.Ls) {
        if (bolt.posDesign.datumJg1Handle == from.handle)
            bolt.posDesign.datumJg1Handle = target;
        if (bolt.posDesign.datumJg2Handle == from.handle)
            bolt.posDesign.datumJg2Handle = target;
        if (static_cast<uint32_t>(bolt.normDesign.hDatumPart) == from.handle)
            bolt.normDesign.hDatumPart = static_cast<int32_t>(target);
    }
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
void RemoveMerged(CTower& tower, CJgPart* jg, CJgPart* into, std::set<uint32_t>& removed, CReshapeRecord& undo)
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
    HandOverBolts(tower, *jg, into);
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

        const bool turned = chainStart == first->endNode;
        if (turned)
            first->startLink = first->endLink;
        CJgPart* last = picked.back();
        first->endLink = last->startNode == farEnd ? last->startLink : last->endLink;

        for (CJgPart* x : picked) {
            for (CNode* node : { x->startNode, x->endNode }) {
                node->fatherJgHandle = first->handle;
                for (int t : types)
                    if (CNode* mir = node->GetMirNode(t))
                        mir->fatherJgHandle = firstMir[t] ? firstMir[t]->handle : first->handle;
            }
        }

        first->startNode = chainStart;
        first->endNode = farEnd;
        first->SetStartPos(chainStart->pos);
        first->SetEndPos(farEnd->pos);
        first->fatherJgHandle = 0;
        first->SetModified();
        for (int t : types) {
            CJgPart* m = firstMir[t];
            if (!m)
                continue;
            m->fatherJgHandle = first->handle;
            m->startNode = MirNodeOr(chainStart, t);
            m->endNode = MirNodeOr(farEnd, t);
            m->SetStartPos(m->startNode->pos);
            m->SetEndPos(m->endNode->pos);
            m->SetModified();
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
                    RemoveMerged(tower, m, firstMir[t], removed, record);
            }
            const uint32_t hx = pickedHandles[i];
            if (removed.count(hx))
                continue;
            vek::towerdel::DelViewEntity(hx);
            CJgPart* x = tower.Jg.FromHandle(hx);
            if (x && i > 0 && !kept.count(hx))
                RemoveMerged(tower, x, first, removed, record);
        }
        DropOneWayMirrors(tower, kept);
        AddViewRod(first);
        for (int t : types)
            if (firstMir[t])
                AddViewRod(firstMir[t]);
    });
    undo.Finish();
    host.Invalidate();
    ClosePrompt();
    host.SetDocModified();
}
