// Step bolts along a chain of main angles.
#include "design/plate/step_bolts.h"

#include "dialogs/search/search_dialogs.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/library/library_bolt.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The angle (or combined angle) behind a picked line; null for anything else or an angle without
// both end nodes.
CJgPart* PickedJg(CTower& tower, uint32_t h)
{
    CJgPart* jg = tower.Jg.FromHandle(h);
    if (!jg)
        jg = tower.GroupJg.FromHandle(h);
    if (!jg || !jg->startNode || !jg->endNode)
        return nullptr;
    return jg;
}

// The chain in pick order and the node it starts from. Throws nothing; a cancelled pick ends it.
struct Chain {
    std::vector<CJgPart*> jgs;
    CNode* start = nullptr;
};

Chain PickChain(CDesignContext& ctx, bool bottomUp)
{
    Chain chain;
    CNode* far = nullptr;
    for (;;) {
        const std::optional<uint32_t> id = ctx.view.PickLine(1);
        if (!id)
            break;
        CJgPart* jg = PickedJg(ctx.tower, *id);
        if (!jg)
            continue;
        // Step bolts change the angle they stand on: in client mode only its holder lays them,
        // and a refusal comes at the pick, before any bolt is made.
        if (!ctx.HasPermission(jg->permission)) {
            ShowMessage(FormatText("没有角钢0X%X的修改权限，不能在其上布置脚钉！", jg->handle));
            continue;
        }
        if (!chain.jgs.empty() && chain.jgs.back() == jg) {
            ShowMessage("重复选择了同一根角钢,请重新选择!");
            continue;
        }
        if (chain.jgs.empty()) {
            // z grows downwards: bottom-up starts at the lower node, the larger z.
            CNode* s = jg->startNode;
            CNode* e = jg->endNode;
            if (bottomUp)
                chain.start = s->pos.z > e->pos.z ? s : e;
            else
                chain.start = e->pos.z < s->pos.z ? e : s;
            far = chain.start == s ? e : s;
        } else if (jg->startNode == far) {
            far = jg->endNode;
        } else if (jg->endNode == far) {
            far = jg->startNode;
        } else {
            ShowMessage("所选角钢与上一角钢没有连接，请重新选择!");
            continue;
        }
        chain.jgs.push_back(jg);
        ctx.view.SetEntitySelected(jg->handle, 1);
    }
    return chain;
}

// A size text that gives a diameter and a length ("6.8M20X200", "M16X180").
bool SizeReadable(const CString& text)
{
    LsGuiGeText parts {};
    return SplitLsGuiGe(text.GetString(), &parts) && parts.diameter > 0 && parts.length > 0;
}

// Valid length of a step bolt of that diameter; the template's for other diameters.
double StepBoltLength(int diameter, double templateLength)
{
    switch (diameter) {
    case 16:
        return 180;
    case 20:
        return 200;
    case 24:
        return 240;
    default:
        return templateLength;
    }
}

// The outline of one face of a plate (1 to 3), unfolded into face 1's plane: the corners of that
// face and those on its bend lines; on a three-face plate whose outline passes from face 3 straight
// on to face 2, the point where the bend lines meet is a corner of every face. The whole outline
// when the face has fewer than three corners of its own.
std::vector<f3dPoint> FaceCorners(CPlankPart& plate, int face)
{
    std::vector<f3dPoint> all, own;
    for (int i = 0; i < plate.vertexList.GetNodeNum(); ++i)
        all.push_back(plate.vertexList[i]);
    if (plate.faceCount < 2)
        return all;
    bool inserted = false;
    for (size_t i = 0; i < all.size(); ++i) {
        const int f = all[i].feature;
        if (face == 1 ? (f <= 1 || f == PLANK_FACE_BEND_12 || f == PLANK_FACE_BEND_12 + 1) : (f == face || f == 10 + face))
            own.push_back(all[i]);
        if (plate.faceCount == 3 && plate.designType != 5 && !inserted && f == 3 && all[(i + 1) % all.size()].feature == 2) {
            f3dPoint b = plate.Bends().huoQuPoint;
            b.z = 0;
            own.push_back(b);
            inserted = true;
        }
    }
    return own.size() < 3 ? all : own;
}

// Whether the point (plate coordinates) lies inside the polygon or nearer to its edges than `margin`.
bool InOrNear(const f3dPoint& q, const std::vector<f3dPoint>& poly, double margin)
{
    bool inside = false;
    double nearest = 1e18;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const f3dPoint& a = poly[i];
        const f3dPoint& b = poly[j];
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
        const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        const double t = len2 > 1e-12 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
        nearest = std::min(nearest, std::hypot(q.x - (a.x + dx * t), q.y - (a.y + dy * t)));
    }
    return inside || nearest < margin;
}

// The first bolt the angle has through the leg whose normal is `norm` whose hole stands nearer than
// `distance` to a hole at q, or null.
CLsPart* LegBoltNear(CJgPart& jg, const f3dPoint& q, const f3dPoint& norm, double distance)
{
    if (!jg.lsRefList)
        return nullptr;
    for (CLsRef& ref : *jg.lsRefList) {
        CLsPart* bolt = ref.GetLsPtr();
        if (!bolt)
            throw CPtrException();
        if (std::fabs(bolt->GetWorkNorm() * norm) < 0.94)
            continue;
        f3dPoint p = bolt->GetBasePoint();
        project_point(p, q, norm);
        if ((p - q).mod() < distance)
            return bolt;
    }
    return nullptr;
}

// Whether a hole drilled square to a leg (axis `norm`, the leg's outer face through q, the leg
// `thick` thick) would run through a plate lying against that leg: a face of the plate square to
// the axis, within the plate's thickness of the leg on either side, whose outline the axis meets
// or passes nearer than `margin`.
bool HoleInAPlate(CTower& tower, const f3dPoint& q, const f3dPoint& norm, double thick, double margin)
{
    for (CPlankPart& plate : tower.Plank) {
        // A single-bolt connection's record is no plate.
        if (plate.designType == 6 || plate.vertexList.GetNodeNum() < 3)
            continue;
        const int index = plate.GetNormFaceI(norm);
        f3dPoint n = index == 0 ? plate.ucs.axis_z : plate.Bends().huoQuNorm[index - 1];
        if (normalize(n) == 0 || std::fabs(n * norm) < 0.999)
            continue;
        f3dPoint b0 = plate.ucs.origin;
        if (index > 0) {
            b0 = plate.Bends().huoQuLine[index - 1].startPt;
            b0.z = 0;
            coord_trans(b0, plate.ucs, 1);
        }
        // The plate's material along the axis, from q outwards; the leg lies from -thick to 0.
        const double t = plate.GetThick();
        const double z0 = plate.vertexList[0].z;
        const double s0 = ((b0 + n * z0) - q) * norm, s1 = ((b0 + n * (z0 + t)) - q) * norm;
        if (std::max(s0, s1) < -thick - t - 1 || std::min(s0, s1) > t + 1)
            continue;
        f3dPoint p = q + norm * (((b0 - q) * n) / (norm * n));
        plate.SpreadPoint(norm, p);
        p.z = 0;
        if (InOrNear(p, FaceCorners(plate, index + 1), margin))
            return true;
    }
    return false;
}

class FootNailLayout {
public:
    FootNailLayout(CDesignContext& ctx, const Chain& chain)
        : m_ctx(ctx)
        , m_chain(chain)
    {
        m_template.footNail = 1;
    }

    // Walks the chain; false when the user left the spacing dialog.
    bool Run()
    {
        CNode* near = m_chain.start;
        for (CJgPart* jg : m_chain.jgs) {
            if (!LayOnJg(jg, near))
                return false;
        }
        return true;
    }
    int Count() const { return m_count; }

private:
    bool LayOnJg(CJgPart* x, CNode*& near)
    {
        m_ctx.view.SetEntitySelected(x->handle, 1);
        const f3dPoint s = x->GetStartPos(), e = x->GetEndPos();
        f3dPoint axis = e - s;
        normalize(axis);
        const bool fromEnd = x->endNode == near;
        const f3dPoint p0 = fromEnd ? e + axis * x->endOddment : s - axis * x->startOddment;
        const f3dPoint p1 = fromEnd ? s - axis * x->startOddment : e + axis * x->endOddment;
        const double nearOdd = fromEnd ? x->endOddment : x->startOddment;
        const double farOdd = fromEnd ? x->startOddment : x->endOddment;
        const bool nearIsStart = !fromEnd;
        near = fromEnd ? x->startNode : x->endNode;
        f3dPoint dir = p1 - p0;
        normalize(dir);
        const double length = x->GetLength();

        double overlap = std::fabs(m_farOdd) > 1e-9 ? m_farOdd + nearOdd : 0;
        m_farOdd = farOdd;

        JgZhunJu zj {};
        const bool haveRow = GetJgZhunJu(zj, x->GetWidth()) != 0;
        const int32_t row[4] = { zj.g, zj.g1, zj.g2, zj.g3 };
        bool gaugesWritten = false;

        double pos = 0;
        for (;;) {
            m_dlg.SetJgInfo(x->handle, ftoi(length - pos), ftoi(length));
            const bool carried = std::fabs(m_carry) >= 1e-9;
            double step;
            if (!carried) {
                m_dlg.m_iWing = m_legX ? 0 : 1;
                m_dlg.m_nWingWide = static_cast<int32_t>(x->GetWidth());
                m_dlg.m_bOwnGauge = x->useOwnGauge;
                for (int i = 0; i < 4; ++i) {
                    m_dlg.m_xGauge[i] = x->useOwnGauge || !haveRow ? x->gaugeX[i] : row[i];
                    m_dlg.m_yGauge[i] = x->useOwnGauge || !haveRow ? x->gaugeY[i] : row[i];
                }
                m_dlg.UpdateGauge();
                if (RunDialog(m_dlg) != IDOK)
                    return false; // the exit closes the prompt
                if (!SizeReadable(m_dlg.m_sGuiGe)) {
                    // A typed size without grade, diameter and length would leave the bolt the
                    // size of the one before: the same bolt is asked again.
                    ShowMessage("脚钉规格应如\"6.8M20X200\",请重新输入!");
                    continue;
                }
                m_legX = m_dlg.m_iWing == 0 ? 1 : 0;
                step = m_dlg.m_nSpace + pos;
            } else {
                step = m_carry;
            }
            pos = step + overlap;
            overlap = 0;
            // A bolt keeps the end distance from both ends of its piece: one that would stand nearer
            // the far end goes over the node onto the next piece.
            const double end = EndDistance();
            if (pos > length || (!carried && pos > length - end)) {
                m_carry = std::max(pos - length, 1.0);
                m_ctx.view.SetEntitySelected(x->handle, 0);
                return true;
            }
            double along;
            if (!carried) {
                along = static_cast<double>(ftol(pos));
            } else {
                // Carried over the node: the first bolt of this piece stands the end distance from
                // its end at least, and the next one is spaced from where it stands.
                along = std::max(static_cast<double>(ftol(m_carry)), end);
                pos += along - ftol(m_carry);
                m_carry = 0;
            }
            if (!gaugesWritten && haveRow && !x->useOwnGauge) {
                // The angle keeps the gauges its step bolts were laid by.
                for (int i = 0; i < 4; ++i)
                    x->gaugeX[i] = x->gaugeY[i] = row[i];
                gaugesWritten = true;
            }
            // A bolt that would run through a plate on its leg moves on along the chain until it
            // is clear of the plate; past this piece's end distance it goes over the node.
            bool over = false;
            for (;;) {
                const double moved = LayOne(x, p0 + dir * along, p0, p1, nearIsStart, length - end - along);
                if (moved <= 0)
                    break;
                along += moved;
                pos += moved;
                if (along > length - end) {
                    m_carry = std::max(along - length, 1.0);
                    over = true;
                    break;
                }
            }
            if (over) {
                m_ctx.view.SetEntitySelected(x->handle, 0);
                return true;
            }
        }
    }

    // The angle a step bolt on the picked angle is drilled through: the angle itself, or for a
    // combined angle its first sub-angle, whose legs run as the combined angle's and whose outer
    // faces stand half the gap off the combined angle's leg planes.
    CJgPart* DrilledAngle(CJgPart* x) const
    {
        if (!(x->classFlags & JG_CLASS_GROUP))
            return x;
        const CGroupJgPart* group = m_ctx.tower.GroupJg.FromHandle(x->handle);
        CJgPart* sub = group ? group->SonJg(1) : nullptr;
        return sub ? sub : x;
    }

    // The end distance of the bolt table for the step bolt's diameter (0 when the table has none).
    double EndDistance() const
    {
        LsGuiGeText parts {};
        LsSpace space {};
        if (!SplitLsGuiGe(m_dlg.m_sGuiGe.GetString(), &parts) || !GetLsSpace(space, parts.diameter))
            return 0;
        return space.endSpace;
    }

    // Lays the step bolt at q, or finds an existing bolt there to take as one. When the hole would
    // run through a plate lying on the leg (other than through one of the plate's own bolts) or
    // stand nearer than the single-row spacing to a hole of the leg, no bolt is laid and the
    // distance along the chain to the first place clear of both is returned (more than `room`, the
    // length left on the piece, when there is none); else 0.
    double LayOne(CJgPart* picked, f3dPoint q, f3dPoint p0, f3dPoint p1, bool nearIsStart, double room)
    {
        f3dPoint chainDir = p1 - p0;
        normalize(chainDir);
        CTower& tower = m_ctx.tower;
        CJgPart* x = DrilledAngle(picked);
        if (x != picked) {
            // The place along the chain is kept; the bolt goes to the sub-angle's ridge line and
            // is measured from the sub-angle's own end.
            const f3dPoint s = x->GetStartPos(), e = x->GetEndPos();
            f3dPoint axis = e - s;
            normalize(axis);
            const f3dPoint subStart = s - axis * x->startOddment, subEnd = e + axis * x->endOddment;
            p0 = nearIsStart ? subStart : subEnd;
            p1 = nearIsStart ? subEnd : subStart;
            f3dPoint onRidge;
            SnapPerp(&onRidge, p0, p1, q, nullptr);
            q = onRidge;
        }
        m_template.footNail = 1;
        ParseLsGuiGe(m_dlg.m_sGuiGe, &m_template);
        const int leg = m_legX ? 0 : 1;
        const double gauge = m_dlg.m_nGauge;
        const f3dPoint legNorm = leg == 0 ? x->GetWingNormX() : x->GetWingNormY();
        q = q + (leg == 0 ? x->GetWingVecX() : x->GetWingVecY()) * gauge;
        m_template.SetWorkNorm(legNorm);
        const f3dPoint norm = m_template.GetWorkNorm();

        // An existing bolt of this leg within the substitution range becomes the step bolt.
        CLsPart* found = LegBoltNear(*x, q, norm, sys.footNailHoleRange);
        const double thick = x->GetThick();
        if (!found) {
            // A new hole keeps clear of the plates on the leg and the bolt table's single-row
            // spacing from the holes the leg has (those nearer than the substitution range are
            // taken as the step bolt above).
            LsSpace space {};
            const bool tabled = GetLsSpace(space, m_template.GetDiameter()) != 0;
            const double margin = tabled ? space.cutEdgeSpace : m_template.GetDiameter();
            const double spacing = tabled ? space.singleRowSpace : 0;
            auto blocked = [&](const f3dPoint& at) {
                return HoleInAPlate(m_ctx.tower, at, norm, thick, margin) || LegBoltNear(*x, at, norm, spacing - 1e-6);
            };
            if (blocked(q)) {
                constexpr double kStep = 5;
                for (double s = kStep; s <= room; s += kStep)
                    if (!blocked(q + chainDir * s))
                        return s;
                return std::max(room, 0.0) + kStep;
            }
        }
        if (m_dlg.m_bAlternate)
            m_legX = leg == 0 ? 0 : 1;
        const f3dPoint base = q - norm * thick;
        m_template.EditPosDesign().normOffset = -thick;
        m_template.throughThick = thick;
        ++m_count;
        if (found) {
            // A bolt that is already a step bolt keeps the former length saved when it became one.
            if (!found->footNail)
                found->SaveOrgLength(found->GetLength());
            found->SetLength(StepBoltLength(found->GetDiameter(), m_template.GetLength()));
            found->footNail = 1;
            tower.SetModified();
            return 0;
        }
        CLsPart* bolt = tower.Ls.Add(true);
        bolt->CopyProperty(m_template);
        CLsPosPara& pos = bolt->EditPosDesign();
        pos.posStyle = LS_POS_JG_END;
        pos.datumJg1Handle = x->handle;
        pos.direction = nearIsStart ? 0 : 1;
        f3dPoint foot;
        SnapPerp(&foot, p0, p1, base, nullptr);
        pos.lenOffset = ftoi((foot - p0).mod());
        pos.wingOffset = gauge;
        pos.offsetWing = leg;
        pos.normOffset = -thick;
        bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(x->handle);
        bolt->EditNormDesign().norm_wing = leg;
        bolt->EditNormDesign().direction = legNorm * norm > 0 ? 0 : 1;
        bolt->SetBasePoint(base);
        x->AppendMidLsRef(bolt->GetLsRef(1), 1);
        x->SetModified();
        return 0;
    }

    CDesignContext& m_ctx;
    const Chain& m_chain;
    CStepBoltSpaceDlg m_dlg;
    CLsPart m_template;
    int m_legX = 1;
    double m_carry = 0;
    double m_farOdd = 0;
    int m_count = 0;
};

} // namespace

int LayFootNails(CDesignContext& ctx)
{
    IDesignView& view = ctx.view;
    if (!view.BeginFuncCommand())
        return 0;
    int count = 0;
    try {
        const bool bottomUp = CDesignContext::AskYesNo("脚钉自下向上布置(Y)还是自上向下布置(N)?");
        ShowPrompt(kLayFootNailPrompt);
        const Chain chain = PickChain(ctx, bottomUp);
        view.ClearSelection();
        FootNailLayout layout(ctx, chain);
        try {
            layout.Run();
        } catch (...) {
            count = layout.Count();
            throw;
        }
        count = layout.Count();
    } catch (const CString& text) {
        ShowMessage(text);
    } catch (const char* text) {
        ShowMessage(text);
    } catch (const CPtrException& e) {
        // A bolt reference without its bolt: the model is damaged; what was laid stays.
        ShowMessage(e.m_sError);
    }
    ClosePrompt();
    view.SetDocModified();
    view.EndFuncCommand();
    return count;
}
