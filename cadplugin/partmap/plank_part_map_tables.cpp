// The coordinate tables of a plate drawing's card form: the hole table and the vertex table, in
// coordinates relative to the lower left corner of the extents, with the number labels of holes
// and vertices and the pole of the polar coordinates.
#include "cadplugin/partmap/plank_part_map.h"

#include "cadplugin/settings/sys_set_para.h"
#include "geometry/algorithms/intersect.h"
#include "model/base/checked_ptr.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/part_size.h"

#include <cmath>
#include <cstdio>
#include <strings.h>

namespace {

constexpr double kDegree = 57.29577951308232;

// The name is both the printed heading and the key by which FillTableRow finds the column, so a
// changed heading must be changed in the fill calls too.
struct Column {
    const char* name;
    double width;
};

std::string Number(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Integer(int value) { return std::to_string(value); }

// Creates the grid and writes the headings into row 0. This has to come before any filling,
// because FillTableRow looks the columns up by these headings.
void SetUpTable(CFormatTable& table, int rows, const std::vector<Column>& columns)
{
    const double textHigh = g_sysSetPara.PartNoTextSize;
    table.Create(rows, int(columns.size()));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < int(columns.size()); ++c)
            table.GetGridAt(r, c)->TextHigh = textHigh;
        // The cast drops the fraction: a text size of 3 gives a heading row of 6 and data rows of
        // 4, not 4.5.
        table.SetRowHigh(r, double(int(r == 0 ? textHigh + 3.0 : textHigh + 1.5)));
    }
    for (int c = 0; c < int(columns.size()); ++c) {
        table.SetGridString(0, c, columns[size_t(c)].name, 1);
        table.SetColumnWide(c, columns[size_t(c)].width);
    }
}

// The label stands 5 to the right of and above its point in plate units, so the offset shrinks
// with the drawing when OutputLabels maps it.
ALIGN_TEXT_STRU Label(const f3dPoint& at, const std::string& text)
{
    ALIGN_TEXT_STRU label;
    label.pos = f3dPoint(at.x + 5, at.y + 5, 0);
    label.dir = f3dPoint(1, 0, 0);
    label.text = text;
    return label;
}

} // namespace

// Makes one row per bolt reference plus the heading. The settings decide which coordinate columns
// exist, and filling skips those that do not.
bool CPlankPartMap::InitLsTable(CLsRefList* bolts)
{
    if (!bolts)
        return false;
    std::vector<Column> columns { { "No.", 7 }, { "规格", 10 } };
    if (g_sysSetPara.GenDecarlCoord)
        columns.insert(columns.end(), { { "X(mm)", 15 }, { "Y(mm)", 15 } });
    if (g_sysSetPara.GenPolarCoord)
        columns.insert(columns.end(), { { "r(mm)", 15 }, { "α(度)", 15 }, { "极点", 10 } });
    SetUpTable(lsTable, bolts->GetNodeNum() + 1, columns);
    lsTable.SetLocateStyle(1);
    return true;
}

// This table has only X and Y columns, so without GenDecarlCoord it is not set up, even when polar
// coordinates are on.
bool CPlankPartMap::InitVertexTable(int vertexCount, CPlankPart* plate)
{
    if (!g_sysSetPara.GenDecarlCoord || !plate)
        return false;
    // The count must match what FillVertexTable writes: a three-face plate with four corners and
    // polar coordinates needs 4 + 1 heading + 1 pole + 1 bend point = 7 rows.
    const int rows = vertexCount + 1 + (g_sysSetPara.GenPolarCoord ? 1 : 0) + (plate->faceCount == 3 ? 1 : 0);
    SetUpTable(vertexTable, rows, { { "No.", 7 }, { "X(mm)", 15 }, { "Y(mm)", 15 } });
    return true;
}

// Measures from the left side at startPt.x and the lower side at endPt.y, so mapRect must be final
// before the tables are filled. With a start of (-100, 200) and an end of (300, -50), the plate's
// origin becomes (100, 50).
f3dPoint CPlankPartMap::RelativePoint(const f3dPoint& p) const
{
    return f3dPoint(p.x - mapRect.startPt.x, p.y - mapRect.endPt.y, p.z);
}

// Finds the column by its heading, ignoring letter case. A row beyond the table or a heading that
// is absent is passed over silently, so callers need not check which columns were set up.
void CPlankPartMap::FillTableRow(CFormatTable& table, int row, const char* column, const std::string& text)
{
    if (row >= table.GetRowsNum())
        return;
    for (int c = 0; c < table.GetColumnsNum(); ++c) {
        const TBL_CELL_STRU* head = table.GetGridAt(0, c);
        const char* name = head ? head->Content.GetString() : nullptr;
        if (name && strcasecmp(name, column) == 0) {
            table.SetGridString(row, c, text.c_str(), 1);
            return;
        }
    }
}

// Numbers the bolts in list order and writes a label and a table row for each. Starting at 1 keeps
// row 0 for the headings and makes the label's number the row's number.
bool CPlankPartMap::FillLsTable(CLsRefList* bolts, CPlankPart* plate)
{
    if (!bolts || !plate)
        return false;
    const bool decarl = g_sysSetPara.GenDecarlCoord, polar = g_sysSetPara.GenPolarCoord;
    if (polar)
        polePt = RelativePoint(f3dPoint());
    int k = 1;
    for (CLsRef* ref = bolts->GetFirst(); ref; ref = bolts->GetNext(), ++k) {
        CCheckedPtr<CLsPart> checked(ref->GetLsPtr());
        CLsPart* bolt = checked.operator->();
        f3dPoint p;
        plate->GetLsSpreadPos(bolt, p);
        // The label takes the plate coordinates, since Map is applied to it later; only the table
        // uses the relative ones.
        huoQuTexts.push_back(Label(p, Integer(k)));
        const f3dPoint rel = RelativePoint(p);
        if (decarl || polar) {
            FillTableRow(lsTable, k, "No.", Integer(k));
            FillTableRow(lsTable, k, "规格", std::string("M").append(Integer(bolt->diameter)));
        }
        if (decarl) {
            // A hole's coordinates rounded as every document rounds a hole's position.
            FillTableRow(lsTable, k, "X(mm)", Number("%.1f", HolePosition(rel.x)));
            FillTableRow(lsTable, k, "Y(mm)", Number("%.1f", HolePosition(rel.y)));
        }
        if (polar) {
            // Point and pole were shifted by the same corner, so the shift cancels out: a hole at
            // (30, 40) in the plate frame has r 50 and an angle of about 53.1 degrees.
            const f3dPoint d = rel - polePt;
            const double r = d.mod();
            const double angle = Cal2dLineAng(polePt.x, polePt.y, rel.x, rel.y);
            // A hole on the pole has no direction, so its angle is given as 0, as is a negative
            // result from Cal2dLineAng.
            const double alpha = r < 1e-9 || angle < 0 ? 0.0 : angle * kDegree;
            FillTableRow(lsTable, k, "r(mm)", Number("%.1f", HolePosition(r)));
            FillTableRow(lsTable, k, "α(度)", Number("%.1f", alpha));
            FillTableRow(lsTable, k, "极点", "A");
        }
    }
    return true;
}

// Must run before OutputLines and OutputLabels, because it adds to the lines and labels they draw.
bool CPlankPartMap::FillVertexTable(CPlankPart* plate)
{
    if (!plate)
        return false;
    std::vector<f3dPoint> v;
    for (f3dPoint* p = plate->vertexList.GetFirst(); p; p = plate->vertexList.GetNext())
        v.push_back(*p);
    // The three-face plate's bend point follows the corners and takes the next number, using the
    // extra row reserved by InitVertexTable.
    if (plate->faceCount == 3)
        v.push_back(plate->Bends().huoQuPoint);
    int j = 1;
    for (const f3dPoint& p : v) {
        huoQuTexts.push_back(Label(p, Integer(j)));
        const f3dPoint rel = RelativePoint(p);
        FillTableRow(vertexTable, j, "No.", Integer(j));
        FillTableRow(vertexTable, j, "X(mm)", Number("%.1f", rel.x));
        FillTableRow(vertexTable, j, "Y(mm)", Number("%.1f", rel.y));
        ++j;
    }
    if (g_sysSetPara.GenPolarCoord) {
        // The pole is the plate frame's origin: a small cross named "A".
        const f3dPoint q;
        f3dLine across(f3dPoint(q.x - 5, q.y, 0), f3dPoint(q.x + 5, q.y, 0)),
            up(f3dPoint(q.x, q.y - 5, 0), f3dPoint(q.x, q.y + 5, 0));
        // The outline feature makes OutputLines put the cross on the OUTLINE layer.
        across.feature = up.feature = PLANK_LINE_OUTLINE;
        lines.push_back(across);
        lines.push_back(up);
        // Label adds 5 both ways, so starting 10 lower puts the letter at (5, -5), below and to
        // the right of the cross.
        ALIGN_TEXT_STRU label = Label(f3dPoint(q.x, q.y - 10, 0), "A");
        huoQuTexts.push_back(label);
        const f3dPoint rel = RelativePoint(q);
        // After the loop j is the first row behind the numbered points: with four corners and a
        // bend point that is row 6, the last of 7.
        FillTableRow(vertexTable, j, "X(mm)", Number("%.1f", rel.x));
        FillTableRow(vertexTable, j, "Y(mm)", Number("%.1f", rel.y));
        FillTableRow(vertexTable, j, "No.", "A");
    }
    return true;
}
