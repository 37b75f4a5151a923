// CNode model-file record: the current layout written, every older layout read by its version gates.
#include "model/parts/node/node.h"

#include "model/base/record_helpers.h"
#include "model/tower/tower.h"

namespace {

// Bytes of one member group in the file: joint, foot, three plates, leg word and segment number.
constexpr uint64_t kLinkRecBytes = 7 * 4;

// One member group. Files before "2.52.2.0" lack the foot plate of the first group.
void TransferLinkRec(RecordIo& io, CNodeLinkRec& rec, bool first)
{
    io.UInt32(rec.jointHandle);
    if (!(first && io.Before("2.52.2.0")))
        io.UInt32(rec.footHandle);
    for (uint32_t& h : rec.plankHandle)
        io.UInt32(h);
    io.UInt32(rec.cfgWord);
    if (io.Before("1.40.00.07"))
        rec.cfgWord = 1; // the word meant something else then
    if (!io.loading && rec.segNo < 0)
        rec.segNo = 0;
    io.Int32(rec.segNo);
    if (io.loading && rec.segNo < 0)
        rec.segNo = 0;
}

// Items 11 and 12: the count and the groups. Reading makes the stored groups the node's chain:
// the first goes into the embedded record, the others into new records behind it.
void TransferLinkRecs(RecordIo& io, CNode& node)
{
    if (!io.loading) {
        int32_t n = node.GetModuleRecCount();
        io.Int32(n);
        for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next)
            TransferLinkRec(io, *rec, rec == &node.linkRec);
        return;
    }
    int64_t n = io.ar.ReadInt32();
    if (io.Before("2.52.2.0"))
        n += 1; // older files count the groups behind the embedded one
    // The record goes on for at least four bytes after the groups, so the first group's missing
    // foot plate in older files never makes this check refuse a whole record.
    RequireRecordBytes(io.ar, n, kLinkRecBytes, "节点构件组");
    CNodeLinkRec* rec = node.linkRec.next;
    while (rec) {
        CNodeLinkRec* next = rec->next;
        delete rec;
        rec = next;
    }
    node.linkRec.next = nullptr;
    CNodeLinkRec* tail = &node.linkRec;
    for (int64_t i = 0; i < n; ++i) {
        if (i == 0) {
            TransferLinkRec(io, node.linkRec, true);
            continue;
        }
        auto* added = new CNodeLinkRec();
        tail->next = added;
        tail = added;
        TransferLinkRec(io, *added, false);
    }
}

// Item 19: from "2.60.0.0" a count and the handles; before, from "1.00.00.04", one handle.
// Handles up to 0x20 name no short angle and are dropped.
void TransferShortJgs(RecordIo& io, CNode& node)
{
    if (!io.loading) {
        int32_t n = node.GetShortJgCount();
        io.Int32(n);
        if (node.shortJgList)
            for (uint32_t h : *node.shortJgList)
                io.ar.WriteUInt32(h);
        return;
    }
    if (io.From("2.60.0.0")) {
        int32_t n = io.ar.ReadInt32();
        RequireRecordBytes(io.ar, n, 4, "节点附加短角钢");
        for (int32_t i = 0; i < n; ++i)
            node.AppendShortJg(io.ar.ReadUInt32());
    } else if (io.From("1.00.00.04")) {
        node.AppendShortJg(io.ar.ReadUInt32());
    }
}

// The record in file order; each gate stands beside its field.
void TransferNode(RecordIo& io, CNode& node)
{
    io.Int16(node.skipSegCheck);
    if (io.loading)
        node.skipSegCheck = node.skipSegCheck == 1 ? 1 : 0;
    if (io.From("2.52.2.0"))
        io.UInt32(node.permission);
    if (io.From("1.40.00.10"))
        io.UInt32(node.cfgWord);
    io.UInt32(node.handle);
    if (!io.loading)
        node.GetLayer(); // stored upper-cased
    io.RawField(node.layer, 4);
    io.Point(node.pos);
    io.Double(node.wingXOffsetDist);
    io.Int32(node.wingXOffsetStyle);
    io.Double(node.wingYOffsetDist);
    io.Int32(node.wingYOffsetStyle);
    TransferLinkRecs(io, node);
    io.UInt32(node.fatherJgHandle);
    if (io.Before("2.52.2.0"))
        io.ar.ReadInt32(); // an obsolete word
    io.UInt32(node.mirYHandle);
    io.UInt32(node.mirXHandle);
    io.UInt32(node.mirZHandle);
    io.UInt32(node.fatherNodeHandle);
    TransferShortJgs(io, node);
    io.Int32(node.nodeNo);
    if (io.loading)
        node.attachType = ArchiveReadShort(io.ar);
    else
        ArchiveWriteShort(io.ar, node.attachType);
    io.Double(node.attachScale);
    io.Double(node.attachOffset);
    io.UInt32(node.attachNode[0]);
    io.UInt32(node.attachNode[1]);
    io.UInt32(node.attachJg[0]);
    io.UInt32(node.attachJg[1]);
    if (io.From("2.71.0.01"))
        io.UInt32(node.datumPlaneHandle);
}

// Gives the node its stored handle; a node of the tower's list is renamed through the list so
// that its lookups stay right.
void ApplyNodeHandle(CNode& node, uint32_t h)
{
    if (node.handle == h)
        return;
    CTower* tower = CTower::GetCurTower();
    // The tail first: the node a reader has just added may share its provisional handle with a
    // node read before it, and is then not the one found by that handle.
    if (tower && (tower->Node.IsTail(&node) || tower->Node.FromHandle(node.handle) == &node)) {
        tower->Node.SetHandle(&node, h);
        return;
    }
    node.handle = h;
    if (tower)
        tower->Node.ReindexHandles(); // not found by its old handle: let the index find it anew
}

} // namespace

// Reading goes into a copy of the node first, so a record that ends early (or holds a damaged
// count) throws CArchiveException and leaves the node as it was.
void CNode::Serialize(CArchive& ar)
{
    RecordIo io(ar);
    if (!io.loading) {
        TransferNode(io, *this);
        return;
    }
    CNode read;
    read.CopyFrom(*this);
    TransferNode(io, read);
    const uint32_t h = read.handle;
    read.handle = handle;
    CopyFrom(read);
    ApplyNodeHandle(*this, h);
}
