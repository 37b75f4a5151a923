// CHuoQuJgPartMap: the shop drawing of one bent angle, the bar before bending: every segment laid
// end to end along x as one developed angle, hole positions along the developed length (the bend
// allowances taken off), a bend line and a bend note at every bend. The model is only read: the
// oddments at the bends are cleared on the drawing's own copies of the segments.
#pragma once

#include "cadplugin/partmap/jg_part_map.h"

#include <map>
#include <utility>

struct CHuoQuJgPart;

// One bend note: "X肢内曲15.0度" anchored at (x of the bend, -T) below the X leg, or at (x, T) above
// the Y leg.
struct HUOQU_NOTE_STRU {
    f3dPoint pos;
    char note[260] = {};
    int32_t below = 0; // 1: an X-leg note, written below its anchor
};

// The element arrays, accessors, length modulation, gauge lines and box are the straight
// drawing's; the segments are built one after the other by the steps below.
class CHuoQuJgPartMap : public CJgPartMap {
public:
    CHuoQuJgPartMap() = default;

    // Fills the record; false for a null bent angle. Fewer than two segments draw nothing. A bolt
    // reference without its bolt throws CPtrException.
    bool Create(CHuoQuJgPart* bent);

    // Segment k of the developed angle, drawn from x_k, developed from s_k, after the bend of
    // allowance dPrev. The outline gets its start corners and start face only for the first
    // segment, its end corners and end face only for the last.
    bool CreateOutline(CJgPart* work, double xk, bool first, bool last);
    bool CreateLsAndDims(CJgPart* work, double xk, double sk, double dPrev);
    bool CreateKaiHeZones(CJgPart* work, double xk, double sk);

    int GetHuoQuLineCount() const { return int(huoQuLines.size()); }
    bool GetHuoQuLine(f3dLine* out, int i) const;
    int GetHuoQuNoteCount() const { return int(huoQuNotes.size()); }
    bool GetHuoQuNote(int i, HUOQU_NOTE_STRU* out) const;

    int iXLegLastLabel = -1;    // labels and spacings of the segment drawn last that still wait
    int iYLegLastLabel = -1;    // for half the allowance of the next bend; -1: none
    int iXLegLastSpaceDim = -1;
    int iYLegLastSpaceDim = -1;
    std::vector<f3dLine> huoQuLines;
    std::vector<HUOQU_NOTE_STRU> huoQuNotes;
    CHuoQuJgPart* pHuoQuJg = nullptr;

    // Bend notes and lines at drawn x of the bend from segment c (work: c in drawing direction)
    // to the next segment, whose direction away from the bend is v and whose leg directions,
    // turned with it, are wx and wy.
    void AddHuoQuNotes(CJgPart* c, CJgPart* work, double x, f3dPoint v, f3dPoint wx, f3dPoint wy);

private:
    // The drawing's own oddments of the segments, {start, end}: the ones at bends are cleared here.
    std::map<const CJgPart*, std::pair<double, double>> m_oddments;
    double& Oddment(const CJgPart* seg, bool atStart);
    void FillWorkAngle(CJgPart& work, CJgPart* seg, bool turned);
};

// Bend allowance of a bend of radius r whose interior angle is a (pi: no bend): the two tangent
// lengths less the arc, 2 r (tan t - t) with t = pi/2 - a/2.
double HuoQuAllowance(double a, double r);
