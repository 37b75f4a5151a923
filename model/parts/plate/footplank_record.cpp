// Model-file record of the tower foot: current layout written, older layouts read by their version gates.
#include "model/parts/plate/footplank.h"

#include "model/base/record_helpers.h"
#include "model/tower/tower.h"
#include "model/base/version.h"
#include "platform/archive.h"
#include "platform/ui.h"

#include <vector>

namespace {

// The stored fields of a foot, read into this first so that a record cut short changes nothing.
struct FootStored {
    uint32_t cfgWord;
    int16_t designShort[3];
    uint32_t handle;
    uint32_t baseJgHandle;
    uint32_t secondJgHandle;
    int32_t designWord[4];
    uint32_t baseNodeHandle;
    int32_t designFlag1;
    int32_t designFlag2;
    UCS_STRU ucs;

    static FootStored From(const CFootPlank& f)
    {
        FootStored s;
        s.cfgWord = f.cfgWord;
        for (int i = 0; i < 3; ++i)
            s.designShort[i] = f.designShort[i];
        s.handle = f.handle;
        s.baseJgHandle = f.baseJgHandle;
        s.secondJgHandle = f.secondJgHandle;
        for (int i = 0; i < 4; ++i)
            s.designWord[i] = f.designWord[i];
        s.baseNodeHandle = f.baseNodeHandle;
        s.designFlag1 = f.designFlag1;
        s.designFlag2 = f.designFlag2;
        s.ucs = f.ucs;
        return s;
    }
};

// A 32-bit designer value stored as its low 16 bits, read back zero-extended.
void Word(RecordIo& io, int32_t& v)
{
    if (io.loading)
        v = io.ar.ReadUInt16();
    else
        io.ar.WriteUInt16(uint16_t(v));
}

// Items 1 to 13 of the record, in file order with their gates.
void TransferFields(RecordIo& io, FootStored& s)
{
    if (io.From(kFootCfgWordVersion))
        io.UInt32(s.cfgWord);
    for (int16_t& v : s.designShort)
        io.Int16(v);
    io.UInt32(s.handle);
    io.UInt32(s.baseJgHandle);
    const bool shoePlate = io.From(kFootShoePlateVersion);
    if (shoePlate)
        io.UInt32(s.secondJgHandle);
    io.Int32(s.designWord[0]);
    io.Int32(s.designWord[1]);
    if (shoePlate) {
        io.Int32(s.designWord[2]);
        io.Int32(s.designWord[3]);
    }
    io.UInt32(s.baseNodeHandle);
    Word(io, s.designFlag1);
    Word(io, s.designFlag2);
    io.Point(s.ucs.axis_x);
    io.Point(s.ucs.axis_y);
    io.Point(s.ucs.axis_z);
    io.Point(s.ucs.origin);
}

void WriteRecord(CFootPlank& foot, CArchive& ar)
{
    // Checked before anything is written: the plate count has 16 bits in the record.
    const int32_t n = foot.plankList.GetNodeNum();
    if (n > 0x7FFF)
        throw CArchiveException(
            CArchiveException::badFormat, FormatText("一个塔脚的钢板数%d超出文件记录的上限32767", int(n)));
    RecordIo io(ar);
    FootStored s = FootStored::From(foot);
    TransferFields(io, s);
    ar.WriteInt16(int16_t(n));
    for (uint32_t h : foot.plankList)
        ar.WriteUInt32(h);
}

// Removes plates made while reading an old record that turned out damaged.
void DropPlates(CTower* tower, const std::vector<CPlankPart*>& made)
{
    if (!tower)
        return;
    for (CPlankPart* plate : made) {
        for (CPlankPart* p = tower->Plank.GetFirst(); p; p = tower->Plank.GetNext()) {
            if (p == plate) {
                tower->Plank.DeleteCursor();
                break;
            }
        }
    }
}

} // namespace

void CFootPlank::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteRecord(*this, ar);
        return;
    }

    RecordIo io(ar);
    FootStored s = FootStored::From(*this);
    TransferFields(io, s);
    const int16_t n = ar.ReadInt16();
    CTower* tower = CTower::GetCurTower();
    std::vector<uint32_t> handles;
    if (io.From(kFootPlateHandlesVersion)) {
        RequireRecordBytes(ar, n, 4, "塔脚钢板");
        handles.resize(size_t(n));
        for (uint32_t& h : handles)
            h = ar.ReadUInt32();
    } else {
        // Old files hold each plate's whole record here. The plates go into the tower as they are
        // read; should the record end early, they are taken out again.
        RequireRecordBytes(ar, n, 1, "塔脚钢板");
        std::vector<CPlankPart*> made;
        try {
            for (int16_t i = 0; i < n && tower; ++i) {
                CPlankPart* plate = tower->Plank.Add(true);
                made.push_back(plate);
                plate->showHoles = 1;
                plate->material = 'H';
                plate->Serialize(ar); // restores the stored handle
                tower->Plank.FollowHandle(plate);
                plate->datumNodeHandle = s.baseNodeHandle;
                handles.push_back(uint32_t(plate->handle));
            }
        } catch (...) {
            DropPlates(tower, made);
            throw;
        }
    }

    // Every byte was there: the foot takes the record.
    if (handle != s.handle) {
        if (tower && handle >= kFirstHandle && tower->Foot.FromHandle(handle) == this)
            tower->Foot.SetHandle(this, s.handle);
        else
            handle = s.handle;
    }
    cfgWord = s.cfgWord;
    for (int i = 0; i < 3; ++i)
        designShort[i] = s.designShort[i];
    baseJgHandle = s.baseJgHandle;
    secondJgHandle = s.secondJgHandle;
    for (int i = 0; i < 4; ++i)
        designWord[i] = s.designWord[i];
    baseNodeHandle = s.baseNodeHandle;
    designFlag1 = s.designFlag1;
    designFlag2 = s.designFlag2;
    ucs.axis_x.Set(s.ucs.axis_x.x, s.ucs.axis_x.y, s.ucs.axis_x.z);
    ucs.axis_y.Set(s.ucs.axis_y.x, s.ucs.axis_y.y, s.ucs.axis_y.z);
    ucs.axis_z.Set(s.ucs.axis_z.x, s.ucs.axis_z.y, s.ucs.axis_z.z);
    ucs.origin.Set(s.ucs.origin.x, s.ucs.origin.y, s.ucs.origin.z);
    plankList.Empty();
    for (uint32_t h : handles)
        plankList.Append(h);

    // Older files do not store the node's link to its foot: it is repaired from the base node.
    if (io.Before(kFootNodeLinkVersion)) {
        CNode* node = tower ? tower->Node.FromHandle(baseNodeHandle) : nullptr;
        if (node)
            node->linkRec.footHandle = handle;
        else
            ShowMessage(FormatText("0X%X塔脚数据有问题！", handle));
    }
}
