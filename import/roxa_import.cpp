// The Roxa import command: file dialog, a whole read into a scratch model, the save question, conversion.
#include "import/roxa_import.h"
#include "import/roxa_model.h"

#include "model/base/client_mode.h"
#include "model/document/vekdoc.h"
#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file_dialog.h"
#include "platform/ui.h"

#include <optional>
#include <string>

namespace {

// Reads the chosen file whole into the scratch model; false after the refusal, naming the file,
// was shown.
bool ReadWhole(const std::filesystem::path& path, CRoxaModel& scratch)
{
    CString reason;
    try {
        CArchive ar(CArchive::load, path);
        switch (ReadRoxaArchive(ar, scratch)) {
        case RoxaReadResult::badSignature:
            reason = "非预期的文件格式，文件打开失败!";
            break;
        case RoxaReadResult::tooNew:
            reason = "此文件版本号太高,不能读取此文件";
            break;
        case RoxaReadResult::ok:
            return true;
        }
    } catch (...) {
        reason = CurrentExceptionText();
    }
    const std::string name = path.string();
    ShowMessage(reason.Find(name.c_str()) >= 0 ? reason : FormatText("文件%s不能导入:\n%s", name, reason));
    return false;
}

} // namespace

void ImportRoxaData(CVekDoc& doc)
{
    if (IsClientMode()) {
        ShowMessage("协同模式下不能导入Roxa数据,请在单机模式下导入后再上传!", MB_OK | MB_ICONWARNING);
        return;
    }
    CFileDialogRecord dlg(true, "Roxa文件(*.roxa)|*.roxa|所有文件(*.*)|*.*||", "roxa", "Roxa");
    const std::optional<std::filesystem::path> path = ChooseFile(dlg);
    if (!path)
        return;
    CRoxaModel scratch;
    if (!ReadWhole(*path, scratch))
        return;
    // The conversion replaces the tower: a modified model is offered for saving first.
    if (!doc.SaveModified())
        return;
    CTower* tower = doc.GetTower();
    if (!tower)
        return;
    CRoxaModel& model = GetRoxaModel();
    model.Empty();
    model.Swap(scratch);
    if (model.m_bHasGaugeTable)
        JgZhunJuTbl = model.m_gaugeTable;

    CImportReport report;
    RunShowingErrors([&] { ConvertRoxaModel(*tower, model, report); });
    report.Show("Roxa数据中有以下记录不完整,已跳过:");
    doc.SetModifiedFlag(true);
    doc.UpdateAllViews(nullptr);
}
