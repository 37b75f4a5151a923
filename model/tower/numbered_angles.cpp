// The angle that stands for its part number (see numbered_angles.h).
#include "model/tower/numbered_angles.h"

#include "model/parts/angle/jgpart.h"
#include "model/tower/part_no_clash.h"
#include "model/tower/tower.h"

namespace {

// Split is compared as a whole value, the other three as bits, so a flag word with further bits
// set is still excluded. The index and Representative share this test, so an angle left out of one
// is left alone by the other.
bool PartOfItsOwn(const CJgPart& jg)
{
    return !jg.isVirtual && jg.classFlags != JG_CLASS_SPLIT
        && !(jg.classFlags & (JG_CLASS_HIDDEN | JG_CLASS_SEGMENT | JG_CLASS_GROUP));
}

} // namespace

// The index holds pointers to the tower's own angles, so it is stale once an angle is deleted or
// renumbered.
CNumberedAngles::CNumberedAngles(CTower& tower)
{
    for (CJgPart& jg : tower.Jg) {
        if (!jg.partNo[0] || !PartOfItsOwn(jg))
            continue;
        auto [it, fresh] = m_byNumber.try_emplace(CPartNoClashes::Key(jg.partNo), &jg);
        // The lowest handle wins whatever the list order: handles 0x30, 0x23, 0x41 end at 0x23.
        if (!fresh && jg.handle < it->second->handle)
            it->second = &jg;
    }
}

CJgPart* CNumberedAngles::ForNumber(const char* partNo) const
{
    if (!partNo || !partNo[0])
        return nullptr;
    const auto it = m_byNumber.find(CPartNoClashes::Key(partNo));
    return it == m_byNumber.end() ? nullptr : it->second;
}

CJgPart& CNumberedAngles::Representative(CJgPart& jg) const
{
    if (!PartOfItsOwn(jg))
        return jg;
    // Nothing is found in a default-made index or for a number given after indexing; the angle
    // then stands for itself.
    CJgPart* shown = ForNumber(jg.partNo);
    return shown ? *shown : jg;
}

const CJgPart& CNumberedAngles::Representative(const CJgPart& jg) const
{
    return Representative(const_cast<CJgPart&>(jg));
}
