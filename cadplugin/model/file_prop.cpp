// FileProp: the tower properties of the imported model, edited in memory.
#include "cadplugin/session/plugin_session.h"
#include "cadplugin/model/file_prop_dlg.h"
#include "cadplugin/model/import_vek.h"
#include "platform/codepage.h"
#include "model/tower/tower.h"

#include <cstring>

namespace {

// The texts are 50-byte fields of the model file: 49 bytes and the terminator.
constexpr int kTextBytes = 49;

// Clears the whole field first, so no tail of a longer old text stays behind the new one. The copy
// stops at room - 1 bytes, which keeps a zero at the end: a 50-byte field takes at most 49. room
// must be at least 1, since room - 1 would wrap round at 0.
void CopyText(char* field, size_t room, const CString& text)
{
    const std::string cut = CutToCp936Bytes(text.View(), kTextBytes);
    std::memset(field, 0, room);
    std::memcpy(field, cut.data(), std::min(cut.size(), room - 1));
}

} // namespace

void CDrawTowerPropDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sVersion", m_r.m_sVersion);
    DDX_Text(dx, "m_nJgNum", m_r.m_nJgNum);
    DDX_Text(dx, "m_nNodeNum", m_r.m_nNodeNum);
    DDX_Text(dx, "m_nModuleNum", m_r.m_nModuleNum);
    DDX_Text(dx, "m_nLegNum", m_r.m_nLegNum);
    DDX_Text(dx, "m_sPrjName", m_r.m_sPrjName);
    // The limit is the one CopyText cuts to, so a text that passes here is stored whole.
    DDV_MaxBytes(dx, "m_sPrjName", m_r.m_sPrjName, kTextBytes);
    DDX_Text(dx, "m_sTaType", m_r.m_sTaType);
    DDV_MaxBytes(dx, "m_sTaType", m_r.m_sTaType, kTextBytes);
    DDX_Text(dx, "m_nTaNum", m_r.m_nTaNum);
    DDX_Text(dx, "m_sTaAlias", m_r.m_sTaAlias);
    DDV_MaxBytes(dx, "m_sTaAlias", m_r.m_sTaAlias, kTextBytes);
    DDX_Text(dx, "m_sTaStampNo", m_r.m_sTaStampNo);
    DDV_MaxBytes(dx, "m_sTaStampNo", m_r.m_sTaStampNo, kTextBytes);
    DDX_Text(dx, "m_sTabulator", m_r.m_sTabulator);
    DDV_MaxBytes(dx, "m_sTabulator", m_r.m_sTabulator, kTextBytes);
}

void CDrawTowerPropDlg::OnInitDialog(IDialogControls& controls)
{
    // FileProp fills these counts from the model and copies none of them back.
    for (const char* name : { "m_nJgNum", "m_nNodeNum", "m_nModuleNum", "m_nLegNum" })
        controls.SetReadOnly(name, true);
    UpdateData(controls, false);
}

void FileProp()
{
    CPluginResourceScope resources;
    CTower& tower = PluginTower();
    CDrawTowerPropDlgRecord dialog;
    if (IsModelFileOpen())
        dialog.m_sVersion = tower.m_sVersion;
    dialog.m_nJgNum = tower.Jg.GetNodeNum();
    dialog.m_nNodeNum = tower.Node.GetNodeNum();
    dialog.m_nModuleNum = tower.CalUsedLegWord();
    // Not counted here: the value left by the last model body that was read without an error.
    dialog.m_nLegNum = TowerStoredLegCount();
    dialog.m_sPrjName = tower.m_sPrjName;
    dialog.m_sTaType = tower.m_sTaType;
    dialog.m_sTaAlias = tower.m_sTaAlias;
    dialog.m_sTaStampNo = tower.m_sTaStampNo;
    dialog.m_nTaNum = tower.m_nTaNum;
    // Kept outside the tower, so an import that replaces the model leaves it as it was typed.
    dialog.m_sTabulator = TowerTabulator();
    // Up to here only the record was filled, so any result other than IDOK leaves the tower's
    // properties unchanged.
    if (RunDialog(dialog) != IDOK)
        return;
    // sizeof gives the room only while these fields are arrays; for a pointer it would give the
    // pointer's size.
    CopyText(tower.m_sPrjName, sizeof tower.m_sPrjName, dialog.m_sPrjName);
    CopyText(tower.m_sTaType, sizeof tower.m_sTaType, dialog.m_sTaType);
    CopyText(tower.m_sTaAlias, sizeof tower.m_sTaAlias, dialog.m_sTaAlias);
    CopyText(tower.m_sTaStampNo, sizeof tower.m_sTaStampNo, dialog.m_sTaStampNo);
    tower.m_nTaNum = dialog.m_nTaNum;
    TowerTabulator() = dialog.m_sTabulator;
}
