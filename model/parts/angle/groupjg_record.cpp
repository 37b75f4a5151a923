// CGroupJgPart model-file record (the angle record, then style, gap and the four sub-angle handles)
// and the gap taken over by CopyProperty.
#include "model/parts/angle/groupjg.h"

#include "model/base/record_helpers.h"
#include "model/tower/tower.h"

#include <cstring>
#include <vector>

namespace {

// The combined angle's own fields after the angle record.
struct GroupTail {
    int32_t groupStyle = 0;
    double jgSpace = 0;
    uint32_t son[4] = {};
    std::vector<uint32_t> oldPlanks; // files before 2.60.0.0 only
};

void TransferTail(RecordIo& io, GroupTail& t)
{
    io.Int32(t.groupStyle);
    io.Double(t.jgSpace);
    for (uint32_t& h : t.son)
        io.UInt32(h);
    // The attached plates followed the combined angle's own fields until the angle record took
    // them over; they are never written again.
    if (io.Before("2.60.0.0")) {
        const int32_t n = io.ar.ReadInt32();
        RequireRecordBytes(io.ar, n, 4, "组合角钢附加连接板");
        t.oldPlanks.resize(size_t(n));
        for (uint32_t& h : t.oldPlanks)
            h = io.ar.ReadUInt32();
    }
}

// Everything a failed read must put back: the angle fields (CopyFrom), the handle under which the
// tower's list knows the angle, and the bolt references, which the record drops.
struct Snapshot {
    CJgPart fields;
    uint32_t handle;
    std::vector<CLsRef> refs;
    uint32_t hdr[3] = {};

    explicit Snapshot(const CGroupJgPart& jg)
        : handle(jg.handle)
    {
        fields.CopyFrom(jg);
        if (jg.lsRefList) {
            for (const CLsRef& ref : *jg.lsRefList)
                refs.push_back(ref);
            hdr[0] = jg.lsRefList->hdr0;
            hdr[1] = jg.lsRefList->hdr1;
            hdr[2] = jg.lsRefList->hdr2;
        }
    }

    void RestoreInto(CGroupJgPart& jg) const
    {
        CTower* tower = CTower::GetCurTower();
        if (jg.handle != handle) {
            if (tower && tower->GroupJg.FromHandle(jg.handle) == &jg)
                tower->GroupJg.SetHandle(&jg, handle);
            else
                jg.handle = handle;
        }
        jg.CopyFrom(fields);
        if (!jg.lsRefList)
            return;
        jg.lsRefList->Empty();
        for (const CLsRef& ref : refs)
            *jg.lsRefList->AppendNode() = ref;
        jg.lsRefList->hdr0 = hdr[0];
        jg.lsRefList->hdr1 = hdr[1];
        jg.lsRefList->hdr2 = hdr[2];
    }
};

// The bolts are referenced by the sub-angles; the combined angle's own entries are dropped
// without giving back their bolt counts.
void DropOwnLsRefs(CGroupJgPart& jg)
{
    if (jg.lsRefList)
        jg.lsRefList->Empty();
}

} // namespace

const CGroupJgPart* AsGroupJg(const CJgPart& jg)
{
    if (!(jg.classFlags & JG_CLASS_GROUP))
        return nullptr;
    CTower* tower = CTower::GetCurTower();
    const CGroupJgPart* group = tower ? tower->GroupJg.FromHandle(jg.handle) : nullptr;
    return group == &jg ? group : nullptr;
}

void CopyGroupJgSpace(CJgPart& dst, const CJgPart& src)
{
    const CGroupJgPart* to = AsGroupJg(dst);
    const CGroupJgPart* from = AsGroupJg(src);
    if (to && from && to != from)
        const_cast<CGroupJgPart*>(to)->jgSpace = from->jgSpace;
}

void CGroupJgPart::Serialize(CArchive& ar)
{
    RecordIo io(ar);
    if (!io.loading) {
        DropOwnLsRefs(*this);
        CJgPart::Serialize(ar);
        DropOwnLsRefs(*this);
        GroupTail t;
        t.groupStyle = groupStyle;
        t.jgSpace = jgSpace;
        std::memcpy(t.son, sonJgHandle, sizeof t.son);
        TransferTail(io, t);
        return;
    }

    // The angle record applies itself only when it was read whole; the tail can still be cut
    // short after it, so the whole angle is put back then.
    const Snapshot before(*this);
    GroupTail t;
    t.groupStyle = groupStyle;
    t.jgSpace = jgSpace;
    try {
        DropOwnLsRefs(*this);
        CJgPart::Serialize(ar);
        DropOwnLsRefs(*this);
        std::memcpy(t.son, sonJgHandle, sizeof t.son);
        TransferTail(io, t);
    } catch (...) {
        before.RestoreInto(*this);
        throw;
    }
    groupStyle = t.groupStyle;
    jgSpace = t.jgSpace;
    std::memcpy(sonJgHandle, t.son, sizeof t.son);
    for (uint32_t h : t.oldPlanks)
        MakeAttachPlankList().Append(h);
}
