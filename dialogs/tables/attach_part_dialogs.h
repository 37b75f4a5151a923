// Records and rules of the supplementary parts table and the welded assembly table, which change
// the tower's lists at once, record by record.
#pragma once

#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>
#include <vector>

class CTower;
struct CSupplementPart;
struct CWeldPart;

// Stores a text in a fixed field of the model: at most width - 1 code page 936 bytes, cut between
// characters. A text that has no code page 936 form throws.
void StoreFieldText(char* field, size_t room, size_t width, const CString& text);
template <size_t N> void StoreFieldText(char (&field)[N], size_t width, const CString& text)
{
    StoreFieldText(field, N, width, text);
}

// "附加构件" (dialog 219): one supplementary part.
class CAttachPartDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CAttachPartDlg";
    static constexpr int kMaxRemarkBytes = 49;
    static constexpr int kMaxNumberBytes = 15;
    CAttachPartDlg() : CDialogRecord(kDialogName) { Init(); }

    char m_cMaterial = 'S';   // 'S' Q235, 'H' Q345
    uint32_t m_dwLegWord = 1; // bit n - 1 for leg n
    CString m_sRemark;        // "备注:"
    CString m_sSize;          // "规格:"
    double m_fLength = 0;     // "长度:"
    CString m_sPartNo;        // "编号:"
    int32_t m_nCount = 0;     // "数量:"
    double m_fUnitWeight = 0; // "单重:"
    int32_t m_iSeg = 0;       // "分段号:" 0 to 100
    int32_t m_iMaterial = 0;  // "材质:" 0 "0.Q235", 1 "1.Q345"
    int32_t m_iKind = 0;      // "类型:" 0 "0.角钢", 1 "1.钢板", 2 "2.其它"
    CString m_sLegNoText;     // read-only, beside "配材号"

    // Opening: the material index from the letter and the leg text from the word.
    void Init();
    // The material-number dialog ended with OK.
    void SetLegWord(uint32_t word);
    // After the framework's OK: the letter from the material index.
    void ReadMaterial() { m_cMaterial = m_iMaterial == 0 ? 'S' : 'H'; }
};

// The long-lived record of the table's "新建记录" (its last values are the next defaults).
CAttachPartDlg& NewAttachPartDialog();

// "附加构件表" (dialog 161): the tower's supplementary parts, one row each.
class CAttachPartTblDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CAttachPartTblDlg";
    static constexpr int kColumns = 10;
    CAttachPartTblDlg() : CDialogRecord(kDialogName) {}

    struct Row {
        uint32_t handle = 0;
        CString texts[kColumns];
    };
    CTower* m_pTower = nullptr; // set by the opener
    CString m_sCaption = "添加附加构件";
    CString m_sRemark; // read-only: column 9 of the first selected row
    std::vector<Row> m_rows;

    static const char* ColumnTitle(int column);
    // The ten texts of a record, and of a part.
    static void RecordTexts(const CAttachPartDlg& dlg, CString (&texts)[kColumns]);
    static void PartTexts(const CSupplementPart& part, CString (&texts)[kColumns]);
    // Opening: one row per supplementary part, in list order.
    void Init(CTower& tower);
    // "新建记录": runs the long-lived record dialog; on OK a new part and its row. Returns the row.
    int NewRecord(CTower& tower);
    // "修改记录", a double click or F3: the row's part through a fresh record dialog; true on OK.
    bool EditRecord(CTower& tower, int row);
    // The Delete key: the row's part deleted. In client mode a part the user may not delete stays,
    // its row too, and "没有相应的删除权限！" is shown. True when the row went.
    bool DeleteRecord(CTower& tower, int row);
    // The selection changed: the remark of the row (-1 none).
    void SelectRow(int row);
};

struct WELD_SUB_PART {
    CString partNo;
    int32_t count = 0;
};

// "焊接组合件" (dialog 349): one welded assembly.
class CWeldPartDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CWeldPartDlg";
    static constexpr int kMaxTextBytes = 15;
    CWeldPartDlg() : CDialogRecord(kDialogName) {}

    std::vector<WELD_SUB_PART> m_items; // the sub-part rows
    CString m_sSubPartNo;    // "件号:"
    int32_t m_nSubCount = 0; // "件数:"
    CString m_sName;         // "组合件名称："
    CString m_sNumber;       // "组合件总编号："

    // A row selected: the edits show it.
    void SelectRow(int row);
    // "添加子构件": refused with its message for an empty number or a count below 1.
    bool AddSubPart();
    // "修改子构件": the selected row takes the edits, unchecked.
    bool ModifySubPart(int row);
};

// "焊接件组合表" (dialog 348): the tower's welded assemblies and the sub-parts of the selected one.
class CWeldPartTableDlg : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CWeldPartTableDlg";
    CWeldPartTableDlg() : CDialogRecord(kDialogName) {}
    CTower* m_pTower = nullptr; // set by the opener

    struct Row {
        uint32_t handle = 0;
        CString number;
        CString name;
    };
    std::vector<Row> m_rows;

    void Init(CTower& tower);
    // The sub-parts of a row's assembly.
    static std::vector<WELD_SUB_PART> SubParts(CTower& tower, uint32_t handle);
    // "添加焊接组合件": a fresh assembly dialog; on OK a new assembly and its row.
    int AddAssembly(CTower& tower);
    // A double click or F3: the assembly through a fresh dialog; true on OK.
    bool EditAssembly(CTower& tower, int row);
    // The Delete key, as for supplementary parts.
    bool DeleteAssembly(CTower& tower, int row);
};
