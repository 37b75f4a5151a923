// Deleting a part by its handle, always through the tower's deletions with dependants, so no
// object is left referring to the deleted one.
#include "app/viewcmd/view_commands.h"

#include "app/checks/data_checks.h"
#include "collab/deletion_check.h"
#include "collab/model_image.h"
#include "design/foot/foot_design.h"
#include "model/base/client_mode.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"

namespace {

bool DeleteFromLists(CTower& tower, uint32_t h)
{
    if (tower.Node.FromHandle(h)) {
        tower.DispNodeSet.DeleteByHandle(h); // before the node goes: the set holds its pointer
        tower.DelNode(h);
        vek::towerdel::RemoveNode(tower, h);
        tower.SetModified();
        return true;
    }
    if (tower.Jg.FromHandle(h) || tower.GroupJg.FromHandle(h) || tower.HuoQuJg.FromHandle(h)) {
        tower.DispPartSet.DeleteByHandle(h);
        return tower.DelRodPart(h) != 0;
    }
    if (tower.Plank.FromHandle(h))
        return tower.DelPart(h) != 0;
    if (tower.DatumPlane.FromHandle(h))
        return tower.DatumPlane.DeleteByHandle(h) != 0;
    if (tower.Joint.FromHandle(h))
        return tower.DelJoint(h) != 0;
    if (tower.Ls.FromHandle(h)) {
        tower.DelLsPart(h);
        return tower.Ls.FromHandle(h) == nullptr;
    }
    // A foot goes with its plates and every bolt its design made.
    if (tower.Foot.FromHandle(h))
        return DelFootPlankWithBolts(tower, h) != 0;
    if (tower.SupplementPart.FromHandle(h))
        return tower.SupplementPart.DeleteByHandle(h) != 0;
    return false;
}

// In client mode a deletion never changes a part of another user's: one that would (another's
// angle that ends at a node deleted, a plate of another's that holds a bolt deleted) is refused
// before anything goes, naming those parts, as an edit of them would be.
bool OthersPartsKept(CTower& tower, uint32_t h, const std::function<void(CTower&)>& deletion)
{
    if (!IsClientMode())
        return true;
    const std::vector<uint32_t> changed = OthersPartsADeletionChanges(tower, deletion);
    if (changed.empty())
        return true;
    ShowMessage(FormatText("没有相应构件的修改权限！删除%s会改变其他用户的构件：%s。", DescribeParts(tower, {h}),
                           DescribeParts(tower, changed)),
                MB_OK | MB_ICONWARNING);
    return false;
}

// The part editor holds a pointer: when its part went with a deletion (itself or as a dependant),
// the editor lets go of it.
void ForgetDeletedEditPart(CTower& tower, uint32_t editHandle)
{
    if (tower.m_pEditPart && tower.FromHandle(editHandle) != tower.m_pEditPart)
        tower.m_pEditPart = nullptr;
}

// The deletion of a part by its handle, the editor's pointer let go where its part went.
bool DeleteAndForget(CTower& tower, uint32_t h)
{
    uint32_t editHandle = tower.m_pEditPart ? tower.m_pEditPart->handle : 0;
    bool deleted = DeleteFromLists(tower, h);
    ForgetDeletedEditPart(tower, editHandle);
    return deleted;
}

} // namespace

bool DeletePartByHandle(CTower& tower, uint32_t h)
{
    if (tower.FromHandle(h) && !OthersPartsKept(tower, h, [h](CTower& t) { DeleteFromLists(t, h); }))
        return false;
    return DeleteAndForget(tower, h);
}

int32_t DeleteNodeCallback(int32_t id, int32_t kind)
{
    CTower* tower = CTower::GetCurTower();
    const uint32_t h = static_cast<uint32_t>(id);
    if (!tower || h < kFirstHandle)
        return 0;
    if (vek::towerdel::CDeletionBatch* batch = vek::towerdel::CDeletionBatch::For(*tower))
        batch->Step();
    CPart* part = nullptr;
    if (kind == 0)
        part = tower->Node.FromHandle(h);
    else if (kind == 1)
        part = tower->Jg.FromHandle(h) ? static_cast<CPart*>(tower->Jg.FromHandle(h))
                                       : tower->GroupJg.FromHandle(h);
    if (!part)
        return 0;
    if (IsClientMode() && !HasPermission(part->permission))
        return 0;
    if (!OthersPartsKept(*tower, h, [h, kind](CTower& t) {
            if (kind == 0) {
                t.DelNode(h);
                vek::towerdel::RemoveNode(t, h);
            } else {
                t.DelRodPart(h);
            }
        }))
        return 0;
    uint32_t editHandle = tower->m_pEditPart ? tower->m_pEditPart->handle : 0;
    if (kind == 0) {
        tower->DispNodeSet.DeleteByHandle(h); // before the node goes: the set holds its pointer
        tower->DelNode(h);
        vek::towerdel::RemoveNode(*tower, h);
        tower->SetModified();
    } else {
        tower->DispPartSet.DeleteByHandle(h);
        tower->DelRodPart(h);
    }
    ForgetDeletedEditPart(*tower, editHandle);
    const bool gone = kind == 0 ? tower->Node.FromHandle(h) == nullptr : tower->FromRodHandle(h) == nullptr;
    return gone ? 1 : 0;
}

bool ViewDeleteSpecifiedPart(IViewCmdHost& host, CTower& tower)
{
    CSearchPartDlgRecord dlg;
    if (RunDialog(dlg) != IDOK)
        return false;
    std::optional<uint32_t> h = dlg.GetHandle();
    if (!h) {
        ShowMessage("没有找到指定构件!");
        return false;
    }
    if (CPart* part = tower.FromHandle(*h)) {
        if (!host.HasPermission(part->permission)) {
            ShowMessage("没有相应构件的修改权限！");
            return false;
        }
        if (!OthersPartsKept(tower, *h, [h](CTower& t) { DeleteFromLists(t, *h); }))
            return false;
        if (tower.m_pEditPart == part)
            tower.m_pEditPart = nullptr;
    }
    if (!DeleteAndForget(tower, *h)) {
        ShowMessage("没有找到指定构件!");
        return false;
    }
    ShowMessage("指定构件已被删除!");
    return true;
}
