// CHuoQuJgPart: a bent angle ("火曲"), one manufactured angle made of several segment angles.
#pragma once

#include "model/base/handlelist.h"
#include "model/parts/rodpart.h"

#include <cstdint>

class CArchive;
struct CJgPart;

// The segments are angles of the tower's angle list, in bending order; the list does not own them.
// A bent angle is valid with at least two segments.
struct CHuoQuJgPart : CRodPart {
    CHandleList<CJgPart*> segList;

    CHuoQuJgPart()
    {
        classFlags = JG_CLASS_BENT;
        permission = kDefaultPermission;
        statMatNo = 0;
    }

    // Length before bending (huoqujg.cpp): the free-end oddments, the segments' ridge lengths and
    // at every joint the bend arc less the two tangent lengths. Without segments 0; one segment
    // gives its ridge length plus both oddments. Leaves `ucs` as the last segment's system.
    double GetLength();
    // Bolt references of diameter d over all segments (every bolt when d is 0).
    int GetLsCount(int16_t d = 0);
    // Undoes the bending of every segment (ridge ends back to their pre-bend points, segment
    // marks cleared, plain angle again); the segments stay in segList.
    void ClearSegDesign();
    // Copies the part number into this bent angle and every segment, cut to 15 bytes at a
    // character boundary.
    void SetPartNo(const char* text);
    // Comparison for numbering (huoqujg_compare.cpp): 1 when the segments, walked in step, are
    // equal angles for numbering within tol with exactly equal bend radii and both lists end
    // together (two bent angles without segments are equal); else 0.
    int IsEqual(CHuoQuJgPart* other, double tol);
    // Data check: -1 with fewer than two segments, else 0.
    int IsSegCountInvalid() const { return segList.GetNodeNum() < 2 ? -1 : 0; }

    // Model-file record (huoqujg_record.cpp). Loading reads into locals first, so a record cut
    // short throws CArchiveException and leaves the bent angle as it was; segment handles that
    // name no angle of the tower are skipped.
    void Serialize(CArchive& ar);
};

// The data-check report line of a bent angle with fewer than two segments.
const char* const kHuoQuJgSegCountMessage = "0X%X火曲角钢火曲段数量小于2,数据有误!";
