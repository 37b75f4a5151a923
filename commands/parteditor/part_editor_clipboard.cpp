// Copy and paste of part features in the part editor: the selected bolts and plates written into the
// tower's memory buffer, and pasted onto the part edited then as references to the same bolts, as
// new bolts at shifted places, or, on a combined angle, as new attached plates.
#include "commands/parteditor/part_editor.h"

#include "dialogs/parteditor/editor_dialogs.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

namespace {

// The offset dialog of pasting: long-lived, only the first group of offsets.
CModifyPartPosDlg& PasteOffsetDlg()
{
    static CModifyPartPosDlg s_dlg;
    s_dlg.m_bJg = 0;
    return s_dlg;
}

// A point of the drawing frame given in the work system, moved by the dialog's offsets there.
f3dPoint ShiftInWork(CTower& tower, f3dPoint p, const CModifyPartPosDlg& d)
{
    coord_trans(p, WorkUcsOf(tower), 0);
    p = p + f3dPoint(d.m_fOffsetX1, d.m_fOffsetY1, d.m_fOffsetZ1);
    coord_trans(p, WorkUcsOf(tower), 1);
    return p;
}

bool Near(const f3dPoint& a, const f3dPoint& b)
{
    return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
}

CLsPart* OtherBoltAt(CTower& tower, const CLsPart& bolt)
{
    for (CLsPart& other : tower.Ls)
        if (&other != &bolt && Near(other.basePos, bolt.basePos) && Near(other.workNorm, bolt.workNorm))
            return &other;
    return nullptr;
}

// The reference of an angle by the permission rule; false with the message when the user has none.
bool ReferenceOnAngle(IPartEditorHost& host, CJgPart& jg, CLsPart* bolt, int flag)
{
    uint16_t place = LS_REF_MID;
    if (host.IsClientMode() && !host.HasPermission(jg.permission)) {
        if (host.HasPermission(jg.startPermission)) {
            place = LS_REF_START;
        } else if (host.HasPermission(jg.endPermission)) {
            place = LS_REF_END;
        } else {
            ShowMessage("没有相应的权限！");
            return false;
        }
    }
    if (jg.classFlags & JG_CLASS_GROUP) {
        CGroupJgPart& group = static_cast<CGroupJgPart&>(jg);
        if (place == LS_REF_START)
            group.AppendStartLsRef(bolt, flag, 0, 0, 1);
        else if (place == LS_REF_END)
            group.AppendEndLsRef(bolt, flag, 0, 0, 1);
        else
            group.AppendMidLsRef(bolt, flag, 0, 0, 1);
        return true;
    }
    CLsRef ref = bolt->GetLsRef(flag);
    if (place == LS_REF_START)
        jg.AppendStartLsRef(ref, 1);
    else if (place == LS_REF_END)
        jg.AppendEndLsRef(ref, 1);
    else
        jg.AppendMidLsRef(ref, 1);
    return true;
}

// A bolt pasted onto a combined angle takes its normal from the angle's leg it stands square to;
// one square to neither leg keeps its normal as typed in. The copy of a plate's bolt brings no
// normal design of its own, and one without a datum is a fault the data check names.
void NormalOnTheAngle(CLsPart& bolt, const CJgPart& jg)
{
    CDesignVector& norm = bolt.EditNormDesign();
    norm = CDesignVector();
    norm.vector = bolt.workNorm;
    for (int leg = 0; leg < 2; ++leg) {
        const double along = (leg == 0 ? jg.normX : jg.normY) * bolt.workNorm;
        if (std::fabs(along) > 0.999) {
            norm.hDatumPart = static_cast<int32_t>(jg.handle);
            norm.norm_wing = leg;
            norm.direction = along < 0 ? 1 : 0;
            return;
        }
    }
    norm.bManual = 1;
}

const char* const kBrokenBufferText = "剪贴板中的特征数据不完整,粘贴中止!";

} // namespace

void OnCopyFeature(IPartEditorHost& host, CTower& tower)
{
    if (!host.InPartEditor())
        return;
    CMemBuffer& buf = tower.m_exchangeBuffer;
    buf.ClearBuffer();
    // Every vertex of a plate's drawing names the plate: each part is taken once, at its first
    // selected entity.
    std::vector<uint32_t> ids;
    for (uint32_t id : host.SelectedIds())
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    std::vector<CLsPart*> bolts;
    for (uint32_t id : ids)
        if (CLsPart* bolt = tower.Ls.FromHandle(id))
            bolts.push_back(bolt);
    // An angle's corners name the angle: its holes are taken with it, each once.
    for (uint32_t id : ids) {
        CJgPart* jg = tower.Jg.FromHandle(id);
        if (!jg)
            continue;
        for (const CLsRef& ref : *jg->lsRefList) {
            if (!ref.pLs)
                throw CPtrException();
            if (std::find(bolts.begin(), bolts.end(), ref.pLs) == bolts.end())
                bolts.push_back(ref.pLs);
        }
    }
    std::vector<CPlankPart*> planks;
    for (uint32_t id : ids) {
        CPlankPart* plank = tower.Plank.FromHandle(id);
        if (!plank)
            continue;
        // A plate's bolts travel inside its record.
        for (const CLsRef& ref : *plank->lsRefList) {
            if (!ref.pLs)
                throw CPtrException();
            bolts.erase(std::remove(bolts.begin(), bolts.end(), ref.pLs), bolts.end());
        }
        planks.push_back(plank);
    }
    buf.WriteInteger(static_cast<int32_t>(bolts.size()));
    for (CLsPart* bolt : bolts)
        bolt->ToBuffer(buf);
    buf.WriteInteger(static_cast<int32_t>(planks.size()));
    for (CPlankPart* plank : planks)
        plank->ToBuffer(buf);
}

void OnPasteFeature(IPartEditorHost& host, CTower& tower)
{
    CPart* part = EditPartOf(tower);
    CMemBuffer& buf = tower.m_exchangeBuffer;
    if (!host.InPartEditor() || !part || buf.GetLength() <= 3)
        return;
    buf.SeekToBegin();
    int32_t n = 0;
    if (!buf.ReadInteger(&n))
        return;
    CPlankPart* plank = part->partType == PART_TYPE_PLATE ? static_cast<CPlankPart*>(part) : nullptr;
    CJgPart* jg = nullptr;
    if (part->partType == PART_TYPE_ROD && !(static_cast<CRodPart&>(*part).classFlags & JG_CLASS_BENT))
        jg = static_cast<CJgPart*>(part);
    CModifyPartPosDlg& offset = PasteOffsetDlg();
    if (n > 0) {
        bool referencing = true;
        if (plank) {
            referencing = AskYesNo("是对已有螺栓的再引用(Y)还是新生成螺栓体(N)?");
        }
        const int flag = AskYesNo(referencing ? "要生成统计螺栓(Y)还是螺栓孔(N)?" : "生成统计螺栓(Y)还是螺栓孔(N)?") ? 1 : 0;
        if (!referencing && RunDialog(offset) != IDOK)
            return;
        for (int32_t i = 0; i < n; ++i) {
            if (referencing) {
                CLsPart record;
                if (!record.FromBuffer(buf)) {
                    ShowMessage(kBrokenBufferText);
                    return;
                }
                CLsPart* bolt = tower.Ls.FromHandle(record.handle);
                if (!bolt)
                    continue;
                if (plank)
                    plank->AppendLsRef(bolt->GetLsRef(flag), 1);
                else if (jg)
                    ReferenceOnAngle(host, *jg, bolt, flag);
                tower.SetModified();
                continue;
            }
            CLsPart* bolt = tower.Ls.Add(true);
            const uint32_t own = bolt->handle;
            if (!bolt->FromBuffer(buf)) {
                tower.Ls.DeleteByHandle(own);
                ShowMessage(kBrokenBufferText);
                return;
            }
            bolt->handle = own;
            bolt->refCount = 0;
            bolt->EditPosDesign().posStyle = 0;
            // Shifted first, then compared: the bolt the record came from never moves.
            f3dPoint pos;
            plank->GetLsSpreadPos(bolt, pos);
            pos = ShiftInWork(tower, pos, offset);
            coord_trans(pos, plank->ucs, 1);
            bolt->basePos = pos;
            if (CLsPart* existing = OtherBoltAt(tower, *bolt)) {
                tower.Ls.DeleteByHandle(own);
                bolt = existing;
            }
            // The plate keeps the bolt it already has of that size at that place: a new bolt
            // there would stand in no part at all.
            const CLsRef* kept = plank->AppendLsRef(bolt->GetLsRef(flag), 1);
            if (bolt->handle == own && (!kept || kept->pLs != bolt))
                tower.Ls.DeleteByHandle(own);
            tower.SetModified();
        }
    }
    int32_t m = 0;
    if (buf.GetRemnantSize() >= 4 && buf.ReadInteger(&m) && m > 0 && jg && (jg->classFlags & JG_CLASS_GROUP)) {
        if (RunDialog(offset) != IDOK)
            return;
        for (int32_t i = 0; i < m; ++i) {
            CPlankPart* copy = jg->AppendAttachPlank();
            if (!copy)
                break;
            if (!copy->FromBuffer(buf)) {
                jg->DeleteAttachPlank(copy->handle);
                ShowMessage(kBrokenBufferText);
                break;
            }
            // The plate belongs to the angle's segment and legs, as it does once the model is
            // read again.
            copy->segNo = jg->segNo;
            copy->cfgWord = jg->cfgWord;
            f3dPoint origin = copy->ucs.origin;
            coord_trans(origin, tower.m_partEditorAcs, 1);
            origin = ShiftInWork(tower, origin, offset);
            coord_trans(origin, tower.m_partEditorAcs, 0);
            copy->ucs.origin = origin;
            for (CLsRef& ref : *copy->lsRefList) {
                if (!ref.pLs)
                    throw CPtrException();
                f3dPoint p = ref.pLs->basePos;
                coord_trans(p, tower.m_partEditorAcs, 1);
                p = ShiftInWork(tower, p, offset);
                coord_trans(p, tower.m_partEditorAcs, 0);
                ref.pLs->basePos = p;
                ref.pLs->EditPosDesign().posStyle = 0;
                NormalOnTheAngle(*ref.pLs, *jg);
                if (host.IsClientMode() && !host.HasPermission(jg->permission)) {
                    ShowMessage("没有相应的权限！");
                    continue;
                }
                static_cast<CGroupJgPart*>(jg)->AppendMidLsRef(ref.pLs, ref.rayNo, 0, 0, 1);
            }
            MarkPlankModified(tower, *copy);
        }
    }
    host.SetDocModified();
    RedrawEditPart(host, tower);
}
