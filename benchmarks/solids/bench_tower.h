// The benchmark tower: 5,000 angles with four bolt holes each, 1,000 plates of one to three faces with
// four bolt holes each, and the angles' 20,000 bolts, spread over a grid 150 m by 300 m.
#pragma once

#include "model/parts/angle/jgpart.h"
#include "model/library/library_tables.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/parts/plate/plankpart_fields.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "solids/jg_solid_maker.h"
#include "solids/ls_solid.h"
#include "solids/plank_solid_maker.h"

#include <cmath>
#include <iterator>
#include <vector>

namespace benchtower {

constexpr int kAngles = 5000;
constexpr int kBoltsPerAngle = 4;
constexpr int kPlates = 1000;
constexpr int kBoltsPerPlate = 4;

// One corner of a plate outline; a two-digit code marks a corner on the bend between two faces, so
// 12 lies where faces 1 and 2 meet.
struct PlateVertex {
    double x;
    double y;
    int code;
};

// Outlines of the four kinds, in the plate's own frame (face codes as the plate designer writes
// them): a flat node plate of six corners; a plate with one flap bent up along the y axis; a folded
// U channel; a box corner whose faces 2 and 3 are cut apart.
const PlateVertex kFlat[] = { { -150, -80, 1 }, { 120, -120, 1 }, { 220, 0, 1 }, { 160, 140, 1 },
    { -60, 180, 1 }, { -200, 60, 1 } };
const PlateVertex kTwoFace[]
    = { { -200, 0, 1 }, { 0, 0, 12 }, { 150, 0, 2 }, { 150, 160, 2 }, { 0, 160, 12 }, { -200, 160, 1 } };
// Face 1 lies between the bends at x = 0 and x = 150, so all its corners carry 12 or 13 and none a
// plain 1.
const PlateVertex kFolded[] = { { -100, 0, 2 }, { 0, 0, 12 }, { 150, 0, 13 }, { 250, 0, 3 }, { 250, 160, 3 },
    { 150, 160, 13 }, { 0, 160, 12 }, { -100, 160, 2 } };
const PlateVertex kCorner[] = { { 0, -120, 2 }, { 160, -120, 2 }, { 160, 0, 12 }, { 160, 160, 1 },
    { 0, 160, 13 }, { -120, 160, 3 }, { -120, 0, 3 } };

// The vectors hold plain pointers to parts added to the tower, and are usable only as long as it
// lives. The tower has 24,000 bolts, but the bolts vector lists just the 20,000 of the angles.
struct Model {
    CTower tower;
    std::vector<CJgPart*> angles;
    std::vector<CLsPart*> bolts;
    std::vector<CPlankPart*> plates;

    Model()
    {
        // The display filter and the library tables are shared by the whole process, so both are
        // reset before the first part is made.
        sys.ResetDisplayFilter();
        ResetLibraryTables();
        angles.reserve(kAngles);
        bolts.reserve(kAngles * kBoltsPerAngle);
        for (int i = 0; i < kAngles; ++i) {
            // Members of 2 to 6 m in varied directions, legs 63 to 160 wide.
            const double a = 0.37 * i;
            // The angle from the z axis runs from 0.2 to 0.74 rad in ten steps; 7 and 10 have no
            // common factor, so ten angles in a row take every step once.
            const double tilt = 0.2 + 0.6 * ((i * 7) % 10) / 10.0;
            const f3dPoint dir(std::cos(a) * std::sin(tilt), std::sin(a) * std::sin(tilt), std::cos(tilt));
            // For example i = 1 gives 2000 + 4000 * 13 / 100 = 2520; the longest is 5960.
            const double length = 2000 + 4000 * ((i * 13) % 100) / 100.0;
            // Fifty angles to a row and a hundred rows, so the last one starts at 147,000 by
            // 297,000.
            const f3dPoint start((i % 50) * 3000.0, (i / 50) * 3000.0, 0);
            CJgPart* jg = tower.Jg.Add(true);
            static const double widths[] = { 63, 75, 90, 110, 125, 140, 160 };
            // Seven widths against eight thicknesses give 56 different sections before the pair
            // repeats.
            jg->wingWide = widths[i % 7];
            jg->wingThick = 6 + i % 8;
            jg->material = 'S';
            jg->startPos = start;
            jg->endPos = start + dir * length;
            // The cross product with the z axis vanishes for an upright member and could not be
            // normalized, hence the fixed direction put in its place below.
            f3dPoint nX = dir ^ f3dPoint(0, 0, 1);
            if (nX.mod() < 1e-6)
                nX.Set(0, 1, 0);
            nX = -nX.normalized();
            jg->normX = nX;
            jg->normY = -(dir ^ nX).normalized(); // legs at a right angle
            jg->startOddment = 20;
            jg->endOddment = 15;
            jg->showHoles = 1;
            const f3dPoint vX = jg->GetWingVecX();
            const f3dPoint vY = jg->GetWingVecY();
            const double g = jg->wingWide * 0.5;
            // Bolts 0 and 1 sit 80 from the start and bolts 2 and 3 sit 80 from the end, the even
            // ones on the X leg and the odd ones on the Y leg, each halfway across its leg.
            for (int k = 0; k < kBoltsPerAngle; ++k) {
                const bool onX = k % 2 == 0;
                const double along = k < 2 ? 80 : length - 80;
                CLsPart* ls = tower.Ls.Add(true);
                ls->diameter = k < 2 ? 16 : 20;
                ls->validLen = 50;
                ls->throughThick = 2 * jg->wingThick;
                ls->basePos = start + dir * along + (onX ? vX : vY) * g;
                ls->SetWorkNorm(onX ? jg->normX : jg->normY);
                if (k == 3) {
                    ls->gasket.thick = 3;
                    ls->gasket.count = 1;
                }
                jg->GetLsRefList()->Append(ls, 1);
                bolts.push_back(ls);
            }
            angles.push_back(jg);
        }
        plates.reserve(kPlates);
        for (int i = 0; i < kPlates; ++i)
            plates.push_back(MakePlate(i));
    }

    // Plates in varied frames: 60 % flat, 30 % with one flap, 5 % folded, 5 % cut corners; the
    // plate's bolts are bolts of the joints (their own solids belong to the angles' bolts above).
    CPlankPart* MakePlate(int i)
    {
        CPlankPart* plate = tower.Plank.Add(true);
        // Kinds 0 to 11 keep the flat outline set here, 12 to 17 get the flap, 18 is folded and 19
        // is the cut corner: 600, 300, 50 and 50 of the 1,000 plates.
        const int kind = i % 20;
        const PlateVertex* outline = kFlat;
        size_t count = std::size(kFlat);
        plate->faceCount = 1;
        if (kind >= 12 && kind < 18) {
            outline = kTwoFace;
            count = std::size(kTwoFace);
            plate->faceCount = 2;
            plate->EditBends().huoQuLine[0] = f3dLine(f3dPoint(0, 160, 0), f3dPoint(0, 0, 0));
        } else if (kind == 18) {
            outline = kFolded;
            count = std::size(kFolded);
            plate->faceCount = 3;
            // The folded plate and the corner both have three faces; this value is what tells them
            // apart when the bend normals are set below.
            plate->designType = 5;
            plate->EditBends().huoQuLine[0] = f3dLine(f3dPoint(0, 0, 0), f3dPoint(0, 160, 0));
            plate->EditBends().huoQuLine[1] = f3dLine(f3dPoint(150, 0, 0), f3dPoint(150, 160, 0));
        } else if (kind == 19) {
            outline = kCorner;
            count = std::size(kCorner);
            plate->faceCount = 3;
            plate->EditBends().huoQuLine[0] = f3dLine(f3dPoint(0, 0, 0), f3dPoint(160, 0, 0));
            plate->EditBends().huoQuLine[1] = f3dLine(f3dPoint(0, 0, 0), f3dPoint(0, 160, 0));
        }
        // Gives 8, 10, 12 or 14. As 20 is a multiple of 4, every folded plate gets 12 and every
        // corner 14.
        plate->thick = 8 + i % 4 * 2;
        const double a = 0.61 * i;
        // Already of unit length, since 0.36 + 0.64 = 1, and always tilted from the vertical, so
        // its cross product with the z axis is never zero.
        const f3dPoint z(std::cos(a) * 0.6, std::sin(a) * 0.6, 0.8);
        f3dPoint x = z ^ f3dPoint(0, 0, 1);
        x = x.normalized();
        plate->ucs.axis_z = z.normalized();
        plate->ucs.axis_x = x;
        plate->ucs.axis_y = plate->ucs.axis_z ^ x;
        plate->ucs.origin.Set((i % 40) * 3000.0, (i / 40) * 3000.0, 500.0 * (i % 7));
        // Bent faces: flaps at 60 degrees up (two faces, folded) or 90 degrees (corner).
        const double c60 = std::cos(GEOM_PI / 3);
        const double s60 = std::sin(GEOM_PI / 3);
        // Turns a vector from the plate's frame into the tower's without adding the origin:
        // normals use it as it is, positions add the origin themselves. It reads the axes when
        // called, so they must be set first.
        auto world = [&](const f3dPoint& local) {
            return local.x * plate->ucs.axis_x + local.y * plate->ucs.axis_y + local.z * plate->ucs.axis_z;
        };
        // Chosen in a second step because the normals need the plate's axes, which were not yet
        // set where the outline was picked. Entry 0 belongs to face 2 and entry 1 to face 3.
        if (plate->faceCount == 2)
            plate->EditBends().huoQuNorm[0] = world(f3dPoint(-s60, 0, c60));
        else if (plate->designType == 5) {
            plate->EditBends().huoQuNorm[0] = world(f3dPoint(s60, 0, c60));
            plate->EditBends().huoQuNorm[1] = world(f3dPoint(-s60, 0, c60));
        } else if (plate->faceCount == 3) {
            plate->EditBends().huoQuNorm[0] = world(f3dPoint(0, 1, 0));
            plate->EditBends().huoQuNorm[1] = world(f3dPoint(1, 0, 0));
        }
        // Vertex ids count from 1 in outline order.
        int id = 1;
        for (size_t k = 0; k < count; ++k)
            plate->vertexList.append(MakePlankVertex(outline[k].x, outline[k].y, 0, outline[k].code, id++));
        plate->showHoles = 1;
        for (int k = 0; k < kBoltsPerPlate; ++k) {
            CLsPart* ls = tower.Ls.Add(true);
            ls->diameter = 20;
            ls->validLen = 50;
            // Two by two at x = 20 and 50, y = 30 and 60 in the plate's frame.
            const f3dPoint local(20.0 + 30 * (k % 2), 30.0 + 30 * (k / 2), 0);
            ls->basePos = plate->ucs.origin + world(local);
            ls->SetWorkNorm(plate->ucs.axis_z);
            // These bolts are not added to the bolts vector, so whatever walks that vector passes
            // them over.
            plate->lsRefList->Append(ls, 1);
        }
        plate->isModified = 1;
        return plate;
    }

    // Sets the change flags again without altering any geometry, so the same model can be used for
    // another pass. The plates' own bolts are not in the vector and keep their flag as it is.
    void MarkAllModified()
    {
        for (CJgPart* jg : angles)
            jg->isModified = 1;
        for (CLsPart* ls : bolts)
            ls->solidDirty = 1;
        for (CPlankPart* plate : plates)
            plate->isModified = 1;
    }
};

// Built on the first call; as the function is inline, every source file of the program that
// includes this header shares the one model and any changes made to it.
inline Model& TheModel()
{
    static Model model;
    return model;
}

} // namespace benchtower
