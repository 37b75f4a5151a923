// The structure bolt list, the special-spacing list and what is drawn from them.
#include "cadplugin/drawings/stru_ls_list.h"

#include "cadplugin/cad/cad_access.h"
#include "cadplugin/drawings/face_ucs.h"
#include "cadplugin/drawings/jg_list_stru.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/settings/sys_set_para.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

CStruLsList StruLsList;
CHandleList<LS_SPACE_DIM_STRU> LsSpaceDimList;

namespace {

constexpr double kPi = 3.14159265358979323846;
// A bolt whose axis makes |cos| above this with the normal it is judged against is seen end-on.
constexpr double kEndOnCos = 0.97;

} // namespace

LS_DRAW_STRU* CStruLsList::AddLsToStruList(const CLsRef* ref, f3dPoint drawNormal)
{
    if (!ref || !ref->GetLsPtr())
        return nullptr;
    CLsPart* bolt = ref->GetLsPtr();
    if (LS_DRAW_STRU* listed = FindLs(bolt)) {
        if (ref->rayNo == 1 && bolt->springWasher == 0)
            listed->refFlag = 1;
        return listed;
    }
    LS_DRAW_STRU* rec = m_list.Append();
    rec->refFlag = ref->rayNo;
    rec->bolt = bolt;
    normalize(drawNormal);
    rec->drawNormal = drawNormal;
    rec->sideView = std::fabs(bolt->GetWorkNorm() * drawNormal) > kEndOnCos ? 0 : 1;
    rec->position = bolt->GetBasePoint() - bolt->GetWorkNorm() * bolt->PosDesign().normOffset;
    m_byBolt[bolt] = rec;
    return rec;
}

LS_DRAW_STRU* CStruLsList::FindLs(const CLsPart* bolt)
{
    const auto found = m_byBolt.find(bolt);
    return found == m_byBolt.end() ? nullptr : found->second;
}

void CStruLsList::Empty()
{
    m_list.Empty();
    m_byBolt.clear();
}

namespace {

// The bolt's axis in the drawing plane, and its length there (0: seen along its axis).
f3dPoint DrawnAxis(const CLsPart& bolt, const UCS_STRU& ucs, double& length)
{
    f3dPoint v = bolt.GetWorkNorm();
    vector_trans(v, ucs, 0);
    length = std::sqrt(v.x * v.x + v.y * v.y);
    return v;
}

// Whether the record's symbol is drawn with a washer mark.
bool DrawsWasherMark(const LS_DRAW_STRU& rec, const UCS_STRU& ucs)
{
    if (!rec.refFlag)
        return false;
    double length = 1.0;
    if (rec.sideView)
        DrawnAxis(*rec.bolt, ucs, length);
    return length >= 1e-9;
}

} // namespace

void CStruLsList::DrawLsSymbols(cad::Handle record, const UCS_STRU& ucs, double scale)
{
    if (!(scale > 0))
        return;
    // A pad plate under several bolts is one part and is named once: on the washer mark of its
    // master bolt, or of the first of its bolts with a mark when the master has none here. The
    // marks of its other bolts are drawn without the name (spacing dimensions start at them).
    std::unordered_map<uint32_t, const CLsPart*> padNamedAt;
    for (LS_DRAW_STRU* rec = GetFirst(); rec; rec = GetNext()) {
        const CLsPart& bolt = *rec->bolt;
        if (bolt.gasket.gasketType != 1 || !DrawsWasherMark(*rec, ucs))
            continue;
        const auto [at, first] = padNamedAt.emplace(bolt.gasket.padHandle, &bolt);
        if (!first && bolt.gasket.padMaster != 0 && at->second->gasket.padMaster == 0)
            at->second = &bolt;
    }
    for (LS_DRAW_STRU* rec = GetFirst(); rec; rec = GetNext()) {
        CLsPart& bolt = *rec->bolt;
        char name[40];
        double rotation = 0.0;
        if (rec->sideView) {
            std::snprintf(name, sizeof name, "%s", bolt.footNail ? "NAIL_SIDE" : "LS_SIDE");
            double length = 0.0;
            const f3dPoint v = DrawnAxis(bolt, ucs, length);
            if (length < 1e-9)
                continue; // seen along its axis after all: no side to show
            rotation = std::asin(v.y / length);
            if (v.x < 0)
                rotation = kPi - rotation;
        } else if (bolt.footNail) {
            std::snprintf(name, sizeof name, "NAIL_FRONT");
        } else {
            std::snprintf(name, sizeof name, "M%dX%.0f", bolt.GetDiameter(), bolt.GetLength());
        }
        const f3dPoint at = ToDrawing(rec->position, ucs, scale);
        // Round holes are the bolt's hole at the drawing's scale, and so are the symbols drawn
        // beside them (a symbol block is a circle of radius 1): every bolt of a group reads as a
        // hole of its own at any scale. Symbols ("图符") stay one size; scaled ones ("比例图符")
        // are 16 / scale.
        const double holeRadius = (bolt.GetDiameter() + std::max(bolt.holeDIncrement, 0.0)) / 2 / scale;
        if (g_sysSetPara.LsKongStyle == 0 && !rec->sideView && rec->refFlag == 0) {
            NewCircleWithXrec(record, at, holeRadius, bolt.handle);
            continue;
        }
        const double symbolScale = g_sysSetPara.LsKongStyle == 2 ? 16.0 / scale
            : g_sysSetPara.LsKongStyle == 1                       ? 1.0
                                                                  : holeRadius;
        if (rec->refFlag) {
            const auto pad = padNamedAt.find(bolt.gasket.padHandle);
            const bool named = bolt.gasket.gasketType != 1 || pad == padNamedAt.end() || pad->second == &bolt;
            DrawLsPadPoint(record, *rec, at, named);
        }
        // A block whose drawing the support folder lacks is left out; the drawing goes on.
        InsertBlockDwg(record, at, name, symbolScale, rotation, rec->sideView ? 0 : bolt.handle);
    }
}

void ClearStruLsList() { StruLsList.Empty(); }

void DrawLsPadPoint(cad::Handle record, LS_DRAW_STRU& rec, const f3dPoint& drawPoint, bool named)
{
    auto point = std::make_unique<cad::PointEntity>();
    point->layer = GetCurDatabase().Header().clayer;
    point->position = ToCadPoint(drawPoint);
    cad::Handle id = 0;
    if (!g_entSelSet.AppendEntity(record, id, std::move(point)))
        return;
    const CLsPart& bolt = *rec.bolt;
    for (LS_SPACE_DIM_STRU* dim = LsSpaceDimList.GetFirst(); dim; dim = LsSpaceDimList.GetNext()) {
        if (uint32_t(dim->handleA) == bolt.handle)
            dim->pointA = id;
        else if (uint32_t(dim->handleB) == bolt.handle)
            dim->pointB = id;
    }
    if (bolt.gasket.gasketType != 0 || bolt.gasket.count > 0) {
        char text[48] = "";
        if (!named) {
            // the washers are named on another mark of this drawing
        } else if (bolt.gasket.gasketType == 0) {
            std::snprintf(text, sizeof text, "-%dX%d", int(bolt.gasket.thick), int(bolt.gasket.count));
        } else if (const CPlankPart* pad = PluginTower().Plank.FromHandle(bolt.gasket.padHandle)) {
            // A pad plate stands in for the washers: it is named as the part lists name it, by its
            // part number, or by its thickness while it has none. Its handle, which the mark
            // showed before, is no name a reader of the drawing finds anywhere else.
            if (pad->partNo[0])
                std::snprintf(text, sizeof text, "垫板%s", pad->partNo);
            else
                std::snprintf(text, sizeof text, "垫板-%d", int(std::lround(pad->GetThick())));
        }
        SetEntXrec(id, bolt.handle, 2, text);
    }
}

void DrawLsSpaceDims(cad::Handle record)
{
    cad::Handle style = 0;
    GetTowerDimStyle(style, nullptr, g_sysSetPara.DimTextSize);
    cad::Database& db = GetCurDatabase();
    for (LS_SPACE_DIM_STRU* dim = LsSpaceDimList.GetFirst(); dim; dim = LsSpaceDimList.GetNext()) {
        const auto* a = dim->pointA ? db.GetAs<cad::PointEntity>(dim->pointA) : nullptr;
        const auto* b = dim->pointB ? db.GetAs<cad::PointEntity>(dim->pointB) : nullptr;
        if (!a || !b)
            continue;
        const f3dPoint p1 = FromCadPoint(a->position), p2 = FromCadPoint(b->position);
        double angle = Cal2dLineAng(p1.x, p1.y, p2.x, p2.y);
        if (angle < 0)
            continue; // both marks on one spot: nothing to measure
        if (angle > kPi / 2 && angle <= 3 * kPi / 2)
            angle -= kPi; // the text stays upright
        const f3dPoint mid((p1.x + p2.x) / 2, (p1.y + p2.y) / 2, 0);
        const f3dPoint x1 = GetPtInPolar(p1, angle + kPi / 2, 3.0);
        const f3dPoint x2 = GetPtInPolar(p2, angle + kPi / 2, 3.0);
        const f3dPoint at = GetPtInPolar(mid, angle + kPi / 2, 10.0);
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", dim->distance);
        cad::Handle id = 0;
        NewRotatedDim(id, record, x1, x2, at, text, style, angle);
        if (id)
            g_entSelSet.AddEntById(id);
    }
}

void EmptyStruDrawingLists()
{
    StruLsList.Empty();
    LsSpaceDimList.Empty();
    NearWingJgList.Empty();
    FarWingJgList.Empty();
}
