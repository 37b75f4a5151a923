// The numbering commands of the drawing menu: the rule dialog, clearing the numbers and the run.
#include "output/numbering/part_no.h"

#include "dialogs/tower/tower_dialogs.h"
#include "model/tower/tower.h"
#include "output/numbering/seg_no.h"
#include "platform/file_dialog.h"
#include "platform/ui.h"

namespace {

// IDYES alone counts as consent, so each caller returns early on any other result.
bool AskVek(const char* question)
{
    return ShowMessageCaptioned(question, "Vek", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Runs after the numbers are already in the model: declining, choosing no file or a failed write
// loses only the record of the run.
void SaveProcess(const std::vector<PART_NO_RECORD>& records)
{
    if (!AskVek("是否将编号过程保存下来，以便再次编号使用？"))
        return;
    CFileDialogRecord dlg(false, kPartNoFileFilter, "no");
    OfferBesideModel(dlg);
    std::optional<std::filesystem::path> path = ChooseFile(dlg);
    if (!path)
        return;
    std::string error;
    if (!WritePartNoFile(*path, records, &error))
        ShowMessage(FormatText("编号过程文件%s写入失败:%s", path->string(), error), MB_OK | MB_ICONWARNING);
}

// Why numbering does not run: which parts have no segment number and what to do about them.
CString SegmentRefusal(const std::vector<CString>& lacking)
{
    CString text("没有通过构件段号检查,不能进行构件编号");
    // An empty list means the check failed without finding a part, for example because its report
    // could not be created, so there is nothing to name.
    if (lacking.empty())
        return text;
    // The heading gives the full count but the names stop at 20: with 23 parts it says 23, lists
    // 20 and ends with "等".
    constexpr size_t kNamed = 20;
    text.AppendFormat("!\n以下%d个构件没有分段号(小于1):", static_cast<int>(lacking.size()));
    for (size_t i = 0; i < lacking.size() && i < kNamed; ++i)
        text.AppendFormat(i ? ",%s" : "%s", lacking[i].GetString());
    if (lacking.size() > kNamed)
        text += "等";
    text += "\n请选中这些构件,用\"指定构件分段号\"为它们指定分段号后再进行构件编号";
    return text;
}

} // namespace

bool OnPartNoRule(CSysPara& settings)
{
    CPartNoRuleDlg dlg;
    // The dialog edits copies, and the settings are written back only after IDOK, so a cancelled
    // dialog leaves them as they were.
    for (int i = 0; i < 4; ++i)
        dlg.m_rules[i] = { settings.partNoRule[i].enabled, settings.partNoRule[i].type, settings.partNoRule[i].order };
    dlg.m_bAnglesFirst = settings.partNoOption;
    if (RunDialog(dlg) != IDOK)
        return false;
    for (int i = 0; i < 4; ++i)
        settings.partNoRule[i] = { dlg.m_rules[i].used, dlg.m_rules[i].type, dlg.m_rules[i].order };
    settings.partNoOption = dlg.m_bAnglesFirst;
    return true;
}

bool OnClearPartNo(CTower& tower)
{
    if (!AskVek("真的要清空所有构件编号吗?"))
        return false;
    ClearAllPartNo(tower);
    tower.SetModified();
    ShowMessageCaptioned("所有构件编号已清空!", "Vek");
    return true;
}

bool OnCodePartNo(CTower& tower, const CSysPara& settings, const CheckContext& context)
{
    if (!AskVek("真的要进行构件编号吗?"))
        return false;
    // Receives the largest segment number met, not a count: segments 1, 2 and 7 give 7, and the
    // run makes seven passes, some of them without parts.
    int32_t segCount = 0;
    std::vector<CString> lacking;
    if (!CheckPartSegI(tower, context, &segCount, &lacking)) {
        ShowMessage(SegmentRefusal(lacking));
        return false;
    }
    tower.m_nSegNum = static_cast<uint16_t>(segCount);
    tower.SyncLegWordFromNodes();
    tower.RelinkHandleRefs();
    if (tower.Jg.GetNodeNum() == 0 && tower.Plank.GetNodeNum() == 0 && tower.HuoQuJg.GetNodeNum() == 0)
        return false;

    PART_NO_RUN run;
    try {
        run = CodePartNo(tower, settings.partNoRule, settings.partNoOption != 0, segCount,
                         [](const CString& stage) { ShowMessageWindow(stage); });
    } catch (...) {
        ShowMessageWindow(CString());
        throw;
    }
    // Nonzero names the segment that needed more than 999 new numbers. The old numbers are
    // restored by then, so the tower is not marked as modified.
    if (run.overflowSeg) {
        ShowMessageWindow(CString());
        ShowMessage(FormatText("第%d段超过999个的构件数上限,编号失败!", run.overflowSeg), MB_OK | MB_ICONWARNING);
        return false;
    }
    ShowMessage("塔材编号完毕");
    ShowMessageWindow(CString());
    tower.SetModified();
    if (!run.removedPlates.empty()) {
        CString text = FormatText("以下%d块钢板的基准节点已不存在,已从模型中删除:", static_cast<int>(run.removedPlates.size()));
        for (size_t i = 0; i < run.removedPlates.size(); ++i)
            text.AppendFormat(i ? ",0X%X" : "0X%X", run.removedPlates[i]);
        ShowMessage(text, MB_OK | MB_ICONWARNING);
    }
    SaveProcess(run.records);
    return true;
}
