// CVekDoc commands: File New with the tower-body dialogs, tower properties, Pemra import, File Save, the save question.
#include "model/document/vekdoc.h"

#include "model/tower/body_gen.h"
#include "model/base/client_mode.h"
#include "model/tower/tower.h"
#include "model/document/vekdoc_import.h"
#include "model/tower/scratch_tower.h"
#include "platform/file_dialog.h"
#include "platform/ui.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <tuple>
#include <vector>

namespace {

// Copies a dialog text into a tower field: at most 49 characters that fit the field's 50 bytes of
// code page 936 with their terminator.
template <size_t N> void StoreTowerText(char (&field)[N], const CString& text)
{
    StoreTextField(field, N, text.View(), CTowerPropDlg::kMaxTextLength, kTowerTextWidth);
}

template <size_t N> CString TowerText(const char (&field)[N])
{
    return CString(field, static_cast<int>(strnlen(field, N)));
}

} // namespace

bool CTowerBodyMainJgDlg::AddRow(double z, double frontOpening, double sideOpening)
{
    if (m_nRowCount >= kMaxRows) {
        ShowMessage("程序只能处理100个以内的数据");
        return false;
    }
    if (m_nRowCount < 0)
        m_nRowCount = 0;
    m_rows[m_nRowCount++] = TOWER_BODY_ROW {z, frontOpening, sideOpening};
    return true;
}

void CVekDoc::OnFileNew()
{
    CTowerBodyInputDlg input;
    if (RunDialog(input) != IDOK)
        return;
    // The new model replaces the current one: a modified model is offered for saving first, and
    // Cancel keeps it.
    if (!SaveModified())
        return;
    if (!OnNewDocument())
        return;
    CTower* tower = GetTower();
    if (!tower)
        return;
    bool generated = false;
    RunShowingErrors([&] {
        if (input.m_iInputMethod == CTowerBodyInputDlg::kManualWizard) {
            CTowerBodyMainJgDlg wizard;
            if (RunDialog(wizard) != IDOK)
                return;
            const int count = std::clamp(wizard.m_nRowCount, 0, CTowerBodyMainJgDlg::kMaxRows);
            std::vector<TOWER_SEG_OPENING> rows(count);
            for (int i = 0; i < count; ++i)
                rows[i] = TOWER_SEG_OPENING {wizard.m_rows[i].frontOpening, wizard.m_rows[i].sideOpening,
                                             wizard.m_rows[i].z};
            generated = true;
            tower->GenBodyBySegments(rows.data(), count);
        } else {
            CNewTowerDlg dlg;
            if (RunDialog(dlg) != IDOK)
                return;
            generated = true;
            if (dlg.m_iBodyType == CNewTowerDlg::kSlopeBody)
                tower->GenSlopeBody(dlg.m_fTopOpening, dlg.m_fBottomOpening, dlg.m_fSlopeWidth, dlg.m_fSlopeHeight,
                                    dlg.m_fBodyHeight);
            else
                tower->GenStraightBody(dlg.m_fTopOpening, dlg.m_fBottomOpening, dlg.m_fBodyHeight);
        }
    });
    // A generation that stopped part way (a refused handle) leaves what it made in the model.
    if (generated) {
        SetModifiedFlag(true);
        UpdateAllViews(nullptr);
    }
}

void CVekDoc::OnTowerProperty()
{
    CTower* tower = GetTower();
    if (!tower)
        return;
    CTowerPropDlg dlg;
    dlg.m_sVersion = CString(tower->m_sVersion, static_cast<int>(strnlen(tower->m_sVersion, sizeof(tower->m_sVersion))));
    dlg.m_nJgNum = tower->Jg.GetNodeNum();
    dlg.m_nNodeNum = tower->Node.GetNodeNum();
    {
        // The count is shown, not stored: looking at the properties leaves the model as it was.
        const auto usedLegWord = tower->m_dwUsedLegWord;
        dlg.m_nLegNum = tower->CalUsedLegWord();
        tower->m_dwUsedLegWord = usedLegWord;
    }
    dlg.m_sPrjName = TowerText(tower->m_sPrjName);
    dlg.m_sTaType = TowerText(tower->m_sTaType);
    dlg.m_nTaNum = tower->m_nTaNum;
    dlg.m_sTaAlias = TowerText(tower->m_sTaAlias);
    dlg.m_sTaStampNo = TowerText(tower->m_sTaStampNo);
    if (RunDialog(dlg) != IDOK)
        return;
    // The texts are stored fields of the model file: a change is a change of the model.
    const auto stored = [tower] {
        return std::make_tuple(TowerText(tower->m_sPrjName), TowerText(tower->m_sTaType), tower->m_nTaNum,
                               TowerText(tower->m_sTaAlias), TowerText(tower->m_sTaStampNo));
    };
    const auto before = stored();
    StoreTowerText(tower->m_sPrjName, dlg.m_sPrjName);
    StoreTowerText(tower->m_sTaType, dlg.m_sTaType);
    tower->m_nTaNum = dlg.m_nTaNum;
    StoreTowerText(tower->m_sTaAlias, dlg.m_sTaAlias);
    StoreTowerText(tower->m_sTaStampNo, dlg.m_sTaStampNo);
    if (stored() != before)
        SetModifiedFlag(true);
}

void CVekDoc::OnImportPemraData()
{
    CFileDialogRecord dlg(true, "角钢节点数据文件(*.dat)|*.dat|所有文件(*.*)|*.*||", "dat", "JgNode");
    std::optional<std::filesystem::path> path = ChooseFile(dlg);
    if (!path)
        return;
    // The import replaces the model: a modified model is offered for saving first.
    if (!SaveModified())
        return;
    CTower* tower = GetTower();
    if (!tower)
        return;
    IDocView* firstView = GetViews().empty() ? nullptr : GetViews().front();
    // The tower is built in a tower of its own, set up as File New sets up the model's. Only a
    // whole import replaces the model: a damaged file leaves the model, its title and its
    // modified mark as they were.
    std::optional<CScratchTower> scratch;
    int ok = 0;
    try {
        scratch.emplace();
        CTower& built = scratch->Tower();
        built.Empty();
        built.Init();
        built.m_fMaxJgLength = tower->m_fMaxJgLength;
        ok = RunPemraImport(&built, *path, firstView);
    } catch (...) {
        ok = 0; // the import reports any failure as one message
    }
    if (!ok) {
        scratch.reset();
        ShowMessage("铁塔导入失败!");
        // What the import drew of its own tower leaves the display.
        UpdateAllViews(nullptr);
        return;
    }
    {
        CCurrentTowerSwitch previous(scratch->Previous());
        DeleteContents();
    }
    tower->SwapModel(scratch->Tower());
    scratch.reset();
    // The imported tower is a new model: it has no file yet, and bears the name of its data.
    m_strPathName.clear();
    m_fileOnDisk = FileStamp();
    SetTitle(CString(path->stem().string()));
    SetModifiedFlag(true);
    UpdateAllViews(nullptr);
}

void CVekDoc::OnFileSave()
{
    if (!IsClientMode()) {
        DoFileSave();
        return;
    }
    // A failed upload keeps the flag: the changes are still only here.
    if (SaveToServer())
        SetModifiedFlag(false);
}

bool CVekDoc::SaveModified()
{
    if (!IsClientMode())
        return CDocument::SaveModified();
    if (!IsModified())
        return true;
    switch (ShowMessage("是否将修改后的数据存储到服务器？", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        if (SaveToServer()) {
            SetModifiedFlag(false);
            return true;
        }
        // The server did not take the changes: they go into a file, or the document stays open
        // and modified rather than dropping them.
        if (ShowMessage("修改未能存储到服务器，仍在本机。是否另存为文件？", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return false;
        return DoSave({}, false);
    case IDNO:
        return true;
    default:
        return false;
    }
}
