// Fuzz target of the numbering process file (".no") reader: the records read, numbered on an empty
// tower and written back must keep every field within its bounds.
#include "fuzz_support.h"

#include "model/tower/tower.h"
#include "output/numbering/custom_part_no.h"
#include "platform/textfile.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vekfuzz::Setup();
    const std::filesystem::path path = vekfuzz::WriteInput("vek.no", data, size);
    CString text;
    if (!ReadTextFile(path, text))
        return 0; // bytes that are no text of either encoding are refused before any record
    std::vector<PART_NO_RECORD> records = ParsePartNoRecords(text);
    static CTower tower;
    CTower::SetCurTower(&tower);
    NumberPartNoRecords(tower, records);
    for (const PART_NO_RECORD& record : records) {
        if (record.partNo.GetLength() >= static_cast<int>(TextFieldRoom(kPartNoWidth)))
            vekfuzz::Fail("a part number longer than its field");
        if (FormatPartNoRecord(record).Find('\n') >= 0)
            vekfuzz::Fail("a record line holds a line end");
    }
    ApplyPartNoRecords(tower, records);
    return 0;
}
