// Part number texts: the numbers of a segment, the reserved numbers, process records and clearing.
#include "output/numbering/part_no.h"

#include "model/parts/part.h"
#include "model/tower/tower.h"
#include "platform/textfile.h"

CString FormatPartNoRecord(const PART_NO_RECORD& record)
{
    // The widths are minimums: handle 1F in segment 2 gives "  1F, 2,L,N,201", and longer values
    // are printed in full.
    return FormatText("%4X,%2d,%c,%c,%s", record.handle, record.segNo, record.partKind, record.noKind,
                      record.partNo);
}

bool WritePartNoFile(const std::filesystem::path& path, const std::vector<PART_NO_RECORD>& records,
                     std::string* error)
{
    // ParsePartNoRecords drops the first two lines unread, so both headers must stay, one line
    // each.
    std::string text = std::string(kPartNoFileHead1) + "\n" + kPartNoFileHead2 + "\n";
    for (const PART_NO_RECORD& record : records)
        text += FormatPartNoRecord(record).Str() + "\n";
    return WriteTextFile(path, CString(std::move(text)), error, TextEncoding::cp936, true);
}

std::vector<CString>& ReservedPartNos()
{
    // Lives as long as the process: the entries stay reserved until NumberPartNoRecords clears and
    // refills the list.
    static std::vector<CString> numbers;
    return numbers;
}

bool IsPartNoUsed(const CString& partNo)
{
    for (const CString& used : ReservedPartNos()) {
        if (used.CompareNoCase(partNo) == 0)
            return true;
    }
    return false;
}

CString SegPartNo(int32_t segNo, int32_t serial)
{
    // From 100 on the plain sum would run into the next segment: segment 2, serial 101 would give
    // 301, which is serial 1 of segment 3.
    if (serial >= 100)
        return FormatText("%d-%d", segNo, serial);
    return FormatText("%lld", static_cast<long long>(segNo) * 100 + serial);
}

CString NextNewPartNo(int32_t segNo, int32_t& serial)
{
    CString candidate;
    // The serial is left one past the number returned, ready for the next call: with 201 reserved,
    // segment 2 from serial 1 gives 202 and leaves 3.
    while (candidate.IsEmpty() || IsPartNoUsed(candidate))
        candidate = SegPartNo(segNo, serial++);
    return candidate;
}

void StorePartNo(char* field, size_t room, const CString& partNo)
{
    StoreTextField(field, room, partNo.View(), kPartNoWidth, kPartNoWidth);
}

// Ending each text at its first byte is enough to empty it. The reserved list is untouched, and
// marking the tower as modified is left to the caller.
void ClearAllPartNo(CTower& tower)
{
    for (CJgPart& jg : tower.Jg)
        jg.partNo[0] = '\0';
    for (CHuoQuJgPart& bent : tower.HuoQuJg)
        bent.partNo[0] = '\0';
    for (CPlankPart& plate : tower.Plank)
        plate.partNo[0] = '\0';
}
