// "连接属性" on its named controls.
#include "dialogs/props/link_prop_dlg.h"

#include "dialogs/tools/cfgno_dlg.h"
#include "geometry/algorithms/quessel.h"
#include "model/base/bitword.h"
#include "model/base/clipboard_files.h"
#include "model/parts/plate/plankpart.h"

#include <string>

// Only type 0 looks at the face count: 3 or more gives the three-face text, exactly 2 the two-face
// text, and anything else the single-face text. An unknown type yields an error text and not null,
// so the result can be assigned to a string directly.
const char* PlankLinkTypeText(int designType, int faceCount)
{
    switch (designType) {
    case 0: return faceCount >= 3 ? "普通三面连接板" : faceCount == 2 ? "普通双面连接板" : "普通单面连接板";
    case 1: return "带短角钢的交叉板";
    case 2: return "不带短角钢的交叉板";
    case 3: return "只有一根短角钢";
    case 4: return "双基准角钢的共享板";
    case 5: return "折叠板";
    case 6: return "单螺栓连接设计";
    case 7: return "交叉线螺栓连接设计";
    default: return "连接板类型出错";
    }
}

void CLinkPropDlgBehaviour::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "m_sPartNo", m_r.m_sPartNo);
    DDV_MaxBytes(dx, "m_sPartNo", m_r.m_sPartNo, 8);
    DDX_Check(dx, "m_bShowHoles", m_r.m_bShowHoles);
    DDX_CBIndex(dx, "m_iMaterial", m_r.m_iMaterial);
    DDX_Text(dx, "m_nThick", m_r.m_nThick);
    DDX_Text(dx, "m_nSegNo", m_r.m_nSegNo);
    DDX_Text(dx, "m_sLinkType", m_r.m_sLinkType);
    DDX_Text(dx, "m_sHandle", m_r.m_sHandle);
    DDX_Text(dx, "m_sNode", m_r.m_sNode);
    DDX_Text(dx, "m_sNotes", m_r.m_sNotes);
    DDV_MaxBytes(dx, "m_sNotes", m_r.m_sNotes, 49);
    DDX_Text(dx, "m_sCfgNo", m_r.m_sCfgNo);
    DDX_Text(dx, "m_nStatMatCoef", m_r.m_nStatMatCoef);
    DDX_Point(dx, "m_datumNorm", m_r.m_datumNorm);
    // Control names count from 1 and the array from 0: the row m_huoQuNorm1 shows element 0, the
    // normal of the plate's second face.
    DDX_Point(dx, "m_huoQuNorm1", m_r.m_huoQuNorm[0]);
    DDX_Point(dx, "m_huoQuNorm2", m_r.m_huoQuNorm[1]);
}

// The fields taken from the plate are set before UpdateData(c, false), which would otherwise show
// their old content. Without a plate the record is shown as it came.
void CLinkPropDlgBehaviour::OnInitDialog(IDialogControls& c)
{
    c.SetItems("m_iMaterial", { "0.Q235", "1.Q345" });
    if (CPlankPart* plate = m_r.m_pPlank) {
        m_r.m_sHandle.Format("0X%X", plate->handle);
        m_r.m_sLinkType = PlankLinkTypeText(plate->designType, plate->faceCount);
        m_r.m_sCfgNo = BitWordToNoText(plate->cfgWord);
        m_r.m_datumNorm = plate->ucs.axis_z;
        // Bend normals are read only for faces the plate has; the first face is described by the
        // work normal.
        if (plate->faceCount >= 2)
            m_r.m_huoQuNorm[0] = plate->Bends().huoQuNorm[0];
        if (plate->faceCount >= 3)
            m_r.m_huoQuNorm[1] = plate->Bends().huoQuNorm[1];
        // Face 2 belongs to row 1 and face 3 to row 2. With a faceCount of 2, row 1 is enabled and
        // row 2 disabled.
        for (int face = 2; face <= 3; ++face) {
            const bool on = plate->faceCount >= face;
            const std::string row = "m_huoQuNorm" + std::to_string(face - 1);
            for (const char* axis : { "X", "Y", "Z" })
                c.Enable((row + axis).c_str(), on);
            c.Enable(("btnCopyNorm" + std::to_string(face - 1)).c_str(), on);
            c.Enable(("btnPasteNorm" + std::to_string(face - 1)).c_str(), on);
        }
    }
    UpdateData(c, false);
}

void CLinkPropDlgBehaviour::OnControl(IDialogControls& c, const std::string& name, ControlEvent)
{
    CPlankPart* plate = m_r.m_pPlank;
    // Rows: 0 the work normal, 1 and 2 the bend faces.
    auto rowOf = [&](const char* prefix) { return name.rfind(prefix, 0) == 0 ? name.back() - '0' : -1; };
    // Returned by reference so that pasting can write through it. The row must be 0 to 2, as row 2
    // already reaches m_huoQuNorm[1].
    auto normOf = [&](int row) -> f3dPoint& { return row == 0 ? m_r.m_datumNorm : m_r.m_huoQuNorm[row - 1]; };
    // The row is the last character of the name: "btnCopyNorm2" gives '2' - '0' = 2. A name
    // without the prefix gives -1 and falls through to the next test.
    if (int row = rowOf("btnCopyNorm"); row >= 0 && row <= 2) {
        if (UpdateData(c, true))
            WriteClipPoint(normOf(row));
    } else if (int prow = rowOf("btnPasteNorm"); prow >= 0 && prow <= 2) {
        f3dPoint p;
        // The controls are read before one normal is replaced, so the refresh afterwards keeps
        // what was typed in the other fields.
        if (UpdateData(c, true) && ReadClipPoint(p)) {
            normOf(prow) = p;
            UpdateData(c, false);
        }
    } else if (int lrow = rowOf("btnCopyPlane"); lrow >= 0 && lrow <= 2) {
        if (!plate || !UpdateData(c, true))
            return;
        if (lrow == 0) {
            // The normal comes from the record, so a value typed but not yet confirmed with OK is
            // the one copied.
            WriteClipPlane(plate->ucs.origin, m_r.m_datumNorm);
        } else if (plate->faceCount >= lrow + 1) {
            // The bend line is held in the plate's own coordinates. Its midpoint is taken there,
            // (50,20,0) for a line from (0,0,0) to (100,40,0), and then moved to world
            // coordinates, which the clipboard plane needs to match its origin in row 0.
            f3dPoint mid = (plate->Bends().huoQuLine[lrow - 1].startPt + plate->Bends().huoQuLine[lrow - 1].endPt) * 0.5;
            coord_trans(mid, plate->ucs, 1);
            WriteClipPlane(mid, m_r.m_huoQuNorm[lrow - 1]);
        }
    } else if (name == "btnCfgNo" && plate) {
        // Stored at once; Cancel keeps it.
        if (EditNumberMask(plate->cfgWord)) {
            m_r.m_sCfgNo = BitWordToNoText(plate->cfgWord);
            // Only this control is written, so unread edits in the other fields survive.
            c.SetText("m_sCfgNo", m_r.m_sCfgNo);
        }
    } else if (name == "btnSendToEditor") {
        // If OnOK refuses the input, the dialog stays open and the flag stays unset. Otherwise the
        // flag is set before closing, so the caller finds it together with IDOK.
        if (OnOK(c)) {
            m_r.m_bSendToEditor = 1;
            c.EndDialog(IDOK);
        }
    }
}
