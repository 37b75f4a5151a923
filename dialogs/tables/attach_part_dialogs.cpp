// Rules of the supplementary parts table and the welded assembly table.
#include "dialogs/tables/attach_part_dialogs.h"

#include "model/base/bitword.h"
#include "model/base/client_mode.h"
#include "model/parts/joint/supplementpart.h"
#include "model/tower/tower.h"
#include "model/parts/joint/weldpart.h"
#include "platform/codepage.h"

#include <cstdlib>
#include <cstring>

namespace {

// Moves supplementary parts and welded assemblies between the tower's lists, dialog records and
// the text rows of two tables. A table's Init copies the list into rows that keep a handle, and
// later edits and deletions find the model object again by that handle. Add and edit run a record
// dialog and write to the model only after IDOK. A deletion asks for the permission first, then
// removes the object and its row together. Row indexes and m_rows must therefore stay in step with
// what the caller displays.
constexpr const char* kNoDeleteRightText = "没有相应的删除权限！";

// Needs a terminating zero within the field, which StoreFieldText guarantees for the fields it
// writes.
CString FieldText(const char* field) { return CString(field, static_cast<int>(std::strlen(field))); }

// In client mode only the owner may delete; standalone anybody.
bool MayDelete(uint32_t permission) { return !IsClientMode() || HasPermission(permission); }

// Counterpart of FillRecord. It reads the letter m_cMaterial and the word m_dwLegWord, not the
// combo index or the leg text, so those two must be current before the call. The handle and the
// permission of the part are not touched.
void FillPart(CSupplementPart& part, const CAttachPartDlg& dlg)
{
    StoreFieldText(part.sPartNo, kPartNoWidth, dlg.m_sPartNo);
    part.cMaterial = dlg.m_cMaterial == 'S' ? 'S' : 'H';
    StoreFieldText(part.sizeText, 16, dlg.m_sSize);
    // The part takes the values typed, not their shorter texts in the list.
    part.length = dlg.m_fLength;
    part.count = dlg.m_nCount;
    part.cfgWord = dlg.m_dwLegWord;
    part.iSeg = dlg.m_iSeg;
    part.piece_weight = dlg.m_fUnitWeight;
    part.part_kind = dlg.m_iKind;
    // The remark goes through a zeroed local buffer so that it is converted and cut to the notes
    // width before SetNotes receives it.
    char notes[kNotesRoom] = {};
    StoreFieldText(notes, kNotesWidth, dlg.m_sRemark);
    part.SetNotes(notes);
}

// Leaves m_iMaterial and m_sLegNoText as they were. Call Init afterwards when the record is going
// to a dialog; RecordTexts does not read those two.
void FillRecord(CAttachPartDlg& dlg, const CSupplementPart& part)
{
    dlg.m_sPartNo = FieldText(part.sPartNo);
    dlg.m_cMaterial = part.cMaterial == 'S' ? 'S' : 'H';
    dlg.m_sSize = FieldText(part.sizeText);
    dlg.m_fLength = part.length;
    dlg.m_nCount = part.count;
    dlg.m_dwLegWord = part.cfgWord;
    dlg.m_iSeg = part.iSeg;
    dlg.m_fUnitWeight = part.piece_weight;
    dlg.m_iKind = part.part_kind;
    dlg.m_sRemark = FieldText(part.Notes());
}

void FillWeldPart(CWeldPart& part, const CWeldPartDlg& dlg)
{
    StoreFieldText(part.assemblyNo, 16, dlg.m_sNumber);
    StoreFieldText(part.assemblyName, 16, dlg.m_sName);
    // Emptied first because the dialog's items are the complete new list; without this an edit
    // would append them to the old ones.
    part.itemList.Empty();
    for (const WELD_SUB_PART& sub : dlg.m_items) {
        CWeldPartItem* item = part.itemList.append();
        std::memset(item->partNo, 0, sizeof item->partNo);
        StoreFieldText(item->partNo, kPartNoWidth, sub.partNo);
        item->count = sub.count;
    }
}

} // namespace

// Both room and width must be at least 1, since one is subtracted from each as an unsigned number.
// For a width of 16 the limit is 15 bytes, so of eight two-byte characters seven are kept, 14
// bytes. Conversion comes before the clearing, so a text that throws leaves the field unchanged.
void StoreFieldText(char* field, size_t room, size_t width, const CString& text)
{
    std::string cut = CutToCp936Bytes(text.View(), width - 1);
    // Clearing the whole room removes the tail of a longer earlier text and supplies the
    // terminating zero.
    std::memset(field, 0, room);
    // The second limit protects the field when width is larger than room: the last byte stays
    // zero.
    std::memcpy(field, cut.data(), std::min(cut.size(), room - 1));
}

// Run this again whenever m_cMaterial or m_dwLegWord has been set directly, otherwise the dialog
// shows the old index and leg text. ReadMaterial is the way back for the material.
void CAttachPartDlg::Init()
{
    m_iMaterial = m_cMaterial == 'S' ? 0 : 1;
    m_sLegNoText = BitWordToNoText(m_dwLegWord);
}

void CAttachPartDlg::SetLegWord(uint32_t word)
{
    m_dwLegWord = word;
    m_sLegNoText = BitWordToNoText(word);
}

CAttachPartDlg& NewAttachPartDialog()
{
    // One record for the whole process, built at the first call, so values carry over between
    // openings of the table and between towers.
    static CAttachPartDlg dialog;
    return dialog;
}

const char* CAttachPartTblDlg::ColumnTitle(int column)
{
    static const char* const titles[kColumns] = { "编号", "材质", "规格", "长度", "数量", "本体号", "分段号", "单重",
        "类型", "备注" };
    // A column outside 0 to 9 gives an empty title.
    return column >= 0 && column < kColumns ? titles[column] : "";
}

void CAttachPartTblDlg::RecordTexts(const CAttachPartDlg& dlg, CString (&texts)[kColumns])
{
    texts[0] = dlg.m_sPartNo;
    texts[1] = dlg.m_cMaterial == 'S' ? "Q235" : "Q345";
    texts[2] = dlg.m_sSize;
    texts[3] = FormatText("%.1f", dlg.m_fLength);
    texts[4] = FormatText("%d", dlg.m_nCount);
    // Shows the word itself, not the leg numbers: legs 1 and 3 give bits 0 and 2, so the text is
    // 5. With bit 31 set the cast makes the number negative.
    texts[5] = FormatText("%d", static_cast<int32_t>(dlg.m_dwLegWord));
    texts[6] = FormatText("%d", dlg.m_iSeg);
    texts[7] = FormatText("%f", dlg.m_fUnitWeight);
    texts[8] = FormatText("%d", dlg.m_iKind);
    texts[9] = dlg.m_sRemark;
    // Starts at 1, so the part number in column 0 keeps its leading and trailing spaces.
    for (int i = 1; i < kColumns; ++i)
        texts[i].Trim();
}

void CAttachPartTblDlg::PartTexts(const CSupplementPart& part, CString (&texts)[kColumns])
{
    CAttachPartDlg dlg;
    FillRecord(dlg, part);
    RecordTexts(dlg, texts);
}

void CAttachPartTblDlg::Init(CTower& tower)
{
    m_sCaption = "添加附加构件";
    m_rows.clear();
    // GetNext takes no position, the list keeps it; do not start another walk of the same list
    // inside this loop.
    for (CSupplementPart* part = tower.SupplementPart.GetFirst(); part; part = tower.SupplementPart.GetNext()) {
        Row row;
        row.handle = part->handle;
        PartTexts(*part, row.texts);
        m_rows.push_back(row);
    }
}

// Nothing is added to the tower until the dialog ends with OK; on Cancel the result is -1 and the
// rows are unchanged.
int CAttachPartTblDlg::NewRecord(CTower& tower)
{
    CAttachPartDlg& dlg = NewAttachPartDialog();
    dlg.Init();
    if (RunDialog(dlg) != IDOK)
        return -1;
    CSupplementPart* part = tower.SupplementPart.Add(true);
    tower.SetModified();
    FillPart(*part, dlg);
    Row row;
    row.handle = part->handle;
    // The row is built from the record, while the next Init builds it from the stored part.
    RecordTexts(dlg, row.texts);
    m_rows.push_back(row);
    return static_cast<int>(m_rows.size()) - 1;
}

bool CAttachPartTblDlg::EditRecord(CTower& tower, int index)
{
    // Also covers -1, an index for no selected row.
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return false;
    // This reference is used after the dialog closes, so m_rows must not grow or shrink while the
    // dialog runs.
    Row& row = m_rows[static_cast<size_t>(index)];
    CSupplementPart* part = tower.SupplementPart.FromHandle(row.handle);
    CAttachPartDlg dlg;
    // If the handle no longer finds a part, the record keeps its constructor defaults (Q235, leg
    // 1), and OK then changes only the row's texts.
    if (part)
        FillRecord(dlg, *part);
    // Needed after FillRecord to derive the material index and the leg text from the loaded
    // values.
    dlg.Init();
    if (RunDialog(dlg) != IDOK)
        return false;
    RecordTexts(dlg, row.texts);
    if (part)
        FillPart(*part, dlg);
    return true;
}

bool CAttachPartTblDlg::DeleteRecord(CTower& tower, int index)
{
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return false;
    // Copied out because the row is erased below.
    const uint32_t handle = m_rows[static_cast<size_t>(index)].handle;
    // A row whose part is already gone skips the permission check and is simply removed.
    if (CSupplementPart* part = tower.SupplementPart.FromHandle(handle)) {
        if (!MayDelete(part->permission)) {
            ShowMessage(kNoDeleteRightText);
            return false;
        }
        tower.SetModified();
        tower.SupplementPart.DeleteByHandle(handle);
    }
    m_rows.erase(m_rows.begin() + index);
    // An index of -1 clears the remark, which belonged to a row that may no longer exist.
    SelectRow(-1);
    return true;
}

void CAttachPartTblDlg::SelectRow(int row)
{
    m_sRemark = row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(row)].texts[9]
                                                                   : CString();
}

// Unlike the parts table, an invalid row leaves the edits as they are.
void CWeldPartDlg::SelectRow(int row)
{
    if (row < 0 || row >= static_cast<int>(m_items.size()))
        return;
    m_sSubPartNo = m_items[static_cast<size_t>(row)].partNo;
    m_nSubCount = m_items[static_cast<size_t>(row)].count;
}

bool CWeldPartDlg::AddSubPart()
{
    if (m_sSubPartNo.IsEmpty() || m_nSubCount <= 0) {
        ShowMessage("子构件信息不正确,请检查改正后再添加子构件!");
        return false;
    }
    // Duplicates are not looked for: adding the same number twice gives two rows.
    m_items.push_back({ m_sSubPartNo, m_nSubCount });
    return true;
}

bool CWeldPartDlg::ModifySubPart(int row)
{
    if (row < 0 || row >= static_cast<int>(m_items.size()))
        return false;
    m_items[static_cast<size_t>(row)] = { m_sSubPartNo, m_nSubCount };
    return true;
}

void CWeldPartTableDlg::Init(CTower& tower)
{
    m_rows.clear();
    for (CWeldPart* part = tower.WeldPart.GetFirst(); part; part = tower.WeldPart.GetNext())
        m_rows.push_back({ part->handle, FieldText(part->assemblyNo), FieldText(part->assemblyName) });
}

// An unknown handle gives an empty list.
std::vector<WELD_SUB_PART> CWeldPartTableDlg::SubParts(CTower& tower, uint32_t handle)
{
    std::vector<WELD_SUB_PART> items;
    if (CWeldPart* part = tower.WeldPart.FromHandle(handle))
        for (CWeldPartItem* item = part->itemList.GetFirst(); item; item = part->itemList.GetNext())
            items.push_back({ FieldText(item->partNo), item->count });
    return items;
}

int CWeldPartTableDlg::AddAssembly(CTower& tower)
{
    CWeldPartDlg dlg;
    if (RunDialog(dlg) != IDOK)
        return -1;
    CWeldPart* part = tower.WeldPart.Add(true);
    tower.SetModified();
    FillWeldPart(*part, dlg);
    // Read back from the stored part, so the row shows the texts as cut to the 16-byte fields.
    m_rows.push_back({ part->handle, FieldText(part->assemblyNo), FieldText(part->assemblyName) });
    return static_cast<int>(m_rows.size()) - 1;
}

bool CWeldPartTableDlg::EditAssembly(CTower& tower, int index)
{
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return false;
    Row& row = m_rows[static_cast<size_t>(index)];
    CWeldPartDlg dlg;
    dlg.m_sNumber = row.number;
    dlg.m_sName = row.name;
    // The dialog works on a copy, so Cancel leaves the assembly's own list alone.
    dlg.m_items = SubParts(tower, row.handle);
    if (RunDialog(dlg) != IDOK)
        return false;
    CWeldPart* part = tower.WeldPart.FromHandle(row.handle);
    if (part) {
        FillWeldPart(*part, dlg);
        row.number = FieldText(part->assemblyNo);
        row.name = FieldText(part->assemblyName);
    } else {
        // With no part behind the handle only the row takes the new texts, and the sub-part list
        // is dropped with the dialog.
        row.number = dlg.m_sNumber;
        row.name = dlg.m_sName;
    }
    return true;
}

bool CWeldPartTableDlg::DeleteAssembly(CTower& tower, int index)
{
    if (index < 0 || index >= static_cast<int>(m_rows.size()))
        return false;
    const uint32_t handle = m_rows[static_cast<size_t>(index)].handle;
    // As in DeleteRecord, a refusal returns before the row is erased, while a row without its part
    // goes without a check.
    if (CWeldPart* part = tower.WeldPart.FromHandle(handle)) {
        if (!MayDelete(part->permission)) {
            ShowMessage(kNoDeleteRightText);
            return false;
        }
        tower.SetModified();
        tower.WeldPart.DeleteByHandle(handle);
    }
    m_rows.erase(m_rows.begin() + index);
    return true;
}
