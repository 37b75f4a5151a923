// Support of the angle end position design: end records, datum angles and the redesign chain.
#include "model/parts/angle/jgpart_endpos.h"

#include "model/parts/datum/datum_lookup.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <vector>

namespace jgpos {

namespace {

    // One running end design: the angle and whether a redesign of it (flags cleared, both ends
    // designed) started it.
    struct RunningDesign {
        const CJgPart* jg;
        bool viaRedesign;
    };

    // The end designs running on this thread, outermost first, and the angle that a redesign is
    // starting right now (its two end designs enter with viaRedesign set).
    thread_local std::vector<RunningDesign> runningDesigns;
    thread_local const CJgPart* redesignTarget = nullptr;

} // namespace

EndRef::EndRef(CJgPart& angle, int whichEnd)
    : jg(angle)
    , end(whichEnd)
    , node(whichEnd == 0 ? angle.startNode : angle.endNode)
    , para(whichEnd == 0 ? angle.StartPosPara() : angle.EndPosPara())
    , pos(whichEnd == 0 ? angle.startPos : angle.endPos)
{
}

f3dPoint EndRef::DatumPos() const
{
    return end == 0 ? jg.GetStartDatumPos() : jg.GetEndDatumPos();
}

f3dPoint EndRef::OtherDatumPos() const
{
    return end == 0 ? jg.GetEndDatumPos() : jg.GetStartDatumPos();
}

DesignScope::DesignScope(const CJgPart& jg)
    : m_outermost(runningDesigns.empty())
    , m_savedTarget(redesignTarget)
{
    runningDesigns.push_back({ &jg, redesignTarget == &jg });
    // Calls made from inside this design are not part of the redesign that started it.
    redesignTarget = nullptr;
}

DesignScope::~DesignScope()
{
    runningDesigns.pop_back();
    redesignTarget = m_savedTarget;
}

bool DesignScope::RedesignLoops(const CJgPart& jg)
{
    // A redesign clears the angle's flags, so it loops when that angle's design is running and
    // every design entered since then was itself a redesign. A design reached through a ridge
    // point on a line (whose calls respect the flags) ends the walk; but an angle whose design
    // runs twice already further up is in a loop whatever lies between (datums on lines through
    // each other's ends, redesigned in turn, went on until the stack ran out).
    if (std::count_if(runningDesigns.begin(), runningDesigns.end(), [&jg](const RunningDesign& d) { return d.jg == &jg; })
        >= 2)
        return true;
    for (auto it = runningDesigns.rbegin(); it != runningDesigns.rend(); ++it) {
        if (it->jg == &jg)
            return true;
        if (!it->viaRedesign)
            return false;
    }
    return false;
}

CJgPart* AsJg(CRodPart* rod, const f3dPoint* near)
{
    return vek::datum::RodAsJg(rod, near);
}

CJgPart* BaseDatumJg(const EndRef& e)
{
    CJgPart* D = AsJg(e.end == 0 ? e.jg.GetStartDatumJg() : e.jg.GetEndDatumJg(), e.node ? &e.node->pos : nullptr);
    CString text;
    if (!D) {
        if (e.end != 0)
            text = "找不到角钢终端搭接位置基准角钢!";
        else if (e.para.basePosStyle <= 6)
            text = "找不到角钢始端搭接位置基准角钢!";
        else
            text.Format("找不到角钢0X%X始端基点定位基准角钢!", e.jg.handle);
        throw text;
    }
    if (D == &e.jg) {
        text.Format("基点定位基准角钢即角钢本身,位置设计参数有误,请重新设计0X%X角钢%s端位置!", e.jg.handle,
            e.end == 0 ? "始" : "终");
        throw text;
    }
    return D;
}

void Redesign(CJgPart& designing, CJgPart& datum)
{
    // Clearing the flags of an angle whose design is still running further up starts that design
    // again; when nothing on the way respects the flags it comes back here without end.
    if (DesignScope::RedesignLoops(datum)) {
        CString text;
        text.Format("角钢0X%X与0X%X的端点位置互为定位基准,位置计算陷入循环,已中止,位置未更新!",
            designing.handle, datum.handle);
        throw CircleError(text);
    }
    const CJgPart* saved = redesignTarget;
    redesignTarget = &datum;
    struct Restore {
        const CJgPart* saved;
        ~Restore() { redesignTarget = saved; }
    } restore { saved };
    datum.ClearCalFlags();
    datum.CalPosition();
}

f3dPoint WingNorm(CJgPart& jg, int w)
{
    return w == 0 ? jg.GetWingNormX() : jg.GetWingNormY();
}

f3dPoint WingVec(CJgPart& jg, int w)
{
    return w == 0 ? jg.GetWingVecX() : jg.GetWingVecY();
}

} // namespace jgpos
