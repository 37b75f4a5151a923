// The leg-clash test body beside one leg of an angle, tested against another angle's solid.
#include "solids/jg_seg_body.h"

#include "geometry/containers/body.h"
#include "model/parts/angle/jgpart.h"
#include "model/settings/syspara.h"
#include "solids/jg_solid_maker.h"

// Lays out a temporary shell from one angle's ridge, leg directions and inner root line, then
// intersects it with the other angle's freshly built solid. The shell is made in world
// coordinates, which is where the maker leaves its solid, so neither needs moving. The shell is
// local to the call, while the rebuilt solid stays on the other angle.
int BuildJgSegBody(CJgPart* jg, int leg, CJgPart* other, int reserved, double gap)
{
    (void)reserved;
    if (!jg || !other || jg == other)
        return 0;
    const double a = gap == -1 ? double(sys.vertexGap) : gap;
    const f3dPoint S = jg->GetStartPos();
    const f3dPoint E = jg->GetEndPos();
    const f3dPoint d = (E - S).normalized();
    const f3dPoint S1 = S - jg->startOddment * d;
    const f3dPoint E1 = E + jg->endOddment * d;
    const f3dPoint I0 = jg->GetStartInnerBerPos() - jg->startOddment * d;
    const f3dPoint I1 = jg->GetEndInnerBerPos() + jg->endOddment * d;
    const f3dPoint nX = jg->GetWingNormX();
    const f3dPoint nY = jg->GetWingNormY();
    const f3dPoint vX = jg->GetWingVecX();
    const f3dPoint vY = jg->GetWingVecY();
    const double w = jg->GetWidth();
    const double t = jg->GetThick();

    fBody body;
    // With w 100, t 10 and a 5, the first quad lies 5 out along nX; the second lies 105 along vY
    // and runs from 100 along nY to 15 against it.
    if (leg) {
        body.vertices.append(S1 + a * nX + w * nY);
        body.vertices.append(E1 + a * nX + w * nY);
        body.vertices.append(E1 + a * nX + w * vX);
        body.vertices.append(S1 + a * nX + w * vX);
        body.vertices.append(S1 + (a + w) * vY + w * nY);
        body.vertices.append(E1 + (a + w) * vY + w * nY);
        body.vertices.append(E1 + (a + w) * vY - (a + t) * nY);
        body.vertices.append(S1 + (a + w) * vY - (a + t) * nY);
    } else {
        body.vertices.append(S1 + a * nY + (a + w) * nX);
        body.vertices.append(E1 + a * nY + (a + w) * nX);
        body.vertices.append(E1 + a * nY + (a + w) * vY);
        body.vertices.append(S1 + a * nY + (a + w) * vY);
        body.vertices.append(S1 + (a + w) * vX + w * nX);
        body.vertices.append(E1 + (a + w) * vX + w * nX);
        body.vertices.append(E1 + (a + w) * vX - (a + t) * nX);
        body.vertices.append(S1 + (a + w) * vX - (a + t) * nX);
    }
    // The root points must follow exactly eight others, because the face table addresses them as 8
    // and 9.
    body.vertices.append(I0);
    body.vertices.append(I1);
    // A fourth index of -1 marks a triangle.
    const int faces[4][4] = { { 0, 1, 2, 3 }, { 4, 5, 6, 7 }, { 6, 7, 8, -1 }, { 9, 8, 7, -1 } };
    for (const auto& cycle : faces) {
        f3dPolyFace* face = body.faces.append();
        const int n = cycle[3] < 0 ? 3 : 4;
        for (int i = 0; i < n; ++i)
            body.NewEdgeLine(face, cycle[(i + 1) % n], cycle[i]);
    }

    // Without the flag, CreateJgSolid would return early and keep an existing body. Its exceptions
    // pass through to the caller.
    other->isModified = 1;
    CJgSolidMaker maker;
    maker.CreateJgSolid(other);
    return other->body && body.IsIntWith(other->body) ? 1 : 0;
}
