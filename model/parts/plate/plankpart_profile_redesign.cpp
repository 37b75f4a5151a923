// CPlankPart::ReDesign: base point, frame and bent normals from the design records, then the outline.
#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/plate/plankpart.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"

namespace {

// The angle along which the plate's y axis runs; a bent angle has no one direction and counts as
// none.
CJgPart* DatumAngle(uint32_t handle)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower || handle < kFirstHandle)
        return nullptr;
    CRodPart* rod = tower->FromRodHandle(handle);
    if (!rod || (rod->classFlags & JG_CLASS_BENT))
        return nullptr;
    return static_cast<CJgPart*>(rod);
}

} // namespace

// The model file keeps neither the datum point nor the design records, so a plate read from a file
// has none: its normal design then gives no normal, and the plate keeps its frame (instead of being
// moved to the origin with a zero normal) and has only its outline rebuilt.
int CPlankPart::ReDesign()
{
    if (HasDesignRecords())
        UpdateFromDesignRecords(EditDesignRecords());
    if (faceCount >= 3)
        return 0;
    isModified = 1;
    return DesignProfile(double(sys.minPlankEdgeAngle));
}

// Base point, frame and bent normals as the records give them.
void CPlankPart::UpdateFromDesignRecords(CPlankDesignRecords& records)
{
    CDatumPoint& datumPoint = records.datumPoint;
    CDesignVector& normDesign = records.normDesign;
    datumPoint.UpdatePos();
    normDesign.UpdateVector();
    if (!is_zero_vector(normDesign.vector)) {
        ucs.origin = datumPoint.pos;
        ucs.axis_z = normDesign.vector;
        if (CJgPart* jg = DatumAngle(datumJgHandle)) {
            ucs.axis_y = jg->GetEndPos() - jg->GetStartPos();
        } else {
            ucs.axis_y = inters_vec(ucs.axis_z);
            ucs.axis_y = ucs.axis_z ^ ucs.axis_y;
        }
        // The datum angle lies in the plate, so y is not made perpendicular to z again.
        ucs.axis_x = ucs.axis_y ^ ucs.axis_z;
        normalize(ucs.axis_x);
        normalize(ucs.axis_y);
        normalize(ucs.axis_z);
    }
    // A bent normal is taken from its design record only when the record gives one.
    const int bends = faceCount >= 3 ? 2 : faceCount == 2 ? 1 : 0;
    for (int i = 0; i < bends; ++i) {
        CDesignVector& design = records.huoQuNormDesign[i];
        design.UpdateVector();
        if (!is_zero_vector(design.vector))
            EditBends().huoQuNorm[i] = design.vector;
    }
}
