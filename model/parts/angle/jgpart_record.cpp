// CJgPart model-file record: the current layout written, every older layout read by its version gates.
#include "model/parts/angle/jgpart.h"

#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/jgpart_record.h"
#include "model/tower/tower.h"

#include <utility>

namespace {

// Row 1 of files before 1.00.00.07: an index 0 to 7 of the one class bit.
uint32_t ClassFlagsFromIndex(int16_t index)
{
    return index >= 0 && index <= 7 ? 1u << index : 0;
}

// Rows 8 and 9: the node by its handle (0 for none); a handle that names no node reads as null.
void TransferEndNode(RecordIo& io, CNode*& node)
{
    if (!io.loading) {
        io.ar.WriteUInt32(node ? node->handle : 0);
        return;
    }
    const uint32_t h = io.ar.ReadUInt32();
    CTower* tower = CTower::GetCurTower();
    node = tower && h >= kFirstHandle ? tower->Node.FromHandle(h) : nullptr;
}

// Row 21: a count and the attached plates' handles, appended to the angle's list.
void TransferAttachPlanks(RecordIo& io, CJgPart& jg)
{
    if (!io.loading) {
        int32_t n = jg.GetAttachPlankCount();
        io.Int32(n);
        if (jg.attachPlankList)
            for (uint32_t h : *jg.attachPlankList)
                io.ar.WriteUInt32(h);
        return;
    }
    const int32_t n = io.ar.ReadInt32();
    RequireRecordBytes(io.ar, n, 4, "角钢附加连接板");
    for (int32_t i = 0; i < n; ++i)
        jg.MakeAttachPlankList().Append(io.ar.ReadUInt32());
}

// Rows 55 and 56: files before 1.60.00.02 hold whole millimetres.
void TransferOddment(RecordIo& io, double& oddment)
{
    if (io.From(1600002))
        io.Double(oddment);
    else
        oddment = io.ar.ReadInt32();
}

// Row 59: the bolt reference list's own record; an angle without a list writes an empty one.
void TransferLsRefs(RecordIo& io, CJgPart& jg)
{
    if (jg.lsRefList) {
        jg.lsRefList->Serialize(io.ar);
        return;
    }
    CLsRefList empty;
    empty.Serialize(io.ar);
}

// An end without its node is read back locked (the position design leaves it
// alone), so it is written locked, and the model read is the model written.
void TransferLock(RecordIo& io, int32_t& locked, const CNode* node)
{
    if (io.loading) {
        io.Int16(locked);
        return;
    }
    int32_t stored = node ? locked : 1;
    io.Int16(stored);
}

// Files before 2.52.02.01 hold no pre-bend points: a bent end takes the foot of its node's
// position on the ridge line.
void PreBendFromNodes(CJgPart& jg)
{
    if (jg.startBent && jg.startNode)
        SnapPerp(&jg.PreBendStart(), jg.startPos, jg.endPos, jg.startNode->pos, nullptr);
    if (jg.endBent && jg.endNode)
        SnapPerp(&jg.PreBendEnd(), jg.startPos, jg.endPos, jg.endNode->pos, nullptr);
}

// Rows 18 and 19 (and their second copy): the pre-bend points, made on the angle only when it has
// them already or the file holds other than zero points.
void TransferPreBend(RecordIo& io, CJgPart& jg)
{
    f3dPoint start = std::as_const(jg).PreBendStart(), end = std::as_const(jg).PreBendEnd();
    io.Point(start);
    io.Point(end);
    if (io.loading && (jg.HasPreBendPoints() || !IsZeroPointBits(start) || !IsZeroPointBits(end))) {
        jg.PreBendStart() = start;
        jg.PreBendEnd() = end;
    }
}

// The leg-normal and the end position design records with the lock words between them, moved
// through copies so that writing makes none and reading makes only those the file holds other
// than the default record in (bit for bit, so that -0.0 is written back as read).
void TransferDesignRecords(RecordIo& io, CJgPart& jg)
{
    CJgNormPara normX = jg.NormXDesign(), normY = jg.NormYDesign();
    CJgPosPara start = jg.StartPosPara(), end = jg.EndPosPara();
    TransferJgNormPara(io, normX);
    TransferJgNormPara(io, normY);
    TransferJgPosPara(io, start, jg.startNode, jg.handle);
    if (io.From(1000005))
        TransferLock(io, jg.startLocked, jg.startNode);
    TransferJgPosPara(io, end, jg.endNode, jg.handle);
    if (io.From(1000005))
        TransferLock(io, jg.endLocked, jg.endNode);
    if (!io.loading)
        return;
    jg.SetNormXDesign(normX);
    jg.SetNormYDesign(normY);
    jg.SetStartPosPara(start);
    jg.SetEndPosPara(end);
}

// The record in file order (rows 1 to 76); gates are version numbers (VersionToInt) and stand
// beside their rows.
void TransferJg(RecordIo& io, CJgPart& jg)
{
    if (!io.loading)
        io.ar.WriteInt16(int16_t(jg.classFlags));
    else if (io.From(1000007))
        jg.classFlags = io.ar.ReadUInt16();
    else
        jg.classFlags = ClassFlagsFromIndex(io.ar.ReadInt16());
    if (io.From(2520200)) {
        io.UInt32(jg.permission);
        io.UInt32(jg.startPermission);
        io.UInt32(jg.endPermission);
    }
    if (io.From(1400010))
        io.UInt32(jg.cfgWord);
    if (io.From(1400011))
        io.Int16(jg.statMatCoef);
    if (io.From(2000000))
        io.Int32(jg.statMatNo);
    TransferEndNode(io, jg.startNode);
    TransferEndNode(io, jg.endNode);
    io.Point(jg.normX);
    io.Point(jg.normY);
    io.Int16(jg.isVirtual);
    if (io.From(1000024))
        io.Double(jg.nominalSize);
    if (io.From(1400003)) {
        io.Int32(jg.openWing);
        io.Int32(jg.bendDatumWing);
        io.Int32(jg.bendEnd);
        io.Int16(jg.startBent);
        io.Int16(jg.endBent);
    }
    if (io.From(2520201)) { // first copy of the pre-bend points
        TransferPreBend(io, jg);
    }
    if (io.From(2600000))
        TransferAttachPlanks(io, jg);
    if (io.From(1000012)) {
        io.Int16(jg.useOwnGauge);
        for (int32_t& g : jg.gaugeX)
            io.Int32(g);
        for (int32_t& g : jg.gaugeY)
            io.Int32(g);
    }
    io.UInt32(jg.handle);
    io.Double(jg.wingWide);
    io.Double(jg.wingThick);
    io.Char(jg.material);
    if (io.From(1400004)) {
        io.Int16(jg.rodAttrInt);
        io.Char(jg.rodAttrChar);
        io.Double(jg.rodAttrA);
        io.Double(jg.rodAttrB);
        io.Int16(jg.flatPos);
        io.Int16(jg.flatWing);
        io.Double(jg.flatLength);
    }
    io.UInt32(jg.groupJgHandle);
    if (!io.loading && jg.segNo < 0)
        jg.segNo = 0;
    io.Int32(jg.segNo);
    io.TextField(jg.partNo, 16);
    if (!io.loading)
        jg.GetLayer(); // stored upper-cased
    io.RawField(jg.layer, 4);
    for (CJgCutWing& cut : jg.cutWing) {
        io.Double(cut.L);
        io.Double(cut.W);
        io.Double(cut.H);
    }
    io.Int32(jg.cutWingSide[0]);
    io.Int32(jg.cutWingSide[1]);
    for (double& a : jg.cutAngle)
        io.Double(a);
    io.Int16(jg.rootProcess);
    io.UInt32(jg.mirYHandle);
    io.UInt32(jg.mirXHandle);
    io.UInt32(jg.mirZHandle);
    io.UInt32(jg.fatherJgHandle);
    if (io.From(1000011)) { // slots 3 and 4 are not stored
        io.UInt32(jg.sonJgHandle[0]);
        io.UInt32(jg.sonJgHandle[1]);
    }
    io.Point(jg.startPos);
    io.Point(jg.endPos);
    if (io.From(2520201)) { // second copy, the one that stays
        TransferPreBend(io, jg);
    } else {
        PreBendFromNodes(jg);
    }
    TransferOddment(io, jg.startOddment);
    TransferOddment(io, jg.endOddment);
    jg.startLink.Serialize(io.ar);
    jg.endLink.Serialize(io.ar);
    TransferLsRefs(io, jg);
    io.Int32(jg.syncMark);
    io.Int16(jg.showHoles);
    TransferDesignRecords(io, jg);
    if (io.From(1000010)) {
        io.Double(jg.bendRadius);
        io.UInt32(jg.bentJgHandle);
    }
    if (io.From(1400004))
        jg.TransferNotes(io);
}

// Gives the angle its stored handle. An angle of the tower's angle list or combined-angle list
// is renamed through that list so that its lookups stay right.
void ApplyJgHandle(CJgPart& jg, uint32_t h)
{
    if (jg.handle == h)
        return;
    CTower* tower = CTower::GetCurTower();
    if (!tower) {
        jg.handle = h;
        return;
    }
    // The tails first: the angle a reader has just added may share its provisional handle with an
    // angle read before it, and is then not the one found by that handle.
    if (tower->Jg.IsTail(&jg) || tower->Jg.FromHandle(jg.handle) == &jg) {
        tower->Jg.SetHandle(&jg, h);
        return;
    }
    if (CGroupJgPart* last = tower->GroupJg.PeekTail(); last && static_cast<CJgPart*>(last) == &jg) {
        tower->GroupJg.SetHandle(last, h);
        return;
    }
    if (CGroupJgPart* group = tower->GroupJg.FromHandle(jg.handle); group && group == &jg) {
        tower->GroupJg.SetHandle(group, h);
        return;
    }
    jg.handle = h;
    tower->Jg.ReindexHandles(); // not found by its old handle: let the indexes find it anew
    tower->GroupJg.ReindexHandles();
}

} // namespace

// Reading goes into a copy of the angle first, so a record that ends early (or holds a damaged
// count) throws CArchiveException and leaves the angle, its lists and its bolt references as
// they were.
void CJgPart::Serialize(CArchive& ar)
{
    RecordIo io(ar);
    if (!io.loading) {
        TransferJg(io, *this);
        return;
    }
    CJgPart read;
    read.CopyFrom(*this);
    if (lsRefList) { // header words the list record may leave alone in older files
        read.lsRefList->hdr0 = lsRefList->hdr0;
        read.lsRefList->hdr1 = lsRefList->hdr1;
        read.lsRefList->hdr2 = lsRefList->hdr2;
    }
    TransferJg(io, read);
    // An end without its node is locked, so that the position design leaves it alone; a stored
    // lock word of 0 does not undo that.
    if (!read.startNode)
        read.startLocked = 1;
    if (!read.endNode)
        read.endLocked = 1;

    const uint32_t h = read.handle;
    read.handle = handle;
    CopyFrom(read);
    ApplyJgHandle(*this, h);
    if (!lsRefList)
        lsRefList = new CLsRefList();
    lsRefList->hdr0 = read.lsRefList->hdr0;
    lsRefList->hdr1 = read.lsRefList->hdr1;
    lsRefList->hdr2 = read.lsRefList->hdr2;
    for (const CLsRef& ref : *read.lsRefList)
        *lsRefList->AppendNode() = ref;
}
