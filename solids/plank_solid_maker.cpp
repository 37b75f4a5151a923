// CPlankSolidMaker: the entry, the hole circles, the folding of the outline and the two layers of a plate.
#include "solids/plank_solid_maker.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/settings/syspara.h"
#include "platform/exceptions.h"
#include "platform/ui.h"
#include "solids/ls_hole_maker.h"
#include "solids/plank_solid_build.h"
#include "solids/solid_faces.h"

#include <algorithm>
#include <cmath>
#include <string>

using namespace planksolid;

namespace {

constexpr int kHoleSides = 12;
// Every bend stands this far (mm) off its bend line, more where the face folds up over the top.
constexpr double kBaseSetback = 0.5;
// The fixed colour of plates of styles other than 0 and 1: red 0, green 255, blue 128.
constexpr uint32_t kOtherPlankColor = 0x0080FF00u;

bool IsFaceCode(int code)
{
    return code >= 1 && code <= 3;
}

int HighDigit(int code)
{
    return std::max(code / 10, code % 10);
}

// Each bolt's hole goes to the face whose normal lies nearest to the bolt's: a two-face plate takes
// face 2 on a tie, a three-face plate face 1 when it is at least as near as both others, then face 2
// when it is at least as near as face 3.
void CollectHoles(Build& b)
{
    CPlankPart& plate = *b.plate;
    CLsRefList* list = plate.lsRefList;
    if (!list)
        return;
    f3dPoint n1 = plate.ucs.axis_z;
    f3dPoint n2 = plate.Bends().huoQuNorm[0];
    f3dPoint n3 = plate.Bends().huoQuNorm[1];
    normalize(n1);
    normalize(n2);
    normalize(n3);
    for (CLsRef* ref = list->GetFirst(); ref; ref = list->GetNext()) {
        CLsPart* bolt = ref->GetLsPtr();
        if (!bolt)
            throw CPtrException();
        const f3dPoint n = bolt->GetWorkNorm();
        const double a1 = std::fabs(n * n1);
        const double a2 = std::fabs(n * n2);
        const double a3 = std::fabs(n * n3);
        int face = 1;
        if (b.faces == 2)
            face = a2 >= a1 ? 2 : 1;
        else if (b.faces >= 3)
            face = (a1 >= a2 && a1 >= a3) ? 1 : (a2 >= a1 && a2 >= a3) ? 2 : 3;
        f3dCircle circle;
        circle.radius = (bolt->GetDiameter() + bolt->holeDIncrement) / 2.0;
        circle.centre = bolt->GetBasePoint();
        coord_trans(circle.centre, plate.ucs, 0);
        circle.norm = n;
        vector_trans(circle.norm, plate.ucs, 0);
        b.holes[face].push_back(circle);
    }
}

// Pick points: the first outline vertex of each face; a folded plate's face 1 takes the average of
// the whole outline.
void FindPicks(Build& b, const std::vector<f3dPoint>& outline)
{
    bool found[4] = {};
    for (const f3dPoint& v : outline) {
        const int k = v.feature;
        if (IsFaceCode(k) && !found[k]) {
            found[k] = true;
            b.pick[k] = v;
        }
    }
    if (b.folded && !outline.empty()) {
        f3dPoint sum;
        for (const f3dPoint& v : outline)
            sum += v;
        b.pick[1] = sum / double(outline.size());
        found[1] = true;
    }
    for (int k = 1; k <= b.faces; ++k) {
        if (!found[k])
            throw CString(kNoPickText[k]);
    }
}

// Bend angle, folded pick point, set-back and normal of faces 2 and 3. The bend lines are first
// brought into the direction about which a right-hand turn by the bend angle folds the base face
// onto the bent one (the plate keeps that direction).
void FoldFaces(Build& b, double theta[4])
{
    CPlankPart& plate = *b.plate;
    plate.OrientHuoQuLines();
    const f3dPoint Z(0, 0, 1);
    for (int k = 2; k <= b.faces; ++k) {
        const f3dLine& line = plate.Bends().huoQuLine[k - 2];
        theta[k] = cal_angle_of_2vec(plate.ucs.axis_z, plate.Bends().huoQuNorm[k - 2]);
        rotate_point_around_axis(b.pick[k], theta[k], line.startPt, line.endPt);
        b.setback[k] = kBaseSetback;
        if (b.pick[k].z > 0)
            b.setback[k] += b.t * std::tan(std::fabs(theta[k]) / 2);
        b.normal[k] = Z;
        RotateVectorAroundVector(b.normal[k], theta[k], line.endPt - line.startPt);
    }
}

// The bottom layer of a bent plate: face vertices folded onto their face, and each bend vertex as
// three: a copy set back from the bend line towards the vertex before it (carrying that vertex's face,
// face 1 when it is a bend vertex too), the bend vertex itself, and a copy set back towards the vertex
// after it. A face code the plate does not have is refused like any other wrong code.
void FoldOutline(Build& b, const std::vector<f3dPoint>& outline, const double theta[4])
{
    CPlankPart& plate = *b.plate;
    const f3dPoint Z(0, 0, 1);
    auto fold = [&](f3dPoint p, int code) {
        if (code == 2 || code == 3)
            rotate_point_around_axis(
                p, theta[code], plate.Bends().huoQuLine[code - 2].startPt, plate.Bends().huoQuLine[code - 2].endPt);
        return p;
    };
    auto push = [&](const f3dPoint& p, int code) {
        b.bottom.push_back(p);
        b.code.push_back(code);
    };
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const f3dPoint& v = outline[i];
        const int code = v.feature;
        if (IsFaceCode(code)) {
            if (code > b.faces)
                throw CString(kBadFaceCodeText);
            push(fold(v, code), code);
            continue;
        }
        if (code <= 10) // below 1, or 4 to 10
            throw CString(kBadFaceCodeText);
        const int h = HighDigit(code);
        if ((h != 2 && h != 3) || h > b.faces)
            throw CString(kBadFaceCodeText);
        const f3dLine& line = plate.Bends().huoQuLine[h - 2];
        f3dPoint p = Z ^ (line.endPt - line.startPt);
        normalize(p);
        const double s = b.setback[h];
        const f3dPoint& before = outline[(i + n - 1) % n];
        const f3dPoint& after = outline[(i + 1) % n];
        for (int side = 0; side < 2; ++side) {
            const f3dPoint& nb = side == 0 ? before : after;
            const int nbCode = nb.feature > 10 ? 1 : nb.feature;
            const double sign = DistOf2dPtLine(nb, line.startPt, line.endPt) < 0 ? -1.0 : 1.0;
            f3dPoint copy = v + (sign * s) * p;
            copy.feature = nbCode;
            if (side == 1)
                push(v, code); // between its two copies, unmoved
            push(fold(copy, nbCode), nbCode);
        }
    }
}

// Twice the signed area of the outline in the plate's plane: positive when it runs counter-clockwise.
double OutlineArea2(const std::vector<f3dPoint>& outline)
{
    double a = 0;
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) {
        const f3dPoint& p = outline[i];
        const f3dPoint& q = outline[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return a;
}

// The top layer: each vertex moved t along its face's normal; a bend vertex along the bisector of
// its two faces' normals, far enough to lie t from both top planes.
void MakeTopLayer(Build& b, std::vector<f3dPoint>& top)
{
    const int n = b.N();
    top.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        const int c = b.code[size_t(i)];
        const f3dPoint& p = b.bottom[size_t(i)];
        if (IsFaceCode(c)) {
            top[size_t(i)] = p + b.t * b.normal[c];
            continue;
        }
        const int d1 = c / 10;
        const int d2 = c % 10;
        if (!IsFaceCode(d1) || !IsFaceCode(d2) || d1 > b.faces || d2 > b.faces)
            throw CString(kBadBendCodeText);
        f3dPoint bis = b.normal[d1] + b.normal[d2];
        const double cosv = normalize(bis) ? bis * b.normal[d1] : 0;
        top[size_t(i)] = std::fabs(cosv) > 1e-9 ? p + (b.t / cosv) * bis : p + b.t * b.normal[d1];
    }
}

} // namespace

CPlankSolidMaker::CPlankSolidMaker()
    : m_pReserved(nullptr)
{
}

CPlankSolidMaker::~CPlankSolidMaker() = default;

uint32_t PlankSolidColor(const CPlankPart& plate)
{
    if (plate.plankStyle == PLANK_STYLE_ORDINARY)
        return PartColor(kColorPlank);
    if (plate.plankStyle == PLANK_STYLE_JOINT)
        return PartColor(kColorJoint);
    return kOtherPlankColor;
}

void CPlankSolidMaker::CreatePlankSolid(CPlankPart* plate, int color)
{
    if (!plate)
        return;
    if (plate->body && !plate->isModified)
        return;
    if (plate->body)
        plate->body->Empty();
    else
        plate->body = new fBody();
    plate->isModified = 0;
    plate->MarkModified();
    const uint32_t c = color == -1 ? PlankSolidColor(*plate) : static_cast<uint32_t>(color);
    try {
        BuildPlankBody(plate, c);
    } catch (const char* text) {
        ShowMessage(CString(text), MB_OK);
    } catch (const CString& text) {
        ShowMessage(text, MB_OK);
    } catch (const std::string& text) {
        ShowMessage(CString(text), MB_OK);
    } catch (const CPtrException& error) {
        ShowMessage(error.m_sError, MB_OK);
    }
}

bool CPlankSolidMaker::MakePlankSolidQuietly(CPlankPart* plate)
{
    if (!plate)
        return false;
    if (plate->body && !plate->isModified)
        return true;
    if (plate->body)
        plate->body->Empty();
    else
        plate->body = new fBody();
    try {
        BuildPlankBody(plate, PlankSolidColor(*plate));
    } catch (...) {
        return false;
    }
    return true;
}

// For a one-face rectangle of thickness 10 the body has 8 vertices (the outline at z = 0, then at
// z = 10) and 6 faces: the bottom in reverse outline order, the top, and four sides.
void CPlankSolidMaker::BuildPlankBody(CPlankPart* pPlate, uint32_t color)
{
    if (!pPlate || !pPlate->body)
        return;
    CPlankPart& plate = *pPlate;
    fBody& body = *plate.body;
    Build b;
    b.plate = pPlate;
    b.color = color;
    b.t = plate.GetThick();
    b.faces = plate.faceCount;
    b.folded = plate.designType == 5;
    b.normal[1].Set(0, 0, 1);

    if (plate.showHoles || sys.showAllHoles)
        CollectHoles(b);
    if (b.faces < 1)
        throw CString(kNoFaceText);
    if (b.faces > 3)
        throw CString(kTooManyFacesText);

    std::vector<f3dPoint> outline;
    outline.reserve(size_t(plate.vertexList.GetNodeNum()));
    plate.vertexList.ForEach([&](f3dPoint& v) {
        outline.push_back(v);
        return true;
    });
    b.reversed = OutlineArea2(outline) < 0;
    if (b.faces == 1) {
        // Every vertex of a flat plate lies on its one face, whatever code it carries.
        b.bottom = outline;
        b.code.assign(outline.size(), 1);
    } else {
        double theta[4] = {};
        FindPicks(b, outline);
        FoldFaces(b, theta);
        FoldOutline(b, outline, theta);
    }
    std::vector<f3dPoint> top;
    MakeTopLayer(b, top);
    for (const f3dPoint& p : b.bottom)
        body.vertices.append(p);
    for (const f3dPoint& p : top)
        body.vertices.append(p);

    MakeFaces(b, body);

    CLsHoleMaker maker;
    for (int k = 1; k <= b.faces; ++k) {
        for (const f3dCircle& circle : b.holes[k]) {
            UCS_STRU frame;
            frame.axis_z = circle.norm;
            frame.origin = circle.centre;
            maker.CreateLsHole(frame, circle.radius * 2, b.topFace[k], b.bottomFace[k], &body, kHoleSides);
        }
    }
    MoveBodyToWorld(body, plate.ucs);
}
