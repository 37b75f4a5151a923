// CLsRef and CLsRefList model-file records, part of the angle and plate records.
#include "model/parts/bolt/lsref.h"

#include "model/parts/bolt/lspart.h"
#include "model/tower/tower.h"
#include "model/base/version.h"
#include "platform/archive.h"

namespace {

bool FileAtLeast(const char* version)
{
    return CompareFileVersion(version) >= 0;
}

// rayNo, attr2 (from "2.71.0.1" on) and the bolt handle.
uint64_t RefRecordSize()
{
    return FileAtLeast("2.71.0.1") ? 10 : 6;
}

} // namespace

void CLsRef::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteUInt16(rayNo);
        ar.WriteInt32(attr2);
        ar.WriteUInt32(pLs ? pLs->handle : 0);
        return;
    }
    uint16_t ray = ar.ReadUInt16();
    int32_t attr = attr2;
    if (FileAtLeast("2.71.0.1"))
        attr = ar.ReadInt32();
    uint32_t hBolt = ar.ReadUInt32();
    CTower* tower = CTower::GetCurTower();
    rayNo = ray;
    attr2 = attr;
    pLs = tower && hBolt >= kFirstHandle ? tower->Ls.FromHandle(hBolt) : nullptr;
}

void CLsRefList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        const int32_t n = GetNodeNum();
        if (n > 0xFFFF)
            throw CArchiveException(CArchiveException::badFormat,
                                    FormatText("一个构件的螺栓引用数%d超出文件记录的上限65535", n));
        ar.WriteUInt16(uint16_t(hdr0));
        ar.WriteUInt16(uint16_t(hdr1));
        ar.WriteUInt16(uint16_t(hdr2));
        ar.WriteUInt16(uint16_t(n));
        for (CLsRef& ref : *this)
            ref.Serialize(ar);
        return;
    }
    if (!FileAtLeast("1.00.00.03"))
        return;  // older files hold no list record
    uint16_t h0 = ar.ReadUInt16();
    uint16_t h1 = ar.ReadUInt16();
    uint16_t h2 = ar.ReadUInt16();
    uint16_t n = ar.ReadUInt16();
    // A damaged count must not append anything: the whole record has to be there first.
    if (uint64_t(n) * RefRecordSize() > ar.GetRemaining())
        throw CArchiveException(CArchiveException::endOfFile,
                                FormatText("螺栓引用表记录不完整:%d条引用超出文件剩余数据", int(n)));
    hdr0 = h0;
    hdr1 = h1;
    hdr2 = h2;
    for (uint16_t i = 0; i < n; ++i) {
        CLsRef* ref = AppendEmpty();
        ref->Serialize(ar);
        if (!ref->pLs)
            DeleteCursor();  // its bolt is gone: the reference is dropped, the others keep their order
    }
}
