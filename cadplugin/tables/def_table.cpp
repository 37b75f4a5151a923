// DefTable: cells of a table template found through the host's boundary command and defined in
// the cell dialog.
#include "cadplugin/tables/def_table.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/session/plugin_session.h"
#include "cadplugin/partmap/process_card.h"
#include "cadplugin/settings/sys_set_para.h"
#include "cadplugin/tables/segment_bom.h"

#include <algorithm>

// Lets the user define table template cells one by one: a picked point becomes a closed boundary,
// the boundary a box, and the box is searched for marks that already belong to the cell. Marks
// found are edited, and an empty cell gets a new one. Title text lives in the drawing as an MTEXT
// or a hole block, while the other data types are a POINT carrying a cell form. The dialog works
// only on its record, which the editing functions fill before it runs and copy back to the drawing
// after OK.
void CTableCellDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_CBIndex(dx, "ContentIndex", m_r.ContentIndex);
    DDX_CBIndex(dx, "DataType", m_r.DataType);
    DDX_Text(dx, "WidthFactor", m_r.WidthFactor);
    DDX_Text(dx, "TextHigh", m_r.TextHigh);
    DDV_MinMaxDouble(dx, "TextHigh", m_r.TextHigh, 0.01, 10000);
    DDX_Text(dx, "Content", m_r.Content);
    DDX_Radio(dx, "Align", m_r.Align);
}

void CTableCellDlg::OnInitDialog(IDialogControls& controls)
{
    std::vector<CString> names;
    for (const CARD_CONTENT_ITEM& item : CardContentItems())
        names.emplace_back(item.name);
    controls.SetItems("ContentIndex", names);
    // This sets only the index in the record, so it and both item lists must be in place before
    // UpdateData below sends the record to the controls.
    SelectContentByCode();
    controls.SetItems("DataType", { "标题文本", "实时文本", "实时数据", "草图区域" });
    controls.SetMaxBytes("Content", 263);
    // Hidden, but still part of DoDataExchange, so the record's width factor keeps passing through
    // the dialog.
    controls.Show("WidthFactor", false);
    UpdateData(controls, false);
    EnableControls(controls);
}

// Decides from the record, not the controls, so a changed DataType must first be fetched with
// UpdateData. Free text belongs to types 0 and 1; type 3 takes no content item.
void CTableCellDlg::EnableControls(IDialogControls& controls)
{
    controls.Enable("Content", m_r.DataType == 0 || m_r.DataType == 1);
    controls.Enable("ContentIndex", m_r.DataType != 3);
}

void CTableCellDlg::OnControl(IDialogControls& controls, const std::string& name, ControlEvent)
{
    if (name == "ContentIndex") {
        UpdateData(controls, true);
        const auto& items = CardContentItems();
        if (m_r.ContentIndex >= 0 && m_r.ContentIndex < int(items.size())) {
            m_r.Content = items[size_t(m_r.ContentIndex)].name;
            controls.SetText("Content", m_r.Content);
        }
    } else if (name == "DataType") {
        UpdateData(controls, true);
        EnableControls(controls);
    }
}

bool CTableCellDlg::OnOK(IDialogControls& controls)
{
    // A failed exchange, such as a text height outside 0.01 to 10000, returns before the item code
    // is touched.
    if (!UpdateData(controls, true))
        return false;
    SetContentCodeFromIndex();
    return true;
}

void CTableCellDlg::SelectContentByCode()
{
    const auto& items = CardContentItems();
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].code == m_r.ItemCode) {
            m_r.ContentIndex = int32_t(i);
            return;
        }
}

// The list index is only a position in CardContentItems; the code is what the drawing stores. With
// no valid selection the earlier code stays.
void CTableCellDlg::SetContentCodeFromIndex()
{
    const auto& items = CardContentItems();
    if (m_r.ContentIndex >= 0 && m_r.ContentIndex < int(items.size()))
        m_r.ItemCode = items[size_t(m_r.ContentIndex)].code;
}

f3dPoint CellAlignPoint(const SCOPE_STRU& box, int align, int* attachment)
{
    // An align outside 0 to 8 falls back to the middle centre.
    if (align < 0 || align > 8)
        align = 4;
    if (attachment)
        *attachment = align + 1;
    const int column = align % 3, row = align / 3;
    const double x = column == 0 ? box.fMinX + 1 : column == 1 ? (box.fMinX + box.fMaxX) / 2 : box.fMaxX - 1;
    const double y = row == 0 ? box.fMaxY - 1 : row == 1 ? (box.fMinY + box.fMaxY) / 2 : box.fMinY + 1;
    return f3dPoint(x, y, 0);
}

// Reads the stored form first and replaces four fields, so the form's remaining fields keep their
// stored values.
void UpdatePointXrecCell(cad::Handle point, const TEMPLATE_CELL_RECORD& cell)
{
    TABLE_TEMPLATE_CELL form;
    if (!GetPointXrecCell(point, form))
        return;
    form.dataType = cell.dataType;
    form.itemCode = cell.itemCode;
    form.textHeight = cell.textHeight;
    form.widthFactor = cell.widthFactor;
    SetPointXrecCell(point, form);
}

namespace {

// The two dialogs keep their last values for the module's life.
CTableCellDlgRecord& EditDialog()
{
    static CTableCellDlgRecord dialog;
    return dialog;
}

CTableCellDlgRecord& NewDialog()
{
    static CTableCellDlgRecord dialog;
    return dialog;
}

void EditPoint(cad::Handle point, const SCOPE_STRU& box)
{
    TABLE_TEMPLATE_CELL form;
    if (!GetPointXrecCell(point, form))
        return; // a POINT without the cell form is left alone
    TEMPLATE_CELL_RECORD cell;
    cell.dataType = form.dataType;
    cell.itemCode = form.itemCode;
    cell.textHeight = form.textHeight;
    cell.widthFactor = form.widthFactor;
    CTableCellDlgRecord& dialog = EditDialog();
    dialog.DataType = cell.dataType;
    dialog.ItemCode = cell.itemCode;
    dialog.Content = cell.text;
    dialog.TextHigh = cell.textHeight;
    dialog.WidthFactor = cell.widthFactor;
    // Until OK only the dialog's record has changed, so cancelling leaves the POINT's form as it
    // was.
    if (RunDialog(dialog) != IDOK)
        return;
    cell.dataType = dialog.DataType;
    cell.itemCode = dialog.ItemCode;
    CopyField(cell.text, sizeof(cell.text), dialog.Content);
    cell.textHeight = dialog.TextHigh;
    cell.widthFactor = dialog.WidthFactor;
    cell.minX = box.fMinX;
    cell.minY = box.fMinY;
    cell.maxX = box.fMaxX;
    cell.maxY = box.fMaxY;
    UpdatePointXrecCell(point, cell);
}

void EditText(cad::Handle text, const SCOPE_STRU& box)
{
    const auto* mtext = GetCurDatabase().GetAs<cad::MText>(text);
    if (!mtext)
        return;
    CTableCellDlgRecord& dialog = EditDialog();
    dialog.Content = mtext->contents;
    // Type 0 marks title text, which makes EnableControls open the Content field.
    dialog.DataType = 0;
    dialog.TextHigh = mtext->height;
    // The reverse of CellAlignPoint's numbering: attachment 7 becomes align 6, bottom left; a
    // value outside 1 to 9 becomes the middle centre.
    dialog.Align = mtext->attachment >= 1 && mtext->attachment <= 9 ? mtext->attachment - 1 : 4;
    if (RunDialog(dialog) != IDOK)
        return;
    // The text is opened for change only after OK, by its handle again rather than through the
    // pointer read before the dialog.
    auto* changed = GetCurDatabase().OpenAs<cad::MText>(text);
    if (!changed)
        return;
    int attachment = 5;
    // The insertion point is recomputed from the cell's box even if only the wording changed, so
    // text placed off the alignment point moves onto it.
    changed->location = ToCadPoint(CellAlignPoint(box, dialog.Align, &attachment));
    changed->attachment = attachment;
    changed->contents = dialog.Content.Str();
    changed->height = dialog.TextHigh;
}

// Null means that the item is no hole symbol and NewCell writes ordinary text.
const char* HoleBlock(int32_t itemCode)
{
    switch (itemCode) {
    case 1001: return "M12_HOLE";
    case 1002: return "M16_HOLE";
    case 1003: return "M20_HOLE";
    case 1004: return "M24_HOLE";
    default: return nullptr;
    }
}

void NewCell(const SCOPE_STRU& box)
{
    CTableCellDlgRecord& dialog = NewDialog();
    if (RunDialog(dialog) != IDOK)
        return;
    const cad::Handle space = GetModelSpaceRecord();
    if (dialog.DataType == 0) {
        cad::Handle style = 0;
        GetTowerTextStyle(style, "TITLE_TXT", g_sysSetPara.PartGuigeTextSize);
        int attachment = 5;
        const f3dPoint at = CellAlignPoint(box, dialog.Align, &attachment);
        // Tested only for title cells; a hole code then inserts its block at the aligned point
        // instead of text, and the dialog's content and height go unused.
        if (const char* block = HoleBlock(dialog.ItemCode)) {
            InsertBlockDwg(space, at, block, 1.0, 0.0);
            return;
        }
        cad::Handle text = 0;
        NewMText(text, space, dialog.Content, at, std::max(0.0, box.fMaxX - box.fMinX), dialog.TextHigh, style, attachment, 1,
                 0.0);
        return;
    }
    auto point = std::make_unique<cad::PointEntity>();
    point->layer = GetCurDatabase().Header().clayer;
    // The centre lies strictly inside the box, so a later pick in this cell finds the POINT and
    // edits it rather than adding a second one.
    point->position = { (box.fMinX + box.fMaxX) / 2, (box.fMinY + box.fMaxY) / 2, 0.0 };
    cad::Handle id = 0;
    // Ownership of the point passes on here, so from now on it is reached through id; a zero id
    // means there is nothing to attach a form to.
    g_entSelSet.AppendEntity(space, id, std::move(point));
    if (!id)
        return;
    TABLE_TEMPLATE_CELL form;
    form.dataType = dialog.DataType;
    form.itemCode = dialog.ItemCode;
    form.textHeight = dialog.TextHigh;
    form.widthFactor = dialog.WidthFactor;
    form.minX = box.fMinX;
    form.minY = box.fMinY;
    form.maxX = box.fMaxX;
    form.maxY = box.fMaxY;
    SetPointXrecCell(id, form);
}

} // namespace

void DefineTableCell(const SCOPE_STRU& box)
{
    const std::vector<cad::Point3> corners { { box.fMinX, box.fMinY, 0 }, { box.fMaxX, box.fMinY, 0 },
                                             { box.fMaxX, box.fMaxY, 0 }, { box.fMinX, box.fMaxY, 0 } };
    cad::SelectionSet found;
    const cad::FilterList filter { cad::DataItem::String(0, "POINT,MTEXT") };
    // The crossing polygon also catches the texts of the neighbouring cells that run up to this
    // cell's lines; a cell's own mark and texts are those whose insertion point lies inside it.
    std::vector<cad::Handle> own;
    // A selection that fails or finds nothing leaves own empty, and the cell is then treated as
    // new.
    if (cad::Ed().Select("CP", corners, filter, found) == cad::RTNORM)
        for (cad::Handle h : found.Items()) {
            const auto* entity = GetCurDatabase().GetAs<cad::Entity>(h);
            if (!entity)
                continue; // an entity that cannot be opened is skipped
            cad::Point3 at;
            if (const auto* point = dynamic_cast<const cad::PointEntity*>(entity))
                at = point->position;
            else if (const auto* text = dynamic_cast<const cad::MText*>(entity))
                at = text->location;
            else
                continue;
            // The comparisons are strict, so a mark lying exactly on a shared line belongs to
            // neither neighbour.
            if (at.x > box.fMinX && at.x < box.fMaxX && at.y > box.fMinY && at.y < box.fMaxY)
                own.push_back(h);
        }
    if (own.empty()) {
        NewCell(box);
        return;
    }
    // Each mark gets its own dialog, so a cell with two texts asks twice, and cancelling one still
    // moves on to the next.
    for (cad::Handle h : own) {
        const cad::Object* object = GetCurDatabase().Get(h);
        if (object && object->Type() == cad::ObjectType::Point)
            EditPoint(h, box);
        else if (object && object->Type() == cad::ObjectType::MText)
            EditText(h, box);
    }
}

void DefTable()
{
    CPluginResourceScope resources;
    cad::Editor& ed = cad::Ed();
    // Opens an undo group, so that all cells defined in this run are undone together; the loop is
    // left only by break, which leads to the closing call at the end.
    ed.Command({ std::string("undo"), std::string("g") });
    for (;;) {
        cad::Point3 picked;
        if (ed.GetPoint("\n请点表格单元区域内任一点,<Enter退出>: ", picked) != cad::RTNORM)
            break;
        cad::Database& db = GetCurDatabase();
        // Remembered so that a new boundary can be told from an entity that was already last in
        // the drawing.
        const cad::Handle before = db.LastEntity();
        if (ed.Command({ std::string("bpoly"), picked, std::string("") }) != cad::RTNORM)
            continue;
        const cad::Handle last = db.LastEntity();
        if (last == before)
            continue; // no closed area around the point
        const auto* boundary = db.GetAs<cad::LwPolyline>(last);
        if (!boundary) {
            ShowMessage("选择了错误的表格单元,请重新选择");
            continue;
        }
        // Declared inside the loop so that no extent carries over from the previous cell. Only
        // vertices count, so a cell that is not an upright rectangle is handled as its bounding
        // box.
        SCOPE_STRU box;
        for (const cad::PolyVertex& v : boundary->vertices)
            box.VerifyVertex(f3dPoint(v.x, v.y, 0));
        // The outline was only a means of measuring; it goes once the box is filled, and boundary
        // must not be used after this.
        db.Erase(last);
        DefineTableCell(box);
    }
    ed.Command({ std::string("undo"), std::string("e") });
}
