// CGroupJgPart: a combined angle of two or four equal angles held apart by a gap.
#pragma once

#include "model/parts/angle/jgpart.h"

#include <cstdint>

class CArchive;

enum : int32_t {
    GROUP_JG_DIAGONAL = 0, // "对角组合"
    GROUP_JG_T = 1, // "T型组合"
    GROUP_JG_CROSS = 2, // "十字交叉"
};

// The sub-angles are named by the four sonJgHandle slots (slots 1 to 4 are sonJgHandle[0..3]); a
// slot below 0x20 is empty. Sub-angles are plain angles of the tower's angle list flagged 0x100,
// found again by handle; a slot whose angle is not found is skipped by every operation.
struct CGroupJgPart : CJgPart {
    int32_t groupStyle; // GROUP_JG_*
    double jgSpace; // "组合间隙:" gap between the sub-angles, mm

    // The angle defaults with class flags 129, no sub-angles, custom self-offsets of 0 in both
    // end records, style 0 and gap 12.
    CGroupJgPart();

    // Creates the missing sub-angles of the style, with its oddments, in the current tower's angle
    // list, marks them not virtual and unused slots 3 and 4 virtual; returns how many it created.
    int AppendSonJg();
    // Size, material, layer, nodes and end connections to the sub-angles; stops at the first
    // slot whose angle is missing.
    void UpdateSonJgBasicInfo();
    // Owner masks of the body and both ends to the sub-angles.
    void UpdateSonJgPerm();
    // Leg normals of the sub-angles by style, kept by their own design (specified flag set);
    // nothing when the combined legs are parallel.
    void UpdateSonJgWingNorm();
    // Ridge lines of the sub-angles, offset by half the gap by style, kept by their own design
    // (ridge style "直接指定楞点坐标").
    void UpdateSonJgPos();

    // Adds the bolt at the start, in the middle or at the end: AppendLsRef with the flag word
    // 0x10000 + ray, ray or 0x20000 + ray (ray = the low 16 bits).
    CLsRef* AppendStartLsRef(CLsPart* bolt, int ray, int32_t attr1, int32_t attr2, int reuse);
    CLsRef* AppendMidLsRef(CLsPart* bolt, int ray, int32_t attr1, int32_t attr2, int reuse);
    CLsRef* AppendEndLsRef(CLsPart* bolt, int ray, int32_t attr1, int32_t attr2, int reuse);
    // Keeps the bolt in the combined angle's own list and hands it to the sub-angles whose legs it
    // crosses; the reference made last, or null. With reuse set a missing bolt throws
    // CPtrException, and an equal bolt already at that place is returned untouched.
    CLsRef* AppendLsRef(CLsPart* bolt, uint32_t flagWord, int32_t attr1, int32_t attr2, int reuse);

    // The sub-angle of slot 1 to 4, or null for an empty slot or an angle not found.
    CJgPart* SonJg(int slot) const;

    // Model-file record (groupjg_record.cpp): the angle record, groupStyle, jgSpace and the four
    // sub-angle handles; files before 2.60.0.0 follow them with the attached plates. The
    // combined angle's own bolt references are dropped (their bolts keep their counts) before
    // and after the angle record, so none is stored or kept. A record cut short or damaged
    // throws CArchiveException and leaves the combined angle as it was.
    void Serialize(CArchive& ar);
};

class CTower;

// Every angle of the combined member cut as long as the member: where a design gave an end of one
// of its angles an oddment of its own, each end takes the longest of its angles' oddments (which
// keeps every bolt of each angle at least as far from its end as it was laid), the member too. The
// bolts laid from that end keep their place. Returns the number of ends matched.
// An end at a node with a bent plate is left as laid: the plate lays the member's angles back from
// its bend line together, as far as the one whose leg reaches over it most, and lengthened they
// would reach over it again.
int MatchSonJgEnds(CTower& tower, CGroupJgPart& group);
// Whether the angle's end (0 start, 1 end) stands at a node that carries a bent plate.
bool EndAtABentPlate(CTower& tower, const CJgPart& jg, int end);

// The combined angle behind an angle, or null: the class flag alone does not allow the downcast,
// the angle must also be the one the current tower's combined-angle list holds under its handle.
const CGroupJgPart* AsGroupJg(const CJgPart& jg);
// The last step of CJgPart::CopyProperty: a combined angle takes over the gap of a combined source.
void CopyGroupJgSpace(CJgPart& dst, const CJgPart& src);
