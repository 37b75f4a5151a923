// Drawing an in-memory table as entities of the drawing: grid lines left open across merged
// cells, multi-line texts placed by each cell's alignment, block references, in one undo group;
// optionally placed first by dragging its outline from a corner of the drawing.
#pragma once

#include "cadhost/sdk/cad_objects.h"
#include "cadplugin/tables/format_table.h"
#include "dialogs/dialog_behaviour.h"

// The table-corner dialog "明细表": which corner of the table the placing point is.
class CTblLocateDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CTblLocateDlg";
    CTblLocateDlgRecord() : CDialogRecord(kDialogName) {}
    int32_t LocateStyle = 1; // 0 左上角, 1 右上角, 2 左下角, 3 右下角
};

class CTblLocateDlg : public CDialogBehaviour {
public:
    using Record = CTblLocateDlgRecord;
    explicit CTblLocateDlg(Record& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    Record& m_r;
};

// The multi-line text attachment and flow of a cell's alignment code; attachment 0 for a code
// whose units digit places no text.
int CellTextAttachment(int textAlign);
int CellTextFlow(int textAlign);

// The layer the bills of material and the material summary stand on.
inline constexpr const char* kTableLayer = "DIMTEXT";

// Draws the table into the block record. With position set the user chooses the corner and
// drags the table's outline to its place first (Esc in the dialog draws nothing). The scale
// multiplies the text heights and the text margins.
void DrawTable(cad::Handle record, CFormatTable& table, bool position, double scale);
