// DrawTable and its corner dialog.
#include "cadplugin/tables/draw_table.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/cad/selection_helpers.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

void CTblLocateDlg::DoDataExchange(CDataExchange& dx) { DDX_Radio(dx, "LocateStyle", m_r.LocateStyle); }

int CellTextAttachment(int textAlign)
{
    switch (textAlign % 10) {
    case 0: return 6; // middle right
    case 1: return 5; // middle centre
    case 2: return 9; // bottom right
    case 3: return 1; // top left
    default: return 0;
    }
}

int CellTextFlow(int textAlign) { return (textAlign / 10) % 10 == 0 ? 1 : 3; }

namespace {

// The drawing's extents as the placing starts from them: an empty drawing reports an inverted
// box far out, which counts as the origin.
void PlacingExtents(f2dPoint& low, f2dPoint& high)
{
    const cad::Extents box = GetCurDatabase().UpdateExtents();
    low = std::fabs(box.min.x) > 100000 ? f2dPoint(0, 0) : f2dPoint(box.min.x, box.min.y);
    high = std::fabs(box.max.x) > 100000 ? f2dPoint(0, 0) : f2dPoint(box.max.x, box.max.y);
}

// Lets the user choose the corner and drag the outline; false when the dialog was not ended with OK.
bool PlaceTable(cad::Handle record, CFormatTable& table)
{
    f2dPoint low, high;
    PlacingExtents(low, high);
    CTblLocateDlgRecord dialog;
    if (RunDialog(dialog) != IDOK)
        return false;
    const int style = dialog.LocateStyle;
    table.SetLocateStyle(style);
    const bool right = style == 1 || style == 3, bottom = style >= 2;
    const double w = table.GetTableWide(), h = table.GetTableHeight();
    const f2dPoint corner(right ? high.x : low.x, bottom ? low.y : high.y);
    // The outline with the chosen corner at that corner of the drawing.
    const double x0 = right ? corner.x - w : corner.x, y0 = bottom ? corner.y : corner.y - h;
    auto outline = std::make_unique<cad::LwPolyline>();
    outline->layer = GetCurDatabase().Header().clayer;
    outline->vertices = { { x0, y0 }, { x0 + w, y0 }, { x0 + w, y0 + h }, { x0, y0 + h } };
    outline->closed = true;
    g_entSelSet.Reset();
    cad::Handle id = 0;
    g_entSelSet.AppendEntity(record, id, std::move(outline));
    double point[3] = { corner.x, corner.y, 0.0 };
    DragSelSet(point, "\n请点材料表位置,<Enter退出>: ");
    g_entSelSet.Reset();
    if (id)
        GetCurDatabase().Erase(id);
    table.SetBasePos(f2dPoint(point[0], point[1]));
    return true;
}

f3dPoint At(double x, double y) { return f3dPoint(x, y, 0.0); }

// The host paints texts in a font whose em is the text height / 0.72: a CJK character stands about
// 1.39 heights wide, any other about 0.75, a line 1.39 heights tall and the lines of a text 1.74
// heights apart.
constexpr double kWideAdvance = 1.39, kNarrowAdvance = 0.75, kLineHeight = 1.39, kLinePitch = 1.74;

double PaintedWidth(const std::string& line, double height)
{
    double width = 0;
    for (size_t i = 0; i < line.size();) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        const size_t bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        width += bytes >= 3 ? kWideAdvance : kNarrowAdvance;
        i += bytes;
    }
    return width * height;
}

std::vector<std::string> TextLines(const std::string& content)
{
    std::vector<std::string> lines;
    for (size_t at = 0;;) {
        const size_t next = content.find("\\P", at);
        lines.push_back(content.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos)
            return lines;
        at = next + 2;
    }
}

// The room a cell leaves its text: a text set in from a side keeps its margin there (1.5 at the
// table's scale) and a unit at the other; half a unit above and below.
double CellRoomWidth(double cellWidth, bool centred, double scale) { return cellWidth - (centred ? 1.0 : 1.5 * scale + 1.0); }

// A cell's text made to fit its cell as the host paints it, its lines as tall as the font's em (a
// text of a large table text size, lowered only to the row height, stood out of its row): blank
// lines (a label spread down the rows of its group) are taken out from the longest run first while
// the text is too tall, then the height is lowered until every line fits the width and all lines
// the height.
std::string FitCellText(const std::string& content, double cellWidth, double cellHeight, bool centred, double scale,
                        double& height)
{
    std::vector<std::string> lines = TextLines(content);
    const double roomWidth = CellRoomWidth(cellWidth, centred, scale), roomHeight = cellHeight - 1.0;
    const auto tall = [&](double h) { return h * (kLineHeight + kLinePitch * double(lines.size() - 1)); };
    while (tall(height) > roomHeight) {
        // The middle line of the longest run of blank lines goes first.
        size_t best = 0, bestRun = 0;
        for (size_t i = 0; i < lines.size();) {
            size_t run = 0;
            while (i + run < lines.size() && lines[i + run].empty())
                ++run;
            if (run > bestRun) {
                bestRun = run;
                best = i + run / 2;
            }
            i += run ? run : 1;
        }
        if (bestRun == 0)
            break;
        lines.erase(lines.begin() + std::ptrdiff_t(best));
    }
    double widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, PaintedWidth(line, 1.0));
    if (widest > 0 && roomWidth > 0)
        height = std::min(height, roomWidth / widest);
    if (roomHeight > 0)
        height = std::min(height, roomHeight / (kLineHeight + kLinePitch * double(lines.size() - 1)));
    std::string fitted;
    for (size_t i = 0; i < lines.size(); ++i)
        fitted += (i ? "\\P" : "") + lines[i];
    return fitted;
}

void DrawCell(cad::Handle record, const CFormatTable& table, const TBL_CELL_STRU& cell, double scale)
{
    f2dRect rect;
    if (!table.GetGridRect(cell.Row, cell.Column, rect))
        return;
    const double x1 = rect.startPt.x, y1 = rect.startPt.y, x2 = rect.endPt.x, y2 = rect.endPt.y;
    const char* content = cell.Content.GetString();
    if (cell.ContentKind == kCellBlock) {
        if (content && *content)
            InsertBlockDwg(record, At((x1 + x2) / 2, (y1 + y2) / 2), content, 1.0, 0.0);
        return;
    }
    const int attachment = CellTextAttachment(cell.TextAlign);
    if (attachment == 0 || !content || !*content)
        return; // an empty cell has nothing to show
    double h = scale * cell.TextHigh;
    const bool centred = cell.TextAlign % 10 == 1;
    const std::string text = FitCellText(content, std::fabs(x2 - x1), std::fabs(y1 - y2), centred, scale, h);
    cad::Handle style = 0;
    GetTowerTextStyle(style, "TITLE_TEXT", h);
    f3dPoint location;
    switch (cell.TextAlign % 10) {
    case 0: location = At(x2 - 1.5 * scale, (y1 + y2) / 2); break;
    case 1: location = At((x1 + x2) / 2, (y1 + y2) / 2); break;
    case 2: location = At(x2 - 1.5 * scale, y2 + 0.5 * scale); break;
    default: location = At(x1 + 1.5 * scale, y1 - 0.5 * scale); break;
    }
    cad::Handle id = 0;
    // The text's column is the room inside the cell, so that it lies within the cell's lines as
    // a reader measuring it by its column sees it.
    const double column = std::max(0.0, CellRoomWidth(std::fabs(x2 - x1), centred, scale));
    NewMText(id, record, text.c_str(), location, column, h, style, attachment, CellTextFlow(cell.TextAlign), 0.0);
}

// One grid line in pieces: the stretches of the covered cells along it are left out.
void DrawGridLine(cad::Handle record, const CFormatTable& table, bool horizontal, int index)
{
    f2dPoint start, end;
    if (horizontal ? !(table.GetRowLineStart(index, start) && table.GetRowLineEnd(index, end))
                   : !(table.GetColumnLineStart(index, start) && table.GetColumnLineEnd(index, end)))
        return;
    const int last = horizontal ? table.GetRowsNum() : table.GetColumnsNum();
    if (index == 0 || index == last) {
        NewLineWithXrec(record, At(start.x, start.y), At(end.x, end.y));
        return;
    }
    // Walk along the line cell by cell; a covered cell breaks it.
    const int cells = horizontal ? table.GetColumnsNum() : table.GetRowsNum();
    double pos = horizontal ? start.x : start.y;
    double pieceStart = pos;
    bool open = false;
    for (int c = 0; c < cells; ++c) {
        double size = 0.0;
        const TBL_CELL_STRU* cell = horizontal ? table.GetGridAt(index, c) : table.GetGridAt(c, index);
        if (horizontal)
            table.GetColumnWide(c, size);
        else
            table.GetRowHigh(c, size);
        const bool covered = horizontal ? cell->MergedUp : cell->MergedLeft;
        const double next = horizontal ? pos + size : pos - size;
        if (covered) {
            if (open)
                NewLineWithXrec(record, horizontal ? At(pieceStart, start.y) : At(start.x, pieceStart),
                                horizontal ? At(pos, start.y) : At(start.x, pos));
            open = false;
        } else if (!open) {
            pieceStart = pos;
            open = true;
        }
        pos = next;
    }
    if (open)
        NewLineWithXrec(record, horizontal ? At(pieceStart, start.y) : At(start.x, pieceStart),
                        horizontal ? At(pos, start.y) : At(start.x, pos));
}

} // namespace

void DrawTable(cad::Handle record, CFormatTable& table, bool position, double scale)
{
    if (table.GetRowsNum() <= 0 || table.GetColumnsNum() <= 0)
        return;
    if (position && !PlaceTable(record, table))
        return;
    cad::Editor& ed = cad::Ed();
    ed.Print("\n请稍候......");
    ed.Command({ std::string("undo"), std::string("g") });
    for (int r = 0; r < table.GetRowsNum(); ++r)
        for (int k = 0; k < table.GetColumnsNum(); ++k) {
            const TBL_CELL_STRU* cell = table.GetGridAt(r, k);
            if (!cell->MergedUp && !cell->MergedLeft)
                DrawCell(record, table, *cell, scale);
        }
    for (int i = 0; i <= table.GetRowsNum(); ++i)
        DrawGridLine(record, table, true, i);
    for (int j = 0; j <= table.GetColumnsNum(); ++j)
        DrawGridLine(record, table, false, j);
    ed.Command({ std::string("undo"), std::string("e") });
}
