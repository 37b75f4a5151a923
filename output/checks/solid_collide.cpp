// The solid collision check: fresh solids without holes, then the chosen kinds of pairs, each pair
// passed through its cheap tests (shared nodes, boxes found through a grid, distances, shared bolts)
// before the interference test of the two bodies. A bolt's solid is made only when a pair with the
// bolt reaches that test: most bolts of a tower never do.
#include "output/checks/model_checks.h"

#include "dialogs/tower/tower_dialogs.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/containers/body.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "output/checks/box_grid.h"
#include "platform/ui.h"
#include "solids/jg_solid_maker.h"
#include "solids/ls_solid.h"
#include "solids/plank_solid_maker.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace {

// A bolt's work normal shorter than this gives it no system, and so no solid.
constexpr double kNoDirection = 1e-9;

// The options in the order the checks run; the dialog's boxes stand in another order.
struct CollideKinds {
    bool jgJg, jgLs, plateLs, lsLs, jgPlate, platePlate;
};

CollideKinds KindsOf(const CSolidCollideDlg& dlg)
{
    // m_bCheck: angle-angle, angle-plate, angle-bolt, plate-plate, plate-bolt, bolt-bolt.
    return { dlg.m_bCheck[0] != 0, dlg.m_bCheck[2] != 0, dlg.m_bCheck[4] != 0,
             dlg.m_bCheck[5] != 0, dlg.m_bCheck[1] != 0, dlg.m_bCheck[3] != 0 };
}

SCOPE_STRU BodyBox(const fBody* body, const UCS_STRU* ucs = nullptr)
{
    SCOPE_STRU box;
    if (!body)
        return box;
    body->vertices.ForEach([&](const f3dPoint& p) {
        f3dPoint q = p;
        if (ucs)
            coord_trans(q, *ucs, 0);
        box.VerifyVertex(q);
        return true;
    });
    return box;
}

bool Refers(CLsRefList* refs, const CLsPart* bolt)
{
    if (!refs)
        return false;
    for (CLsRef& ref : *refs) {
        if (ref.pLs == bolt)
            return true;
    }
    return false;
}

// How deep two solids must go into each other to collide: parts laid against each other (a plate on
// a leg, a plate standing in a gap as wide as it is thick, a bolt head on its plate) only touch, and
// so do two sloping plates mitred against each other, which the modelled outlines leave crossing by
// a wedge of a tenth of a millimetre (the shoe plates of the example's feet).
constexpr double kTouchDepth = 0.5; // mm

bool Collide(const fBody* a, const fBody* b)
{
    return a && b && a->SharesVolumeWith(b, kTouchDepth) != 0;
}

// The bolt's solid, made now when it has none or a stale one.
const fBody* LsBody(CLsPart* ls)
{
    if (!ls->body || ls->solidDirty)
        CreateLsSolid(ls);
    return ls->body;
}

class CollideRun {
public:
    CollideRun(CTower& tower, CCheckReport& report, const CheckContext& context)
        : m_tower(tower), m_report(report), m_context(context)
    {
        for (CJgPart& jg : tower.Jg)
            m_jg.push_back(&jg);
        for (CPlankPart& plate : tower.Plank)
            m_plates.push_back(&plate);
        for (CLsPart& ls : tower.Ls)
            m_ls.push_back(&ls);
    }

    // Every angle and plate solid built afresh without holes; each part's own hole switch is given
    // back even when a build throws. Bolt solids (never with holes) are made when first tested; a
    // bolt without a direction is told of here, as its solid cannot be made.
    void Prepare()
    {
        Phase("正在进行实体碰撞检测前的准备工作!");
        const size_t total = m_jg.size() + m_plates.size() + m_ls.size();
        size_t done = 0;
        auto step = [&] { Progress(++done, total); };
        CJgSolidMaker jgMaker;
        for (CJgPart* jg : m_jg) {
            const int32_t holes = jg->showHoles;
            jg->showHoles = 0;
            jg->SetModified();
            try {
                jgMaker.CreateJgSolid(jg);
            } catch (...) {
                jg->showHoles = holes;
                throw;
            }
            jg->showHoles = holes;
            step();
        }
        CPlankSolidMaker plateMaker;
        for (CPlankPart* plate : m_plates) {
            const int32_t holes = plate->showHoles;
            plate->showHoles = 0;
            plate->isModified = 1;
            try {
                plateMaker.CreatePlankSolid(plate);
            } catch (...) {
                plate->showHoles = holes;
                throw;
            }
            plate->showHoles = holes;
            step();
        }
        for (CLsPart* ls : m_ls) {
            if (ls->workNorm.mod() < kNoDirection)
                CreateLsSolid(ls);
            step();
        }
        for (CJgPart* jg : m_jg)
            m_jgBox.push_back(BodyBox(jg->body));
        for (CPlankPart* plate : m_plates)
            m_plateBox.push_back(BodyBox(plate->body));
        for (CLsPart* ls : m_ls) {
            SCOPE_STRU box;
            if (!ls->nonStatHole) {
                box.VerifyVertex(ls->basePos);
                m_maxLsLen = std::max(m_maxLsLen, ls->validLen);
                m_maxLsD = std::max(m_maxLsD, double(ls->diameter));
            }
            m_lsBox.push_back(box);
        }
    }

    void JgJg()
    {
        Phase("同端节点角钢碰撞检测进度!");
        std::map<const CNode*, std::vector<CJgPart*>> atNode;
        for (CJgPart* jg : m_jg) {
            if ((jg->classFlags & JG_CLASS_SPLIT) || jg->isVirtual)
                continue;
            if (jg->startNode)
                atNode[jg->startNode].push_back(jg);
            if (jg->endNode && jg->endNode != jg->startNode)
                atNode[jg->endNode].push_back(jg);
        }
        const size_t total = static_cast<size_t>(m_tower.Node.GetNodeNum());
        size_t done = 0;
        for (CNode& node : m_tower.Node) {
            Progress(++done, total);
            auto it = atNode.find(&node);
            if (it == atNode.end())
                continue;
            std::vector<CJgPart*> rods;
            for (CJgPart* jg : it->second) {
                if (jg->handle != node.fatherJgHandle)
                    rods.push_back(jg);
            }
            for (size_t i = 0; i < rods.size(); ++i) {
                for (size_t k = i + 1; k < rods.size(); ++k) {
                    CJgPart* w = rods[i];
                    CJgPart* x = rods[k];
                    if (Skipped(node, *w, *x) || !Collide(w->body, x->body))
                        continue;
                    Finding(FormatText("%d#0X%X角钢与0X%X角钢间可能发生碰撞。\n", Number(), w->handle, x->handle));
                    m_context.Select(w->handle);
                    m_context.Select(x->handle);
                }
            }
        }
    }

    void JgLs()
    {
        Phase("角钢螺栓碰撞检测进度！");
        const CBoxGrid grid(m_lsBox);
        for (size_t i = 0; i < m_jg.size(); ++i) {
            Progress(i + 1, m_jg.size());
            CJgPart* jg = m_jg[i];
            if (jg->classFlags & JG_CLASS_SPLIT)
                continue;
            const double w = jg->GetWidth();
            const f3dPoint shift = (jg->GetWingVecX() + jg->GetWingVecY()) * (w / 2);
            const f3dPoint start = jg->startPos + shift;
            const f3dPoint end = jg->endPos + shift;
            ForBoltsNear(grid, m_jgBox[i], jg->lsRefList, jg->body, [&](CLsPart* ls) {
                return DistOf3dPtLine(ls->basePos, start, end, 1e-9) <= ls->validLen + w;
            }, [&](CLsPart* ls) {
                Finding(FormatText("%d#0X%X角钢与0X%X螺栓可能发生碰撞。\n", Number(), jg->handle, ls->handle));
                m_context.Select(jg->handle);
            });
        }
    }

    void PlateLs()
    {
        Phase("连接板与螺栓碰撞检测进度！");
        const CBoxGrid grid(m_lsBox);
        for (size_t i = 0; i < m_plates.size(); ++i) {
            Progress(i + 1, m_plates.size());
            CPlankPart* plate = m_plates[i];
            if (plate->vertexList.GetNodeNum() < 3)
                continue;
            ForBoltsNear(grid, m_plateBox[i], plate->lsRefList, plate->body, [](CLsPart*) { return true; },
                         [&](CLsPart* ls) {
                Finding(FormatText("%d#0X%X连接板与0X%X螺栓可能发生碰撞。\n", Number(), plate->handle, ls->handle));
                m_context.Select(plate->datumNodeHandle);
            });
        }
    }

    void LsLs()
    {
        Phase("螺栓与螺栓碰撞检测进度！");
        const CBoxGrid grid(m_lsBox);
        std::vector<int> near;
        const size_t n = m_ls.size();
        const double pairs = n > 1 ? double(n) * double(n - 1) / 2 : 1;
        double done = 0;
        for (size_t i = 0; i < n; ++i) {
            done += double(n - 1 - i);
            if (m_reporter)
                m_reporter->SetPos(static_cast<int>(100 * done / pairs));
            CLsPart* b1 = m_ls[i];
            if (b1->nonStatHole)
                continue;
            // The farthest a second bolt may lie and still be tested.
            const double reach = (b1->diameter + m_maxLsD) / 2 + b1->validLen + m_maxLsLen;
            grid.Query(GrownBox(m_lsBox[i], reach), near);
            for (int k : near) {
                if (static_cast<size_t>(k) <= i)
                    continue;
                CLsPart* b2 = m_ls[static_cast<size_t>(k)];
                const double d = (b1->basePos - b2->basePos).mod();
                const double radii = (b1->diameter + b2->diameter) / 2.0;
                const bool parallel = std::fabs(b1->workNorm * b2->workNorm) > 0.97;
                const double limit = parallel ? radii : radii + b1->validLen + b2->validLen;
                if (d > limit || !Collide(LsBody(b1), LsBody(b2)))
                    continue;
                Finding(FormatText("%d#0X%X螺栓与0X%X螺栓可能发生碰撞。\n", Number(), b1->handle, b2->handle));
            }
        }
    }

    void JgPlate()
    {
        Phase("角钢与连接板碰撞检测进度！");
        const CBoxGrid grid(m_jgBox);
        std::vector<int> near;
        for (size_t i = 0; i < m_plates.size(); ++i) {
            Progress(i + 1, m_plates.size());
            CPlankPart* plate = m_plates[i];
            if (plate->plankStyle != PLANK_STYLE_ORDINARY || plate->vertexList.GetNodeNum() < 3)
                continue;
            // Parts apart in the world cannot meet, whatever their boxes in the plate's system.
            grid.Query(GrownBox(m_plateBox[i], 1e-6), near);
            std::optional<SCOPE_STRU> plateBox;
            for (int j : near) {
                CJgPart* jg = m_jg[static_cast<size_t>(j)];
                if (jg->isVirtual || Joined(*plate, *jg))
                    continue;
                if (!plateBox)
                    plateBox = BodyBox(plate->body, &plate->ucs);
                if (!plateBox->IsIntersWith(BodyBox(jg->body, &plate->ucs)) || !Collide(jg->body, plate->body))
                    continue;
                Finding(FormatText("%d#0X%X角钢与0X%X连接板可能发生碰撞。\n", Number(), jg->handle, plate->handle));
                m_context.Select(plate->datumNodeHandle);
                m_context.Select(jg->handle);
            }
        }
    }

    void PlatePlate()
    {
        Phase("连接板与连接板碰撞检测进度！");
        auto takes = [this](size_t i) {
            return m_plates[i]->plankStyle == PLANK_STYLE_ORDINARY && m_plates[i]->vertexList.GetNodeNum() >= 3;
        };
        const CBoxGrid grid(m_plateBox);
        std::vector<int> near;
        const size_t n = m_plates.size();
        const double pairs = n > 1 ? double(n) * double(n - 1) / 2 : 1;
        double done = 0;
        for (size_t i = 0; i < n; ++i) {
            done += double(n - 1 - i);
            if (m_reporter)
                m_reporter->SetPos(static_cast<int>(100 * done / pairs));
            if (!takes(i))
                continue;
            grid.Query(m_plateBox[i], near);
            for (int k : near) {
                const size_t j = static_cast<size_t>(k);
                if (j <= i || !takes(j) || !m_plateBox[i].IsIntersWith(m_plateBox[j]) ||
                    !Collide(m_plates[i]->body, m_plates[j]->body))
                    continue;
                CPlankPart* p1 = m_plates[i];
                CPlankPart* p2 = m_plates[j];
                Finding(FormatText("%d#0X%X{%s}连接板与0X%X{%s}连接板可能发生碰撞。\n", Number(), p1->handle, p1->partNo,
                                   p2->handle, p2->partNo));
                m_context.Select(p1->datumNodeHandle);
                m_context.Select(p2->datumNodeHandle);
            }
        }
    }

    void EndPhase() { m_reporter.reset(); }

private:
    // The bolts whose base point lies in the part's box grown by the bolt's length, that the part
    // does not refer to, that pass the test given and whose solid meets the part's, in list order.
    template <class Near, class Found>
    void ForBoltsNear(const CBoxGrid& grid, const SCOPE_STRU& box, CLsRefList* refs, const fBody* body, Near near,
                      Found found)
    {
        grid.Query(GrownBox(box, m_maxLsLen), m_near);
        for (int b : m_near) {
            CLsPart* ls = m_ls[static_cast<size_t>(b)];
            if (PtInBox(GrownBox(box, ls->validLen), ls->basePos) && near(ls) && !Refers(refs, ls) &&
                Collide(body, LsBody(ls)))
                found(ls);
        }
    }

    // The pairs at a node that are not tested: segments of one bent angle, an end positioned on
    // the other angle, angles of no common body or leg.
    static bool Skipped(const CNode& node, const CJgPart& w, const CJgPart& x)
    {
        if ((w.classFlags & JG_CLASS_SEGMENT) && (x.classFlags & JG_CLASS_SEGMENT) && w.bentJgHandle == x.bentJgHandle)
            return true;
        auto positionedOn = [&node](const CJgPart& a, const CJgPart& b) {
            return (a.startNode == &node && a.StartPosPara().datumJgHandle == b.handle) ||
                (a.endNode == &node && a.EndPosPara().datumJgHandle == b.handle);
        };
        return positionedOn(w, x) || positionedOn(x, w) || (w.cfgWord & x.cfgWord) == 0;
    }
    // A plate and an angle that share a bolt are joined.
    static bool Joined(CPlankPart& plate, CJgPart& jg)
    {
        if (!plate.lsRefList)
            return false;
        for (CLsRef& ref : *plate.lsRefList) {
            if (ref.pLs && Refers(jg.lsRefList, ref.pLs))
                return true;
        }
        return false;
    }

    void Phase(const char* caption)
    {
        m_reporter.reset();
        m_reporter.emplace(caption);
    }
    void Progress(size_t done, size_t total)
    {
        if (m_reporter && total > 0)
            m_reporter->SetPos(static_cast<int>(100 * done / total));
    }
    int Number() const { return m_report.Findings() + 1; }
    void Finding(const CString& line) { m_report.Add(line); }

    CTower& m_tower;
    CCheckReport& m_report;
    const CheckContext& m_context;
    std::optional<CProgressScope> m_reporter;
    std::vector<CJgPart*> m_jg;
    std::vector<CPlankPart*> m_plates;
    std::vector<CLsPart*> m_ls;
    std::vector<SCOPE_STRU> m_jgBox;
    std::vector<SCOPE_STRU> m_plateBox;
    std::vector<SCOPE_STRU> m_lsBox; // the base point; empty for a non-counted hole
    double m_maxLsLen = 0;
    double m_maxLsD = 0;
    std::vector<int> m_near; // the bolts a grid query found
};

// The parts whose display shows holes get their solids built again with them.
void MarkHoleSolids(CTower& tower)
{
    for (CJgPart& jg : tower.Jg) {
        if (jg.showHoles || sys.showAllHoles)
            jg.SetModified();
    }
    for (CPlankPart& plate : tower.Plank) {
        if (plate.showHoles || sys.showAllHoles) {
            plate.isModified = 1;
            tower.SetModified();
        }
    }
}

} // namespace

CSolidCollideDlg& SolidCollideOptions()
{
    static CSolidCollideDlg options = [] {
        CSolidCollideDlg all;
        for (int32_t& on : all.m_bCheck)
            on = 1;
        return all;
    }();
    return options;
}

void ResetSolidCollideOptions()
{
    for (int32_t& on : SolidCollideOptions().m_bCheck)
        on = 1;
}

int OnSolidCollideCheck(CTower& tower, const CheckContext& context, CSolidCollideDlg& options)
{
    CCheckReport report(context.reportFolder, kSolidCollideReportName);
    if (!report.Create())
        return 0;
    if (RunDialog(options) != IDOK)
        return 0;
    const CollideKinds kinds = KindsOf(options);
    if (!(kinds.jgJg || kinds.jgLs || kinds.plateLs || kinds.lsLs || kinds.jgPlate || kinds.platePlate)) {
        ShowMessage("没有要检测的项目!");
        return 0;
    }
    const int32_t allHoles = sys.showAllHoles;
    sys.showAllHoles = 0;
    try {
        CollideRun run(tower, report, context);
        run.Prepare();
        if (kinds.jgJg)
            run.JgJg();
        if (kinds.jgLs)
            run.JgLs();
        if (kinds.plateLs)
            run.PlateLs();
        if (kinds.lsLs)
            run.LsLs();
        if (kinds.jgPlate)
            run.JgPlate();
        if (kinds.platePlate)
            run.PlatePlate();
        run.EndPhase();
    } catch (...) {
        sys.showAllHoles = allHoles;
        MarkHoleSolids(tower);
        report.Write();
        throw;
    }
    sys.showAllHoles = allHoles;
    MarkHoleSolids(tower);
    report.Finish("通过构件实体碰撞检测!");
    return report.Findings();
}
