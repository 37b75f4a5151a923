// CWeldPart: construction of a welded assembly and its model-file record (no version gates).
#include "model/parts/joint/weldpart.h"

#include "model/base/record_helpers.h"
#include "model/tower/tower.h"
#include "platform/archive.h"

#include <cstring>
#include <vector>

CWeldPart::CWeldPart()
{
    std::memset(assemblyNo, 0, sizeof assemblyNo);
    std::memset(assemblyName, 0, sizeof assemblyName);
}

// The record is read into locals first, so data that ends early changes nothing.
void CWeldPart::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteUInt32(handle);
        WriteTextField(ar, assemblyNo, sizeof assemblyNo, 16);
        WriteTextField(ar, assemblyName, sizeof assemblyName, 16);
        ar.WriteInt32(itemList.GetNodeNum());
        for (const CWeldPartItem& item : itemList) {
            WriteTextField(ar, item.partNo, sizeof item.partNo, 16);
            ar.WriteInt32(item.count);
        }
        return;
    }

    const uint32_t h = ar.ReadUInt32();
    char no[sizeof assemblyNo];
    char name[sizeof assemblyName];
    ReadTextField(ar, no, sizeof no, 16);
    ReadTextField(ar, name, sizeof name, 16);
    const int32_t n = ar.ReadInt32();
    RequireRecordBytes(ar, n, 16 + 4, "组合件构件");
    std::vector<CWeldPartItem> items(static_cast<size_t>(n));
    for (CWeldPartItem& item : items) {
        ReadTextField(ar, item.partNo, sizeof item.partNo, 16);
        item.count = ar.ReadInt32();
    }

    if (handle != h) {
        // One that sits in the tower's list is renamed through it, so lookups stay right.
        if (CTower* tower = CTower::GetCurTower())
            tower->WeldPart.SetHandle(this, h);
        else
            handle = h;
    }
    std::memcpy(assemblyNo, no, sizeof assemblyNo);
    std::memcpy(assemblyName, name, sizeof assemblyName);
    itemList.Empty();
    for (const CWeldPartItem& item : items)
        *itemList.AppendNode() = item;
}
