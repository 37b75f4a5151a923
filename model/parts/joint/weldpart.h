// CWeldPart: a welded assembly of the tower's weldment list (number, name and part numbers with counts).
#pragma once

#include "model/base/handlelist.h"
#include "model/parts/part.h"

#include <cstdint>

class CArchive;

// One line of a welded assembly: a part number and how many of that part it holds.
struct CWeldPartItem {
    char partNo[TextFieldRoom(kPartNoWidth)]; // UTF-8, NUL-terminated; 16 bytes of code page 936 in the file
    int32_t count;
};

struct CWeldPart : CPlacedPart {
    char assemblyNo[TextFieldRoom(16)]; // "组合件总编号", 16 bytes in the record
    char assemblyName[TextFieldRoom(16)]; // "组合件名称", 16 bytes in the record
    CHandleList<CWeldPartItem> itemList; // in order

    CWeldPart();

    // Writes or reads the welded-assembly record (no version gates). A record that ends early or
    // holds an item count beyond the data left throws CArchiveException and changes nothing.
    void Serialize(CArchive& ar);
};
