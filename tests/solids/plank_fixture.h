// Test helpers for plate solids: plates of one, two and three faces laid out in the world frame.
#pragma once

#include "solid_fixture.h"

#include "model/parts/plate/plankpart.h"
#include "model/parts/plate/plankpart_fields.h"
#include "solids/plank_solid_maker.h"

#include <initializer_list>

namespace solidtest {

// An outline vertex: plate coordinates and face code.
struct PlankVertex {
    double x;
    double y;
    int code;
};

class PlankSolidTest : public SolidTest {
protected:
    CPlankPart* MakePlank(int faces, int thick, std::initializer_list<PlankVertex> outline)
    {
        CPlankPart* plate = tower.Plank.Add(true);
        plate->faceCount = faces;
        plate->thick = thick;
        plate->ucs.axis_x.Set(1, 0, 0);
        plate->ucs.axis_y.Set(0, 1, 0);
        plate->ucs.axis_z.Set(0, 0, 1);
        plate->ucs.origin.Set(0, 0, 0);
        int id = 1;
        for (const PlankVertex& v : outline)
            plate->vertexList.append(MakePlankVertex(v.x, v.y, 0, v.code, id++));
        plate->isModified = 1;
        return plate;
    }

    // A square of 100 x 100 on the base face and a flap beyond the y axis: unfolded the flap lies on
    // x > 0, bent about the y axis up (normal (-1, 0, 0)) or down (normal (1, 0, 0)).
    CPlankPart* MakeTwoFace(bool up, int thick = 10)
    {
        CPlankPart* plate = MakePlank(2, thick,
            { { -100, 0, 1 }, { 0, 0, 12 }, { 100, 0, 2 }, { 100, 100, 2 }, { 0, 100, 12 },
                { -100, 100, 1 } });
        plate->EditBends().huoQuLine[0] = f3dLine(f3dPoint(0, 100, 0), f3dPoint(0, 0, 0));
        plate->EditBends().huoQuNorm[0].Set(up ? -1 : 1, 0, 0);
        return plate;
    }

    // A U channel: base face 0 <= x <= 100, flap 2 on x < 0 and flap 3 on x > 100, both bent up.
    CPlankPart* MakeFolded(int thick = 10)
    {
        CPlankPart* plate = MakePlank(3, thick,
            { { -100, 0, 2 }, { 0, 0, 12 }, { 100, 0, 13 }, { 200, 0, 3 }, { 200, 100, 3 }, { 100, 100, 13 },
                { 0, 100, 12 }, { -100, 100, 2 } });
        plate->designType = 5;
        plate->EditBends().huoQuLine[0] = f3dLine(f3dPoint(0, 0, 0), f3dPoint(0, 100, 0));
        plate->EditBends().huoQuNorm[0].Set(1, 0, 0);
        plate->EditBends().huoQuLine[1] = f3dLine(f3dPoint(100, 0, 0), f3dPoint(100, 100, 0));
        plate->EditBends().huoQuNorm[1].Set(-1, 0, 0);
        return plate;
    }

    // A box corner: base face the square 0..100 x 0..100, face 2 beyond the x axis (y < 0) and
    // face 3 beyond the y axis (x < 0), both bent up by 90 degrees; the outline cuts across the
    // missing quadrant from face 3 to face 2, and both bend lines meet at the origin.
    CPlankPart* MakeCorner(int thick = 10)
    {
        CPlankPart* plate = MakePlank(3, thick,
            { { 0, -100, 2 }, { 100, -100, 2 }, { 100, 0, 12 }, { 100, 100, 1 }, { 0, 100, 13 },
                { -100, 100, 3 }, { -100, 0, 3 } });
        plate->EditBends().huoQuLine[0] = f3dLine(f3dPoint(0, 0, 0), f3dPoint(100, 0, 0));
        plate->EditBends().huoQuNorm[0].Set(0, 1, 0);
        plate->EditBends().huoQuLine[1] = f3dLine(f3dPoint(0, 0, 0), f3dPoint(0, 100, 0));
        plate->EditBends().huoQuNorm[1].Set(1, 0, 0);
        plate->EditBends().huoQuPoint.Set(0, 0, 0);
        return plate;
    }

    CLsPart* AddPlankHole(CPlankPart* plate, const f3dPoint& base, const f3dPoint& norm, int d = 20)
    {
        CLsPart* ls = MakeLs(base, norm, d);
        plate->lsRefList->Append(ls, 1);
        return ls;
    }
};

// The vertex pointers of a face's outline, in order.
inline std::vector<const f3dPoint*> FaceVertices(f3dPolyFace* face)
{
    std::vector<const f3dPoint*> out;
    face->outerEdges.ForEach([&](f3dAtomLine& e) {
        out.push_back(e.pStart);
        return true;
    });
    return out;
}

} // namespace solidtest
