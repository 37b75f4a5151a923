// CHuoQuJgPart model-file record: the bent angle's own fields with their version gates, then its segment handles.
#include "model/parts/angle/huoqujg.h"

#include "model/parts/angle/jgpart.h"
#include "model/base/record_helpers.h"
#include "model/tower/tower.h"

#include <cstring>
#include <vector>

namespace {

// The stored fields, gathered so that loading fills this record first and touches the bent angle
// only once the whole record has been read.
struct BentRecord {
    uint32_t cfgWord;
    uint32_t handle;
    uint32_t permission;
    double wingWide;
    double wingThick;
    char partNo[sizeof(CRodPart::partNo)];
    uint32_t classFlags;
    char material;
    std::vector<uint32_t> segHandles;
};

// Rows 1 to 10 in file order; fields a file lacks keep the values the record started with.
void TransferBent(RecordIo& io, BentRecord& r)
{
    if (io.From("1.40.00.10"))
        io.UInt32(r.cfgWord);
    if (io.From("1.00.00.06"))
        io.UInt32(r.handle);
    if (io.From("2.52.2.3"))
        io.UInt32(r.permission);
    if (io.From("1.00.00.08")) {
        io.Double(r.wingWide);
        io.Double(r.wingThick);
        io.TextField(r.partNo, 16);
        if (io.loading)
            r.classFlags = io.ar.ReadUInt16();
        else
            io.ar.WriteUInt16(uint16_t(r.classFlags));
        io.Char(r.material);
    }
    if (!io.loading) {
        io.ar.WriteUInt16(uint16_t(r.segHandles.size()));
        for (uint32_t h : r.segHandles)
            io.ar.WriteUInt32(h);
        return;
    }
    const uint16_t n = io.ar.ReadUInt16();
    RequireRecordBytes(io.ar, n, 4, "火曲角钢火曲段");
    r.segHandles.resize(n);
    for (uint32_t& h : r.segHandles)
        h = io.ar.ReadUInt32();
}

// Gives the bent angle its stored handle, through the tower's list when it is held there so
// that lookups by handle find it under the new one.
void ApplyHandle(CHuoQuJgPart& bent, uint32_t h)
{
    if (bent.handle == h)
        return;
    CTower* tower = CTower::GetCurTower();
    if (tower && (tower->HuoQuJg.IsTail(&bent) || tower->HuoQuJg.FromHandle(bent.handle) == &bent))
        tower->HuoQuJg.SetHandle(&bent, h);
    else
        bent.handle = h;
}

} // namespace

void CHuoQuJgPart::Serialize(CArchive& ar)
{
    RecordIo io(ar);
    BentRecord r { cfgWord, handle, permission, wingWide, wingThick, {}, classFlags, material, {} };
    std::memcpy(r.partNo, partNo, sizeof(partNo));
    if (!io.loading) {
        // Segments are written one after another without a count check of their own; a list
        // longer than the 16-bit count could name is cut so that count and handles agree.
        for (CJgPart* seg : segList) {
            if (r.segHandles.size() == 0xFFFF)
                break;
            r.segHandles.push_back(seg ? seg->handle : 0);
        }
        TransferBent(io, r);
        return;
    }
    TransferBent(io, r); // throws CArchiveException before any change when the record is short

    cfgWord = r.cfgWord;
    permission = r.permission;
    wingWide = r.wingWide;
    wingThick = r.wingThick;
    std::memcpy(partNo, r.partNo, sizeof(partNo));
    classFlags = r.classFlags;
    material = r.material;
    ApplyHandle(*this, r.handle);

    // Segments are looked up in the angle list, which the file holds before the bent angles.
    segList.Empty();
    CTower* tower = CTower::GetCurTower();
    for (size_t i = 0; i < r.segHandles.size(); ++i) {
        CJgPart* seg = tower && r.segHandles[i] >= kFirstHandle ? tower->Jg.FromHandle(r.segHandles[i]) : nullptr;
        if (!seg)
            continue; // a missing segment is left to the data check
        segList.Append(seg);
        wingWide = seg->wingWide;
        wingThick = seg->wingThick;
        if (i == 0) {
            std::memcpy(partNo, seg->partNo, sizeof(partNo));
            cfgWord = seg->cfgWord;
        }
    }
    statMatNo = 0;
    if (CJgPart* first = segList.GetNodeNum() > 0 ? *segList.GetFirst() : nullptr) {
        cfgWord = first->cfgWord;
        std::memcpy(partNo, first->partNo, sizeof(partNo));
        SetWidth(first->wingWide);
        SetThick(first->wingThick);
        material = first->material;
        statMatCoef = first->statMatCoef;
        statMatNo = first->statMatNo;
    }
}
