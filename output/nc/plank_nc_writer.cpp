// The plate drilling file: frame, tool table, bolt positions, marking point and outline, each
// line ending in CR LF. Checked against files built by hand in tests/output/nc/plank_nc_writer_test.cpp.
#include "output/nc/plank_nc_writer.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "platform/codepage.h"
#include "platform/exceptions.h"
#include "platform/files.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Adds the line end itself, so callers pass the text without one.
void Line(std::string& out, std::string_view text)
{
    out += text;
    out += "\r\n";
}

// A coordinate in whole millimetres; a value that rounds to zero is written 0, never -0.
std::string Coord(double v)
{
    if (std::fabs(v) <= 0.5)
        v = 0.0;
    // Room for the longest double: "%.0f" can print 309 digits and a sign.
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
    return buffer;
}

void PointLine(std::string& out, double x, double y)
{
    out += 'X';
    out += Coord(x);
    out += " Y";
    out += Coord(y);
    out += "\r\n";
}

} // namespace

// Works in two passes over the bolts, because the tool table has to stand before the positions
// that use it. On a false return out is empty, but ucs has already been overwritten.
bool CPlankNcWriter::RenderPbj(CPlankPart& plate, std::string& out)
{
    out.clear();
    ucs = UCS_STRU();
    ucs.axis_z = f3dPoint(0, 0, 1);
    std::vector<f3dPoint> outline;
    plate.vertexList.ForEach([&](const f3dPoint& v) {
        outline.push_back(v);
        return true;
    });
    if (outline.size() < 3)
        return false;

    // X along the first of the longest outline edges, from its first vertex.
    double longest = 0;
    // The modulo closes the outline from the last vertex to the first. The strict comparison keeps
    // the earliest of equal edges: with lengths 200, 100, 200, 100 the first one sets the frame.
    for (size_t i = 0; i < outline.size(); ++i) {
        const f3dPoint& a = outline[i];
        const f3dPoint& b = outline[(i + 1) % outline.size()];
        const double len = (b - a).mod();
        if (len > longest) {
            longest = len;
            ucs.axis_x = b - a;
            ucs.origin = a;
        }
    }
    normalize(ucs.axis_x);
    ucs.axis_y = ucs.axis_z ^ ucs.axis_x;
    // No vertex left of the origin.
    double minX = 0;
    // Each vertex is a copy, so the outline keeps its plate coordinates. The origin is itself a
    // vertex at x = 0, so minX is never positive; a vertex at -30 moves the origin back by 30 and
    // then reads 0 itself. Y is not shifted and may be negative.
    for (f3dPoint v : outline) {
        coord_trans(v, ucs, 0);
        minX = std::min(minX, v.x);
    }
    ucs.origin = ucs.origin + ucs.axis_x * minX;

    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "P: %d", plate.GetThick());
    Line(out, buffer);
    // A number that code page 936 cannot hold is written with its bytes unchanged.
    const std::string number = TryUtf8ToCp936(plate.partNo).value_or(plate.partNo);
    out += "T1: \"";
    out += number;
    Line(out, "\"");

    // Tools 2 to 4: the distinct hole diameters in order of first occurrence.
    double tools[3] = { 0.0, 0.0, 0.0 };
    int used = 0;
    // Slot k is printed as tool k + 2, since T1 carries the part number.
    auto toolOf = [&](double d) {
        for (int k = 0; k < 3; ++k)
            if (tools[k] == d)
                return k;
        return -1;
    };
    std::vector<const CLsPart*> bolts;
    if (plate.lsRefList) {
        for (const CLsRef& ref : *plate.lsRefList) {
            const CLsPart* bolt = ref.GetLsPtr();
            if (!bolt)
                throw CPtrException();
            bolts.push_back(bolt);
            const double d = bolt->GetDiameter() + bolt->holeDIncrement;
            if (toolOf(d) >= 0)
                continue;
            // A fourth distinct diameter has no slot; the header lines already written are dropped
            // with it.
            if (used == 3) {
                ShowMessage("同一板中出现了三种以上的螺栓孔径,此数据控机床暂无法处理!");
                out.clear();
                return false;
            }
            tools[used++] = d;
        }
    }
    // All three lines are written, unused slots as 0.0: holes of 17.5, 21.5 and 17.5 give T2:
    // 17.5, T3: 21.5, T4: 0.0.
    for (int k = 0; k < 3; ++k) {
        std::snprintf(buffer, sizeof buffer, "T%d: %.1f", k + 2, tools[k]);
        Line(out, buffer);
    }

    // Bolts keep their list order, and a tool line comes only where the diameter changes: 17.5,
    // 21.5, 17.5 selects T2, T3, T2.
    double current = 0.0;
    for (const CLsPart* bolt : bolts) {
        f3dPoint pos;
        plate.GetLsSpreadPos(bolt, pos);
        coord_trans(pos, ucs, 0);
        // Must stay the same sum as in the first pass: toolOf compares exactly, and a miss (-1)
        // would select T1.
        const double d = bolt->GetDiameter() + bolt->holeDIncrement;
        if (std::fabs(d - current) > 1e-9) {
            std::snprintf(buffer, sizeof buffer, "T%d", toolOf(d) + 2);
            Line(out, buffer);
            current = d;
        }
        PointLine(out, pos.x, pos.y);
    }

    // The marking point is the plate's own origin, moved 30 and 15 along the machine axes after
    // the transformation.
    f3dPoint mark(0, 0, 0);
    coord_trans(mark, ucs, 0);
    Line(out, "MK");
    PointLine(out, mark.x + 30.0, mark.y + 15.0);
    Line(out, "M30");
    for (f3dPoint v : outline) {
        coord_trans(v, ucs, 0);
        PointLine(out, v.x, v.y);
    }
    Line(out, "END");
    return true;
}

int CPlankNcWriter::WritePbjFile(CPlankPart* plate, const std::filesystem::path& base, std::string* error)
{
    if (error)
        error->clear();
    std::string bytes;
    if (!plate || !RenderPbj(*plate, bytes))
        return 0;
    // Appended rather than set as the extension, so a base "A.1" becomes "A.1.pbj" and keeps its
    // ".1".
    std::filesystem::path path = base;
    path += ".pbj";
    return WriteFileAtomically(path, bytes, error) ? 1 : 0;
}
