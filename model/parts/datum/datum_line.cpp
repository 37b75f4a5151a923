// CDatumLine: the end points of a datum line from its two datum points.
#include "model/parts/datum/datumitems.h"

#include "model/parts/calc_guard.h"
#include "model/parts/datum/datum_lookup.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

using namespace vek::datum;

namespace {

// Looks the datum point up and brings it up to date; its own failures are its own to report.
CDatumPoint* UpdatedPoint(CTower* tower, uint32_t h)
{
    CDatumPoint* point = FindPoint(tower, h);
    if (!point)
        throw CPtrException();
    point->UpdatePos();
    return point;
}

} // namespace

int CDatumLine::UpdateLine()
{
    CCalcGuard guard(this);
    try {
        CTower* tower = CTower::GetCurTower();
        CDatumPoint* start = UpdatedPoint(tower, hPointArr[0]);
        CDatumPoint* end = UpdatedPoint(tower, hPointArr[1]);
        SetCoords(*this, startPt, start->pos);
        SetCoords(*this, endPt, end->pos);
        return 1;
    } catch (const CPtrException& e) {
        ShowMessage(e.m_sError);
        return 0;
    } catch (const CCycleFound& cycle) {
        if (cycle.part != this)
            throw;
        ShowMessage(FormatText("0X%X基准线的定义依赖自身,构成循环引用,位置未更新!", handle));
        return 0;
    }
}
