// Old joint records of the model file (before 2.60.0.0) and the wrap-code fix-up of files before 2.71.0.3.
#include "model/library/library_lookup.h"
#include "model/base/record_finite.h"
#include "model/base/record_helpers.h"
#include "model/tower/tower.h"
#include "model/file/towerfile_internal.h"
#include "model/base/version.h"
#include "platform/archive.h"

#include <cctype>
#include <vector>

namespace towerfile {

namespace {

struct OldJointSide {
    int32_t value;
    uint32_t plank[2];
};

} // namespace

void ReadOldJoints(CArchive& ar, CTower& tower, CReadProgress& progress)
{
    const bool count32 = CompareFileVersion(kCount32Version) >= 0;
    const int64_t count = count32 ? int64_t(ar.ReadInt32()) : int64_t(ar.ReadUInt16());
    RequireRecordBytes(ar, count, 1, "接头");
    const bool hasCfg = CompareFileVersion(kOldJointCfgVersion) >= 0;
    for (int64_t i = 0; i < count; ++i) {
        // The whole record is read before the joint is made.
        int32_t cfg = 0;
        if (hasCfg)
            cfg = ar.ReadInt32();
        const uint32_t h = ar.ReadUInt32();
        const uint32_t base1 = ar.ReadUInt32();
        const uint32_t base2 = ar.ReadUInt32();
        const uint32_t node = ar.ReadUInt32();
        const uint32_t angleA = ar.ReadUInt32();
        const uint32_t angleB = ar.ReadUInt32();
        const double value = ReadRecordDouble(ar);
        UCS_STRU cs;
        SerializeF3dPoint(ar, cs.axis_x);
        SerializeF3dPoint(ar, cs.axis_y);
        SerializeF3dPoint(ar, cs.axis_z);
        SerializeF3dPoint(ar, cs.origin);
        OldJointSide sides[3];
        for (OldJointSide& side : sides) {
            side.value = ar.ReadInt32();
            side.plank[0] = ar.ReadUInt32();
            side.plank[1] = ar.ReadUInt32();
        }

        CJoint* joint = tower.Joint.AppendNode();
        tower.SetModified(1);
        if (hasCfg)
            joint->cfgWord = cfg == 0 ? 1u : static_cast<uint32_t>(cfg);
        else if (joint->cfgWord == 0)
            joint->cfgWord = 1; // a joint belongs to some body, as the joint record reads it
        tower.Joint.SetHandle(joint, h);
        joint->baseJgHandle1 = base1;
        joint->baseJgHandle2 = base2;
        joint->baseNodeHandle = node;
        joint->AppendJgHandle(angleA, 'A'); // handles of 0x20 or less are not recorded
        joint->AppendJgHandle(angleB, 'B');
        joint->offsetDist = value;
        joint->ucs.axis_x.Set(cs.axis_x.x, cs.axis_x.y, cs.axis_x.z);
        joint->ucs.axis_y.Set(cs.axis_y.x, cs.axis_y.y, cs.axis_y.z);
        joint->ucs.axis_z.Set(cs.axis_z.x, cs.axis_z.y, cs.axis_z.z);
        joint->ucs.origin.Set(cs.origin.x, cs.origin.y, cs.origin.z);
        // The six plates get the keys E, F, F, G, G, H in file order.
        for (int s = 0; s < 3; ++s) {
            joint->designWord[s] = sides[s].value;
            joint->AppendPlankHandle(sides[s].plank[0], char('E' + s));
            joint->AppendPlankHandle(sides[s].plank[1], char('F' + s));
        }
        progress.Update();
    }
}

void GiveJointsOwnHandles(CTower& tower)
{
    std::vector<CJoint*> renamed;
    for (CJoint& joint : tower.Joint) {
        // The tower's lookup finds every other object first, and of joints with one handle the
        // first: a joint that it does not find by its handle shares the handle.
        const uint32_t h = joint.handle;
        if (h < kFirstHandle || tower.FromHandle(h) != &joint || tower.Module.FromHandle(h))
            renamed.push_back(&joint);
    }
    for (CJoint* joint : renamed)
        tower.Joint.SetHandle(joint, tower.GetNewHandle());
}

void FixWrapCodes(CTower& tower)
{
    for (CJoint& joint : tower.Joint) {
        for (CJointPartKey& entry : joint.jgList) {
            if (std::toupper(static_cast<unsigned char>(entry.key)) != 'A')
                continue;
            CJgPart* base = tower.Jg.FromHandle(joint.baseJgHandle1);
            CJgPart* wrap = tower.Jg.FromHandle(entry.handle);
            if (base && wrap)
                wrap->rodAttrInt = 10 * static_cast<int32_t>(QueryJgInnerR(base->wingWide)) + 22;
        }
    }
}

} // namespace towerfile
