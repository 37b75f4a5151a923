// The node plate design dialogs on their named controls.
#include "dialogs/plate/plate_design_dlgs.h"

#include "model/base/clipboard_files.h"
#include "model/parts/node/node.h"

namespace {

// DDX_CBIndex stores the position in the list, so index 0 must stay Q235 and 1 Q345. Reordering
// either list changes the meaning of the indexes in the records; a new entry belongs at the end.
const std::vector<CString> kMaterials = { "Q235", "Q345" };
const std::vector<CString> kProfileStyles = { "定制外形", "包络外形" };

} // namespace

void CNodePlateTypeDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Radio(dx, "m_iPlateType", m_r.m_iPlateType);
}

// ---- "连接板设计" --------------------------------------------------------------------------------

void CDesPlankDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Check(dx, "m_bHuoQuByCtrlPt", m_r.m_bHuoQuByCtrlPt);
    DDX_CBIndex(dx, "m_iMaterial", m_r.m_iMaterial);
    DDX_CBIndex(dx, "m_iRayJointStyle", m_r.m_iRayJointStyle);
    DDX_Text(dx, "m_nHuoQuGap1", m_r.m_nHuoQuGap1);
    DDX_Text(dx, "m_nHuoQuGap2", m_r.m_nHuoQuGap2);
    DDX_Text(dx, "m_nOffsetZhunLine1", m_r.m_nOffsetZhunLine1);
    DDX_Text(dx, "m_nOffsetZhunLine2", m_r.m_nOffsetZhunLine2);
    DDX_Text(dx, "m_sPartNo", m_r.m_sPartNo);
    // Tests the value the DDX_Text line above has just transferred, so it must stay behind it. The
    // limit counts bytes, not characters, so Chinese characters use it up sooner than plain
    // letters.
    DDV_MaxBytes(dx, "m_sPartNo", m_r.m_sPartNo, 8);
    DDX_Text(dx, "m_nThick", m_r.m_nThick);
    DDX_Check(dx, "m_bUsePlank", m_r.m_bUsePlank);
    DDX_Text(dx, "m_nVertexGap", m_r.m_nVertexGap);
    DDX_Text(dx, "m_fNormOffset", m_r.m_fNormOffset);
    DDX_CBIndex(dx, "m_iProfileStyle", m_r.m_iProfileStyle);
    DDX_Point(dx, "m_datumNorm", m_r.m_datumNorm);
}

// The bend and junction controls by the face count and the junction mode in the record.
void CDesPlankDlgBehaviour::EnableByFaceCount(IDialogControls& c)
{
    // Mode 2 is "2.偏移准线", the mode that uses the offset edits. With two faces it opens
    // m_nOffsetZhunLine1 alone, with three faces m_nOffsetZhunLine2 as well.
    const bool offsets = m_r.m_iRayJointStyle == 2;
    const bool ctrlPt = m_r.m_bEnableCtrlPt != 0;
    if (m_r.m_nFaceCount <= 1) {
        // Changes the record, not the control: the combo shows 0 only after the caller's next
        // UpdateData(c, false).
        m_r.m_iRayJointStyle = 0;
        for (const char* name : { "m_iRayJointStyle", "m_nHuoQuGap1", "m_nHuoQuGap2", "m_nOffsetZhunLine1",
                 "m_nOffsetZhunLine2", "m_bHuoQuByCtrlPt" })
            c.Enable(name, false);
    } else if (m_r.m_nFaceCount == 2) {
        // Two faces use the first gap and the first offset; the second of each waits for a third
        // face, in the branch below.
        c.Enable("m_iRayJointStyle", true);
        c.Enable("m_nHuoQuGap1", true);
        c.Enable("m_bHuoQuByCtrlPt", ctrlPt);
        c.Enable("m_nHuoQuGap2", false);
        c.Enable("m_nOffsetZhunLine1", offsets);
        c.Enable("m_nOffsetZhunLine2", false);
    } else {
        c.Enable("m_iRayJointStyle", true);
        c.Enable("m_nHuoQuGap1", true);
        c.Enable("m_nHuoQuGap2", true);
        c.Enable("m_bHuoQuByCtrlPt", ctrlPt);
        c.Enable("m_nOffsetZhunLine1", offsets);
        c.Enable("m_nOffsetZhunLine2", offsets);
    }
}

void CDesPlankDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // The lists go in before UpdateData(c, false), because an index can be selected only in a
    // combo that already has its items.
    c.SetItems("m_iMaterial", kMaterials);
    c.SetItems("m_iRayJointStyle", { "0.预定准线", "1.火曲线", "2.偏移准线" });
    c.SetItems("m_iProfileStyle", kProfileStyles);
    c.Enable("m_iProfileStyle", m_r.m_nFaceCount != 3 && m_r.m_bUsePlank);
    c.Enable("m_fNormOffset", m_r.m_nFaceCount <= 2);
    c.Enable("m_nThick", m_r.m_bUsePlank != 0);
    c.Enable("m_sPartNo", m_r.m_bUsePlank != 0);
    // Must run before the transfer: with one face it resets the junction mode in the record, and
    // UpdateData then shows that 0.
    EnableByFaceCount(c);
    UpdateData(c, false);
}

void CDesPlankDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if (name == "m_iRayJointStyle" && event == ControlEvent::Selected) {
        // Brings the new selection into the record, on which the enabling below depends. If the
        // transfer fails, the enabled states stay as they were.
        if (!UpdateData(c, true))
            return;
        const int mode = m_r.m_iRayJointStyle;
        c.Enable("m_fNormOffset", (m_r.m_nFaceCount == 2 && mode == 0) || mode == 2);
        // Three faces accept mode 0 alone. Picking 1 or 2 shows the message, puts 0 back in the
        // record and displays it; the other edits survive because they were read above.
        if (m_r.m_nFaceCount == 3 && mode != 0) {
            ShowMessage("三面板不支持此种交接方式,类型回滚!");
            m_r.m_iRayJointStyle = 0;
            UpdateData(c, false);
        }
        // The mode is 0 by now, picked or rolled back, so both offsets are off while both gaps
        // stay open.
        if (m_r.m_nFaceCount == 3) {
            c.Enable("m_nHuoQuGap1", true);
            c.Enable("m_nHuoQuGap2", true);
            c.Enable("m_bHuoQuByCtrlPt", m_r.m_bEnableCtrlPt != 0);
            c.Enable("m_nOffsetZhunLine1", false);
            c.Enable("m_nOffsetZhunLine2", false);
        } else {
            EnableByFaceCount(c);
            // With one face EnableByFaceCount has just reset the mode in the record, so a second
            // transfer is needed to show it: picking 2 falls back to 0 without a message.
            if (m_r.m_nFaceCount <= 1)
                UpdateData(c, false);
        }
    } else if (name == "m_bUsePlank" && event == ControlEvent::Clicked) {
        // The record must hold the new tick before it is tested; it still has the previous state
        // until this transfer.
        if (!UpdateData(c, true))
            return;
        const bool on = m_r.m_bUsePlank != 0;
        c.Enable("m_nThick", on);
        c.Enable("m_sPartNo", on);
        c.Enable("m_iProfileStyle", on && m_r.m_nFaceCount == 1);
    } else if (name == "btnPasteNorm" && event == ControlEvent::Clicked) {
        f3dPoint norm;
        // The clipboard is tried first, so without a usable point neither record nor controls
        // change. Then the controls are read before norm is stored: read later, they would
        // overwrite the pasted normal, and not read at all, the closing transfer would replace
        // unsaved typing with old values.
        if (ReadClipPoint(norm)) {
            if (!UpdateData(c, true))
                return;
            m_r.m_datumNorm = norm;
            UpdateData(c, false);
        }
    }
}

// ---- "交叉板设计", "特殊板设计", "定义折叠板底平面" ------------------------------------------------

void CDesCrossLjbDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_nThick", m_r.m_nThick);
    DDX_CBIndex(dx, "m_iMaterial", m_r.m_iMaterial);
    DDX_Text(dx, "m_nVertexGap", m_r.m_nVertexGap);
    DDX_Text(dx, "m_sPartNo", m_r.m_sPartNo);
    DDX_CBIndex(dx, "m_iProfileStyle", m_r.m_iProfileStyle);
}

// Nothing here depends on another control, so filling the combos and showing the record is enough
// and no OnControl is needed.
void CDesCrossLjbDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_iMaterial", kMaterials);
    c.SetItems("m_iProfileStyle", kProfileStyles);
    UpdateData(c, false);
}

void CDesSpecialPlankDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sPartNo", m_r.m_sPartNo);
    DDV_MaxBytes(dx, "m_sPartNo", m_r.m_sPartNo, 8);
    DDX_Text(dx, "m_nThick", m_r.m_nThick);
    DDX_CBIndex(dx, "m_iMaterial", m_r.m_iMaterial);
}

void CDesSpecialPlankDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // Its own list with numbered texts, in the same order as kMaterials, so m_iMaterial means the
    // same in this record as in the others.
    c.SetItems("m_iMaterial", { "0.Q235", "1.Q345" });
    UpdateData(c, false);
}

void CFoldPlankBaseDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Point(dx, "m_basePt", m_r.m_basePt);
    DDX_Point(dx, "m_norm", m_r.m_norm);
}

void CFoldPlankBaseDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    UpdateData(c, false);
    // The caption is not part of DoDataExchange and has to be set by hand; taking it from the
    // record lets the caller retitle the dialog.
    c.SetCaption(m_r.m_sCaption);
}

// ---- "连接板对称信息" ---------------------------------------------------------------------------

void CPlankMirInfoDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Check(dx, "m_bMirSide", m_r.m_bMirSide);
    DDX_Check(dx, "m_bMirZ", m_r.m_bMirZ);
    DDX_Check(dx, "m_bMirX", m_r.m_bMirX);
    DDX_Check(dx, "m_bMirY", m_r.m_bMirY);
}

void CPlankMirInfoDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // Pairs each box with its permission and the address of its value, so the loop can clear the
    // record through the pointer.
    const struct {
        const char* name;
        int32_t enable;
        int32_t* value;
    } boxes[] = {
        { "m_bMirSide", m_r.m_bEnableSide, &m_r.m_bMirSide },
        { "m_bMirZ", m_r.m_bEnableZ, &m_r.m_bMirZ },
        { "m_bMirX", m_r.m_bEnableX, &m_r.m_bMirX },
        { "m_bMirY", m_r.m_bEnableY, &m_r.m_bMirY },
    };
    for (const auto& box : boxes) {
        c.Enable(box.name, box.enable != 0);
        // A box the user cannot reach must not carry a tick left by the caller. With m_bEnableSide
        // 0 and m_bMirSide 1, the value becomes 0 before the transfer and the box appears
        // unticked.
        if (!box.enable)
            *box.value = 0;
    }
    UpdateData(c, false);
}

// ---- "合并连接板" -------------------------------------------------------------------------------

CString PlankSlotHandleText(const CNodeLinkRec* rec, int slot)
{
    // The slot comes straight from a combo index, which is -1 when nothing is selected, so the
    // range is tested before plankHandle is indexed.
    if (!rec || slot < 0 || slot > 2)
        return "0X0";
    CString text;
    // Upper-case hex without padding: handle 0x1a2b gives "0X1A2B". An empty slot holding 0 reads
    // "0X0", the same as no record.
    text.Format("0X%X", rec->plankHandle[slot]);
    return text;
}

void CMergePlankDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, "m_iDatumFace", m_r.m_iDatumFace);
    DDX_CBIndex(dx, "m_iAddFace", m_r.m_iAddFace);
}

void CMergePlankDlgBehaviour::ShowHandles(IDialogControls& c)
{
    // These two texts are derived and are not in DoDataExchange, so this has to be called again
    // whenever a face index or record changes.
    c.SetText("m_sDatumHandle", PlankSlotHandleText(m_r.m_pDatumRec, m_r.m_iDatumFace));
    c.SetText("m_sAddHandle", PlankSlotHandleText(m_r.m_pAddRec, m_r.m_iAddFace));
}

void CMergePlankDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    const std::vector<CString> faces = { "正面", "侧面", "展开面" };
    c.SetItems("m_iDatumFace", faces);
    c.SetItems("m_iAddFace", faces);
    // The indexes are shown first, then the handles that belong to them.
    UpdateData(c, false);
    ShowHandles(c);
}

void CMergePlankDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent event)
{
    if ((name == "m_iDatumFace" || name == "m_iAddFace") && event == ControlEvent::Selected) {
        // One transfer reads both combos, so the two handle texts are refreshed together whichever
        // combo was used. On failure the old texts stay.
        if (!UpdateData(c, true))
            return;
        UpdateData(c, false);
        ShowHandles(c);
    }
}
