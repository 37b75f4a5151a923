// Output of a plate's part drawing as entities of the working drawing: the plate-detail options
// and their dialog, the hole circle, and the whole drawing in its grid cell, with a title line
// (standard style), a note block (customer style) or, in the card form, a process card.
#pragma once

#include <optional>

#include "cadhost/sdk/cad_editor.h"
#include "dialogs/dialog_behaviour.h"
#include "geometry/entities/circle.h"

#include <cstdint>
#include <string>

struct CPlankPart;

// What the standard title of a plate names, and whether its corners are marked.
struct PLANK_MAP_OPT_STRU {
    int32_t bPrjName = 0;
    int32_t bPrjCode = 0;
    int32_t bTaType = 0;
    int32_t bPartNo = 0;
    int32_t bMaterial = 0;
    int32_t bThick = 0;
    int32_t bGuige = 0;
    int32_t bUnitWeight = 0;
    int32_t bSumWeight = 0;
    int32_t bVertex = 1; // a "VERTEX" block at every corner
};

// The dialog "板大样图明细输出": ten check boxes, all checked at first.
class CPlankMapOptDlgRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CPlankMapOptDlg";
    CPlankMapOptDlgRecord() : CDialogRecord(kDialogName) {}
    int32_t PrjName = 1;
    int32_t PrjCode = 1;
    int32_t TaType = 1;
    int32_t PartNo = 1;
    int32_t Material = 1;
    int32_t Thick = 1;
    int32_t Guige = 1;
    int32_t UnitWeight = 1;
    int32_t SumWeight = 1;
    int32_t Vertex = 1;
};

class CPlankMapOptDlg : public CDialogBehaviour {
public:
    using Record = CPlankMapOptDlgRecord;
    explicit CPlankMapOptDlg(Record& record) : m_r(record) {}
    void DoDataExchange(CDataExchange& dx) override;

private:
    Record& m_r;
};

// The plug-in's one options dialog, which keeps its boxes from one command to the next.
CPlankMapOptDlgRecord& PlankMapOptDialog();
void ResetPlankMapOptDialog();
// Shows the dialog and copies its ten boxes; nothing when it is cancelled, and the command that
// asked ends without drawing.
std::optional<PLANK_MAP_OPT_STRU> PlankMapOptionsFromDialog();

// A hole: its circle and a small cross through its centre on the current layer.
cad::Handle NewPartMapCircle(cad::Handle record, const f3dCircle& hole);

// The plate's part drawing in grid cell index (-1 or 0: at the origin). A plate that cannot be
// built draws nothing but its title; errors of the record (a bolt reference without its bolt, a
// damaged three-face plate) throw.
void DrawPlankPartMap(CPlankPart* plate, int index, int pieceCount, const PLANK_MAP_OPT_STRU* options);
