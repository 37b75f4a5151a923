// CJgSolidMaker: the entry, the angle's system, the section points and the faces of a straight angle.
#include "solids/jg_solid_maker.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/jgpart.h"
#include "model/settings/syspara.h"
#include "platform/exceptions.h"
#include "platform/ui.h"
#include "solids/solid_faces.h"

#include <cmath>

namespace {

// One face of a flattening group: 'C' in the body colour, 'E' in the leg-edge colour.
struct FlatFace {
    char colour;
    int count;
    int v[5];
};
using FlatGroup = FlatFace[12];

// The twelve faces that replace an end face when that end is flattened, in creation order. The
// second and third face of each group are the two broad faces of the flat part. The fourth, the tip
// edge of the flat part, also runs through the unflattened leg's inner tip point, which lies halfway
// along its edge at the plain section (start X: point 2 between 1 and 17): the faces beyond that
// edge meet it there, and without the point the body would not close.
constexpr FlatGroup kFlatStartX = {
    {'C', 5, {12, 13, 14, 15, 16}}, {'C', 4, {12, 0, 1, 13}}, {'C', 4, {14, 17, 18, 15}},
    {'E', 5, {1, 2, 17, 14, 13}}, {'C', 4, {0, 12, 16, 19}}, {'C', 4, {15, 18, 19, 16}},
    {'C', 3, {17, 5, 18}}, {'C', 3, {4, 2, 3}}, {'E', 3, {17, 2, 5}}, {'E', 3, {4, 5, 2}},
    {'C', 3, {5, 0, 19}}, {'C', 3, {5, 19, 18}},
};
constexpr FlatGroup kFlatStartY = {
    {'C', 5, {12, 16, 15, 14, 13}}, {'C', 4, {0, 12, 13, 5}}, {'C', 4, {14, 15, 18, 17}},
    {'E', 5, {5, 13, 14, 17, 4}}, {'C', 4, {12, 0, 19, 16}}, {'C', 4, {15, 16, 19, 18}},
    {'C', 3, {1, 17, 18}}, {'C', 3, {2, 3, 4}}, {'E', 3, {4, 17, 1}}, {'E', 3, {1, 2, 4}},
    {'C', 3, {1, 19, 0}}, {'C', 3, {1, 18, 19}},
};
constexpr FlatGroup kFlatEndX = {
    {'C', 5, {12, 16, 15, 14, 13}}, {'C', 4, {6, 12, 13, 7}}, {'C', 4, {14, 15, 18, 17}},
    {'E', 5, {7, 13, 14, 17, 8}}, {'C', 4, {12, 6, 19, 16}}, {'C', 4, {15, 16, 19, 18}},
    {'C', 3, {11, 17, 18}}, {'C', 3, {10, 9, 8}}, {'E', 3, {8, 17, 11}}, {'E', 3, {11, 10, 8}},
    {'C', 3, {11, 19, 6}}, {'C', 3, {11, 18, 19}},
};
constexpr FlatGroup kFlatEndY = {
    {'C', 5, {12, 13, 14, 15, 16}}, {'C', 4, {12, 6, 11, 13}}, {'C', 4, {14, 17, 18, 15}},
    {'E', 5, {11, 10, 17, 14, 13}}, {'C', 4, {6, 12, 16, 19}}, {'C', 4, {15, 18, 19, 16}},
    {'C', 3, {17, 7, 18}}, {'C', 3, {8, 10, 9}}, {'E', 3, {17, 10, 7}}, {'E', 3, {8, 7, 10}},
    {'C', 3, {7, 6, 19}}, {'C', 3, {7, 19, 18}},
};

// Makes the group's faces; out[0] and out[1] receive its second and third face.
void AppendFlatGroup(fBody& body, const std::vector<f3dPoint*>& table, const FlatGroup& group,
    uint32_t c, uint32_t e, f3dPolyFace* out[2])
{
    for (int i = 0; i < 12; ++i) {
        const FlatFace& f = group[i];
        f3dPolyFace* face = AppendCycleFace(body, table, f.v, f.count, f.colour == 'E' ? e : c);
        if (i == 1 || i == 2)
            out[i - 1] = face;
    }
}

// Body colour by class flags: a joint wrap angle (not plain) part colour 10, a short angle (neither
// plain nor wrap) part colour 11, any other angle part colour 1.
uint32_t JgBodyColor(const CJgPart& jg)
{
    if ((jg.classFlags & JG_CLASS_WRAP) && !(jg.classFlags & JG_CLASS_PLAIN))
        return PartColor(kColorJoint);
    if ((jg.classFlags & JG_CLASS_SHORT) && !(jg.classFlags & (JG_CLASS_PLAIN | JG_CLASS_WRAP)))
        return PartColor(kColorShortJg);
    return PartColor(kColorJg);
}

// Style 0 of the angle's system: origin at the ridge start, Z along the member, Y = minus the X-leg
// normal, X = Y x Z (along the X leg).
UCS_STRU JgSolidUcs(CJgPart& jg)
{
    UCS_STRU ucs;
    ucs.origin = jg.GetStartPos();
    ucs.axis_z = jg.GetEndPos() - jg.GetStartPos();
    normalize(ucs.axis_z);
    ucs.axis_y = -jg.GetWingNormX();
    ucs.axis_x = ucs.axis_y ^ ucs.axis_z;
    normalize(ucs.axis_x);
    normalize(ucs.axis_y);
    return ucs;
}

} // namespace

CJgSolidMaker::CJgSolidMaker()
{
    // UCS_STRU starts with four zero points already; the other fields are set by every build.
}

void CJgSolidMaker::CreateJgSolid(CJgPart* pJg)
{
    if (!pJg)
        return;
    if (pJg->body && !pJg->isModified)
        return;
    const int complete = BuildAfresh(*pJg);
    if (!TransToModel(pJg->body)) {
        CString text;
        text.Format("句柄为0X%X的角钢坐标转换出错", pJg->handle);
        throw text;
    }
    if (complete)
        pJg->SetModified(0);
}

int CJgSolidMaker::BuildAfresh(CJgPart& jg)
{
    if (jg.body)
        jg.body->Empty();
    else
        jg.body = new fBody();
    material = jg.material;
    wingWide = jg.GetWidth();
    wingThick = jg.GetThick();
    ucs = JgSolidUcs(jg);
    return BuildJgBody(&jg);
}

bool CJgSolidMaker::MakeJgSolidQuietly(CJgPart* pJg)
{
    if (!pJg)
        return false;
    if (pJg->body && !pJg->isModified)
        return true;
    quiet = true;
    try {
        const int complete = BuildAfresh(*pJg);
        quiet = false;
        return complete && TransToModel(pJg->body);
    } catch (...) {
        quiet = false;
        return false;
    }
}

int CJgSolidMaker::TransToModel(fBody* pBody)
{
    if (!pBody)
        return 0;
    return MoveBodyToWorld(*pBody, ucs);
}

// For an angle 100 x 10 with legs at 90 degrees, the start section is the L with corners (0, 0),
// (0, 100), (10, 100), (10, 10), (100, 10), (100, 0), seen in the angle's x-y plane.
int CJgSolidMaker::BuildJgBody(CJgPart* pJg)
{
    CJgPart& jg = *pJg;
    fBody& body = *jg.body;
    const uint32_t c = JgBodyColor(jg);
    const uint32_t e = PartColor(kColorJgEdge);
    const double w = wingWide;
    const double t = wingThick;

    length = (jg.GetEndPos() - jg.GetStartPos()).mod();
    const double L = length;
    nY = jg.GetWingNormY();
    vector_trans(nY, ucs, 0);
    nY.z = 0;
    normalize(nY);
    yd.Set(nY.y, -nY.x, 0);
    const f3dPoint nX(0, -1, 0);
    f3dPoint b(yd.x + 1, yd.y, 0);
    normalize(b);
    if (std::fabs(b.y) < 1e-9)
        throw "角钢两肢方向重合,数据错误";

    startOdd = jg.startOddment;
    endOdd = jg.endOddment;
    const int flatPos = (jg.flatPos == 1 || jg.flatPos == 2) ? jg.flatPos : 0;
    flatWing = jg.flatWing;
    flatA = flatPos == 1 ? jg.flatLength : 0;
    flatA2 = flatPos == 2 ? jg.flatLength : 0;

    const double z0 = flatA - startOdd;
    const double z1 = L + endOdd - flatA2;
    f3dPoint p[20];
    const double zs[2] = { z0, z1 };
    for (int s = 0; s < 2; ++s) {
        const double z = zs[s];
        f3dPoint* q = p + 6 * s;
        q[0].Set(0, 0, z);
        q[1].Set(w * yd.x, w * yd.y, z);
        q[2].Set(w * yd.x - t * nY.x, w * yd.y - t * nY.y, z);
        q[3].Set(t * b.x / b.y, t, z);
        q[4].Set(w, t, z);
        q[5].Set(w, 0, z);
    }
    if (flatPos) {
        const bool atStart = flatPos == 1;
        const f3dPoint d = flatWing == 0 ? yd : f3dPoint(1, 0, 0);
        const f3dPoint n = flatWing == 0 ? nY : nX;
        const double zf = atStart ? -startOdd : L + endOdd;
        const double h = atStart ? flatA : -flatA2;
        p[12].Set(0, 0, zf);
        p[13] = w * d;
        p[14] = w * d - 2 * t * n;
        p[15] = p[14] - (w - t) * d;
        p[16] = -t * n;
        for (int i = 13; i <= 16; ++i)
            p[i].z = zf;
        for (int i = 0; i < 3; ++i) {
            p[17 + i] = p[14 + i];
            p[17 + i].z += h;
        }
        // The flattened leg's tip returns to its place over a transition away from the flat end.
        if (atStart && flatWing == 0) {
            p[5].z += 2 * w;
            p[4].z += 2 * w + 2 * t;
        } else if (atStart) {
            p[1].z += 2 * w;
            p[2].z += 2 * w + t;
        } else if (flatWing == 0) {
            p[11].z -= 2 * w;
            p[10].z -= 2 * w + t;
        } else {
            p[7].z -= 2 * w;
            p[8].z -= 2 * w + t;
        }
    }
    const int pointCount = flatPos ? 20 : 12;
    for (int i = 0; i < pointCount; ++i)
        body.vertices.append(p[i]);

    LegHoles xHoles;
    LegHoles yHoles;
    if (jg.showHoles || sys.showAllHoles) {
        try {
            CollectHoles(jg, xHoles, yHoles);
        } catch (const CPtrException& error) {
            if (!quiet)
                ShowMessage(error.m_sError, MB_OK);
            return 0;
        }
    }

    const std::vector<f3dPoint*> table = BodyVertexTable(body);
    f3dPolyFace* flatStart[2] = { nullptr, nullptr };
    f3dPolyFace* flatEnd[2] = { nullptr, nullptr };
    if (flatPos == 1)
        AppendFlatGroup(body, table, flatWing == 0 ? kFlatStartX : kFlatStartY, c, e, flatStart);
    else
        AppendCycleFace(body, table, { 0, 1, 2, 3, 4, 5 }, c);
    if (flatPos == 2)
        AppendFlatGroup(body, table, flatWing == 0 ? kFlatEndX : kFlatEndY, c, e, flatEnd);
    else
        AppendCycleFace(body, table, { 6, 11, 10, 9, 8, 7 }, c);

    f3dPolyFace* yInner = AppendCycleFace(body, table, { 3, 2, 8, 9 }, c);
    f3dPolyFace* yOuter = AppendCycleFace(body, table, { 0, 6, 7, 1 }, c);
    CutHoles(body, yHoles, true, yInner, yOuter, flatStart, flatEnd);
    f3dPolyFace* xOuter = AppendCycleFace(body, table, { 0, 5, 11, 6 }, c);
    f3dPolyFace* xInner = AppendCycleFace(body, table, { 4, 3, 9, 10 }, c);
    CutHoles(body, xHoles, false, xOuter, xInner, flatStart, flatEnd);
    AppendCycleFace(body, table, { 5, 4, 10, 11 }, e);
    AppendCycleFace(body, table, { 2, 1, 7, 8 }, e);

    CutEnds(jg, body);
    return 1;
}
