// CDatumPlane: base point and normal of a datum plane from its three datum points.
#include "model/parts/datum/datumitems.h"

#include "geometry/entities/tolerances.h"
#include "model/parts/calc_guard.h"
#include "model/parts/datum/datum_lookup.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>

using namespace vek::datum;

int CDatumPlane::UpdatePlane()
{
    CCalcGuard guard(this);
    try {
        CTower* tower = CTower::GetCurTower();
        CDatumPoint* points[3];
        for (int i = 0; i < 3; ++i) {
            points[i] = FindPoint(tower, hPointArr[i]);
            if (!points[i])
                throw CPtrException();
            points[i]->UpdatePos();
        }
        // A vector that cannot be normalised stays as it is: two coincident points give a zero
        // normal, which is not refused here.
        f3dPoint a = points[1]->pos - points[0]->pos;
        f3dPoint b = points[2]->pos - points[1]->pos;
        a.normalize();
        b.normalize();
        if (std::fabs(a * b) > EPS_COS)
            return 0; // collinear
        f3dPoint norm = a ^ b;
        norm.normalize();
        SetCoords(*this, work_norm, norm);
        SetCoords(*this, base_pos, points[0]->pos);
        return 1;
    } catch (const CPtrException& e) {
        ShowMessage(e.m_sError);
        return 0;
    } catch (const CCycleFound& cycle) {
        if (cycle.part != this)
            throw;
        ShowMessage(FormatText("0X%X基准面的定义依赖自身,构成循环引用,位置未更新!", handle));
        return 0;
    }
}
