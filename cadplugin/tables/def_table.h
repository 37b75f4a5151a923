// Table templates: DefTable lets the user click into the cells of a drawn table and define what
// each shows: fixed captions as multi-line texts or hole symbols, cells filled in later as POINT
// entities carrying the cell form of "TOWER_XREC".
#pragma once

#include "cadhost/sdk/cad_objects.h"
#include "dialogs/dialog_behaviour.h"
#include "geometry/entities/scope.h"

#include <cstdint>

// The cell dialog "设定基单元格".
class CTableCellDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CTableCellDlg";
    CTableCellDlgRecord() : CDialogRecord(kDialogName) {}
    int32_t ItemCode = 0; // the content code; 1001 to 1004: the hole symbols of M12, M16, M20 and M24
    int32_t ContentIndex = 0; // position in the content list (process-card content names)
    int32_t DataType = 0; // 0 标题文本, 1 实时文本, 2 实时数据, 3 草图区域
    double WidthFactor = 0.65;
    double TextHigh = 3.0;
    CString Content;
    int32_t Align = 4; // 0 top left .. 8 bottom right, row by row
};

class CTableCellDlg : public CDialogBehaviour {
public:
    using Record = CTableCellDlgRecord;
    explicit CTableCellDlg(Record& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;
    // The content list, the item of the record's code chosen (an unknown code keeps the index),
    // the controls filled and enabled by the data type.
    void OnInitDialog(IDialogControls& controls) override;
    // A content chosen: its name becomes the display text. A data type chosen: the enabling.
    void OnControl(IDialogControls& controls, const std::string& name, ControlEvent event) override;
    // The code of the chosen content is stored.
    bool OnOK(IDialogControls& controls) override;

    void SelectContentByCode();
    void SetContentCodeFromIndex();

private:
    // The display text for titles and real-time texts, the content list but for sketch areas.
    void EnableControls(IDialogControls& controls);
    Record& m_r;
};

// One cell definition in memory.
struct TEMPLATE_CELL_RECORD {
    int32_t dataType = 0;
    int32_t itemCode = 0;
    char text[264] = {};
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    double textHeight = 0.0;
    double widthFactor = 0.0;
};

// Where a text of alignment index 0 .. 8 stands in a box, and its attachment (index + 1); any
// other index counts as 4 (the centre).
f3dPoint CellAlignPoint(const SCOPE_STRU& box, int align, int* attachment = nullptr);

// Writes data type, item code, text height and width factor into items 1 to 4 of the point's
// cell form; nothing when the point carries none.
void UpdatePointXrecCell(cad::Handle point, const TEMPLATE_CELL_RECORD& cell);
// Defines or edits the cell inside the box.
void DefineTableCell(const SCOPE_STRU& box);
// Command.
void DefTable();
