// The key point dialogs: the point of an angle at a node, and its behaviour on named controls.
#include "dialogs/tools/key_point_dlg.h"

#include "model/base/clipboard_files.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/node/node.h"

namespace {

// Computes a key point of an angle at a node and shows it through named controls. A change of
// either combo reads the choices into the record, recomputes the point there and writes it out
// again. The pair dialog shares these item lists but computes nothing. The item order must match
// the KEY_POINT_ and KEY_OFFSET_ values, because the combo index is used directly as the kind or
// mode.
const std::vector<CString> kKindItems = { "楞点", "X肢心线点", "Y肢心线点" };
const std::vector<CString> kOffsetItems = { "投影", "平推" };

} // namespace

f3dPoint JgKeyPoint(const CJgPart* jg, const CNode* node, int32_t kind, int32_t offsetMode)
{
    if (!jg || !node)
        return f3dPoint(0, 0, 0);
    const f3dPoint up(0, 0, 1);
    const bool flat = offsetMode == KEY_OFFSET_FLAT_PUSH;
    switch (kind) {
    case KEY_POINT_WING_X:
        return flat ? jg->GetDatumPosWingXByFlatPush(node, up) : jg->GetDatumPosWingX(node);
    case KEY_POINT_WING_Y:
        return flat ? jg->GetDatumPosWingYByFlatPush(node, up) : jg->GetDatumPosWingY(node);
    // A kind outside the enum is treated like KEY_POINT_BER.
    default:
        return flat ? jg->GetDatumPosBerByFlatPush(node, up) : jg->GetDatumPosBer(node);
    }
}

bool CKeyPointDlg::CalKeyPoint()
{
    if (!m_pJg || !m_pNode)
        return false;
    f3dPoint p = JgKeyPoint(m_pJg, m_pNode, m_iKeyPointType, m_iOffsetType);
    m_fPosX = p.x;
    m_fPosY = p.y;
    m_fPosZ = p.z;
    return true;
}

void CKeyPointDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, "m_iKeyPointType", m_r.m_iKeyPointType);
    DDX_CBIndex(dx, "m_iOffsetType", m_r.m_iOffsetType);
    DDX_Text(dx, "m_fPosX", m_r.m_fPosX, "%.2f");
    DDX_Text(dx, "m_fPosY", m_r.m_fPosY, "%.2f");
    DDX_Text(dx, "m_fPosZ", m_r.m_fPosZ, "%.2f");
}

void CKeyPointDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_iKeyPointType", kKindItems);
    c.SetItems("m_iOffsetType", kOffsetItems);
    // Must come before the UpdateData below, which shows the coordinates computed here.
    m_r.CalKeyPoint();
    UpdateData(c, false);
}

void CKeyPointDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    if (name == "m_iKeyPointType" || name == "m_iOffsetType") {
        // CalKeyPoint takes kind and mode from the record, so the new indices have to be read
        // first. This read also takes the coordinates back from their two-decimal texts; with an
        // angle and a node set, CalKeyPoint replaces them with unrounded ones.
        if (!UpdateData(c, true))
            return;
        m_r.CalKeyPoint();
        UpdateData(c, false);
    } else if (name == "btnCopy") {
        WriteClipPoint(f3dPoint(m_r.m_fPosX, m_r.m_fPosY, m_r.m_fPosZ));
    }
}

void CKeyPointPairDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, "m_iKeyPointType1", m_r.m_iKeyPointType1);
    DDX_CBIndex(dx, "m_iOffsetType1", m_r.m_iOffsetType1);
    DDX_CBIndex(dx, "m_iKeyPointType2", m_r.m_iKeyPointType2);
    DDX_CBIndex(dx, "m_iOffsetType2", m_r.m_iOffsetType2);
}

void CKeyPointPairDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    // The lists are filled before the exchange, since an index can only select an item that
    // exists.
    for (const char* kind : { "m_iKeyPointType1", "m_iKeyPointType2" })
        c.SetItems(kind, kKindItems);
    for (const char* offset : { "m_iOffsetType1", "m_iOffsetType2" })
        c.SetItems(offset, kOffsetItems);
    UpdateData(c, false);
}
