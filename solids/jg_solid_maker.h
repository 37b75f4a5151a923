// CJgSolidMaker: the faceted solid of a straight angle, with end flattening, bolt holes, cut legs and cut
// angles, cached on the angle.
#pragma once

#include "geometry/containers/body.h"
#include "geometry/entities/circle.h"
#include "geometry/entities/ucs.h"

#include <vector>

struct CJgPart;

// A plain working object made on the stack by each caller for one or more builds. The body is built
// in the angle's own system (origin at the ridge start, Z along the member, X along the X leg, the
// X-leg normal along minus Y) and then moved into model coordinates.
class CJgSolidMaker {
public:
    double wingWide = 0; // copied from the angle before each build
    double wingThick = 0;
    char material = 0; // 'S' or 'H'
    double length = 0; // ridge start to ridge end, set by the builder
    UCS_STRU ucs; // the angle's system

    CJgSolidMaker();

    // Entry for one straight angle. Returns at once while the angle's cached body is current (it
    // has one and is not marked modified). Otherwise the body is emptied (or made), rebuilt and
    // moved into model coordinates, and the angle's modified flag is cleared (which marks the
    // owning list modified). Throws the builder's texts and "句柄为0X%X的角钢坐标转换出错" (a
    // CString); the flag then stays set so that the next request tries again. A bolt reference
    // without a bolt is shown by the builder itself; the flag then also stays set.
    void CreateJgSolid(CJgPart* pJg);
    // Fills the angle's empty body in the angle's system. 1 when the body is complete; 0 when a
    // bolt reference without its bolt stopped it after the vertices (the message was shown).
    // Throws "角钢两肢方向重合,数据错误" when the legs coincide or are opposite.
    int BuildJgBody(CJgPart* pJg);
    // Moves every vertex from the maker's system to model coordinates (as coord_trans from the
    // system to the world): 1, or 0 with nothing moved when the system's axes are not pairwise
    // orthogonal, which would make every vertex fail alike.
    int TransToModel(fBody* pBody);

private:
    // Which face pair a hole of a leg is cut through; filled while the faces are made.
    struct LegHoles {
        std::vector<f3dCircle> circles;
    };

    void CollectHoles(CJgPart& jg, LegHoles& xLeg, LegHoles& yLeg);
    void CutHoles(fBody& body, const LegHoles& leg, bool yLeg, f3dPolyFace* first, f3dPolyFace* second,
        f3dPolyFace* flatStart[2], f3dPolyFace* flatEnd[2]);
    void CutEnds(CJgPart& jg, fBody& body);

    // Geometry of the build in the angle's system.
    f3dPoint yd; // Y-leg direction
    f3dPoint nY; // Y-leg normal
    double flatA = 0; // flattened length at the start (0 without a start flattening)
    double flatA2 = 0; // and at the end
    double startOdd = 0;
    double endOdd = 0;
    int flatWing = 0;
};
